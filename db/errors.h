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

}  // namespace db
