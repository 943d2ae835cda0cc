#include "common/approval_hooks.h"
#include "common/contracts.h"
#include "tests/support/qt_printers.h"
#include "tests/support/test_db.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using testing_support::TestDatabase;

TEST(Contracts, DeleteWithTheStoredAttachment)
{
    TestDatabase t(TestDatabase::Tables::All);
    auto& dm = t.dm();
    const QString folder = t.folder() + QStringLiteral("khht/");
    QDir().mkpath(folder);
    const auto touch = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly);
    };
    ASSERT_TRUE(touch(folder + QStringLiteral("20220828103000000.pdf")));
    ASSERT_TRUE(touch(folder + QStringLiteral("keep.pdf")));
    dm.execSql(QStringLiteral("insert into jxc_htgl (ht_sn,ht_path,ht_fujian) values "
                              "('100001',?,'20220828103000000.pdf'),('100002',?,'keep.pdf'),('100003',?,'')"),
               {folder, QString::fromUtf16(common::kRemoteContractFolder), folder});

    common::deleteContract(dm, QStringLiteral("100001"));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("20220828103000000.pdf")));
    common::deleteContract(dm, QStringLiteral("100002"));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("keep.pdf"))) << "a copy on the FTP server stays there";
    common::deleteContract(dm, QStringLiteral("100003"));
    EXPECT_TRUE(QDir(folder).exists()) << "no attachment: only the row goes";
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select count(*) from jxc_htgl")), QStringLiteral("0"));
}

TEST(Contracts, LinkAndHooks)
{
    TestDatabase t(TestDatabase::Tables::All);
    auto& dm = t.dm();
    dm.execSql(QStringLiteral("insert into jxc_htgl (ht_sn) values ('100001')"));
    common::linkContract(dm, QStringLiteral("100001"), QStringLiteral("100002"), QStringLiteral("XS22082810001"));
    common::linkContract(dm, QStringLiteral("100001"), QStringLiteral("100003"), QStringLiteral("XS22082810002"));
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select ghs_sn||'|'||gl_djh from jxc_htgl")),
              QStringLiteral("100003|XS22082810002"));
    EXPECT_EQ(common::canCheckDj(QStringLiteral("XS22082810001"), QStringLiteral("2022-08-28")), QStringLiteral("ok"));
    EXPECT_EQ(common::canUnCheckDj(QStringLiteral("XS22082810001")), QStringLiteral("ok"));
}
