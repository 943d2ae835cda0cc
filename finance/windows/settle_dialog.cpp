/*
 * Settles one customer or supplier document in a modal dialog. The constructor builds the form,
 * reads the document into doc_ and lets FormActivate fill the fields from it. Saving gathers the
 * fields into a SettleInput and hands it to settleDocument together with doc_; a refusal text goes
 * back through commit, a success is kept in result_. The two functions at the end run the dialog
 * for their side and return its result.
 */
#include "finance/windows/settle_dialog.h"

#include "common/number_format.h"
#include "common/rights.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "finance/windows/voucher_dialog.h"
#include "posting/balances.h"
#include "ui/combo_fill.h"
#include "ui/dialog_parts.h"
#include "ui/form_font.h"
#include "ui/key_preview.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace finance {

namespace {

QLineEdit* readOnly(QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setReadOnly(true);
    return e;
}

// Rounding to eight decimals drops binary noise before the text is made: 0.1 + 0.2 is held as
// 0.30000000000000004 and rounds to 0.3.
QString amountText(double v)
{
    return db::realText(db::roundTo(v, 8));
}

}  // namespace

DocumentSettleDialog::DocumentSettleDialog(db::TF_DataModule& dm, common::RunState& state, bool customerSide,
                                           const QString& number, QWidget* parent)
    : EntryDialog(parent),
      kh_name(new QLabel(this)),
      kh_ye(new QLabel(this)),
      gldjh(new QLabel(this)),
      dateCg(new QDateEdit(this)),
      tje(new QLineEdit(this)),
      tyfje(readOnly(this)),
      tsfje(readOnly(this)),
      thkje(readOnly(this)),
      comUser(new QComboBox(this)),
      comYhzh(new QComboBox(this)),
      tnote(new QLineEdit(this)),
      chkQk(new QCheckBox(customerSide ? QStringLiteral("该单据已收款，直接清除本单据的欠款(不改变该客户的应收款)")
                                       : QStringLiteral("该单据已付款，直接清除本单据的欠款(不改变该供货商的应付款)"),
                          this)),
      btnSave(new QPushButton(QStringLiteral("保存(F5)"), this)),
      btnExit(new QPushButton(QStringLiteral("退出(Esc)"), this)),
      dm_(dm),
      state_(state)
{
    const bool c = customerSide;
    setObjectName(c ? QStringLiteral("TF_Yskgl_Sk") : QStringLiteral("TF_Yfkgl_Fk"));
    setWindowTitle(c ? QStringLiteral("单据收款") : QStringLiteral("单据付款"));
    dateCg->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dateCg->setCalendarPopup(true);

    auto* group = new QGroupBox(c ? QStringLiteral("客户信息") : QStringLiteral("供货商信息"), this);
    auto* info = new QFormLayout(group);
    info->addRow(c ? QStringLiteral("客户名称：") : QStringLiteral("供货商名称："), kh_name);
    info->addRow(c ? QStringLiteral("应收金额：") : QStringLiteral("应付金额："), kh_ye);
    info->addRow(QStringLiteral("单据编号："), gldjh);
    info->addRow(c ? QStringLiteral("收款日期：") : QStringLiteral("付款日期："), dateCg);

    auto* form = new QFormLayout;
    form->addRow(c ? QStringLiteral("收款金额：") : QStringLiteral("付款金额："), tje);
    form->addRow(c ? QStringLiteral("应收金额：") : QStringLiteral("应付金额："), tyfje);
    form->addRow(c ? QStringLiteral("实收金额：") : QStringLiteral("实付金额："), tsfje);
    form->addRow(c ? QStringLiteral("回款金额：") : QStringLiteral("已付金额："), thkje);
    auto* hint = new QLabel(c ? QStringLiteral("注：超出本单据应收金额部分，将计入该客户的应收账款，\n该客户的应收款将减少。")
                              : QStringLiteral("注：超出本单据应付金额部分，将计入该供货商的应付账款，\n该供货商的应付款将减少。"),
                            this);
    hint->setWordWrap(true);
    form->addRow(hint);
    form->addRow(QStringLiteral("经办人："), comUser);
    form->addRow(c ? QStringLiteral("收款账户：") : QStringLiteral("付款账户："), comYhzh);
    form->addRow(QStringLiteral("备注："), tnote);
    form->addRow(chkQk);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(form);
    layout->addLayout(ui::dialogButtonRow({btnSave, btnExit}));
    resize(480, 520);

    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // clicked fires for the user's click and not for setChecked, so the reset in FormActivate does
    // not run chkQkClick.
    connect(chkQk, &QCheckBox::clicked, this, [this] { chkQkClick(); });

    // doc_ has to be read before FormActivate, which takes the names, amounts and side from it.
    doc_ = readSettleDocument(dm, customerSide, number);
    FormActivate();
}

void DocumentSettleDialog::FormActivate()
{
    ui::applyFormFont(this, state_.formFontSize);
    ui::fillCodeComboWhere(comUser, dm_, QStringLiteral("jxc_user"), QStringLiteral("u_name"), QStringLiteral("u_sn"),
                           QStringLiteral("id"), QStringLiteral("where u_jy=0"), {});
    ui::fillCodeCombo(comYhzh, dm_, QStringLiteral("jxc_yhzh"), QStringLiteral("yh_name"), QStringLiteral("yh_sn"),
                      QStringLiteral("id"), {});
    gldjh->setText(doc_.number);
    chkQk->setChecked(false);
    tnote->clear();
    dateCg->setDate(dm_.clock().today());
    kh_name->setText(doc_.partyName);
    // The list holds just the staff with u_jy=0, so the document's handler may be missing and
    // findText gives -1. Then the first entry is taken, or no entry when the list is empty.
    const int staff = comUser->findText(doc_.handlerName);
    comUser->setCurrentIndex(staff >= 0 ? staff : (comUser->count() > 0 ? 0 : -1));
    comYhzh->setCurrentIndex(comYhzh->count() > 0 ? 0 : -1);
    // On the customer side the document's own account replaces the first-entry default; an account
    // that is not in the list leaves the combo without a selection, which is saved as an empty
    // account.
    if (doc_.customerSide)
        comYhzh->setCurrentIndex(comYhzh->findText(doc_.account));
    tyfje->setText(amountText(doc_.due));
    tsfje->setText(amountText(doc_.paid));
    thkje->setText(amountText(doc_.settled));
    tje->setText(amountText(proposedAmount(doc_)));
    const QString kind = doc_.customerSide ? posting::kCustomerKind : posting::kSupplierKind;
    // This is the balance of the whole party, read from the database on filling, whereas tyfje
    // shows what is due on this one document.
    kh_ye->setText(common::formatNumber(posting::getPartyLatestBalance(dm_, state_, doc_.party, kind),
                                        common::amountEditFormat(state_.amountDecimals, state_.currencySymbol)));
    // Without the right the field is locked at today's date set above, and btnSaveClick still
    // reads it from there.
    dateCg->setEnabled(common::hasRight(dm_, state_, u"wlzk", 11));
    tje->setFocus();
    tje->selectAll();
}

// Ticking and unticking both put the proposed amount back, so an amount typed by hand before the
// click is lost.
void DocumentSettleDialog::chkQkClick()
{
    tje->setText(amountText(proposedAmount(doc_)));
}

bool DocumentSettleDialog::btnSaveClick()
{
    SettleInput in;
    if (!parseAmount(tje->text(), in.amount))
        in.amount = 0;   // what is no number is refused as no amount
    const int staff = comUser->currentIndex();
    // The handler is passed as the code behind the entry, the account as its visible text, the
    // same form in which FormActivate looks up doc_.account.
    in.handler = staff >= 0 ? ui::getComboCode(comUser, staff) : QString();
    in.account = comYhzh->currentIndex() >= 0 ? comYhzh->currentText() : QString();
    in.date = db::dateText(dateCg->date());
    in.remark = tnote->text();
    in.clearOnly = chkQk->isChecked();
    // The lambda holds the input by reference, so it must run before this method returns. An empty
    // refusal means the document was settled, and result_ is set in that case alone; otherwise the
    // text goes to commit.
    return commit([&] {
        const SettleOutcome out = settleDocument(dm_, state_, doc_, in);
        if (out.refusal.isEmpty()) {
            result_ = out.resultValue;
        }
        return out.refusal;
    });
}


namespace {

// Shared body of both entry points. The dialog lives on the stack, so a runner must be done with
// the reference when it returns.
QString settleOne(db::TF_DataModule& dm, common::RunState& state, bool customerSide, const QString& number,
                  QWidget* parent, const std::function<int(QDialog&)>& run)
{
    DocumentSettleDialog dialog(dm, state, customerSide, number, parent);
    // The return code is ignored, since the caller learns the outcome from resultValue(). A given
    // runner replaces exec().
    run ? run(dialog) : dialog.exec();
    return dialog.resultValue();
}

}  // namespace

// With all but the number bound, this fits LedgerWindow::settleDocument, as does the supplier
// function below.
QString TF_Yskgl_Sk(db::TF_DataModule& dm, common::RunState& state, const QString& number, QWidget* parent,
                    const std::function<int(QDialog&)>& run)
{
    return settleOne(dm, state, true, number, parent, run);
}

QString TF_Yfkgl_Fk(db::TF_DataModule& dm, common::RunState& state, const QString& number, QWidget* parent,
                    const std::function<int(QDialog&)>& run)
{
    return settleOne(dm, state, false, number, parent, run);
}

}  // namespace finance
