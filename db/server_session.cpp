#include "db/server_session.h"

#include "db/errors.h"
#include "db/texts.h"

#include <algorithm>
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

PGresult* Connection::ServerSession::run(const QString& sql, const QByteArray& text,
                                         const std::vector<std::optional<QByteArray>>& values, const std::vector<Oid>& types)
{
    if (!deferred.empty()) {
        const Deferred last{sql, text, values, types};
        return pipelined(&last);
    }
    std::vector<const char*> pointers;
    pointers.reserve(values.size());
    for (const auto& v : values)
        pointers.push_back(v ? v->constData() : nullptr);
    PGresult* result = PQexecParams(pg, text.constData(), int(values.size()), types.empty() ? nullptr : types.data(),
                                    pointers.data(), nullptr,
                                    nullptr, 0);
    return finished(result, sql);
}

PGresult* Connection::ServerSession::runScript(const QString& sql)
{
    if (!deferred.empty()) {
        // One statement goes in the pipeline with them; a script of several after them.
        if (!sql.contains(u';'))
            return run(sql, sql.toUtf8(), {});
        flush();
    }
    return finished(PQexec(pg, sql.toUtf8().constData()), sql);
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
    if (PQenterPipelineMode(pg) != 1)
        throwServerError(pg, nullptr, lastSql);
    const auto send = [this](const Deferred& d) {
        std::vector<const char*> pointers;
        pointers.reserve(d.values.size());
        for (const auto& v : d.values)
            pointers.push_back(v ? v->constData() : nullptr);
        return PQsendQueryParams(pg, d.text.constData(), int(d.values.size()), d.types.empty() ? nullptr : d.types.data(),
                                 pointers.data(), nullptr, nullptr, 0) == 1;
    };
    bool sent = true;
    for (const Deferred& d : queue)
        sent = sent && send(d);
    if (last)
        sent = sent && send(*last);
    sent = sent && PQpipelineSync(pg) == 1;
    if (!sent) {
        PQexitPipelineMode(pg);
        throwServerError(pg, nullptr, lastSql);
    }

    // Every statement's result, each followed by a null; then the sync. After a failure the
    // rest come back aborted.
    bool failed = false;
    PGresult* failure = nullptr;   // null too when the connection went
    QString failedSql;
    PGresult* answer = nullptr;
    const size_t count = queue.size() + (last ? 1 : 0);
    for (size_t i = 0; i < count; ++i) {
        const QString& sql = i < queue.size() ? queue[i].sql : last->sql;
        PGresult* result = PQgetResult(pg);
        if (result)
            while (PGresult* more = PQgetResult(pg))
                PQclear(more);
        const ExecStatusType status = PQresultStatus(result);
        if (!result || (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK && status != PGRES_EMPTY_QUERY)) {
            if (!failed && status != PGRES_PIPELINE_ABORTED) {
                failed = true;
                failure = result;
                failedSql = sql;
            } else {
                PQclear(result);
            }
            if (!result)
                break;
            continue;
        }
        if (i < queue.size())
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
