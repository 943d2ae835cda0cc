/*
 * Checks the backup functions from file names up to restore and pruning, on a temporary database
 * and folder made new in each test that needs them. Most tests act through the data module
 * `t.dm()` and then judge the resulting file by opening it on a connection of its own, so that a
 * wrong copy can't hide behind the live connection. File names carry the time, and the expected
 * stamp `22_08_28_10_30_00` holds because the test database runs with a fixed clock. The settings
 * row decides the folder and the days to keep, so it is stored before each automatic backup that
 * should produce a file.
 */
#include "db/connection.h"
#include "shell/backup.h"
#include "tests/support/test_db.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using testing_support::TestDatabase;

namespace {

// Each call opens the file anew and read-only, so the answer comes from what is on disk and the
// copy can't be changed by looking at it. Only the first column of the first row is used; no row
// gives an empty text.
QString scalar(const QString& path, const QString& sql)
{
    db::Connection c;
    c.open(path, db::OpenMode::ReadOnly);
    db::Statement st(c, sql);
    return st.step() ? st.value(0).toText() : QString();
}

// The ASSERT macros return from the function they stand in, which is why this helper must return
// void. A failure here is recorded but doesn't end the calling test.
void touch(const QString& path, const QDateTime& written)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    // The time is set in a second opening, after close() has flushed the byte. Data written later
    // would move the modification time back to now. ReadWrite also leaves the content in place,
    // where WriteOnly would truncate it.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(written, QFileDevice::FileModificationTime));
}

// Sets only the folder and the days to keep; the other settings stay at the defaults of
// BackupSettings.
void storeBackupRow(TestDatabase& t, const QString& path, int keepDays)
{
    shell::BackupSettings s;
    s.path = path;
    s.keepDays = keepDays;
    shell::writeBackupSettings(t.dm(), s);
}

}  // namespace

TEST(BackupNames, StampExtensionAndFolder)
{
    const QDateTime t(QDate(2022, 8, 28), QTime(9, 5, 7));
    // Two digits for each part, padded with zeros: 9:05:07 on 28 August 2022 becomes
    // 22_08_28_09_05_07.
    EXPECT_EQ(shell::backupStamp(t), QStringLiteral("22_08_28_09_05_07"));
    EXPECT_EQ(shell::backupFileName(QStringLiteral("corvane"), t), QStringLiteral("corvane22_08_28_09_05_07.DAT"));
    // A folder given with or without its closing slash must come out the same, because the file
    // name is appended directly to the result.
    EXPECT_EQ(shell::withTrailingSeparator(QStringLiteral("/tmp/b")), shell::withTrailingSeparator(QStringLiteral("/tmp/b/")));

    // Any text may precede the stamp and the extension may be in either case, but the stamp needs
    // all six parts: 22_08_28_09_05 has five and is refused.
    const struct {
        const char16_t* name;
        bool stamped;
    } cases[] = {
        {u"corvane22_08_28_09_05_07.DAT", true},
        {u"corvane(数据结算)22_08_28_09_05_07.DAT", true},   // settlement backups are backups too
        {u"其他帐套21_01_01_00_00_00.dat", true},
        {u"notes.DAT", false},
        {u"corvane22_08_28_09_05_07.mdb", false},
        {u"22_08_28_09_05.DAT", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shell::isBackupFileName(QString::fromUtf16(c.name)), c.stamped) << QString::fromUtf16(c.name).toStdString();
}

// Another operator keeps writing, two rows per transaction, while backups are taken: every
// copy must be one committed state of the file. Restoring one brings exactly that state back.
TEST(Backup, CopyWhileAnotherConnectionWritesThenRestore)
{
    SKIP_ON_SERVER("copies of the file through the engine's online backup");
    TestDatabase t(TestDatabase::Tables::All);
    QTemporaryDir folder;
    const QString path = t.databasePath();

    // Both variables are shared by the two threads, hence atomic. The writer alone raises
    // `committed`, and the test reads it after join(), when it can no longer change.
    std::atomic<bool> stop = false;
    std::atomic<int> committed = 0;
    std::thread writer([&] {
        db::Connection other;
        other.open(path);
        // The cap ends the writer after 400 transactions, or 800 rows, however long the copies
        // take.
        while (!stop && committed < 400) {
            db::Transaction tx(other);
            for (int i = 0; i < 2; ++i)
                other.exec(QStringLiteral("insert into jxc_log (log_time, a_name, log_note) values (?, ?, ?)"),
                           {QStringLiteral("2022-08-28 10:30:00"), QStringLiteral("other"), QString::number(committed)});
            tx.commit();
            // Counted after the commit, so that 2 * committed is the number of rows really in the
            // file.
            ++committed;
        }
    });
    std::vector<QString> copies;
    for (int i = 0; i < 5; ++i) {
        const QString target = folder.path() + QStringLiteral("/copy%1.DAT").arg(i);
        const shell::CopyResult r = shell::copyDatabase(t.dm().ADOConn, target);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        copies.push_back(target);
    }
    // The flag is looked at between transactions only, so the writer finishes the one it is in
    // before join() returns.
    stop = true;
    writer.join();

    for (const QString& copy : copies) {
        // The check answers with an error text; an empty one means that the file passed.
        EXPECT_EQ(shell::checkDatabaseFile(copy), QString());
        // Rows are committed in pairs, so an odd count, say 7, would mean that the copy caught a
        // transaction halfway.
        EXPECT_EQ(scalar(copy, QStringLiteral("select count(*) % 2 from jxc_log")), QStringLiteral("0"));
    }

    // Restore the last copy over a database that has moved on, while a second operator has
    // the file open.
    auto second = t.secondUser();
    // The log starts out empty, so the rows are exactly those of the writer. The query also makes
    // the second operator read the file before it is replaced.
    EXPECT_EQ(second->getSqlValue(QStringLiteral("select count(*) from jxc_log")), QString::number(2 * committed));
    // Count and highest id together identify the state. With ids 1 to 120 this gives "120:120";
    // the delete below would turn it into "80:119". The coalesce keeps an empty table at "0:0"
    // instead of null.
    const QString saved = scalar(copies.back(), QStringLiteral("select count(*) || ':' || coalesce(max(id), 0) from jxc_log"));
    t.dm().execSql(QStringLiteral("delete from jxc_log where id % 3 = 0"));
    t.dm().execSql(QStringLiteral("update jxc_company set c_jc='changed'"));
    EXPECT_EQ(shell::restoreDatabase(t.dm(), copies.back()), QString());
    EXPECT_EQ(t.dm().getSqlValue(QStringLiteral("select count(*) || ':' || coalesce(max(id), 0) from jxc_log")), saved);
    EXPECT_NE(t.dm().getSqlValue(QStringLiteral("select c_jc from jxc_company")), QStringLiteral("changed"));
    // The second operator sees the restored file at once.
    EXPECT_EQ(second->getSqlValue(QStringLiteral("select count(*) || ':' || coalesce(max(id), 0) from jxc_log")), saved);
}

TEST(Backup, RestoreRefusesFilesThatAreNoDatabaseOfOurs)
{
    SKIP_ON_SERVER("copies of the file through the engine's online backup");
    TestDatabase t(TestDatabase::Tables::All);
    QTemporaryDir folder;
    const QString text = folder.path() + QStringLiteral("/text.DAT");
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a database at all, but long enough to have a header");
    }
    const QString foreign = folder.path() + QStringLiteral("/foreign.DAT");
    {
        // A sound database, but without the program's tables, so being readable is not enough to
        // be accepted. The block closes the connection before the file is offered for restoring.
        db::Connection c;
        c.open(foreign, db::OpenMode::ReadWriteCreate);
        c.exec(QStringLiteral("create table something (id integer)"));
    }
    // Starts as a real copy and loses its second half, so its beginning is still that of a proper
    // database.
    const QString truncated = folder.path() + QStringLiteral("/truncated.DAT");
    ASSERT_TRUE(shell::copyDatabase(t.dm().ADOConn, truncated).ok);
    {
        QFile f(truncated);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(f.size() / 2));
    }

    // Written after the copy above was taken, so the value would disappear if any of the refused
    // files got into the database.
    t.dm().execSql(QStringLiteral("update jxc_company set c_jc='kept'"));
    // The last entry is the open database itself, which can't be its own source.
    for (const QString& file : {folder.path() + QStringLiteral("/missing.DAT"), text, foreign, truncated, t.databasePath()}) {
        EXPECT_NE(shell::restoreDatabase(t.dm(), file), QString()) << file.toStdString();
        EXPECT_EQ(t.dm().getSqlValue(QStringLiteral("select c_jc from jxc_company")), QStringLiteral("kept"));
    }
}

TEST(Backup, AutomaticBackupGoesToTheStoredFolder)
{
    SKIP_ON_SERVER("copies of the file through the engine's online backup");
    TestDatabase t(TestDatabase::Tables::All);
    QTemporaryDir folder;

    // No row, then an empty folder: nothing happens.
    EXPECT_EQ(shell::backupDatabase(t.dm(), QStringLiteral("corvane")).outcome, shell::BackupOutcome::Skipped);
    storeBackupRow(t, QString(), 0);
    EXPECT_EQ(shell::backupDatabase(t.dm(), QStringLiteral("corvane")).outcome, shell::BackupOutcome::Skipped);

    storeBackupRow(t, folder.path(), 0);   // without the trailing separator
    const shell::BackupRun run = shell::backupDatabase(t.dm(), QStringLiteral("corvane"));
    ASSERT_EQ(run.outcome, shell::BackupOutcome::Done) << run.error.toStdString();
    // One slash joins folder and name although the stored path has none at its end.
    EXPECT_EQ(run.file, folder.path() + QStringLiteral("/corvane22_08_28_10_30_00.DAT"));
    EXPECT_EQ(shell::checkDatabaseFile(run.file), QString());
    // A second backup in the same second replaces the first.
    t.dm().execSql(QStringLiteral("update jxc_company set c_jc='second'"));
    // The clock stands still, so both runs need the same name. One file in the folder and the
    // value 'second' in it show that the new copy took the place of the old one.
    ASSERT_EQ(shell::backupDatabase(t.dm(), QStringLiteral("corvane")).outcome, shell::BackupOutcome::Done);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(scalar(run.file, QStringLiteral("select c_jc from jxc_company")), QStringLiteral("second"));

    // This folder was never created. A stored path that can't be used is a failure with an error
    // text, unlike the empty path above, which is skipped.
    storeBackupRow(t, folder.path() + QStringLiteral("/gone"), 0);
    const shell::BackupRun failed = shell::backupDatabase(t.dm(), QStringLiteral("corvane"));
    EXPECT_EQ(failed.outcome, shell::BackupOutcome::Failed);
    EXPECT_FALSE(failed.error.isEmpty());
}

TEST(Backup, PruningTakesOnlyOldStampedFilesAfterASuccessfulBackup)
{
    SKIP_ON_SERVER("copies of the file through the engine's online backup");
    TestDatabase t(TestDatabase::Tables::All);   // today is 2022-08-28
    QTemporaryDir folder;
    const QString dir = folder.path() + u'/';
    // The limit counts whole days back from midnight, not from the time of the backup. Five days
    // before 28 August is 23 August 00:00:00; counted from 10:30 the file of 00:00:01 that day
    // would be lost as well.
    const QDateTime midnight(QDate(2022, 8, 28), QTime(0, 0));
    const struct {
        const char* name;
        QDateTime written;
        bool kept;
    } files[] = {
        {"corvane22_08_22_23_59_59.DAT", midnight.addSecs(-5 * 86400 - 1), false},   // 5 days and a second
        {"corvane22_08_23_00_00_01.DAT", midnight.addSecs(-5 * 86400 + 1), true},
        {"other22_01_01_08_00_00.DAT", midnight.addDays(-200), false},              // another account set
        {"corvane(数据结算)22_01_01_08_00_00.DAT", midnight.addDays(-200), false},
        {"notes.DAT", midnight.addDays(-200), true},                                 // no stamp
        {"corvane22_01_01_08_00_00.txt", midnight.addDays(-200), true},
    };
    for (const auto& f : files)
        touch(dir + QString::fromUtf8(f.name), f.written);

    // Keep days 0 keep everything.
    storeBackupRow(t, dir, 0);
    // The result is the number of files deleted.
    EXPECT_EQ(shell::deleteBackupFiles(t.dm(), dir), 0);

    // A failed backup prunes nothing: the name it needs is taken by a folder.
    storeBackupRow(t, dir, 5);
    // A folder can't be overwritten by a file, so the copy fails although the backup folder itself
    // is fine.
    ASSERT_TRUE(QDir(dir).mkdir(QStringLiteral("corvane22_08_28_10_30_00.DAT")));
    EXPECT_EQ(shell::backupDatabase(t.dm(), QStringLiteral("corvane")).outcome, shell::BackupOutcome::Failed);
    for (const auto& f : files)
        EXPECT_TRUE(QFile::exists(dir + QString::fromUtf8(f.name))) << f.name;
    ASSERT_TRUE(QDir(dir).rmdir(QStringLiteral("corvane22_08_28_10_30_00.DAT")));

    const shell::BackupRun run = shell::backupDatabase(t.dm(), QStringLiteral("corvane"));
    ASSERT_EQ(run.outcome, shell::BackupOutcome::Done);
    // The three are the file just past the limit, the other account set's and the settlement
    // backup. The new copy has a stamp too but is of today, so it stays.
    EXPECT_EQ(run.pruned, 3);
    for (const auto& f : files)
        EXPECT_EQ(QFile::exists(dir + QString::fromUtf8(f.name)), f.kept) << f.name;
    EXPECT_TRUE(QFile::exists(run.file));
}
