// Figures of opening stock, counts and the stock query on large data: the bulk opening of
// 100,000 products in one warehouse, the approval of a count of 2,000 lines (1,000 products in
// two batches each) over a ledger of 1,000,000 rows, and over 100,000 products with 1,000,000
// ledger rows the stock list, the stock at a date, the reconciliation list and a full
// recompute that finds nothing to change; a transfer of 20 lines approved on 1,000,000 ledger rows.
// The lists are read as their windows read them (the first screen at once, the rest in the
// background), each beside its reference line, the engine's own time for the statement.

#include "bench/bench_database.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "stock/opening_stock.h"
#include "stock/stock_count.h"
#include "stock/stock_query.h"
#include "stock/stock_repair.h"
#include "stock/transfer.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

// The benchmarks that write (bulk opening, count, transfer) each build their own Database, because
// an approval or opening changes the stock it runs on. Inside their loops the clock is paused
// while the next document is inserted, so the figure covers the stock call and not its
// preparation. The reading benchmarks share one LedgerDatabase, built at the first call of
// ledgerDatabase() and before their timed loops. They fetch a statement with its parameters from
// the stock functions and run it either through a Dataset or straight on the connection. Where the
// data fixes the expected result, a wrong one marks the run as failed.
constexpr int kGoods = 100000;
constexpr int kCounted = 1000;
constexpr int kLedgerRows = 1000000;
const QString kWarehouse = QStringLiteral("100001");

// The set-up recompute and the timed one both work with these settings, through the copy in
// LedgerDatabase. Giving them different decimals could make the timed run find figures to rewrite.
common::RunState settings()
{
    common::RunState s;
    s.curOperatorName = QStringLiteral("admin");
    s.amountDecimals = 2;
    s.quantityDecimals = 2;
    s.totalDecimals = 2;
    return s;
}

struct Database {
    // The recursion adds i+1 while i is below the bound, so the bound is the last index: kGoods -
    // 1 gives i = 0 to 99999, that is 100,000 goods numbered 10000000 to 10099999. The other
    // series here follow the same rule.
    Database() : dm(&base.dm())
    {
        // Generated in the database: a series of 100,000 products.
        dm->execSql(QStringLiteral(R"(
            insert into jxc_goods (g_sn, g_name, g_jm, dw_name, gc_sn, g_jj, g_pjjj, g_jy, g_kc)
            with recursive n(i) as (select 0 union all select i+1 from n where i<?)
            select 10000000+i, '医用商品'||i, 'YYSP', '个', '1000', 2.5, 2.5, 0, 0 from n)"),
                     {kGoods - 1});
    }
    // Must stay declared before dm: members are initialised in declaration order, and dm takes its
    // pointer from base.
    bench::BenchDatabase base;
    db::TF_DataModule* dm;
};

void BM_BulkOpening100000Products(benchmark::State& state)
{
    const common::RunState s = settings();
    for (auto _ : state) {
        state.PauseTiming();
        // A new database for each iteration, since the opening is measured on goods that have no
        // stock yet. Filling in the goods happens while the clock is paused.
        Database d;
        stock::BulkOpening run;
        run.warehouse = kWarehouse;
        run.quantity = 10;
        run.expiry = QStringLiteral("2026-12");
        state.ResumeTiming();
        // The return value is compared with the number of goods, so a run that skips some of them
        // is reported as an error and not as a fast time.
        if (stock::bulkOpen(*d.dm, s, run) != kGoods)
            state.SkipWithError("not every product was opened");
    }
    state.SetItemsProcessed(state.iterations() * kGoods);
}
BENCHMARK(BM_BulkOpening100000Products)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_ApproveCount2000Lines(benchmark::State& state)
{
    const common::RunState s = settings();
    Database d;
    // 1,000,000 ledger rows over the first 1,000 products, then their stock and two batches each.
    d.dm->execSql(QStringLiteral(R"(
        insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, ck_sn, gl_sl, gl_je, gl_dj, gl_pjjj, gl_kc, gl_kczje)
        with recursive n(i) as (select 0 union all select i+1 from n where i<?)
        select case when i%3=0 then 'cj' else 'xs' end, 'XS'||i, )") + bench::dayOf(QStringLiteral("i/1000"), 2019) + QStringLiteral(R"(,
               10000000+i%?, ?, case when i%3=0 then 12 else 4 end, case when i%3=0 then 48 else 38 end, 4, 4, 0, 0
        from n)"),
                  {kLedgerRows - 1, kCounted, kWarehouse});
    // The 100 in stock must equal the sum of the two batches inserted next, 50 + 50. All goods
    // numbers have eight digits, so the comparison with '10001000' picks the first 1,000 goods
    // whether it is made as text or as numbers.
    d.dm->execSql(QStringLiteral(R"(
        insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_xssl, kc_cbj)
        select g_sn, ?, 100, 100, 0, 4 from jxc_goods where g_sn<?)"),
                  {kWarehouse, QString::number(10000000 + kCounted)});
    for (const char* batch : {"A", "B"})
        d.dm->execSql(QStringLiteral(R"(
            insert into jxc_tkc (g_sn, ck_sn, t_ph, t_yxq, t_scrq, t_mjph, t_sl, t_dj)
            select g_sn, ?, ?, '2026-12', '', '', 50, 4 from jxc_goods where g_sn<?)"),
                      {kWarehouse, QString::fromLatin1(batch), QString::number(10000000 + kCounted)});
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The counter gives every iteration its own document: PD30010111000, then PD30010111001,
        // and so on.
        const QString number = QStringLiteral("PD3001011%1").arg(1000 + run++);
        d.dm->execSql(QStringLiteral(
            "insert into jxc_kcpd (gl_djh, pd_rq, ck_sn, pd_status, a_name) values (?, '2030-01-01', ?, 0, 'admin')"),
                      {number, kWarehouse});
        // The lines are read from the batches as they stand at this moment, each counted one
        // higher than its stock (50 becomes 51), so every iteration has a difference of 1 x 4 to
        // post on each line. No condition is needed on jxc_tkc: it holds just the 1,000 x 2
        // batches inserted above.
        d.dm->execSql(QStringLiteral(R"(
            insert into jxc_kcpdsp (gl_djh, g_sn, pd_sl, kc_sl, kc_zsl, pd_dj, pd_zje, a_name, t_ph, t_yxq, t_scrq, t_mjph)
            select ?, t.g_sn, t.t_sl+1, t.t_sl, t.t_sl, 4, 4, 'admin', t.t_ph, t.t_yxq, '', '' from jxc_tkc t)"),
                      {number});
        state.ResumeTiming();
        // Anything but Approved would mean that the timed call did not do the work being measured.
        if (stock::approveCount(*d.dm, s, number).result != common::documents::ApprovalOutcome::Result::Approved)
            state.SkipWithError("the count was not approved");
    }
    state.SetItemsProcessed(state.iterations() * 2 * kCounted);
}
BENCHMARK(BM_ApproveCount2000Lines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// A transfer of 20 lines dated today from the main warehouse to a second one, approved over a
// ledger of 1,000,000 rows on the first 1,000 products of the main warehouse.
void BM_ApproveTransfer20Lines(benchmark::State& state)
{
    const common::RunState s = settings();
    Database d;
    const QString branch = QStringLiteral("100002");
    // Both ends of the transfer get a warehouse record, and the next insert adds the user 100001
    // whom each transfer header names.
    d.dm->execSql(QStringLiteral("insert into jxc_ckxx (ck_sn, ck_name) values (?, '主仓库'), (?, '分仓库')"),
                  {kWarehouse, branch});
    d.dm->execSql(QStringLiteral("insert into jxc_user (u_sn, u_name, u_kc) values ('100001', '库管员', 1)"));
    d.dm->execSql(QStringLiteral(R"(
        insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, ck_sn, gl_sl, gl_je, gl_dj, gl_pjjj, gl_kc, gl_kczje)
        with recursive n(i) as (select 0 union all select i+1 from n where i<?)
        select case when i%3=0 then 'cj' else 'xs' end, 'XS'||i, )") + bench::dayOf(QStringLiteral("i/1000"), 2019) + QStringLiteral(R"(,
               10000000+i%?, ?, case when i%3=0 then 12 else 4 end, case when i%3=0 then 48 else 38 end, 4, 4, 0, 0
        from n)"),
                  {kLedgerRows - 1, kCounted, kWarehouse});
    // The stock is far above what the loop moves: five iterations of 2 per product take 10 out of
    // 100,000, so no later run is short of goods. The batch below carries the same quantity and
    // the same cost of 4.
    d.dm->execSql(QStringLiteral(R"(
        insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_xssl, kc_cbj)
        select g_sn, ?, 100000, 100000, 0, 4 from jxc_goods where g_sn<?)"),
                  {kWarehouse, QString::number(10000000 + kCounted)});
    d.dm->execSql(QStringLiteral(R"(
        insert into jxc_tkc (g_sn, ck_sn, t_ph, t_yxq, t_scrq, t_mjph, t_sl, t_dj)
        select g_sn, ?, 'A', '2026-12', '', '', 100000, 4 from jxc_goods where g_sn<?)"),
                  {kWarehouse, QString::number(10000000 + kCounted)});
    const QString today = d.dm->clock().todayText();
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Built from the data module's clock, as is the document date, plus a counter that keeps
        // the numbers of successive iterations apart.
        const QString number = QStringLiteral("DB%1%2").arg(d.dm->clock().today().toString(u"yyMMdd")).arg(10001 + run++);
        d.dm->execSql(QStringLiteral("insert into jxc_kcdbd (gl_djh, ck_out, ck_in, db_dbrq, db_status, u_sn, a_name) "
                                     "values (?, ?, ?, ?, 0, '100001', 'admin')"),
                      {number, kWarehouse, branch, today});
        // Goods 10000000 to 10000019 give the 20 lines. Each moves 2 at 4, amount 8, out of batch
        // 'A', so batch and expiry must match the row put into jxc_tkc above.
        d.dm->execSql(QStringLiteral(R"(
            insert into jxc_dbsp (gl_djh, g_sn, db_sl, db_zsl, db_dj, db_zje, db_sj, dw_name, a_name, t_ph, t_yxq, t_scrq, t_mjph)
            select ?, g_sn, 2, 2, 4, 8, 5, '个', 'admin', 'A', '2026-12', '', '' from jxc_goods
            where g_sn<? order by g_sn)"),
                      {number, QString::number(10000000 + 20)});
        state.ResumeTiming();
        if (stock::approveTransfer(*d.dm, s, number).result != stock::TransferApproval::Result::Approved)
            state.SkipWithError("the transfer was not approved");
    }
    state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_ApproveTransfer20Lines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// 100,000 products in one warehouse, ten ledger rows each over ten years, with the running
// figures the recompute writes (it runs once before the figures are taken).
struct LedgerDatabase : Database {
    LedgerDatabase()
    {
        // i/100000 numbers the ten rounds over the goods: even rounds buy 12, odd rounds sell 4. A
        // product's stock therefore runs 12, 8, 20, 16 and so on, never below zero, and ends at 5
        // x 12 - 5 x 4 = 40.
        dm->execSql(QStringLiteral(R"(
            insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, ck_sn, gl_sl, gl_je, gl_dj, gl_pjjj, gl_kc, gl_kczje)
            with recursive n(i) as (select 0 union all select i+1 from n where i<?)
            select case when i/?%2=0 then 'cj' else 'xs' end, 'CJ'||i, )") + bench::dayOf(QStringLiteral("i/300"), 2016) + QStringLiteral(R"(,
                   10000000+i%?, ?, case when i/?%2=0 then 12 else 4 end, case when i/?%2=0 then 48 else 38 end,
                   4, 4, 0, 0
            from n)"),
                    {kLedgerRows - 1, kGoods, kGoods, kWarehouse, kGoods, kGoods});
        // The 40 here and in the batch below is the ledger's closing quantity. A change to the
        // quantities above must be carried over to both, or the reconciliation benchmark will find
        // differences.
        dm->execSql(QStringLiteral(R"(
            insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_xssl, kc_cbj)
            select g_sn, ?, 40, 40, 0, 4 from jxc_goods)"),
                    {kWarehouse});
        dm->execSql(QStringLiteral(R"(
            insert into jxc_tkc (g_sn, ck_sn, t_ph, t_yxq, t_scrq, t_mjph, t_sl, t_dj)
            select g_sn, ?, 'A', '2026-12', '', '', 40, 4 from jxc_goods)"),
                    {kWarehouse});
        // Needs the ledger, stock and batch rows to be in place. The ledger rows were inserted
        // with gl_kc and gl_kczje at 0, and a timed recompute would otherwise have those figures
        // to write.
        stock::recomputeStock(*dm, s, QStringLiteral("2000-01-01"), QString());
    }
    // Although declared after the constructor, it is initialised before the constructor's body
    // runs, so the recompute there can use it.
    common::RunState s = settings();
};

LedgerDatabase& ledgerDatabase()
{
    // Built once, on the first call, and kept until the program ends. Benchmarks using it must
    // leave its figures consistent, as later ones rely on them.
    static LedgerDatabase d;
    return d;
}

// Runs the statement and reads every row as a list would.
int readAll(db::TF_DataModule& dm, const common::documents::Query& query)
{
    db::Statement st(dm.ADOConn, query.first);
    st.bind(query.second);
    int rows = 0;
    while (st.step()) {
        // Keeps the compiler from dropping the read of the column, whose value is not used
        // otherwise.
        benchmark::DoNotOptimize(st.value(0));
        ++rows;
    }
    return rows;
}

// Argument 0: the stock list of one warehouse; 1: of every warehouse.
common::documents::Query stockList(const LedgerDatabase& d, benchmark::State& state)
{
    stock::StockListFilter filter;
    // For argument 1 the warehouse stays unset. The stock rows all belong to one warehouse, so
    // both arguments must list the same 100,000 goods, which is what the callers check.
    if (state.range(0) == 0)
        filter.warehouse = kWarehouse;
    return stock::stockListQuery(d.s, filter);
}

void BM_StockList(benchmark::State& state)
{
    LedgerDatabase& d = ledgerDatabase();
    const auto [sql, params] = stockList(d, state);
    db::Dataset rows(QStringLiteral("stock"), d.dm->ADOConn);
    for (auto _ : state) {
        // The count below is that of the whole list, so the time includes the rows that arrive in
        // the background. That is also why real time is used: the CPU time of the calling thread
        // alone would miss work done elsewhere.
        bench::openStreamed(rows, sql, params, true);
        if (rows.recordCount() != kGoods)
            state.SkipWithError("not every product was listed");
    }
}
BENCHMARK(BM_StockList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_StockListFirstScreen(benchmark::State& state)
{
    LedgerDatabase& d = ledgerDatabase();
    const auto [sql, params] = stockList(d, state);
    db::Dataset rows(QStringLiteral("stock"), d.dm->ADOConn);
    // There is no loop here because the helper receives the state and runs the iterations itself.
    bench::readAsGrid(state, rows, sql, params, false);
}
BENCHMARK(BM_StockListFirstScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_StockListStatement(benchmark::State& state)
{
    LedgerDatabase& d = ledgerDatabase();
    const auto [sql, params] = stockList(d, state);
    for (auto _ : state)
        if (bench::stepThrough(d.dm->ADOConn, sql, params) != kGoods)
            state.SkipWithError("not every product was listed");
}
BENCHMARK(BM_StockListStatement)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_StockListFirstRowsStatement(benchmark::State& state)
{
    LedgerDatabase& d = ledgerDatabase();
    const auto [sql, params] = stockList(d, state);
    // Only the top rows are read, so the number cannot be checked against kGoods as in the full
    // pass.
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::stepThroughFirstRows(state, d.dm->ADOConn, sql, params));
}
BENCHMARK(BM_StockListFirstRowsStatement)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_StockAtDate(benchmark::State& state)
{
    LedgerDatabase& d = ledgerDatabase();
    stock::StockAtDateFilter filter;
    filter.warehouse = kWarehouse;
    // A date inside the ledger's span, so that there are rows both before and after it.
    filter.date = QStringLiteral("2020-06-30");
    for (auto _ : state)
        if (readAll(*d.dm, stock::stockAtDateQuery(filter)) == 0)
            state.SkipWithError("no product was listed");
}
BENCHMARK(BM_StockAtDate)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ReconciliationList(benchmark::State& state)
{
    LedgerDatabase& d = ledgerDatabase();
    const auto [sql, params] = stock::reconciliationQuery(d.s, {});
    db::Dataset rows(QStringLiteral("reconciliation"), d.dm->ADOConn);
    for (auto _ : state) {
        bench::openStreamed(rows, sql, params, true);
        // Ledger, stock and batches all say 40 per product, so an empty list is the correct result
        // here, and a single row is an error.
        if (rows.recordCount() != 0)
            state.SkipWithError("a consistent database listed a pair");
    }
}
BENCHMARK(BM_ReconciliationList)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ReconciliationStatement(benchmark::State& state)
{
    LedgerDatabase& d = ledgerDatabase();
    const auto [sql, params] = stock::reconciliationQuery(d.s, {});
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::stepThrough(d.dm->ADOConn, sql, params));
}
BENCHMARK(BM_ReconciliationStatement)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_FullRecomputeWithNothingToChange(benchmark::State& state)
{
    LedgerDatabase& d = ledgerDatabase();
    int pairs = 0;
    for (auto _ : state)
        stock::recomputeStock(*d.dm, d.s, QStringLiteral("2000-01-01"), QString(),
                              [&pairs](int, int total) { pairs = total; });
    state.counters["pairs"] = pairs;
}
BENCHMARK(BM_FullRecomputeWithNothingToChange)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Reference: the engine reading what the recompute reads of the ledger, once.
void BM_FullRecomputeStatement(benchmark::State& state)
{
    // The statement has no condition and no order, so the figure is one plain pass over the
    // 1,000,000 rows, without sorting, calculating or comparing.
    LedgerDatabase& d = ledgerDatabase();
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::stepThrough(
            d.dm->ADOConn,
            QStringLiteral("select g_sn, ck_sn, gl_kdrq, id, gl_flag, gl_sl, gl_je, gl_dj, gl_sqsl, gl_sqje, gl_pjjj, "
                           "gl_kc, gl_kczje from jxc_goodslist"),
            {}));
}
BENCHMARK(BM_FullRecomputeStatement)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    // Created before the benchmarks run. The databases are built inside the benchmark functions,
    // hence after this object; one at namespace scope would be built before it.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
