#pragma once
// Rewrites figures of many rows of one table by id, a batch of rows per statement: on the server
// a row-by-row update pays a round trip per row, which a walk over thousands of ledger rows
// cannot afford. The table and columns come from the caller's code, never from input.

#include "db/connection.h"

#include <optional>
#include <vector>

namespace db {

class RowUpdates {
public:
    static constexpr int kBatch = 200;

    // update <table> set <columns[i]>=... where id=...; every column is a real.
    RowUpdates(Connection& conn, QString table, QStringList columns);

    // Queues the row's new figures (one per column); written when a batch is full.
    void add(std::int64_t id, std::initializer_list<double> figures);
    // Writes what is queued.
    void flush();

private:
    QString statement(int rows) const;
    void write(Statement& st);

    Connection& conn_;
    QString table_;
    QStringList columns_;
    std::vector<std::int64_t> ids_;
    std::vector<double> figures_;
    std::optional<Statement> full_;
};

}  // namespace db
