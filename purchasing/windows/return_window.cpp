/*
 * Builds the purchase return window from the receipt's layout, replacing what differs, and
 * connects its commands. A whole return takes two steps: wholeReturnClick checks the page and
 * opens the browser through the pickWholeReceipt callback, and the chosen number comes back
 * through takeWholeReceipt. That method copies the receipt's lines under the return's number and
 * then takes over its header values.
 */
#include "purchasing/windows/return_window.h"

#include "common/documents/window_rights.h"
#include "common/run_state.h"
#include "ui/documents/trading_layouts.h"
#include "purchasing/purchase_return.h"
#include "purchasing/receipt.h"
#include "purchasing/windows/header_dialog.h"
#include "purchasing/windows/purchase_dialogs.h"
#include "purchasing/windows/receipt_window.h"
#include "report/windows/printer_output.h"
#include "purchasing/texts.h"
#include "db/data_module.h"
#include "ui/documents/trade_panel.h"
#include "ui/documents/refusals.h"
#include "ui/printing/document_print_window.h"

namespace purchasing {

using namespace common::documents;

namespace {

// Starts from the receipt's pending page, which must exist: value() throws on an empty optional.
ui::PendingLayout returnPendingLayout()
{
    ui::PendingLayout l = receiptLayout().pending.value();
    l.explanation.clear();
    // The assignment drops the receipt's list columns altogether; the columns added below follow
    // the common head in this order.
    l.listColumns = ui::tradingPendingHead(kCT, "应收金额", "实收金额");
    l.listColumns += {
        ui::costColumn("wfje", "欠款金额", true),
        {QStringLiteral("th_kmmc"), QStringLiteral("结算方式")},
        {QStringLiteral("th_fpno"), QStringLiteral("发票号")},
        {QStringLiteral("u_name"), QStringLiteral("经办人")},
        {QStringLiteral("a_name"), QStringLiteral("操作员")},
        {QStringLiteral("th_note"), QStringLiteral("备注")},
    };
    l.lineColumns = purchasePendingLines(kCT, true);
    l.partyLabel = QStringLiteral("供货商名称：");
    // Right 7 is also one of those that open the window, so an operator who only approves can
    // reach this page.
    l.approveRight = {QStringLiteral("cggl"), 7};
    // Returns are entered, changed and deleted with the one entering right.
    l.addLinesRight = {QStringLiteral("cggl"), 2};
    l.deleteRight = {QStringLiteral("cggl"), 2};
    return l;
}

}  // namespace

// The empty last argument means that the printed list has no original number column.
common::DocumentList pendingPurchaseReturnsList()
{
    return purchasePendingList(QStringLiteral("采购退货待审核单据清单"), kCT, QStringLiteral("应收金额"),
                               QStringLiteral("实收金额"), {});
}

// Whatever is not overwritten here stays as the receipt has it, so changes to receiptLayout()
// carry over. Its trade and approval parts are dereferenced without a test and must therefore be
// set there.
ui::EntryLayout purchaseReturnLayout()
{
    ui::EntryLayout l = receiptLayout();
    l.objectName = QStringLiteral("TF_Cgth");
    l.texts.warehouseLabel = QStringLiteral("退货仓库：");
    l.texts.dateLabel = QStringLiteral("退货日期：");
    l.texts.addButton = QStringLiteral("添加商品(F2)");
    l.texts.addLineItem = QStringLiteral("增加商品(&W)");
    l.texts.newGoodsButton.clear();
    l.texts.importItem.clear();
    l.texts.exportItem.clear();
    // The caption of the extra command, which the constructor connects to wholeReturnClick.
    l.texts.extraButton = QStringLiteral("整单退货");
    l.columns = purchaseEntryColumns(kCT.line, ui::LineShapeColumns::Cells::Shown);
    l.barcodeBox = false;
    l.linesDataset = QStringLiteral("Q_Thsp");

    ui::TradeLayout& t = *l.trade;
    t.dueLabel = QStringLiteral("应收金额：");
    t.paidLabel = QStringLiteral("实收金额：");
    t.accountLabel = QStringLiteral("同时选择收款账户：");
    t.directMoveShown = nullptr;
    t.orderImportShown = nullptr;
    t.photosShown = nullptr;
    t.freight = false;
    t.originalNo = false;

    l.pending = returnPendingLayout();
    ui::ApprovalLayout& a = *l.approval;
    a.objectName = QStringLiteral("TF_Cgth_Check");
    a.dueLabel = QStringLiteral("应收金额：");
    a.paidLabel = QStringLiteral("实收金额：");
    a.accountLabel = QStringLiteral("收款账户：");
    a.originalNoField.clear();
    a.settlement = false;
    a.negated = true;

    l.dialogs = returnDialogs();
    return l;
}

// The layout is complete before the base class is built; the body only fills in dialogs. The
// lambdas capture this, which holds because dialogs belongs to the window itself.
TF_Cgth::TF_Cgth(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : ui::DocumentWindow(dm, state, purchaseReturnKind(), purchaseReturnRules(), purchaseReturnLayout(), parent)
{
    printing::setSavedDocumentPrints(*this, dm_, state_, pendingPurchaseReturnsList());
    dialogs.changeHeader = [this](const DocRef&) { return changePurchaseHeader(*this, dm_, state_); };
    dialogs.extraCommand = [this] { wholeReturnClick(); };
    // The save prints nothing, and the window has no continuous print.
    dialogs.printSaved = nullptr;
    dialogs.printEach = nullptr;
    setPurchaseEntryPrint(*this, dm_, state_);
}

// The whole list of conditions is evaluated before refused() runs, so tradePanel() must exist even
// when an earlier reason already applies. browserOpen is tested before its call because calling an
// empty std::function throws.
void TF_Cgth::wholeReturnClick()
{
    if (ui::refused({{lineCount() > 0, kSaveReturnFirst},
                     {partyName().trimmed().isEmpty(), kSupplierMissing},
                     {warehouseCode().isEmpty(), kNoWarehouseRefusal},
                     {!tradePanel()->hasHandler(), kNoHandlerRefusal},
                     {browserOpen && browserOpen(), kQueryAlreadyOpen}},
                    this))
        return;
    // Without a callback the click ends here and the page stays unchanged.
    if (pickWholeReceipt)
        pickWholeReceipt();
}

// Changes the page only for a receipt found with j_status 1; for any other number it returns
// before a line is copied.
void TF_Cgth::takeWholeReceipt(const QString& receipt)
{
    db::Dataset r(QStringLiteral("receipt"), dm_.ADOConn);
    // The min(id) subqueries join at most one supplier and one warehouse, so a code stored twice
    // does not multiply the receipt's row. The left joins keep the receipt when a name is missing.
    r.setSql(QStringLiteral("select a.*, b.ghs_name, c.ck_name from jxc_jhd a left join jxc_ghsxx b on b.id=(select min(id) "
                            "from jxc_ghsxx where ghs_sn=a.ghs_sn) left join jxc_ckxx c on c.id=(select min(id) from "
                            "jxc_ckxx where ck_sn=a.ck_sn) where a.j_sn=? and a.j_status=1 order by a.id limit 1"),
             {receipt});
    r.open();
    if (r.isEmpty())
        return;
    // The lines are copied under the number this window has now, before takeOver brings in the
    // header.
    copyReceiptLines(dm_, receipt, number(), state_.curOperatorName);
    // The return goes back to the receipt's supplier from the receipt's warehouse: both stay
    // fixed until the next new return, and the amounts stay the receipt's until a line changes.
    TakenOver doc;
    // Supplier and handler come from the receipt, not from what the operator had entered to pass
    // the checks in wholeReturnClick.
    doc.partyCode = r.fieldByName(u"ghs_sn").asString();
    doc.partyName = r.fieldByName(u"ghs_name").asString();
    doc.warehouseName = r.fieldByName(u"ck_name").asString();
    doc.note = r.fieldByName(u"j_note").asString();
    doc.sourceNo = receipt;
    doc.trade.handler = r.fieldByName(u"u_sn").asString();
    // Due and paid keep the receipt's sign: a receipt of 500 with 300 paid starts the return at
    // 500 and 300.
    doc.trade.due = r.fieldByName(u"j_yfje").asFloat();
    doc.trade.paid = r.fieldByName(u"j_sfje").asFloat();
    doc.trade.invoiceNo = r.fieldByName(u"j_fpno").asString();
    doc.trade.invoiceAmount = r.fieldByName(u"j_fpje").asFloat();
    takeOver(doc);
}

// One of the three rights is enough to open the window; entering and approving are held apart by
// the layout's own rights.
bool purchaseReturnAllowed(db::TF_DataModule& dm, const common::RunState& state)
{
    return anyRight(dm, state, u"cggl", {2, 7, 11});
}

}  // namespace purchasing
