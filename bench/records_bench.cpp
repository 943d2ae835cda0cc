// Figures of the record windows on large data: the maintenance records window over a warehouse
// of 100,000 batches (its first screen: class tree, batch list, selection; and the whole list
// scrolled through) and the maintenance query over 100,000 records of one month (first screen
// and the whole list); "售后服务管理" opening on a customer of 1,000 among 1,000,000 sale lines
// (the goods he bought, read and shown) and "报价管理" opening on a month of 100,000 customer
// quotations. Beside each the reference line: the same statement stepped through without
// keeping its rows. The aims are 300 ms for a first screen (and the goods sold) and 1 s for the
// whole. CORVANE_BENCH_DB=postgresql takes the figures on the server.

#include "bench/bench_database.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "sales/quotations.h"
#include "sales/service_records.h"
#include "sales/windows/quotation_window.h"
#include "sales/windows/service_entry.h"
#include "stock/maintenance.h"
#include "stock/windows/maintenance_query.h"
#include "stock/windows/maintenance_window.h"
#include "ui/data_grid.h"

#include <QApplication>
#include <QDialog>
#include <QTableView>
#include <benchmark/benchmark.h>

#include <functional>

namespace {

// `sql` after a series n(i) of 0 to count-1.
void fillSeries(db::TF_DataModule& dm, const char* sql, int count)
{
    // The series starts at 0 and adds one while i is below the bound, so binding count-1 gives
    // exactly `count` rows: 100000 yields i from 0 to 99999. The first row comes from the plain
    // select, so even a count of 0 would insert one. That bound is the only value passed, so `sql`
    // may hold no placeholder of its own.
    dm.execSql(QStringLiteral("with recursive n(i) as (select 0 union all select i+1 from n where i<?) ") +
                   QString::fromUtf8(sql),
               {count - 1});
}

// Both fixtures call this last; their windows and most of the queries take the run state as an
// argument, so it has to be filled before one is built.
void setOperator(common::RunState& state)
{
    state.curOperatorName = QStringLiteral("admin");
    state.curOperatorCode = QStringLiteral("100001");
    state.curRoleCode = QStringLiteral("100001");
    state.quantityDecimals = 2;
    state.amountDecimals = 2;
    state.canSeeCostPrice = true;
}

// The record insert below wraps its product codes with a literal 100000, not with this constant.
// Lowering kGoods alone would leave records pointing at products and batches that were never
// inserted.
constexpr int kGoods = 100000;
constexpr int kRecords = 100000;

// Product i, its batch and its record share the code 10000000+i and the batch number 'P'||i, so
// the three tables join one to one: i=7 is product 10000007, batch P7, in all of them. The
// constructor does all the filling, and the benchmarks then only read.
struct MaintenanceBooks {
    MaintenanceBooks()
    {
        dm = &base.dm();
        fillSeries(*dm,
                   "insert into jxc_goods (g_sn, g_name, g_jm, dw_name, gg_name, gc_sn, g_sccs, g_jy) "
                   "select 10000000+i, '一次性使用无菌注射器'||i, 'YCXSYWJZSQ'||i, '支', '5ml', '1000', "
                   "'康华医疗器械有限公司', 0 from n",
                   kGoods);
        // One batch of every product in the main warehouse, some at zero.
        fillSeries(*dm,
                   "insert into jxc_tkc (g_sn, ck_sn, t_ph, t_mjph, t_scrq, t_yxq, t_sl) "
                   "select 10000000+i, '100001', 'P'||i, 'M'||i, '2024-01-01', '2027-06', i%50 from n",
                   kGoods);
        // The records of June 2024, a day after another.
        fillSeries(*dm,
                   "insert into jxc_yhjl (yh_rq, yh_sl, yh_wgzl, yh_wd, yh_sd, yh_csjg, g_sn, ck_sn, a_name, az_name, "
                   "t_ph, t_mjph, t_scrq, t_yxq) "
                   "select '2024-06-'||substr('0'||(1+i%30), -2), 1+i%5, '包装完好', '20℃', '60％', '外观检查合格', "
                   "10000000+i%100000, '100001', 'admin', '默认维护员', 'P'||i, 'M'||i, '2024-01-01', '2027-06' from n",
                   kRecords);
        // Gathers the planner's statistics, which has to follow the inserts; taken earlier they
        // would describe empty tables.
        dm->execSql(QStringLiteral("analyze"));
        // The clock stands at noon on 30 June 2024, the last day the records are spread over, so a
        // date taken from it is the same whenever the benchmark runs.
        dm->setClock(std::make_unique<db::FixedClock>(QDateTime(QDate(2024, 6, 30), QTime(12, 0))));
        setOperator(state);
    }
    // Owns the data module that `dm` points into, so it must live as long as the fixture. Being
    // declared first, it is destroyed last.
    bench::BenchDatabase base;
    db::TF_DataModule* dm;
    common::RunState state;
};

// Filled on the first call and kept until the program ends, so a run filtered to other benchmarks
// does not pay for it. The benchmarks reach it before their timed loops begin.
MaintenanceBooks& maintenanceBooks()
{
    static MaintenanceBooks d;
    return d;
}

// Every row of the view fetched and the last one in sight.
void scrollThrough(QTableView* view)
{
    // The loop ends only when the model reports nothing left under the root index. Scrolling comes
    // after it, since the bottom is the last row only once all rows are fetched, and processing
    // events lets the view paint there inside the timing.
    QAbstractItemModel* model = view->model();
    while (model->canFetchMore({}))
        model->fetchMore({});
    view->scrollToBottom();
    QApplication::processEvents();
}

// Preparing and binding happen inside the loop, so each timed pass carries the full cost of the
// statement, not the stepping alone.
void stepThrough(benchmark::State& bench, db::TF_DataModule& dm, const QString& sql, const db::Params& params)
{
    // Declared outside the loop so that the counter can report the last pass, and reset in each
    // pass so that the passes do not add up.
    int rows = 0;
    for (auto _ : bench) {
        db::Statement st(dm.ADOConn, sql);
        st.bind(params);
        rows = 0;
        while (st.step())
            ++rows;
        benchmark::DoNotOptimize(rows);
    }
    bench.counters["rows"] = rows;
}

// The window shown over and over (hidden between, untimed), with the grid `whole` scrolled to
// its end when given; `rows` counts what it read.
void openRepeatedly(benchmark::State& bench, QDialog& w, QTableView* whole, const std::function<int()>& rows)
{
    // The caller builds the window beforehand, so its construction is left out of the figure; what
    // is timed is showing, painting, the optional scrolling and the row count.
    for (auto _ : bench) {
        // show() returns at once, unlike exec(), so events are processed here to let the window's
        // pending work and painting fall inside the timing.
        w.show();
        QApplication::processEvents();
        if (whole)
            scrollThrough(whole);
        benchmark::DoNotOptimize(rows());
        // Hiding is needed because show() on a window already visible does nothing, and the next
        // pass would then measure nothing.
        bench.PauseTiming();
        w.hide();
        bench.ResumeTiming();
    }
    bench.counters["rows"] = rows();
}

// A picker's list read by its query over and over.
void readList(benchmark::State& bench, db::TF_DataModule& dm, const common::documents::PickerVariant& variant,
              const common::documents::GoodsQuery& q)
{
    // One list serves all passes and is built before the timing, which leaves only the query and
    // the filling of the list in the figure.
    common::documents::GoodsList list(variant.listColumns());
    for (auto _ : bench) {
        q.load(list, dm.ADOConn);
        benchmark::DoNotOptimize(list.count());
    }
    bench.counters["rows"] = list.count();
}

// ---- the maintenance records window ------------------------------------------------------------

void maintenanceWindow(benchmark::State& bench, bool whole)
{
    // A null grid means no scrolling, which is the whole difference between the first-screen and
    // whole-list figures. The lambda may hold `w` by reference because openRepeatedly calls it
    // only before returning.
    MaintenanceBooks& d = maintenanceBooks();
    stock::TF_Yhjl w(*d.dm, d.state);
    openRepeatedly(bench, w, whole ? w.cxGrid1 : nullptr, [&w] { return w.allGoods().count(); });
}

void BM_MaintenanceWindowFirstScreen(benchmark::State& bench)
{
    maintenanceWindow(bench, false);
}
// The pass count is fixed at five instead of being left to the library, and the wall clock is
// reported, so time spent waiting counts as well as processor time.
BENCHMARK(BM_MaintenanceWindowFirstScreen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_MaintenanceWindowWholeList(benchmark::State& bench)
{
    maintenanceWindow(bench, true);
}
BENCHMARK(BM_MaintenanceWindowWholeList)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Both the list reading and its reference line take their query from here, so they run the same
// statement. The warehouse is the one that every batch of the fixture was put in.
common::documents::GoodsQuery batchList()
{
    common::documents::DocContext doc;
    doc.warehouseCode = QStringLiteral("100001");
    return stock::maintenancePickerVariant().goodsQuery(maintenanceBooks().state, doc, {});
}

void BM_MaintenanceBatchListRead(benchmark::State& bench)
{
    readList(bench, *maintenanceBooks().dm, stock::maintenancePickerVariant(), batchList());
}
BENCHMARK(BM_MaintenanceBatchListRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_ReferenceBatchListStepped(benchmark::State& bench)
{
    const common::documents::GoodsQuery q = batchList();
    stepThrough(bench, *maintenanceBooks().dm, q.statement(), q.params);
}
BENCHMARK(BM_ReferenceBatchListStepped)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// ---- the maintenance query ---------------------------------------------------------------------

void maintenanceQuery(benchmark::State& bench, bool whole)
{
    // Same scheme as the records window, but the rows are counted from the detail data behind the
    // grid.
    MaintenanceBooks& d = maintenanceBooks();
    stock::TF_Yhcx w(*d.dm, d.state);
    openRepeatedly(bench, w, whole ? w.detailGrid->view() : nullptr, [&w] { return w.detail().recordCount(); });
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
    // The range spans every date given to the records, so the date limits leave none of them out.
    stock::MaintenanceSearch s;
    s.from = QStringLiteral("2024-06-01");
    s.to = QStringLiteral("2024-06-30");
    const common::documents::Query q = stock::maintenanceDetailQuery(maintenanceBooks().state, s);
    stepThrough(bench, *maintenanceBooks().dm, q.first, q.second);
}
BENCHMARK(BM_ReferenceRecordQueryStepped)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// ---- the sales books: 1,000,000 sale lines and 100,000 quotations ----------------------------

constexpr int kSoldGoods = 10000;
// The inserts below repeat this as a literal 1000, and kSoldGoods as 10000, so a change here has
// to be made in the SQL too.
constexpr int kCustomers = 1000;
constexpr int kSales = 100000;
constexpr int kLinesPerSale = 10;
constexpr int kQuotations = 100000;
// The code given to row i=0 of the customer insert, the one row that gets kh_default=1.
const QString kServed = QStringLiteral("200000");   // the default customer, one of the 1,000

// The served customer gets sales 0, 1000, 2000 and so on: 100 sales, all with status 1 because
// i%10 is 0. Their 1,000 lines fall on ten products, since (i*7)%10000 comes to 0, 7, 14 up to 63
// in each of them.
struct SalesBooks {
    SalesBooks()
    {
        dm = &base.dm();
        fillSeries(*dm,
                   "insert into jxc_goods (g_sn, g_name, g_jm, dw_name, gg_name, gc_sn, g_sccs, g_jj, g_sj, g_jy) "
                   "select 10000000+i, '一次性使用无菌注射器'||i, 'YCXSYWJZSQ'||i, '支', '5ml', '1000', "
                   "'康华医疗器械有限公司', 9.5, 12, 0 from n",
                   kSoldGoods);
        // Clears the flag on customers already present, so that customer 200000 is the only
        // default once the next insert is done.
        dm->execSql(QStringLiteral("update jxc_khxx set kh_default=0"));
        fillSeries(*dm,
                   "insert into jxc_khxx (kh_sn, kh_name, kh_jm, kh_forbid, kh_default, kt_sn, ck_sn) "
                   "select 200000+i, '华康医院'||i, 'HKYY'||i, 0, case when i=0 then 1 else 0 end, '1000', '-1' from n",
                   kCustomers);
        // Sales to every customer in turn, one in ten pending.
        fillSeries(*dm,
                   "insert into jxc_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_status, a_name) "
                   "select 'XS'||(1000000+i), 200000+i%1000, '100001', '2024-06-01', "
                   "case when i%10=9 then 0 else 1 end, 'admin' from n",
                   kSales);
        fillSeries(*dm,
                   "insert into jxc_lsxssp (gl_djh, g_sn, ls_sl, ls_zsl, t_ph, t_yxq, t_scrq, t_mjph, a_name) "
                   "select 'XS'||(1000000+i/10), 10000000+(i*7)%10000, 1+i%3, 1+i%3, 'P'||(i%5), '2027-06', "
                   "'2024-01-01', 'M1', 'admin' from n",
                   kSales * kLinesPerSale);
        // Product and customer both come from i, so a pair returns every 10,000 rows, ten times in
        // all, and every date lies in June 2024.
        fillSeries(*dm,
                   "insert into jxc_khbj (g_sn, kb_bj, kh_sn, kb_bjrq, u_sn, a_name, kb_note) "
                   "select 10000000+i%10000, 11.5, 200000+i%1000, '2024-06-'||substr('0'||(1+i%30), -2), '100001', "
                   "'admin', '含税' from n",
                   kQuotations);
        dm->execSql(QStringLiteral("analyze"));
        dm->setClock(std::make_unique<db::FixedClock>(QDateTime(QDate(2024, 6, 30), QTime(12, 0))));
        setOperator(state);
    }
    bench::BenchDatabase base;
    db::TF_DataModule* dm;
    common::RunState state;
};

SalesBooks& salesBooks()
{
    static SalesBooks d;
    return d;
}

// ---- the goods sold to a customer ----------------------------------------------------------------

void BM_ServiceWindowOpens(benchmark::State& bench)
{
    // No customer is handed to the window here; the fixture only sees to it that there is a single
    // default one.
    SalesBooks& d = salesBooks();
    sales::TF_Fwjl w(*d.dm, d.state);
    openRepeatedly(bench, w, nullptr, [&w] { return w.allGoods().count(); });
}
BENCHMARK(BM_ServiceWindowOpens)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Shared by the list reading and its reference line, with the customer fixed to kServed in place
// of a choice made in the window.
common::documents::GoodsQuery soldGoods()
{
    common::documents::DocContext doc;
    doc.partyCode = kServed;
    return sales::servicePickerVariant().goodsQuery(salesBooks().state, doc, {});
}

void BM_ServiceGoodsRead(benchmark::State& bench)
{
    readList(bench, *salesBooks().dm, sales::servicePickerVariant(), soldGoods());
}
BENCHMARK(BM_ServiceGoodsRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_ReferenceServiceGoodsStepped(benchmark::State& bench)
{
    const common::documents::GoodsQuery q = soldGoods();
    stepThrough(bench, *salesBooks().dm, q.statement(), q.params);
}
BENCHMARK(BM_ReferenceServiceGoodsStepped)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// ---- the quotation page ------------------------------------------------------------------------

void quotationWindow(benchmark::State& bench, bool whole)
{
    // Only the customer side of the page is scrolled and counted, matching the side its reference
    // statement asks for.
    SalesBooks& d = salesBooks();
    sales::TF_Bjgl w(*d.dm, d.state);
    openRepeatedly(bench, w, whole ? w.customers->grid()->view() : nullptr,
                   [&w] { return w.customers->rows().recordCount(); });
}

void BM_QuotationPageFirstScreen(benchmark::State& bench)
{
    quotationWindow(bench, false);
}
BENCHMARK(BM_QuotationPageFirstScreen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_QuotationPageWholeList(benchmark::State& bench)
{
    quotationWindow(bench, true);
}
BENCHMARK(BM_QuotationPageWholeList)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_ReferenceQuotationPageStepped(benchmark::State& bench)
{
    const common::documents::Query q =
        sales::quotationQuery(sales::QuoteSide::Customer, {QStringLiteral("2024-06-01"), QStringLiteral("2024-06-30")});
    stepThrough(bench, *salesBooks().dm, q.first, q.second);
}
BENCHMARK(BM_ReferenceQuotationPageStepped)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

// The platform has to be set before QApplication is constructed, because Qt loads its platform
// plugin then; the call also replaces a value set outside. The application must exist before any
// window, and the fixtures are built later, while the benchmarks run.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
