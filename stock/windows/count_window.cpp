/*
 * Assembles the stock count window from layouts for entry, picker, line dialog and pending list,
 * and adds the query page as a further tab. countLayout gathers these parts and goes to the base
 * window together with the count's kind and rules, which then runs the document. The constructor
 * afterwards hooks in what belongs to the count alone: the import, the print of an unsaved count,
 * the print of the pending list and the query tab.
 */
#include "stock/windows/count_window.h"

#include "stock/windows/count_import.h"
#include "stock/windows/count_query_page.h"
#include "stock/windows/window_parts.h"

#include "common/printing/document_print.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "stock/stock_count.h"
#include "stock/texts.h"
#include "report/windows/printer_output.h"
#include "ui/messages.h"
#include "ui/documents/goods_picker.h"
#include "ui/documents/pending_page.h"
#include "ui/documents/quantity_line_layout.h"
#include "ui/printing/list_print.h"

namespace stock {

using common::documents::kCountScratch;
using common::documents::kPD;

namespace {

using ui::ColumnFormat;

ui::PickerLayout countPickerLayout()
{
    ui::PickerLayout l = ui::goodsPickerLayout({.objectName = QStringLiteral("TF_Kcpd_Add"),
                                                .caption = QStringLiteral("盘点商品添加"),
                                                .goods = warehouseBatchColumns(),
                                                .footer = QStringLiteral("记录数："),
                                                .narrowScratchWidth = 457});
    l.searchHint = QString::fromUtf16(ui::kGoodsSearchHint);
    using enum ui::LineField;
    // Columns made through c take their field from the shape of the scratch line, the others name
    // a field of the query directly. A renamed quantity or batch field therefore changes in
    // kCountScratch, not here.
    const ui::LineShapeColumns c(kCountScratch.line);
    l.scratchColumns = {textColumn("g_sn", "商品编号"), textColumn("g_name", "商品名称"), textColumn("dw_name", "单位"),
                        unsummed(c(BookQty, "库存数量")), c(Qty, "盘点数量"), c(BatchNo, "生产批号"),
                        c(Produced, "生产日期"), c(Expiry, "有效期至"), c(SterileNo, "灭菌批号")};
    l.closedDatasets = {QStringLiteral("Q_GoodsJh"), QStringLiteral("Q_Goods2")};
    l.closeQuestion = QString::fromUtf16(ui::kSaveQuestion);
    return l;
}

// "盘点商品设置": the counted quantity of one batch, its batch and sterilisation numbers typed,
// its dates as they are.
ui::LineDialogLayout countLineLayout()
{
    // Starts from the general quantity dialog and sets only what differs for a count; anything not
    // named below keeps the value quantityLineLayout gives it.
    ui::LineDialogLayout l = ui::quantityLineLayout(QStringLiteral("TF_Kcpd_Sele"), QStringLiteral("盘点商品设置"));
    l.qtyLabel = QStringLiteral("盘点数量");
    l.goodsDetails = false;
    l.produced = ui::InputUse::Shown;
    l.expiry = ui::InputUse::Shown;
    l.remark = ui::InputUse::Hidden;
    l.width = 420;
    l.height = 320;
    return l;
}

ui::PendingLayout countPendingLayout()
{
    ui::PendingLayout l = stockPendingLayout(9, 2);
    l.explanation = {QStringLiteral("说明："), QStringLiteral("“待审核”的盘点单只有变成“已审核”状态后，"),
                     QStringLiteral("才会使库存量发生变化。“已审核”状态的单"),
                     QStringLiteral("据不允许再修改，“待审核”的单据允许修改")};
    // The list has a row per document, so its quantities are those of the whole count; the line
    // columns below break the selected figures down by product and batch.
    l.listColumns = {textColumn("gl_djh", "单据号"), textColumn("pd_rq", "盘点日期"), qtyColumn("pd_sl", "盘点数量"),
                     qtyColumn("kc_sl", "库存数量"), qtyColumn("cysl", "差异数量"), textColumn("ck_name", "仓库名称"),
                     textColumn("a_name", "操作员"), textColumn("pd_note", "备注")};
    using enum ui::LineField;
    // The lines follow the shape kPD.line, the same one the entry grid uses, so both read
    // quantity, stock and batch from the same fields. The difference cysl is named directly.
    const ui::LineShapeColumns c(kPD.line);
    l.lineColumns = {textColumn("gl_djh", "单据号"),     textColumn("g_sn", "商品编号"),
                     textColumn("g_name", "商品名称"),   textColumn("gg_name", "规格型号"),
                     textColumn("color_name", "注册证号"), textColumn("dw_name", "单位"),
                     c(Qty, "盘点数量"),                 c(BookQty, "库存数量"),
                     qtyColumn("cysl", "差异数量"),      c(Price, "核算单价"),
                     c(Total, "盈亏金额"),               c(BatchNo, "生产批号"),
                     c(Produced, "生产日期"),            c(Expiry, "有效期至"),
                     c(SterileNo, "灭菌批号")};
    l.approveAllQuestion =
        QStringLiteral("您的操作将审核当前所有未审核的单据，确认吗？\r\n\r\n（如需审核某个单据，请按右键！）");
    l.refusalsInOneBox = true;
    return l;
}

}  // namespace

// Describes the whole entry page, including the pending list and the dialogs, as plain data.
// Nothing here depends on a window, so it can be built before the base class is constructed.
ui::EntryLayout countLayout()
{
    ui::EntryLayout l;
    l.objectName = QStringLiteral("TF_Kcpd");
    l.texts.warehouseLabel = QStringLiteral("盘点仓库：");
    l.texts.numberLabel = QStringLiteral("单号：");
    l.texts.dateLabel = QStringLiteral("开单日期：");
    l.texts.addButton = QStringLiteral("产品添加(F2)");
    l.texts.importItem = QStringLiteral("盘点数据导入");
    using enum ui::LineField;
    const ui::LineShapeColumns c(kPD.line);
    l.columns = {textColumn("g_sn", "商品编号"), textColumn("g_name", "商品名称"), textColumn("dw_name", "单位"),
                 textColumn("gg_name", "规格型号"), textColumn("color_name", "注册证号"), c(Qty, "盘点数量"),
                 c(BookQty, "库存数量"), c(BatchNo, "生产批号"), c(Produced, "生产日期"), c(Expiry, "有效期至"),
                 c(SterileNo, "灭菌批号"), textColumn("g_sccs", "生产厂商")};
    l.handlerLabel = QStringLiteral("经办人：");
    l.barcodeBox = false;
    l.linesDataset = QStringLiteral("Q_Kcpdsp");
    l.closedDatasets = {QStringLiteral("Q_GoodsPrin"), QStringLiteral("Q_Shdj"), QStringLiteral("Q_Shsp")};
    l.pending = countPendingLayout();
    // The picker's variant and layout are given as functions, so they are fetched when asked for.
    // The written return type of the first matters: without it the lambda would deduce a value and
    // return a copy of the variant instead of a reference to it.
    l.dialogs = ui::kindDialogs(countRules(), countLineLayout(),
                                {[](const common::documents::DocContext&) -> const common::documents::PickerVariant& {
                                     return countPickerVariant();
                                 },
                                 [](const common::RunState&) { return countPickerLayout(); }});
    return l;
}

TF_Kcpd::TF_Kcpd(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : StockDocumentWindow(dm, state, countKind(), countRules(), countLayout(), parent),
      query_(new CountQueryPage(dm, state, pages()))
{
    // The import item of the entry page ends up in the same method as a direct call of
    // btnInOutClick.
    dialogs.importExcel = [this] { btnInOutClick(); };
    // The entry page prints the count as it stands on screen, before it is saved.
    setEntryPreview([this](const QString&) -> common::PrintVariables {
        // The header is read when the preview is asked for, not when the window is built, so the
        // print carries the date and note as typed at that moment. The lambda's own argument is
        // not needed.
        const common::documents::DocHeader h = header();
        return {
            {QStringLiteral("jhDate"), h.date},
            {QStringLiteral("Note"), common::safeText(h.note)},
        };
    });
    dialogs.printList = printing::pendingListPrint(dm_, state_, *this, QStringLiteral("待审核库存盘点单"));
    // query_ could be created in the initializer list because the base class, which owns pages(),
    // is constructed before it. The lambda runs the page's enter step through the tab.
    addQueryTab(query_, QStringLiteral("库存盘点查询"), [this] { query_->enter(); });
}

// The query dates are set when the window is opened; when it is merely shown again, the range the
// user chose stays.
void TF_Kcpd::shown(bool opening)
{
    if (opening)
        query_->initRange();
}

// Hands the wizard the number, date and warehouse as they stand on the entry page at the click, so
// the warehouse has to be chosen beforehand.
void TF_Kcpd::btnInOutClick()
{
    TF_Kcpd_Import wizard(dm_, state_, number(), documentDate(), warehouseCode(), warehouseName(), this);
    wizard.exec();
    // The imported number, not the result of exec, tells whether lines were added. If it is empty
    // the entry grid stays untouched; otherwise the lines are reloaded under the number the wizard
    // reports.
    if (!wizard.importedNumber().isEmpty())
        reloadEntryLines(wizard.importedNumber());
}

}  // namespace stock
