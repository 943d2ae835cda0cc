#pragma once
// "费用信息" (TF_Fyjsr_Add) and "收入信息" (TF_Fyjsr_Add1): one dialog for an expense or an
// income row, added or changed while pending. The type list and the departments are opened
// from here and answer with what they chose.

#include "finance/expenses.h"
#include "finance/windows/entry_dialog.h"

#include <functional>
#include <optional>

#include "ui/qt_widgets_fwd.h"

namespace finance {

// The master data's departments window, which "添加新部门..." opens through `run`: the department
// chosen in it, nullopt for none. The program gives it (the finance windows include no other
// subsystem's windows); without it the list is only filled again.
using DepartmentChooser = std::function<std::optional<QString>(
    db::TF_DataModule& dm, const common::RunState& state, QWidget* parent, const std::function<int(QDialog&)>& run)>;

class ExpenseDialog : public EntryDialog {
    Q_OBJECT
public:
    // `rowId` 0 adds a row; otherwise the pending row to change.
    ExpenseDialog(db::TF_DataModule& dm, common::RunState& state, ExpenseKind kind, std::int64_t rowId = 0,
                  QWidget* parent = nullptr);

    std::function<int(QDialog&)> runDialog;
    DepartmentChooser chooseDepartments;

    QComboBox* comFy;
    QToolButton* btnFylx;
    QComboBox* comDept;
    QComboBox* comYhzh;
    QComboBox* comUser;
    QLineEdit* tfyje;
    QDateEdit* dateCg;
    QLineEdit* tnote;
    QPushButton* btnOK;
    QPushButton* btnPrint;
    QPushButton* btnCancel;

    bool btnOKClick();
    // Saves and closes; the caller prints the saved row.
    bool btnPrintClick();
    void btnFylxClick();
    // The number saved, "" before a save.
    QString savedNumber() const { return saved_; }
    // The row to print after a save through the print key; 0 otherwise.
    std::int64_t printRowId() const { return printRow_; }

protected:
    bool save() override { return btnOKClick(); }
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormActivate();
    void fillTypes();
    void chooseDepartment(int index);
    ExpenseInput input() const;
    bool store(bool print);

    db::TF_DataModule& dm_;
    common::RunState& state_;
    ExpenseKind kind_;
    std::int64_t rowId_;
    QString saved_;
    std::int64_t printRow_ = 0;
};

}  // namespace finance
