#include "statistics/business_analysis.h"
#include "tests/statistics/business_analysis_fixture.h"

#include <gtest/gtest.h>

using namespace statistics;
using statistics_tests::Db;

namespace {

OverviewRequest period(const QDate& from, const QDate& to, const char* warehouse = "-1")
{
    return {from, to, QLatin1String(warehouse), QDateTime(QDate(2024, 3, 10), QTime(9, 0))};
}

// "name=text" of the names asked, in their order.
QStringList texts(const OverviewTexts& all, const QStringList& names)
{
    QStringList out;
    for (const QString& n : names)
        out << n + u'=' + overviewText(all, n);
    return out;
}

}  // namespace

TEST(BusinessAnalysis, TheOverviewOfAPeriod)
{
    Db d;
    statistics_tests::businessAnalysis(d);
    const QDate first(2024, 3, 1);
    const QDate last(2024, 3, 10);
    const struct {
        const char* name;
        OverviewRequest request;
        QStringList expected;
    } cases[] = {
        {"dates", period(first, last), {"date1=2024-03-01", "date2=2024-03-10", "date3=2024-03-10 09:00:00", "week=星期日"}},
        // Approved documents of the period only, their lines summed; the totals net the returns.
        {"purchases", period(first, last),
         {"cgds=2", "cgsl=15", "cgje=150元", "cgthds=1", "cgthsl=2", "cgthje=20元", "cgzsl=13", "cgzje=130.00"}},
        {"sales", period(first, last),
         {"xsds=2", "xssl=4", "xsje=80元", "xsthds=1", "xsthsl=1", "xsthje=20元", "xszsl=3", "xszje=60.00"}},
        {"transfers, losses, overflows", period(first, last),
         {"djzs=1", "dczl=4", "drzl=4", "bsds=1", "bssl=1", "bsje=8元", "byds=1", "bysl=2", "byje=16元"}},
        // Goods in use only; a disabled supplier's payment stays out.
        {"stock and money", period(first, last),
         {"kczl=11", "kczj=96.5元", "ghsds=1", "yfghs=100.00元", "sfghs=80.00元", "khds=1", "yskh=60.00元", "sskh=50.00元"}},
        // The margin on the total with tax; the return nets the second day's sale.
        {"cost and profit", period(first, last), {"xscb=36元", "xslr=24元", "xsmll=40%"}},
        // A warehouse: its documents, transfers it issued, its stock; money whatever the warehouse.
        {"the second warehouse", period(first, last, "C2"),
         {"cgds=1", "cgje=50元", "cgthds=0", "cgzje=50.00", "xsds=1", "djzs=0", "dczl=0", "bsds=1", "byds=0", "kczl=3",
          "kczj=16.5元", "ghsds=1", "xscb=12元", "xsmll=40%"}},
        {"the first warehouse issued the transfer", period(first, last, "C1"), {"djzs=1", "dczl=4", "drzl=4"}},
        // An empty period: zeros in the forms of each figure; the stock now all the same.
        {"nothing", period(QDate(2023, 1, 1), QDate(2023, 1, 2)),
         {"cgds=0", "cgsl=0", "cgje=0元", "cgzje=0.00", "xszje=0.00", "dczl=0", "yfghs=0.00元", "sskh=0.00元", "xscb=0元",
          "xsmll=0%", "kczl=11"}},
    };
    for (const auto& c : cases) {
        QStringList names;
        for (const QString& e : c.expected)
            names << e.section(u'=', 0, 0);
        EXPECT_EQ(texts(businessOverview(d.dm(), d.state, c.request), names), c.expected) << c.name;
    }
    d.state.canSeeCostPrice = false;
    EXPECT_EQ(texts(businessOverview(d.dm(), d.state, period(first, last)), {"xscb", "xslr", "xsmll", "cgje"}),
              (QStringList{"xscb=", "xslr=", "xsmll=", "cgje=150元"}));
}

TEST(BusinessAnalysis, DaysAndMonths)
{
    Db d;
    statistics_tests::businessAnalysis(d);
    runStatistic(d.dm(), dailyAnalysis(), dailyAnalysisQuery(QDate(2024, 3, 1), QDate(2024, 3, 10)));
    // A day per date whatever the time of a sale; a zero sales amount gives a zero margin.
    EXPECT_EQ(d.rows(QStringLiteral("Q_Yyfx1"), {"gl_kdrq", "cgsl", "cgje", "xssl", "xsje", "xslr", "xscb", "lrl"}),
              (QStringList{"2024-03-02 10 100 0 0 0 0 0", "2024-03-04 -2 -20 0 0 0 0 0", "2024-03-05 5 50 3 60 24 36 40",
                           "2024-03-06 0 0 0 0 0 0 0"}));

    const QStringList fields = {"js_rq", "sl", "zje", "cgsl", "xssl", "xsje3", "xscb", "xslr", "lrl"};
    const auto months = [&](const char* first, const char* last, const QString& bound = {}) {
        runStatistic(d.dm(), monthlyAnalysis(), monthlyAnalysisQuery(QLatin1String(first), QLatin1String(last), bound));
        return d.rows(QStringLiteral("Q_Yyfx2"), fields);
    };
    // Only months with a snapshot, newest first; a month without movements has empty figures.
    EXPECT_EQ(months("2024-01", "2024-12"), (QStringList{"2024-03 11 96.5 13 3 60 36 24 40", "2024-01 5 50      0"}));
    EXPECT_TRUE(months("2024-02", "2024-02").isEmpty()) << "February has receipts but no snapshot";
    EXPECT_EQ(months("2024-01", "2024-12", QStringLiteral("100002")),
              (QStringList{"2024-03 8 80 8 2 40 24 16 40", "2024-01 5 50      0"}))
        << "the bound operator's warehouse in all three parts";
}
