#include "shell/account_sets.h"

#include "db/data_module.h"
#include "db/errors.h"
#include "db/schema/schema.h"
#include "db/server_settings.h"
#include "shell/backup.h"
#include "shell/server_backup.h"
#include "shell/texts.h"
#include "tests/support/test_db.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using testing_support::TestDatabase;

// The account-set list beside a working database that holds business rows of its own.
class AccountSets : public ::testing::Test {
protected:
    void SetUp() override
    {
        db::schema::createAccountSetList(dm.dataFolder() + QStringLiteral("codeinfo.dll"), dm.clock().today(),
                                         dm.installation());
        dm.connectZtDatabase();
        dm.execSql(QStringLiteral("insert into jxc_goods (g_sn, g_name) values ('G1', '注射器')"));
    }

    QString list(const char* column)
    {
        QStringList out;
        db::Statement st(dm.ADOConnZT, QStringLiteral("select zt_sn, %1 from jxc_xtzt order by id").arg(QString::fromLatin1(column)));
        while (st.step())
            out << st.value(0).toText() + u'=' + st.value(1).toText();
        return out.join(u',');
    }
    // A statement on the set's own database, reached the way the programs reach a set.
    QString inSet(const QString& file, const QString& sql)
    {
        db::TF_DataModule other(dm.programFolder());
        other.connectDatabase(file);
        return other.getSqlValue(sql);
    }
    void execInSet(const QString& file, const QString& sql)
    {
        db::TF_DataModule other(dm.programFolder());
        other.connectDatabase(file);
        other.execSql(sql);
    }
    // Whether the set's file, or on the server its database, is there.
    bool setExists(const QString& file)
    {
        if (testing_support::onServer())
            return db::serverDatabaseExists(*dm.installation().serverAddressOf(file));
        return QFile::exists(dm.dataFolder() + file);
    }
    static QString checkBackup(const QString& path)
    {
        return testing_support::onServer() ? shell::checkServerBackupFile(path) : shell::checkDatabaseFile(path);
    }
    shell::AccountSet set(const char* code) { return shell::readAccountSet(dm, QString::fromLatin1(code)); }

    TestDatabase t{TestDatabase::Tables::All};
    db::TF_DataModule& dm = t.dm();
};

TEST_F(AccountSets, ANewSetHoldsOnlyTheBuiltInRowsAndTheDefaultStaysSingle)
{
    EXPECT_EQ(shell::createAccountSet(dm, {QStringLiteral("  "), {}, true, false}), QString::fromUtf16(shell::kSetNameRequired));
    ASSERT_EQ(shell::createAccountSet(dm, {QStringLiteral(" 分店一 "), QStringLiteral("城东"), true, false}), u"");
    EXPECT_EQ(list("zt_dbname"), u"100001=jxc.mdb,100002=jxc_100002.mdb");
    EXPECT_EQ(list("zt_default"), u"100001=0,100002=1");
    EXPECT_EQ(set("100002").name, u"分店一");
    // The working database keeps its rows; the set has the built-in rows only, and nothing
    // half made is left in data/.
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select count(*) from jxc_goods where g_sn='G1'")), u"1");
    EXPECT_EQ(inSet(QStringLiteral("jxc_100002.mdb"), QStringLiteral("select count(*) from jxc_goods where g_sn='G1'")), u"0");
    EXPECT_EQ(inSet(QStringLiteral("jxc_100002.mdb"), QStringLiteral("select a_name from jxc_admin")), u"admin");
    EXPECT_EQ(QDir(dm.dataFolder()).entryList({QStringLiteral("*.new*"), QStringLiteral("*.part")}, QDir::Files).size(), 0);
    // The program switches to the set and back, as it does to build it.
    dm.connectDatabase(QStringLiteral("jxc_100002.mdb"));
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select count(*) from jxc_goods where g_sn='G1'")), u"0");
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select count(*) from jxc_xtcs")),
              inSet(QStringLiteral("jxc.mdb"), QStringLiteral("select count(*) from jxc_xtcs")));
    dm.connectDatabase(QStringLiteral("jxc.mdb"));
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select count(*) from jxc_goods where g_sn='G1'")), u"1");

    // Neither option: the old default stays.
    ASSERT_EQ(shell::createAccountSet(dm, {QStringLiteral("分店二"), {}, false, false}), u"");
    EXPECT_EQ(list("zt_default"), u"100001=0,100002=1,100003=0");
    // The default set disabled: the built-in set is the default again.
    ASSERT_EQ(shell::modifyAccountSet(dm, set("100002"), {QStringLiteral("分店一"), {}, false, true}), u"");
    EXPECT_EQ(list("zt_default"), u"100001=1,100002=0,100003=0");
    EXPECT_EQ(list("zt_forbid"), u"100001=0,100002=1,100003=0");
    // The built-in set is never disabled.
    ASSERT_EQ(shell::modifyAccountSet(dm, set("100001"), {QStringLiteral("默认帐套"), {}, false, true}), u"");
    EXPECT_EQ(list("zt_forbid"), u"100001=0,100002=1,100003=0");
}

TEST_F(AccountSets, DeleteRefusesTheDefaultTheBuiltInAndUnsafeFileNames)
{
    dm.ADOConnZT.exec(QStringLiteral("insert into jxc_xtzt (zt_sn, zt_name, zt_default, zt_forbid, zt_dbname) values "
                                     "('100002', 'a', 1, 0, 'jxc_100002.mdb'), ('100003', 'b', 0, 0, '../jxc.mdb'), "
                                     "('100004', 'c', 0, 0, 'JXC.MDB'), ('100005', 'd', 0, 0, 'jxc_100005.mdb')"));
    dm.ADOConnZT.exec(QStringLiteral("update jxc_xtzt set zt_default=0 where zt_sn='100001'"));
    const struct {
        const char* code;
        const char16_t* refusal;
    } cases[] = {
        {"100002", shell::kDefaultSetUndeletable},
        {"100003", shell::kSetFileUnsafe},
        {"100004", shell::kSetFileUnsafe},
        {"100001", shell::kBuiltInSetUndeletable},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shell::deleteAccountSet(dm, set(c.code)), QString::fromUtf16(c.refusal)) << c.code;
    // A set whose file is already gone still leaves the list; the working database stays.
    EXPECT_EQ(shell::deleteAccountSet(dm, set("100005")), u"");
    EXPECT_EQ(list("zt_name"), u"100001=默认帐套,100002=a,100003=b,100004=c");
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select count(*) from jxc_goods where g_sn='G1'")), u"1");
}

TEST_F(AccountSets, BackupAndRestoreGoThroughCheckedCopies)
{
    ASSERT_EQ(shell::createAccountSet(dm, {QStringLiteral("分店/一"), {}, false, false}), u"");
    const shell::AccountSet branch = set("100002");
    const QString folder = t.folder() + QStringLiteral("backups");
    QDir().mkpath(folder);

    EXPECT_EQ(shell::backupAccountSet(dm, branch, QStringLiteral(" ")), QString::fromUtf16(shell::kBackupPathRequired));
    QString written;
    ASSERT_EQ(shell::backupAccountSet(dm, branch, folder, &written), u"");
    EXPECT_TRUE(written.startsWith(folder + QStringLiteral("/分店／一"))) << written.toStdString();
    EXPECT_EQ(checkBackup(written), u"");
    EXPECT_TRUE(shell::backupAccountSet(dm, branch, t.folder() + QStringLiteral("missing")).startsWith(QString::fromUtf16(shell::kBackupFailed)));

    // Restore: the set in use goes to the backup window; a file of another kind changes nothing.
    EXPECT_EQ(shell::restoreRefusal(set("100001"), QStringLiteral("jxc.mdb")), QString::fromUtf16(shell::kRestoreSetInUse));
    EXPECT_EQ(shell::restoreRefusal(branch, QStringLiteral("jxc.mdb")), u"");
    EXPECT_EQ(shell::restoreAccountSet(dm, branch, QString()), QString::fromUtf16(shell::kRestorePathRequired));
    const QString garbage = folder + QStringLiteral("/garbage.DAT");
    QFile g(garbage);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write(QByteArray(4096, 'x'));
    g.close();
    execInSet(branch.fileName, QStringLiteral("insert into jxc_goods (g_sn, g_name) values ('G1', '纱布')"));
    EXPECT_TRUE(shell::restoreAccountSet(dm, branch, garbage).startsWith(QString::fromUtf16(shell::kRestoreFailed)));
    EXPECT_EQ(inSet(branch.fileName, QStringLiteral("select count(*) from jxc_goods where g_sn='G1'")), u"1");
    ASSERT_EQ(shell::restoreAccountSet(dm, branch, written), u"");
    EXPECT_EQ(inSet(branch.fileName, QStringLiteral("select count(*) from jxc_goods where g_sn='G1'")), u"0");
}

// A set's file, or on the server its database, lives from its creation to its deletion. On
// the server a database already under the new set's name belongs to someone else (another
// PC's list, say): it is never covered, and one still in use is not dropped.
TEST_F(AccountSets, DeletingASetTakesItsDatabaseWithItAndTheServerCoversNone)
{
    ASSERT_EQ(shell::createAccountSet(dm, {QStringLiteral("分店一"), {}, false, false}), u"");
    const QString file = QStringLiteral("jxc_100002.mdb");
    EXPECT_TRUE(setExists(file));
    EXPECT_EQ(shell::deleteAccountSet(dm, set("100002")), u"");
    EXPECT_FALSE(setExists(file));
    EXPECT_EQ(list("zt_sn"), u"100001=100001");
    if (!testing_support::onServer())
        return;

    const db::ServerAddress taken = *dm.installation().serverAddressOf(file);
    db::createServerDatabase(taken);
    const QString refusal = shell::createAccountSet(dm, {QStringLiteral("分店二"), {}, false, false});
    EXPECT_EQ(refusal, QString::fromUtf16(shell::kCreateSetFailed) + QString::fromUtf16(shell::kSetDatabaseTaken) + taken.name);
    EXPECT_EQ(list("zt_sn"), u"100001=100001");
    db::dropServerDatabase(taken);

    ASSERT_EQ(shell::createAccountSet(dm, {QStringLiteral("分店二"), {}, false, false}), u"");
    {
        db::TF_DataModule user(dm.programFolder());
        user.connectDatabase(file);
        EXPECT_TRUE(shell::deleteAccountSet(dm, set("100002")).startsWith(QString::fromUtf16(shell::kDeleteSetFailed)));
        EXPECT_EQ(list("zt_sn"), u"100001=100001,100002=100002");
    }
    EXPECT_EQ(shell::deleteAccountSet(dm, set("100002")), u"");
    EXPECT_FALSE(setExists(file));
}

// The server's password reaches the server and its tools but no message, even when the
// server cannot be reached.
TEST_F(AccountSets, OnTheServerThePasswordStaysOutOfEveryMessage)
{
    if (!testing_support::onServer())
        GTEST_SKIP() << "about the password of the server";
    const QString password = QStringLiteral("pw-never-shown-7d1");
    db::Installation unreachable = dm.installation();
    unreachable.databasePort = 1;
    unreachable.databasePassword = password;
    dm.setInstallation(unreachable);
    const QString created = shell::createAccountSet(dm, {QStringLiteral("分店一"), {}, false, false});
    EXPECT_TRUE(created.startsWith(QString::fromUtf16(shell::kCreateSetFailed))) << created.toStdString();
    const QString backedUp = shell::backupAccountSet(dm, set("100001"), t.folder());
    EXPECT_TRUE(backedUp.startsWith(QString::fromUtf16(shell::kBackupFailed))) << backedUp.toStdString();
    for (const QString& message : {created, backedUp})
        EXPECT_FALSE(message.contains(password)) << message.toStdString();
    EXPECT_EQ(list("zt_sn"), u"100001=100001");
}

}  // namespace
