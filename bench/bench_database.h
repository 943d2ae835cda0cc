#pragma once
// The database a benchmark fills: data/jxc.mdb in a folder beside the caller (the durable commit
// on a real disk is part of the figures), or, with CORVANE_BENCH_DB=postgresql, a database of
// its own on the server that CORVANE_BENCH_PGHOST, CORVANE_BENCH_PGPORT and CORVANE_BENCH_PGUSER
// name (scripts/pg_cluster prints the test variables of the same names with TEST), dropped
// afterwards. Either way the tables are made by createAllTables.

#include "db/data_module.h"

#include <QTemporaryDir>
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

}  // namespace bench
