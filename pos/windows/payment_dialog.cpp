/*
 * Takes the payment for the open sale: the cashier splits the amount due over six tenders, and the
 * sale is then paid in the database. state_ holds the figures and the widgets mirror them, so an
 * edit goes into state_ first and the fields are rewritten from it. busy_ marks the dialog's own
 * changes, which must not count as the cashier's. btnSaveClick copies the figures into a
 * SalePayment and calls paySale. When the outcome of a payment is unknown, its number stays in
 * doubtfulSale_ and is settled before another payment starts.
 */
#include "pos/windows/payment_dialog.h"

#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "pos/receipt.h"
#include "pos/sale_payment.h"
#include "pos/session.h"
#include "pos/texts.h"
#include "ui/dialog_parts.h"
#include "ui/error_rule.h"
#include "ui/form_font.h"
#include "ui/key_preview.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos {

namespace {

double number(const QLineEdit* edit)
{
    return db::Value(edit->text().trimmed()).toDouble();
}

}  // namespace

TF_Posxs_Fk::TF_Posxs_Fk(db::TF_DataModule& dm, const common::RunState& state, const TillSession& session,
                         QString total, QString store, QString staff, QWidget* parent)
    : QDialog(parent),
      yfje(new QLabel(this)),
      tmlje(new QLineEdit(this)),
      zhje(new QLabel(this)),
      zlje(new QLabel(this)),
      tnote(new QLineEdit(this)),
      chkXp(new QCheckBox(QStringLiteral("打印小票(F4)"), this)),
      txp(new QLineEdit(this)),
      chkLh(new QCheckBox(QStringLiteral("使用联合结账(F8)"), this)),
      btnSave(ui::namedButton(this, "btnSave", QStringLiteral("确定(F5)"))),
      btnCancel(ui::namedButton(this, "btnCancel", QStringLiteral("取消(Esc)"))),
      dm_(dm),
      rs_(state),
      session_(session),
      total_(std::move(total)),
      store_(std::move(store)),
      staff_(std::move(staff))
{
    setWindowTitle(QString::fromUtf16(kPaymentCaption));
    QFont big = yfje->font();
    big.setPointSize(18);
    big.setBold(true);
    yfje->setFont(big);
    zlje->setFont(big);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("应付金额："), yfje);
    // The order must follow Tender, because the loop index is cast to it and picks the caption as
    // well.
    const char* captions[] = {"现金金额：", "储值卡：", "银行卡：", "医保卡：", "微信：", "支付宝："};
    for (int i = 0; i < kTenderCount; ++i) {
        auto* edit = new QLineEdit(this);
        edit->installEventFilter(this);
        tenders[size_t(i)] = edit;
        fields->addRow(QString::fromUtf8(captions[i]), edit);
        // The edited field is left out of the refresh so that its text and cursor are not
        // disturbed while typing. It is rewritten only where state_ holds another number than the
        // one typed: if 50 is typed and state_ keeps 30, the field becomes 30.
        connect(edit, &QLineEdit::textEdited, this, [this, i] {
            if (busy_)
                return;
            state_.typeTender(Tender(i), number(tenders[size_t(i)]));
            showTenders(i);
            if (number(tenders[size_t(i)]) != state_.tender(Tender(i))) {
                busy_ = true;
                tenders[size_t(i)]->setText(db::realText(state_.tender(Tender(i))));
                busy_ = false;
            }
            setJeChg();
        });
    }
    fields->addRow(QStringLiteral("抹零金额："), tmlje);
    fields->addRow(QStringLiteral("账户余额："), zhje);
    fields->addRow(QStringLiteral("找零金额："), zlje);
    fields->addRow(QStringLiteral("单据备注："), tnote);
    txp->setValidator(new QIntValidator(0, 9, txp));
    auto* print = new QHBoxLayout;
    print->addWidget(chkXp);
    print->addWidget(txp);
    print->addWidget(new QLabel(QStringLiteral("份"), this));
    print->addWidget(chkLh);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(print);
    layout->addLayout(ui::dialogButtonRow({btnSave, btnCancel}));

    // No tender is being typed in here, so the refresh covers the whole row of tenders.
    connect(tmlje, &QLineEdit::textEdited, this, [this] {
        if (busy_)
            return;
        state_.typeRounding(number(tmlje));
        if (number(tmlje) != state_.rounding()) {
            busy_ = true;
            tmlje->setText(db::realText(state_.rounding()));
            busy_ = false;
        }
        showTenders();
        setJeChg();
    });
    connect(chkLh, &QCheckBox::toggled, this, [this](bool on) { state_.setCombined(on); });
    connect(btnSave, &QPushButton::clicked, this, &TF_Posxs_Fk::btnSaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    new ui::KeyPreview(this, [this](QKeyEvent& key) { return FormKeyDown(key); });
}

// showing_ is up just while Qt shows or hides the window, so eventFilter can tell the focus given
// by the showing from a move of the cashier.
void TF_Posxs_Fk::setVisible(bool visible)
{
    showing_ = visible;
    QDialog::setVisible(visible);
    showing_ = false;
}

void TF_Posxs_Fk::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void TF_Posxs_Fk::FormActivate()
{
    busy_ = true;
    ui::applyFormFontSize(this, rs_.formFontSize);
    btnSave->setEnabled(true);
    chkLh->setChecked(false);
    // If the reading below fails, the limit remains 0 and the receipt settings keep their
    // defaults, and the dialog still opens.
    double limit = 0;
    ReceiptSettings receipt;
    ui::catchErrors([&] {
        limit = db::Value(dm_.getSqlValue(QStringLiteral("select a_zreoje from jxc_admin where a_name=? order by id limit 1"),
                                          {rs_.curOperatorName}))
                    .toDouble();
        receipt = receiptSettings(dm_);
    });
    // Has to come before the lines below, which read the amount due, the balance text, the
    // stored-value switch and the tenders from state_.
    state_.prepare(amountDue(total_, rs_.posPayDecimals), session_.memberBalance, limit);
    yfje->setText(db::realText(state_.due()));
    zhje->setText(state_.balanceText());
    tmlje->setText(QStringLiteral("0"));
    tnote->clear();
    tenders[size_t(Tender::StoredValue)]->setEnabled(state_.storedValueEnabled());
    showTenders();
    chkXp->setChecked(common::isOn(receipt.printAfterSale));
    txp->setText(receipt.copies);
    // The cash field takes the focus while still busy: the proposal above is not the cashier
    // entering a tender.
    tenders[0]->setFocus();
    tenders[0]->selectAll();
    // Dropped before setJeChg, which does nothing while busy_ is set; the other way round the
    // change would not be shown.
    busy_ = false;
    setJeChg();
}

void TF_Posxs_Fk::showTenders(int except)
{
    // The old value is put back rather than false, since FormActivate calls this while it is busy
    // itself and must stay so afterwards.
    const bool wasBusy = busy_;
    busy_ = true;
    for (int i = 0; i < kTenderCount; ++i)
        if (i != except)
            tenders[size_t(i)]->setText(db::realText(state_.tender(Tender(i))));
    busy_ = wasBusy;
}

void TF_Posxs_Fk::setJeChg()
{
    if (!busy_)
        zlje->setText(state_.changeText());
}

bool TF_Posxs_Fk::eventFilter(QObject* watched, QEvent* event)
{
    // Entering a tender is the cashier's move into it; the focus the showing hands to the cash
    // field, and the focus coming back with the window after a message, keep the tenders.
    if (event->type() == QEvent::FocusIn && !busy_ && !showing_
        && static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason) {
        // With combined payment on, entering a field leaves the split alone. Otherwise state_
        // decides what the entered tender takes, and the fields and the change follow. The event
        // still goes to the base class, so the edit gets its focus as usual.
        for (int i = 0; i < kTenderCount; ++i) {
            if (tenders[size_t(i)] == watched && !state_.combined()) {
                state_.enterTender(Tender(i));
                showTenders();
                setJeChg();
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool TF_Posxs_Fk::FormKeyDown(QKeyEvent& key)
{
    if (ui::isEnterKey(key)) {
        focusNextChild();
        return true;
    }
    switch (key.key()) {
    case Qt::Key_F4:
        // The copies typed next replace the number shown: the box takes one digit.
        chkXp->toggle();
        txp->setFocus();
        txp->selectAll();
        return true;
    case Qt::Key_F8: chkLh->toggle(); return true;
    default: return ui::mainKeyOrEscape(*this, key, [this] { btnSaveClick(); });
    }
}

bool TF_Posxs_Fk::printReceipt() const
{
    return chkXp->isEnabled() && chkXp->isChecked();
}

int TF_Posxs_Fk::copies() const
{
    return int(db::Value(txp->text().trimmed()).toInteger());
}

void TF_Posxs_Fk::btnSaveClick()
{
    // F5 comes here without passing through the button, so its enabled state is tested by hand.
    // handoffValue is false once a payment has gone through, which stops a second one.
    if (!handoffValue || !btnSave->isEnabled())
        return;
    if (!doubtfulSale_.isEmpty()) {
        // The answer to the last payment was lost: its fate is learnt before anything is paid.
        db::CommitOutcome outcome = db::CommitOutcome::Unknown;
        try {
            outcome = dm_.ADOConn.lostCommitOutcome();
        } catch (const std::exception& e) {
            ui::showError(e, this);
            // doubtfulSale_ is kept here and in the unknown case below, so the next attempt asks
            // again before it pays.
            return;
        }
        if (outcome == db::CommitOutcome::Unknown) {
            ui::notice(QString::fromUtf16(kPaymentInDoubt), this);
            return;
        }
        if (outcome == db::CommitOutcome::Committed) {
            ui::notice(QString::fromUtf16(kPaymentFoundPaid), this);
            // The earlier payment did arrive, so the dialog ends as after a normal one, with that
            // sale's number and without calling paySale.
            paid_ = doubtfulSale_;
            handoffValue = false;
            accept();
            return;
        }
        // The earlier payment did not take effect, so the same click goes on to pay afresh.
        doubtfulSale_.clear();
    }
    const QString refusal = state_.refusal();
    if (!refusal.isEmpty()) {
        ui::notice(refusal, this);
        return;
    }
    const bool asked = state_.asksBalance(session_.member.present());
    if (asked && !ui::confirm(QString::fromUtf16(kBalanceQuestion), this))
        return;
    // The events are processed so that the button is drawn disabled before the payment blocks the
    // window. A click or F5 handled in that moment ends at the test at the top.
    btnSave->setEnabled(false);
    QCoreApplication::processEvents();
    SalePayment p;
    p.saleNo = session_.saleNo;
    p.store = store_;
    p.staff = staff_;
    p.due = state_.due();
    p.rounding = state_.rounding();
    p.tenders = state_.tenders();
    p.changeText = state_.changeText();
    p.remark = tnote->text();
    // Records whether the balance question was put; a "no" has already returned above, so true
    // means that it was asked and agreed to.
    p.balanceConfirmed = asked;
    // Handlers are tried from top to bottom, so the general one must stay last. Each of them
    // enables the button again and leaves the dialog open, but only the first remembers the sale
    // number for the check at the next attempt.
    try {
        paid_ = paySale(dm_, rs_, session_, p);
    } catch (const PaymentInDoubt& e) {
        doubtfulSale_ = e.number;
        ui::notice(QString::fromUtf16(kPaymentInDoubt), this);
        btnSave->setEnabled(true);
        return;
    } catch (const db::ConnectionLost&) {
        // The server rolled it all back: the sale is not paid, and the cashier is told so.
        ui::notice(QString::fromUtf16(kPaymentLost), this);
        btnSave->setEnabled(true);
        return;
    } catch (const std::exception& e) {
        // Nothing was written: the cashier may try again.
        ui::showError(e, this);
        btnSave->setEnabled(true);
        return;
    }
    handoffValue = false;
    accept();
}

}  // namespace pos
