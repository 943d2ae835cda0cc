/*
 * Takes one product row through a backup and back on the server's database: the row is written,
 * the database is dumped into a temporary folder, the name is changed, and restores are tried from
 * three unusable files and then from the real backup. The changed name 纱布 shows after each refusal
 * that the data was left alone; the return of 注射器 shows that the good restore took effect. The
 * good restore has to come last, because it wipes out the changed name the refusals are judged by.
 */
#include "db/data_module.h"
#include "shell/backup.h"
#include "shell/server_backup.h"
#include "tests/support/test_db.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testing_support::TestDatabase;

namespace {

// On the server the backup is the server's dump, read back before it takes its name; a
// restore refuses what is no dump of this system, a damaged dump included, and changes nothing.
TEST(Backup, OnTheServerTheDumpIsTheBackupAndARestoreRefusesDamage)
{
    if (!testing_support::onServer())
        GTEST_SKIP() << "about the database on the server";
    TestDatabase t(TestDatabase::Tables::All);
    auto& dm = t.dm();
    QTemporaryDir folder;
    dm.execSql(QStringLiteral("insert into jxc_goods (g_sn, g_name) values ('G1', '注射器')"));
    const shell::BackupRun run = shell::backupToFolder(dm, folder.path(), QStringLiteral("corvane"), true);
    ASSERT_EQ(run.outcome, shell::BackupOutcome::Done) << run.error.toStdString();
    // Exactly one file, under the reported name, means no partial or temporary file is left beside
    // the finished backup.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QFileInfo(run.file).fileName()});
    EXPECT_EQ(shell::checkServerBackupFile(run.file), u"");
    dm.execSql(QStringLiteral("update jxc_goods set g_name='纱布' where g_sn='G1'"));

    QFile whole(run.file);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray dump = whole.readAll();
    whole.close();
    const QString damaged = folder.path() + QStringLiteral("/damaged.DAT");
    const QString other = folder.path() + QStringLiteral("/other.DAT");
    // A good dump of a database that is none of this system's: no settings table.
    const QString foreign = folder.path() + QStringLiteral("/foreign.DAT");
    {
        // The second database is needed only while it is dumped, so it lives in this block; its
        // dump stays in the folder for the loop below.
        TestDatabase empty(TestDatabase::Tables::None);
        empty.dm().execSql(QStringLiteral("create table something (id integer)"));
        QProcess dumpTool;
        // Starting from the inherited environment keeps whatever else the tool finds there; only
        // host, port and user are replaced, to point at the second database.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const db::ServerAddress a = empty.dm().installation().serverAddress();
        env.insert(QStringLiteral("PGHOST"), a.host);
        env.insert(QStringLiteral("PGPORT"), QString::number(a.port));
        env.insert(QStringLiteral("PGUSER"), a.user);
        dumpTool.setProcessEnvironment(env);
        const QStringList tools = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        ASSERT_FALSE(tools.isEmpty());
        dumpTool.start(QStringLiteral("/usr/lib/postgresql/%1/bin/pg_dump").arg(tools.back()),
                       {QStringLiteral("--format=custom"), QStringLiteral("--file=") + foreign, a.name});
        ASSERT_TRUE(dumpTool.waitForFinished());
        ASSERT_EQ(dumpTool.exitCode(), 0) << dumpTool.readAllStandardError().toStdString();
    }
    // Half a dump still begins like a real one, while 4096 bytes of x do not. The empty array
    // marks the file already on disk, which must not be overwritten.
    for (const auto& [path, bytes] : {std::pair{damaged, dump.left(dump.size() / 2)}, std::pair{other, QByteArray(4096, 'x')},
                                      std::pair{foreign, QByteArray()}}) {
        if (!bytes.isEmpty()) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
            f.close();
        }
        EXPECT_FALSE(shell::restoreDatabase(dm, path).isEmpty()) << path.toStdString();
        EXPECT_EQ(dm.getSqlValue(QStringLiteral("select g_name from jxc_goods where g_sn='G1'")), u"纱布");
    }
    EXPECT_EQ(shell::checkServerBackupFile(foreign), u"所选文件不是本系统的数据库！");
    EXPECT_EQ(shell::restoreDatabase(dm, run.file), u"");
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select g_name from jxc_goods where g_sn='G1'")), u"注射器");
    // The restored database works as before: a write and the server's helpers.
    dm.execSql(QStringLiteral("insert into jxc_log (log_time, a_name, log_note) values ('2022-08-28 10:00:00', 'admin', 'x')"));
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select round(2.5)")), u"3");
}

}  // namespace
