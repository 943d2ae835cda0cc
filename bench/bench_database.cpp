/*
 * Prepares the database a benchmark measures on and offers the readings it compares. The
 * constructor makes an empty file or server database as CORVANE_BENCH_DB says, opens the data
 * module on the folder and creates the tables; the destructor closes the module before it drops a
 * server database. The stepping functions show the cost of the engine alone, the dataset functions
 * the cost through db::Dataset.
 */
#include "bench/bench_database.h"

#include "db/errors.h"
#include "db/schema/all_tables.h"
#include "db/server_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <benchmark/benchmark.h>

#include <stdexcept>

namespace bench {

namespace {

db::ServerAddress serverAt(const QString& name)
{
    return db::serverAddressFromEnvironment("CORVANE_BENCH_", name);
}

bool serverWanted()
{
    const QString engine = qEnvironmentVariable("CORVANE_BENCH_DB").trimmed().toLower();
    if (engine.isEmpty() || engine == u"sqlite")
        return false;
    if (engine == u"postgresql")
        return true;
    // A mistyped engine name stops the run instead of giving figures for the file under the wrong
    // heading.
    throw std::runtime_error("CORVANE_BENCH_DB names no engine: " + engine.toStdString());
}

void onMaintenance(const QString& sql)
{
    // PostgreSQL cannot drop the database a connection is using, so these statements go through
    // the postgres database.
    db::Connection m;
    m.openServer(serverAt(QStringLiteral("postgres")));
    m.exec(sql);
}

}  // namespace

BenchDatabase::BenchDatabase() : dir_(QDir::currentPath() + QStringLiteral("/bench_XXXXXX"))
{
    QDir(dir_.path()).mkpath(QStringLiteral("data"));
    if (serverWanted()) {
        // The process id keeps runs at the same time apart; the drop below clears what an earlier
        // process with the same id left.
        serverName_ = QStringLiteral("corvane_bench_%1").arg(QCoreApplication::applicationPid());
        onMaintenance(QStringLiteral("drop database if exists %1").arg(serverName_));
        // PostgreSQL accepts an encoding or locale that differs from the template's only with
        // template0.
        onMaintenance(QStringLiteral("create database %1 template template0 encoding 'UTF8' lc_collate 'C' lc_ctype 'C'")
                          .arg(serverName_));
        // Written before the data module is made, which is given nothing but this folder.
        db::writeServerSettings(folder(), serverAt(serverName_));
    } else {
        db::Connection create;
        create.open(folder() + QStringLiteral("data/jxc.mdb"), db::OpenMode::ReadWriteCreate);
    }
    dm_ = std::make_unique<db::TF_DataModule>(folder());
    dm_->DataModuleCreate();
    db::schema::createAllTables(*dm_);
}

BenchDatabase::~BenchDatabase()
{
    dm_.reset();
    if (serverName_.isEmpty())
        return;
    // A DbError that left the destructor would end the program.
    try {
        onMaintenance(QStringLiteral("drop database if exists %1 with (force)").arg(serverName_));
    } catch (const db::DbError&) {
        // Left behind: the throwaway cluster takes it along.
    }
}

QString twoDigits(const QString& expression)
{
    // Holds for values 0 to 99: 7 becomes '07' and is kept whole, 12 becomes '012' and loses its
    // first character.
    const QString padded = QStringLiteral("('0'||(%1))").arg(expression);
    return QStringLiteral("substr(%1, length(%1)-1)").arg(padded);
}

QString dayOf(const QString& days, int firstYear)
{
    // Day 400 from 2023 gives 2023+1, month 1+14%12=3 and day 1+8=9, so '2024-03-09'. The last two
    // parts go in with one arg call, so that their own %12 and %28 are not taken for place
    // markers.
    return QStringLiteral("(%2+(%1)/336)||'-'||%3||'-'||%4")
        .arg(days)
        .arg(firstYear)
        .arg(twoDigits(QStringLiteral("1+((%1)/28)%12").arg(days)), twoDigits(QStringLiteral("1+(%1)%28").arg(days)));
}

int stepThrough(db::Connection& conn, const QString& sql, const db::Params& params)
{
    db::Statement st(conn, sql);
    st.bind(params);
    const int columns = st.columnCount();
    int rows = 0;
    while (st.step()) {
        for (int c = 0; c < columns; ++c) {
            const db::Value v = st.value(c);
            benchmark::DoNotOptimize(&v);
        }
        ++rows;
    }
    return rows;
}

int stepThroughFirstRows(benchmark::State& state, db::Connection& conn, const QString& sql, const db::Params& params)
{
    const QString top = db::Dataset::firstRowsStatement(sql, db::Dataset::kFirstRows);
    if (top.isEmpty()) {
        state.SkipWithError("the statement has no order of its own");
        return 0;
    }
    return stepThrough(conn, top, params);
}

void openStreamed(db::Dataset& dataset, const QString& sql, const db::Params& params, bool whole)
{
    dataset.setStreamed(true);
    dataset.setSql(sql, params);
    dataset.open();
    if (whole)
        dataset.finishReading();
}

void readAsGrid(benchmark::State& state, db::Dataset& dataset, const QString& sql, const db::Params& params,
                bool whole)
{
    for (auto _ : state) {
        openStreamed(dataset, sql, params, whole);
        state.PauseTiming();
        if (whole)
            state.counters["rows"] = dataset.recordCount();
        else
            state.counters["rows shown"] = dataset.readCount();
        // Closed in each round, so that the next one reads from the start again.
        dataset.close();
        state.ResumeTiming();
    }
}

}  // namespace bench
