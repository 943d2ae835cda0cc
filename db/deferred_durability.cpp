#include "db/deferred_durability.h"

#include "db/connection.h"

namespace db {

// The file keeps its write-ahead log synced at every commit (synchronous FULL); NORMAL syncs
// it at checkpoints only, and the next FULL commit syncs everything written before it. The
// server waits for its log at each commit unless synchronous_commit is off for the session; the
// next commit that waits flushes the log up to itself, earlier commits included.
DeferredDurability::DeferredDurability(Connection& conn) : conn_(conn)
{
    if (conn_.transactionDepth() > 0)
        return;
    conn_.exec(conn_.engine() == Engine::Server ? QStringLiteral("set synchronous_commit=off")
                                                : QStringLiteral("pragma synchronous=NORMAL"));
    deferred_ = true;
}

DeferredDurability::~DeferredDurability()
{
    if (!deferred_)
        return;
    try {
        // The server's own setting again; a session made anew after a lost connection has it.
        conn_.exec(conn_.engine() == Engine::Server ? QStringLiteral("reset synchronous_commit")
                                                    : QStringLiteral("pragma synchronous=FULL"));
    } catch (const DbError&) {
        // A connection that broke meanwhile is made anew with the durable setting.
    }
}

}  // namespace db
