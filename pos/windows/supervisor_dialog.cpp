/*
 * Asks for a supervisor's name and password and passes the outcome through the session.
 * authoriseBySupervisor clears the session's supervisor fields, runs the dialog, and takes a
 * filled name as the yes; only an accepted password in btnOKClick fills it. The dialog is built to
 * be shown repeatedly, so each showing reloads the names and empties the password.
 */
#include "pos/windows/supervisor_dialog.h"

#include "common/run_state.h"
#include "pos/session.h"
#include "pos/texts.h"
#include "pos/till_start.h"
#include "ui/dialog_parts.h"
#include "ui/error_rule.h"
#include "ui/form_font.h"
#include "ui/key_preview.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos {

TF_Posxs_Login::TF_Posxs_Login(db::TF_DataModule& dm, const common::RunState& state, TillSession& session,
                               QWidget* parent)
    : QDialog(parent),
      comAdmin(new QComboBox(this)),
      tpwd(new QLineEdit(this)),
      btnOK(ui::namedButton(this, "btnOK", QStringLiteral("确定(F5)"))),
      btnCancel(ui::namedButton(this, "btnCancel", QStringLiteral("取消(Esc)"))),
      dm_(dm),
      state_(state),
      session_(session)
{
    ui::makePasswordField(tpwd);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("柜长："), comAdmin);
    fields->addRow(QStringLiteral("密码："), tpwd);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(ui::dialogButtonRow({btnOK, btnCancel}));
    connect(btnOK, &QPushButton::clicked, this, &TF_Posxs_Login::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    new ui::KeyPreview(this, [this](QKeyEvent& key) { return FormKeyDown(key); });
}

void TF_Posxs_Login::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TF_Posxs_Login::FormActivate()
{
    ui::applyFormFontSize(this, state_.formFontSize);
    ui::catchErrors([this] {
        comAdmin->clear();
        comAdmin->addItems(supervisorNames(dm_));
        // With no names the index is -1 and the box stays without a choice.
        comAdmin->setCurrentIndex(comAdmin->count() > 0 ? 0 : -1);
    });
    tpwd->clear();
    tpwd->setFocus();
}

bool TF_Posxs_Login::FormKeyDown(QKeyEvent& key)
{
    if (ui::isEnterKey(key)) {
        btnOKClick();
        return true;
    }
    return ui::mainKeyOrEscape(*this, key, [this] { btnOKClick(); });
}

void TF_Posxs_Login::btnOKClick()
{
    // Stays empty when the check finds no match and also when it throws, so both end in the
    // notice, with the dialog still open for another try.
    std::optional<QString> role;
    ui::catchErrors([&] { role = checkSupervisor(dm_, comAdmin->currentText(), tpwd->text()); });
    if (!role) {
        ui::notice(QString::fromUtf16(kWrongPassword), this);
        tpwd->clear();
        tpwd->setFocus();
        return;
    }
    // Written before accept, because authoriseBySupervisor reads the name once the modal run ends.
    session_.supervisorName = comAdmin->currentText();
    session_.supervisorRole = *role;
    accept();
}

bool authoriseBySupervisor(TF_Posxs_Login& dialog, TillSession& session, const QString& caption,
                           const std::function<int(QDialog&)>& runModal)
{
    // A name left over from before would otherwise pass for a fresh authorisation.
    session.supervisorName.clear();
    session.supervisorRole.clear();
    dialog.setWindowTitle(caption);
    runModal(dialog);
    // The modal result is not used: Esc or Cancel leaves the name empty, which means no.
    const bool authorised = !session.supervisorName.isEmpty();
    session.supervisorName.clear();
    session.supervisorRole.clear();
    return authorised;
}

}  // namespace pos
