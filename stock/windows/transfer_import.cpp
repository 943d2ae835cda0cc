/*
 * Supplies the parts of the import wizard that are specific to transfers: the texts and preview
 * columns, reading the workbook, the preview query and the import itself. The steps share staged
 * rows that are told apart by operator name. readWorkbook stages them under the current operator,
 * previewQuery selects them by that name, and importRows hands the same name to the import, so the
 * steps have to run in this order under one operator.
 */
#include "stock/windows/transfer_import.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "stock/transfer.h"

namespace stock {

namespace {

ui::ImportWizardShape transferImportShape()
{
    ui::ImportWizardShape s;
    s.objectName = QStringLiteral("TF_Kcdb_Import");
    s.caption = QStringLiteral("库存调拨单导入");
    s.templateFile = QString::fromUtf16(kTransferTemplate);
    s.templateHint = QStringLiteral("准备数据。注：只能导入商品编号准确的信息");
    s.notes = {QStringLiteral("2、导入的商品按基本单位调拨，单价按系统设置计算；"),
               QStringLiteral("3、导入后请在“修改”中为每个商品选择调出仓库的批次。")};
    s.secondTitle = QStringLiteral("选择要导入的 商品");
    s.previewDataset = QStringLiteral("Q_Import");
    s.previewColumns = {{QStringLiteral("ts_dzl"), QStringLiteral("状态")},
                        {QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                        {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                        {QStringLiteral("dw_name"), QStringLiteral("单位")},
                        {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
                        {QStringLiteral("ts_sl"), QStringLiteral("数量")},
                        {QStringLiteral("ts_note"), QStringLiteral("提示信息")}};
    return s;
}

}  // namespace

TF_Kcdb_Import::TF_Kcdb_Import(db::TF_DataModule& dm, common::RunState& state, QString number, QString date,
                               QString warehouse, QWidget* parent)
    : EntryImportWizard(dm, state, transferImportShape(), std::move(number), std::move(date), std::move(warehouse),
                        parent)
{
}

std::optional<ui::ImportRead> TF_Kcdb_Import::readWorkbook(const QString& path)
{
    const std::optional<std::vector<TransferImportRow>> rows = readTransferWorkbook(path);
    // An empty optional means the workbook gave no rows object, and nothing is staged then. A
    // workbook read with zero rows still goes on to staging.
    if (!rows)
        return std::nullopt;
    return ui::ImportRead{int(rows->size()), stageTransferImport(dm_, state_.curOperatorName, *rows)};
}

common::documents::Query TF_Kcdb_Import::previewQuery() const
{
    // The left join keeps staged lines whose code matches no goods, so their note still shows
    // beside empty goods fields. Taking min(id) picks one goods row when a code occurs twice,
    // which keeps a staged line from being listed twice.
    return {QStringLiteral(R"(
        select t.id, t.g_sn, t.ts_sl, t.ts_note, t.ts_dzl, g.g_name, g.dw_name, g.gg_name
        from jxc_tempspxf t left join jxc_goods g on g.id=(select min(id) from jxc_goods where g_sn=t.g_sn)
        where t.a_name=? order by t.id)"),
            {state_.curOperatorName}};
}

std::pair<QString, QString> TF_Kcdb_Import::importRows(const ui::ImportRead& read)
{
    const ImportOutcome out = importTransferRows(dm_, state_, number_, date_, warehouse_, state_.curOperatorName);
    return {out.number, importSummary(read.total, out.imported, read.failed)};
}

}  // namespace stock
