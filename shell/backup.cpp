#include "shell/backup.h"

#include "db/connection.h"
#include "db/data_module.h"
#include "db/errors.h"
#include "shell/server_backup.h"
#include "shell/texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <sqlite3.h>

namespace shell {

namespace {

// The settings row every database of this system has; a file without it is no database of
// ours, however well it opens.
constexpr char16_t kSettingsTable[] = u"jxc_xtcs";

// How long a copy waits for other connections to let go before it gives up.
constexpr int kBusyRetries = 100;
constexpr int kBusyPauseMs = 50;

// Copies the whole of `from` into `to` in one step, so the copy is one consistent state of
// the file; while another connection writes, the step waits and tries again.
int runBackup(sqlite3* to, sqlite3* from, QString& error)
{
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup) {
        error = QString::fromUtf8(sqlite3_errmsg(to));
        return sqlite3_errcode(to);
    }
    int rc = SQLITE_OK;
    for (int attempt = 0; attempt < kBusyRetries; ++attempt) {
        rc = sqlite3_backup_step(backup, -1);
        if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
            break;
        sqlite3_sleep(kBusyPauseMs);
    }
    const int finish = sqlite3_backup_finish(backup);
    if (rc == SQLITE_DONE)
        rc = finish;
    else if (rc == SQLITE_OK)
        rc = SQLITE_ERROR;   // not done after all retries: never seen, but never claim success
    if (rc != SQLITE_OK && rc != SQLITE_DONE)
        error = db::engineMessage(to, rc);   // a full disk says so
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace

QString backupStamp(const QDateTime& t)
{
    return t.toString(QStringLiteral("yy_MM_dd_HH_mm_ss"));
}

QString backupFileName(const QString& accountSetName, const QDateTime& t)
{
    return accountSetName + backupStamp(t) + QStringLiteral(".DAT");
}

bool isBackupFileName(const QString& fileName)
{
    static const QRegularExpression stamped(QStringLiteral("\\d\\d_\\d\\d_\\d\\d_\\d\\d_\\d\\d_\\d\\d\\.DAT$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return stamped.match(fileName).hasMatch();
}

QString withTrailingSeparator(const QString& folder)
{
    QString f = QDir::fromNativeSeparators(folder);
    if (!f.endsWith(u'/'))
        f += u'/';
    return f;
}

QString checkDatabaseFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return QString::fromUtf16(kFileMissing);
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return QString::fromUtf16(kFileUnreadable);
        if (file.read(16) != QByteArray("SQLite format 3", 16))
            return QString::fromUtf16(kNotDatabaseFile);
    }
    try {
        db::Connection conn;
        conn.open(path, db::OpenMode::ReadOnly);
        db::Statement check(conn, QStringLiteral("pragma quick_check"));
        if (!check.step() || check.value(0).toText() != u"ok")
            return QString::fromUtf16(kDatabaseDamaged);
        if (!conn.tableExists(QString::fromUtf16(kSettingsTable)))
            return QString::fromUtf16(kNotOurDatabase);
    } catch (const db::DbError&) {
        return QString::fromUtf16(kDatabaseDamaged);
    }
    return {};
}

// A connection to the server has no file to copy; the working database there is backed up
// through the server's own dump (backupWorkingDatabase).
CopyResult copyDatabase(db::Connection& source, const QString& target)
{
    CopyResult result;
    if (source.engine() == db::Engine::Server) {
        result.error = QString::fromUtf16(kDatabaseOnServer);
        return result;
    }
    // The copy takes a name of its own until it is checked: a failed copy must not destroy a
    // backup that already carries the final name, nor leave a half file under it.
    const QString partial = target + QStringLiteral(".part");
    QFile::remove(partial);
    try {
        db::Connection copy;
        copy.open(partial, db::OpenMode::ReadWriteCreate);
        if (runBackup(copy.handle(), source.handle(), result.error) != SQLITE_OK) {
            copy.close();
            QFile::remove(partial);
            return result;
        }
        // A backup is one file that stands alone, read anywhere: no write-ahead log beside it.
        copy.exec(QStringLiteral("pragma journal_mode=DELETE"));
    } catch (const db::DbError& e) {
        QFile::remove(partial);
        result.error = QFileInfo(target).absoluteDir().exists() ? e.message()
                                                                : QString::fromUtf16(kFolderMissing);
        return result;
    }
    return placeCheckedCopy(partial, target, checkDatabaseFile(partial));
}

CopyResult placeCheckedCopy(const QString& partial, const QString& target, const QString& problem)
{
    CopyResult result;
    if (!problem.isEmpty()) {
        QFile::remove(partial);
        result.error = problem;
        return result;
    }
    if (QFile::exists(target) && !QFile::remove(target)) {
        QFile::remove(partial);
        result.error = QString::fromUtf16(kBackupNotReplaced);
        return result;
    }
    if (!QFile::rename(partial, target)) {
        QFile::remove(partial);
        result.error = QString::fromUtf16(kBackupUnwritable);
        return result;
    }
    result.ok = true;
    return result;
}

std::optional<BackupSettings> readBackupSettings(db::TF_DataModule& dm)
{
    db::Statement st(dm.ADOConn, QStringLiteral(
        "select back_auto, back_sj, back_days, back_path, back_exit from jxc_backup order by id limit 1"));
    if (!st.step())
        return std::nullopt;
    BackupSettings s;
    s.autoBackup = st.value(0).toBool();
    if (!st.value(1).isNull())
        s.intervalHours = int(st.value(1).toInteger());
    s.keepDays = int(st.value(2).toInteger());
    s.path = st.value(3).toText();
    s.onExit = st.value(4).toBool();
    return s;
}

void writeBackupSettings(db::TF_DataModule& dm, const BackupSettings& s)
{
    db::Transaction tx(dm.ADOConn);
    dm.execSql(QStringLiteral("delete from jxc_backup"));
    dm.execSql(QStringLiteral(
        "insert into jxc_backup (back_auto, back_sj, back_days, back_path, back_exit) values (?, ?, ?, ?, ?)"),
        {s.autoBackup, s.intervalHours ? db::Value(*s.intervalHours) : db::Value(), s.keepDays, s.path, s.onExit});
    tx.commit();
}

CopyResult backupWorkingDatabase(db::TF_DataModule& dm, const QString& target)
{
    if (dm.ADOConn.engine() == db::Engine::Server)
        return dumpServerDatabase(dm.installation().serverAddress(), target);
    return copyDatabase(dm.ADOConn, target);
}

BackupRun backupToFolder(db::TF_DataModule& dm, const QString& folder, const QString& accountSetName, bool prune)
{
    BackupRun run;
    const QString dir = withTrailingSeparator(folder);
    run.file = dir + backupFileName(accountSetName, dm.clock().now());
    const CopyResult copy = backupWorkingDatabase(dm, run.file);
    if (!copy.ok) {
        run.outcome = BackupOutcome::Failed;
        run.error = copy.error;
        return run;
    }
    run.outcome = BackupOutcome::Done;
    if (prune)
        run.pruned = deleteBackupFiles(dm, dir);
    return run;
}

BackupRun backupDatabase(db::TF_DataModule& dm, const QString& accountSetName)
{
    const QString folder = dm.getSqlValue(QStringLiteral("select back_path from jxc_backup"));
    if (folder.isEmpty())
        return {};
    return backupToFolder(dm, folder, accountSetName, true);
}

int deleteBackupFiles(db::TF_DataModule& dm, const QString& folder)
{
    // A negative number would delete every backup at once; it keeps everything, as 0 does.
    const int days = dm.getSqlValue(QStringLiteral("select back_days from jxc_backup")).toInt();
    if (days <= 0)
        return 0;
    const QDate today = dm.clock().today();
    int deleted = 0;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& f : files) {
        if (!isBackupFileName(f.fileName()))
            continue;
        // Age in days from today's midnight back to the last write, with the time of day as
        // the fraction, the way calendar dates subtract.
        const QDateTime written = f.lastModified();
        const double age = double(written.date().daysTo(today)) - written.time().msecsSinceStartOfDay() / 86400000.0;
        if (age > days && QFile::remove(f.absoluteFilePath()))
            ++deleted;
    }
    return deleted;
}

QString restoreDatabase(db::TF_DataModule& dm, const QString& file)
{
    if (dm.ADOConn.engine() == db::Engine::Server) {
        if (dm.ADOConn.transactionDepth() > 0)
            return QString::fromUtf16(kDatabaseBusy);
        const db::ServerAddress server = dm.installation().serverAddress();
        const QString problem = restoreServerDatabase(server, file);
        // The restored tables are new to the session: it starts afresh.
        dm.ADOConn.close();
        dm.ADOConn.openServer(server);
        return problem;
    }
    if (const QString problem = checkDatabaseFile(file); !problem.isEmpty())
        return problem;
    if (QFileInfo(file).canonicalFilePath() == QFileInfo(dm.ADOConn.path()).canonicalFilePath())
        return QString::fromUtf16(kRestoreOntoItself);
    if (dm.ADOConn.transactionDepth() > 0)
        return QString::fromUtf16(kDatabaseBusy);
    try {
        db::Connection source;
        source.open(file, db::OpenMode::ReadOnly);
        QString error;
        if (runBackup(dm.ADOConn.handle(), source.handle(), error) != SQLITE_OK)
            return error;
    } catch (const db::DbError& e) {
        return e.message();
    }
    return {};
}

}  // namespace shell
