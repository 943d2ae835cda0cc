// Figures of watching stock over 1,000,000 ledger rows of 100,000 products in two warehouses
// over 2023 and 2024, 100,000 batches and 1,000,000 document lines: the rebuild of the twelve
// months of 2024, the cost table of those months, the expiry list, a batch trace, the alarm list
// and one product's receipts and issues. Each list is read into its dataset as its window reads
// it; beside it the reference, the engine stepping the same statement to its end. The targets
// are 300 ms for the first screen and 1 s for the whole of each list, 5 s for the rebuild.
// CORVANE_BENCH_DB=postgresql takes the figures on the server.

#include "bench/bench_database.h"
#include "common/run_state.h"
#include "db/connection.h"
#include "db/data_module.h"
#include "stock/stock_cost.h"
#include "stock/stock_watch.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kGoods = 100000;
constexpr int kLedgerRows = 1000000;
constexpr int kBatches = 100000;
constexpr int kDocuments = 100000;   // ten lines each
constexpr int kLines = 10;

// "yyyy-MM-dd" of month m (0 is January 2023) and day d (1 to 28), in statements both engines
// run; the texts are joined, not formatted, as the statements hold % signs of their own.
QString dateOf(const QString& m, const QString& d)
{
    return u"(2023+("_s + m + u")/12)||'-'||case when ("_s + m + u")%12<9 then '0' else '' end||(1+("_s + m + u")%12)||'-'||"
           u"case when "_s + d + u"<10 then '0' else '' end||"_s + d;
}

QString n(int value)
{
    return QString::number(value);
}

struct Database {
    Database()
    {
        dm = &base.dm();
        const auto series = [&](int count, const QString& sql) {
            dm->execSql(u"with recursive n(i) as (select 0 union all select i+1 from n where i<"_s + n(count - 1) + u") "_s + sql);
        };
        dm->execSql(QStringLiteral("delete from jxc_ckxx"));
        dm->execSql(QStringLiteral("insert into jxc_ckxx (ck_sn, ck_name) values ('100001', '主仓库'), ('100002', '分仓库')"));
        dm->execSql(QStringLiteral("insert into jxc_ghsxx (ghs_sn, ghs_name) values ('200001', '康达器械')"));
        dm->execSql(QStringLiteral("insert into jxc_khxx (kh_sn, kh_name) values ('300001', '仁和诊所')"));
        dm->execSql(QStringLiteral("insert into jxc_user (u_sn, u_name) values ('400001', '王库管')"));
        // A third of the goods below their minimum of 10.
        series(kGoods, QStringLiteral("insert into jxc_goods (g_sn, g_name, g_jm, dw_name, gg_name, g_kc, g_zdkc, g_jy, "
                                      "g_scjj) select 10000000+i, '医用商品'||i, 'YYSP'||i, '个', '5ml', i%30, 10, 0, 2.5 "
                                      "from n"));
        series(2 * kGoods, QStringLiteral("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj) select 10000000+i/2, "
                                          "case when i%2=0 then '100001' else '100002' end, i%15, i%15, 2.5 from n"));
        // Ten rows a product, five in each warehouse, in date order over the 24 months.
        series(kLedgerRows,
               u"insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, dw_name, ck_sn, ck_name, ghs_name, "
               u"gl_sl, gl_zje, gl_je, gl_taxje, gl_lr, gl_zcb, gl_kc, gl_kczje, t_ph, t_yxq, t_mjph) "
               u"select f, upper(f)||(i/10), "_s + dateOf(u"i*24/"_s + n(kLedgerRows), QStringLiteral("(1+i%28)")) +
                   u", 10000000+i%"_s + n(kGoods) + u", '医用商品', '个', case when (i/"_s + n(kGoods) +
                   u")%2=0 then '100001' else '100002' end, '主仓库', '康达器械', "
                   u"case when f='cj' then 10 when f='xs' then 2 else -1 end, 20, 18, 2, 4, 16, i%50, (i%50)*2.5, "
                   u"'PH'||(10000+i%"_s + n(kGoods) + u"), '2026-'||case when i%12<9 then '0' else '' end||(1+i%12), '' "
                   u"from (select i, case when i%10<3 then 'cj' when i%10<8 then 'xs' when i%10=8 then 'xt' "
                   u"else 'ct' end as f from n) r"_s);
        // Expiries over 2023 to 2026, every twentieth batch empty.
        series(kBatches, u"insert into jxc_tkc (g_sn, ck_sn, t_ph, t_yxq, t_scrq, t_mjph, t_sl, t_jhrq) "
                         u"select 10000000+i, '100001', 'PH'||(10000+i), (2023+(i%48)/12)||'-'||"
                         u"case when (i%48)%12<9 then '0' else '' end||(1+(i%48)%12), '', '', i%20, '2023-01-01' from n"_s);
        // The documents: 30 % receipts, 10 % purchase returns, 50 % sales, 10 % customer returns,
        // all approved, ten lines each; every product is on ten lines spread over the kinds.
        const struct {
            const char* header;
            const char* headerColumns;
            const char* lines;
            const char* lineColumns;
            const char* prefix;
            const char* party;
            int from, to;   // the documents i with from <= i%10 < to
        } kinds[] = {
            {"jxc_jhd", "j_sn, j_jhrq, ghs_sn, j_status", "jxc_jhsp", "j_sn, jh_sl", "CJ", "200001", 0, 3},
            {"jxc_thd", "gl_djh, th_thrq, ghs_sn, th_status", "jxc_thsp", "gl_djh, th_sl", "CT", "200001", 3, 4},
            {"jxc_lsxsd", "gl_djh, ls_xsrq, kh_sn, ls_status", "jxc_lsxssp", "gl_djh, ls_sl", "XS", "300001", 4, 9},
            {"jxc_xsthd", "gl_djh, th_xsrq, kh_sn, th_status", "jxc_xsthsp", "gl_djh, th_sl", "XT", "300001", 9, 10},
        };
        for (const auto& k : kinds) {
            const QString prefix = QLatin1String(k.prefix);
            series(kDocuments, u"insert into "_s + QLatin1String(k.header) + u" ("_s + QLatin1String(k.headerColumns) +
                                   u", ck_sn, u_sn, a_name) select '"_s + prefix + u"'||i, "_s +
                                   dateOf(u"i*24/"_s + n(kDocuments), QStringLiteral("(1+i%28)")) + u", '"_s +
                                   QLatin1String(k.party) + u"', 1, case when i%2=0 then '100001' else '100002' end, "
                                   u"'400001', 'admin' from n where i%10>="_s + n(k.from) + u" and i%10<"_s + n(k.to));
            series(kDocuments * kLines, u"insert into "_s + QLatin1String(k.lines) + u" ("_s + QLatin1String(k.lineColumns) +
                                            u", g_sn) select '"_s + prefix + u"'||(i/"_s + n(kLines) + u"), 1+i%3, "
                                            u"10000000+((i%"_s + n(kGoods) + u")*7919+(i/"_s + n(kGoods) + u")*7)%"_s + n(kGoods) +
                                            u" from n where (i/"_s + n(kLines) +
                                            u")%10>="_s + n(k.from) + u" and (i/"_s + n(kLines) + u")%10<"_s + n(k.to));
        }
        dm->execSql(QStringLiteral("analyze"));
        state.curOperatorName = QStringLiteral("admin");
        state.curOperatorCode = QStringLiteral("100001");
        state.curRoleCode = QStringLiteral("100001");
        stock::rebuildMonthStock(*dm, QStringLiteral("2024-01"), QStringLiteral("2024-12"));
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

// Reads the rows into a dataset, as the window does.
void list(benchmark::State& bench, const common::documents::Query& query)
{
    Database& d = database();
    db::Dataset& rows = d.dm->query(u"QueryTmp");
    for (auto _ : bench) {
        d.dm->openQuery(rows, query.first, query.second);
        benchmark::DoNotOptimize(rows.recordCount());
    }
    bench.counters["rows"] = rows.recordCount();
    rows.close();
}

// The engine stepping the same statement to its end.
void reference(benchmark::State& bench, const common::documents::Query& query)
{
    Database& d = database();
    int rows = 0;
    for (auto _ : bench) {
        db::Statement st(d.dm->ADOConn, query.first);
        st.bind(query.second);
        rows = 0;
        while (st.step())
            ++rows;
    }
    bench.counters["rows"] = rows;
}

common::documents::Query costTable()
{
    return stock::stockCostQuery({QStringLiteral("2024-01"), QStringLiteral("2024-12"), {}, QStringLiteral("所有仓库")});
}
common::documents::Query expiryList()
{
    return stock::expiryQuery(database().state, {{}, {}, stock::expiryCutoffMonth(QDate(2024, 3, 15), 60)});
}
common::documents::Query trace()
{
    return stock::batchTraceQuery(QStringLiteral("PH12345"));
}
common::documents::Query alarms()
{
    return stock::alarmQuery({});
}
common::documents::Query movements()
{
    return stock::movementQuery({QStringLiteral("10012345"), {}, QDate(2000, 1, 1), QDate(9999, 12, 31)});
}

void BM_CostTableOfTwelveMonths(benchmark::State& b) { list(b, costTable()); }
void BM_CostTableReference(benchmark::State& b) { reference(b, costTable()); }
void BM_ExpiryList(benchmark::State& b) { list(b, expiryList()); }
void BM_ExpiryListReference(benchmark::State& b) { reference(b, expiryList()); }
void BM_BatchTrace(benchmark::State& b) { list(b, trace()); }
void BM_BatchTraceReference(benchmark::State& b) { reference(b, trace()); }
void BM_AlarmList(benchmark::State& b) { list(b, alarms()); }
void BM_AlarmListReference(benchmark::State& b) { reference(b, alarms()); }
void BM_MovementsOfOneProduct(benchmark::State& b) { list(b, movements()); }
void BM_MovementsReference(benchmark::State& b) { reference(b, movements()); }
BENCHMARK(BM_CostTableOfTwelveMonths)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_CostTableReference)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_ExpiryList)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_ExpiryListReference)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_BatchTrace)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_BatchTraceReference)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_AlarmList)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_AlarmListReference)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_MovementsOfOneProduct)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_MovementsReference)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The twelve months of 2024 rebuilt in one transaction, counting the progress reports.
void BM_RebuildTwelveMonths(benchmark::State& b)
{
    Database& d = database();
    int reports = 0;
    for (auto _ : b)
        stock::rebuildMonthStock(*d.dm, QStringLiteral("2024-01"), QStringLiteral("2024-12"), [&](int, int) { ++reports; });
    b.counters["reports"] = reports / int(b.iterations());
}
BENCHMARK(BM_RebuildTwelveMonths)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
