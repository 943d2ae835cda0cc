/*
 * Runs the small dialog that books cash into or out of the drawer. The kind given at construction
 * picks captions and number prefix and is passed on to saveCashEntry, so both directions share
 * this code. Showing the dialog resets it, and a successful save closes it as accepted.
 */
#include "pos/windows/cash_dialogs.h"

#include "common/doc_numbers.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "pos/texts.h"
#include "ui/dialog_parts.h"
#include "ui/error_rule.h"
#include "ui/form_font.h"
#include "ui/key_preview.h"
#include "ui/messages.h"

#include <QDoubleValidator>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos {

CashEntryDialog::CashEntryDialog(db::TF_DataModule& dm, const common::RunState& state, CashEntry kind, QWidget* parent)
    : QDialog(parent),
      lName(new QLabel(this)),
      gldjh(new QLabel(this)),
      tje(new QLineEdit(this)),
      btnOK(ui::namedButton(this, "btnOK", QStringLiteral("确定(F5)"))),
      btnExit(ui::namedButton(this, "btnExit", QStringLiteral("取消(Esc)"))),
      dm_(dm),
      state_(state),
      kind_(kind)
{
    const bool in = kind == CashEntry::In;
    setWindowTitle(QString::fromUtf16(in ? kCashInCaption : kCashOutCaption));
    // The length counts the decimal point as well, so the largest amount with cents is 99999.99.
    tje->setMaxLength(8);
    tje->setValidator(new QDoubleValidator(0, 99999999, 2, tje));
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("收银员："), lName);
    fields->addRow(in ? QStringLiteral("入款单号：") : QStringLiteral("出款单号："), gldjh);
    fields->addRow(in ? QStringLiteral("入款金额：") : QStringLiteral("出款金额："), tje);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(ui::dialogButtonRow({btnOK, btnExit}));
    connect(btnOK, &QPushButton::clicked, this, &CashEntryDialog::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    new ui::KeyPreview(this, [this](QKeyEvent& key) { return FormKeyDown(key); });
}

void CashEntryDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ui::applyFormFontSize(this, state_.formFontSize);
    lName->setText(state_.curOperatorName);
    ui::catchErrors([this] {
        // This number is only a forecast for display. Nothing is reserved, and btnOKClick replaces
        // it with the one the entry was saved under.
        gldjh->setText(common::getNextDocNo(dm_, QStringLiteral("jxc_crk"), QStringLiteral("gl_djh"), cashEntryPrefix(kind_)));
    });
    // The amount as the amount editor shows it, two decimals.
    tje->setText(QStringLiteral("0.00"));
    tje->setFocus();
    tje->selectAll();
}

bool CashEntryDialog::FormKeyDown(QKeyEvent& key)
{
    // Enter in the amount saves at once: it is the only field.
    if (ui::isEnterKey(key)) {
        btnOKClick();
        return true;
    }
    return ui::mainKeyOrEscape(*this, key, [this] { btnOKClick(); });
}

// The validator lets 0 through, and 0.00 is what the field starts with, so the amount is checked
// again here before anything is saved.
void CashEntryDialog::btnOKClick()
{
    const double amount = db::Value(tje->text().trimmed()).toDouble();
    if (amount <= 0) {
        ui::notice(QString::fromUtf16(kCashAmountNotPositive), this);
        tje->setFocus();
        return;
    }
    QString number;
    // If saving throws, `number` stays empty and the dialog remains open with the amount still in
    // it, ready for another try.
    ui::catchErrors([&] { number = saveCashEntry(dm_, state_, kind_, amount); });
    if (number.isEmpty())
        return;
    gldjh->setText(number);
    accept();
}

}  // namespace pos
