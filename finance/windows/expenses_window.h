#pragma once
// "费用及收入": the pending expenses and incomes on one page (added, changed, deleted,
// approved into the cash journal, printed) and the approved ones on the other, in detail or
// summed per type and department (cancelled, printed).

#include "finance/expenses.h"

#include <QDialog>
#include <functional>
#include <memory>

class QComboBox;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace report {
class ReportOutput;
}
namespace ui {
class DataGrid;
class ListPage;
}

namespace finance {

class TF_Fyjsr : public QDialog {
    Q_OBJECT
public:
    TF_Fyjsr(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    std::function<int(QDialog&)> runDialog;
    std::function<std::unique_ptr<report::ReportOutput>(QWidget*)> printOutput;

    QTabWidget* pages;
    ui::ListPage* entryPage;
    ui::ListPage* statsPage;
    ui::DataGrid* summaryGrid;
    QComboBox* comFylx;
    QComboBox* comDept;
    QComboBox* comFylx2;
    QComboBox* comDept2;
    QRadioButton* rbDetail;
    QRadioButton* rbSummary;
    QPushButton* btnCheckAll;
    QPushButton* btnUnCheck;

    db::Dataset& pending() const { return pending_; }
    db::Dataset& detail() const { return detail_; }
    db::Dataset& summary() const { return summary_; }

    void FormActivate();
    void searchPending();
    void searchStats();
    void addRow(ExpenseKind kind);
    void btnModiClick();
    void btnDelClick();
    void btnCheckClick();
    void btnCheckAllClick();
    void btnUnCheckClick();
    void btnViewClick();
    void printPending();
    void printStats();
    void checkDj(const QString& number);
    void setPrinPara(std::int64_t rowId);
    bool FormKeyDown(QKeyEvent& key);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildEntry();
    void buildStats();
    void runEntryDialog(ExpenseKind kind, std::int64_t rowId);
    ExpenseSearch searchOf(ui::ListPage* page, QComboBox* type, QComboBox* department) const;
    void applyRights();
    void showSummary(bool on);
    void report(const common::PrintResult& result);

    db::TF_DataModule& dm_;
    common::RunState& state_;
    db::Dataset& pending_;
    db::Dataset& detail_;
    db::Dataset& summary_;
};

}  // namespace finance
