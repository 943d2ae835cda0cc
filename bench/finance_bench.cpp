// Figures of the receivables management and the dealings over 1,000,000 party-ledger rows of
// 10,000 customers: each view of the management window (document list, summary, detail) for a
// month, as the window opens, and for all time of one customer, and the dealings list for a
// month and for one customer over all time. On the file (the fill's date arithmetic is
// SQLite's).

#include "bench/bench_database.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "finance/dealings.h"
#include "finance/party_ledger.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

constexpr int kParties = 10000;
constexpr int kLedgerRows = 1000000;
constexpr int kGoodsLines = 300000;
constexpr int kSales = 300000;
constexpr int kStaff = 50;

struct Database {
    Database() : dm(&db.dm())
    {
        // Runs an insert over the numbers i from 0 up to and including the first parameter, so
        // callers pass the count less one: 49 gives 50 rows. The first value is bound in the with
        // clause, and the others follow in the order of the question marks in the insert.
        const auto series = [&](const char* sql, const db::Params& params) {
            dm->execSql(QStringLiteral("with recursive n(i) as (select 0 union all select i+1 from n where i<?) ") +
                            QString::fromUtf8(sql),
                        params);
        };
        // Codes as the system gives them: six digits from 100001 (the built-in rows take it).
        series("insert into jxc_khxx (kh_sn, kh_name, kh_jm, kh_forbid, ck_sn) "
               "select 200000+i, '客户'||i, 'KH'||i, 0, '-1' from n",
               {kParties - 1});
        // Codes 300000 to 300049, the range that 300000+i%kStaff draws on in the ledger and sales
        // below.
        series("insert into jxc_user (u_sn, u_name) select 300000+i, '经办人'||i from n", {kStaff - 1});
        dm->execSql(QStringLiteral("insert into jxc_ckxx (ck_sn, ck_name, ck_asn) values ('200001', '器械仓', '')"));
        // Two years of rows, 100 per customer, every fifth a collection.
        series("insert into jxc_ysyfk (gl_djh, k_rq, k_yfje, k_sfje, k_qcje, k_ljje, k_type, k_djlx, k_djtxt, u_sn, "
               "k_ghskh, k_note) select case when i%5=0 then 'SK' else 'XS' end||i, "
               "case when i%2=0 then '2023' else '2024' end||'-'||substr('0'||(1+(i/2)%12), length('0'||(1+(i/2)%12))-1)||'-'||substr('0'||(1+i%28), length('0'||(1+i%28))-1), "
               "case when i%5=0 then 0 else 100 end, case when i%5=0 then 80 else 20 end, 0, i%1000, 'kh', "
               "case when i%5=0 then 'SK' else 'XS' end, '', 300000+i%?, 200000+i%?, '' from n",
               {kLedgerRows - 1, kStaff, kParties});
        series("insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, gl_sl, gl_je, gl_zje, ghs_sn, ghs_name, "
               "ck_sn, u_name) select case when i%10=0 then 'xt' else 'xs' end, 'XS'||i, "
               "'2024-'||substr('0'||(1+i%12), length('0'||(1+i%12))-1)||'-'||substr('0'||(1+i%28), length('0'||(1+i%28))-1), 10000000+i%5000, '医用商品', "
               "1, 50, 50, 200000+i%?, '客户', '200001', '经办人' from n",
               {kGoodsLines - 1, kParties});
        // The numbers XS0 to XS299999 are those of the goods lines above. The parity of i picks
        // the year, so the month is taken from i/2: with i%12 the odd numbers, which fall in 2024,
        // would reach only even months. Sale 5 is dated '2024-03-10', and so is every 24th after
        // it, 12,500 in all.
        series("insert into jxc_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, u_sn, ls_status, ls_yfje, ls_sfje, ls_yhje, ls_hkje, "
               "ls_yf, ls_bzf) select 'XS'||i, 200000+i%?, '200001', "
               "case when i%2=0 then '2023' else '2024' end||'-'||substr('0'||(1+(i/2)%12), length('0'||(1+(i/2)%12))-1)||'-10', 300000+i%?, 1, "
               "100, 60, 0, 0, 0, 0 from n",
               {kSales - 1, kParties, kStaff});
        // Gathers statistics on the filled tables, by which the engine's planner then chooses its
        // indexes. It has to come after the last insert.
        dm->execSql(QStringLiteral("analyze"));
    }
    // Must stay declared before dm, which the constructor sets from it: members are initialised in
    // the order of declaration.
    bench::BenchDatabase db;
    db::TF_DataModule* dm;
    common::RunState state;
};

Database& database()
{
    // One fill serves all the benchmarks here. It happens on the first call, before that
    // benchmark's timed loop.
    static Database d;
    return d;
}

// Arg 0: a month of every customer, as the window opens; arg 1: one customer over all time.
finance::LedgerSearch ledgerSearch(int scope)
{
    finance::LedgerSearch s;
    if (scope == 0) {
        // The ledger fill uses days 1 to 28, so this takes in all of its March 2024, the rows with
        // i%24=5: about 41,700 of the million.
        s.from = QDate(2024, 3, 1);
        s.to = QDate(2024, 3, 31);
    } else {
        s.from = QDate(2000, 1, 1);
        s.to = QDate(9999, 12, 31);
        // The rows with i%10000=4321: 100 in the ledger, 30 goods lines and 30 sales.
        s.party = QStringLiteral("204321");
    }
    return s;
}

// Times one view of the ledger. Build is any function that turns a side, the run state and a
// search into a statement with its parameters, which lets the three views share this loop.
// Composing the statement, reading the rows and closing the dataset all count in the time.
template <typename Build>
void openView(benchmark::State& state, Build build)
{
    Database& d = database();
    const finance::LedgerSearch s = ledgerSearch(int(state.range(0)));
    for (auto _ : state) {
        const auto [sql, params] = build(finance::receivableSide(), d.state, s);
        db::Dataset& rows = d.dm->query(u"Q_Ysk");
        d.dm->openQuery(rows, sql, params);
        // Overwritten in each round, so the report shows the rows of one opening and not a sum.
        state.counters["rows"] = rows.recordCount();
        rows.close();
    }
}

void BM_LedgerDocumentList(benchmark::State& state)
{
    openView(state, finance::ledgerDocumentQuery);
}
// Two figures, one for each scope of ledgerSearch, each from exactly three rounds and by the wall
// clock, which also counts time spent waiting for the disk.
BENCHMARK(BM_LedgerDocumentList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_LedgerSummary(benchmark::State& state)
{
    openView(state, finance::ledgerSummaryQuery);
}
BENCHMARK(BM_LedgerSummary)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_LedgerDetail(benchmark::State& state)
{
    openView(state, finance::ledgerDetailQuery);
}
BENCHMARK(BM_LedgerDetail)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_DealingsList(benchmark::State& state)
{
    Database& d = database();
    // The dealings have a search type of their own, so the dates and the customer are copied over
    // from the ledger's; its other fields keep their defaults. Both lists are thus measured over
    // the same scopes.
    finance::DealingsSearch s;
    const finance::LedgerSearch l = ledgerSearch(int(state.range(0)));
    s.from = l.from;
    s.to = l.to;
    s.party = l.party;
    for (auto _ : state) {
        const auto [sql, params] = finance::dealingsDocumentQuery(finance::customerDealings(), d.state, s);
        // The same named dataset as the ledger views use; each round closes it, so no rows of an
        // earlier statement stay open.
        db::Dataset& rows = d.dm->query(u"Q_Ysk");
        d.dm->openQuery(rows, sql, params);
        state.counters["rows"] = rows.recordCount();
        rows.close();
    }
}
BENCHMARK(BM_DealingsList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
