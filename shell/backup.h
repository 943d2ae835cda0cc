#pragma once
// Backups of the working database and their restore, without any window.
//
// A backup is a copy of the open database made with the engine's online backup, so a copy
// taken while other operators write is still a consistent file. The copy is written beside
// its final name first and checked before it takes that name; a failed copy never replaces an
// older backup of the same name. Pruning touches only files whose names carry the backup
// stamp, and only after a backup succeeded.

#include <QDateTime>
#include <QString>
#include <optional>

namespace db {
class Connection;
class TF_DataModule;
}  // namespace db

namespace shell {

// "yy_MM_dd_HH_mm_ss": two-digit year, month, day, hour 00-23, minute, second.
QString backupStamp(const QDateTime& t);
// The account-set name, the stamp and ".DAT".
QString backupFileName(const QString& accountSetName, const QDateTime& t);
// Whether the name ends in a backup stamp and ".DAT"; no other file is ever pruned.
bool isBackupFileName(const QString& fileName);
// The folder with a trailing "/", so a folder typed with or without it names the same files.
QString withTrailingSeparator(const QString& folder);

// Why the file cannot serve as a database of this system ("" when it can): it must exist,
// be an SQLite file, pass the engine's quick check and hold the settings table.
QString checkDatabaseFile(const QString& path);

struct CopyResult {
    bool ok = false;
    QString error;   // shown after kBackupFailed when the copy failed
};

// Copies the database open on `source` to `target`, replacing a file of that name once the
// copy has been checked.
CopyResult copyDatabase(db::Connection& source, const QString& target);

// Gives a copy written at `partial` the name `target` once its check found no `problem`,
// replacing a file of that name; a copy with a problem is removed and the problem answered.
CopyResult placeCheckedCopy(const QString& partial, const QString& target, const QString& problem);

// The working database copied to `target`: the file through copyDatabase, a database on the
// server through the server's dump (read back before it takes the name).
CopyResult backupWorkingDatabase(db::TF_DataModule& dm, const QString& target);

// The one row of jxc_backup.
struct BackupSettings {
    bool autoBackup = false;
    std::optional<int> intervalHours;   // empty: left NULL (the setup wizard's backup stores none)
    int keepDays = 0;                   // 0 keeps every backup
    QString path;
    bool onExit = false;
};

std::optional<BackupSettings> readBackupSettings(db::TF_DataModule& dm);
// Replaces the row (delete, then insert) in one transaction.
void writeBackupSettings(db::TF_DataModule& dm, const BackupSettings& settings);

// The longest folder the backup window stores; a longer one is used for the backup made at
// once but not kept, so the automatic backups then have no folder.
inline constexpr int kStoredBackupPathMax = 128;

enum class BackupOutcome { Skipped, Done, Failed };

struct BackupRun {
    BackupOutcome outcome = BackupOutcome::Skipped;
    QString file;    // the backup written
    QString error;   // why it failed
    int pruned = 0;  // old backups deleted after it
};

// Copies the working database into `folder` as `accountSetName` + stamp + ".DAT"; when
// `prune` is set and the copy succeeded, deletes the backups that have grown too old.
BackupRun backupToFolder(db::TF_DataModule& dm, const QString& folder, const QString& accountSetName,
                         bool prune);

// The automatic backup (timer and exit): into the folder stored in jxc_backup, read at every
// call; no folder, nothing happens.
BackupRun backupDatabase(db::TF_DataModule& dm, const QString& accountSetName);

// Deletes the backup files of `folder` older than the keep days stored in jxc_backup, counted
// from today's midnight: with 7 days a backup written at 10:00 on the 1st goes on the 9th.
// Keep days 0 (or none stored) keep everything. Answers how many files went.
int deleteBackupFiles(db::TF_DataModule& dm, const QString& folder);

// Restores `file` into the working database through the online backup, after checking it (on
// the server: a checked dump restored in one transaction).
// Answers "" on success, otherwise why nothing was replaced. The caller then brings the file
// up to date and reloads the settings.
QString restoreDatabase(db::TF_DataModule& dm, const QString& file);

}  // namespace shell
