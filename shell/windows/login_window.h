#pragma once
// The login dialog: the operator chosen from the list, his password, and what a successful
// login sets up. Closing it in any other way than a login (or, when changing the operator,
// Cancel) ends the program.

#include "shell/login.h"

#include <QDialog>
#include <functional>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace shell {

class TF_Login : public QDialog {
    Q_OBJECT
public:
    TF_Login(db::TF_DataModule& dm, common::RunState& state, LoginMode mode, LoginSteps steps,
             QWidget* parent = nullptr);

    QComboBox* comAdmin;
    QLineEdit* tpwd;
    QLabel* lMsg;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    LoginMode mode() const { return mode_; }

    // "1" after a successful login, or after Cancel while changing the operator.
    QString loginConfirmed;
    // How the program ends when the dialog closes unconfirmed; quits the application unless
    // the caller decides itself (see runLogin).
    std::function<void()> endProgram;

    void btnOKClick();
    void btnCancelClick();
    void comAdminPropertiesChange();

protected:
    void showEvent(QShowEvent* event) override;

public Q_SLOTS:
    void done(int result) override;

private:
    void FormActivate();
    bool FormKeyDown(QKeyEvent& key);
    void fillOperators();

    db::TF_DataModule& dm_;
    common::RunState& state_;
    LoginMode mode_;
    LoginSteps steps_;
};

// Shows the login of a program's start modally and answers whether the program goes on: false
// after Cancel, and at the till for an operator without the right to use it (after the notice).
bool runLogin(QWidget* parent, db::TF_DataModule& dm, common::RunState& state, LoginMode mode,
              const LoginSteps& steps);

}  // namespace shell
