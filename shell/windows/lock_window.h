#pragma once
// The lock screen: covers the program while the operator is away and opens again only with
// the logged-in operator's password. It has no frame and no other way to be closed.

#include <QDialog>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace shell {

class TF_Xtsd : public QDialog {
    Q_OBJECT
public:
    TF_Xtsd(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent = nullptr);

    QLabel* lAdmin;
    QLineEdit* tpwd;
    QPushButton* btnOK;

    void btnOKClick();

public Q_SLOTS:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormActivate();
    bool FormKeyDown(QKeyEvent& key);

    db::TF_DataModule& dm_;
    const common::RunState& state_;
    bool unlocked_ = false;
};

}  // namespace shell
