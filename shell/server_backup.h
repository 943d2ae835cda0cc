#pragma once
// Backup and restore of a database on the server through the server's own tools: pg_dump in
// its custom format, read back by pg_restore --list before the file takes its name, and
// pg_restore in one transaction, so a failed restore leaves the old data in place. The
// password reaches the tools through their environment, never their command line.

#include "db/engine.h"

#include <QString>

namespace shell {

struct CopyResult;

// The dump of the database at `address`, written beside `target` and checked, then renamed.
CopyResult dumpServerDatabase(const db::ServerAddress& address, const QString& target);

// Why the file is no backup of this system's server database ("" when it is): pg_restore must
// read it and it must hold the settings table.
QString checkServerBackupFile(const QString& path);

// Restores a checked backup into the database at `address` in one transaction. "" on success,
// otherwise why nothing was replaced.
QString restoreServerDatabase(const db::ServerAddress& address, const QString& file);

}  // namespace shell
