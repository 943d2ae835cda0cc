/*
 * Gathers the column lists, base layouts, combo fillers and print and export helpers that the
 * stock windows share. The layout functions return values by copy, which a window then completes
 * with its own labels, columns and rights. The combo helpers agree on two conventions: index -1
 * stands for an empty list, and codeOrAll turns both that and the "all" entry into an empty code.
 * Printing and exporting report failures to the user through the parent widget.
 */
#include "stock/windows/window_parts.h"

#include "stock/texts.h"

#include "common/combo_sql.h"
#include "common/printing/document_print.h"
#include "common/rights.h"
#include "common/run_state.h"
#include "common/settings.h"
#include "db/dataset.h"
#include "report/engine/list_layout.h"
#include "report/engine/output.h"
#include "ui/combo_fill.h"
#include "ui/data_grid.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QComboBox>

namespace stock {

QList<ui::LineGridColumn> warehouseBatchColumns()
{
    return {textColumn("g_sn", "商品编号"),   textColumn("g_name", "商品名称"),
            textColumn("dw_name", "单位"),    textColumn("gg_name", "商品规格"),
            {QStringLiteral("kc_sl"), QStringLiteral("库存数量"), ui::ColumnFormat::Qty},
            textColumn("t_ph", "生产批号"),   textColumn("t_scrq", "生产日期"),
            textColumn("t_yxq", "有效期至"),  textColumn("t_mjph", "灭菌批号"),
            textColumn("g_sccs", "生产厂商")};
}

// The order matters to callers: the transfer picker inserts its price at index 5, just before the
// manufacturer.
QList<ui::LineGridColumn> warehouseGoodsColumns()
{
    return {textColumn("g_sn", "商品编号"),  textColumn("g_name", "商品名称"),
            textColumn("dw_name", "单位"),   textColumn("gg_name", "商品规格"),
            {QStringLiteral("kc_sl"), QStringLiteral("库存"), ui::ColumnFormat::Qty},
            textColumn("g_sccs", "生产厂商")};
}

ui::PickerLayout warehouseGoodsPicker(QString objectName, QString caption, QList<ui::LineGridColumn> goods)
{
    ui::PickerLayout l = ui::goodsPickerLayout({.objectName = std::move(objectName),
                                                .caption = std::move(caption),
                                                .goods = std::move(goods),
                                                .narrowScratchWidth = 476});
    l.closedDatasets = {QStringLiteral("Q_GList8"), QStringLiteral("Q_GList9")};
    return l;
}

ui::PendingLayout stockPendingLayout(int approveRight, int addLinesRight)
{
    ui::PendingLayout l;
    l.objectName = QStringLiteral("cxTab2");
    l.approveOneQuestion = QString::fromUtf16(texts::kApproveOneQuestion);
    l.approveRight = {QStringLiteral("kcgl"), approveRight};
    l.addLinesRight = {QStringLiteral("kcgl"), addLinesRight};
    // Copies the right set in the line before, so the order of the two must stay. With the
    // transfer window's arguments (8, 1), approving takes right 8 of kcgl, and adding lines and
    // deleting both take right 1.
    l.deleteRight = l.addLinesRight;
    l.changesDate = true;
    return l;
}

ui::EntryLayout stockEntryLayout(QString objectName, QString warehouseLabel, QString dateLabel)
{
    ui::EntryLayout l;
    l.objectName = std::move(objectName);
    l.texts.warehouseLabel = std::move(warehouseLabel);
    l.texts.numberLabel = QStringLiteral("单号：");
    l.texts.dateLabel = std::move(dateLabel);
    l.texts.addButton = QStringLiteral("添加商品(F2)");
    l.texts.addLineItem = QStringLiteral("增加商品(&W)");
    l.texts.noWarehouseText = QString::fromUtf16(texts::kNoWarehouseToAdd);
    l.handlerLabel = QStringLiteral("经办人：");
    return l;
}

QString codeOrAll(const QComboBox* combo)
{
    // Without a selection there is no index to look a code up by, so this returns early. Callers
    // get an empty string here and for the "all" entry alike, and can't tell the two apart.
    if (combo->currentIndex() < 0)
        return {};
    const QString code = ui::getComboCode(combo, combo->currentIndex());
    return code == QStringView(common::kAllItemCode) ? QString() : code;
}

void fillOperatorWarehouses(QComboBox* combo, db::TF_DataModule& dm, const common::RunState& state, const QString& all)
{
    const QString table = QStringLiteral("jxc_ckxx");
    // Only when binding is switched on and the role is not the administrator's is the list cut
    // down to the warehouses of the operator. In every other case all warehouses are listed. The
    // operator code travels as a query parameter and is not pasted into the SQL text.
    if (state.operatorWarehouseBinding && state.curRoleCode != QStringView(common::kAdminRole))
        ui::fillCodeComboWhere(combo, dm, table, QStringLiteral("ck_name"), QStringLiteral("ck_sn"), QStringLiteral("id"),
                               QStringLiteral("where ") + common::warehouseHasOperatorSql(), all,
                               {state.curOperatorCode});
    else
        ui::fillCodeCombo(combo, dm, table, QStringLiteral("ck_name"), QStringLiteral("ck_sn"), QStringLiteral("id"), all);
}

void fillWarehouseFilter(QComboBox* combo, db::TF_DataModule& dm, const common::RunState& state, QWidget* parent)
{
    // An error while filling is shown and goes no further, so the page that called this still
    // opens, though its combo may be empty. Code that calls fillStockWarehouses directly, as the
    // advanced transfer filter does, gets the exception itself.
    try {
        ui::fillStockWarehouses(combo, dm, state, true, false);
    } catch (const std::exception& e) {
        ui::showError(e, parent);
    }
}

void fillStockHandlers(QComboBox* combo, db::TF_DataModule& dm, const common::RunState& state)
{
    ui::fillStaffCombo(combo, dm, state, QStringLiteral("u_kc"), QStringLiteral("所有经办人"));
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}

void selectDefaultWarehouse(QComboBox* combo, db::TF_DataModule& dm)
{
    const int preferred = combo->findText(common::getDefaultWarehouseName(dm));
    // findText gives -1 when the default name is not in the list. The first entry is taken then,
    // or -1 if the combo is empty. With three warehouses and the default in third place the index
    // becomes 2.
    combo->setCurrentIndex(preferred >= 0 ? preferred : combo->count() > 0 ? 0 : -1);
}

void printRows(db::TF_DataModule& dm, report::ListLayout list, const db::Dataset& rows,
               const std::vector<std::pair<QString, QString>>& variables,
               const std::function<std::unique_ptr<report::ReportOutput>(QWidget*)>& output, QWidget* parent)
{
    // The layout is a copy taken by value, so overwriting its title and dataset doesn't touch the
    // caller's.
    list.title = list.name;
    // The template made from this layout refers to its data by this name, so it must be the same
    // name that printList receives with the rows.
    list.dataset = rows.name();
    const std::unique_ptr<report::ReportOutput> out = output(parent);
    const common::PrintResult r = common::printList(dm, report::listTemplate(list), rows.name(), rows, variables, *out);
    // A result that is not ok ends in a notice with its message. Exceptions are not caught here
    // and reach the caller, unlike in exportListRows.
    if (!r.ok())
        ui::notice(r.message, parent);
}

void exportListRows(ui::ListPage* page, const QString& filter, QWidget* parent)
{
    const db::Dataset* rows = page->grid()->dataset();
    // The pointer has to be tested first, as the other two checks use it. A list not yet opened or
    // without rows is skipped without a message.
    if (!rows || !rows->active() || rows->isEmpty())
        return;
    try {
        page->exportToExcel(filter);
    } catch (const std::exception& e) {
        ui::showError(e, parent);
    }
}

// The unit price and total are built as cost columns and the quantity as a quantity column, while
// the rest is plain text. A query that feeds this grid has to return fields under exactly these
// names.
QList<ui::LineGridColumn> lossDocumentLines()
{
    return {textColumn("g_sn", "商品编号"),  textColumn("g_name", "商品名称"), textColumn("gc_name", "商品类别"),
            costColumn("dj", "单价"),         qtyColumn("sl", "数量"),          costColumn("zje", "总金额", true),
            textColumn("dw_name", "单位"),    textColumn("gg_name", "规格型号"), textColumn("dnote", "备注"),
            textColumn("t_ph", "生产批号"),   textColumn("t_scrq", "生产日期"), textColumn("t_yxq", "有效期至"),
            textColumn("t_mjph", "灭菌批号")};
}

}  // namespace stock
