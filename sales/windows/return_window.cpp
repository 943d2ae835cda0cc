/*
 * Sets up the customer return window on top of the shared document window. The layout functions
 * describe the entry, pending and approval pages, and the constructor passes them to the base with
 * the kind and rules of the return, then attaches printing and the header change. The whole-sale
 * return is wired separately: setWholeSalePicker supplies the picker, and the command then goes
 * through the checks in wholeReturnClick. returnWindowAllowed answers whether the operator may
 * have the window at all.
 */
#include "sales/windows/return_window.h"

#include "common/printing/document_list.h"
#include "common/printing/document_print.h"
#include "common/documents/window_rights.h"
#include "common/run_state.h"
#include "sales/customer_return.h"
#include "sales/texts.h"
#include "sales/windows/header_dialogs.h"
#include "sales/windows/sale_dialogs.h"
#include "sales/windows/sales_family.h"
#include "ui/documents/trade_panel.h"
#include "ui/documents/refusals.h"
#include "ui/documents/trading_layouts.h"
#include "ui/printing/document_print_window.h"

namespace sales {

using namespace common::documents;
using ui::ColumnFormat;
using ui::ColumnShow;

namespace {

ui::PendingLayout returnPendingLayout()
{
    ui::PendingLayout l;
    // The customer defaults go in first, so the assignments that follow have the last word.
    setCustomerPending(l);
    l.listColumns = ui::tradingPendingHead(kXT, "应付金额", "实付金额");
    l.listColumns += {
        ui::costColumn("wfje", "欠款金额", true),
        // The column of the settlement shows the account paid from.
        {QStringLiteral("th_kmmc"), QStringLiteral("结算方式")},
        {QStringLiteral("u_name"), QStringLiteral("经办人")},
        {QStringLiteral("a_name"), QStringLiteral("操作员")},
        {QStringLiteral("th_note"), QStringLiteral("备注")},
    };
    using enum ui::LineField;
    const ui::LineShapeColumns c(kXT.line);
    l.lineColumns = {
        ui::textColumn("g_sn", "商品编号"),
        ui::textColumn("g_name", "商品名称"),
        ui::textColumn("gg_name", "规格型号"),
        c(Unit, "单位"),
        c.extra("unitCost", "成本价", ColumnFormat::Amount, ColumnShow::Cost),
        c.extra("retail", "零售价", ColumnFormat::Amount, ColumnShow::Retail),
        c(Price, "单价"),
        c(Discount, "打折率"),
        c(Qty, "数量"),
        c.extra("totalCost", "总成本", ColumnFormat::Amount, ColumnShow::Cost, true),
        c(Amount, "金额"),
        c(TaxRate, "税率"),
        c(TaxPrice, "含税单价"),
        c(TaxAmount, "税额"),
        c(Total, "总金额"),
        c(BatchNo, "生产批号"),
        c(Produced, "生产日期"),
        c(Remark, "备注"),
        c(Expiry, "有效期至"),
        c(SterileNo, "灭菌批号"),
        ui::textColumn("a_name", "操作员"),
    };
    // Approving takes right 8, while adding and deleting lines take right 2. Both numbers are also
    // among those returnWindowAllowed accepts, so an operator with either one can reach this page.
    l.approveRight = {QStringLiteral("xsgl"), 8};
    l.addLinesRight = {QStringLiteral("xsgl"), 2};
    l.deleteRight = {QStringLiteral("xsgl"), 2};
    l.changeHeaderButton = QStringLiteral("更改");
    return l;
}

}  // namespace

// The second value of each column is the field it prints, so it has to match a field of the
// pending returns. The constructor passes this list to the printing of saved documents.
common::DocumentList pendingReturnsList()
{
    return {QStringLiteral("销售退货待审核单据清单"),
            {
                {QStringLiteral("单据号"), QStringLiteral("gl_djh"), 28},
                {QStringLiteral("开单日期"), QStringLiteral("th_xsrq"), 22},
                {QStringLiteral("客户名称"), QStringLiteral("kh_name"), 34},
                {QStringLiteral("仓库"), QStringLiteral("ck_name"), 20},
                {QStringLiteral("应收金额"), QStringLiteral("th_yfje"), 20, true},
                {QStringLiteral("实收金额"), QStringLiteral("th_sfje"), 20, true},
                {QStringLiteral("经办人"), QStringLiteral("u_name"), 16},
                {QStringLiteral("操作员"), QStringLiteral("a_name"), 16},
            }};
}

ui::EntryLayout returnLayout()
{
    ui::EntryLayout l;
    l.objectName = QStringLiteral("TF_Xsth");
    // Runs before the texts are set, so that the return's own labels for warehouse, date and
    // buttons replace whatever it put there.
    setCustomerEntry(l);
    l.texts.warehouseLabel = QStringLiteral("退货仓库：");
    l.texts.dateLabel = QStringLiteral("退货日期：");
    l.texts.addButton = QStringLiteral("添加商品(F2)");
    l.texts.addLineItem = QStringLiteral("增加商品(&W)");
    l.texts.extraButton = QStringLiteral("整单退货(F7)");
    using enum ui::LineField;
    const ui::LineShapeColumns c(kXT.line);
    l.columns = {
        ui::textColumn("g_sn", "商品编号"),
        ui::textColumn("g_name", "商品名称"),
        c(Unit, "单位"),
        ui::textColumn("gg_name", "商品规格"),
        c.extra("retail", "零售价", ColumnFormat::Amount, ColumnShow::Retail),
        c(Price, "单价"),
        c(Discount, "打折率"),
        c(Qty, "数量"),
        unsummed(c(Amount, "金额")),
        c(TaxRate, "税率"),
        c(TaxPrice, "含税单价"),
        unsummed(c(TaxAmount, "税额")),
        c(Total, "总金额"),
        ui::textColumn("color_name", "注册证号"),
        ui::textColumn("g_yjlx", "器械类型"),
        c(BatchNo, "生产批号"),
        c(Produced, "生产日期"),
        c(Expiry, "有效期至"),
        c(SterileNo, "灭菌批号"),
        ui::textColumn("g_sccs", "生产厂商"),
        c(Remark, "备注"),
    };
    l.barcodeBox = false;
    l.linesDataset = QStringLiteral("Q_Xsth");

    // The money of a return goes out to the customer, hence the Paid way. The reference points
    // into the optional inside the layout, so the two switches below change the layout itself and
    // not a copy.
    ui::TradeLayout& t = l.trade.emplace(ui::tradeLayout(ui::MoneyWay::Paid));
    t.freight = false;
    t.originalNo = false;

    l.pending = returnPendingLayout();
    ui::ApprovalLayout& a = l.approval.emplace();
    a.objectName = QStringLiteral("TF_Xsth_Check");
    a.partyLabel = QStringLiteral("客户名称：");
    // The labels speak of amounts receivable and received, although the account below is labelled
    // as the paying one; negated is switched on along with them.
    a.dueLabel = QStringLiteral("应收金额：");
    a.paidLabel = QStringLiteral("实收金额：");
    a.accountLabel = QStringLiteral("付款账户：");
    a.settlement = false;
    a.negated = true;

    l.dialogs = returnDialogs();
    return l;
}

TF_Xsth::TF_Xsth(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : ui::DocumentWindow(dm, state, customerReturnKind(), customerReturnRules(), returnLayout(), parent)
{
    printing::setSavedDocumentPrints(*this, dm_, state_, pendingReturnsList());
    // The entry page prints the return as it stands on screen, saved or not.
    setEntryPrint(*this, dm_, state_, name(kXT.printKey), [this] {
        // The header and names are read when the print is asked for, not when the window is built,
        // which is what lets an unsaved return print its current state.
        return returnEntryPrintVariables(dm_, state_, header(), partyName(), warehouseName(), tradePanel()->handlerName());
    });
    offerHeaderChange<TF_ModiDateXs>(*this, dm_, state_);
}

// The return must still have no lines, because the picked sale brings its own. The last test
// covers a direct call of this public method while no picker is set; calling an empty
// std::function would throw.
void TF_Xsth::wholeReturnClick()
{
    if (ui::refused({{warehouseCode().isEmpty(), kNoWarehouseForReturn},
                     {lineCount() > 0, kSaveReturnFirst},
                     {partyName().trimmed().isEmpty(), kCustomerMissing}},
                    this))
        return;
    if (pickWholeSale_)
        pickWholeSale_();
}

void TF_Xsth::setWholeSalePicker(std::function<void()> pick)
{
    pickWholeSale_ = std::move(pick);
    // Tests the member and not the parameter, whose content is unspecified after the move. The
    // command calls wholeReturnClick and never the picker directly, so the checks cannot be
    // skipped, and an empty picker removes the command again.
    if (pickWholeSale_)
        dialogs.extraCommand = [this] { wholeReturnClick(); };
    else
        dialogs.extraCommand = nullptr;
}

bool returnWindowAllowed(db::TF_DataModule& dm, const common::RunState& state)
{
    // Any one of the three rights is enough.
    return anyRight(dm, state, u"xsgl", {2, 8, 12});
}

}  // namespace sales
