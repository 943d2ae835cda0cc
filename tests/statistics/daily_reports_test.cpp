/*
 * Runs the report queries on a small ledger and compares what they leave in the datasets, as text,
 * with figures worked out by hand. The table-driven test builds a filter per case and reads the
 * sums; the second test takes the key of one such sum and reads the documents behind it. In both,
 * runStatistic has to come before the read, because the fixture's readers only show what the
 * dataset holds at that moment.
 */
#include "statistics/daily_reports.h"
#include "tests/statistics/daily_reports_fixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace statistics;
using statistics_tests::Db;

namespace {

// One filter setting and the rows it must give. The values of `fields` are joined by blanks into
// one string per row, and the lists are compared in dataset order, so sorting is tested too; an
// empty `expected` demands no rows.
struct Case {
    const char* name;
    ReportSide side;
    ReportPeriod period;
    // Changes a fresh march() filter in place, so a case states only what differs from it.
    std::function<void(DailyReportFilter&)> choose;
    QStringList fields;
    QStringList expected;
};

// Sets both ranges, so one filter serves either period: daily sums go by the dates, monthly sums
// by the month texts. The receipt of 2024-02-20 shows the difference, as it is missing from the
// daily rows but makes the line "2024-02 G1 5" in the monthly ones.
DailyReportFilter march()
{
    DailyReportFilter f;
    f.from = QDate(2024, 3, 1);
    f.to = QDate(2024, 3, 10);
    f.firstMonth = QStringLiteral("2024-02");
    f.lastMonth = QStringLiteral("2024-03");
    return f;
}

}  // namespace

TEST(DailyReports, SumsPerPartyGoodsAndDayOrMonth)
{
    Db d;
    statistics_tests::dailyReports(d);
    const auto R = ReportSide::Receipts;
    const auto I = ReportSide::Issues;
    const auto day = ReportPeriod::Daily;
    const auto month = ReportPeriod::Monthly;
    const auto none = [](DailyReportFilter&) {};
    const QStringList daily = {"gl_kdrq", "g_sn", "ghs_name", "sl", "zje"};
    // Sums can be checked against the fixture's ledger: receipts of G1 on 1 March are 10 for 100
    // less a return of 2 for 20, hence "8 80"; sales of G1 on 5 March are 2 + 1 pieces, 40 + 20 in
    // amount and 24 + 12 in cost, hence "3 60 36 24" with the profit last.
    const Case cases[] = {
        // Newest day first; a return on the day of the receipt nets into its line, a day with
        // only a return is a negative line; last month stays out.
        {"receipts", R, day, none, daily,
         {"2024-03-03 G3 众和医药 1 50", "2024-03-02 G2 众和医药 -1 -10", "2024-03-01 G1 华康供应 8 80"}},
        {"the goods' own columns", R, day, none, {"g_name", "dw_name", "gg_name"}, {"血压计 台 臂式", "无菌纱布 包 10cm", "医用纱布 包 5ml/支"}},
        {"key by short code", R, day, [](DailyReportFilter& f) { f.key = QStringLiteral("wjsb"); }, {"g_sn"}, {"G2"}},
        {"the key does not search the size", R, day, [](DailyReportFilter& f) { f.key = QStringLiteral("5ml"); }, {"g_sn"}, {}},
        {"a picked supplier", R, day, [](DailyReportFilter& f) { f.partyCode = QStringLiteral("S2"); }, {"g_sn"}, {"G3", "G2"}},
        // A typed supplier without a pick: name, short code or code contains the text.
        {"a typed short code", R, day, [](DailyReportFilter& f) { f.partyText = QStringLiteral("hkgy"); }, {"g_sn"}, {"G1"}},
        {"a typed name", R, day, [](DailyReportFilter& f) { f.partyText = QStringLiteral("众和"); }, {"g_sn"}, {"G3", "G2"}},
        {"a typed nobody", R, day, [](DailyReportFilter& f) { f.partyText = QStringLiteral("没有"); }, {"g_sn"}, {}},
        {"the bound operator's warehouses", R, day, [](DailyReportFilter& f) { f.boundOperator = QStringLiteral("100003"); },
         {"g_sn"}, {"G2"}},
        // Entries of the warehouses' operator lists are matched whole: "10000" is nobody's.
        {"a code that only begins another's", R, day, [](DailyReportFilter& f) { f.boundOperator = QStringLiteral("10000"); },
         {"g_sn"}, {}},
        {"months", R, month, none, {"tjrq", "g_sn", "sl"}, {"2024-03 G1 8", "2024-03 G2 -1", "2024-03 G3 1", "2024-02 G1 5"}},
        {"one month", R, month, [](DailyReportFilter& f) { f.firstMonth = QStringLiteral("2024-03"); }, {"tjrq"},
         {"2024-03", "2024-03", "2024-03"}},
        // Sales at two times of a day are one line of that day, with cost and profit.
        {"issues", I, day, none, {"gl_kdrq", "g_sn", "ghs_name", "sl", "zje", "zcb", "lr"},
         {"2024-03-06 G2 同济药房 -1 -10 -6 -4", "2024-03-05 G1 仁和诊所 3 60 36 24"}},
        {"a typed customer", I, day, [](DailyReportFilter& f) { f.partyText = QStringLiteral("rhzs"); }, {"g_sn"}, {"G1"}},
        {"issue months", I, month, none, {"tjrq", "g_sn", "sl"}, {"2024-03 G1 3", "2024-03 G2 -1"}},
    };
    for (const Case& c : cases) {
        DailyReportFilter f = march();
        c.choose(f);
        // Side and period pick both the dataset and the SQL, so the two calls must get the same
        // pair.
        runStatistic(d.dm(), reportSums(c.side, c.period), reportSumsQuery(c.side, c.period, f));
        // EXPECT lets the remaining cases run after a failure, and the case name tells which one
        // failed.
        EXPECT_EQ(d.rows(reportSums(c.side, c.period).dataset, c.fields), c.expected) << c.name;
    }
}

TEST(DailyReports, TheRowsOfASumLine)
{
    Db d;
    statistics_tests::dailyReports(d);
    // Returns the document numbers behind one sum line, given as day or month, party code and
    // goods code. Without a bound operator the warehouses are not restricted.
    const auto rows = [&](ReportSide side, ReportPeriod period, const ReportLine& line, const QString& bound = {}) {
        runStatistic(d.dm(), reportRows(side, period), reportRowsQuery(side, period, line, bound));
        // The temporary byte array lives until the end of this full expression, so its pointer is
        // valid throughout the call.
        return d.column(reportRows(side, period).dataset.toLatin1().constData(), "gl_djh");
    };
    EXPECT_EQ(rows(ReportSide::Receipts, ReportPeriod::Daily, {"2024-03-01", "S1", "G1"}), (QStringList{"CJ1", "CT1"}));
    EXPECT_EQ(rows(ReportSide::Receipts, ReportPeriod::Monthly, {"2024-02", "S1", "G1"}), QStringList{"CJ0"});
    // The key holds only the day, yet both sales match although their stored dates carry times;
    // the one at 16:00 comes before the one at 10:15.
    EXPECT_EQ(rows(ReportSide::Issues, ReportPeriod::Daily, {"2024-03-05", "K1", "G1"}), (QStringList{"XS2", "XS1"}));
    // Both documents of this line lie in C1, whose operator list names 100002 only, so nothing
    // remains for 100003.
    EXPECT_TRUE(rows(ReportSide::Receipts, ReportPeriod::Daily, {"2024-03-01", "S1", "G1"}, "100003").isEmpty())
        << "the bound operator sees only his warehouses";
}
