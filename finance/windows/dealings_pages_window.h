#pragma once
// The further pages of the dealings windows. A figures page (a customer's consumption, a
// supplier's deliveries, the sales of a supplier's products) has its dates, the party's name
// box, the flow and the summary (and for customers the monthly chart), the advanced query on
// products, export and print, all from one shape. The customer analyses page holds the type
// and region analyses, each as a table or a chart, and the churned customers.

#include "finance/dealings_pages.h"
#include "report/engine/list_layout.h"
#include "ui/data_grid.h"

#include <QDialog>
#include <QWidget>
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

using PageQuery = std::function<common::documents::Query(const common::RunState&, const PageSearch&)>;

// A kept print layout of one view: its title (a variable "title" when empty), the columns and
// the fields summed in the closing row.
struct PagePrint {
    QString title;
    std::vector<report::ListColumn> columns;
    QStringList sums;
    QString templateFile;   // a shipped template instead of the kept layout
};

// What a column needs before it is shown: a price right, both, a setting with its right.
enum class ColumnNeed { CostPrice, SalePrice, BothPrices, RetailPrice, Tax };
struct ColumnRule {
    ColumnNeed need;
    QStringList summary, flow, lines;   // the fields of each grid it governs
};
// Whether the operator meets the need; the tax columns follow the tax setting with the price
// right of `taxScope` ("xs" or "cj").
bool columnNeedMet(const common::RunState& state, ColumnNeed need, const QString& taxScope);
// Shows every governed column of the grid whose rules are all met, hides the others.
void showColumnsByRules(ui::DataGrid& grid, const common::RunState& state, const QString& taxScope,
                        const std::vector<std::pair<ColumnNeed, QStringList>>& rules);

struct FiguresShape {
    QString tab;
    bool customer = true;
    bool chart = false;            // "月消费统计图"
    bool order = false;            // "日期排列："
    bool productLines = false;     // the summary's product lines under it
    bool partyRequired = false;    // kPickSupplier without a name
    QString dialogName, dialogTitle;   // the advanced query
    const char16_t* summaryDataset;
    const char16_t* flowDataset;
    const char16_t* linesDataset;    // the product lines (customers), else any
    const char16_t* monthsDataset;   // the monthly chart (customers), else any
    QList<ui::GridColumn> summaryColumns, flowColumns;
    QStringList summarySums, flowSums;
    PageQuery summary, flow;
    PagePrint summaryPrint, flowPrint;
    QString printTitleSuffixSummary, printTitleSuffixFlow;   // "title" = name box + suffix
    std::vector<ColumnRule> columnRules;   // set as the window is shown
    QString taxScope;
    bool longDateMenu = false;             // "最近6个月(&6)" and "最近12个月(&1)" too
};

class DealingsFiguresPage : public QWidget {
    Q_OBJECT
public:
    DealingsFiguresPage(db::TF_DataModule& dm, common::RunState& state, const FiguresShape& shape,
                        QWidget* parent = nullptr);

    std::function<int(QDialog&)> runDialog;
    std::function<std::unique_ptr<report::ReportOutput>(QWidget*)> printOutput;
    // The party the name box stands for (none: all), as the window decides it.
    std::function<std::optional<QString>(const QString& typed)> partyOf;

    enum class View { Flow, Summary, Chart };

    ui::ListPage* page;   // its grid is the summary
    ui::DataGrid* flowGrid;
    ui::DataGrid* linesGrid;
    QLabel* linesLabel;
    statistics::StatChart* chart;
    QLineEdit* partyEdit;
    QPushButton* pickButton;
    QRadioButton* rbFlow;
    QRadioButton* rbSummary;
    QRadioButton* rbChart;
    QRadioButton* rbLine;
    QRadioButton* rbBars;
    QComboBox* comShow;
    QComboBox* comOrder;
    QPushButton* btnPrint;
    QString productFilter;   // set by the advanced query
    QString pickedName;      // the name the party was picked by
    QString pickedCode;      // the party picked by that name

    db::Dataset& summary() const { return summary_; }
    db::Dataset& flow() const { return flow_; }
    db::Dataset& lines() const { return lines_; }
    db::Dataset& months() const { return months_; }
    View view() const;

    // As the page is entered: the dates from the first of the month, the summary shown.
    void enter(const QString& defaultCode, const QString& defaultName, bool keepParty);
    void showView(View v, bool run = true);   // `run` false: shown, not searched
    void search();
    void loadLines();
    void drawChart();
    void advancedQuery();
    void exportGrid();
    void print();
    // As the window is shown: the columns the settings and the operator's price rights allow.
    void applyColumnRights();

Q_SIGNALS:
    void pickParty(const QString& typed);
    void quit();

private:
    PageSearch searchOf() const;

    db::TF_DataModule& dm_;
    common::RunState& state_;
    const FiguresShape& shape_;
    db::Dataset& summary_;
    db::Dataset& flow_;
    db::Dataset& lines_;
    db::Dataset& months_;
};

// "客户消费情况高级查询" / "供货商供货情况高级查询": the period and party chosen, the product text.
class ProductQueryDialog : public QDialog {
    Q_OBJECT
public:
    ProductQueryDialog(const QString& objectName, const QString& title, const QString& period, const QString& party,
                       QWidget* parent = nullptr);
    QLineEdit* productEdit;
    QPushButton* btnOK;
    QPushButton* btnCancel;
};

class CustomerAnalysisPage : public QWidget {
    Q_OBJECT
public:
    CustomerAnalysisPage(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    std::function<std::unique_ptr<report::ReportOutput>(QWidget*)> printOutput;

    QTabWidget* tabs;   // type, region, churn
    struct Group {
        ui::ListPage* page;   // its grid is the table
        QComboBox* choice;
        QRadioButton* rbTable;
        QRadioButton* rbChart;
        QComboBox* comShow;
        QLabel* customersLabel;
        ui::DataGrid* customersGrid;
        statistics::StatChart* chart;
    };
    Group type;
    Group region;
    QSpinBox* days;
    ui::DataGrid* churnGrid;
    QLabel* historyLabel;
    ui::DataGrid* historyGrid;

    db::Dataset& groups(CustomerGroup g) const { return g == CustomerGroup::Type ? types_ : regions_; }
    db::Dataset& customers() const { return customers_; }
    db::Dataset& churned() const { return churned_; }
    db::Dataset& history() const { return history_; }

    void enter();
    void enterTab(int index);
    void analyse(CustomerGroup g);
    void loadCustomers(CustomerGroup g);
    void findChurned();
    void loadHistory();
    void exportGrid();
    void print();
    void applyColumnRights();

Q_SIGNALS:
    void quit();

private:
    Group& groupOf(CustomerGroup g) { return g == CustomerGroup::Type ? type : region; }
    void buildGroup(CustomerGroup g);
    void buildChurn();

    db::TF_DataModule& dm_;
    common::RunState& state_;
    db::Dataset& types_;
    db::Dataset& regions_;
    db::Dataset& customers_;
    db::Dataset& churned_;
    db::Dataset& history_;
};

// The shapes of the figure pages: the customer's consumption, the supplier's deliveries, the
// sales of the supplier's products.
const FiguresShape& consumptionShape();
const FiguresShape& supplyShape();
const FiguresShape& supplierSalesShape();

}  // namespace finance
