// Figures of the quotation and after-sales service windows on large data: "售后服务管理" opening
// on a customer of 1,000 among 1,000,000 sale lines (the goods he bought, read and shown), and
// "报价管理" opening on a month of 100,000 customer quotations (the first screen and the whole
// list scrolled through). Beside each the reference line: the same statement stepped through
// without keeping its rows. The aims are 300 ms for the goods sold and 1 s for the page.
// CORVANE_BENCH_DB=postgresql takes the figures on the server.

#include "bench/bench_database.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "sales/quotations.h"
#include "sales/service_records.h"
#include "sales/windows/quotation_window.h"
#include "sales/windows/service_entry.h"
#include "ui/data_grid.h"

#include <QApplication>
#include <QTableView>
#include <benchmark/benchmark.h>

namespace {

// The inserts below repeat some of these counts as literals (i%10000 for goods, i%1000 for
// customers, i/10 for lines per sale), so a new value here has to be carried into the SQL too.
constexpr int kGoods = 10000;
constexpr int kCustomers = 1000;
constexpr int kSales = 100000;
constexpr int kLinesPerSale = 10;
constexpr int kQuotations = 100000;
const QString kServed = QStringLiteral("200000");   // the default customer, one of the 1,000

struct Database {
    Database()
    {
        dm = &base.dm();
        // Runs sql over i = 0 to count - 1. The text holds Chinese names in a narrow literal, so
        // it is read as UTF-8.
        const auto series = [&](const char* sql, int count) {
            dm->execSql(QStringLiteral("with recursive n(i) as (select 0 union all select i+1 from n where i<?) ") +
                            QString::fromUtf8(sql),
                        {count - 1});
        };
        series("insert into jxc_goods (g_sn, g_name, g_jm, dw_name, gg_name, gc_sn, g_sccs, g_jj, g_sj, g_jy) "
               "select 10000000+i, '一次性使用无菌注射器'||i, 'YCXSYWJZSQ'||i, '支', '5ml', '1000', "
               "'康华医疗器械有限公司', 9.5, 12, 0 from n",
               kGoods);
        // Clears the default mark on customers already there, so that the one inserted with i = 0
        // is the only default.
        dm->execSql(QStringLiteral("update jxc_khxx set kh_default=0"));
        series("insert into jxc_khxx (kh_sn, kh_name, kh_jm, kh_forbid, kh_default, kt_sn, ck_sn) "
               "select 200000+i, '华康医院'||i, 'HKYY'||i, 0, case when i=0 then 1 else 0 end, '1000', '-1' from n",
               kCustomers);
        // Sales to every customer in turn, one in ten pending.
        series("insert into jxc_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_status, a_name) "
               "select 'XS'||(1000000+i), 200000+i%1000, '100001', '2024-06-01', case when i%10=9 then 0 else 1 end, "
               "'admin' from n",
               kSales);
        series("insert into jxc_lsxssp (gl_djh, g_sn, ls_sl, ls_zsl, t_ph, t_yxq, t_scrq, t_mjph, a_name) "
               "select 'XS'||(1000000+i/10), 10000000+(i*7)%10000, 1+i%3, 1+i%3, 'P'||(i%5), '2027-06', '2024-01-01', "
               "'M1', 'admin' from n",
               kSales * kLinesPerSale);
        // Days run from 01 to 30 with i % 30, so all 100,000 quotations lie in June 2024, the
        // month the reference query asks for.
        series("insert into jxc_khbj (g_sn, kb_bj, kh_sn, kb_bjrq, u_sn, a_name, kb_note) "
               "select 10000000+i%10000, 11.5, 200000+i%1000, '2024-06-'||substr('0'||(1+i%30), -2), '100001', "
               "'admin', '含税' from n",
               kQuotations);
        dm->execSql(QStringLiteral("analyze"));
        // Holds the time at the last day of the month that has the quotations, so that code
        // reading this clock does not depend on the day the benchmark is run.
        dm->setClock(std::make_unique<db::FixedClock>(QDateTime(QDate(2024, 6, 30), QTime(12, 0))));
        state.curOperatorName = QStringLiteral("admin");
        state.curOperatorCode = QStringLiteral("100001");
        state.curRoleCode = QStringLiteral("100001");
        state.quantityDecimals = 2;
        state.amountDecimals = 2;
        state.canSeeCostPrice = true;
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

void stepThrough(benchmark::State& bench, const QString& sql, const db::Params& params)
{
    Database& d = database();
    int rows = 0;
    for (auto _ : bench) {
        // Preparing and binding are inside the timed loop, so the reference includes them as well
        // as the stepping. No column is read.
        db::Statement st(d.dm->ADOConn, sql);
        st.bind(params);
        // Reset in each pass, so the counter shows the rows of one pass and not their sum.
        rows = 0;
        while (st.step())
            ++rows;
        benchmark::DoNotOptimize(rows);
    }
    bench.counters["rows"] = rows;
}

// ---- the goods sold to a customer ----------------------------------------------------------------

void BM_ServiceWindowOpens(benchmark::State& bench)
{
    Database& d = database();
    // The window is built once, outside the timing; what is measured is showing it.
    sales::TF_Fwjl w(*d.dm, d.state);
    for (auto _ : bench) {
        w.show();
        // show() leaves layout and painting to posted events; without handling them here the
        // measurement would end before the window is drawn.
        QApplication::processEvents();
        benchmark::DoNotOptimize(w.allGoods().count());
        // Hiding is kept out of the figure, but it is needed: show() on a window that is still
        // visible would not be an opening.
        bench.PauseTiming();
        w.hide();
        bench.ResumeTiming();
    }
    bench.counters["rows"] = w.allGoods().count();
}
BENCHMARK(BM_ServiceWindowOpens)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

common::documents::GoodsQuery soldGoods()
{
    // Only the customer is set. The read and its reference both take their query from here, so
    // they run the same statement with the same values and differ in whether the rows are kept.
    common::documents::DocContext doc;
    doc.partyCode = kServed;
    return sales::servicePickerVariant().goodsQuery(database().state, doc, {});
}

void BM_ServiceGoodsRead(benchmark::State& bench)
{
    // Building the query calls database(), so the tables are filled before the loop begins.
    const common::documents::GoodsQuery q = soldGoods();
    common::documents::GoodsList list(sales::servicePickerVariant().listColumns());
    for (auto _ : bench) {
        q.load(list, database().dm->ADOConn);
        benchmark::DoNotOptimize(list.count());
    }
    bench.counters["rows"] = list.count();
}
BENCHMARK(BM_ServiceGoodsRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_ReferenceServiceGoodsStepped(benchmark::State& bench)
{
    const common::documents::GoodsQuery q = soldGoods();
    stepThrough(bench, q.statement(), q.params);
}
BENCHMARK(BM_ReferenceServiceGoodsStepped)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// ---- the quotation page ------------------------------------------------------------------------

void quotationWindow(benchmark::State& bench, bool whole)
{
    Database& d = database();
    sales::TF_Bjgl w(*d.dm, d.state);
    for (auto _ : bench) {
        w.show();
        QApplication::processEvents();
        if (whole) {
            QTableView* view = w.customers->grid()->view();
            // The model hands out its rows in portions, so they are fetched until none are left.
            // This has to come before the scrolling, which can only reach the rows the model has
            // by then.
            while (view->model()->canFetchMore({}))
                view->model()->fetchMore({});
            view->scrollToBottom();
            // Handles the events caused by scrolling, so that drawing the end of the list is timed
            // too.
            QApplication::processEvents();
        }
        benchmark::DoNotOptimize(w.customers->rows().recordCount());
        bench.PauseTiming();
        w.hide();
        bench.ResumeTiming();
    }
    bench.counters["rows"] = w.customers->rows().recordCount();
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
    // The dates are fixed text and have to stay in the month of the generated quotations and of
    // the fixed clock, or the reference would cover other rows than the window.
    const common::documents::Query q =
        sales::quotationQuery(sales::QuoteSide::Customer, {QStringLiteral("2024-06-01"), QStringLiteral("2024-06-30")});
    stepThrough(bench, q.first, q.second);
}
BENCHMARK(BM_ReferenceQuotationPageStepped)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    // Has to be set before QApplication is constructed, since the platform plugin is chosen there.
    // It lets the windows be shown and painted on a machine without a display, and it replaces a
    // value already set in the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
