#pragma once
// The staff list "员工信息" with its add, modify and search dialogs, and the staff picker
// "选择经办人" of the document windows. The rules are in shell/staff.h.

#include "shell/staff.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

#include "common/fwd.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace report {
class ReportOutput;
}

namespace shell {

// What the add and the modify dialog share: the fields, Enter moving on, F5 saving, Esc
// closing. The subclasses fill the fields and save.
class StaffDialog : public QDialog {
    Q_OBJECT
public:
    QLineEdit* tname;
    QLineEdit* tduty;
    QLineEdit* ttc;
    QComboBox* comTcfs;
    ui::NumberEdit* tzdlr;
    QLineEdit* ttele;
    QLineEdit* taddress;
    QLineEdit* tnote;
    QCheckBox* chkCg;
    QCheckBox* chkXs;
    QCheckBox* chkKc;
    QCheckBox* chkJy;
    QLabel* lCk;
    QComboBox* comCk;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    StaffForm form() const;
    void btnOKClick();

protected:
    StaffDialog(db::TF_DataModule& dm, const common::RunState& state, const QString& caption, QWidget* parent);
    void showEvent(QShowEvent* event) override;
    virtual void FormActivate() = 0;
    // "" when saved, otherwise the refusal.
    virtual QString save(const StaffForm& form) = 0;
    void fillWarehouses();

    db::TF_DataModule& dm_;
    const common::RunState& state_;

private:
    bool FormKeyDown(QKeyEvent& key);
};

class TF_User_Add : public StaffDialog {
    Q_OBJECT
public:
    TF_User_Add(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent = nullptr);

protected:
    void FormActivate() override;
    QString save(const StaffForm& form) override;
};

// Works on the current row of the list it is given.
class TF_User_Modi : public StaffDialog {
    Q_OBJECT
public:
    TF_User_Modi(db::TF_DataModule& dm, const common::RunState& state, db::Dataset& list, QWidget* parent = nullptr);

protected:
    void FormActivate() override;
    QString save(const StaffForm& form) override;

private:
    db::Dataset& list_;
    std::int64_t id_ = 0;
};

class TF_User_Search : public QDialog {
    Q_OBJECT
public:
    explicit TF_User_Search(QWidget* parent = nullptr);
    QLineEdit* tname;
    QLineEdit* tduty;
    QLineEdit* ttele;
    QLineEdit* taddress;
    QPushButton* btnOK;
    StaffSearch search() const;
};

// Shows a dialog modally and answers its result; tests answer without a real dialog.
using StaffDialogRunner = std::function<int(QDialog&)>;

class TF_User : public QDialog {
    Q_OBJECT
public:
    TF_User(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent = nullptr);

    StaffDialogRunner runDialog;
    std::function<std::unique_ptr<report::ReportOutput>(QWidget* parent)> printOutput;

    ui::ListPage* page() const { return page_; }
    db::Dataset& list() const { return list_; }
    QMenu* PopupMenu1;
    QAction* actJy;

    void FormActivate();
    void btnSearchClick();
    void btnAddClick();
    void btnModiClick();
    void btnDelClick();
    void btnFindClick();
    void btnAllClick();
    void btnPrinClick();
    void actJyClick();

public Q_SLOTS:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool hasRows() const;
    void reload();
    void updateFooter();

    db::TF_DataModule& dm_;
    const common::RunState& state_;
    db::Dataset& list_;
    ui::ListPage* page_;
};

// "选择经办人": the active staff; OK answers the picked person.
class TF_User2 : public QDialog {
    Q_OBJECT
public:
    TF_User2(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent = nullptr);
    ~TF_User2() override;

    StaffDialogRunner runDialog;
    QLineEdit* tkey;
    ui::DataGrid* cxGrid1;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* btnAdd;
    QPushButton* btnModi;

    db::Dataset& list() { return *list_; }
    // The person picked by OK; "" before.
    QString pickedName() const { return picked_; }

    void btnOKClick();
    void btnAddClick();
    void btnModiClick();

public Q_SLOTS:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormActivate();
    void reload();
    void filter();
    void updateFooter();

    db::TF_DataModule& dm_;
    const common::RunState& state_;
    std::unique_ptr<db::Dataset> list_;   // the picker's own, so the list window's stays as it is
    QLabel* lCount_;
    QString picked_;
    bool mayEdit_ = false;   // the right 员工设置: "添加(F8)" and "修改(F9)"
};

// The picker over `parent`: the picked person, nullopt when it was left.
std::optional<QString> pickStaff(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent);

}  // namespace shell
