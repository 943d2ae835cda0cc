// Figures of the statistics on large data: the goods sales statistics over 1,000,000 ledger
// rows of 100,000 goods in 50 classes ("所有时间"), the salesmen's commission for a year
// with 100 salesmen and 200,000 party-ledger rows, and last (it rewrites the ledger) the issue
// cost re-sync of the last quarter's 133,000 sale and return rows.

#include "common/rights.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "db/schema/all_tables.h"
#include "statistics/commission.h"
#include "statistics/cost_resync.h"
#include "statistics/sales_statistics.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kGoods = 100000;
constexpr int kClasses = 50;
constexpr int kLedgerRows = 1000000;
constexpr int kSalesmen = 100;
constexpr int kPartyRows = 200000;
constexpr int kParties = 1000;

struct Database {
    Database()
    {
        QDir(dir.path()).mkpath(QStringLiteral("data"));
        {
            db::Connection create;
            create.open(dir.path() + QStringLiteral("/data/jxc.mdb"), db::OpenMode::ReadWriteCreate);
        }
        dm = std::make_unique<db::TF_DataModule>(dir.path());
        dm->DataModuleCreate();
        db::schema::createAllTables(*dm);
        const auto series = [&](const char* sql, const db::Params& params) {
            dm->execSql(QStringLiteral("with recursive n(i) as (select 0 union all select i+1 from n where i<?) ") +
                            QString::fromUtf8(sql),
                        params);
        };
        dm->execSql(QStringLiteral("insert into jxc_goodsclass (gc_sn, gc_name, gc_key, gc_pid) "
                                   "with recursive n(i) as (select 0 union all select i+1 from n where i<?) "
                                   "select 1100+i, '类别'||i, 100+i, 1 from n"),
                    {kClasses - 1});
        dm->execSql(QStringLiteral("insert into jxc_ckxx (ck_sn, ck_name, ck_asn) "
                                   "with recursive n(i) as (select 0 union all select i+1 from n where i<4) "
                                   "select 'W'||i, '仓库'||i, '' from n"));
        series("insert into jxc_ghsxx (ghs_sn, ghs_name) select 'S'||i, '供货商'||i from n", {kParties / 10 - 1});
        series("insert into jxc_khxx (kh_sn, kh_name) select 'K'||i, '客户'||i from n", {kParties - 1});
        series("insert into jxc_user (u_sn, u_name, u_tcfs, u_tc, u_zdlr, u_xs) "
               "select 'U'||i, '业务员'||i, i%2, 5, case when i%4=1 then 10 else 0 end, 1 from n",
               {kSalesmen - 1});
        series("insert into jxc_goods (g_sn, g_name, g_jm, dw_name, gc_sn, ghs_sn, g_tclb, g_tc) "
               "select 10000000+i, '医用商品'||i, 'YYSP', '个', 1100+i%?, 'S'||(i%?), i%4, 2 from n",
               {kGoods - 1, kClasses, kParties / 10});
        // Sales, returns and purchases spread over 2023 and 2024, with the running average the
        // posting writes; two rows in three were costed at another average than the ledger's.
        series("insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, gl_dj, gl_dzl, gl_cbj, gl_sl, gl_je, "
               "gl_taxje, gl_zje, gl_zcb, gl_lr, gl_pjjj, ghs_sn, ghs_name, ck_sn, ck_name, u_name) "
               "select case i%10 when 0 then 'cj' when 1 then 'ct' when 2 then 'xt' else 'xs' end, 'XS'||i, "
               "case when i%2=0 then '2023' else '2024' end||'-'||substr('0'||(1+i%12), -2)||'-'||substr('0'||(1+i%28), -2), "
               "10000000+i%?, '医用商品', 12, 0.9, 8, case i%10 when 1 then -1 when 2 then -1 else 1 end, 10, 0, 10, 8, 2, 8+i%3, "
               "case when i%10<2 then 'S'||(i%?) else 'K'||(i%?) end, '', 'W'||(i%5), '仓库'||(i%5), '业务员'||(i%?) from n",
               {kLedgerRows - 1, kGoods, kParties / 10, kParties, kSalesmen});
        series("insert into jxc_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, u_sn, ls_status) "
               "select 'XS'||i, 'K'||(i%?), 'W'||(i%5), '2024-'||substr('0'||(1+i%12), -2)||'-10', 'U'||(i%?), 1 from n",
               {kPartyRows - 1, kParties, kSalesmen});
        series("insert into jxc_ysyfk (gl_djh, k_rq, k_yfje, k_sfje, k_type, k_djlx, u_sn, k_ghskh) "
               "select 'XS'||i, '2024-'||substr('0'||(1+i%12), -2)||'-10', 100, 60, 'kh', "
               "case when i%5=0 then 'SK' else 'XS' end, 'U'||(i%?), 'K'||(i%?) from n",
               {kPartyRows - 1, kSalesmen, kParties});
        dm->execSql(QStringLiteral("analyze"));
    }
    QTemporaryDir dir{QDir::currentPath() + QStringLiteral("/statistics_bench_XXXXXX")};
    std::unique_ptr<db::TF_DataModule> dm;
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

void BM_GoodsPage(benchmark::State& state)
{
    Database& d = database();
    const auto page = static_cast<statistics::GoodsPage>(state.range(0));
    for (auto _ : state) {
        statistics::runStatistic(*d.dm, statistics::goodsStatistic(page), statistics::goodsQuery(page, allTime()));
        benchmark::DoNotOptimize(d.dm->query(statistics::goodsStatistic(page).dataset).recordCount());
    }
}
BENCHMARK(BM_GoodsPage)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_SupplierTotals(benchmark::State& state)
{
    Database& d = database();
    for (auto _ : state)
        statistics::runStatistic(*d.dm, statistics::supplierTotals(), statistics::supplierTotalsQuery(allTime()));
}
BENCHMARK(BM_SupplierTotals)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_CustomerTotals(benchmark::State& state)
{
    Database& d = database();
    for (auto _ : state)
        statistics::runStatistic(*d.dm, statistics::customerTotals(), statistics::customerTotalsQuery(allTime()));
}
BENCHMARK(BM_CustomerTotals)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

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

void BM_CommissionDetailForAYear(benchmark::State& state)
{
    Database& d = database();
    for (auto _ : state)
        statistics::listCommissionDetail(*d.dm, year());
}
BENCHMARK(BM_CommissionDetailForAYear)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// "出库成本价同步" of every warehouse from 2024-10-01, without the backup the window takes first.
void BM_IssueCostResync(benchmark::State& state)
{
    Database& d = database();
    common::RunState admin;
    admin.curRoleCode = QString::fromUtf16(common::kAdminRole);
    const statistics::ResyncRequest request{QDate(2024, 10, 1), QStringLiteral("-1"), false};
    state.counters["issue rows"] = d.dm->getSqlValue(QStringLiteral("select count(*) from jxc_goodslist where "
                                                                    "gl_kdrq>='2024-10-01' and gl_flag in ('xs', 'xt')"))
                                       .toDouble();
    for (auto _ : state)
        if (!statistics::resyncIssueCosts(*d.dm, admin, request, {}).done)
            state.SkipWithError("refused");
}
BENCHMARK(BM_IssueCostResync)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
