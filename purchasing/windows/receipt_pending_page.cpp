/*
 * Supplies the receipt-specific parts of a page that lists receipts awaiting approval: its
 * captions and columns, the list and line queries, the approval dialog and the goods picker. The
 * base page calls the overrides, and they pass the work on to the purchasing functions, the check
 * dialog or the receipt window. The layout and the queries depend on each other, as each column
 * names a field the query has to return. While the picker is opened, a key in the shared run state
 * marks the pending receipt as the caller.
 */
#include "purchasing/windows/receipt_pending_page.h"

#include "common/documents/document_host.h"
#include "common/run_state.h"
#include "purchasing/receipt_approval.h"
#include "purchasing/windows/receipt_check_dialog.h"
#include "purchasing/windows/receipt_window.h"

namespace purchasing {

using ui::ColumnFormat;
using ui::ColumnShow;

// Has external linkage, unlike the function of the same name and signature in receipt_window.cpp.
// Declaring this one there as well would make the unqualified call in receiptLayout ambiguous.
ui::PendingLayout receiptPendingLayout()
{
    ui::PendingLayout l;
    l.explanation = {QStringLiteral("说明："), QStringLiteral("“待审核”的采购单只有变成“已审核”状态后，"),
                     QStringLiteral("才能使库存量、账务等信息发生变化。“已审核”状态"),
                     QStringLiteral("的单据不允许再修改，“待审核”的允许修改。")};
    // QStringLiteral accepts only literals, so the parameters are converted at run time. Captions
    // go through fromUtf8 because fromLatin1 would turn each byte of a Chinese character into a
    // character of its own.
    const auto money = [](const char* field, const char* caption) {
        return ui::LineGridColumn(QString::fromLatin1(field), QString::fromUtf8(caption), ColumnFormat::Amount,
                                  ColumnShow::Price, std::nullopt, true);
    };
    l.listColumns = {
        {QStringLiteral("j_sn"), QStringLiteral("单据号")},
        {QStringLiteral("j_jhrq"), QStringLiteral("开单日期")},
        {QStringLiteral("ghs_name"), QStringLiteral("供货商")},
        {QStringLiteral("ck_name"), QStringLiteral("仓库名称")},
        money("j_yfje", "应付金额"),
        money("j_sfje", "实付金额"),
        money("wfje", "欠款金额"),
        money("j_yhje", "优惠金额"),
        // The column of the settlement shows the account paid from.
        {QStringLiteral("j_kmmc"), QStringLiteral("结算方式")},
        money("j_yf", "运费"),
        money("j_bzf", "包装费"),
        {QStringLiteral("j_yffs"), QStringLiteral("付费方式")},
        {QStringLiteral("ht_sn"), QStringLiteral("合同编号")},
        {QStringLiteral("a_name"), QStringLiteral("操作员")},
        {QStringLiteral("u_name"), QStringLiteral("经办人")},
        {QStringLiteral("j_sn2"), QStringLiteral("原始单号")},
        {QStringLiteral("j_note"), QStringLiteral("备注")},
    };
    // Tax columns, the amount before tax among them, carry ColumnShow::Tax, and the discounted
    // price goes with the discount; only the unit price and the total use ColumnShow::Price.
    l.lineColumns = {
        {QStringLiteral("j_sn"), QStringLiteral("单据号")},
        {QStringLiteral("g_sn"), QStringLiteral("商品编号")},
        {QStringLiteral("g_name"), QStringLiteral("商品名称")},
        {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
        {QStringLiteral("dw_name"), QStringLiteral("单位")},
        {QStringLiteral("jh_dj"), QStringLiteral("单价"), ColumnFormat::Amount, ColumnShow::Price},
        {QStringLiteral("jh_sl"), QStringLiteral("数量"), ColumnFormat::Qty, ColumnShow::Always, std::nullopt, true},
        {QStringLiteral("jh_tax"), QStringLiteral("税率"), ColumnFormat::Text, ColumnShow::Tax},
        {QStringLiteral("jh_taxdj"), QStringLiteral("含税单价"), ColumnFormat::Amount, ColumnShow::Tax},
        {QStringLiteral("jh_dzl"), QStringLiteral("折扣"), ColumnFormat::Text, ColumnShow::Discount},
        {QStringLiteral("dj"), QStringLiteral("折后价"), ColumnFormat::Amount, ColumnShow::Discount},
        {QStringLiteral("jh_je"), QStringLiteral("金额"), ColumnFormat::Amount, ColumnShow::Tax, std::nullopt, true},
        {QStringLiteral("jh_taxje"), QStringLiteral("税额"), ColumnFormat::Amount, ColumnShow::Tax, std::nullopt, true},
        {QStringLiteral("jh_zje"), QStringLiteral("总金额"), ColumnFormat::Amount, ColumnShow::Price, std::nullopt, true},
        {QStringLiteral("t_ph"), QStringLiteral("生产批号")},
        {QStringLiteral("t_scrq"), QStringLiteral("生产日期")},
        {QStringLiteral("t_yxq"), QStringLiteral("有效期")},
        {QStringLiteral("t_mjph"), QStringLiteral("灭菌批号")},
        {QStringLiteral("a_name"), QStringLiteral("操作员")},
        {QStringLiteral("jh_bz"), QStringLiteral("备注")},
    };
    l.numberField = QStringLiteral("j_sn");
    l.dateField = QStringLiteral("j_jhrq");
    l.partyField = QStringLiteral("ghs_sn");
    l.partyNameField = QStringLiteral("ghs_name");
    l.partyLabel = QStringLiteral("供货商：");
    l.allPartiesText = QStringLiteral("全部供货商");
    l.currentPartyText = QStringLiteral("当前供货商");
    l.approveAllQuestion = QStringLiteral(
        "您的操作将审核当前列表中所有未审核的单据，确认吗？\r\n\r\n（如需审核某个单据，请按右键！）");
    // Right 6 is also among those purchaseReceiptAllowed accepts for the window; 16 is not, so it
    // does not count there on its own.
    l.approveRight = {QStringLiteral("cggl"), 6};
    l.addLinesRight = {QStringLiteral("cggl"), 16};
    return l;
}

// The window is passed to the base and also kept under its own type, because openGoodsPicker calls
// it directly. It is held by reference and has to outlive the page.
ReceiptPendingPage::ReceiptPendingPage(db::TF_DataModule& dm, common::RunState& state, TF_Cgjh& window,
                                       QWidget* parent)
    : ui::PendingPage(dm, state, window, receiptPendingLayout(), parent), receiptWindow_(window)
{
    setObjectName(QStringLiteral("cxTab2"));
}

// The SQL and its bound values travel as one pair, so a change to the conditions in
// pendingReceiptsQuery must keep both in step.
std::pair<QString, db::Params> ReceiptPendingPage::listQuery(const ui::PendingSearch& search) const
{
    return pendingReceiptsQuery(state_, search.party, search.key, search.descending);
}

QString ReceiptPendingPage::linesSql() const
{
    return pendingReceiptLinesSql();
}

void ReceiptPendingPage::updateCheckShdjYfje(const QString& number)
{
    // The qualification is needed: inside the class the plain name finds this one-argument member,
    // which hides the free function.
    purchasing::updateCheckShdjYfje(dm_, state_, number);
}

void ReceiptPendingPage::openApprovalDialog()
{
    // Works on the page's own list, and exec blocks until the dialog is closed, so the local
    // object lives long enough.
    TF_Cgjh_Check dialog(dm_, state_, list(), this);
    dialog.exec();
}

void ReceiptPendingPage::openGoodsPicker()
{
    // The slot still tells the shared dialogs of other parts which document is the caller.
    state_.args.entryFormKey = QStringLiteral("cgjhsh");
    receiptWindow_.openPicker(common::documents::DocTarget::Pending);
    // Leaves the slot at "cgjh" whatever it held before, so code running after this call sees that
    // key.
    state_.args.entryFormKey = QStringLiteral("cgjh");
}

}  // namespace purchasing
