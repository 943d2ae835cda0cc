#pragma once
// "费用及收入": the pending expenses and incomes on one page (added, changed, deleted,
// approved into the cash journal, printed) and the approved ones on the other, in detail or
// summed per type and department (cancelled, printed).

#include "finance/expenses.h"
#include "finance/windows/expense_dialog.h"
#include "finance/windows/two_page_window.h"

#include "ui/qt_widgets_fwd.h"

namespace finance {

class TF_Fyjsr : public TwoPageListWindow {
    Q_OBJECT
public:
    TF_Fyjsr(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    // Given to the expense and income dialogs.
    DepartmentChooser chooseDepartments;

    QComboBox* comFylx;
    QComboBox* comDept;
    QComboBox* comFylx2;
    QComboBox* comDept2;
    QPushButton* btnCheckAll;
    QPushButton* btnUnCheck;

    void addRow(ExpenseKind kind);
    void btnModiClick();
    void btnDelClick();
    void btnCheckClick();
    void btnCheckAllClick();
    void btnUnCheckClick();
    void btnViewClick();
    void approve(const QString& number);
    void setPrinPara(std::int64_t rowId);

protected:
    void fillFilters() override;
    common::documents::Query pendingQuery() const override;
    common::documents::Query statsQuery(bool summed) const override;
    common::PrintResult printRows(ListPrint list, db::Dataset& rows, const QDate& from, const QDate& to,
                                  report::ReportOutput& output) override;

private:
    void buildEntry();
    void buildStats();
    void runEntryDialog(ExpenseKind kind, std::int64_t rowId);
    ExpenseSearch searchOf(ui::ListPage* page, QComboBox* type, QComboBox* department) const;
};

}  // namespace finance
