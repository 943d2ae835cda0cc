#pragma once
// The server half of the connection: a libpq session, the statements it runs and what it knows
// of the tables. Only the connection's own files include this.

#include "db/connection.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <libpq-fe.h>
#include <optional>
#include <vector>

namespace db {

// What the layer needs of a table's columns: names for the datasets that write back, and
// which are the system's booleans (stored 0/1, shown "True"/"False").
struct ServerTable {
    QString name;
    QHash<int, QString> columns;   // attribute number -> name
    QSet<int> booleans;
};

struct Connection::ServerSession {
    // A statement whose answer nobody waits for, sent with the next one that needs an answer.
    struct Deferred {
        QString sql;
        QByteArray text;
        std::vector<std::optional<QByteArray>> values;
        std::vector<Oid> types;
    };

    PGconn* pg = nullptr;
    ServerAddress address;
    int changes = 0;
    QHash<Oid, ServerTable> tables;
    std::vector<Deferred> deferred;
    bool deferredWrites = false;   // among them more than savepoints and their release
    // The server's number of the open writing transaction, by which its fate is asked when
    // the answer to its commit is lost.
    QByteArray xact;
    int backend = 0;   // the server process of the session

    // Statements the server keeps parsed under a name of their own, by their text and their
    // values' types, so that it neither parses nor (where one plan serves every value) plans
    // them again: a statement is kept from its second run on, a text that runs once stays
    // unnamed. They live as long as the session; a change of the schema on it lets them go.
    QHash<QByteArray, QByteArray> prepared;   // text and types -> name
    QSet<QByteArray> ranOnce;
    std::vector<QByteArray> forgotten;   // names the server still holds, let go outside a transaction
    int lastName = 0;
    bool schemaChanged = false;   // a statement sent may have changed the schema

    bool broken() const { return PQstatus(pg) == CONNECTION_BAD; }

    ~ServerSession();

    // Runs a statement with its values as text (nullopt for NULL), each of a type the server
    // infers from where it stands; throws the typed error on failure. Statements deferred
    // before it go first, in the same round trip; the first of them that fails throws.
    PGresult* run(const QString& sql, const QByteArray& text, const std::vector<std::optional<QByteArray>>& values,
                  const std::vector<Oid>& types = {});
    PGresult* runScript(const QString& sql);
    // A statement whose rows come one result at a time (single-row mode): the first result,
    // then each next one; a result of no rows ends them (and the statement's results are
    // taken to their end), a failure throws with them taken to their end as well.
    PGresult* startRows(const QString& sql, const QByteArray& text, const std::vector<std::optional<QByteArray>>& values,
                        const std::vector<Oid>& types = {});
    PGresult* nextRow(const QString& sql);
    // Stops a statement whose rows are still coming and takes what is left of them.
    void endRows();
    // `write`: a statement that may fail (a savepoint or its release does not once the
    // statements before it passed).
    void defer(Deferred statement, bool write = true);
    // Sends what is deferred now.
    void flush();
    // Sends it when a write is among it: a transaction level commits only once its writes passed.
    void flushWrites()
    {
        if (deferredWrites)
            flush();
    }
    PGresult* finished(PGresult* result, const QString& sql);   // throws for a failed one
    const ServerTable* table(Oid oid, int column);
    void forgetTables() { tables.clear(); }

private:
    // The deferred statements and then `last` (if any) in one pipeline: the answer to `last`.
    PGresult* pipelined(const Deferred* last);
    // How a statement goes to the server: unnamed, prepared now under `name`, or by the name
    // it was prepared under.
    enum class Send { Unnamed, Prepare, Named };
    Send howToSend(const Deferred& d, QByteArray* key, QByteArray* name);
    void forgetPrepared();
    void letGoForgotten();
    bool staleNamed = false;   // a statement sent by name failed since its result's form changed
};

struct Statement::Server {
    QByteArray text;   // with $n for every ?
    int parameterCount = 0;
    std::vector<std::optional<QByteArray>> values;
    std::vector<Oid> types;   // 0: the server infers it; a value the text never names is text
    PGresult* result = nullptr;
    int row = -1;
    bool streamed = false;   // rows one result at a time (Statement::streamRows)
    bool streamEnded = false;
    ~Server() { PQclear(result); }
};

// The statement with `?` numbered as the server wants them ($1, $2, ...); quoted texts, quoted
// names and comments are left as they are.
QByteArray numberedParameters(const QString& sql, int* count, std::vector<bool>* named = nullptr);

// A value as the server reads it: a real with every digit it has.
std::optional<QByteArray> serverText(const Value& v);

// A cell of a result as a value of the system: integers and reals by their type, NULL as null,
// the rest as text.
Value serverValue(const PGresult* result, int row, int column);

// Throws the typed error for a failed result or connection; a connection that broke (the
// server shut down, restarted or ended the session, the network dropped) is ConnectionLost.
[[noreturn]] void throwServerError(PGconn* pg, const PGresult* result, const QString& sql);

}  // namespace db
