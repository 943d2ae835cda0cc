#pragma once
// "财务报表管理" (TF_Cwbb): the open receivables and payables per party with the ledger of the
// chosen one, the operating statement of a period with the rows behind a line, the balance
// sheet at a day, and the four finance charts. Figures come from finance/statements; this
// window gathers the dates and filters, shows the lines and draws them.

#include "finance/statements.h"

#include <QDialog>
#include <functional>
#include <memory>

#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace report {
class ReportOutput;
}
namespace statistics {
class StatChart;
}

namespace finance {

class TF_Cwbb : public QDialog {
    Q_OBJECT
public:
    TF_Cwbb(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);
    ~TF_Cwbb() override;

    std::function<std::unique_ptr<report::ReportOutput>(QWidget*)> printOutput;

    enum class Chart { Income, Expense, Profit, MonthlyExpense };

    QTabWidget* pages;
    // Page 1: the parties above, the chosen one's ledger below.
    ui::ListPage* partyPage;
    ui::ListPage* ledgerPage;
    QLabel* ledgerLabel;
    QComboBox* comFilter;
    // Page 2: the statement and the rows of its current line.
    ui::ListPage* statementPage;
    ui::DataGrid* detailGrid;
    // Page 3: the balance sheet.
    QDateEdit* dateDay;
    QLabel* dayLabel;
    ui::DataGrid* sheetGrid;
    // Page 4: the charts.
    QTreeWidget* chartTree;
    QStackedWidget* chartStack;
    statistics::StatChart* pieChart;
    statistics::StatChart* monthChart;
    QSpinBox *year1, *month1, *year2, *month2;
    QRadioButton* rbBars;
    QRadioButton* rbLine;

    db::Dataset& parties() const { return parties_; }
    db::Dataset& ledger() const { return ledger_; }
    db::Dataset& statement() const { return statement_; }
    db::Dataset& details() const { return details_; }
    db::Dataset& sheet() const { return sheet_; }
    db::Dataset& pie() const { return pie_; }
    db::Dataset& monthly() const { return monthly_; }

    void FormActivate();
    void searchParties();
    void showLedger();
    void searchStatement();
    void showDetails();
    void searchSheet();
    void drawChart(Chart chart);
    void drawMonthly();   // "统计(F2)": the chosen monthly chart with the entered months
    void exportPage();
    void printPage();
    void printLedger();   // "打印明细"
    bool FormKeyDown(QKeyEvent& key);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void buildPartyPage();
    void buildStatementPage();
    void buildSheetPage();
    void buildChartPage();
    void pageEntered(int index);
    void redrawMonthly();
    void run(const std::function<void()>& action);
    void clearScratch();

    db::TF_DataModule& dm_;
    common::RunState& state_;
    db::Dataset& parties_;
    db::Dataset& ledger_;
    db::Dataset& statement_;
    db::Dataset& details_;
    db::Dataset& sheet_;
    db::Dataset& pie_;
    db::Dataset& monthly_;
    Chart monthlyKind_ = Chart::Profit;
    bool opening_ = false;
};

}  // namespace finance
