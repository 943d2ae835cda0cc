/*
 * Shows a pending document and lets the operator adjust the paid amount, settlement mode, account
 * and note before approving it. The constructor only builds the widgets; load() then fills them
 * from the current row of pending_ and keeps the values read in saved_, and a false result means
 * the dialog has nothing usable to show. On approval btnOKClick() starts from saved_, replaces
 * what the operator could see and change, and passes the result to the rules, first for their
 * questions and then for the approval itself.
 */
#include "ui/documents/approval_dialog.h"

#include "ui/documents/box_questions.h"

#include "common/number_format.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "ui/combo_fill.h"
#include "ui/dialog_parts.h"
#include "ui/documents/inputs.h"
#include "ui/key_preview.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

using namespace common::documents;

ApprovalDialog::ApprovalDialog(db::TF_DataModule& dm, common::RunState& state, const DocKind& kind,
                               const DocumentRules& rules, ApprovalLayout layout, db::Dataset& pending, QWidget* parent)
    : QDialog(parent), dm_(dm), state_(state), kind_(kind), rules_(rules), layout_(std::move(layout)), pending_(pending)
{
    setObjectName(layout_.objectName);
    setWindowTitle(QStringLiteral("单据审核确认"));
    build();
    new KeyPreview(this, [this](QKeyEvent& key) { return previewKey(key); });
}

void ApprovalDialog::build()
{
    groupInfo = new QGroupBox(QStringLiteral("待审核单据信息"), this);
    // Value labels can be selected with the mouse, so that a document number can be copied.
    auto value = [this] {
        auto* l = new QLabel(groupInfo);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        l->setMinimumWidth(150);
        return l;
    };
    lSn = value();
    lJhrq = value();
    lUser = value();
    lYfje = value();
    lGhs = value();
    lCk = value();
    lCzy = value();
    lSn2 = value();
    lYfjeCaption = new QLabel(layout_.dueLabel, groupInfo);
    tsfje = new NumberEdit(groupInfo);
    tsfje->setObjectName(QStringLiteral("tsfje"));
    lSfjeCaption = new QLabel(layout_.paidLabel, groupInfo);
    lYuan = new QLabel(QStringLiteral("元"), groupInfo);
    comJsfs = new QComboBox(groupInfo);
    comJsfs->setObjectName(QStringLiteral("comJsfs"));
    lYhzh = new QLabel(layout_.accountLabel, groupInfo);
    comYhzh = new QComboBox(groupInfo);
    comYhzh->setObjectName(QStringLiteral("comYhzh"));
    tnote = new QLineEdit(groupInfo);
    tnote->setObjectName(QStringLiteral("tnote"));
    tnote->setMaxLength(200);

    auto* g = new QGridLayout(groupInfo);
    int row = 0;
    // Places one row of up to two captioned fields and steps to the next. A leftCaption replaces
    // the caption text with a label the dialog holds on to, as applyVisibility() needs for hiding
    // the amount's caption along with the amount.
    auto pair = [&](const QString& caption, QWidget* left, QLabel* leftCaption, const QString& caption2, QWidget* right) {
        g->addWidget(leftCaption ? leftCaption : new QLabel(caption, groupInfo), row, 0, Qt::AlignRight);
        g->addWidget(left, row, 1);
        if (right) {
            g->addWidget(new QLabel(caption2, groupInfo), row, 2, Qt::AlignRight);
            g->addWidget(right, row, 3);
        }
        ++row;
    };
    pair(QStringLiteral("单据编号："), lSn, nullptr, QStringLiteral("开单日期："), lJhrq);
    pair(layout_.partyLabel, lGhs, nullptr, QStringLiteral("仓库名称："), lCk);
    pair(QStringLiteral("经办人："), lUser, nullptr, QStringLiteral("操作员："), lCzy);
    pair({}, lYfje, lYfjeCaption, QStringLiteral("原始单号："), lSn2);
    // The paid amount shares its cell with the currency unit, and pair() takes widgets but no
    // layout, so this row is placed by hand.
    auto* paid = new QHBoxLayout;
    paid->addWidget(tsfje, 1);
    paid->addWidget(lYuan);
    g->addWidget(lSfjeCaption, row, 0, Qt::AlignRight);
    g->addLayout(paid, row, 1);
    lJsfsCaption = new QLabel(QStringLiteral("结算方式："), groupInfo);
    g->addWidget(lJsfsCaption, row, 2, Qt::AlignRight);
    g->addWidget(comJsfs, row, 3);
    ++row;
    g->addWidget(lYhzh, row, 0, Qt::AlignRight);
    g->addWidget(comYhzh, row, 1);
    ++row;
    g->addWidget(new QLabel(QStringLiteral("单据备注："), groupInfo), row, 0, Qt::AlignRight);
    g->addWidget(tnote, row, 1, 1, 3);

    btnOK = new QPushButton(QStringLiteral("审核通过(F5)"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("取消(Esc)"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Without auto-default Enter does not press a button, so an approval is not started by an
    // Enter typed in a field.
    for (QPushButton* b : {btnOK, btnCancel}) {
        b->setAutoDefault(false);
        b->setMinimumSize(110, 32);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* v = new QVBoxLayout(this);
    v->addWidget(groupInfo);
    v->addLayout(buttons);

    connect(btnOK, &QPushButton::clicked, this, &ApprovalDialog::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void ApprovalDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog gets a show event each time it is shown again; the flag limits the activation to
    // the first.
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

// Reads the row and fills the fields. A failure to read any column is reported over the parent
// window, since this dialog need not be visible yet, and the fields may then be partly filled.
bool ApprovalDialog::load()
{
    applyFontSize(this, state_.formFontSize);
    const DocStorage& s = kind_.stored();
    try {
        // A column the kind does not have (a return's original number) is not read.
        auto field = [this](const QString& name) {
            return name.isEmpty() ? QString() : pending_.fieldByName(name).asString();
        };
        doc_.number = field(name(s.number));
        doc_.date = field(name(s.date));
        doc_.headerId = pending_.fieldByName(u"id").asInteger();
        lSn->setText(doc_.number);
        lJhrq->setText(doc_.date);
        lUser->setText(field(QStringLiteral("u_name")));
        lGhs->setText(field(name(partyTable(s.partyKind).name)));
        lCk->setText(field(QStringLiteral("ck_name")));
        lCzy->setText(field(QStringLiteral("a_name")));
        lSn2->setText(field(layout_.originalNoField));
        const QString amount = common::amountEditFormat(state_.amountDecimals, state_.currencySymbol);
        // Kinds stored with negative amounts are shown positive: a stored -120 appears as 120.
        // saved_.paid takes the shown sign too, so the value later handed to approveWith() has the
        // same sign whether it was typed or left as saved.
        const double sign = layout_.negated ? -1 : 1;
        lYfje->setText(common::formatNumber(sign * pending_.fieldByName(name(s.due)).asFloat(), amount));
        saved_.paid = sign * pending_.fieldByName(name(s.paid)).asFloat();
        tsfje->setDisplayFormat(amount);
        tsfje->setValue(saved_.paid);
        // The list must be filled before the mode is chosen, as the check below compares the mode
        // with its count.
        fillSettleModeCombo(comJsfs, kind_.settleSide);
        saved_.settleMode = int(pending_.fieldByName(headerColumn(s, "jsfs")).asInteger());
        // The stored mode is the position in the list. With 4 entries mode 2 selects the third,
        // while mode 5 or a negative one leaves nothing selected.
        comJsfs->setCurrentIndex(saved_.settleMode >= 0 && saved_.settleMode < comJsfs->count() ? saved_.settleMode : -1);
        fillCodeCombo(comYhzh, dm_, QStringLiteral("jxc_yhzh"), QStringLiteral("yh_name"), QStringLiteral("yh_sn"),
                      QStringLiteral("id"), {});
        saved_.account = field(headerColumn(s, "kmmc"));
        // An account that is no longer listed leaves the choice empty.
        comYhzh->setCurrentIndex(comYhzh->findText(saved_.account));
        saved_.note = field(headerColumn(s, "note"));
        tnote->setText(saved_.note);
    } catch (const std::exception& e) {
        notice(QString::fromUtf16(kApprovalUnreadable) + QString::fromUtf8(e.what()).toLower(), parentWidget());
        return false;
    }
    applyVisibility();
    return true;
}

bool ApprovalDialog::pricesShown() const
{
    return seesPrices(state_, kind_.priceScope);
}

// Each group follows its own condition: settlement mode the layout, account the cash and bank
// setting, amounts the operator's right to see prices. btnOKClick() tests the same conditions, so
// the two must be changed together.
void ApprovalDialog::applyVisibility()
{
    comJsfs->setVisible(layout_.settlement);
    lJsfsCaption->setVisible(layout_.settlement);
    lYhzh->setVisible(state_.cashBankEnabled);
    comYhzh->setVisible(state_.cashBankEnabled);
    for (QWidget* w : std::initializer_list<QWidget*>{lYfjeCaption, lYfje, lSfjeCaption, tsfje, lYuan})
        w->setVisible(pricesShown());
}

void ApprovalDialog::FormActivate()
{
    btnOK->setEnabled(true);
    tsfje->setFocus();
}

void ApprovalDialog::btnOKClick()
{
    // F5 calls this method directly through previewKey(), not through the button, so a disabled
    // button alone would not stop it.
    if (!btnOK->isEnabled())
        return;
    // Off while the approval runs; what waits is let through first, never inside the work.
    btnOK->setEnabled(false);
    // A second F5 or click already queued is delivered here, finds the button disabled and
    // returns. Left in the queue, it could arrive during the questions or the approval.
    QCoreApplication::processEvents();
    // What the dialog hides stays as it was saved.
    ApprovalValues values = saved_;
    // An empty choice has index -1 and is passed on as mode 0, and so is a negative saved mode
    // where the layout has no settlement.
    values.settleMode = std::max(0, layout_.settlement ? comJsfs->currentIndex() : saved_.settleMode);
    if (pricesShown())
        values.paid = tsfje->value();
    values.note = tnote->text();
    // With the account list visible, an empty choice clears the account, even one saved earlier
    // that is no longer listed. With the list hidden the saved account stays.
    if (state_.cashBankEnabled)
        values.account = comYhzh->currentIndex() >= 0 ? comYhzh->currentText() : QString();
    try {
        BoxQuestions ask(this);
        // A false result ends the dialog without approving anything.
        if (!rules_.askBeforeApproval(dm_, state_, doc_, &values, ask)) {
            accept();
            return;
        }
        const ApprovalOutcome outcome = rules_.approveWith(dm_, state_, doc_, values);
        if (outcome.result == ApprovalOutcome::Result::Refused)
            notice(outcome.refusal, this);
    } catch (const std::exception& e) {
        showError(e, this);
    }
    // Reached after success, refusal and error alike, and the branch above also accepts. The
    // dialog's result therefore doesn't tell a caller whether the document was approved.
    accept();
}

bool ApprovalDialog::previewKey(QKeyEvent& key)
{
    // mainKeyOrEscape() ignores modifiers, so they are sorted out here: Shift+F5 does not approve.
    // The keypad flag is let through because it only tells where the key sits.
    if (key.modifiers() != Qt::NoModifier && key.modifiers() != Qt::KeypadModifier)
        return false;
    if (mainKeyOrEscape(*this, key, [this] { btnOKClick(); }))
        return true;
    return false;
}

}  // namespace ui
