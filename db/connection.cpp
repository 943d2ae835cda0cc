#include "db/connection.h"

#include "db/errors.h"
#include "db/round_even.h"
#include "db/server_session.h"
#include "db/texts.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <sqlite3.h>

#include <chrono>
#include <thread>

namespace db {

namespace {

// round(x[, n]) by the system's rule, so statements that round agree with the code.
void sqlRound(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const int decimals = argc > 1 ? sqlite3_value_int(argv[1]) : 0;
    sqlite3_result_double(ctx, roundTo(sqlite3_value_double(argv[0]), decimals));
}

void sqlRoundEven(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_double(ctx, roundHalfEven(sqlite3_value_double(argv[0]), sqlite3_value_int(argv[1])));
}

void sqlIsNumeric(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        sqlite3_result_int(ctx, 1);
        return;
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
        sqlite3_result_int(ctx, isNumericText(QString::fromUtf8(text)) ? 1 : 0);
        return;
    }
    default:
        sqlite3_result_int(ctx, 0);
    }
}

void sqlLen(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    sqlite3_result_int64(ctx, QString::fromUtf8(text).size());
}

void registerFunctions(sqlite3* db)
{
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(db, "round", 1, flags, nullptr, sqlRound, nullptr, nullptr);
    sqlite3_create_function(db, "round", 2, flags, nullptr, sqlRound, nullptr, nullptr);
    sqlite3_create_function(db, "roundeven", 2, flags, nullptr, sqlRoundEven, nullptr, nullptr);
    sqlite3_create_function(db, "isnumeric", 1, flags, nullptr, sqlIsNumeric, nullptr, nullptr);
    sqlite3_create_function(db, "len", 1, flags, nullptr, sqlLen, nullptr, nullptr);
}

// Opens a session with the server; null, and the reason, when it cannot. libpq's reason names
// the host and the user, never the password.
std::unique_ptr<Connection::ServerSession> startSession(const ServerAddress& a, const char* timeout, QString* reason)
{
    const QByteArray host = a.host.toUtf8(), port = QByteArray::number(a.port), name = a.name.toUtf8(),
                     user = a.user.toUtf8(), password = a.password.toUtf8(), passFile = a.passFile.toUtf8(),
                     sslMode = a.sslMode.isEmpty() ? QByteArray("prefer") : a.sslMode.toUtf8(),
                     sslRootCert = a.sslRootCert.toUtf8();
    // The system's helper functions (round with its rule) go before the built-in ones. Over a
    // network both ends look after the line: a client whose network dropped learns it within a
    // minute instead of a quarter of an hour, and the server ends the session of a PC that is
    // gone, letting go of what its transaction held. The server's compiling of statements to
    // machine code stays off: a statement whose estimate is large (a walk over the ledger with
    // a lookup per goods) waited a second and more for the compiler before its first row, more
    // than the compiled code ever saved on this system's statements.
    const char* keys[] = {"host", "port", "dbname", "user", "password", "passfile", "sslmode", "sslrootcert",
                          "client_encoding", "connect_timeout", "keepalives", "keepalives_idle",
                          "keepalives_interval", "keepalives_count", "tcp_user_timeout", "options",
                          "application_name", nullptr};
    // An empty value is no value: the password then comes from the password file.
    const char* values[] = {host.constData(), port.constData(), name.constData(), user.constData(),
                            password.constData(), passFile.constData(), sslMode.constData(),
                            sslRootCert.constData(), "UTF8", timeout, "1", "30", "10", "3", "60000",
                            "-c search_path=public,pg_catalog -c client_min_messages=warning "
                            "-c tcp_keepalives_idle=30 -c tcp_keepalives_interval=10 -c tcp_keepalives_count=3 -c jit=off",
                            "corvane", nullptr};
    auto session = std::make_unique<Connection::ServerSession>();
    session->address = a;
    session->pg = PQconnectdbParams(keys, values, 0);
    if (PQstatus(session->pg) != CONNECTION_OK) {
        *reason = QString::fromUtf8(PQerrorMessage(session->pg)).trimmed();
        return nullptr;
    }
    PQsetNoticeProcessor(session->pg, [](void*, const char*) {}, nullptr);
    session->backend = PQbackendPID(session->pg);
    return session;
}

// A statement that only reads: run again on a new connection when the old one broke under it,
// as nothing of an action has been done by it.
bool onlyReads(const QString& sql)
{
    return sql.trimmed().left(6).compare(u"select", Qt::CaseInsensitive) == 0;
}

}  // namespace

QString engineMessage(sqlite3* db, int rc)
{
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QString::fromUtf16(kDatabaseInUse);
    case SQLITE_FULL:
        return QString::fromUtf16(kDiskFull);
    case SQLITE_IOERR:
        return QString::fromUtf16(kDiskError);
    case SQLITE_READONLY:
        return QString::fromUtf16(rc == SQLITE_READONLY_DBMOVED ? kFileMoved : kFileReadOnly);
    default:
        break;
    }
    if (db)
        return QString::fromUtf8(sqlite3_errmsg(db));
    return QString::fromUtf8(sqlite3_errstr(rc));
}

void throwError(sqlite3* db, int rc, const QString& sql)
{
    const int primary = rc & 0xff;
    const int code = db ? sqlite3_extended_errcode(db) : rc;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        throw BusyError(engineMessage(db, rc), code, sql);
    if (primary == SQLITE_NOTADB || primary == SQLITE_CANTOPEN || primary == SQLITE_CORRUPT)
        throw OpenError(engineMessage(db, rc), code, sql);
    throw DbError(engineMessage(db, rc), code, sql);
}

QString identifier(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*\\$?$"));
    if (!plain.match(name).hasMatch())
        throw DbError(QStringLiteral("无效的表名或字段名：") + name);
    return name;
}

// ---- waiting for the write lock --------------------------------------------------------
//
// Another program on the same file holds the write lock for the length of one business
// action, a few milliseconds. A connection that finds it taken looks again after a short,
// slightly random sleep: a waiter that slept long would find the lock taken again and again by
// a writer that never pauses, where one that looks often takes it between two of its actions.
// After a second the operator is told; after 30 seconds the statement fails as busy.

class Connection::LockWait {
public:
    static int onBusy(void* self, int attempt) { return static_cast<LockWait*>(self)->wait(attempt); }

    void over()
    {
        if (!told_)
            return;
        told_ = false;
        if (notice)
            notice(false);
    }

    BusyNotice notice;
    std::chrono::milliseconds giveUpAfter{30000};

private:
    static constexpr std::chrono::seconds kTellAfter{1};

    int wait(int attempt)
    {
        const auto now = std::chrono::steady_clock::now();
        if (attempt == 0)
            started_ = now;
        const auto waited = now - started_;
        if (waited >= giveUpAfter)
            return 0;
        if (waited >= kTellAfter && !told_) {
            told_ = true;
            if (notice)
                notice(true);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200 + QRandomGenerator::global()->bounded(800)));
        return 1;
    }

    std::chrono::steady_clock::time_point started_;
    bool told_ = false;
};

// ---- Statement -------------------------------------------------------------------------

Statement::Statement(Connection& conn, const QString& sql) : conn_(conn), sql_(sql)
{
    conn_.connectIfNeeded();
    if (conn_.server_) {
        server_ = std::make_unique<Server>();
        std::vector<bool> named;
        server_->text = numberedParameters(sql, &server_->parameterCount, &named);
        server_->values.resize(size_t(server_->parameterCount));
        // A value the statement never names (?1 and ?5 only) has no place to take a type from.
        named.resize(size_t(server_->parameterCount));
        if (std::find(named.begin(), named.end(), false) != named.end())
            for (bool n : named)
                server_->types.push_back(n ? 0 : 25);   // 25: text
        return;
    }
    sqlite3* db = conn_.handle();
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt_, nullptr);
    conn_.waitOver();
    if (rc != SQLITE_OK)
        throwError(db, rc, sql_);
    if (!stmt_)
        throw DbError(QStringLiteral("空的SQL语句"), 0, sql_);
}

Statement::~Statement()
{
    sqlite3_finalize(stmt_);
    if (server_)
        endStream();
}

void Statement::endStream()
{
    Server& s = *server_;
    if (s.streamed && s.result && !s.streamEnded && conn_.server_)
        conn_.server_->endRows();
    s.streamEnded = true;
}

void Statement::streamRows()
{
    if (!server_)
        return;
    Server& s = *server_;
    if (!s.result)
        s.streamed = true;
}

void Statement::fail(int rc) const
{
    throwError(sqlite3_db_handle(stmt_), rc, sql_);
}

void Statement::bind(const Params& params)
{
    for (size_t i = 0; i < params.size(); ++i)
        bind(int(i) + 1, params[i]);
}

void Statement::bind(int index, const Value& v)
{
    if (server_) {
        if (index < 1 || index > server_->parameterCount)
            throw DbError(QStringLiteral("绑定的参数超出语句的参数个数"), 0, sql_);
        server_->values[size_t(index - 1)] = serverText(v);
        return;
    }
    int rc;
    if (v.isNull()) {
        rc = sqlite3_bind_null(stmt_, index);
    } else if (v.isInteger()) {
        rc = sqlite3_bind_int64(stmt_, index, v.integer());
    } else if (v.isReal()) {
        rc = sqlite3_bind_double(stmt_, index, v.real());
    } else {
        const QByteArray text = v.text().toUtf8();
        rc = sqlite3_bind_text(stmt_, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK)
        fail(rc);
}

Statement::Server& Statement::run() const
{
    Server& s = *server_;
    if (!s.result) {
        s.streamEnded = false;
        s.result = conn_.onServer(conn_.depth_ == 0 && onlyReads(sql_), [&] {
            return s.streamed ? conn_.server_->startRows(sql_, s.text, s.values, s.types)
                              : conn_.server_->run(sql_, s.text, s.values, s.types);
        });
        s.streamEnded = PQresultStatus(s.result) != PGRES_SINGLE_TUPLE;
        s.row = -1;
    }
    return s;
}

void Statement::execLater()
{
    if (server_ && conn_.depth_ > 0) {
        Server& s = *server_;
        conn_.server_->defer({sql_, s.text, s.values, s.types});
        reset();
        return;
    }
    while (step()) {
    }
    reset();
}

bool Statement::step()
{
    if (server_) {
        Server& s = run();
        if (s.streamed && s.row >= 0 && !s.streamEnded) {
            // The next row in a result of its own; one of no rows ends them.
            s.streamEnded = true;   // also when taking it fails: the session has taken the rest
            PGresult* next = conn_.server_->nextRow(sql_);
            PQclear(s.result);
            s.result = next;
            s.streamEnded = PQresultStatus(next) != PGRES_SINGLE_TUPLE;
            s.row = s.streamEnded ? PQntuples(next) : -1;
        }
        if (s.row + 1 >= PQntuples(s.result)) {
            s.row = PQntuples(s.result);
            return false;
        }
        ++s.row;
        return true;
    }
    // A write that is an action of its own goes only into the file this connection opened.
    if (conn_.depth_ == 0 && !sqlite3_stmt_readonly(stmt_) && !sqlite3_stmt_busy(stmt_))
        conn_.refuseMovedFile();
    const int rc = sqlite3_step(stmt_);
    conn_.waitOver();
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    fail(rc);
}

void Statement::reset()
{
    if (server_) {
        endStream();
        PQclear(server_->result);
        server_->result = nullptr;
        std::fill(server_->values.begin(), server_->values.end(), std::nullopt);
        return;
    }
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

int Statement::columnCount() const
{
    if (server_)
        return PQnfields(run().result);
    return sqlite3_column_count(stmt_);
}

static QString utf8(const char* s)
{
    return s ? QString::fromUtf8(s) : QString();
}

// On the server a column names its table by number; the session knows the names and which
// columns hold the system's booleans.
static const ServerTable* originOf(Connection::ServerSession& session, const PGresult* result, int i)
{
    return session.table(PQftable(result, i), PQftablecol(result, i));
}

QString Statement::columnName(int i) const
{
    if (server_)
        return QString::fromUtf8(PQfname(run().result, i));
    return utf8(sqlite3_column_name(stmt_, i));
}

QString Statement::columnDeclType(int i) const
{
    if (server_) {
        const PGresult* result = run().result;
        const ServerTable* t = originOf(*conn_.server_, result, i);
        return t && t->booleans.contains(PQftablecol(result, i)) ? QStringLiteral("boolean") : QString();
    }
    return utf8(sqlite3_column_decltype(stmt_, i));
}

QString Statement::columnTable(int i) const
{
    if (server_) {
        const ServerTable* t = originOf(*conn_.server_, run().result, i);
        return t ? t->name : QString();
    }
    return utf8(sqlite3_column_table_name(stmt_, i));
}

QString Statement::columnOrigin(int i) const
{
    if (server_) {
        const PGresult* result = run().result;
        const ServerTable* t = originOf(*conn_.server_, result, i);
        return t ? t->columns.value(PQftablecol(result, i)) : QString();
    }
    return utf8(sqlite3_column_origin_name(stmt_, i));
}

bool Statement::serverTextColumn(int i) const
{
    if (!server_)
        return false;
    // text, varchar, bpchar and name: what serverValue gives as text.
    switch (PQftype(run().result, i)) {
    case 19:
    case 25:
    case 1042:
    case 1043: return true;
    default: return false;
    }
}

Value Statement::value(int i) const
{
    if (server_)
        return serverValue(server_->result, server_->row, i);
    switch (sqlite3_column_type(stmt_, i)) {
    case SQLITE_INTEGER:
        return Value(static_cast<long long>(sqlite3_column_int64(stmt_, i)));
    case SQLITE_FLOAT:
        return Value(sqlite3_column_double(stmt_, i));
    case SQLITE_NULL:
        return {};
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
        return Value(QString::fromUtf8(text, sqlite3_column_bytes(stmt_, i)));
    }
    }
}

std::string_view Statement::utf8Text(int i) const
{
    if (server_) {
        const PGresult* result = server_->result;
        if (PQgetisnull(result, server_->row, i))
            return {};
        return {PQgetvalue(result, server_->row, i), size_t(PQgetlength(result, server_->row, i))};
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
    if (!text)
        return {};
    return {text, size_t(sqlite3_column_bytes(stmt_, i))};
}

// ---- Connection ------------------------------------------------------------------------

Connection::Connection() : wait_(std::make_unique<LockWait>()) {}

Connection::~Connection()
{
    close();
}

void Connection::setBusyNotice(BusyNotice notice)
{
    wait_->notice = std::move(notice);
}

void Connection::setLockWaitLimit(std::chrono::milliseconds limit)
{
    wait_->giveUpAfter = limit;
}

void Connection::waitOver()
{
    wait_->over();
}

void Connection::open(const QString& path, OpenMode mode)
{
    close();
    if (mode != OpenMode::ReadWriteCreate && path != u":memory:" && !QFileInfo::exists(path))
        throw OpenError(QStringLiteral("数据库文件不存在：") + path, SQLITE_CANTOPEN);

    int flags = SQLITE_OPEN_READWRITE;
    if (mode == OpenMode::ReadWriteCreate)
        flags |= SQLITE_OPEN_CREATE;
    else if (mode == OpenMode::ReadOnly)
        flags = SQLITE_OPEN_READONLY;

    // Every connection is used by one thread at a time: no locking per call, which would
    // otherwise cost more than reading the values of a large dataset.
    flags |= SQLITE_OPEN_NOMUTEX;
    // Nor does the engine keep figures of its memory, which takes a lock of the whole program
    // at every allocation; that can only be said before the first connection.
    static const bool withoutMemoryFigures = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    Q_UNUSED(withoutMemoryFigures);
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = engineMessage(db, rc) + QStringLiteral("：") + path;
        sqlite3_close(db);
        throw OpenError(message, rc);
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_handler(db, &LockWait::onBusy, wait_.get());
    registerFunctions(db);

    // SQLite reads the header only at the first statement: probe it here so a file of
    // another kind fails at connecting, not somewhere in the middle of the work. The file
    // lives on one PC (several PCs share the server engine), so it keeps a write-ahead log:
    // readers never wait for a writer, and a writer waits only for another writer.
    // The file is read through a memory map, not a call to the system per page (which cost a
    // statistic over the whole ledger three times its reading), and a large sort is shared
    // among helper threads.
    const char* setup = mode == OpenMode::ReadOnly ? "select count(*) from sqlite_master;"
                                                     "pragma foreign_keys=OFF;"
                                                     "pragma mmap_size=2147418112;"
                                                     "pragma threads=4;"
                                                   : "select count(*) from sqlite_master;"
                                                     "pragma journal_mode=WAL;"
                                                     "pragma synchronous=FULL;"
                                                     "pragma foreign_keys=OFF;"
                                                     "pragma mmap_size=2147418112;"
                                                     "pragma threads=4;";
    char* err = nullptr;
    const int prc = sqlite3_exec(db, setup, nullptr, nullptr, &err);
    wait_->over();
    if (prc != SQLITE_OK) {
        // A cause the system names in words (a full disk) is said so; the engine's own text otherwise.
        const bool named = engineMessage(nullptr, prc) != QString::fromUtf8(sqlite3_errstr(prc));
        const QString message = (err && !named ? QString::fromUtf8(err) : engineMessage(db, prc))
                                + QStringLiteral("：") + path;
        sqlite3_free(err);
        sqlite3_close(db);
        throw OpenError(message, prc);
    }
    db_ = db;
    path_ = path;
    mode_ = mode;
}

void Connection::openServer(const ServerAddress& address)
{
    close();
    QString reason;
    auto session = startSession(address, "10", &reason);
    if (!session)
        throw OpenError(QStringLiteral("无法连接数据库服务器 %1：%2").arg(address.describe(), reason));
    setCancel(PQgetCancel(session->pg));
    server_ = std::move(session);
    path_ = address.describe();
}

void Connection::setReconnectHandlers(ReconnectNotice notice, ReconnectQuestion question)
{
    reconnectNotice_ = std::move(notice);
    reconnectQuestion_ = std::move(question);
}

// The session that broke is replaced by a new one to the same database: a few tries over some
// seconds (a server restarts in about that), then, when allowed, the operator's choice to try
// again. Answers "" when the connection is back, the reason otherwise.
QString Connection::reconnect(bool mayAsk)
{
    static constexpr int kPausesMs[] = {0, 500, 1500, 3000};
    const ServerAddress address = server_->address;
    const auto tell = [this](const QString& text) {
        if (reconnectNotice_)
            reconnectNotice_(text);
    };
    for (;;) {
        tell(QString::fromUtf16(kReconnecting));
        QString reason;
        for (const int pause : kPausesMs) {
            std::this_thread::sleep_for(std::chrono::milliseconds(pause));
            if (auto session = startSession(address, "5", &reason)) {
                setCancel(PQgetCancel(session->pg));
                server_ = std::move(session);
                QString back = QString::fromUtf16(kReconnected);
                if (!doubtfulXact_.isEmpty()) {
                    const CommitOutcome outcome = askLostCommit();
                    if (outcome != CommitOutcome::Unknown)
                        back += QString::fromUtf16(outcome == CommitOutcome::Committed ? kDoubtCommitted
                                                                                        : kDoubtRolledBack);
                }
                tell(back);
                return {};
            }
        }
        tell({});
        reason = QString::fromUtf16(kReconnectFailed).arg(address.describe(), reason);
        if (!mayAsk || !reconnectQuestion_ || !reconnectQuestion_(reason))
            return reason;
    }
}

template <class Run>
auto Connection::onServer(bool repeatable, Run run) -> decltype(run())
{
    try {
        return run();
    } catch (const ConnectionLost&) {
        if (!repeatable || depth_ > 0)
            throw;
    }
    // A statement that had done nothing yet (the start of a transaction, a read) found the
    // connection broken, as the first one after the server restarted does: it runs again on
    // a new connection. A write never does.
    if (const QString reason = reconnect(true); !reason.isEmpty())
        throw ConnectionLost(reason);
    return run();
}

// The server is asked the fate of the transaction whose commit lost its answer; it is never
// committed again. Its session may still be alive when the network dropped and the server has
// not noticed yet: then it is ended, so that the server rolls the transaction back and lets go
// of its locks.
CommitOutcome Connection::askLostCommit()
{
    for (int attempt = 0; attempt < 5 && !doubtfulXact_.isEmpty(); ++attempt) {
        const std::vector<std::optional<QByteArray>> xact{doubtfulXact_};
        static constexpr char kAsk[] = "select pg_xact_status($1::xid8)";
        PGresult* result = server_->run(QString::fromLatin1(kAsk), kAsk, xact);
        const QByteArray status = PQgetisnull(result, 0, 0) ? QByteArray() : QByteArray(PQgetvalue(result, 0, 0));
        PQclear(result);
        if (status == "in progress") {
            const std::vector<std::optional<QByteArray>> backend{QByteArray::number(doubtfulBackend_)};
            static constexpr char kEnd[] = "select pg_terminate_backend($1::int, 5000)";
            PQclear(server_->run(QString::fromLatin1(kEnd), kEnd, backend));
            continue;
        }
        lastDoubt_ = status == "committed" ? CommitOutcome::Committed
                     : status == "aborted" ? CommitOutcome::RolledBack
                                           : CommitOutcome::Unknown;
        doubtfulXact_.clear();
    }
    return doubtfulXact_.isEmpty() ? lastDoubt_ : CommitOutcome::Unknown;
}

CommitOutcome Connection::lostCommitOutcome()
{
    connectIfNeeded();
    if (server_ && !doubtfulXact_.isEmpty())
        return askLostCommit();
    return lastDoubt_;
}

void Connection::commitOnServer()
{
    const QByteArray xact = server_->xact;
    const int backend = server_->backend;
    server_->xact.clear();
    try {
        PQclear(server_->runScript(QStringLiteral("commit")));
        return;
    } catch (const ConnectionLost&) {
    }
    doubtfulXact_ = xact;
    doubtfulBackend_ = backend;
    if (reconnect(false).isEmpty() && doubtfulXact_.isEmpty()) {
        if (lastDoubt_ == CommitOutcome::Committed)
            return;
        if (lastDoubt_ == CommitOutcome::RolledBack)
            throw ConnectionLost(QString::fromUtf16(kConnectionLost));
    }
    throw ConnectionLost(QString::fromUtf16(kCommitInDoubt), CommitOutcome::Unknown);
}

void Connection::refuseMovedFile()
{
    int moved = 0;
    if (db_ && sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved)
        throw DbError(QString::fromUtf16(kFileMoved), SQLITE_READONLY_DBMOVED);
}

bool Connection::connected() const
{
    return db_ != nullptr || server_ != nullptr;
}

void Connection::close()
{
    spareReaders_.clear();
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    server_.reset();
    setCancel(nullptr);
    depth_ = 0;
}

void Connection::setCancel(pg_cancel* cancel)
{
    const std::lock_guard lock(cancelLock_);
    PQfreeCancel(cancel_);
    cancel_ = cancel;
}

void Connection::connectIfNeeded()
{
    if (server_ && server_->broken()) {
        // Never inside a half-done transaction: the server rolled it back, and what the
        // action would still run must not go in on its own.
        if (depth_ > 0)
            throw ConnectionLost(QString::fromUtf16(kConnectionLost));
        if (const QString reason = reconnect(true); !reason.isEmpty())
            throw ConnectionLost(reason);
    }
    // The engine ended the transaction itself after an error (SQLite after a full disk or an
    // I/O error): the rest of the action must not run outside it, each statement on its own.
    if (depth_ > 0 && transactionEnded())
        throw DbError(QString::fromUtf16(kActionUndone));
    if (!connected() && opener_)
        opener_(*this);
    if (!connected())
        throw DbError(QStringLiteral("数据库连接未打开"));
}

sqlite3* Connection::handle()
{
    connectIfNeeded();
    if (!db_)
        throw DbError(QStringLiteral("数据库服务器上不能这样做：只有数据库文件可以"));
    return db_;
}

std::unique_ptr<Connection> Connection::takeReader()
{
    if (!spareReaders_.empty()) {
        std::unique_ptr<Connection> reader = std::move(spareReaders_.back());
        spareReaders_.pop_back();
        return reader;
    }
    connectIfNeeded();
    if (!server_ && (path_.isEmpty() || path_ == u":memory:" || path_.startsWith(u"file:")))
        return nullptr;
    auto reader = std::make_unique<Connection>();
    if (server_) {
        reader->openServer(server_->address);
        // A reader never writes; each statement is a transaction of its own, whose snapshot
        // blocks no writer.
        reader->exec(QStringLiteral("set session characteristics as transaction read only"));
    } else {
        reader->open(path_, mode_ == OpenMode::ReadOnly ? OpenMode::ReadOnly : OpenMode::ReadWrite);
        // A reader never writes, whatever a statement asks.
        reader->exec(QStringLiteral("pragma query_only=1"));
    }
    return reader;
}

void Connection::giveBackReader(std::unique_ptr<Connection> reader)
{
    if (connected() && reader && reader->connected() && reader->path_ == path_ && spareReaders_.size() < 2)
        spareReaders_.push_back(std::move(reader));
}

void Connection::interrupt()
{
    if (db_) {
        sqlite3_interrupt(db_);
    } else {
        const std::lock_guard lock(cancelLock_);
        char error[256];
        if (cancel_)
            PQcancel(cancel_, error, int(sizeof error));
    }
}

bool Connection::transactionEnded() const
{
    if (server_)
        return PQtransactionStatus(server_->pg) == PQTRANS_IDLE;
    return db_ && sqlite3_get_autocommit(db_);
}

bool Connection::transactionLost()
{
    if (server_)
        return PQtransactionStatus(server_->pg) != PQTRANS_INTRANS;
    return db_ && sqlite3_get_autocommit(db_);
}

void Connection::exec(const QString& sql, const Params& params)
{
    connectIfNeeded();
    if (server_ && params.empty()) {
        PQclear(onServer(depth_ == 0 && sql == u"begin", [&] { return server_->runScript(sql); }));
        return;
    }
    if (!params.empty()) {
        Statement st(*this, sql);
        st.bind(params);
        while (st.step()) {
        }
        return;
    }
    // Without values a text may hold several statements (a script of DDL).
    sqlite3* db = handle();
    // An action writes only into the file this connection opened, never into one that took its
    // place (a restore from another PC) nor one that is gone.
    if (depth_ == 0)
        refuseMovedFile();
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    waitOver();
    sqlite3_free(err);
    if (rc != SQLITE_OK)
        throwError(db, rc, sql);
}

void Connection::execLater(const QString& sql, const Params& params)
{
    connectIfNeeded();
    if (!server_ || depth_ == 0) {
        exec(sql, params);
        return;
    }
    Statement st(*this, sql);
    st.bind(params);
    st.execLater();
}

void Connection::savepointStatement(const QString& sql)
{
    connectIfNeeded();
    if (server_)
        server_->defer({sql, sql.toUtf8(), {}, {}}, false);
    else
        exec(sql);
}

int Connection::changes() const
{
    if (server_)
        return server_->changes;
    return db_ ? sqlite3_changes(db_) : 0;
}

std::int64_t Connection::lastInsertId() const
{
    if (server_) {
        // The server's helper gives 0, not an error that would spoil the transaction, when
        // no row has been added yet.
        PGresult* result = server_->runScript(QStringLiteral("select corvane_lastval()"));
        const std::int64_t id = std::strtoll(PQgetvalue(result, 0, 0), nullptr, 10);
        PQclear(result);
        return id;
    }
    return db_ ? sqlite3_last_insert_rowid(db_) : 0;
}

bool Connection::tableExists(const QString& table)
{
    connectIfNeeded();
    Statement st(*this, server_ ? QStringLiteral("select 1 from pg_tables where schemaname=current_schema() and tablename=lower(?)")
                                : QStringLiteral("select 1 from sqlite_master where type='table' and name=? collate nocase"));
    st.bind({table});
    return st.step();
}

bool Connection::columnExists(const QString& table, const QString& column)
{
    connectIfNeeded();
    Statement st(*this, server_ ? QStringLiteral("select 1 from information_schema.columns where table_schema=current_schema() "
                                                 "and table_name=lower(?) and column_name=lower(?)")
                                : QStringLiteral("select 1 from pragma_table_info(?) where name=? collate nocase"));
    st.bind({table, column});
    return st.step();
}

// ---- Transaction -----------------------------------------------------------------------

// Every writing transaction on the server takes this one lock, as every one on the file takes
// the file's write lock.
constexpr long long kWriterLock = 0x636f7276616e65;   // "corvane"

void Connection::lockWriters()
{
    // With the lock the transaction's number, by which its fate is asked should the answer
    // to its commit be lost.
    const QString sql = QStringLiteral("select pg_try_advisory_xact_lock(%1), pg_current_xact_id()").arg(kWriterLock);
    for (int attempt = 0;; ++attempt) {
        PGresult* result = server_->runScript(sql);
        const bool taken = PQgetvalue(result, 0, 0)[0] == 't';
        server_->xact = PQgetvalue(result, 0, 1);
        PQclear(result);
        if (taken)
            break;
        if (!wait_->onBusy(wait_.get(), attempt)) {
            waitOver();
            PQclear(server_->runScript(QStringLiteral("rollback")));
            throw BusyError(engineMessage(nullptr, SQLITE_BUSY), 0, sql);
        }
    }
    waitOver();
}

Transaction::Transaction(Connection& conn, Failure failure) : conn_(conn), level_(conn.depth_ + 1), failure_(failure)
{
    if (level_ == 1 && conn_.engine() == Engine::Server) {
        conn_.exec(QStringLiteral("begin"));
        conn_.lockWriters();
    } else if (level_ == 1) {
        // Refused, as every action at the outer level is, when the file this connection opened
        // is gone or another took its place (exec).
        conn_.exec(QStringLiteral("begin immediate"));
    }
    else
        conn_.savepointStatement(QStringLiteral("savepoint sp%1").arg(level_));
    conn_.depth_ = level_;
}

void Transaction::commit()
{
    if (done_)
        return;
    // After a failed statement the server takes COMMIT for ROLLBACK without a word: that must
    // not pass for a success.
    if (level_ == 1 && conn_.server_ && PQtransactionStatus(conn_.server_->pg) == PQTRANS_INERROR)
        throw DbError(QStringLiteral("操作中有语句失败，全部操作已撤销"));
    if (level_ == 1 && conn_.server_)
        conn_.commitOnServer();
    else if (level_ == 1)
        conn_.exec(QStringLiteral("commit"));
    else {
        conn_.savepointStatement(QStringLiteral("release sp%1").arg(level_));
        // A caller that undoes an inner level on its failure (and goes on without it) learns
        // of the failure here, not at a later statement of the outer level.
        if (conn_.server_ && failure_ == Failure::ShowsHere)
            conn_.server_->flushWrites();
    }
    done_ = true;
    conn_.depth_ = level_ - 1;
}

Transaction::~Transaction()
{
    if (done_ || !conn_.connected())
        return;
    conn_.depth_ = level_ - 1;
    if (conn_.server_) {
        // What waits to be sent goes first (a savepoint among it), whatever becomes of it:
        // the rollback undoes it.
        try {
            conn_.server_->flush();
        } catch (...) {
        }
        if (conn_.server_->broken() || PQtransactionStatus(conn_.server_->pg) == PQTRANS_IDLE)
            return;
        const QString sql = level_ == 1 ? QStringLiteral("rollback")
                                        : QStringLiteral("rollback to sp%1; release sp%1").arg(level_);
        PQclear(PQexec(conn_.server_->pg, sql.toUtf8().constData()));
        return;
    }
    // The engine may have ended the transaction itself after an I/O or busy error.
    if (sqlite3_get_autocommit(conn_.db_))
        return;
    const QString sql = level_ == 1 ? QStringLiteral("rollback")
                                    : QStringLiteral("rollback to sp%1; release sp%1").arg(level_);
    sqlite3_exec(conn_.db_, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
}

}  // namespace db
