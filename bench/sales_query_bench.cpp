// Figures of the sales and returns query on 1,000,000 ledger rows of about 100,000 approved
// sales and returns over 2023 and 2024 (ten rows a document, 100,000 goods, 1,000 customers):
// the documents view and the details view of one month, and the chart over a year. The
// targets are 1 s for each view of a month and 2 s for the chart. CORVANE_BENCH_DB=postgresql
// takes the figures on the server.

#include "common/run_state.h"
#include "bench/bench_database.h"
#include "db/data_module.h"
#include "sales/sales_query.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

// The sizes multiply: 100,000 documents of ten rows make 1,000,000 ledger rows, so each product
// occurs in ten of them and each customer has 100 documents. They reach the SQL as bound values,
// except for the rule that every tenth document is a return, which is written into the statements.
constexpr int kGoods = 100000;
constexpr int kDocuments = 100000;
constexpr int kRowsPerDocument = 10;
constexpr int kCustomers = 1000;

// Headers and ledger rows are inserted separately but worked out from the same document number, so
// number, date, customer and kind agree without a lookup.
struct Database {
    Database()
    {
        dm = &base.dm();
        // Unlike a row count, the first parameter is the last value of i, hence the "- 1" in every
        // call. The remaining values follow in the order their placeholders stand in the text.
        const auto series = [&](const char* sql, const db::Params& params) {
            dm->execSql(QStringLiteral("with recursive n(i) as (select 0 union all select i+1 from n where i<?) ") +
                            QString::fromUtf8(sql),
                        params);
        };
        series("insert into jxc_khxx (kh_sn, kh_name, kh_jm, kh_tele) select 'K'||i, '客户'||i, 'KH'||i, '0571'||i from n",
               {kCustomers - 1});
        series("insert into jxc_goods (g_sn, g_name, g_jm, dw_name, gc_sn, g_jj, g_jy) "
               "select 10000000+i, '医用商品'||i, 'YYSP', '个', '1000', 8, 0 from n",
               {kGoods - 1});
        // Every tenth document a return; the date runs over 2023 and 2024, 28 days a month.
        const auto day = [](const char* i) {
            // arg() replaces only the lowest marker, %1, so %2, %12 and %28 survive as SQL
            // remainders. Taking the text from length-1 keeps the last two characters: '06' stays
            // '06' and '012' becomes '12'. For i=29 the year is 2024, the month 1+29%12=6 and the
            // day 1+1=2, giving 2024-06-02.
            return QStringLiteral("case when %1%2=0 then '2023' else '2024' end||'-'||substr('0'||(1+%1%12), length('0'||(1+%1%12))-1)||'-'||"
                                  "substr('0'||(1+(%1/24)%28), length('0'||(1+(%1/24)%28))-1)")
                .arg(QString::fromLatin1(i));
        };
        series(QStringLiteral("insert into jxc_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, u_sn, a_name, ls_yfje, ls_sfje, ls_yhje, "
                              "ls_hkje, ls_status, ls_checker, ls_chkrq, ls_note) select 'XS'||(10000000+i), 'K'||(i%?), "
                              "'100001', %1, '100001', 'admin', 100, 60, 0, 0, 1, 'admin', %1, '备注'||i from n where i%10<>9")
                   .arg(day("i"))
                   .toUtf8()
                   .constData(),
               {kDocuments - 1, kCustomers});
        // Takes the numbers the sales insert skipped, so the two share one series without overlap:
        // i=9 is return XT10000009 of customer K9, dated 2024-10-01.
        series(QStringLiteral("insert into jxc_xsthd (gl_djh, kh_sn, ck_sn, th_xsrq, u_sn, a_name, th_yfje, th_sfje, th_hkje, "
                              "th_status, th_checker, th_chkrq, th_note) select 'XT'||(10000000+i), 'K'||(i%?), "
                              "'100001', %1, '100001', 'admin', -100, -100, 0, 1, 'admin', %1, '' from n where i%10=9")
                   .arg(day("i"))
                   .toUtf8()
                   .constData(),
               {kDocuments - 1, kCustomers});
        // Row i belongs to document d=i/10, and s turns the amounts of a return negative: i=95
        // gives d=9, amount -10, cost -8 and profit -2. Ten rows add up to the 100 or -100 in the
        // header. Both texts must go in through one arg() call, as a second call would replace the
        // %2 inside the date expression.
        series(QStringLiteral("insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, gl_chkrq, g_sn, g_name, dw_name, gl_dj, "
                              "gl_dzl, gl_cbj, gl_sl, gl_je, gl_taxje, gl_zje, gl_zcb, gl_lr, ghs_sn, ghs_name, ck_sn, "
                              "ck_name, u_name, a_name, gl_note) "
                              "select case when d%10=9 then 'xt' else 'xs' end, %2, %1, %1, 10000000+i%?, '医用商品', '个', "
                              "10, 1, 8, s, 10*s, 0, 10*s, 8*s, 2*s, 'K'||(d%?), '客户'||(d%?), '100001', '默认仓库', "
                              "'默认员工', 'admin', '' "
                              "from (select i, i/? as d, case when (i/?)%10=9 then -1 else 1 end as s from n) r")
                   .arg(day("d"), QStringLiteral("case when d%10=9 then 'XT' else 'XS' end||(10000000+d)"))
                   .toUtf8()
                   .constData(),
               {kDocuments * kRowsPerDocument - 1, kGoods, kCustomers, kCustomers, kRowsPerDocument, kRowsPerDocument});
        // Runs after the last insert so that the planner's statistics describe the full tables; on
        // the server this step is left out.
        if (!base.onServer())
            dm->execSql(QStringLiteral("analyze"));
        state.curOperatorName = QStringLiteral("admin");
        state.curOperatorCode = QStringLiteral("100001");
        state.curRoleCode = QStringLiteral("100001");
    }
    // Owns the data module behind `dm`, and is declared first so that it is destroyed last.
    bench::BenchDatabase base;
    db::TF_DataModule* dm;
    common::RunState state;
};

Database& database()
{
    static Database d;
    return d;
}

// June 2024 holds the documents with i%12=5, which are 8,333 documents and 83,330 ledger rows. The
// date formula puts even months in 2024 and odd ones in 2023, so another month chosen here needs a
// matching year to find any rows.
sales::SalesQuerySearch month()
{
    sales::SalesQuerySearch s;
    s.from = QDate(2024, 6, 1);
    s.to = QDate(2024, 6, 30);
    return s;
}

// The callers build the query before this is entered, so only opening it and counting its rows are
// timed. The one named dataset is opened again in each pass, and the counter shows the last
// result.
void run(benchmark::State& bench, const common::documents::Query& query)
{
    Database& d = database();
    db::Dataset& rows = d.dm->query(u"QueryTmp");
    for (auto _ : bench) {
        d.dm->openQuery(rows, query.first, query.second);
        benchmark::DoNotOptimize(rows.recordCount());
    }
    bench.counters["rows"] = rows.recordCount();
}

void BM_DocumentsOfAMonth(benchmark::State& bench)
{
    run(bench, sales::documentListQuery(database().state, month()));
}
BENCHMARK(BM_DocumentsOfAMonth)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_DetailsOfAMonth(benchmark::State& bench)
{
    run(bench, sales::detailQuery(database().state, month()));
}
BENCHMARK(BM_DetailsOfAMonth)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The details as the query's grid reads them: in the background over a second connection,
// the first screen alone (what the window waits for), and the reference line, the engine
// stepping the same statement to its end.
void BM_DetailsOfAMonthStreamed(benchmark::State& bench)
{
    // Uses a dataset of its own instead of the shared QueryTmp. The final true reads to the end;
    // the next benchmark passes false and differs in nothing else.
    Database& d = database();
    const auto [sql, params] = sales::detailQuery(d.state, month());
    db::Dataset rows(QStringLiteral("details"), d.dm->ADOConn);
    bench::readAsGrid(bench, rows, sql, params, true);
}
BENCHMARK(BM_DetailsOfAMonthStreamed)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_DetailsOfAMonthFirstScreen(benchmark::State& bench)
{
    Database& d = database();
    const auto [sql, params] = sales::detailQuery(d.state, month());
    db::Dataset rows(QStringLiteral("details"), d.dm->ADOConn);
    bench::readAsGrid(bench, rows, sql, params, false);
}
BENCHMARK(BM_DetailsOfAMonthFirstScreen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_DetailsOfAMonthStatement(benchmark::State& bench)
{
    // The text and its values are fetched once, ahead of the loop, so the passes time the engine's
    // work alone.
    Database& d = database();
    const auto [sql, params] = sales::detailQuery(d.state, month());
    for (auto _ : bench)
        benchmark::DoNotOptimize(bench::stepThrough(d.dm->ADOConn, sql, params));
}
BENCHMARK(BM_DetailsOfAMonthStatement)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_DetailsOfAMonthFirstRowsStatement(benchmark::State& bench)
{
    Database& d = database();
    const auto [sql, params] = sales::detailQuery(d.state, month());
    for (auto _ : bench)
        benchmark::DoNotOptimize(bench::stepThroughFirstRows(bench, d.dm->ADOConn, sql, params));
}
BENCHMARK(BM_DetailsOfAMonthFirstRowsStatement)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_SummaryOfAMonth(benchmark::State& bench)
{
    run(bench, sales::goodsSummaryQuery(database().state, month()));
}
BENCHMARK(BM_SummaryOfAMonth)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ChartOfAYear(benchmark::State& bench)
{
    // The year takes in every odd document number: 50,000 documents, among them all 10,000
    // returns.
    sales::SalesQuerySearch s;
    s.from = QDate(2024, 1, 1);
    s.to = QDate(2024, 12, 31);
    run(bench, sales::chartQuery(database().state, s));
}
BENCHMARK(BM_ChartOfAYear)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

// No window is opened here, so QCoreApplication is enough. The database is filled when the first
// benchmark asks for it, after the application exists.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
