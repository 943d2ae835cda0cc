/*
 * Exercises the data module and the installation settings against a throwaway database that each
 * test builds for itself. The module tests look up datasets by name, drop tables, and start a
 * second module on the same folder after closing the first connection and altering or deleting the
 * file. The installation tests go through corvane.ini in that folder: it is written, then loaded
 * back or scanned for secrets readable by others. Tests that depend on a local database file are
 * skipped on a server.
 */
#include "db/errors.h"
#include "db/installation.h"
#include "db/installation_file.h"
#include "db/shared_datasets.h"
#include "tests/support/test_db.h"

#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

using testing_support::TestDatabase;

TEST(DataModule, SharedDatasets)
{
    TestDatabase t;
    auto& dm = t.dm();
    EXPECT_EQ(db::sharedDatasetNames().size(), 362);
    // Addresses are compared, so the dataset must be bound to this very connection object, not to
    // one with equal settings.
    EXPECT_EQ(&dm.query(u"QueryXtzt").connection(), &dm.ADOConnZT);
    EXPECT_EQ(&dm.query(u"QueryTmpZT").connection(), &dm.ADOConnZT);
    EXPECT_EQ(&dm.query(u"Q_Excel").connection(), &dm.XLSConn);
    EXPECT_EQ(&dm.query(u"Q_Goods").connection(), &dm.ADOConn);
    EXPECT_EQ(dm.query(u"Q_GClass").sql(), QStringLiteral("select * from jxc_goodsclass where gc_pid<>0 order by gc_key"));
    EXPECT_EQ(dm.query(u"Q_DjbzLs").sql(),
              QStringLiteral("select j_note  from jxc_jhd where j_note<>'' order by id limit 10"));
    EXPECT_TRUE(dm.query(u"Q_Goods").sql().isEmpty());
}

TEST(DataModule, DropTableIfExists)
{
    TestDatabase t;
    auto& dm = t.dm();
    // Dropping an absent table has to pass silently, while a name that carries a second statement
    // is refused with DbError.
    EXPECT_NO_THROW(dm.dropTableIfExists(QStringLiteral("jxc_missing")));
    dm.execSql(QStringLiteral("create table jxc_here (id integer)"));
    dm.dropTableIfExists(QStringLiteral("jxc_here"));
    EXPECT_FALSE(dm.ADOConn.tableExists(QStringLiteral("jxc_here")));
    EXPECT_THROW(dm.dropTableIfExists(QStringLiteral("jxc_a; drop table b")), db::DbError);
}

TEST(DataModule, StartClearsTheReadOnlyFlag)
{
    SKIP_ON_SERVER("the file's read-only flag");
    TestDatabase t;
    t.dm().ADOConn.close();
    QFile file(t.databasePath());
    // Only read bits remain, so the WriteOwner check below can hold only if DataModuleCreate put
    // the bit back.
    ASSERT_TRUE(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadUser));
    db::TF_DataModule dm(t.folder());
    dm.DataModuleCreate();
    EXPECT_TRUE(QFile(t.databasePath()).permissions() & QFileDevice::WriteOwner);
    EXPECT_NO_THROW(dm.execSql(QStringLiteral("create table jxc_w (id integer)")));
}

TEST(DataModule, AMissingDatabaseIsAnOpenError)
{
    SKIP_ON_SERVER("a missing file");
    TestDatabase t;
    t.dm().ADOConn.close();
    QFile::remove(t.databasePath());
    db::TF_DataModule dm(t.folder());
    // Construction stands outside the check: the error has to come from DataModuleCreate, as
    // OpenError.
    EXPECT_THROW(dm.DataModuleCreate(), db::OpenError);
}

TEST(Installation, TheWrittenFileHoldsTheDefaultsButNoPassword)
{
    TestDatabase t;
    ASSERT_TRUE(db::writeDefaultInstallation(t.folder()));
    QFile ini(t.folder() + QStringLiteral("corvane.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray text = ini.readAll();
    const db::Installation defaults;
    EXPECT_FALSE(text.contains(defaults.databasePassword.toUtf8())) << text.toStdString();
    EXPECT_FALSE(text.contains("password")) << text.toStdString();

    const db::Installation read = db::Installation::load(t.folder());
    EXPECT_EQ(read.vendorHomeUrl, defaults.vendorHomeUrl);
    EXPECT_EQ(read.vendorPhone, defaults.vendorPhone);
    // The file holds no password, so load must supply the built-in one for this to match.
    EXPECT_EQ(read.databasePassword, defaults.databasePassword);
}

// A password in corvane.ini is said at start when any user of the machine may read the file;
// a password file takes the password's place, and the connection is secured unless told not to.
TEST(Installation, APasswordOthersMayReadIsReportedAndAPasswordFileTakesItsPlace)
{
    TestDatabase t;
    const QString path = t.folder() + QStringLiteral("corvane.ini");
    // Each call starts from a removed file, so only one key is present. The inner scope ends
    // before the permissions are set because QSettings writes its pending values when destroyed.
    const auto write = [&](const char* key, const char* value, QFileDevice::Permissions mode) {
        QFile::remove(path);
        {
            QSettings ini(path, QSettings::IniFormat);
            ini.setValue(QString::fromLatin1(key), QString::fromLatin1(value));
        }
        QFile::setPermissions(path, mode);
    };
    const QFileDevice::Permissions mine = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    // Differs from the other mode by ReadOther alone; group reading is in both and is not
    // reported.
    const QFileDevice::Permissions everyone = mine | QFileDevice::ReadOther;
    const struct {
        const char* key;
        QFileDevice::Permissions mode;
        bool reported;
    } cases[] = {
        {"database/password", everyone, true},
        {"mail/sharedAuthCode", everyone, true},
        {"database/password", mine, false},
        {"database/host", everyone, false},
    };
    for (const auto& c : cases) {
        write(c.key, "secret-1", c.mode);
        EXPECT_EQ(!db::readableSecretsFile(t.folder()).isEmpty(), c.reported) << c.key << " " << int(c.mode);
    }

    // The last case left only database/host in the file, so the password seen here is the default.
    const db::Installation defaults = db::Installation::load(t.folder());
    EXPECT_EQ(defaults.serverAddress().sslMode, u"prefer");
    EXPECT_EQ(defaults.serverAddress().password, defaults.databasePassword);
    write("database/passfile", "/etc/corvane/pgpass", mine);
    const db::ServerAddress fromFile = db::Installation::load(t.folder()).serverAddress();
    EXPECT_EQ(fromFile.passFile, u"/etc/corvane/pgpass");
    // No password key was written, so it is the built-in default that gives way to the file.
    EXPECT_EQ(fromFile.password, u"");
}
