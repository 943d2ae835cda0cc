/*
 * Declares a dialog that shows the operator's name, takes the old password and two entries of the
 * new one, and closes itself on success.
 */
#pragma once
// "修改密码": the logged-in operator changes his own password.

#include <QDialog>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace shell {

class TF_PwdModi : public QDialog {
    Q_OBJECT
public:
    TF_PwdModi(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent = nullptr);

    QLabel* lAdmin;
    QLineEdit* tOldPwd;
    QLineEdit* tnewpwd;
    QLineEdit* tnewpwd2;
    QPushButton* btnOK;
    QPushButton* btnExit;

    void btnOKClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool FormKeyDown(QKeyEvent& key);

    // Both are held by reference and must outlive the dialog.
    db::TF_DataModule& dm_;
    const common::RunState& state_;
};

}  // namespace shell
