#pragma once
// The database a benchmark fills: data/jxc.mdb in a folder beside the caller (the durable commit
// on a real disk is part of the figures), or, with CORVANE_BENCH_DB=postgresql, a database of
// its own on the server that CORVANE_BENCH_PGHOST, CORVANE_BENCH_PGPORT and CORVANE_BENCH_PGUSER
// name (scripts/pg_cluster prints the test variables of the same names with TEST), dropped
// afterwards. Either way the tables are made by createAllTables.

#include "db/data_module.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace bench {

class BenchDatabase {
public:
    BenchDatabase();
    ~BenchDatabase();
    BenchDatabase(const BenchDatabase&) = delete;
    BenchDatabase& operator=(const BenchDatabase&) = delete;

    db::TF_DataModule& dm() { return *dm_; }
    QString folder() const { return dir_.path() + u'/'; }
    bool onServer() const { return !serverName_.isEmpty(); }

private:
    QTemporaryDir dir_;
    QString serverName_;
    std::unique_ptr<db::TF_DataModule> dm_;
};

// "01".."12" from an integer expression of the fill, the same on both engines (a negative
// start of substr counts from the end on the file only).
QString twoDigits(const QString& expression);

// 'yyyy-mm-dd' from an integer expression counting days from the first of January of
// `firstYear`, in years of twelve months of 28 days: a date text the fills order as the days,
// the same on both engines.
QString dayOf(const QString& days, int firstYear);

// The reference line of a reading: the statement stepped through on its connection, every
// value of every row taken from the engine and dropped (on the server every row fetched).
// Returns the rows.
int stepThrough(db::Connection& conn, const QString& sql, const db::Params& params);

// The reference line of a first screen: the engine's top rows of the statement's order
// (Dataset::firstRowsStatement), stepped through. Skips the benchmark for a statement without
// an order of its own.
int stepThroughFirstRows(benchmark::State& state, db::Connection& conn, const QString& sql, const db::Params& params);

// A dataset read as a window's grid reads it, in the background over a second connection:
// open() returns with the first screen; `whole` waits for the rest.
void openStreamed(db::Dataset& dataset, const QString& sql, const db::Params& params, bool whole);

// One benchmark of a reading: every row as the grid reads them (`whole`), or the first screen
// alone, the rows it showed counted and the reading stopped outside the timing.
void readAsGrid(benchmark::State& state, db::Dataset& dataset, const QString& sql, const db::Params& params,
                bool whole);

}  // namespace bench
