/*
 * Asks for the current password and twice for the new one, and hands all three to
 * changeOwnPassword under the name of the logged-in operator. The window makes no decision of its
 * own: it shows the returned message and closes only when the password was changed.
 */
#include "shell/windows/password_window.h"

#include "common/run_state.h"
#include "shell/operators.h"
#include "shell/windows/typed_characters.h"
#include "ui/dialog_parts.h"
#include "ui/error_rule.h"
#include "ui/key_preview.h"
#include "ui/messages.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

TF_PwdModi::TF_PwdModi(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent)
    : QDialog(parent),
      lAdmin(new QLabel(this)),
      tOldPwd(new QLineEdit(this)),
      tnewpwd(new QLineEdit(this)),
      tnewpwd2(new QLineEdit(this)),
      btnOK(new QPushButton(QStringLiteral("修改(F5)"), this)),
      btnExit(new QPushButton(QStringLiteral("退出(Esc)"), this)),
      dm_(dm),
      state_(state)
{
    setWindowTitle(QStringLiteral("修改密码"));
    for (QLineEdit* pwd : {tOldPwd, tnewpwd, tnewpwd2})
        ui::makePasswordField(pwd);
    refuseSearchCharacters(tnewpwd);
    refuseSearchCharacters(tnewpwd2);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("用户名称"), lAdmin);
    fields->addRow(QStringLiteral("当前密码"), tOldPwd);
    fields->addRow(QStringLiteral("新 密 码"), tnewpwd);
    fields->addRow(QStringLiteral("再次输入新密码"), tnewpwd2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(ui::dialogButtonRow({btnOK, btnExit}));

    connect(btnOK, &QPushButton::clicked, this, &TF_PwdModi::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    new ui::KeyPreview(this, [this](QKeyEvent& key) { return FormKeyDown(key); });
}

// The name is read from the run state at each showing, not once in the constructor, so it belongs
// to whoever is logged in by then.
void TF_PwdModi::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    lAdmin->setText(state_.curOperatorName);
    tOldPwd->setFocus();
}

bool TF_PwdModi::FormKeyDown(QKeyEvent& key)
{
    // Enter moves on to the next field, where QDialog would press its default button.
    if (ui::isEnterKey(key)) {
        focusNextChild();
        return true;
    }
    return ui::mainKeyOrEscape(*this, key, [this] { btnOKClick(); });
}

void TF_PwdModi::btnOKClick()
{
    PasswordChange change;
    try {
        change = changeOwnPassword(dm_, state_.curOperatorName, tOldPwd->text(), tnewpwd->text(), tnewpwd2->text());
    } catch (const std::exception& e) {
        // Returning here matters: change is still in its initial state and holds no answer to
        // show.
        ui::ApplicationEvents1Exception(e);
        return;
    }
    // The message is shown for success and refusal alike. After a refusal the window stays open
    // with the entries in place for another try.
    ui::notice(change.message, this);
    if (change.changed)
        accept();
}

}  // namespace shell
