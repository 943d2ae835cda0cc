/*
 * Assembles the transfer window from layouts and callbacks over the shared document window.
 * transferLayout describes the entry page, the pending page, the goods picker and the line dialog,
 * and the constructor adds printing, viewing, Excel import and export, and the query page. The
 * transfer price mode runs through all of it: mode 1 works with the sale price, the others with a
 * unit or cost price that is subject to the cost right. Grids carry both price columns and hide
 * one when the window is shown, whereas the picker is built with just the one it needs.
 */
#include "stock/windows/transfer_window.h"

#include "common/lookups.h"
#include "common/number_format.h"
#include "common/printing/document_print.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "report/windows/printer_output.h"
#include "stock/texts.h"
#include "stock/windows/window_parts.h"
#include "stock/windows/transfer_import.h"
#include "stock/windows/transfer_query_page.h"
#include "ui/combo_fill.h"
#include "ui/documents/goods_picker.h"
#include "ui/documents/pending_page.h"
#include "ui/form_font.h"
#include "ui/grid_export.h"
#include "ui/messages.h"
#include "ui/printing/document_print_window.h"
#include "ui/printing/list_print.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableView>

namespace stock {

using namespace common::documents;
using ui::ColumnFormat;
using ui::ColumnShow;

namespace {

// The line columns every grid of transfers shows; the price column that the price mode does not
// use is hidden when the window is shown.
QList<LineGridColumn> lineColumns()
{
    using enum ui::LineField;
    const ui::LineShapeColumns c(kDB.line);
    return {textColumn("g_sn", "商品编号"), textColumn("g_name", "商品名称"), c(Unit, "单位"),
            textColumn("gg_name", "规格型号"), c(Price, "单价"),
            c.extra("salePrice", "售价", ColumnFormat::Amount, ColumnShow::Price), c(Qty, "数量"), c(Total, "总金额"),
            c(BatchNo, "产品批号"), c(Produced, "生产日期"), c(Expiry, "有效期至"), c(SterileNo, "灭菌批号"),
            textColumn("color_name", "注册证号"), textColumn("g_sccs", "生产厂商")};
}

ui::PendingLayout transferPendingLayout()
{
    // Deleting pending transfers takes the right that makes them.
    ui::PendingLayout l = stockPendingLayout(8, 1);
    l.explanation = ui::pendingExplanation(QStringLiteral("库存调拨单"));
    l.listColumns = {textColumn("gl_djh", "单据号"),  textColumn("db_dbrq", "调拨日期"), textColumn("dcck", "调出仓库"),
                     textColumn("drck", "调入仓库"),  textColumn("u_name", "经办人"),   textColumn("a_name", "操作员"),
                     textColumn("db_note", "备注")};
    l.lineColumns = lineColumns();
    return l;
}

// Mode "1" shows the sale price where the others show the unit price.
void showModePrices(ui::LineGrid& grid, const common::RunState& state)
{
    // The grid holds both columns, and at most one stays visible. With mode 1 the sale price shows
    // whatever the cost right says. With another mode the unit price shows only to operators who
    // may see costs, so both can be hidden at once.
    const bool salePrices = state.transferPriceMode == 1;
    const int price = grid.model->columnOf(QStringLiteral("db_dj"));
    const int sale = grid.model->columnOf(QStringLiteral("db_sj"));
    // columnOf gives a negative index for a column the grid lacks, and such an index must not
    // reach the view.
    if (price >= 0)
        grid.view->setColumnHidden(price, salePrices || !state.canSeeCostPrice);
    if (sale >= 0)
        grid.view->setColumnHidden(sale, !salePrices);
}

ui::PickerLayout transferPickerLayout(const common::RunState& state)
{
    // Mode 1 lists the sale price g_sj, mode 2 the purchase price g_jj, and any other value falls
    // through to the cost price kc_cbj.
    const bool sale = state.transferPriceMode == 1;
    const LineGridColumn price = sale ? LineGridColumn{QStringLiteral("g_sj"), QStringLiteral("售价"), ColumnFormat::Amount}
                                 : state.transferPriceMode == 2 ? costColumn("g_jj", "进价")
                                                                : costColumn("kc_cbj", "成本价");
    QList<LineGridColumn> goods = warehouseGoodsColumns();
    // Index 5 puts the price between the stock quantity (index 4) and the manufacturer, which
    // moves to 6. The number depends on the order in warehouseGoodsColumns, so adding or removing
    // a column there means adjusting it here.
    goods.insert(5, price);
    ui::PickerLayout l =
        warehouseGoodsPicker(QStringLiteral("TF_Kcdb_Add"), QStringLiteral("增加商品(库存调拨)"), goods);
    using enum ui::LineField;
    // The picked lines sit in the scratch table, whose field names come from its own line shape
    // and not from kDB.
    const ui::LineShapeColumns c(kTransferScratch.line);
    l.scratchColumns = {textColumn("g_name", "商品名称"), c(Unit, "单位"), textColumn("gg_name", "规格"), c(Qty, "数量"),
                        sale ? c.extra("salePrice", "售价", ColumnFormat::Amount) : c(Price, "单价"),
                        c(BatchNo, "产品批号"), c(Produced, "生产日期"), c(Expiry, "有效期至"), c(SterileNo, "灭菌批号")};
    return l;
}

// "商品信息(库存调拨)": quantity, unit and the price the mode shows (the unit price, or the sale
// price beside it), the batch taken from the out warehouse's batches.
ui::LineDialogLayout transferLineLayout()
{
    ui::LineDialogLayout l;
    l.objectName = QStringLiteral("TF_Kcdb_Sele");
    l.caption = QStringLiteral("商品信息(库存调拨)");
    l.inputsTitle = QStringLiteral("调拨信息");
    l.priceLabel = QStringLiteral("单价");
    l.money = ui::LineMoneyInputs::PriceOnly;
    // This test and the one on the salePrice input below exclude each other: mode 1 shows only the
    // sale price, the other modes only the unit price, and that just with the cost right. Both
    // take the run state as an argument, so the layout itself holds no fixed mode.
    l.priceShown = [](const common::RunState& s) { return s.transferPriceMode != 1 && s.canSeeCostPrice; };
    l.batchNo = ui::InputUse::Shown;
    l.sterileNo = ui::InputUse::Shown;
    l.remark = ui::InputUse::Hidden;
    l.inputs = {{.name = QStringLiteral("salePrice"), .caption = QStringLiteral("售价"), .objectName = QStringLiteral("tsj"),
                 .readOnly = true, .shown = [](const common::RunState& s) { return s.transferPriceMode == 1; }}};
    l.batchTab = QStringLiteral("商品批次信息");
    l.batchDataset = QStringLiteral("Q_Tkcpc");
    l.batchReceivedDate = true;
    return l;
}

}  // namespace

ui::EntryLayout transferLayout()
{
    ui::EntryLayout l =
        stockEntryLayout(QStringLiteral("TF_Kcdb"), QStringLiteral("调出仓库："), QStringLiteral("调拨日期："));
    l.texts.inWarehouseLabel = QStringLiteral("调入仓库：");
    l.texts.importItem = QStringLiteral("从Excel导入库存调拨单(&E)");
    l.texts.exportItem = QStringLiteral("导出库存调拨单到Excel(&X)");
    l.columns = lineColumns();
    l.linesDataset = QStringLiteral("Q_Dbsp");
    l.closedDatasets = {QStringLiteral("Q_GoodsPrin"), QStringLiteral("Q_Kcdbsh"), QStringLiteral("Q_Kcdbsh2")};
    l.pending = transferPendingLayout();
    // transferPickerLayout is passed as a function, not called here, because its columns depend on
    // a run state that transferLayout doesn't have. The picker variant is the same for every
    // document, so the lambda ignores its context.
    l.dialogs = ui::kindDialogs(transferRules(), transferLineLayout(),
                                {[](const DocContext&) -> const PickerVariant& { return transferPickerVariant(); },
                                 transferPickerLayout});
    return l;
}

TF_Kcdb::TF_Kcdb(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : StockDocumentWindow(dm, state, transferKind(), transferRules(), transferLayout(), parent)
{
    setWindowTitle(QString::fromUtf16(texts::kTransferCaption));
    // The callbacks stored in dialogs capture this and call back into the window, so they must not
    // be run after it is destroyed.
    dialogs.print = [this](const QString& number, ui::PrintMode mode) { printEntry(number, mode); };
    dialogs.view = [this](const QString& number) {
        // No print variables are passed here, unlike in printEntry: the number may belong to a
        // document other than the one on the entry page, whose header fields would then be wrong.
        report::PreviewOutput preview(this);
        printing::printStoredDocument(dm_, state_, number, name(kDB.printKey), preview, this);
    };
    dialogs.printList = printing::pendingListPrint(dm_, state_, *this, QStringLiteral("待审核调拨单"));
    dialogs.importExcel = [this] { importClick(); };
    dialogs.exportExcel = [this] {
        // Without lines there is nothing to export, and the command ends without a message.
        if (lineCount() > 0)
            ui::exportGrid(*grid()->view, *grid()->model, this);
    };
    // The callback reads query through this, so the member has to be assigned before the page is
    // added.
    query = new TransferQueryPage(dm, state, pages());
    addPage(query, QStringLiteral("库存调拨查询"), [this] { query->enter(); });
}

// The argument is ignored, so each call sets the columns again from the current run state. The
// query page is left out because it does the same in its own reset.
void TF_Kcdb::shown(bool)
{
    for (ui::LineGrid* g : {grid(), pendingPage()->gridLines})
        showModePrices(*g, state_);
}

void TF_Kcdb::printEntry(const QString& number, ui::PrintMode mode)
{
    // Equal codes stop the print before any lookup. Two empty codes are equal too and end with the
    // same message.
    if (inWarehouseCode() == warehouseCode()) {
        ui::notice(QString::fromUtf16(texts::kTransferSameWarehouse), this);
        return;
    }
    const DocHeader h = header();
    // The header holds the handler's code, while the printout wants the name. An empty code skips
    // the query and prints an empty name, and the limit settles on the lowest id if a code occurs
    // twice.
    const QString handler = h.trade.handler.isEmpty()
                                ? QString()
                                : dm_.getSqlValue(QStringLiteral("select u_name from jxc_user where u_sn=? order by id limit 1"),
                                                  {h.trade.handler});
    // These values come from the entry page as it stands, not from the stored document. The date
    // keeps its first ten characters, so "2024-03-05 10:20:00" would print as "2024-03-05".
    const common::PrintVariables variables = {
        {QStringLiteral("jhDate"), h.date.left(10)},
        {QStringLiteral("uName"), handler.trimmed()},
        {QStringLiteral("ckOut"), warehouseName().trimmed()},
        {QStringLiteral("ckIn"), inWarehouseName().trimmed()},
        {QStringLiteral("Note"), h.note.trimmed()},
    };
    // This function owns the output, which has to live until the print call below returns. Any
    // mode other than Preview goes to the printer.
    std::unique_ptr<report::ReportOutput> out;
    if (mode == ui::PrintMode::Preview)
        out = std::make_unique<report::PreviewOutput>(this);
    else
        out = std::make_unique<report::PrinterOutput>();
    printing::printStoredDocument(dm_, state_, number, name(kDB.printKey), *out, this, variables);
}

void TF_Kcdb::importClick()
{
    TF_Kcdb_Import dialog(dm_, state_, number(), documentDate(), warehouseCode(), this);
    // The entry page is reloaded under the number the import handed back, not the one passed in. A
    // cancelled dialog or an empty number leaves the page untouched.
    if (dialog.exec() == QDialog::Accepted && !dialog.importedNumber().isEmpty())
        reloadEntryLines(dialog.importedNumber());
}

}  // namespace stock
