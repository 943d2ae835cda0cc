/*
 * Builds one dialog for three kinds of journal movement and passes its fields to addCashMovement
 * or modifyCashMovement. The constructor lays out the fields its kind needs, then FormActivate
 * fills the combos and loads either defaults or the stored row. Saving and printing both read the
 * fields through input(), so a voucher shows what is on screen whether or not it was saved. A
 * transfer has a second account and no print button, so code shared by the kinds tests those two
 * pointers first.
 */
#include "finance/windows/cash_movement_dialog.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "finance/windows/voucher_dialog.h"
#include "report/windows/printer_output.h"
#include "ui/combo_fill.h"
#include "ui/dialog_parts.h"
#include "ui/form_font.h"
#include "ui/key_preview.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace finance {

// comYhzh1 and btnPrint start as null and are created only for the kinds that use them.
// FormActivate runs last because it touches the finished widgets.
CashMovementDialog::CashMovementDialog(db::TF_DataModule& dm, common::RunState& state, CashKind kind,
                                       std::int64_t rowId, QWidget* parent)
    : EntryDialog(parent),
      comYhzh(new QComboBox(this)),
      comYhzh1(nullptr),
      tfyje(new QLineEdit(this)),
      comUser(new QComboBox(this)),
      dateCg(new QDateEdit(this)),
      tnote(new QLineEdit(this)),
      btnOK(new QPushButton(QStringLiteral("确定(F5)"), this)),
      btnPrint(nullptr),
      btnCancel(new QPushButton(QStringLiteral("退出(Esc)"), this)),
      dm_(dm),
      state_(state),
      kind_(kind),
      rowId_(rowId)
{
    // A public hook, called with the dialog as parent for each print. Replacing it sends the
    // voucher to another output.
    printOutput = [](QWidget* p) { return std::make_unique<report::PreviewOutput>(p); };
    const bool payIn = kind == CashKind::PayIn;
    setObjectName(kind == CashKind::PayOut ? QStringLiteral("TF_Xjyh_Ck")
                  : payIn                  ? QStringLiteral("TF_Xjyh_Jk")
                                           : QStringLiteral("TF_Xjyh_Zz"));
    setWindowTitle(kind == CashKind::PayOut ? QStringLiteral("出款") : payIn ? QStringLiteral("进款") : QStringLiteral("转账"));
    dateCg->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dateCg->setCalendarPopup(true);
    tnote->setMaxLength(100);

    auto* form = new QFormLayout;
    if (kind == CashKind::Transfer) {
        comYhzh1 = new QComboBox(this);
        form->addRow(QStringLiteral("转出账户："), comYhzh);
        form->addRow(QStringLiteral("转入账户："), comYhzh1);
    } else {
        form->addRow(payIn ? QStringLiteral("进款账户：") : QStringLiteral("出款账户："), comYhzh);
    }
    form->addRow(payIn ? QStringLiteral("进款金额：") : QStringLiteral("出款金额："), tfyje);
    form->addRow(QStringLiteral("经办人："), comUser);
    form->addRow(QStringLiteral("日期："), dateCg);
    form->addRow(QStringLiteral("备注："), tnote);
    form->addRow(new QLabel(payIn ? QStringLiteral("(进款：如还款，转款等款项收入的项目。)")
                                  : QStringLiteral("(出款：如借款，转款等款项支出的项目。)"),
                            this));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    if (kind != CashKind::Transfer) {
        btnPrint = new QPushButton(QStringLiteral("打印(F4)"), this);
        layout->addLayout(ui::dialogButtonRow({btnOK, btnPrint, btnCancel}));
        connect(btnPrint, &QPushButton::clicked, this, &CashMovementDialog::btnPrintClick);
    } else {
        layout->addLayout(ui::dialogButtonRow({btnOK, btnCancel}));
    }
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(400, 300);
    FormActivate();
}

void CashMovementDialog::FormActivate()
{
    ui::applyFormFont(this, state_.formFontSize);
    // The combos are filled before a selection is made, since findText below can only match
    // entries already present. comYhzh1 is null unless this is a transfer.
    for (QComboBox* c : {comYhzh, comYhzh1})
        if (c)
            ui::fillCodeCombo(c, dm_, QStringLiteral("jxc_yhzh"), QStringLiteral("yh_name"), QStringLiteral("yh_sn"),
                              QStringLiteral("id"), {});
    // Users with u_jy other than 0 or without a name are left out. A stored handler missing from
    // this list gives findText -1, so the combo then shows no selection.
    ui::fillCodeComboWhere(comUser, dm_, QStringLiteral("jxc_user"), QStringLiteral("u_name"), QStringLiteral("u_sn"),
                           QStringLiteral("id"), QStringLiteral("where u_jy=0 and coalesce(u_name,'')<>''"), {});
    if (btnPrint)
        btnPrint->setVisible(!state_.noPrintBeforeSave);
    if (rowId_ == 0) {
        for (QComboBox* c : {comYhzh, comYhzh1, comUser})
            if (c)
                c->setCurrentIndex(c->count() > 0 ? 0 : -1);
        tnote->clear();
        tfyje->setText(QStringLiteral("0"));
        dateCg->setDate(dm_.clock().today());
    } else {
        db::Dataset& r = dm_.openSelectQuery(QStringLiteral("select * from jxc_xjyh where id=?"),
                                             {static_cast<long long>(rowId_)});
        // When no row has this id, the fields stay as they were built and only the focus is set.
        if (!r.isEmpty()) {
            r.first();
            comYhzh->setCurrentIndex(comYhzh->findText(r.fieldByName(u"xj_kmmc").asString()));
            comUser->setCurrentIndex(comUser->findText(r.fieldByName(u"u_name").asString()));
            tnote->setText(r.fieldByName(u"xj_note").asString());
            const QString number = r.fieldByName(u"gl_djh").asString();
            tfyje->setText(db::realText(shownCashAmount(number, r.fieldByName(u"xj_je").asFloat())));
            // The first ten characters drop a time part: "2024-03-05 08:30:00" becomes
            // "2024-03-05", which fits the format.
            dateCg->setDate(QDate::fromString(r.fieldByName(u"xj_rq").asString().left(10), u"yyyy-MM-dd"));
        }
        r.close();
    }
    tfyje->setFocus();
    tfyje->selectAll();
}

// Turns the widgets into plain values without judging them. A combo with no selection gives an
// empty text, and target is filled only for a transfer.
CashInput CashMovementDialog::input() const
{
    CashInput in;
    in.account = comYhzh->currentIndex() >= 0 ? comYhzh->currentText() : QString();
    if (comYhzh1)
        in.target = comYhzh1->currentIndex() >= 0 ? comYhzh1->currentText() : QString();
    if (!parseAmount(tfyje->text(), in.amount))
        in.amount = 0;   // what is no number is refused as no amount
    in.handler = comUser->currentIndex() >= 0 ? comUser->currentText() : QString();
    in.date = db::dateText(dateCg->date());
    in.note = tnote->text();
    return in;
}

// The lambda returns the refusal text, and an empty text means success. saved_ is cleared first,
// so after a refused add or a change savedNumber() is empty and cannot repeat an earlier number.
bool CashMovementDialog::btnOKClick()
{
    const CashInput in = input();
    saved_.clear();
    return commit([&] {
        if (rowId_ != 0)
            return modifyCashMovement(dm_, rowId_, in);
        const CashOutcome out = addCashMovement(dm_, state_, kind_, in);
        if (out.refusal.isEmpty())
            saved_ = out.number;
        return out.refusal;
    });
}

void CashMovementDialog::btnPrintClick()
{
    // Covers F4 as well as the click: the button is missing on transfers and hidden when
    // noPrintBeforeSave is set.
    if (!btnPrint || !btnPrint->isVisible())
        return;
    const CashInput in = input();
    CashVoucher v;
    v.payIn = kind_ == CashKind::PayIn;
    v.amount = in.amount;
    v.operatorName = state_.curOperatorName;
    v.handler = in.handler;
    // The account and direction form one text: account "A" paid in gives "A(进款)".
    v.kindText = in.account + (v.payIn ? QStringLiteral("(进款)") : QStringLiteral("(出款)"));
    v.account = in.account;
    v.note = in.note.trimmed();
    v.date = in.date;
    const auto output = printOutput(this);
    const common::PrintResult r = printCashVoucher(dm_, cashVoucherVariables(state_, v), *output);
    if (!r.ok())
        ui::notice(r.message, this);
}

void CashMovementDialog::keyPressEvent(QKeyEvent* event)
{
    // F4 ends here even while the button is hidden, and btnPrintClick then does nothing. On a
    // transfer the key goes on to EntryDialog.
    if (event->key() == Qt::Key_F4 && btnPrint) {
        btnPrintClick();
        return;
    }
    EntryDialog::keyPressEvent(event);
}

}  // namespace finance
