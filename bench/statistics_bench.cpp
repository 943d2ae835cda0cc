// Figures of the statistics on large data: the goods sales statistics over 1,000,000 ledger
// rows of 100,000 goods in 50 classes ("所有时间"), the salesmen's commission for a year
// with 100 salesmen and 200,000 party-ledger rows, and last (it rewrites the ledger) the issue
// cost re-sync of the last quarter's 133,000 sale and return rows.

#include "bench/bench_database.h"
#include "common/rights.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "statistics/commission.h"
#include "statistics/cost_resync.h"
#include "statistics/sales_statistics.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

constexpr int kGoods = 100000;
constexpr int kClasses = 50;
constexpr int kLedgerRows = 1000000;
constexpr int kSalesmen = 100;
constexpr int kPartyRows = 200000;
constexpr int kParties = 1000;

struct Database {
    Database() : dm(&base.dm())
    {
        const auto series = [&](const QString& sql, const db::Params& params) {
            dm->execSql(QStringLiteral("with recursive n(i) as (select 0 union all select i+1 from n where i<?) ") + sql,
                        params);
        };
        series(QStringLiteral("insert into jxc_goodsclass (gc_sn, gc_name, gc_key, gc_pid) select 1100+i, '类别'||i, 100+i, 1 from n"),
               {kClasses - 1});
        series(QStringLiteral("insert into jxc_ckxx (ck_sn, ck_name, ck_asn) select 'W'||i, '仓库'||i, '' from n"), {4});
        series(QStringLiteral("insert into jxc_ghsxx (ghs_sn, ghs_name) select 'S'||i, '供货商'||i from n"), {kParties / 10 - 1});
        series(QStringLiteral("insert into jxc_khxx (kh_sn, kh_name) select 'K'||i, '客户'||i from n"), {kParties - 1});
        series(QStringLiteral("insert into jxc_user (u_sn, u_name, u_tcfs, u_tc, u_zdlr, u_xs) "
                              "select 'U'||i, '业务员'||i, i%2, 5, case when i%4=1 then 10 else 0 end, 1 from n"),
               {kSalesmen - 1});
        series(QStringLiteral("insert into jxc_goods (g_sn, g_name, g_jm, dw_name, gc_sn, ghs_sn, g_tclb, g_tc) "
                              "select 10000000+i, '医用商品'||i, 'YYSP', '个', 1100+i%?, 'S'||(i%?), i%4, 2 from n"),
               {kGoods - 1, kClasses, kParties / 10});
        // Sales, returns and purchases spread over 2023 and 2024, with the running average the
        // posting writes; two rows in three were costed at another average than the ledger's.
        const QString day = QStringLiteral("case when i%2=0 then '2023' else '2024' end||'-'||") +
                            bench::twoDigits(QStringLiteral("1+i%12")) + QStringLiteral("||'-'||") +
                            bench::twoDigits(QStringLiteral("1+i%28"));
        series(QStringLiteral("insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, gl_dj, gl_dzl, gl_cbj, gl_sl, "
                              "gl_je, gl_taxje, gl_zje, gl_zcb, gl_lr, gl_pjjj, ghs_sn, ghs_name, ck_sn, ck_name, u_name) "
                              "select case i%10 when 0 then 'cj' when 1 then 'ct' when 2 then 'xt' else 'xs' end, 'XS'||i, ") +
                   day +
                   QStringLiteral(", 10000000+i%?, '医用商品', 12, 0.9, 8, case i%10 when 1 then -1 when 2 then -1 else 1 end, "
                                  "10, 0, 10, 8, 2, 8+i%3, case when i%10<2 then 'S'||(i%?) else 'K'||(i%?) end, '', "
                                  "'W'||(i%5), '仓库'||(i%5), '业务员'||(i%?) from n"),
               {kLedgerRows - 1, kGoods, kParties / 10, kParties, kSalesmen});
        const QString month = QStringLiteral("'2024-'||") + bench::twoDigits(QStringLiteral("1+i%12")) + QStringLiteral("||'-10'");
        series(QStringLiteral("insert into jxc_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, u_sn, ls_status) "
                              "select 'XS'||i, 'K'||(i%?), 'W'||(i%5), ") + month + QStringLiteral(", 'U'||(i%?), 1 from n"),
               {kPartyRows - 1, kParties, kSalesmen});
        series(QStringLiteral("insert into jxc_ysyfk (gl_djh, k_rq, k_yfje, k_sfje, k_type, k_djlx, u_sn, k_ghskh) "
                              "select 'XS'||i, ") + month +
                   QStringLiteral(", 100, 60, 'kh', case when i%5=0 then 'SK' else 'XS' end, 'U'||(i%?), 'K'||(i%?) from n"),
               {kPartyRows - 1, kSalesmen, kParties});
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

statistics::SalesFilter allTime()
{
    statistics::SalesFilter f;
    f.from = QDate(2000, 1, 1);
    f.to = QDate(9999, 12, 31);
    return f;
}

// A statistic as its window reads it (in the background, every row), its first screen alone
// (what open() waits for), and the reference line: the engine's own time for the same
// statement, stepped through without keeping the rows.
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
    Database& d = database();
    const auto page = static_cast<statistics::GoodsPage>(state.range(0));
    const statistics::Query q = statistics::goodsQuery(page, allTime());
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::stepThrough(d.dm->ADOConn, q.sql, q.params));
}
BENCHMARK(BM_GoodsPageStatement)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_SupplierTotals(benchmark::State& state)
{
    Database& d = database();
    for (auto _ : state)
        runWhole(d, statistics::supplierTotals(), statistics::supplierTotalsQuery(allTime()));
}
BENCHMARK(BM_SupplierTotals)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_SupplierTotalsStatement(benchmark::State& state)
{
    Database& d = database();
    const statistics::Query q = statistics::supplierTotalsQuery(allTime());
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::stepThrough(d.dm->ADOConn, q.sql, q.params));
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
    Database& d = database();
    const statistics::Query q = statistics::customerTotalsQuery(allTime());
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::stepThrough(d.dm->ADOConn, q.sql, q.params));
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

void BM_CommissionDetailStatement(benchmark::State& state)
{
    Database& d = database();
    db::Dataset& rows = commissionRows(d);
    statistics::listCommissionDetail(*d.dm, year());
    const QString sql = rows.sql();
    const db::Params params = rows.params();
    rows.close();
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::stepThrough(d.dm->ADOConn, sql, params));
}
BENCHMARK(BM_CommissionDetailStatement)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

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
    Database& d = database();
    const QString sql = QStringLiteral("select id, gl_kdrq, gl_flag, gl_pjjj, gl_dj, gl_cbj, gl_sl, gl_zje, gl_kc "
                                       "from jxc_goodslist where gl_kdrq>=? order by g_sn, ck_sn, gl_kdrq, id");
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::stepThrough(d.dm->ADOConn, sql, {QStringLiteral("2024-10-01")}));
    state.counters["rows/s"] = benchmark::Counter(issueRows(d), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_IssueCostResyncStatement)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
