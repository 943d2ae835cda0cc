#pragma once
// The receipt and issue reports: the ledger's purchase receipts net of returns per supplier,
// or its sales net of customer returns per customer, summed per goods and day or month, and
// the ledger rows behind one such sum. The two sides differ only in data (kinds, party, the
// issue side's cost and profit, rights), so one descriptor per side serves both windows and
// the daily mail's "入库日报".

#include "common/statistics/statistic.h"

namespace statistics {

enum class ReportSide { Receipts, Issues };
enum class ReportPeriod { Daily, Monthly };

struct DailyReportFilter {
    QDate from;               // the daily page's days
    QDate to;
    QString firstMonth;       // the monthly page's "yyyy-MM"
    QString lastMonth;
    // A picked party's code; without a pick, the parties whose name, short code or code
    // contain the typed text.
    QString partyCode;
    QString partyText;
    QString key;              // goods code, short code or name contains it
    QString boundOperator;    // the operator's code when he sees only his own warehouses
};

// What the two sides differ in.
struct ReportSideInfo {
    QString partyCaption;     // "供货商名称：" / "客户名称："
    QString rowsLabel;        // "当前供货商业务明细：" / "当前客户业务明细："
    QString partyList;        // the picker's dataset, "Q_Ghsxx" / "Q_Khxx"
    QString partyNameCaption; // the picker's name column
};
const ReportSideInfo& reportSide(ReportSide side);

// The sums (Q_GhsDJ, Q_GHsGh / Q_KhDj, Q_GXsHZ3) and the rows of one sum (Q_GhsDjFk,
// Q_GhsQk / Q_KhDjFk, Q_KhQk).
const Statistic& reportSums(ReportSide side, ReportPeriod period);
const Statistic& reportRows(ReportSide side, ReportPeriod period);
Query reportSumsQuery(ReportSide side, ReportPeriod period, const DailyReportFilter& f);

// A sum line: its day ("yyyy-MM-dd") or month ("yyyy-MM"), party and goods.
struct ReportLine {
    QString when;
    QString partyCode;
    QString goodsCode;
};
Query reportRowsQuery(ReportSide side, ReportPeriod period, const ReportLine& line, const QString& boundOperator);

}  // namespace statistics
