// Figures of the record windows on large data: the maintenance records window over a warehouse
// of 100,000 batches (its first screen: class tree, batch list, selection; and the whole list
// scrolled through) and the maintenance query over 100,000 records of one month (first screen
// and the whole list). Beside each the reference line: the same statement stepped through
// without keeping its rows. The aims are 300 ms for a first screen and 1 s for the whole.
// CORVANE_BENCH_DB=postgresql takes the figures on the server.

#include "bench/bench_database.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "stock/maintenance.h"
#include "stock/windows/maintenance_query.h"
#include "stock/windows/maintenance_window.h"
#include "ui/data_grid.h"

#include <QApplication>
#include <QTableView>
#include <benchmark/benchmark.h>

namespace {

constexpr int kGoods = 100000;
constexpr int kRecords = 100000;

struct Database {
    Database()
    {
        dm = &base.dm();
        const auto series = [&](const char* sql, int count) {
            dm->execSql(QStringLiteral("with recursive n(i) as (select 0 union all select i+1 from n where i<?) ") +
                            QString::fromUtf8(sql),
                        {count - 1});
        };
        series("insert into jxc_goods (g_sn, g_name, g_jm, dw_name, gg_name, gc_sn, g_sccs, g_jy) "
               "select 10000000+i, '一次性使用无菌注射器'||i, 'YCXSYWJZSQ'||i, '支', '5ml', '1000', "
               "'康华医疗器械有限公司', 0 from n",
               kGoods);
        // One batch of every product in the main warehouse, some at zero.
        series("insert into jxc_tkc (g_sn, ck_sn, t_ph, t_mjph, t_scrq, t_yxq, t_sl) "
               "select 10000000+i, '100001', 'P'||i, 'M'||i, '2024-01-01', '2027-06', i%50 from n",
               kGoods);
        // The records of June 2024, a day after another.
        series("insert into jxc_yhjl (yh_rq, yh_sl, yh_wgzl, yh_wd, yh_sd, yh_csjg, g_sn, ck_sn, a_name, az_name, "
               "t_ph, t_mjph, t_scrq, t_yxq) "
               "select '2024-06-'||substr('0'||(1+i%30), -2), 1+i%5, '包装完好', '20℃', '60％', '外观检查合格', "
               "10000000+i%100000, '100001', 'admin', '默认维护员', 'P'||i, 'M'||i, '2024-01-01', '2027-06' from n",
               kRecords);
        dm->execSql(QStringLiteral("analyze"));
        dm->setClock(std::make_unique<db::FixedClock>(QDateTime(QDate(2024, 6, 30), QTime(12, 0))));
        state.curOperatorName = QStringLiteral("admin");
        state.curOperatorCode = QStringLiteral("100001");
        state.curRoleCode = QStringLiteral("100001");
        state.quantityDecimals = 2;
        state.amountDecimals = 2;
    }
    bench::BenchDatabase base;
    db::TF_DataModule* dm;
    common::RunState state;
};

Database& database()
{
    static Database d;
    return d;
}

// Every row of the view fetched and the last one in sight.
void scrollThrough(QTableView* view)
{
    QAbstractItemModel* model = view->model();
    while (model->canFetchMore({}))
        model->fetchMore({});
    view->scrollToBottom();
    QApplication::processEvents();
}

void stepThrough(benchmark::State& bench, const QString& sql, const db::Params& params)
{
    Database& d = database();
    int rows = 0;
    for (auto _ : bench) {
        db::Statement st(d.dm->ADOConn, sql);
        st.bind(params);
        rows = 0;
        while (st.step())
            ++rows;
        benchmark::DoNotOptimize(rows);
    }
    bench.counters["rows"] = rows;
}

// ---- the maintenance records window ------------------------------------------------------------

void maintenanceWindow(benchmark::State& bench, bool whole)
{
    Database& d = database();
    stock::TF_Yhjl w(*d.dm, d.state);
    for (auto _ : bench) {
        w.show();
        QApplication::processEvents();
        if (whole)
            scrollThrough(w.cxGrid1);
        benchmark::DoNotOptimize(w.allGoods().count());
        bench.PauseTiming();
        w.hide();
        bench.ResumeTiming();
    }
    bench.counters["rows"] = w.allGoods().count();
}

void BM_MaintenanceWindowFirstScreen(benchmark::State& bench)
{
    maintenanceWindow(bench, false);
}
BENCHMARK(BM_MaintenanceWindowFirstScreen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_MaintenanceWindowWholeList(benchmark::State& bench)
{
    maintenanceWindow(bench, true);
}
BENCHMARK(BM_MaintenanceWindowWholeList)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

common::documents::GoodsQuery batchList()
{
    common::documents::DocContext doc;
    doc.warehouseCode = QStringLiteral("100001");
    return stock::maintenancePickerVariant().goodsQuery(database().state, doc, {});
}

void BM_MaintenanceBatchListRead(benchmark::State& bench)
{
    const common::documents::GoodsQuery q = batchList();
    common::documents::GoodsList list(stock::maintenancePickerVariant().listColumns());
    for (auto _ : bench) {
        q.load(list, database().dm->ADOConn);
        benchmark::DoNotOptimize(list.count());
    }
    bench.counters["rows"] = list.count();
}
BENCHMARK(BM_MaintenanceBatchListRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_ReferenceBatchListStepped(benchmark::State& bench)
{
    const common::documents::GoodsQuery q = batchList();
    stepThrough(bench, q.statement(), q.params);
}
BENCHMARK(BM_ReferenceBatchListStepped)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// ---- the maintenance query ---------------------------------------------------------------------

void maintenanceQuery(benchmark::State& bench, bool whole)
{
    Database& d = database();
    stock::TF_Yhcx w(*d.dm, d.state);
    for (auto _ : bench) {
        w.show();
        QApplication::processEvents();
        if (whole)
            scrollThrough(w.detailGrid->view());
        benchmark::DoNotOptimize(w.detail().recordCount());
        bench.PauseTiming();
        w.hide();
        bench.ResumeTiming();
    }
    bench.counters["rows"] = w.detail().recordCount();
}

void BM_MaintenanceQueryFirstScreen(benchmark::State& bench)
{
    maintenanceQuery(bench, false);
}
BENCHMARK(BM_MaintenanceQueryFirstScreen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_MaintenanceQueryWholeList(benchmark::State& bench)
{
    maintenanceQuery(bench, true);
}
BENCHMARK(BM_MaintenanceQueryWholeList)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_ReferenceRecordQueryStepped(benchmark::State& bench)
{
    stock::MaintenanceSearch s;
    s.from = QStringLiteral("2024-06-01");
    s.to = QStringLiteral("2024-06-30");
    const common::documents::Query q = stock::maintenanceDetailQuery(database().state, s);
    stepThrough(bench, q.first, q.second);
}
BENCHMARK(BM_ReferenceRecordQueryStepped)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
