// The open sale's lines and total on the till's screen: the goods search of the barcode field
// and its picker, the line grid with its footers in the settings' formats, the total and the
// pole display, and the pay key with the drawer, the payment window and what follows it.

#include "pos/windows/till_window.h"

#include "common/number_format.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "members/sms.h"
#include "pos/open_sale.h"
#include "pos/sale_payment.h"
#include "pos/texts.h"
#include "pos/windows/payment_dialog.h"
#include "ui/data_grid.h"
#include "ui/error_rule.h"
#include "ui/messages.h"
#include "ui/operator_prompts.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace pos {

namespace {

ui::GridColumn textColumn(const char* field, const char* caption)
{
    return {QString::fromLatin1(field), QString::fromUtf8(caption)};
}

// Sets two decimals along with the format. With no format given, as for the discount column
// ls_dzl, the column keeps the two decimals alone.
ui::GridColumn numberColumn(const char* field, const char* caption, const QString& format = {})
{
    ui::GridColumn c = textColumn(field, caption);
    c.decimals = 2;
    c.format = format;
    return c;
}

// Prices and amounts in the amount format of the settings, quantities in theirs.
QString amountFormat(const common::RunState& state)
{
    return common::amountEditFormat(state.amountDecimals, state.currencySymbol);
}

// The first name in each column is the field read from the dataset of openGridViewData. The
// discount columns ls_dzl and ls_dhdj are in the list whatever the settings say, because
// openGridViewData hides or shows them by name afterwards.
QList<ui::GridColumn> lineColumns(const common::RunState& state)
{
    const QString amount = amountFormat(state);
    const QString qty = common::qtyColumnFormat(state.quantityDecimals);
    return {textColumn("g_sn", "商品编号"),
            textColumn("g_name", "商品名称"),
            textColumn("dw_name", "单位"),
            textColumn("gg_name", "规格型号"),
            textColumn("g_sccs", "生产厂商"),
            numberColumn("ls_dj", "单价", amount),
            numberColumn("ls_dzl", "折扣"),
            numberColumn("ls_dhdj", "折后价", amount),
            numberColumn("ls_sl", "数量", qty),
            numberColumn("ls_zje", "金额", amount),
            textColumn("color_name", "注册证号"),
            textColumn("t_ph", "生产批号"),
            textColumn("t_scrq", "生产日期"),
            textColumn("t_yxq", "有效期至"),
            textColumn("t_mjph", "灭菌批号")};
}

QList<ui::GridColumn> pickerColumns(const common::RunState& state)
{
    ui::GridColumn special = textColumn("g_tjsp", "特价商品");
    special.check = true;
    return {textColumn("g_sn", "商品编号"),  textColumn("g_name", "商品名称"),     textColumn("dwname", "单位"),
            textColumn("gg_name", "商品规格"), textColumn("color_name", "注册证号"), textColumn("g_sccs", "生产厂商"),
            numberColumn("g_sj", "售价", amountFormat(state)), special,              numberColumn("t_sl", "当前库存"),
            textColumn("t_ph", "生产批号"),    textColumn("t_scrq", "生产日期"),     textColumn("t_yxq", "有效期至"),
            textColumn("t_mjph", "灭菌批号")};
}

// A footer's sum in its format; the plain number when the settings give none.
QString footerText(double sum, const QString& format)
{
    return format.isEmpty() ? db::realText(sum) : common::formatNumber(sum, format);
}

}  // namespace

// Searches the current store for the key, then either adds the first hit at once or leaves the
// choice to the picker. The search itself is the free function of the same name, so the pos:: in
// the call is needed to reach it from inside the class.
void TF_PosMainForm::setFilterGoods(const QString& key)
{
    // The field is emptied first, ready for the next scan, and the pending events are handled so
    // that the screen shows it before the search starts.
    tbh->clear();
    QCoreApplication::processEvents();
    if (comCk->count() == 0) {
        ui::notice(QString::fromUtf16(kNoWarehouse), this);
        return;
    }
    ui::catchErrors([&] {
        const SearchOutcome found = pos::setFilterGoods(*dm_, *state_, key, currentStore());
        db::Dataset& goods = dm_->query(u"Q_PosGoods");
        if (found.rows == 0) {
            ui::notice(QString::fromUtf16(kNothingFound), this);
            return;
        }
        // The columns are built only when the grid takes the dataset for the first time. Later
        // searches reuse them, with the price format that was read then.
        if (cxGrid1->dataset() != &goods)
            cxGrid1->setDataset(goods, pickerColumns(*state_));
        cxGrid1->setVisible(true);
        goods.first();
        // first() has made the first hit the current row, and that is the row selectGoods reads.
        // Otherwise the picker gets the focus with its first row selected, so that Enter takes it.
        if (found.addAtOnce) {
            selectGoods();
        } else {
            cxGrid1->view()->setFocus();
            cxGrid1->view()->selectRow(0);
        }
    });
}

// Adds the current row of Q_PosGoods to the sale. It takes no row argument, so the caller must
// place the dataset first: setFilterGoods does it with first(), the picker with moveTo().
void TF_PosMainForm::selectGoods()
{
    db::Dataset& goods = dm_->query(u"Q_PosGoods");
    if (!goods.active() || goods.recNo() < 0)
        return;
    ui::catchErrors([&] {
        ui::MessagePrompts prompts(this);
        const GoodsRow row = goodsRowAt(goods);
        // With an outcome other than Added the picker stays open and the grid and total are not
        // refreshed.
        if (pos::selectGoods(*dm_, *state_, session_, currentStore(), row, prompts) != AddOutcome::Added)
            return;
        gldjh->setText(session_.saleNo);
        // The lines are opened again before updateBottomHjje, which asks hasLines() about this
        // same dataset for the status and the store lock.
        openGridViewData(session_.saleNo);
        cxGrid1->setVisible(false);
        comCk->setEnabled(false);
        updateBottomHjje();
        cxGrid->dataset()->last();
        tbh->setFocus();
    });
}

// Loads the lines of one sale number for the current operator and works out both footers. The
// footers hold the sums of this moment, so it has to run again after the lines change.
void TF_PosMainForm::openGridViewData(const QString& number)
{
    db::Dataset& lines = pos::openGridViewData(*dm_, number, state_->curOperatorName);
    if (cxGrid->dataset() != &lines) {
        cxGrid->setDataset(lines, lineColumns(*state_));
        cxGrid->setColumnVisible(u"ls_dzl", state_->posAllowPriceEdit);
        cxGrid->setColumnVisible(u"ls_dhdj", state_->posAllowPriceEdit);
    }
    cxGrid->setFooterText(u"ls_sl", footerText(lines.sum(u"ls_sl"), common::qtySummaryFormat(state_->quantityDecimals)));
    cxGrid->setFooterText(u"ls_zje", footerText(lines.sum(u"ls_zje"), common::amountSummaryFormat(state_->totalDecimals)));
}

// The total, the status and the store lock change together: with lines in the sale the store can
// no longer be changed. If the total cannot be worked out, the label keeps its text and the
// customer display below is sent that same text.
void TF_PosMainForm::updateBottomHjje()
{
    ui::catchErrors([this] {
        hjje->setText(pos::updateBottomHjje(*dm_, *state_, session_.saleNo, state_->curOperatorName));
        const bool selling = hasLines();
        pos_Status->setText(QString::fromUtf16(selling ? kStatusSelling : kStatusIdle));
        comCk->setEnabled(!selling);
    });
    if (devices_)
        devices_->setMoneyValue(hjje->text());
}

void TF_PosMainForm::openDrawer()
{
    if (!devices_)
        return;
    // openQx returns the failure as text, empty when the drawer opened. The opening is tried on
    // each call, even after the notice was given.
    const QString failed = devices_->openQx();
    // A drawer that does not open is told once a run: the sales go on without it.
    if (!failed.isEmpty() && !drawerTold_) {
        drawerTold_ = true;
        ui::notice(failed, this);
    }
}

// Runs the checks, the questions, the drawer and the payment window in that order. Each return
// before the number is known leaves the sale open on the screen.
void TF_PosMainForm::payOpenSale()
{
    db::TF_DataModule& dm = *dm_;
    common::RunState& state = *state_;
    PayChecks checks;
    // Tells a failed check from one that found nothing: in both cases checks is empty, and without
    // this flag an error would let the payment go on.
    bool checked = false;
    ui::catchErrors([&] {
        checks = payChecks(dm, state, session_.saleNo, currentStore());
        checked = true;
    });
    if (!checked)
        return;
    // The same text serves two cases: a plain refusal when negative stock is not allowed, a
    // question the cashier may accept when it is.
    if (!checks.batchShortage.isEmpty()) {
        if (!state.allowNegativeStock) {
            ui::notice(checks.batchShortage, this);
            return;
        }
        if (!ui::confirm(checks.batchShortage, this))
            return;
    }
    if (!checks.belowCost.isEmpty() && !ui::confirm(checks.belowCost, this))
        return;
    if (devices_ && devices_->settings().openDrawerAtCheckout)
        openDrawer();
    TF_Posxs_Fk payment(dm, state, session_, hjje->text(), currentStore(), currentStaff(), this);
    payment.handoffValue = true;
    modal(payment);
    const QString number = payment.paidNumber();
    // An empty number means that nothing was paid, so no message, receipt or new sale follows.
    if (number.isEmpty())
        return;
    // The sale is written: what follows can fail without undoing it.
    ui::catchErrors([&] {
        // The message names the amount after rounding: 100.30 due with a rounding of 0.30 gives
        // 100.00.
        const double paid = payment.payment().due() - payment.payment().rounding();
        sendConsumptionMessage(dm, state, *gateway, consumptionMessage(dm, state, number, paid));
    });
    if (payment.printReceipt())
        printReceipt(number, payment.copies());
    // The empty number asks for a new sale, with a fresh number and no member.
    setInitValue({});
}

// A failure can come back as a result with a message or as an exception, and both are shown here.
// Neither reaches payOpenSale, so the new sale still starts.
void TF_PosMainForm::printReceipt(const QString& number, int copies)
{
    ui::catchErrors([&] {
        const common::PrintResult printed = printPosReceipt(*dm_, number, copies, receiptOutput);
        if (!printed.ok())
            ui::notice(printed.message, this);
    });
}

}  // namespace pos
