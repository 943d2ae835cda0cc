#pragma once
// The single-goods analysis: how much of one goods was sold this year, this month and today,
// its share of all sales and of its class, and what it earned; and its sold quantity per day
// or per month for the charts.
//
// The table counts sale and return documents whatever their approval (quantities in the
// lines' own units); the charts read the approved ledger rows.

#include <QDate>
#include <QString>

namespace db {
class TF_DataModule;
}

namespace statistics {

// Rebuilds the operator's analysis rows of jxc_tempspxf for the goods as of `today` and opens
// the rows the table shows (items 5 to 13) into Q_Tjfx. Delete, fill and read are one
// transaction, so two workstations under one operator name wait for each other.
void buildSingleGoodsAnalysis(db::TF_DataModule& dm, const QString& operatorName, const QString& goodsNo,
                              const QDate& today);
// Deletes the operator's scratch rows of the analysis.
void clearSingleGoodsAnalysis(db::TF_DataModule& dm, const QString& operatorName);

// Sold quantity per day of the range into Q_ChartDpfx1 (gl_kdrq, sl).
void openDailySales(db::TF_DataModule& dm, const QString& goodsNo, const QDate& from, const QDate& to);
// Sold quantity per month "yyyy-MM" from one month to another into Q_ChartDpfx2 (kdrq, sl).
void openMonthlySales(db::TF_DataModule& dm, const QString& goodsNo, int fromYear, int fromMonth, int toYear,
                      int toMonth);
// "2023-01": the year, "-" and the month with a leading 0.
QString monthText(int year, int month);

}  // namespace statistics
