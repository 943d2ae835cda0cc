/*
 * Builds one document window that serves both losses and overflows. lossLayout() gathers the entry
 * columns, the pending page, the two kinds to choose from and the dialogs; the constructor hands
 * it to StockDocumentWindow, starting with the loss kind, and then adds the previews and the query
 * page. Where a document number is at hand, the kind is worked out from it, so the title, picker
 * and print key follow the document itself.
 */
#include "stock/windows/loss_window.h"

#include "common/printing/document_print.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "report/windows/printer_output.h"
#include "stock/texts.h"
#include "stock/windows/window_parts.h"
#include "stock/windows/loss_query_page.h"
#include "ui/documents/goods_picker.h"
#include "ui/documents/pending_page.h"
#include "ui/documents/quantity_line_layout.h"
#include "ui/messages.h"
#include "ui/printing/document_print_window.h"
#include "ui/printing/list_print.h"

namespace stock {

using namespace common::documents;
using ui::ColumnFormat;
using ui::ColumnShow;

namespace {

QString wordingOf(const QString& number)
{
    return lossOrOverflowKind(number).caption;
}

ui::PendingLayout lossPendingLayout()
{
    ui::PendingLayout l = stockPendingLayout(10, 3);
    l.explanation = ui::pendingExplanation(QStringLiteral("报损报溢单"));
    // Losses and overflows wait in one list, so the last column is there to tell which type each
    // document is.
    l.listColumns = {textColumn("gl_djh", "单据号"),   textColumn("rq", "日期"),     textColumn("ck_name", "仓库名称"),
                     textColumn("u_name", "经办人"),   textColumn("a_name", "操作员"), textColumn("dnote", "备注"),
                     textColumn("djlx", "单据类型")};
    l.lineColumns = lossDocumentLines();
    return l;
}

ui::PickerLayout lossPickerLayout()
{
    // The "%1" stays open here for the kind's name, so one layout does for both: for a loss the
    // title reads "增加商品(商品报损)".
    ui::PickerLayout l = warehouseGoodsPicker(QStringLiteral("TF_Bsby_Add"), QStringLiteral("增加商品(%1)"),
                                              warehouseGoodsColumns());
    // The rows are in the base unit, which the statement names.
    using enum ui::LineField;
    // Maps a line field to its column in the scratch rows, so those field names come from
    // kLossScratch and are not repeated as literals here. The goods name and unit are no such line
    // fields and are named directly.
    const ui::LineShapeColumns c(kLossScratch.line);
    l.scratchColumns = {textColumn("g_name", "商品名称"), textColumn("dw_name", "单位"), c(Qty, "数量"),
                        c(BatchNo, "生产批号"), c(Produced, "生产日期"), c(Expiry, "有效期至"), c(SterileNo, "灭菌批号"),
                        c(Remark, "备注")};
    return l;
}

// "商品信息(商品报损)": the quantity, the batch as typed or taken from the warehouse's batches,
// and the remark.
ui::LineDialogLayout lossLineLayout()
{
    // Starts from the shared quantity line layout; the assignments below are only where this
    // dialog departs from it.
    ui::LineDialogLayout l = ui::quantityLineLayout(QStringLiteral("TF_Bsby_Sele"), QStringLiteral("商品信息(%1)"),
                                                    QStringLiteral("商品信息"));
    l.goodsDetails = false;
    l.expiryDayBefore = true;
    l.proposalFillsExpiry = true;
    l.batchTab = QStringLiteral("商品批次信息");
    l.batchDataset = QStringLiteral("Q_Sppc");
    l.width = 900;
    l.height = 480;
    return l;
}

}  // namespace

ui::EntryLayout lossLayout()
{
    ui::EntryLayout l =
        stockEntryLayout(QStringLiteral("TF_Bsby"), QStringLiteral("仓库："), QStringLiteral("报损日期："));
    l.columns = {textColumn("g_sn", "商品编号"),  textColumn("g_name", "商品名称"),   textColumn("dw_name", "单位"),
                 textColumn("gg_name", "规格型号"), costColumn("dj", "单价"),              qtyColumn("sl", "数量"),
                 costColumn("zje", "总金额", true),      textColumn("t_ph", "生产批号"),   textColumn("t_scrq", "生产日期"),
                 textColumn("t_yxq", "有效期至"),  textColumn("t_mjph", "灭菌批号"), textColumn("g_sccs", "生产厂商"),
                 textColumn("dnote", "备注")};
    l.barcodeBox = false;
    l.linesDataset = QStringLiteral("Q_Bsby");
    l.closedDatasets = {QStringLiteral("Q_GoodsPrin"), QStringLiteral("Q_Bsbysh"), QStringLiteral("Q_Bsbysh2")};
    l.pending = lossPendingLayout();
    // Each choice ties a caption to its kind and to the label of the date box. The layout keeps
    // plain pointers to the kinds, so the objects lossKind() and overflowKind() refer to must
    // outlive it. The loss stands first, in line with the kind the constructor starts with.
    l.kindChoices = {{QString::fromUtf16(texts::kLossCaption), &lossKind(), QStringLiteral("报损日期：")},
                     {QString::fromUtf16(texts::kOverflowCaption), &overflowKind(), QStringLiteral("报溢日期：")}};
    // The picker variant is looked up from the document's number on each call, so it follows a
    // switch of kind. The return type is spelled out because a lambda would otherwise deduce a
    // plain PickerVariant and hand back a copy instead of a reference.
    l.dialogs = ui::kindDialogs(lossRules(), lossLineLayout(),
                                {[](const DocContext& doc) -> const PickerVariant& { return lossPickerVariant(doc.number); },
                                 [](const common::RunState&) { return lossPickerLayout(); }});
    return l;
}

TF_Bsby::TF_Bsby(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : StockDocumentWindow(dm, state, lossKind(), lossRules(), lossLayout(), parent)
{
    setWindowTitle(QStringLiteral("商品报损/报溢"));
    // The entry page prints the document as it stands on screen, before it is saved.
    setEntryPreview([this](const QString& number) -> common::PrintVariables {
        // Read inside the callback and not when the window is built, so the date, warehouse and
        // note are those on screen at the moment of printing. The title comes from the number
        // passed in: the caption of its kind with "单" added.
        const DocHeader h = header();
        return {
            {QStringLiteral("title"), wordingOf(number) + QStringLiteral("单")},
            {QStringLiteral("jhDate"), h.date},
            {QStringLiteral("aName"), state_.curOperatorName},
            {QStringLiteral("ckName"), warehouseName()},
            {QStringLiteral("dNote"), h.note.trimmed()},
            {QStringLiteral("comName"), state_.companyName},
            {QStringLiteral("comTele"), state_.companyPhone},
            {QStringLiteral("comAddress"), state_.companyAddress},
        };
    });
    dialogs.printList = printing::pendingListPrint(dm_, state_, *this, QStringLiteral("待审核报损报溢单"));
    // Previews a stored document, in contrast to the entry preview above. The output object lives
    // only for this call, so printStoredDocument() has to be done with it before it returns.
    dialogs.view = [this](const QString& number) {
        report::PreviewOutput preview(this);
        printing::printStoredDocument(dm_, state_, number, name(lossOrOverflowKind(number).stored().printKey), preview,
                                      this);
    };
    // The page is a child of the tab widget, which therefore deletes it; query is only a plain
    // pointer for access. enter() is passed on as a callback and not called here, so building the
    // window does not enter the page.
    query = new LossQueryPage(dm, state, pages());
    addQueryTab(query, QStringLiteral("报损/报溢查询"), [this] { query->enter(); });
}

}  // namespace stock
