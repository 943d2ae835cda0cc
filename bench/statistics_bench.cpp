// Figures of the statistics on large data: the goods sales and purchase statistics over
// 1,000,000 ledger rows of 100,000 goods in 50 classes ("所有时间"), the purchases by
// purchaser with 100,000 receipts and returns, the rankings, the receipt and issue reports, the
// salesmen's commission for a year with 100 salesmen and 200,000 party-ledger rows, the
// business analysis, and last (it rewrites the ledger) the issue cost re-sync of the last
// quarter's 133,000 sale and return rows. On the file, or with CORVANE_BENCH_DB=postgresql on
// the server (bench/bench_database.h).

#include "bench/bench_database.h"
#include "common/rights.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "statistics/business_analysis.h"
#include "statistics/commission.h"
#include "statistics/cost_resync.h"
#include "statistics/daily_reports.h"
#include "statistics/purchase_statistics.h"
#include "statistics/rankings.h"
#include "statistics/sales_statistics.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <utility>

namespace {

constexpr int kGoods = 100000;
constexpr int kClasses = 50;
constexpr int kLedgerRows = 1000000;
constexpr int kSalesmen = 100;
constexpr int kPartyRows = 200000;
constexpr int kParties = 1000;
constexpr int kCashiers = 10;

struct Database {
    Database() : dm(&base.dm())
    {
        const auto series = [&](const QString& sql, const db::Params& params) {
            dm->execSql(QStringLiteral("with recursive n(i) as (select 0 union all select i+1 from n where i<?) ") + sql,
                        params);
        };
        // The day of ledger row `i` (an expression): spread over 2023 and 2024.
        const auto ledgerDate = [](const QString& i) {
            return QStringLiteral("case when (") + i + QStringLiteral(")%2=0 then '2023' else '2024' end||'-'||") +
                   bench::twoDigits(QStringLiteral("1+(") + i + QStringLiteral(")%12")) + QStringLiteral("||'-'||") +
                   bench::twoDigits(QStringLiteral("1+(") + i + QStringLiteral(")%28"));
        };
        const QString month =
            QStringLiteral("'2024-'||") + bench::twoDigits(QStringLiteral("1+i%12")) + QStringLiteral("||'-10'");
        series(QStringLiteral("insert into jxc_goodsclass (gc_sn, gc_name, gc_key, gc_pid) "
                              "select ''||(1100+i), '类别'||i, 100+i, 1 from n"),
               {kClasses - 1});
        series(QStringLiteral("insert into jxc_ckxx (ck_sn, ck_name, ck_asn) select 'W'||i, '仓库'||i, '' from n"), {4});
        series(QStringLiteral("insert into jxc_ghsxx (ghs_sn, ghs_name) select 'S'||i, '供货商'||i from n"),
               {kParties / 10 - 1});
        series(QStringLiteral("insert into jxc_khxx (kh_sn, kh_name, kt_name, z_name) "
                              "select 'K'||i, '客户'||i, '类型'||(i%5), '地区'||(i%8) from n"),
               {kParties - 1});
        series(QStringLiteral("insert into jxc_admin (a_sn, a_name, a_jyt) select ''||(300000+i), '收银员'||i, 0 from n"),
               {kCashiers - 1});
        series(QStringLiteral("insert into jxc_user (u_sn, u_name, u_tcfs, u_tc, u_zdlr, u_xs, u_cg) "
                              "select 'U'||i, '业务员'||i, i%2, 5, case when i%4=1 then 10 else 0 end, 1, 1 from n"),
               {kSalesmen - 1});
        series(QStringLiteral("insert into jxc_goods (g_sn, g_name, g_jm, dw_name, gc_sn, ghs_sn, g_tclb, g_tc, g_jy) "
                              "select ''||(10000000+i), '医用商品'||i, 'YYSP', '个', ''||(1100+i%?), 'S'||(i%?), i%4, 2, 0 "
                              "from n"),
               {kGoods - 1, kClasses, kParties / 10});
        // Sales, returns and purchases spread over 2023 and 2024, with the running average the
        // posting writes; two rows in three were costed at another average than the ledger's.
        // A row in ten is a sale at the till, by one of the cashiers.
        series(QStringLiteral("insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, gl_dj, gl_dzl, gl_cbj, gl_sl, "
                              "gl_je, gl_taxje, gl_zje, gl_zcb, gl_lr, gl_pjjj, ghs_sn, ghs_name, ck_sn, ck_name, u_name, "
                              "gl_fdmc, a_name) "
                              "select case i%10 when 0 then 'cj' when 1 then 'ct' when 2 then 'xt' else 'xs' end, 'XS'||i, ") +
                   ledgerDate(QStringLiteral("i")) +
                   QStringLiteral(", ''||(10000000+i%?), '医用商品', 12, 0.9, 8, "
                                  "case i%10 when 1 then -1 when 2 then -1 else 1 end, 10, 0, 10, 8, 2, 8+i%3, "
                                  "case when i%10<2 then 'S'||(i%?) else 'K'||(i%?) end, '', "
                                  "'W'||(i%5), '仓库'||(i%5), '业务员'||(i%?), case when i%10=3 then '99' else '' end, "
                                  "'收银员'||((i/10)%?) from n"),
               {kLedgerRows - 1, kGoods, kParties / 10, kParties, kSalesmen, kCashiers});
        series(QStringLiteral("insert into jxc_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, u_sn, ls_status) "
                              "select 'XS'||i, 'K'||(i%?), 'W'||(i%5), ") + month + QStringLiteral(", 'U'||(i%?), 1 from n"),
               {kPartyRows - 1, kParties, kSalesmen});
        series(QStringLiteral("insert into jxc_ysyfk (gl_djh, k_rq, k_yfje, k_sfje, k_type, k_djlx, u_sn, k_ghskh) "
                              "select 'XS'||i, ") + month +
                   QStringLiteral(", 100, 60, 'kh', case when i%5=0 then 'SK' else 'XS' end, 'U'||(i%?), 'K'||(i%?) from n"),
               {kPartyRows - 1, kSalesmen, kParties});
        // The headers of the ledger's purchase rows: a receipt per "cj" row, a return per "ct".
        series(QStringLiteral("insert into jxc_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, u_sn, a_name, j_status, "
                              "j_note) "
                              "select 'CJ'||(i*10), 'S'||(i*10%?), 'W'||(i*10%5), ") +
                   ledgerDate(QStringLiteral("i*10")) + QStringLiteral(", 10, 10, 'U'||(i*10%?), 'admin', 1, '' from n"),
               {kLedgerRows / 10 - 1, kParties / 10, kSalesmen});
        series(QStringLiteral("insert into jxc_thd (gl_djh, ghs_sn, ck_sn, th_thrq, th_yfje, th_sfje, u_sn, a_name, th_status, "
                              "th_note) "
                              "select 'CT'||(i*10+1), 'S'||((i*10+1)%?), 'W'||((i*10+1)%5), ") +
                   ledgerDate(QStringLiteral("i*10+1")) +
                   QStringLiteral(", 10, 10, 'U'||((i*10+1)%?), 'admin', 1, '' from n"),
               {kLedgerRows / 10 - 1, kParties / 10, kSalesmen});
        // A stock snapshot per month of the two years and warehouse.
        series(QStringLiteral("insert into jxc_kcjs (js_rq, ck_sn, js_sl, js_zje) "
                              "select case when i/12=0 then '2023' else '2024' end||'-'||") +
                   bench::twoDigits(QStringLiteral("1+i%12")) +
                   QStringLiteral(", 'W'||w.j, 1000, 8000 from n, (select 0 as j union all select 1 union all select 2 "
                                  "union all select 3 union all select 4) w"),
               {23});
        dm->execSql(QStringLiteral("analyze"));
    }
    bench::BenchDatabase base;
    db::TF_DataModule* dm;
};

Database& database()
{
    static Database d;
    return d;
}

// "所有时间" of a filter.
template <class Filter = statistics::SalesFilter>
Filter allTime()
{
    Filter f;
    f.from = QDate(2000, 1, 1);
    f.to = QDate(9999, 12, 31);
    return f;
}

// A statistic as its window reads it (in the background, every row), and its first screen
// alone (what open() waits for).
void runWhole(Database& d, const statistics::Statistic& statistic, const statistics::Query& query)
{
    db::Dataset& rows = d.dm->query(statistic.dataset);
    rows.setStreamed(true);
    statistics::runStatistic(*d.dm, statistic, query);
    rows.finishReading();
    benchmark::DoNotOptimize(rows.recordCount());
}

void runFirstScreen(benchmark::State& state, Database& d, const statistics::Statistic& statistic,
                    const statistics::Query& query)
{
    db::Dataset& rows = d.dm->query(statistic.dataset);
    rows.setStreamed(true);
    statistics::runStatistic(*d.dm, statistic, query);
    state.PauseTiming();
    state.counters["rows shown"] = rows.readCount();
    rows.close();
    state.ResumeTiming();
}

// The reference line: the engine's own time for the same statement, stepped through without
// keeping the rows.
void reference(benchmark::State& state, const QString& sql, const db::Params& params)
{
    Database& d = database();
    for (auto _ : state)
        state.counters["rows"] = bench::stepThrough(d.dm->ADOConn, sql, params);
}

void reference(benchmark::State& state, const statistics::Query& q)
{
    reference(state, q.sql, q.params);
}

void BM_GoodsPage(benchmark::State& state)
{
    Database& d = database();
    const auto page = static_cast<statistics::GoodsPage>(state.range(0));
    for (auto _ : state)
        runWhole(d, statistics::goodsStatistic(page), statistics::goodsQuery(page, allTime()));
}
BENCHMARK(BM_GoodsPage)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_GoodsPageFirstScreen(benchmark::State& state)
{
    Database& d = database();
    const auto page = static_cast<statistics::GoodsPage>(state.range(0));
    for (auto _ : state)
        runFirstScreen(state, d, statistics::goodsStatistic(page), statistics::goodsQuery(page, allTime()));
}
BENCHMARK(BM_GoodsPageFirstScreen)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_GoodsPageStatement(benchmark::State& state)
{
    const auto page = static_cast<statistics::GoodsPage>(state.range(0));
    reference(state, statistics::goodsQuery(page, allTime()));
}
BENCHMARK(BM_GoodsPageStatement)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The reference line of a first screen: the engine's top rows of the same statement
// (Dataset::firstRowsStatement), stepped through.
void firstRowsReference(benchmark::State& state, const QString& sql, const db::Params& params)
{
    Database& d = database();
    for (auto _ : state)
        state.counters["rows"] = bench::stepThroughFirstRows(state, d.dm->ADOConn, sql, params);
}

void BM_GoodsDetailFirstRowsStatement(benchmark::State& state)
{
    const statistics::Query q = statistics::goodsQuery(statistics::GoodsPage::Detail, allTime());
    firstRowsReference(state, q.sql, q.params);
}
BENCHMARK(BM_GoodsDetailFirstRowsStatement)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_SupplierTotals(benchmark::State& state)
{
    Database& d = database();
    for (auto _ : state)
        runWhole(d, statistics::supplierTotals(), statistics::supplierTotalsQuery(allTime()));
}
BENCHMARK(BM_SupplierTotals)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_SupplierTotalsStatement(benchmark::State& state)
{
    reference(state, statistics::supplierTotalsQuery(allTime()));
}
BENCHMARK(BM_SupplierTotalsStatement)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_CustomerTotals(benchmark::State& state)
{
    Database& d = database();
    for (auto _ : state)
        runWhole(d, statistics::customerTotals(), statistics::customerTotalsQuery(allTime()));
}
BENCHMARK(BM_CustomerTotals)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_CustomerTotalsStatement(benchmark::State& state)
{
    reference(state, statistics::customerTotalsQuery(allTime()));
}
BENCHMARK(BM_CustomerTotalsStatement)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

statistics::CommissionRequest year()
{
    statistics::CommissionRequest r;
    r.from = QDate(2024, 1, 1);
    r.to = QDate(2024, 12, 31);
    r.operatorName = QStringLiteral("admin");
    return r;
}

void BM_CommissionSummaryForAYear(benchmark::State& state)
{
    Database& d = database();
    for (auto _ : state)
        statistics::buildCommissionSummary(*d.dm, year());
}
BENCHMARK(BM_CommissionSummaryForAYear)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

db::Dataset& commissionRows(Database& d)
{
    db::Dataset& rows = d.dm->query(statistics::commissionDetail().dataset);
    rows.setStreamed(true);
    return rows;
}

void BM_CommissionDetailForAYear(benchmark::State& state)
{
    Database& d = database();
    db::Dataset& rows = commissionRows(d);
    for (auto _ : state) {
        statistics::listCommissionDetail(*d.dm, year());
        rows.finishReading();
    }
    state.counters["rows"] = rows.recordCount();
}
BENCHMARK(BM_CommissionDetailForAYear)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_CommissionDetailFirstScreen(benchmark::State& state)
{
    Database& d = database();
    db::Dataset& rows = commissionRows(d);
    for (auto _ : state) {
        statistics::listCommissionDetail(*d.dm, year());
        state.PauseTiming();
        state.counters["rows shown"] = rows.readCount();
        rows.close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CommissionDetailFirstScreen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The statement the commission detail's window reads, as the window sets it up.
std::pair<QString, db::Params> commissionDetailStatement()
{
    Database& d = database();
    db::Dataset& rows = commissionRows(d);
    statistics::listCommissionDetail(*d.dm, year());
    std::pair<QString, db::Params> statement{rows.sql(), rows.params()};
    rows.close();
    return statement;
}

void BM_CommissionDetailStatement(benchmark::State& state)
{
    const auto [sql, params] = commissionDetailStatement();
    reference(state, sql, params);
}
BENCHMARK(BM_CommissionDetailStatement)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_CommissionDetailFirstRowsStatement(benchmark::State& state)
{
    const auto [sql, params] = commissionDetailStatement();
    firstRowsReference(state, sql, params);
}
BENCHMARK(BM_CommissionDetailFirstRowsStatement)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// "商品采购统计": the lines, per goods, per class, the suppliers' prices (arg: the page).
void BM_PurchasePage(benchmark::State& state)
{
    Database& d = database();
    const auto page = static_cast<statistics::PurchasePage>(state.range(0));
    for (auto _ : state) {
        statistics::runStatistic(*d.dm, statistics::purchaseStatistic(page),
                                 statistics::purchaseQuery(page, allTime<statistics::PurchaseFilter>()));
        state.counters["rows"] = d.dm->query(statistics::purchaseStatistic(page).dataset).recordCount();
    }
}
BENCHMARK(BM_PurchasePage)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_PurchasePageEngine(benchmark::State& state)
{
    const auto page = static_cast<statistics::PurchasePage>(state.range(0));
    reference(state, statistics::purchaseQuery(page, allTime<statistics::PurchaseFilter>()));
}
BENCHMARK(BM_PurchasePageEngine)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// "业务员采购统计": the documents with the first one's lines, the ledger lines, the totals per
// goods and purchaser (arg: the page).
const statistics::Statistic& purchaserPage(int page)
{
    return page == 0 ? statistics::purchaserDocuments() : page == 1 ? statistics::purchaserLines() : statistics::purchaserGoods();
}
statistics::Query purchaserQuery(int page)
{
    return page == 0   ? statistics::purchaserDocumentsQuery(allTime<statistics::PurchaseFilter>())
           : page == 1 ? statistics::purchaserLinesQuery(allTime<statistics::PurchaseFilter>())
                       : statistics::purchaserGoodsQuery(allTime<statistics::PurchaseFilter>());
}

void BM_PurchaserPage(benchmark::State& state)
{
    Database& d = database();
    const int page = int(state.range(0));
    for (auto _ : state) {
        statistics::runStatistic(*d.dm, purchaserPage(page), purchaserQuery(page));
        if (page == 0)
            statistics::runStatistic(*d.dm, statistics::purchaserDocumentLines(),
                                     statistics::purchaserDocumentLinesQuery(
                                         d.dm->query(u"Q_Ywytj").fieldByName(u"djh").asString()));
        state.counters["rows"] = d.dm->query(purchaserPage(page).dataset).recordCount();
    }
}
BENCHMARK(BM_PurchaserPage)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_PurchaserPageEngine(benchmark::State& state)
{
    reference(state, purchaserQuery(int(state.range(0))));
}
BENCHMARK(BM_PurchaserPageEngine)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// "商品销售排行": the goods, of a class, one goods by customer type, region and customer, goods
// and customer pairs, the slow movers (arg: the ranking); one goods and one class of goods
// that were sold. A goods of this ledger is either bought or sold, never both: the slow movers
// list nothing after their whole pass.
statistics::RankingFilter allRanked(int ranking)
{
    statistics::RankingFilter f;
    f.from = QDate(2000, 1, 1);
    f.to = QDate(9999, 12, 31);
    const auto r = static_cast<statistics::Ranking>(ranking);
    if (r == statistics::Ranking::CustomerTypes || r == statistics::Ranking::Regions || r == statistics::Ranking::Customers)
        f.goodsText = QStringLiteral("10000004");
    if (r == statistics::Ranking::ClassGoods)
        f.classCode = QStringLiteral("1104");
    return f;
}

void BM_RankingPage(benchmark::State& state)
{
    Database& d = database();
    const auto r = static_cast<statistics::Ranking>(state.range(0));
    for (auto _ : state) {
        statistics::runStatistic(*d.dm, statistics::ranking(r), statistics::rankingQuery(r, allRanked(int(state.range(0)))));
        state.counters["rows"] = d.dm->query(statistics::ranking(r).dataset).recordCount();
    }
}
BENCHMARK(BM_RankingPage)->DenseRange(0, 6)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_RankingPageEngine(benchmark::State& state)
{
    const auto r = static_cast<statistics::Ranking>(state.range(0));
    reference(state, statistics::rankingQuery(r, allRanked(int(state.range(0)))));
}
BENCHMARK(BM_RankingPageEngine)->DenseRange(0, 6)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// "POS 销售排行": the till's rows by goods, cashier and class (arg: the page).
void BM_TillRankingPage(benchmark::State& state)
{
    Database& d = database();
    const auto r = static_cast<statistics::TillRanking>(state.range(0));
    for (auto _ : state) {
        statistics::runStatistic(*d.dm, statistics::tillRanking(r), statistics::tillRankingQuery(r, allRanked(0)));
        state.counters["rows"] = d.dm->query(statistics::tillRanking(r).dataset).recordCount();
    }
}
BENCHMARK(BM_TillRankingPage)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_TillRankingPageEngine(benchmark::State& state)
{
    const auto r = static_cast<statistics::TillRanking>(state.range(0));
    reference(state, statistics::tillRankingQuery(r, allRanked(0)));
}
BENCHMARK(BM_TillRankingPageEngine)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// "入库日报月报" and "出库日报月报" over all time (arg: receipts daily, receipts monthly, issues
// daily, issues monthly), then the rows of the first sum line.
std::pair<statistics::ReportSide, statistics::ReportPeriod> reportPage(std::int64_t arg)
{
    return {arg < 2 ? statistics::ReportSide::Receipts : statistics::ReportSide::Issues,
            arg % 2 == 0 ? statistics::ReportPeriod::Daily : statistics::ReportPeriod::Monthly};
}

statistics::DailyReportFilter allReported()
{
    statistics::DailyReportFilter f;
    f.from = QDate(2000, 1, 1);
    f.to = QDate(9999, 12, 31);
    f.firstMonth = QStringLiteral("2000-01");
    f.lastMonth = QStringLiteral("9999-12");
    return f;
}

void BM_DailyReportPage(benchmark::State& state)
{
    Database& d = database();
    const auto [side, period] = reportPage(state.range(0));
    const statistics::Statistic& sums = statistics::reportSums(side, period);
    for (auto _ : state) {
        statistics::runStatistic(*d.dm, sums, statistics::reportSumsQuery(side, period, allReported()));
        db::Dataset& ds = d.dm->query(sums.dataset);
        const auto field = [&ds](const char* name) { return ds.text(0, ds.fieldIndex(QString::fromLatin1(name))); };
        const statistics::ReportLine line{field(period == statistics::ReportPeriod::Daily ? "gl_kdrq" : "tjrq"),
                                          field("ghs_sn"), field("g_sn")};
        statistics::runStatistic(*d.dm, statistics::reportRows(side, period),
                                 statistics::reportRowsQuery(side, period, line, QString()));
        state.counters["rows"] = ds.recordCount();
    }
}
BENCHMARK(BM_DailyReportPage)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_DailyReportPageEngine(benchmark::State& state)
{
    const auto [side, period] = reportPage(state.range(0));
    reference(state, statistics::reportSumsQuery(side, period, allReported()));
}
BENCHMARK(BM_DailyReportPageEngine)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// "营业分析" over all time: the overview of every warehouse, the days and the months with their
// snapshots (arg: overview, days, months).
void BM_BusinessAnalysis(benchmark::State& state)
{
    Database& d = database();
    common::RunState admin;
    admin.canSeeCostPrice = true;
    for (auto _ : state) {
        if (state.range(0) == 0) {
            const statistics::OverviewTexts t = statistics::businessOverview(
                *d.dm, admin, {QDate(2000, 1, 1), QDate(9999, 12, 31), QStringLiteral("-1"), QDateTime::currentDateTime()});
            benchmark::DoNotOptimize(t);
        } else if (state.range(0) == 1) {
            statistics::runStatistic(*d.dm, statistics::dailyAnalysis(),
                                     statistics::dailyAnalysisQuery(QDate(2000, 1, 1), QDate(9999, 12, 31)));
            state.counters["rows"] = d.dm->query(statistics::dailyAnalysis().dataset).recordCount();
        } else {
            statistics::runStatistic(*d.dm, statistics::monthlyAnalysis(),
                                     statistics::monthlyAnalysisQuery(QStringLiteral("2000-01"), QStringLiteral("9999-12"), {}));
            state.counters["rows"] = d.dm->query(statistics::monthlyAnalysis().dataset).recordCount();
        }
    }
}
BENCHMARK(BM_BusinessAnalysis)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_BusinessAnalysisEngine(benchmark::State& state)
{
    const statistics::Query q = state.range(0) == 1
                                    ? statistics::dailyAnalysisQuery(QDate(2000, 1, 1), QDate(9999, 12, 31))
                                    : statistics::monthlyAnalysisQuery(QStringLiteral("2000-01"), QStringLiteral("9999-12"), {});
    reference(state, q);
}
BENCHMARK(BM_BusinessAnalysisEngine)->DenseRange(1, 2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// "出库成本价同步" of every warehouse from 2024-10-01, without the backup the window takes first:
// the first run re-prices two rows in three, the next ones find every row at its cost.
double issueRows(Database& d)
{
    return d.dm->getSqlValue(QStringLiteral("select count(*) from jxc_goodslist where gl_kdrq>='2024-10-01' and "
                                            "gl_flag in ('xs', 'xt')"))
        .toDouble();
}

void resync(benchmark::State& state)
{
    Database& d = database();
    common::RunState admin;
    admin.curRoleCode = QString::fromUtf16(common::kAdminRole);
    const statistics::ResyncRequest request{QDate(2024, 10, 1), QStringLiteral("-1"), false};
    for (auto _ : state)
        if (!statistics::resyncIssueCosts(*d.dm, admin, request, {}).done)
            state.SkipWithError("refused");
    state.counters["rows/s"] = benchmark::Counter(issueRows(d), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_IssueCostResync(benchmark::State& state)
{
    resync(state);
}
BENCHMARK(BM_IssueCostResync)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_IssueCostResyncAgain(benchmark::State& state)
{
    resync(state);
}
BENCHMARK(BM_IssueCostResyncAgain)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Reference: the engine reading the rows of the re-priced pairs from the date in their order.
void BM_IssueCostResyncStatement(benchmark::State& state)
{
    reference(state,
              QStringLiteral("select id, gl_kdrq, gl_flag, gl_pjjj, gl_dj, gl_cbj, gl_sl, gl_zje, gl_kc "
                             "from jxc_goodslist where gl_kdrq>=? order by g_sn, ck_sn, gl_kdrq, id"),
              {QStringLiteral("2024-10-01")});
    state.counters["rows/s"] = benchmark::Counter(issueRows(database()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_IssueCostResyncStatement)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Reference: the engine writing the cost figures of every re-priced row from the date, with its
// commit: the writing the first run cannot do without. Each run turns the figures' sign (a
// figure written as it is leaves the file's page untouched), and a last run outside the
// timing turns them back when the count is odd.
void BM_IssueCostResyncPlainUpdate(benchmark::State& state)
{
    Database& d = database();
    const auto turn = [&d] {
        db::Transaction tx(d.dm->ADOConn);
        d.dm->execSql(QStringLiteral("update jxc_goodslist set gl_cbj=-gl_cbj, gl_zcb=-gl_zcb, gl_lr=-gl_lr "
                                     "where gl_kdrq>=? and gl_flag in ('xs', 'xt')"),
                      {QStringLiteral("2024-10-01")});
        tx.commit();
    };
    int runs = 0;
    for (auto _ : state) {
        turn();
        ++runs;
    }
    if (runs % 2 != 0)
        turn();
    state.counters["rows/s"] = benchmark::Counter(issueRows(d), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_IssueCostResyncPlainUpdate)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
