#pragma once
// Rewrites figures of many rows of one table by id, a batch of rows per statement: on the server
// a row-by-row update pays a round trip per row, which a walk over thousands of ledger rows
// cannot afford. The table and columns come from the caller's code, never from input. Inside
// a transaction on the server a batch goes with the next statement that needs an answer
// (Statement::execLater).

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

// Inserts many rows into one table, a batch of rows per statement, for the same reason: a fill
// of a million rows one insert at a time pays a million round trips on the server. The
// statement is insert into <table> (<columns>) values <row>, <row>, ...; `row` is the
// parenthesised values of one row, a ? for each value add() is given and literals for the
// rest. Table, columns and row come from the caller's code, never from input.
class RowInserts {
public:
    RowInserts(Connection& conn, const QString& table, const QStringList& columns, QString row);

    // Queues one row's values (as many as `row` has ?); written when a batch is full.
    void add(const Params& values);
    // Writes what is queued.
    void flush();
    int rowsPerStatement() const { return batch_; }

private:
    QString statement(int rows) const;
    void write(Statement& st);

    Connection& conn_;
    QString head_;
    QString row_;
    int width_ = 0;
    int batch_ = 1;
    int queued_ = 0;
    Params values_;
    std::optional<Statement> full_;
};

}  // namespace db
