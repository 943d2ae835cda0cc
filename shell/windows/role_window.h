#pragma once
// The role list "角色管理" and the role dialog "增加角色" with its tree of rights.

#include "shell/rights.h"

#include <QDialog>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace shell {

// The role dialog: a new role, or the current row of Q_Role modified.
class TF_Role_Add : public QDialog {
    Q_OBJECT
public:
    TF_Role_Add(db::TF_DataModule& dm, const common::RunState& state, RoleMode mode, QWidget* parent = nullptr);

    RoleMode mode() const { return mode_; }

    QLineEdit* tname;
    QTreeWidget* chkTree;
    QCheckBox* chkSele;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    void FormActivate();
    void setChkTree();
    void chkSeleClick();
    void btnOKClick();
    void btnCancelClick();

    // The eight texts as the tree stands, one character per right.
    RoleTexts rightTexts() const;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    db::TF_DataModule& dm_;
    const common::RunState& state_;
    RoleMode mode_;
    db::Dataset& Q_Role;
    bool activated_ = false;
};

// The role list; opened per use by the built-in role from the maintenance hub.
class TF_Role : public QDialog {
    Q_OBJECT
public:
    TF_Role(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    QTableView* cxGrid1;
    QLabel* lCount;
    QPushButton* btnAdd;
    QPushButton* btnModi;
    QPushButton* btnDel;
    QPushButton* btnExit;

    void FormActivate();
    void btnAddClick();
    void btnModiClick();
    void btnDelClick();
    void btnExitClick();
    void cxGrid1DblClick();
    void FormClose();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showRoleDialog(RoleMode mode);
    void updateFooter();
    void followGrid();

    db::TF_DataModule& dm_;
    common::RunState& state_;
    db::Dataset& Q_Role;
    ui::DatasetModel* model_;
};

}  // namespace shell
