// Figures of the purchase browser on 1,000,000 ledger rows of about 100,000 approved receipts
// and returns over 2023 and 2024 (ten rows a document, 100,000 goods, 1,000 suppliers): the
// documents view of one month, the detail view of one month and the product summary over a
// year. The targets are 1 s for the documents of a month and 2 s for the summary of a year.
// CORVANE_BENCH_DB=postgresql takes the figures on the server.

#include "bench/bench_database.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "purchasing/purchase_query.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

constexpr int kGoods = 100000;
constexpr int kDocuments = 100000;
constexpr int kRowsPerDocument = 10;
constexpr int kSuppliers = 1000;

struct Database {
    Database()
    {
        dm = &base.dm();
        // Runs an insert over n(i) = 0, 1, 2 and so on up to and including the first bound value,
        // which is why callers pass a count less one. That value has to stand first in params,
        // since the placeholder of the recursion comes before those in sql.
        const auto series = [&](const QString& sql, const db::Params& params) {
            dm->execSql(QStringLiteral("with recursive n(i) as (select 0 union all select i+1 from n where i<?) ") + sql,
                        params);
        };
        series(QStringLiteral("insert into jxc_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_forbid) "
                              "select 'G'||i, '供货商'||i, 'GHS'||i, 0 from n"),
               {kSuppliers - 1});
        series(QStringLiteral("insert into jxc_goods (g_sn, g_name, g_jm, dw_name, gc_sn, g_jj, g_jy) "
                              "select 10000000+i, '医用商品'||i, 'YYSP', '个', '1000', 8, 0 from n"),
               {kGoods - 1});
        // Every tenth document a return; the date runs over 2023 and 2024, 28 days a month.
        const auto day = [](const char* i) {
            // Builds the SQL for a date from the column named by i: with i = 5 it gives
            // 2024-06-01. Year and month share the parity of i, so 2023 holds the odd months and
            // 2024 the even ones; a period chosen below has to fit that. The two digits are cut by
            // length, '06' from position 1 and '012' from position 2, because a negative start
            // does not count from the end on every database. arg() fills just the lowest marker,
            // %1, and leaves %2, %12 and %28 as modulo operators.
            return QStringLiteral("case when %1%2=0 then '2023' else '2024' end||'-'||substr('0'||(1+%1%12), length('0'||(1+%1%12))-1)||'-'||"
                                  "substr('0'||(1+(%1/24)%28), length('0'||(1+(%1/24)%28))-1)")
                .arg(QString::fromLatin1(i));
        };
        // A receipt and its ledger rows are joined by arithmetic alone: number, supplier and date
        // use the same formulas on i here as on d in the ledger insert, so they have to be changed
        // together.
        series(QStringLiteral("insert into jxc_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, u_sn, a_name, j_yfje, j_sfje, j_yhje, "
                              "j_hkje, j_status, j_th, j_checker, j_chkrq, j_note) select 'CJ'||(10000000+i), 'G'||(i%?), "
                              "'100001', %1, '100001', 'admin', 100, 60, 0, 0, 1, 0, 'admin', %1, '备注'||i "
                              "from n where i%10<>9")
                   .arg(day("i")),
               {kDocuments - 1, kSuppliers});
        series(QStringLiteral("insert into jxc_thd (gl_djh, ghs_sn, ck_sn, th_thrq, u_sn, a_name, th_yfje, th_sfje, th_hkje, "
                              "th_status, th_checker, th_chkrq, th_note) select 'CT'||(10000000+i), 'G'||(i%?), "
                              "'100001', %1, '100001', 'admin', -100, -100, 0, 1, 'admin', %1, '' from n where i%10=9")
                   .arg(day("i")),
               {kDocuments - 1, kSuppliers});
        // Ledger row i belongs to document d = i/10: row 95 is in document 9, a return, so it
        // becomes 'ct', CT10000009, quantity -1 and amount -8. The bound values follow the
        // placeholders in text order, with the two row counts of the inner select last. Both texts
        // go into one arg() call; a second call would take the %2 inside the date expression for
        // its marker.
        series(QStringLiteral("insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, gl_chkrq, g_sn, g_name, dw_name, gl_dj, "
                              "gl_sl, gl_je, gl_taxje, gl_zje, ghs_sn, ghs_name, ck_sn, ck_name, a_name, gl_note) "
                              "select case when d%10=9 then 'ct' else 'cj' end, %2, %1, %1, 10000000+i%?, '医用商品', '个', "
                              "8, s, 8*s, 0, 8*s, 'G'||(d%?), '供货商'||(d%?), '100001', '默认仓库', 'admin', '' "
                              "from (select i, i/? as d, case when (i/?)%10=9 then -1 else 1 end as s from n) r")
                   .arg(day("d"), QStringLiteral("case when d%10=9 then 'CT' else 'CJ' end||(10000000+d)")),
               {kDocuments * kRowsPerDocument - 1, kGoods, kSuppliers, kSuppliers, kRowsPerDocument, kRowsPerDocument});
        // Has to follow the inserts, so that the planner's statistics describe the full tables.
        if (!base.onServer())
            dm->execSql(QStringLiteral("analyze"));
        state.curOperatorName = QStringLiteral("admin");
        state.curOperatorCode = QStringLiteral("100001");
        state.curRoleCode = QStringLiteral("100001");
    }
    bench::BenchDatabase base;
    db::TF_DataModule* dm;
    common::RunState state;
};

Database& database()
{
    // Filled on the first call and shared by the benchmarks after that. They reach it before their
    // timing loop starts, so the load is not in the figures.
    static Database d;
    return d;
}

purchasing::BrowseFilter period(const QDate& from, const QDate& to)
{
    purchasing::BrowseFilter f;
    f.from = from;
    f.to = to;
    return f;
}

void run(benchmark::State& bench, const purchasing::BrowseQuery& query)
{
    Database& d = database();
    db::Dataset& rows = d.dm->query(u"QueryTmp");
    for (auto _ : bench) {
        // Each pass reopens the same named dataset; the count read after the loop is therefore
        // that of the last pass.
        d.dm->openQuery(rows, query.first, query.second);
        benchmark::DoNotOptimize(rows.recordCount());
    }
    bench.counters["rows"] = rows.recordCount();
}

void BM_DocumentsOfAMonth(benchmark::State& bench)
{
    // June 2024 takes the documents with i % 12 = 5, which are 8,333 of the 100,000.
    run(bench, purchasing::browseDocuments(database().state, period(QDate(2024, 6, 1), QDate(2024, 6, 30))));
}
// Wall time is reported, because CPU time of this process would leave out waiting for the disk or
// the server.
BENCHMARK(BM_DocumentsOfAMonth)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_DetailOfAMonth(benchmark::State& bench)
{
    run(bench, purchasing::browseDetail(database().state, period(QDate(2024, 6, 1), QDate(2024, 6, 30))));
}
BENCHMARK(BM_DetailOfAMonth)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_SummaryOfAYear(benchmark::State& bench)
{
    // 2024 has the documents with odd i: 50,000 of them with 500,000 ledger rows, spread over
    // 50,000 goods with ten rows each.
    run(bench, purchasing::browseSummary(database().state, period(QDate(2024, 1, 1), QDate(2024, 12, 31))));
}
BENCHMARK(BM_SummaryOfAYear)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
