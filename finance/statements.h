#pragma once
// The financial statements drawn up on demand from the ledgers: the open receivables and
// payables per party with each party's ledger, the operating statement of a period, the
// balance sheet at a day and the figures of the four finance charts.
//
// The statement, the balance sheet and the pies are kept as the operator's scratch lines in
// jxc_tempspxf (g_sn line code, ts_note text with its indentation, ts_dj the period amount,
// ts_zje the cumulative or closing amount or the slice), rebuilt in one transaction each time,
// so a failed build leaves the previous lines. Lines list in the text order of their codes,
// which puts every item under its group.

#include "common/documents/document_rules.h"
#include "common/printing/document_print.h"
#include "db/dataset.h"

#include <QDate>
#include <optional>
#include <vector>

namespace finance {

struct StatementLine {
    QString code;     // g_sn
    QString text;     // ts_note
    double period = 0;   // ts_dj
    double amount = 0;   // ts_zje
};
using StatementLines = std::vector<StatementLine>;

// Customers and suppliers with a non-zero cached balance, not forbidden, whose code, name or
// short code contains the key: dwsn, dwname, dwjm, ysje, yfje, dwlx; by type, then code.
common::documents::Query partyBalancesQuery(const QString& key);

enum class PartyDocuments { All, Owing, Settled };   // "所有单据", "仅欠款单据", "不欠款的单据"
// The party's ledger rows of the period, newest first: rq, djh, zflx, yfje, sfje, wfje,
// a_name, u_name, dnote. `partyType` is the table's dwlx ("客户" or "供货商").
common::documents::Query partyLedgerQuery(const QString& partyType, const QString& party, const QDate& from,
                                          const QDate& to, PartyDocuments which);

// "经营情况表": each line with the period's amount and the amount over all dates.
StatementLines operatingStatement(db::TF_DataModule& dm, const QDate& from, const QDate& to);
// The rows behind a statement line over the period: rq, lx, je, gl_djh, u_name, dnote; none
// for a group line.
std::optional<common::documents::Query> statementDetailQuery(const QString& code, const QString& text,
                                                             const QDate& from, const QDate& to);

// "资产负债表" at the end of the day.
StatementLines balanceSheet(db::TF_DataModule& dm, const QDate& day);

// The pies: sales income (every sale and return header) and the income types; the cost of
// sales and the expense types.
StatementLines incomePie(db::TF_DataModule& dm);
StatementLines expensePie(db::TF_DataModule& dm);

// Writes the lines as the operator's scratch lines, replacing every earlier one, in one
// transaction; the query reads them back in code order (g_sn, ts_note, ts_dj, ts_zje).
void writeStatementLines(db::TF_DataModule& dm, const QString& operatorName, const StatementLines& lines);
common::documents::Query statementLinesQuery(const QString& operatorName);

enum class MonthlyChart { Profit, Expense };   // "按月的利润图", "按月的费用图"
// "yyyy-MM" of a year and a month as typed ("3" becomes "03").
QString monthText(int year, const QString& month);
// Per month from the first to the last ("yyyy-MM"): js_rq, xslr; empty when the first lies
// after the last.
common::documents::Query monthlyChartQuery(MonthlyChart chart, const QString& firstMonth, const QString& lastMonth);

// The layouts the window keeps: "应收应付汇总表", "应收应付明细表" (the party as "dwName"),
// "经营情况表" and "资产负债表", each over the rows shown.
common::PrintResult printPartyBalances(db::TF_DataModule& dm, const db::Dataset& rows, report::ReportOutput& output);
common::PrintResult printPartyLedger(db::TF_DataModule& dm, const db::Dataset& rows, const QString& partyName,
                                     const QDate& from, const QDate& to, report::ReportOutput& output);
common::PrintResult printOperatingStatement(db::TF_DataModule& dm, const db::Dataset& rows, const QDate& from,
                                            const QDate& to, report::ReportOutput& output);
common::PrintResult printBalanceSheet(db::TF_DataModule& dm, const db::Dataset& rows, const QDate& day,
                                      report::ReportOutput& output);

}  // namespace finance
