#pragma once
// Room in the file's page cache for one large piece of work (a settlement, a re-pricing of
// the ledger): with the default cache a transaction that rewrites rows all over a large table
// spills its changed pages to the log before the commit, and writes a page again each time it
// changes it anew. Within the scope the connection keeps up to 256 MB; afterwards its own size
// again. The server keeps its own cache.

#include <QString>

namespace db {

class Connection;

class CacheForLargeWork {
public:
    explicit CacheForLargeWork(Connection& conn);
    ~CacheForLargeWork();
    CacheForLargeWork(const CacheForLargeWork&) = delete;
    CacheForLargeWork& operator=(const CacheForLargeWork&) = delete;

private:
    Connection& conn_;
    QString before_;
};

}  // namespace db
