/*
 * Three dialogs that take money onto member cards, with the receipt printing they share. For a
 * single member, the top-up window asks for the amount, runs the payment window to split it over
 * cash, card, WeChat and Alipay, and books after that was accepted; the message and the receipt
 * follow the booking because they use its result. The batch window works on ticks kept with the
 * member rows: clicks write them to the data, the list is read again, and one call books the same
 * amount for the ticked members. A refused booking leaves its dialog open.
 */
#include "members/windows/top_up_windows.h"

#include "members/member_print.h"
#include "members/sms.h"
#include "members/texts.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "db/value.h"
#include "report/windows/printer_output.h"
#include "ui/data_grid.h"
#include "ui/dialog_parts.h"
#include "ui/key_preview.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace members {

namespace {

QString msg(const char16_t* text) { return QString::fromUtf16(text); }

// An amount box with two decimals, so a value set from code is rounded as well. The range is set
// because the default of QDoubleSpinBox ends at 99.99 and would cut larger amounts. Negative
// amounts can be entered; callers that do not want them must check.
QDoubleSpinBox* amountEdit(QWidget* parent, const char* name)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setDecimals(2);
    box->setRange(-999999999, 999999999);
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    return box;
}

int defaultRun(QDialog& d) { return d.exec(); }

QString listSql()
{
    // The ticks come from hy_chk of the member row itself, which is why the batch window writes
    // them to the data and reads the list again. The inner joins leave out members whose hl_sn or
    // hh_sn has no matching row, and the member with code 100001 is excluded by name. The highest
    // id comes first.
    return QStringLiteral("select a.id,a.hy_sn,a.hy_bh,a.hy_name,a.hy_jf,a.hy_zje,a.hy_zhje,a.hy_chk,b.hl_name,"
                          "c.hh_name,a.hy_mobile,a.hy_sr,a.hh_sn from jxc_hyxx a "
                          "inner join jxc_hyfl b on a.hl_sn=b.hl_sn inner join jxc_hyyh c on a.hh_sn=c.hh_sn "
                          "where a.hy_sn<>'100001' order by a.id desc");
}


// F4 ticks the print box; the rest of the keys are the dialog's own.
void tickOnF4(QDialog* d, QCheckBox* box, const std::function<void()>& after = {})
{
    new ui::KeyPreview(d, [box, after](QKeyEvent& key) {
        // A hidden box leaves F4 unhandled, so hiding the print controls also turns the key off.
        // Pressing F4 again keeps the tick; it does not toggle.
        if (key.key() != Qt::Key_F4 || !box->isVisible())
            return false;
        box->setChecked(true);
        if (after)
            after();
        return true;
    });
}

}  // namespace

std::unique_ptr<report::ReportOutput> receiptPrinter(int copies)
{
    // At least one copy is asked for: 0, which the copies box allows, becomes 1, while 3 stays 3.
    return std::make_unique<report::PrinterOutput>(QString(), std::max(1, copies));
}

// Creates the output through the function passed in, so a caller can replace the printer. A
// failure is shown and nothing more: the receipt is printed after the booking, which stands
// whether or not paper comes out.
void printReceipt(db::TF_DataModule& dm, const ReceiptOutput& output, const QString& docNo, int copies, QWidget* parent)
{
    const auto out = output(copies);
    if (const common::PrintResult p = printTopUpReceipt(dm, docNo, *out); !p.ok())
        ui::notice(p.message, parent);
}

// ---- TF_Hygl_Sf ---------------------------------------------------------------------------

TF_Hygl_Sf::TF_Hygl_Sf(double due, QWidget* parent)
    : QDialog(parent),
      yfje(new QLabel(db::Value(due).toText(), this)),
      tfkje(amountEdit(this, "tfkje")),
      tyhk(amountEdit(this, "tyhk")),
      twx(amountEdit(this, "twx")),
      tzfb(amountEdit(this, "tzfb")),
      tnote(new QLineEdit(this)),
      zlje(new QLabel(QStringLiteral("0"), this)),
      chkXp(new QCheckBox(QStringLiteral("打印小票(F4)"), this)),
      txp(new QSpinBox(this)),
      copiesLabel(new QLabel(QStringLiteral("份"), this)),
      due_(due)
{
    setWindowTitle(QStringLiteral("收费窗口"));
    tnote->setMaxLength(32);
    txp->setRange(0, 9);
    txp->setValue(1);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("应收金额："), yfje);
    form->addRow(QStringLiteral("现金金额："), tfkje);
    form->addRow(QStringLiteral("信用卡："), tyhk);
    form->addRow(QStringLiteral("微信："), twx);
    form->addRow(QStringLiteral("支付宝："), tzfb);
    form->addRow(QStringLiteral("单据备注："), tnote);
    form->addRow(QStringLiteral("找零金额："), zlje);
    layout->addLayout(form);
    auto* print = new QHBoxLayout;
    print->addWidget(chkXp);
    print->addWidget(txp);
    print->addWidget(copiesLabel);
    print->addStretch();
    layout->addLayout(print);
    layout->addLayout(ui::saveExitRow(this, [this] { btnOKClick(); }, QStringLiteral("确定(F5)"), true));
    // The button is looked up by its object name to change the caption. The test keeps the dialog
    // working if the row has no button of that name.
    if (auto* exit = findChild<QPushButton*>(QStringLiteral("btnExit")))
        exit->setText(QStringLiteral("取消(Esc)"));
    // The copies typed after F4 replace the number shown: the box takes one digit.
    tickOnF4(this, chkXp, [this] {
        txp->setFocus();
        txp->selectAll();
    });
    // The caller sets the cash to the amount due; the change follows every tender typed.
    tfkje->setValue(due);
    for (QDoubleSpinBox* t : {tfkje, tyhk, twx, tzfb})
        connect(t, &QDoubleSpinBox::valueChanged, this, &TF_Hygl_Sf::updateChange);
    tfkje->setFocus();
    tfkje->selectAll();
}

// For callers with a print box of their own, such as the single top-up. It also disables F4 here,
// because tickOnF4 tests whether the box is visible.
void TF_Hygl_Sf::setPrintBoxVisible(bool visible)
{
    for (QWidget* w : {static_cast<QWidget*>(chkXp), static_cast<QWidget*>(txp), static_cast<QWidget*>(copiesLabel)})
        w->setVisible(visible);
}

Tenders TF_Hygl_Sf::tenders() const
{
    Tenders t;
    t.cash = tfkje->value();
    t.card = tyhk->value();
    t.wechat = twx->value();
    t.alipay = tzfb->value();
    // The four amounts must be filled in first, since the change is worked out from them and the
    // amount due. A negative result means the payment falls short.
    t.change = changeFor(t, due_);
    return t;
}

int TF_Hygl_Sf::copies() const { return txp->value(); }

// Format 'f' with two digits keeps large sums readable; the default format of QString::number
// would turn 1234567.5 into 1.23457e+06.
void TF_Hygl_Sf::updateChange() { zlje->setText(QString::number(tenders().change, 'f', 2)); }

void TF_Hygl_Sf::btnOKClick()
{
    // The change is computed again from the boxes instead of being read from the label. Zero
    // passes, so an exact payment is accepted; a short one keeps the dialog open with the cash
    // amount selected for retyping.
    if (tenders().change < 0) {
        ui::notice(msg(texts::kPaymentShort), this);
        tfkje->setFocus();
        tfkje->selectAll();
        return;
    }
    accept();
}

// ---- TF_Hyxf ------------------------------------------------------------------------------

TF_Hyxf::TF_Hyxf(db::TF_DataModule& dm, const common::RunState& state, const QString& memberCode, QWidget* parent)
    : QDialog(parent),
      hy_bh(new QLabel(this)),
      hy_name(new QLabel(this)),
      hy_ye(new QLabel(this)),
      hh_name(new QLabel(this)),
      tje(amountEdit(this, "tje")),
      tsjje(amountEdit(this, "tsjje")),
      tnote(new QLineEdit(this)),
      chkXp(new QCheckBox(QStringLiteral("保存后打印小票(F4)"), this)),
      runDialog(defaultRun),
      receiptOutput(receiptPrinter),
      gateway(installationGateway(dm)),
      dm_(dm),
      state_(state),
      memberCode_(memberCode)
{
    setWindowTitle(QStringLiteral("储值续费"));
    tnote->setMaxLength(64);
    // The left join keeps a member whose hh_sn has no matching row: the card details still show,
    // and the discount fields come back null.
    db::Dataset& q = dm.openSelectQuery(QStringLiteral("select a.hy_bh,a.hy_name,a.hy_zhje,b.hh_name,b.hh_yh1,b.hh_zl "
                                                       "from jxc_hyxx a left join jxc_hyyh b on a.hh_sn=b.hh_sn where a.hy_sn=?"),
                                        {memberCode});
    if (!q.isEmpty()) {
        hy_bh->setText(q.fieldByName(u"hy_bh").asString());
        hy_name->setText(q.fieldByName(u"hy_name").asString());
        hy_ye->setText(q.fieldByName(u"hy_zhje").asString());
        hh_name->setText(q.fieldByName(u"hh_name").asString());
        // The factor is taken over when hh_yh1 has a value and hh_zl is 0. Otherwise factor_ keeps
        // the value it was declared with.
        if (!q.fieldByName(u"hh_yh1").isNull() && q.fieldByName(u"hh_zl").asInteger() == 0)
            factor_ = q.fieldByName(u"hh_yh1").asFloat();
    }
    q.close();

    auto* layout = new QVBoxLayout(this);
    auto* card = new QGroupBox(QStringLiteral("会员卡信息"), this);
    auto* cardForm = new QFormLayout(card);
    cardForm->addRow(QStringLiteral("会员卡号："), hy_bh);
    cardForm->addRow(QStringLiteral("会员姓名："), hy_name);
    cardForm->addRow(QStringLiteral("卡内余额："), hy_ye);
    cardForm->addRow(QStringLiteral("优惠方式："), hh_name);
    layout->addWidget(card);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("续费金额："), tje);
    form->addRow(QStringLiteral("实际续费："), tsjje);
    form->addRow(QStringLiteral("备注信息："), tnote);
    layout->addLayout(form);
    layout->addWidget(chkXp);
    layout->addLayout(ui::saveExitRow(this, [this] { btnSaveClick(); }, {}, true));
    tickOnF4(this, chkXp);
    // Proposes the amount to credit. With a factor of 1.2, typing 100 gives 120.00; with 1.15,
    // typing 33.33 gives 38.3295, which the box rounds to 38.33. The proposal can be overtyped,
    // but changing tje again replaces it.
    connect(tje, &QDoubleSpinBox::valueChanged, this, [this](double v) { tsjje->setValue(v * factor_); });
    tje->setFocus();
}

void TF_Hyxf::btnSaveClick()
{
    // Zero is the one amount refused here. A negative one goes on to the payment window with that
    // amount due.
    if (db::roundTo(tje->value(), 8) == 0) {
        ui::notice(msg(texts::kTopUpZero), this);
        tje->setFocus();
        tje->selectAll();
        return;
    }
    // Lives until the end of the method, so its tenders can still be read after it has closed.
    TF_Hygl_Sf pay(tje->value(), this);
    pay.setPrintBoxVisible(false);
    if (runDialog(pay) != QDialog::Accepted)
        return;   // nothing booked; the top-up stays open with what was typed
    TopUp t;
    t.mode = TopUpMode::Single;
    t.memberCode = memberCode_;
    t.memberName = hy_name->text();
    t.amount = tje->value();
    t.credited = tsjje->value();
    t.tenders = pay.tenders();
    t.note = tnote->text();
    // Nothing is stored before this call. On a refusal the window stays open, and saving again
    // asks for the payment anew, since the tenders are lost with the payment window.
    const TopUpResult r = postMemberTopUp(dm_, state_, t);
    if (!r.ok()) {
        ui::notice(r.refusal, this);
        return;
    }
    // Set as soon as the booking stands, before the message and the receipt, whose outcome does
    // not change it.
    saved_ = true;
    // Sent after the booking because the values include the points it returned. No result is
    // looked at, so an unsent message does not keep the window open.
    sendTopUpSms(dm_, state_, *gateway, memberTopUpValues(dm_, memberCode_, db::roundTo(t.amount, 8), r.points));
    if (chkXp->isChecked())
        printReceipt(dm_, receiptOutput, r.docNo, 1, this);
    accept();
}

// ---- TF_Hyxf_pl ---------------------------------------------------------------------------

TF_Hyxf_pl::TF_Hyxf_pl(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent)
    : QDialog(parent),
      grid(new ui::DataGrid(this)),
      chkAll(new QCheckBox(QStringLiteral("全选(F2)"), this)),
      tje(amountEdit(this, "tje")),
      tsjje(amountEdit(this, "tsjje")),
      tnote(new QLineEdit(this)),
      gateway(installationGateway(dm)),
      dm_(dm),
      state_(state),
      list_(dm.query(u"Q_hyplxf"))
{
    setWindowTitle(QStringLiteral("批量续费"));
    tsjje->setReadOnly(true);
    // Clears ticks left in the member rows by earlier use. It has to happen before the list is
    // read, or old ticks would show up and count for this batch.
    tickAllMembers(dm, false);
    dm.openQuery(list_, listSql());
    grid->setDataset(list_, {
        {QStringLiteral("hy_chk"), QString(), false, {}, -1, true},
        {QStringLiteral("hy_bh"), QStringLiteral("会员卡号")},
        {QStringLiteral("hy_name"), QStringLiteral("会员姓名")},
        {QStringLiteral("hh_name"), QStringLiteral("优惠方式")},
        {QStringLiteral("hl_name"), QStringLiteral("会员等级")},
        {QStringLiteral("hy_jf"), QStringLiteral("会员积分"), false, QStringLiteral("0.00"), 2},
        {QStringLiteral("hy_zje"), QStringLiteral("累计消费"), false, QStringLiteral("0.00"), 2},
        {QStringLiteral("hy_zhje"), QStringLiteral("卡内余额"), false, QStringLiteral("0.00"), 2},
    });
    // Called once the columns exist, because it writes its totals under them.
    openList();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(chkAll);
    row->addWidget(new QLabel(QStringLiteral("续费金额："), this));
    row->addWidget(tje);
    row->addWidget(new QLabel(QStringLiteral("实际金额："), this));
    row->addWidget(tsjje);
    row->addWidget(new QLabel(QStringLiteral("备注："), this));
    row->addWidget(tnote, 1);
    layout->addLayout(row);
    layout->addLayout(ui::saveExitRow(this, [this] { btnOKClick(); }, QStringLiteral("确定(F5)"), true));
    if (auto* exit = findChild<QPushButton*>(QStringLiteral("btnExit")))
        exit->setText(QStringLiteral("退出(ESC)"));
    // The actual amount simply mirrors the typed one, with no factor applied, and is read-only.
    // The booking is given tje alone.
    connect(tje, &QDoubleSpinBox::valueChanged, tsjje, &QDoubleSpinBox::setValue);
    connect(grid->view(), &QTableView::clicked, this,
            [this](const QModelIndex& index) { cellClicked(index.row(), index.column()); });
    // Ticks or clears the members in the data, then reads the list again to show it. Clicks on
    // single rows leave this box alone, so it tells the last choice for all, not the present state
    // of the rows.
    connect(chkAll, &QCheckBox::toggled, this, [this](bool on) {
        tickAllMembers(dm_, on);
        openList();
    });
    new ui::KeyPreview(this, [this](QKeyEvent& key) {
        if (key.key() != Qt::Key_F2)
            return false;
        // Toggling the box fires the handler above, so the key and the mouse take the same path.
        chkAll->toggle();
        return true;
    });
    resize(900, 600);
}

void TF_Hyxf_pl::openList()
{
    dm_.openQuery(list_, listSql());
    grid->setFooterText(u"hy_bh", QStringLiteral("记录数：") + QString::number(list_.recordCount()));
    // The spend, the stored value and the points of the members listed.
    for (const char16_t* field : {u"hy_zje", u"hy_zhje", u"hy_jf"})
        grid->setFooterText(QStringView(field), QString::number(db::roundTo(list_.sum(QStringView(field)), 2), 'f', 2));
}

// Flips the tick of the clicked row. Column 0 is hy_chk; clicks elsewhere, or on a row the dataset
// does not have, do nothing.
void TF_Hyxf_pl::cellClicked(int row, int column)
{
    if (column != 0 || row < 0 || row >= list_.recordCount())
        return;
    try {
        // The new state is the opposite of what the list last read, so the list has to be read
        // again before the next click on the same row. The totals need no update, as a tick
        // changes none of the sums.
        tickMember(dm_, list_.value(row, list_.fieldIndex(u"id")).toInteger(),
                   !list_.value(row, list_.fieldIndex(u"hy_chk")).toBool());
        list_.requery();
    } catch (const std::exception& e) {
        // Caught here because Qt does not support exceptions leaving a slot and passing through
        // its event loop.
        ui::showError(e, this);
    }
}

void TF_Hyxf_pl::btnOKClick()
{
    // No member codes are passed: the booking goes by the stored ticks. On a refusal the dialog
    // stays open with ticks, amount and note unchanged.
    const BatchResult r = postBatchTopUp(dm_, state_, *gateway, tje->value(), tnote->text());
    if (!r.refusal.isEmpty()) {
        ui::notice(r.refusal, this);
        return;
    }
    ui::notice(msg(texts::kBatchDonePrefix) + QString::number(r.count) + msg(texts::kBatchDoneSuffix), this);
    accept();
}

}  // namespace members
