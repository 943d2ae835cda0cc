#pragma once
// The business at a glance: the overview of a period (documents approved in it, the stock now,
// payments and collections, the cost and profit of sales) as the labelled texts its page and
// its print show, and the course of purchases and sales by day and by month beside the monthly
// stock snapshots.

#include "common/statistics/statistic.h"

#include <QDateTime>
#include <utility>
#include <vector>

namespace statistics {

struct OverviewRequest {
    QDate from;
    QDate to;
    QString warehouse;   // a warehouse code; empty or "-1" for all of them
    QDateTime now;
};

// The overview's texts under the names the page's labels and yyfx.fr3 know them by ("date1",
// "cgds", "cgje", ..., "xsmll"), in the page's order. Without the cost right "xscb", "xslr"
// and "xsmll" are empty.
using OverviewTexts = std::vector<std::pair<QString, QString>>;
OverviewTexts businessOverview(db::TF_DataModule& dm, const common::RunState& state, const OverviewRequest& request);
// The text of one name; empty when there is none.
QString overviewText(const OverviewTexts& texts, const QString& name);

// "按日分析" (Q_Yyfx1): purchases and sales per day of the period, every warehouse.
const Statistic& dailyAnalysis();
Query dailyAnalysisQuery(const QDate& from, const QDate& to);

// "按月分析" (Q_Yyfx2): the months of the range with a stock snapshot, newest first, with their
// purchases and sales; a bound operator counts only his warehouses.
const Statistic& monthlyAnalysis();
Query monthlyAnalysisQuery(const QString& firstMonth, const QString& lastMonth, const QString& boundOperator);

}  // namespace statistics
