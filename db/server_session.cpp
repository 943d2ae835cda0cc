#include "db/server_session.h"

#include "db/errors.h"
#include "db/texts.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>

namespace db {

namespace {

// Type numbers of the server's built-in types that become integers and reals.
constexpr Oid kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26, kFloat4 = 700, kFloat8 = 701, kNumeric = 1700;

bool startsWith(const char* text, const char* word)
{
    return std::strncmp(text, word, std::strlen(word)) == 0;
}

// The server writes reals in the C form; read without a copy, whatever the program's locale.
double realOf(const char* text, int length)
{
    double v = 0;
    std::from_chars(text, text + length, v);
    return v;
}

}  // namespace

QString ServerAddress::describe() const
{
    return QStringLiteral("%1:%2/%3").arg(host).arg(port).arg(name);
}

QByteArray numberedParameters(const QString& sql, int* count, std::vector<bool>* named)
{
    const QByteArray in = sql.toUtf8();
    QByteArray out;
    out.reserve(in.size() + 16);
    int n = 0;
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char c = in[i];
        if (c == '\'' || c == '"') {
            // Copy the quoted text, a doubled quote staying inside it.
            const qsizetype start = i;
            for (++i; i < in.size(); ++i) {
                if (in[i] == c) {
                    if (i + 1 < in.size() && in[i + 1] == c)
                        ++i;
                    else
                        break;
                }
            }
            out.append(in.constData() + start, std::min(i, in.size() - 1) - start + 1);
        } else if (c == '-' && i + 1 < in.size() && in[i + 1] == '-') {
            const qsizetype end = in.indexOf('\n', i);
            const qsizetype stop = end < 0 ? in.size() : end;
            out.append(in.constData() + i, stop - i);
            i = stop - 1;
        } else if (c == '/' && i + 1 < in.size() && in[i + 1] == '*') {
            const qsizetype end = in.indexOf("*/", i + 2);
            const qsizetype stop = end < 0 ? in.size() : end + 2;
            out.append(in.constData() + i, stop - i);
            i = stop - 1;
        } else if (c == '?') {
            // ?NNN names its value; a bare ? takes the one after the highest named so far.
            qsizetype end = i + 1;
            while (end < in.size() && in[end] >= '0' && in[end] <= '9')
                ++end;
            const int number = end > i + 1 ? in.mid(i + 1, end - i - 1).toInt() : n + 1;
            n = std::max(n, number);
            if (named) {
                if (named->size() < size_t(number))
                    named->resize(size_t(number));
                (*named)[size_t(number - 1)] = true;
            }
            out.append('$').append(QByteArray::number(number));
            i = end - 1;
        } else {
            out.append(c);
        }
    }
    if (count)
        *count = n;
    return out;
}

std::optional<QByteArray> serverText(const Value& v)
{
    if (v.isNull())
        return std::nullopt;
    if (v.isInteger())
        return QByteArray::number(static_cast<qlonglong>(v.integer()));
    if (v.isReal())
        return QByteArray::number(v.real(), 'g', 17);
    return v.text().toUtf8();
}

Value serverValue(const PGresult* result, int row, int column)
{
    if (PQgetisnull(result, row, column))
        return {};
    const char* text = PQgetvalue(result, row, column);
    const int length = PQgetlength(result, row, column);
    switch (PQftype(result, column)) {
    case kInt2:
    case kInt4:
    case kInt8:
    case kOid:
        return Value(std::strtoll(text, nullptr, 10));
    case kBool:
        // A comparison the statement selects: 1 or 0, as the file gives it.
        return Value(text[0] == 't' ? 1 : 0);
    case kFloat4:
    case kFloat8:
        return Value(realOf(text, length));
    case kNumeric: {
        // Sums of integers come back as numeric: whole ones stay integers, as on the file.
        if (!std::strpbrk(text, ".eEN")) {
            long long i = 0;
            const auto [end, error] = std::from_chars(text, text + length, i);
            if (error == std::errc() && end == text + length)
                return Value(i);
        }
        return Value(realOf(text, length));
    }
    default:
        return Value(QString::fromUtf8(text, length));
    }
}

void throwServerError(PGconn* pg, const PGresult* result, const QString& sql)
{
    const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    QString message = QString::fromUtf8(primary ? primary : PQerrorMessage(pg)).trimmed();
    const QByteArray code = state ? QByteArray(state) : QByteArray();
    if (code == "40001" || code == "40P01" || code == "55P03")
        throw BusyError(QString::fromUtf16(kDatabaseInUse), 0, sql);
    // 57P01 to 57P03: the server shuts down, crashed, or is not ready yet. The server's own
    // words are English and say nothing the operator can act on.
    if (code.startsWith("08") || code.startsWith("57P0") || PQstatus(pg) == CONNECTION_BAD)
        throw ConnectionLost(QString::fromUtf16(kConnectionLost), CommitOutcome::RolledBack, sql);
    throw DbError(message, 0, sql);
}

// ---- the session -----------------------------------------------------------------------

Connection::ServerSession::~ServerSession()
{
    PQfinish(pg);
}

namespace {

constexpr qsizetype kMostPrepared = 256;   // then all are let go and kept anew
constexpr qsizetype kMostRanOnce = 4096;

// The first word of a statement in lower case.
QByteArray firstWord(const QByteArray& text)
{
    qsizetype i = 0;
    while (i < text.size() && (std::isspace(static_cast<unsigned char>(text[i])) || text[i] == '('))
        ++i;
    qsizetype end = i;
    while (end < text.size() && std::isalpha(static_cast<unsigned char>(text[end])))
        ++end;
    return text.mid(i, end - i).toLower();
}

// Statements the server keeps prepared: reads and writes of rows.
bool keptPrepared(const QByteArray& word)
{
    return word == "select" || word == "insert" || word == "update" || word == "delete" || word == "with"
        || word == "values";
}

// Statements that change nothing of the schema: the transaction's and the session's own.
bool leavesSchema(const QByteArray& word)
{
    static const char* const words[] = {"begin", "commit", "rollback", "savepoint", "release", "end", "abort",
                                        "set", "show", "reset", "deallocate", "lock", "start"};
    return std::any_of(std::begin(words), std::end(words), [&](const char* w) { return word == w; });
}

std::vector<const char*> pointersTo(const std::vector<std::optional<QByteArray>>& values)
{
    std::vector<const char*> pointers;
    pointers.reserve(values.size());
    for (const auto& v : values)
        pointers.push_back(v ? v->constData() : nullptr);
    return pointers;
}

bool resultFormChanged(const PGresult* result)
{
    // The server refuses a kept statement whose columns changed (select * of a table that
    // another session altered).
    const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    return state && std::strcmp(state, "0A000") == 0;
}

}  // namespace

Connection::ServerSession::Send Connection::ServerSession::howToSend(const Deferred& d, QByteArray* key,
                                                                     QByteArray* name)
{
    const QByteArray word = firstWord(d.text);
    if (!keptPrepared(word)) {
        if (!leavesSchema(word))
            schemaChanged = true;
        return Send::Unnamed;
    }
    // After a change of the schema earlier in the same round trip the names may stand for
    // statements of the schema before it.
    if (schemaChanged)
        return Send::Unnamed;
    *key = d.text;
    key->append('\0');
    key->append(reinterpret_cast<const char*>(d.types.data()), qsizetype(d.types.size() * sizeof(Oid)));
    if (const auto found = prepared.constFind(*key); found != prepared.cend()) {
        *name = *found;
        return Send::Named;
    }
    if (!ranOnce.contains(*key)) {
        if (ranOnce.size() >= kMostRanOnce)
            ranOnce.clear();
        ranOnce.insert(*key);
        return Send::Unnamed;
    }
    ranOnce.remove(*key);
    *name = "corvane_" + QByteArray::number(++lastName);
    prepared.insert(*key, *name);
    return Send::Prepare;
}

void Connection::ServerSession::forgetPrepared()
{
    for (const QByteArray& name : std::as_const(prepared))
        forgotten.push_back(name);
    prepared.clear();
    schemaChanged = false;
}

void Connection::ServerSession::letGoForgotten()
{
    if (forgotten.empty() || PQtransactionStatus(pg) != PQTRANS_IDLE)
        return;
    QByteArray script;
    for (const QByteArray& name : forgotten)
        script += "deallocate " + name + ';';
    forgotten.clear();
    PQclear(PQexec(pg, script.constData()));   // a failure leaves a statement with the session, no more
}

PGresult* Connection::ServerSession::run(const QString& sql, const QByteArray& text,
                                         const std::vector<std::optional<QByteArray>>& values, const std::vector<Oid>& types)
{
    const Deferred statement{sql, text, values, types};
    for (bool first = true;; first = false) {
        staleNamed = false;
        try {
            if (!deferred.empty())
                return pipelined(&statement);
            letGoForgotten();
            if (prepared.size() >= kMostPrepared)
                forgetPrepared();
            QByteArray key, name;
            const Send how = howToSend(statement, &key, &name);
            const std::vector<const char*> pointers = pointersTo(values);
            const int count = int(values.size());
            if (how == Send::Unnamed) {
                PGresult* result = PQexecParams(pg, text.constData(), count, types.empty() ? nullptr : types.data(),
                                                pointers.data(), nullptr, nullptr, 0);
                if (schemaChanged)
                    forgetPrepared();
                return finished(result, sql);
            }
            if (how == Send::Prepare) {
                PGresult* made = PQprepare(pg, name.constData(), text.constData(), count,
                                           types.empty() ? nullptr : types.data());
                if (PQresultStatus(made) != PGRES_COMMAND_OK) {
                    prepared.remove(key);
                    finished(made, sql);   // throws
                }
                PQclear(made);
            }
            PGresult* result = PQexecPrepared(pg, name.constData(), count, pointers.data(), nullptr, nullptr, 0);
            if (how == Send::Named && resultFormChanged(result)) {
                prepared.remove(key);
                forgotten.push_back(name);
                staleNamed = true;
            }
            return finished(result, sql);
        } catch (const DbError&) {
            // Kept from before another session changed a table under it: once more, prepared
            // anew, when it was a transaction of its own (which did nothing).
            if (!first || !staleNamed || PQtransactionStatus(pg) != PQTRANS_IDLE)
                throw;
        }
    }
}

PGresult* Connection::ServerSession::runScript(const QString& sql)
{
    const QByteArray text = sql.toUtf8();
    const bool script = text.contains(';');
    // One statement of rows goes as any other, kept prepared once it runs again.
    if (!script && keptPrepared(firstWord(text)))
        return run(sql, text, {});
    if (!deferred.empty()) {
        // One statement goes in the pipeline with them; a script of several after them.
        if (!script)
            return run(sql, text, {});
        flush();
    }
    PGresult* result = PQexec(pg, text.constData());
    if (script || !leavesSchema(firstWord(text)))
        forgetPrepared();
    return finished(result, sql);
}

PGresult* Connection::ServerSession::startRows(const QString& sql, const QByteArray& text,
                                               const std::vector<std::optional<QByteArray>>& values,
                                               const std::vector<Oid>& types)
{
    flush();
    // The columns' tables are looked up before the rows come: meanwhile the session can ask
    // nothing else. So the statement is prepared and described first (unnamed, it is still
    // planned for the values bound), and prepared again when a look-up took its place.
    const auto prepare = [&] {
        PQclear(finished(PQprepare(pg, "", text.constData(), int(values.size()), types.empty() ? nullptr : types.data()),
                         sql));
    };
    prepare();
    PGresult* description = finished(PQdescribePrepared(pg, ""), sql);
    bool lookedUp = false;
    for (int i = 0; i < PQnfields(description); ++i) {
        const Oid oid = PQftable(description, i);
        const int column = PQftablecol(description, i);
        if (oid == InvalidOid || column <= 0)
            continue;
        const auto known = tables.constFind(oid);
        if (known != tables.cend() && known->columns.contains(column))
            continue;
        try {
            table(oid, column);
        } catch (...) {
            PQclear(description);
            throw;
        }
        lookedUp = true;
    }
    PQclear(description);
    if (lookedUp)
        prepare();
    std::vector<const char*> pointers;
    pointers.reserve(values.size());
    for (const auto& v : values)
        pointers.push_back(v ? v->constData() : nullptr);
    if (PQsendQueryPrepared(pg, "", int(values.size()), pointers.data(), nullptr, nullptr, 0) != 1)
        throwServerError(pg, nullptr, sql);
    if (PQsetSingleRowMode(pg) != 1) {
        endRows();
        throwServerError(pg, nullptr, sql);
    }
    return nextRow(sql);
}

PGresult* Connection::ServerSession::nextRow(const QString& sql)
{
    PGresult* result = PQgetResult(pg);
    const ExecStatusType status = PQresultStatus(result);
    if (status == PGRES_SINGLE_TUPLE)
        return result;
    // The last result of the statement (no rows, or its failure): the null after it too.
    while (PGresult* more = PQgetResult(pg))
        PQclear(more);
    return finished(result, sql);
}

void Connection::ServerSession::endRows()
{
    if (broken())
        return;   // the session went; nothing is left to take
    // The statement may have ended meanwhile; a reader's session that stopped its rows is
    // closed, never given another statement that a late cancel could hit.
    if (PGcancel* cancel = PQgetCancel(pg)) {
        char error[256];
        PQcancel(cancel, error, int(sizeof error));
        PQfreeCancel(cancel);
    }
    while (PGresult* more = PQgetResult(pg))
        PQclear(more);
}

void Connection::ServerSession::defer(Deferred statement, bool write)
{
    deferred.push_back(std::move(statement));
    deferredWrites = deferredWrites || write;
    // The answers wait in the socket until the pipeline is read: a few dozen stay well within it.
    constexpr size_t kMostDeferred = 64;
    if (deferred.size() >= kMostDeferred)
        flush();
}

void Connection::ServerSession::flush()
{
    if (!deferred.empty())
        pipelined(nullptr);
}

PGresult* Connection::ServerSession::pipelined(const Deferred* last)
{
    std::vector<Deferred> queue;
    queue.swap(deferred);
    deferredWrites = false;
    const QString& lastSql = last ? last->sql : queue.back().sql;
    if (prepared.size() >= kMostPrepared)
        forgetPrepared();
    if (PQenterPipelineMode(pg) != 1)
        throwServerError(pg, nullptr, lastSql);
    struct Sent {
        const Deferred* statement;
        Send how = Send::Unnamed;
        QByteArray key;
        QByteArray name;
        bool madeNow = false;   // prepared by this round trip
    };
    std::vector<Sent> sent;
    sent.reserve(queue.size() + 1);
    const auto send = [this, &sent](const Deferred& d) {
        Sent& s = sent.emplace_back(Sent{&d, Send::Unnamed, {}, {}, false});
        s.how = howToSend(d, &s.key, &s.name);
        const std::vector<const char*> pointers = pointersTo(d.values);
        const int count = int(d.values.size());
        const Oid* types = d.types.empty() ? nullptr : d.types.data();
        if (s.how == Send::Unnamed)
            return PQsendQueryParams(pg, d.text.constData(), count, types, pointers.data(), nullptr, nullptr, 0) == 1;
        return (s.how == Send::Named || PQsendPrepare(pg, s.name.constData(), d.text.constData(), count, types) == 1)
            && PQsendQueryPrepared(pg, s.name.constData(), count, pointers.data(), nullptr, nullptr, 0) == 1;
    };
    // A statement prepared by this round trip that the server has not confirmed is not kept.
    const auto keepOnlyMade = [this, &sent] {
        for (const Sent& s : sent)
            if (s.how == Send::Prepare && !s.madeNow && prepared.value(s.key) == s.name)
                prepared.remove(s.key);
        if (schemaChanged)
            forgetPrepared();
    };
    bool ok = true;
    for (const Deferred& d : queue)
        ok = ok && send(d);
    if (last)
        ok = ok && send(*last);
    ok = ok && PQpipelineSync(pg) == 1;
    if (!ok) {
        PQexitPipelineMode(pg);
        keepOnlyMade();
        throwServerError(pg, nullptr, lastSql);
    }

    // Every statement's result (after that of its preparing, if any), each followed by a
    // null; then the sync. After a failure the rest come back aborted.
    bool failed = false;
    PGresult* failure = nullptr;   // null too when the connection went
    QString failedSql;
    PGresult* answer = nullptr;
    // The next result, its null taken: null when it failed (the first failure is kept) or
    // none came (the connection went: `gone`).
    bool gone = false;
    const auto take = [&](const QString& sql) -> PGresult* {
        PGresult* result = PQgetResult(pg);
        if (!result)
            gone = true;
        else
            while (PGresult* more = PQgetResult(pg))
                PQclear(more);
        const ExecStatusType status = PQresultStatus(result);
        if (result && (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK || status == PGRES_EMPTY_QUERY))
            return result;
        if (!failed && status != PGRES_PIPELINE_ABORTED) {
            failed = true;
            failure = result;
            failedSql = sql;
        } else {
            PQclear(result);
        }
        return nullptr;
    };
    for (Sent& s : sent) {
        const QString& sql = s.statement->sql;
        if (s.how == Send::Prepare) {
            PGresult* made = take(sql);
            s.madeNow = made != nullptr;
            PQclear(made);
            if (gone)
                break;
        }
        const bool failedBefore = failed;
        PGresult* result = take(sql);
        if (gone)
            break;
        if (!result) {
            if (s.how == Send::Named && !failedBefore && failure && resultFormChanged(failure)
                && prepared.value(s.key) == s.name) {
                prepared.remove(s.key);
                forgotten.push_back(s.name);
                staleNamed = true;
            }
            continue;
        }
        if (s.statement != last)
            PQclear(finished(result, sql));   // counts the rows it touched
        else
            answer = result;
    }
    while (PGresult* sync = PQgetResult(pg)) {
        const bool end = PQresultStatus(sync) == PGRES_PIPELINE_SYNC;
        PQclear(sync);
        if (end)
            break;
    }
    PQexitPipelineMode(pg);
    keepOnlyMade();
    if (failed || (last && !answer)) {
        PQclear(answer);
        if (failure)
            finished(failure, failedSql);   // throws
        throwServerError(pg, nullptr, failed ? failedSql : lastSql);
    }
    return last ? finished(answer, last->sql) : nullptr;
}

PGresult* Connection::ServerSession::finished(PGresult* result, const QString& sql)
{
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK && status != PGRES_EMPTY_QUERY) {
        try {
            throwServerError(pg, result, sql);
        } catch (...) {
            PQclear(result);
            throw;
        }
    }
    // Rows touched count as the file counts them: by the last insert, update or delete only.
    const char* command = PQcmdStatus(result);
    if (startsWith(command, "INSERT") || startsWith(command, "UPDATE") || startsWith(command, "DELETE"))
        changes = std::atoi(PQcmdTuples(result));
    else if (startsWith(command, "CREATE") || startsWith(command, "ALTER") || startsWith(command, "DROP"))
        forgetTables();
    return result;
}

const ServerTable* Connection::ServerSession::table(Oid oid, int column)
{
    if (oid == InvalidOid || column <= 0)
        return nullptr;
    auto found = tables.constFind(oid);
    if (found == tables.cend() || !found->columns.contains(column)) {
        // A table seen for the first time, or a column added since.
        static const char* const sql =
            "select c.relname, a.attnum, a.attname, t.typname = 'boolbit' from pg_attribute a "
            "join pg_class c on c.oid = a.attrelid join pg_type t on t.oid = a.atttypid "
            "where a.attrelid = $1 and a.attnum > 0 and not a.attisdropped";
        const QByteArray id = QByteArray::number(oid);
        const std::vector<std::optional<QByteArray>> values{id};
        PGresult* result = run(QString::fromUtf8(sql), sql, values);
        ServerTable t;
        for (int r = 0; r < PQntuples(result); ++r) {
            t.name = QString::fromUtf8(PQgetvalue(result, r, 0));
            const int attnum = std::atoi(PQgetvalue(result, r, 1));
            t.columns.insert(attnum, QString::fromUtf8(PQgetvalue(result, r, 2)));
            if (PQgetvalue(result, r, 3)[0] == 't')
                t.booleans.insert(attnum);
        }
        PQclear(result);
        found = tables.insert(oid, std::move(t));
    }
    return found->columns.contains(column) ? &*found : nullptr;
}

}  // namespace db
