#pragma once
// A connection to one database file, its statements and its nestable transactions.

#include "db/engine.h"
#include "db/errors.h"
#include "db/value.h"

#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct pg_cancel;

namespace db {

class Connection;


// A prepared statement; finalized when it goes out of scope.
class Statement {
public:
    Statement(Connection& conn, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(const Params& params);
    void bind(int index, const Value& v);   // 1-based
    bool step();                            // true while a row is there
    void reset();
    // Runs the bound statement for its effect alone, when nobody reads its rows or the count
    // of rows it touched, and resets it for the next values. Inside a transaction on the
    // server it goes with the next statement that needs an answer, in one round trip (the
    // pipeline of the server's client library); a failure shows there, or at the latest when
    // the transaction level it ran in commits. Elsewhere it runs at once.
    void execLater();
    // Runs the statement, once its values are bound, with its rows coming one at a time as
    // the engine produces them, for a reading of many rows: on the server in the client
    // library's single-row mode, so that the first rows come before the last are made and no
    // result of every row is ever held, while the server plans it as the statement alone (a
    // cursor is planned otherwise, without parallel workers). The connection serves no other
    // statement until the last row has been stepped over or the statement is reset or ends
    // (which stops the server's work). The file steps its statements so anyway.
    void streamRows();

    int columnCount() const;
    QString columnName(int i) const;
    QString columnDeclType(int i) const;    // "" for expressions
    QString columnTable(int i) const;       // origin table, "" for expressions
    QString columnOrigin(int i) const;      // origin column, "" for expressions
    // On the server: the column is of a text type, so its values are texts or NULL only and
    // utf8Text reads them. False on the file, whose columns say so by their declared type.
    bool serverTextColumn(int i) const;
    Value value(int i) const;
    // A text column as the engine holds it (UTF-8), without a copy; valid until the next step.
    // Empty for NULL. For lists of many rows that keep only the bytes.
    std::string_view utf8Text(int i) const;

private:
    struct Server;
    [[noreturn]] void fail(int rc) const;
    Server& run() const;   // on the server: executes once the values are bound
    void endStream();      // stops the rows of streamRows() still coming
    Connection& conn_;
    sqlite3_stmt* stmt_ = nullptr;
    std::unique_ptr<Server> server_;
    QString sql_;
};

enum class OpenMode { ReadWrite, ReadWriteCreate, ReadOnly };

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens `path` with the pragmas every connection of the system uses. A file that is
    // missing (unless created), unreadable or no database throws OpenError.
    void open(const QString& path, OpenMode mode = OpenMode::ReadWrite);
    // Connects to a database on the server; one that cannot be reached throws OpenError
    // naming the host and the database.
    void openServer(const ServerAddress& address);
    void close();
    bool connected() const;
    Engine engine() const { return server_ ? Engine::Server : Engine::SQLite; }
    const QString& path() const { return path_; }   // the file, or host:port/name

    // Called when a statement needs the connection while it is closed (a dataset opening
    // connects its connection); throws when it leaves the connection closed.
    void setOpener(std::function<void(Connection&)> opener) { opener_ = std::move(opener); }

    void exec(const QString& sql, const Params& params = {});
    // One statement for its effect alone, as Statement::execLater.
    void execLater(const QString& sql, const Params& params = {});
    int changes() const;                    // rows touched by the last statement
    std::int64_t lastInsertId() const;
    bool tableExists(const QString& table);
    bool columnExists(const QString& table, const QString& column);

    // A second connection to the same database, for a dataset that reads its rows on another
    // thread (a connection is used by one thread at a time): the file opened again, or another
    // session on the server; nullptr where there can be none (a database in memory). Readers
    // given back after a whole reading (two at most) wait for the next one while this
    // connection stays open.
    std::unique_ptr<Connection> takeReader();
    void giveBackReader(std::unique_ptr<Connection> reader);
    // Stops what this connection's statement is doing, from any thread: it fails at once.
    void interrupt();

    // The file's engine handle, for what only the file has (online backup); connects through
    // the opener when needed. A server connection has none and throws.
    sqlite3* handle();
    int transactionDepth() const { return depth_; }
    // The engine ended or spoilt the open transaction itself after an error (SQLite rolls
    // back after an I/O or busy error, the server refuses every statement after any error).
    bool transactionLost();

    // Told when a statement has waited a second for the write lock that another program holds
    // (true), and when that wait is over (false), so that the operator learns why nothing
    // happens. The windows install it; the logic shows nothing itself.
    using BusyNotice = std::function<void(bool waiting)>;
    void setBusyNotice(BusyNotice notice);
    // How long a statement waits for another program's write lock before it fails as busy
    // (30 seconds unless set).
    void setLockWaitLimit(std::chrono::milliseconds limit);

    // A server connection that broke is made again before the next action, a few tries over
    // some seconds. The notice is told what to show meanwhile ("" when it is over); when the
    // tries failed, the question is asked with the reason whether to try again (true) or leave
    // (false). Without them the next action after that tries again.
    using ReconnectNotice = std::function<void(const QString& text)>;
    using ReconnectQuestion = std::function<bool(const QString& reason)>;
    void setReconnectHandlers(ReconnectNotice notice, ReconnectQuestion question);
    // What became of the last transaction whose commit lost its answer, asked of the server
    // (connecting first when needed); Unknown while it cannot be asked. Committed when no commit
    // was in doubt.
    CommitOutcome lostCommitOutcome();

    struct ServerSession;   // the layer's own; see server_session.h

private:
    friend class Statement;
    friend class Transaction;
    class LockWait;
    void waitOver();
    void connectIfNeeded();
    void lockWriters();
    void refuseMovedFile();
    QString reconnect(bool mayAsk);
    // A savepoint or its release: on the server it goes with the next statement that answers.
    void savepointStatement(const QString& sql);
    void setCancel(pg_cancel* cancel);
    bool transactionEnded() const;
    void commitOnServer();
    CommitOutcome askLostCommit();
    template <class Run>
    auto onServer(bool repeatable, Run run) -> decltype(run());
    sqlite3* db_ = nullptr;
    std::unique_ptr<ServerSession> server_;
    QString path_;
    std::function<void(Connection&)> opener_;
    std::unique_ptr<LockWait> wait_;
    int depth_ = 0;
    OpenMode mode_ = OpenMode::ReadWrite;
    // Readers given back, for the next readings: a reading with a first screen of its own uses two.
    std::vector<std::unique_ptr<Connection>> spareReaders_;
    ReconnectNotice reconnectNotice_;
    ReconnectQuestion reconnectQuestion_;
    // The transaction whose commit lost its answer, until the server has told its fate.
    QByteArray doubtfulXact_;
    int doubtfulBackend_ = 0;
    CommitOutcome lastDoubt_ = CommitOutcome::Unknown;
    // Made as each session starts, for interrupt() from another thread; the lock keeps a
    // reconnect from freeing it under a cancel.
    std::mutex cancelLock_;
    pg_cancel* cancel_ = nullptr;
};

// All or nothing. The outermost level takes the write lock at once (BEGIN IMMEDIATE) so two
// writers never deadlock, waiting for it while another program holds it; inner levels are
// savepoints and join the outer work. Leaving the scope without commit() rolls back this level.
// On the server the outermost level takes one transaction-level advisory lock that every
// writing transaction takes, so the server serialises exactly what the file does: claiming a
// number, a code, an upgrade step with its stamp, a clear.
class Transaction {
public:
    // Where the failure of an inner level's writes shows on the server, whose writes wait to
    // go with the next statement that answers: at this level's commit at the latest, so that a
    // caller that undoes this level alone and goes on learns of it there (a round trip of its
    // own); or, for a level nobody undoes alone, at the enclosing level's commit at the latest
    // (its writes go with the enclosing level's). The outermost level and the file are alike
    // either way.
    enum class Failure { ShowsHere, ShowsWithOuter };
    explicit Transaction(Connection& conn, Failure failure = Failure::ShowsHere);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Connection& conn_;
    int level_;
    Failure failure_;
    bool done_ = false;
};

// A table or column name that code composes into a statement: returned as it is when it is a
// plain identifier, an error otherwise. Names never come from input; this keeps it so.
QString identifier(const QString& name);

// Throws the typed error for an engine result code.
[[noreturn]] void throwError(sqlite3* db, int rc, const QString& sql = {});
// The message of an engine result code as the operator reads it: the cause in words where the
// system knows it (the lock of another program, a full disk, a read-only file).
QString engineMessage(sqlite3* db, int rc);

}  // namespace db
