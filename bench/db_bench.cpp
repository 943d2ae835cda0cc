// Figures of the database layer on large data: opening a dataset of 100,000 rows, and the
// scalar query every window runs in loops.

#include "db/data_module.h"
#include "db/schema/all_tables.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The goods table of 100,000 rows that the opening, scalar and locate benchmarks share; none of
// them changes it.
struct Fixture {
    Fixture()
    {
        QDir(dir.path()).mkpath(QStringLiteral("data"));
        const QString path = dir.path() + QStringLiteral("/data/jxc.mdb");
        {
            // The block ends this connection once the file exists, before the data module opens
            // it.
            db::Connection create;
            create.open(path, db::OpenMode::ReadWriteCreate);
        }
        dm = std::make_unique<db::TF_DataModule>(dir.path());
        dm->DataModuleCreate();
        dm->execSql(QStringLiteral(
            "create table jxc_goods (id INTEGER PRIMARY KEY AUTOINCREMENT, g_sn varchar(32) COLLATE NOCASE, "
            "g_name nvarchar(128) COLLATE NOCASE, g_jj REAL, g_sj REAL, g_kc REAL, g_jy boolean DEFAULT 0, "
            "g_bz nvarchar(200) COLLATE NOCASE)"));
        // Serves both the order by g_sn of the opening benchmark and the lookup by code of the
        // scalar one.
        dm->execSql(QStringLiteral("create index ix_goods_sn on jxc_goods (g_sn)"));
        // One transaction for the whole fill; without it SQLite would commit each of the 100,000
        // inserts separately.
        db::Transaction tx(dm->ADOConn);
        db::Statement st(dm->ADOConn, QStringLiteral("insert into jxc_goods (g_sn,g_name,g_jj,g_sj,g_kc,g_bz) values (?,?,?,?,?,?)"));
        for (int i = 0; i < 100000; ++i) {
            st.bind({QString::number(10000000 + i), QStringLiteral("医用商品%1").arg(i), i * 0.37, i * 0.51, double(i % 97),
                     QStringLiteral("备注")});
            st.step();
            // SQLite takes new bindings only on a statement that has been reset.
            st.reset();
        }
        tx.commit();
    }
    // Declared before dm and so destroyed after it: the database is closed before its folder is
    // removed.
    QTemporaryDir dir;
    std::unique_ptr<db::TF_DataModule> dm;
};

Fixture& fixture()
{
    // Filled on the first call, which the benchmarks make ahead of their timed loops, so the fill
    // is not in the figures.
    static Fixture f;
    return f;
}

void BM_OpenDataset100k(benchmark::State& state)
{
    auto& dm = *fixture().dm;
    db::Dataset& q = dm.query(u"Q_Goods");
    for (auto _ : state) {
        dm.openQuery(q, QStringLiteral("select * from jxc_goods order by g_sn"));
        benchmark::DoNotOptimize(q.recordCount());
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_OpenDataset100k)->Unit(benchmark::kMillisecond);

void BM_GetSqlValue(benchmark::State& state)
{
    auto& dm = *fixture().dm;
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            dm.getSqlValue(QStringLiteral("select g_sj from jxc_goods where g_sn=?"), {QString::number(10000000 + i)}));
        // 7919 shares no factor with 100000, so the lookups jump about (0, 7919, 15838) and reach
        // every code before one repeats.
        i = (i + 7919) % 100000;
    }
}
BENCHMARK(BM_GetSqlValue)->Unit(benchmark::kMicrosecond);

void BM_LocateInDataset(benchmark::State& state)
{
    auto& dm = *fixture().dm;
    db::Dataset& q = dm.query(u"Q_Goods");
    dm.openQuery(q, QStringLiteral("select * from jxc_goods"));
    // The code sought is 10000000 + 99999, the last row filled, so a search from the front passes
    // all the others. The dataset is opened once, outside the timing.
    for (auto _ : state)
        benchmark::DoNotOptimize(q.locate(u"g_sn", QStringLiteral("10099999")));
}
BENCHMARK(BM_LocateInDataset)->Unit(benchmark::kMillisecond);

// A complete new database: every table with its built-in rows, in one transaction.
void BM_CreateAllTables(benchmark::State& state)
{
    for (auto _ : state) {
        // Making the folder and the empty file is kept out of the time; each round needs a new
        // database, as the tables must not exist yet.
        state.PauseTiming();
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(QStringLiteral("data"));
        db::TF_DataModule dm(dir.path());
        dm.ADOConn.open(dm.dataFolder() + QStringLiteral("jxc.mdb"), db::OpenMode::ReadWriteCreate);
        state.ResumeTiming();
        db::schema::createAllTables(dm);
    }
}
BENCHMARK(BM_CreateAllTables)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
