#pragma once
// "营业分析": the overview of a period for a warehouse with a link from each section to its
// window, and the course of purchases and sales by day and by month beside the monthly stock
// snapshots, each as a table or a bar chart. A window of the statistics pattern.

#include "statistics/business_analysis.h"
#include "ui/statistics/statistics_view.h"

#include <QDialog>
#include <array>
#include <map>

#include "ui/qt_widgets_fwd.h"

namespace statistics {

class TF_Yyfx : public QDialog {
    Q_OBJECT
public:
    enum Page { OverviewPage, DayPage, MonthPage };

    TF_Yyfx(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    StatisticsContext ctx;
    QTabWidget* cxPage;
    std::array<StatisticsTab*, 3> tabs{};
    QComboBox* comCk = nullptr;
    TableChartPages* dayPages = nullptr;
    TableChartPages* monthPages = nullptr;
    MonthRangeBar* months = nullptr;
    QPushButton* btnCxjs = nullptr;   // "库存统计"

    // Opens a window of the program by its class name for one use, with a caption when given,
    // on its documents awaiting approval when `pending`; the program sets it.
    std::function<void(const QString& windowClass, const QString& caption, bool pending)> openWindow;
    // "库存统计": rebuilds the stock snapshots of the months ("yyyy-MM"); true when it ran.
    std::function<bool(const QString& firstMonth, const QString& lastMonth)> rebuildMonths;

    // The overview's figure of that name ("cgds", "xsmll" ...), nullptr when there is none.
    QLabel* figure(const QString& name) const;
    const OverviewTexts& overview() const { return overview_; }

    void FormActivate();
    void computeOverview();
    void computeToday();
    void searchDays();
    void searchMonths();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildOverview();
    void buildDays();
    void buildMonths();
    void enterPage(int page);
    void openLink(const QString& link);
    void drawChart(TableChartPages* pages, const Statistic& statistic, const QString& labelField, const QString& title);
    void printOverview();

    OverviewTexts overview_;
    std::map<QString, QLabel*> figures_;
    std::vector<QWidget*> costFigures_;   // hidden without the cost right
};

}  // namespace statistics
