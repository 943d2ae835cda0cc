/*
 * Finds a member by what the cashier typed and the password, checks that the membership has not
 * expired, and reprices the lines of the open sale for that member. The session receives the
 * member and the balance after the repricing has succeeded, and then the dialog is accepted. A
 * refusal or an error leaves the session as it was and the dialog open.
 */
#include "pos/windows/member_dialog.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "pos/members_at_till.h"
#include "pos/session.h"
#include "pos/texts.h"
#include "ui/dialog_parts.h"
#include "ui/error_rule.h"
#include "ui/form_font.h"
#include "ui/key_preview.h"
#include "ui/messages.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos {

TF_Posxs_SeleHy::TF_Posxs_SeleHy(db::TF_DataModule& dm, const common::RunState& state, TillSession& session,
                                 QWidget* parent)
    : QDialog(parent),
      tbh(new QLineEdit(this)),
      tpwd(new QLineEdit(this)),
      btnSave(ui::namedButton(this, "btnSave", QStringLiteral("确定(F5)"))),
      btnCancel(ui::namedButton(this, "btnCancel", QStringLiteral("取消(Esc)"))),
      dm_(dm),
      state_(state),
      session_(session)
{
    setWindowTitle(QString::fromUtf16(kMemberCaption));
    ui::makePasswordField(tpwd);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("会员卡号或电话："), tbh);
    fields->addRow(QStringLiteral("请输入会员密码："), tpwd);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(new QLabel(QString::fromUtf16(kMemberHint), this));
    layout->addLayout(ui::dialogButtonRow({btnSave, btnCancel}));
    connect(btnSave, &QPushButton::clicked, this, &TF_Posxs_SeleHy::btnSaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    new ui::KeyPreview(this, [this](QKeyEvent& key) { return FormKeyDown(key); });
}

// Runs at every showing, so neither the number nor the password of the last member is still there.
void TF_Posxs_SeleHy::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ui::applyFormFontSize(this, state_.formFontSize);
    tbh->clear();
    tpwd->clear();
    tbh->setFocus();
}

// Enter moves to the next field instead of confirming, so it leads from the number to the
// password.
bool TF_Posxs_SeleHy::FormKeyDown(QKeyEvent& key)
{
    if (ui::isEnterKey(key)) {
        focusNextChild();
        return true;
    }
    return ui::mainKeyOrEscape(*this, key, [this] { btnSaveClick(); });
}

void TF_Posxs_SeleHy::btnSaveClick()
{
    const QString key = tbh->text().trimmed();
    bool done = false;
    ui::catchErrors([&] {
        TillMember member;
        QString balance;
        // With an empty key the search is skipped, and the default member and empty balance go
        // through the same repricing, which is how a member is taken off.
        if (!key.isEmpty()) {
            const auto code = findMember(dm_, key, tpwd->text());
            if (!code) {
                ui::notice(QString::fromUtf16(kMemberNotFound), this);
                // Leaves the lambda only; done stays false, so the dialog remains open for another
                // try.
                return;
            }
            if (memberExpired(dm_, *code, dm_.clock().today())) {
                ui::notice(QString::fromUtf16(kMemberExpired), this);
                return;
            }
            member = readMember(dm_, *code).value_or(TillMember{});
            // An instalment pending today counts as money the member can use: a balance of 100
            // with 20 pending becomes 120, in the member and in the session's balance alike.
            const double withGift = db::Value(member.balance).toDouble() + pendingInstalment(dm_, *code, dm_.clock().today());
            member.balance = db::realText(withGift);
            balance = member.balance;
        }
        // Must come before the session is changed: if it throws, the session keeps its previous
        // member.
        repriceLines(dm_, state_, session_.saleNo, member);
        session_.member = member;
        session_.memberBalance = balance;
        done = true;
    });
    if (done)
        accept();
}

}  // namespace pos
