/*
 * Builds and runs the form for one voucher, new or existing, in a short layout or in a money
 * layout that adds an account and a write-off. The constructor lays out the controls, wires them
 * and then fills them through FormActivate, which loads the stored row when the target has an id.
 * Confirming gathers the controls into a VoucherInput and passes it to addVoucher or modifyVoucher
 * inside commit. The number left in saved_ is how the caller learns that something was written.
 */
#include "finance/windows/voucher_dialog.h"

#include "common/documents/header_documents.h"
#include "common/number_format.h"
#include "common/rights.h"
#include "common/run_state.h"
#include "db/data_module.h"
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
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace finance {

// Blank text counts as zero and succeeds, so an untouched field is no error. Conversion follows
// the C locale whatever the system setting: " 12.5 " gives 12.5, while "1,200" and "abc" return
// false and leave 0 in value.
bool parseAmount(const QString& text, double& value)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        value = 0;
        return true;
    }
    bool ok = false;
    value = t.toDouble(&ok);
    return ok;
}

namespace {

// The edit is reparented to the new row widget when it joins the layout, so the form can treat
// edit and unit label as one field.
QWidget* withUnit(QLineEdit* edit, QWidget* parent)
{
    auto* w = new QWidget(parent);
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(edit, 1);
    row->addWidget(new QLabel(QStringLiteral("元"), w));
    return w;
}

}  // namespace

// The kind is kept by reference and must outlive the dialog. comYhzh and tmlje start null and are
// created together for money kinds only, so a null test on either tells which layout is in use.
VoucherDialog::VoucherDialog(db::TF_DataModule& dm, common::RunState& state, const VoucherKind& kind, Target target,
                             QWidget* parent)
    : EntryDialog(parent),
      lPartyName(new QLabel(this)),
      balance(new QLabel(this)),
      gldjh(new QLabel(this)),
      dateCg(new QDateEdit(this)),
      tgsj(new QLineEdit(this)),
      comYhzh(nullptr),
      tmlje(nullptr),
      comUser(new QComboBox(this)),
      tnote(new QLineEdit(this)),
      chkDy(new QCheckBox(QStringLiteral("保存后打印"), this)),
      btnOK(new QPushButton(QStringLiteral("确定(F5)"), this)),
      btnCancel(new QPushButton(QStringLiteral("退出(Esc)"), this)),
      dm_(dm),
      state_(state),
      kind_(kind),
      target_(std::move(target))
{
    const bool customer = kind.customerSide();
    // The target parameter has been moved from by now, so the id is read from target_.
    const bool adding = target_.id == 0;
    // Two flags choose among four wordings: a money kind on the customer side gives 收款, and with a
    // nonzero id the title becomes 修改收款.
    const QString what = kind.money ? (customer ? QStringLiteral("收款") : QStringLiteral("付款"))
                                    : (customer ? QStringLiteral("应收款") : QStringLiteral("应付款"));
    setWindowTitle((adding ? QStringLiteral("增加") : QStringLiteral("修改")) + what);
    setObjectName(kind.money ? (customer ? QStringLiteral("TF_Ysksk_Sele") : QStringLiteral("TF_Yfkfk_Sele"))
                             : (customer ? QStringLiteral("TF_Yskdj_Sele") : QStringLiteral("TF_Yfkdj_Sele")));
    balance->setObjectName(customer ? QStringLiteral("kh_ye") : QStringLiteral("yfye"));
    dateCg->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dateCg->setCalendarPopup(true);

    auto* group = new QGroupBox(customer ? QStringLiteral("客户信息") : QStringLiteral("供货商信息"), this);
    auto* info = new QFormLayout(group);
    info->addRow(customer ? QStringLiteral("客户名称：") : QStringLiteral("供货商名称："), lPartyName);
    info->addRow(customer ? QStringLiteral("应收金额：") : QStringLiteral("应付金额："), balance);
    info->addRow(QStringLiteral("单据编号："), gldjh);
    info->addRow(QStringLiteral("开单日期："), dateCg);

    auto* form = new QFormLayout;
    const QString amountLabel = kind.money ? what + QStringLiteral("金额：")
                                           : (customer ? QStringLiteral("应收金额：") : QStringLiteral("应付金额："));
    form->addRow(amountLabel, withUnit(tgsj, this));
    if (kind.money) {
        comYhzh = new QComboBox(this);
        tmlje = new QLineEdit(this);
        form->addRow(what + QStringLiteral("账户："), comYhzh);
        form->addRow(QStringLiteral("抹零金额："), withUnit(tmlje, this));
    }
    form->addRow(QStringLiteral("经办人："), comUser);
    form->addRow(QStringLiteral("备注："), tnote);
    form->addRow(QString(), chkDy);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(form);
    layout->addLayout(ui::dialogButtonRow({btnOK, btnCancel}));
    resize(420, kind.money ? 420 : 360);

    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Wired before FormActivate runs, which is why the first setDate there has to be silenced.
    connect(dateCg, &QDateEdit::dateChanged, this, [this](const QDate&) { dateChanged(); });
    // Comes last because it fills controls that must all exist by now, including the two optional
    // ones.
    FormActivate();
}

// Fills the choice lists first, since the stored staff and account are then selected by their
// text. Party and date start from the target and today's date, and are replaced by the stored
// values when a voucher is being changed.
void VoucherDialog::FormActivate()
{
    ui::applyFormFont(this, state_.formFontSize);
    ui::fillCodeComboWhere(comUser, dm_, QStringLiteral("jxc_user"), QStringLiteral("u_name"), QStringLiteral("u_sn"),
                           QStringLiteral("id"), QStringLiteral("where u_jy=0"), {});
    if (comYhzh)
        ui::fillCodeCombo(comYhzh, dm_, QStringLiteral("jxc_yhzh"), QStringLiteral("yh_name"), QStringLiteral("yh_sn"),
                          QStringLiteral("id"), {});
    const QString partyKind = QString::fromLatin1(kind_.partyTable().kind);
    QString party = target_.party;
    QString date = dm_.clock().todayText();
    if (target_.id == 0) {
        // Index -1 leaves the box without a choice when no staff were loaded; input() then sends
        // an empty handler.
        comUser->setCurrentIndex(comUser->count() > 0 ? 0 : -1);
        tgsj->setText(QStringLiteral("0"));
        if (tmlje)
            tmlje->setText(QStringLiteral("0"));
    } else {
        db::Dataset& v = dm_.openSelectQuery(
            QStringLiteral("select a.*, b.u_name from jxc_ysyfk_dj a left join jxc_user b on b.u_sn=a.u_sn where a.id=?"),
            {static_cast<long long>(target_.id)});
        if (!v.isEmpty()) {
            v.first();
            party = v.fieldByName(u"k_ghskh").asString();
            date = v.fieldByName(u"k_rq").asString();
            gldjh->setText(v.fieldByName(u"gl_djh").asString());
            // findText gives -1 when the stored name is no longer in the list, so the box shows
            // nothing instead of somebody else's name.
            comUser->setCurrentIndex(comUser->findText(v.fieldByName(u"u_name").asString()));
            tnote->setText(v.fieldByName(u"k_note").asString());
            tgsj->setText(v.fieldByName(kind_.amountColumn()).asString());
            if (comYhzh) {
                comYhzh->setCurrentIndex(comYhzh->findText(v.fieldByName(u"k_fkfs").asString()));
                tmlje->setText(v.fieldByName(u"k_mlje").asString());
            }
        }
        v.close();
        // The caller may open a change with only the id and the name. The party code read from the
        // voucher is put back here because input() takes it from target_.
        target_.party = party;
    }
    if (comYhzh && target_.id == 0)
        comYhzh->setCurrentIndex(comYhzh->count() > 0 ? 0 : -1);
    lPartyName->setText(target_.partyName);
    balance->setText(common::formatNumber(posting::getPartyLatestBalance(dm_, state_, party, partyKind),
                                          common::amountEditFormat(state_.amountDecimals, state_.currencySymbol)));
    {
        // Without the blocker, setting the date would run dateChanged and look up a number, and
        // the explicit call below would do it a second time. That call can't be dropped instead:
        // Qt sends no signal when the date set equals the one already shown.
        const QSignalBlocker quiet(dateCg);
        // Only the date part is parsed, so "2024-03-05 00:00:00" is cut to "2024-03-05".
        dateCg->setDate(QDate::fromString(date.left(10), u"yyyy-MM-dd"));
    }
    if (target_.id == 0)
        dateChanged();
    // Collections and payments keep their date unless the operator may change it.
    dateCg->setEnabled(!kind_.money || common::hasRight(dm_, state_, u"wlzk", 11));
    tgsj->setFocus();
    tgsj->selectAll();
}

// Shows the number a new voucher would get on the chosen date, so it runs again at each change of
// date.
void VoucherDialog::dateChanged()
{
    // A changed voucher keeps its number whatever its date.
    if (target_.id != 0)
        return;
    gldjh->setText(common::documents::nextHeaderNumber(dm_, kind_.stored(), db::dateText(dateCg->date())));
}

bool VoucherDialog::printAfterSave() const
{
    return chkDy->isChecked();
}

// Collects the controls without judging them; only the amounts can fail, and that is reported
// through amountsOk. Without an account box or a choice in it the account is empty, and a blank
// remark stays blank.
VoucherInput VoucherDialog::input(bool& amountsOk) const
{
    VoucherInput in;
    in.party = target_.party;
    in.date = db::dateText(dateCg->date());
    const int staff = comUser->currentIndex();
    in.handler = staff >= 0 ? ui::getComboCode(comUser, staff) : QString();
    in.account = comYhzh && comYhzh->currentIndex() >= 0 ? comYhzh->currentText() : QString();
    in.note = tnote->text();
    // The write-off is parsed before the && so that it is read even when the amount has already
    // failed. One bad field is enough to make amountsOk false.
    amountsOk = parseAmount(tgsj->text(), in.amount);
    if (tmlje)
        amountsOk = parseAmount(tmlje->text(), in.writeOff) && amountsOk;
    return in;
}

// The function given to commit returns the refusal text, and an empty text means the voucher was
// written.
bool VoucherDialog::btnOKClick()
{
    bool amountsOk = true;
    VoucherInput in = input(amountsOk);
    if (!amountsOk)
        in.amount = 0;   // what is no number is refused as no amount
    // Cleared before each attempt, so that a refused one leaves savedNumber() empty and the caller
    // doesn't take it for a saved voucher.
    saved_.clear();
    return commit([&] {
        if (target_.id != 0) {
            QString refusal = modifyVoucher(dm_, state_, kind_, target_.id, in);
            if (refusal.isEmpty())
                saved_ = gldjh->text();
            return refusal;
        }
        const VoucherOutcome out = addVoucher(dm_, state_, kind_, in);
        // Takes the number from the outcome, not from the label, which was worked out when the
        // dialog opened or the date last changed.
        if (out.refusal.isEmpty())
            saved_ = out.number;
        return out.refusal;
    });
}


}  // namespace finance
