#pragma once
// Typed errors of the database layer. what() is the engine's message, never the SQL text:
// messages reach users, the statement is kept apart for the developer.

#include <QString>
#include <stdexcept>

namespace db {

class DbError : public std::runtime_error {
public:
    DbError(const QString& message, int code = 0, QString sql = {})
        : std::runtime_error(message.toStdString()), code_(code), sql_(std::move(sql)) {}
    int code() const { return code_; }          // the engine's extended result code, 0 when ours
    const QString& sql() const { return sql_; } // for logs of the developer only
    QString message() const { return QString::fromUtf8(what()); }

private:
    int code_;
    QString sql_;
};

// The database file could not be opened: missing, not a database, unreadable.
class OpenError : public DbError {
public:
    using DbError::DbError;
};

// Another connection held the file longer than the busy timeout.
class BusyError : public DbError {
public:
    using DbError::DbError;
};

// What became of a transaction whose connection to the server broke.
enum class CommitOutcome { Committed, RolledBack, Unknown };

// The connection to the server broke (the server went down or restarted, the network
// dropped): the action it was in is over. Its transaction was rolled back by the server, unless
// the connection broke while it committed and nobody could ask the server since (Unknown).
// The connection is made again before the next action.
class ConnectionLost : public DbError {
public:
    explicit ConnectionLost(const QString& message, CommitOutcome outcome = CommitOutcome::RolledBack,
                            QString sql = {})
        : DbError(message, 0, std::move(sql)), outcome_(outcome) {}
    CommitOutcome outcome() const { return outcome_; }

private:
    CommitOutcome outcome_;
};

}  // namespace db
