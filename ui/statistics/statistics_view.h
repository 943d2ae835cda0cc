#pragma once
// The statistics window pattern: a tab of a statistics window is a row of buttons, a filter
// bar (dates with their quick ranges, goods class, warehouse, key, search) and one or more
// inner pages, each a grid over a statistic's descriptor or a chart. A window builds its tabs
// from descriptors and says, through hooks, what a search runs; the tab does the rest: column
// formats and rights, footers, printing the page's template, export, viewing a document, and
// the `activating` rule that keeps filling the controls from running searches.

#include "common/statistics/statistic.h"
#include "ui/class_panel.h"
#include "ui/party_picker.h"

#include <QChartView>
#include <QFrame>
#include <QLineEdit>
#include <QTabWidget>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace report {
class ReportOutput;
}

namespace statistics {

class PartyPicker;
class StatisticsTab;

// What every tab of a statistics window shares: the database, the operator, the window's
// `activating` flag, and how it previews and shows dialogs (tests print to files and run
// dialogs without a loop).
struct StatisticsContext {
    db::TF_DataModule& dm;
    common::RunState& state;
    bool activating = false;
    std::function<std::unique_ptr<report::ReportOutput>(QWidget*)> printOutput;
    std::function<int(QDialog&)> runDialog;

    StatisticsContext(db::TF_DataModule& d, common::RunState& s);
    // Runs a search unless the window is activating; a failed statement is shown and the
    // grids keep their rows.
    void run(QWidget* parent, const std::function<void()>& work) const;
    // Sets an opening window up with `activating` on, so no search starts half-way; a failed
    // fill is shown and answers false, and the window then starts no search.
    bool activate(QWidget* parent, const std::function<void()>& setUp);
    int exec(QDialog& dialog) const { return runDialog(dialog); }
};

// Binds a grid to its statistic: captions, formats of amounts and quantities from the
// settings, columns shown by the operator's rights.
void bindStatistic(ui::DataGrid& grid, const StatisticsContext& ctx, const Statistic& statistic);
// The footer: the count with its label and the sums of quantities and amounts, once every row
// of the statistic is there.
void updateFooter(ui::DataGrid& grid, const StatisticsContext& ctx, const Statistic& statistic);

// The statistic's dataset is open with rows: what print, export and lower grids ask first.
bool hasRows(db::TF_DataModule& dm, const Statistic& statistic);
// The value of a field of a dataset's current row, "" when it has none.
QString currentValue(db::TF_DataModule& dm, const QString& dataset, QStringView field);
// "date1" and "date2" of a print: the tab's period as "yyyy-MM-dd".
std::vector<std::pair<QString, QString>> periodVariables(StatisticsTab* tab);

// The warehouses an operator may pick: "所有仓库" and every warehouse, or only his own.
void fillStatWarehouseCombo(QComboBox* combo, db::TF_DataModule& dm, const common::RunState& state);
// The code of the chosen warehouse, "" for "所有仓库" or none.
QString comboWarehouseCode(const QComboBox* combo);

// The save dialog's types of an export: "(*.xlsx)|*.xlsx|(*.xls)|*.xls".
QString exportFileTypes();
// F2 runs the search of the tab showing, Esc closes the window; while a picker shows, F5 picks
// and Esc hides it.
void searchAndCloseKeys(QDialog* window, std::function<StatisticsTab*()> showing, std::vector<PartyPicker*> pickers = {});
// Closes a window's datasets as it closes.
void closeDatasets(db::TF_DataModule& dm, std::initializer_list<const char16_t*> names);

// A chart page: every draw frees the series and makes one from a dataset's rows, a colour
// per point.
class StatChart : public QChartView {
    Q_OBJECT
public:
    explicit StatChart(QWidget* parent = nullptr);
    // Bars with the values as labels, legend hidden.
    void drawBars(const db::Dataset& rows, const QString& labelField, const QString& valueField, const QString& title,
                  const QString& axisTitle);
    // A pie of the rows above zero; its slices labelled "label percentage" or only with the
    // percentage, the legend (when shown) naming them.
    void drawPie(const db::Dataset& rows, const QString& labelField, const QString& valueField, const QString& title,
                 bool withLabels, bool legend);
    // A pie with the legend naming the slices and each slice marked with its value.
    void drawValuePie(const db::Dataset& rows, const QString& labelField, const QString& valueField,
                      const QString& title);
    // A line of pen width 2 with the values marked at the points, legend hidden.
    void drawLine(const db::Dataset& rows, const QString& labelField, const QString& valueField, const QString& title);
    // An empty chart.
    void clear();

private:
    void nameLegend();
    QStringList sliceNames_;
};

using ui::ClassEdit;
using ui::ClassPanel;

// The party picker over a statistic's columns.
class PartyPicker : public ui::PartyPicker {
public:
    PartyPicker(db::Dataset& list, const QList<Column>& columns, const QString& allCaption, QString codeField,
                QString nameField, QStringList searchFields, QWidget* parent);
};

// "表格显示" and "图表显示" of one statistic as inner pages of their own: switching between them
// runs no search. The chart page offers "显示内容：" (the fields it may plot) and, when asked,
// "柱状显示" and "饼状显示".
class TableChartPages : public QTabWidget {
    Q_OBJECT
public:
    struct Content {
        QString caption;
        QString field;
    };
    TableChartPages(StatisticsTab& tab, const Statistic& statistic, const QString& tableCaption,
                    const QString& chartCaption, QList<Content> contents, bool kinds);

    ui::DataGrid* grid;
    StatChart* chart;
    QComboBox* content;
    QRadioButton* bars = nullptr;
    QRadioButton* pie = nullptr;

    bool chartShown() const { return currentIndex() == 1; }
    bool piesChosen() const;
    QString valueField() const;
    // The first content and bars; with reset() the table too. Neither asks for a drawing.
    void chooseFirst();
    void reset();

Q_SIGNALS:
    void drawAsked();   // the content or the kind was changed

private:
    QList<Content> contents_;
};

// "年", "月", "至": a range of months as year and month boxes (years 1900 to 2100, months two
// digits), for the monthly pages.
class MonthRangeBar : public QWidget {
    Q_OBJECT
public:
    explicit MonthRangeBar(QWidget* parent = nullptr);
    QSpinBox* fromYear;
    QSpinBox* fromMonth;
    QSpinBox* toYear;
    QSpinBox* toMonth;

    void setRange(int firstYear, int firstMonth, int lastYear, int lastMonth);
    QString first() const;          // "yyyy-MM"
    QString last() const;
    QString firstCaption() const;   // "2024年 03月", as a print names it
    QString lastCaption() const;
};

// One tab of a statistics window.
class StatisticsTab : public QWidget {
    Q_OBJECT
public:
    StatisticsTab(StatisticsContext& ctx, QWidget* parent = nullptr);

    QPushButton* addButton(const char* objectName, const QString& caption, std::function<void()> slot);
    QHBoxLayout* buttonRow() const { return buttons_; }
    QHBoxLayout* filterRow() const { return filters_; }
    QVBoxLayout* body() const { return body_; }

    // The filter bar's parts, in the order they are added.
    ui::DateRangeBar* addDates(const char* fromName, const char* toName, const QString& label = QStringLiteral("查询日期："));
    ClassEdit* addClassEdit(const char* objectName, ClassPanel& panel, const QString& label = QStringLiteral("商品类别："));
    QComboBox* addWarehouseCombo(const char* objectName);
    // The key edit; its label is named after it ("tNameLabel").
    ui::SearchEdit* addKeyEdit(const QString& label, const char* objectName);
    MonthRangeBar* addMonths(const QString& label = QStringLiteral("统计月份："));
    QPushButton* addSearchButton(const char* objectName);
    ui::DateRangeBar* dates() const { return dates_; }

    // Inner pages: a grid over a statistic, or a chart.
    QTabWidget* pages();
    ui::DataGrid* addGridPage(const QString& caption, const Statistic& statistic);
    StatChart* addChartPage(const QString& caption, QWidget* controls = nullptr);
    // A page the window fills itself (a grid with the lines of its current row below).
    QVBoxLayout* addPage(const QString& caption);
    // A grid placed by the window itself (lower panels).
    ui::DataGrid* makeGrid(const Statistic& statistic, QWidget* parent);
    // A statistic's table and chart below the filter bar, in place of inner pages.
    TableChartPages* addTableChart(const Statistic& statistic, const QString& tableCaption, const QString& chartCaption,
                                   QList<TableChartPages::Content> contents, bool kinds);

    // What a search of the tab runs (through the context's rule).
    std::function<void()> search;
    void runSearch();
    // Runs a statistic into its grid and sums its footer.
    void show(const Statistic& statistic, const Query& query);

    // Prints a statistic's rows with its template or its kept layout and the variables
    // ("date1", "date2" ...); nothing for a statistic without either, and nothing on an empty
    // grid unless the window prints its captions and zero sums then.
    enum class EmptyPrint { Nothing, Captions };
    void print(const Statistic& statistic, const std::vector<std::pair<QString, QString>>& variables,
               EmptyPrint empty = EmptyPrint::Nothing);
    // The grid as .xlsx or .xls, as the chosen file type says.
    void exportGrid(ui::DataGrid* grid, const QString& filter);
    // "导出为Excel(&E)" on the grid's right-click, as .xlsx or .xls.
    void addExportMenu(ui::DataGrid* grid);
    // Previews the document of that number when its prefix is among those the tab views.
    void viewDocument(const QString& number, const QStringList& prefixes);

    // The grid of a statistic shown on this tab (nullptr when none).
    ui::DataGrid* gridOf(const Statistic& statistic) const;
    void applyRights();
    StatisticsContext& context() const { return ctx_; }

private:
    StatisticsContext& ctx_;
    QHBoxLayout* buttons_;
    QHBoxLayout* filters_;
    QVBoxLayout* body_;
    QTabWidget* pages_ = nullptr;
    ui::DateRangeBar* dates_ = nullptr;
    std::vector<std::pair<const Statistic*, ui::DataGrid*>> grids_;
};

}  // namespace statistics
