#pragma once
// The operator list "操作员设置" and its add and modify dialogs. The rules are in
// shell/operators.h; these windows read their controls, call them and show the answer.

#include "shell/operators.h"

#include <QDialog>

#include "db/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace shell {

// What the add and the modify dialog share: the fields, Enter moving on, F5 saving, Esc
// closing. The subclasses fill the fields and save.
class OperatorDialog : public QDialog {
    Q_OBJECT
public:
    QLineEdit* tname;
    QLineEdit* tpwd;
    QLineEdit* tpwd1;
    QLineEdit* tzreoje;
    QComboBox* comRole;
    QCheckBox* chkPos;
    QCheckBox* chkJy;   // the modify dialog only
    QPushButton* btnOK;
    QPushButton* btnCancel;

    void btnOKClick();

protected:
    OperatorDialog(db::TF_DataModule& dm, const QString& caption, bool withDisabledFlag, QWidget* parent);
    void showEvent(QShowEvent* event) override;
    virtual void FormActivate() = 0;
    // "" when saved, otherwise the refusal.
    virtual QString save(const OperatorForm& form) = 0;
    void fillRoles();

    db::TF_DataModule& dm_;

private:
    bool FormKeyDown(QKeyEvent& key);
};

class TF_Admin_Add : public OperatorDialog {
    Q_OBJECT
public:
    explicit TF_Admin_Add(db::TF_DataModule& dm, QWidget* parent = nullptr);

protected:
    void FormActivate() override;
    QString save(const OperatorForm& form) override;
};

// Works on the current row of the operator list.
class TF_Admin_Modi : public OperatorDialog {
    Q_OBJECT
public:
    TF_Admin_Modi(db::TF_DataModule& dm, db::Dataset& list, QWidget* parent = nullptr);

protected:
    void FormActivate() override;
    QString save(const OperatorForm& form) override;

private:
    db::Dataset& list_;
    std::int64_t id_ = 0;
};

class TF_Admin : public QDialog {
    Q_OBJECT
public:
    explicit TF_Admin(db::TF_DataModule& dm, QWidget* parent = nullptr);

    QLineEdit* tkey;
    QPushButton* btnSearch;
    QPushButton* btnAdd;
    QPushButton* btnModi;
    QPushButton* btnDel;
    QPushButton* btnExit;
    QTableView* cxGrid1;
    QLabel* lCount;
    QMenu* PopupMenu1;
    QAction* actAdd;
    QAction* actModi;
    QAction* actDel;
    QAction* actCopy;
    QAction* actPaste;

    db::Dataset& list() const { return list_; }
    const CopiedOperator& copyBuffer() const { return copied_; }

    void btnAddClick();
    void btnModiClick();
    void btnDelClick();
    void btnSearchClick();
    void actCopyClick();
    void actPasteClick();

public Q_SLOTS:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormActivate();
    bool FormKeyDown(QKeyEvent& key);
    void reload();
    void updateCount();

    db::TF_DataModule& dm_;
    db::Dataset& list_;
    CopiedOperator copied_;
};

}  // namespace shell
