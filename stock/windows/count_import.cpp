/*
 * Fits the general import wizard to the stock count by supplying its texts and columns and the
 * steps of reading, previewing and importing. Reading checks the workbook's rows against the
 * counted warehouse under the current operator's name, and the preview selects by that same name,
 * so the two must go on using the same key. The import then adds lines to the count whose number
 * and date were given at construction.
 */
#include "stock/windows/count_import.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "stock/stock_count.h"

#include <QHBoxLayout>
#include <QLabel>

namespace stock {

namespace {

ui::ImportWizardShape countImportShape()
{
    ui::ImportWizardShape s;
    s.objectName = QStringLiteral("TF_Kcpd_Import");
    s.caption = QStringLiteral("盘点数据导入");
    s.templateFile = QString::fromUtf16(kCountTemplate);
    s.templateHint = QStringLiteral("准备数据。注：只能导入商品编号准确的信息");
    // The note breaks off on purpose: the row added by the constructor, 盘点仓库是： and the warehouse
    // name, completes the sentence.
    s.notes = {QStringLiteral("2、只能导入当前盘点仓库中存在的商品信息，在导入之前请准确选择盘点仓库。当前的")};
    s.secondTitle = QStringLiteral("选择要导入的 数据");
    s.previewDataset = QStringLiteral("Q_JhImport");
    // The check's outcome is shown from two fields of the preview rows: ghs_sn appears as the
    // status and ts_note as the hint.
    s.previewColumns = {{QStringLiteral("ghs_sn"), QStringLiteral("状态")},
                        {QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                        {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                        {QStringLiteral("dw_name"), QStringLiteral("单位")},
                        {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
                        {QStringLiteral("ts_dj"), QStringLiteral("单价")},
                        {QStringLiteral("ts_dzl"), QStringLiteral("折扣")},
                        {QStringLiteral("ts_sl"), QStringLiteral("数量")},
                        {QStringLiteral("ts_note"), QStringLiteral("提示信息")}};
    return s;
}

}  // namespace

TF_Kcpd_Import::TF_Kcpd_Import(db::TF_DataModule& dm, common::RunState& state, QString number, QString date,
                               QString warehouse, const QString& warehouseName, QWidget* parent)
    : EntryImportWizard(dm, state, countImportShape(), std::move(number), std::move(date), std::move(warehouse), parent)
{
    // The name is for display only; the check works with the code in warehouse_.
    LabelCK = new QLabel(warehouseName, this);
    LabelCK->setObjectName(QStringLiteral("LabelCK"));
    LabelCK->setStyleSheet(QStringLiteral("color: red"));
    auto* warehouseRow = new QHBoxLayout;
    warehouseRow->addWidget(new QLabel(QStringLiteral("盘点仓库是："), this));
    warehouseRow->addWidget(LabelCK);
    warehouseRow->addStretch(1);
    addFirstStepRow(warehouseRow);
}

std::optional<ui::ImportRead> TF_Kcpd_Import::readWorkbook(const QString& path)
{
    const std::optional<std::vector<ImportRow>> rows = readImportWorkbook(path);
    // No value means the workbook gave no rows to check, and the check is not run.
    if (!rows)
        return std::nullopt;
    const ImportCheck check = checkImportRows(dm_, state_.curOperatorName, warehouse_, *rows);
    return ui::ImportRead{check.total, check.failed};
}

common::documents::Query TF_Kcpd_Import::previewQuery() const
{
    return {importPreviewSql(), {state_.curOperatorName}};
}

std::pair<QString, QString> TF_Kcpd_Import::importRows(const ui::ImportRead& read)
{
    // Braces evaluate from left to right, so the lines are imported before the summary is built.
    // The summary repeats the totals of the earlier check and does not count again.
    return {importCountLines(dm_, state_, number_, date_), importSummary({read.total, read.failed})};
}

}  // namespace stock
