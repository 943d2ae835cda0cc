/*
 * Raises the connection's page cache for the object's lifetime; an empty before_ tells the
 * destructor there is nothing to restore.
 */
#include "db/large_work.h"

#include "db/connection.h"
#include "db/data_module.h"
#include "db/errors.h"

namespace db {

CacheForLargeWork::CacheForLargeWork(Connection& conn) : conn_(conn)
{
    if (conn.engine() != Engine::SQLite)
        return;
    before_ = sqlValueText(conn, QStringLiteral("pragma cache_size"), {});
    // A negative size counts KiB, a positive one pages: 262144 / 1024 = 256.
    conn.exec(QStringLiteral("pragma cache_size=-262144"));   // 256 MB
}

CacheForLargeWork::~CacheForLargeWork()
{
    if (before_.isEmpty())
        return;
    try {
        conn_.exec(QStringLiteral("pragma cache_size=") + QString::number(before_.toLongLong()));
    } catch (const DbError&) {
        // The connection keeps the larger cache until it closes.
    }
}

}  // namespace db
