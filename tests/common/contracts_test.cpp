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

// The viewer's contract: its party from the table of its type, its staff member when still
// there, and an attachment to open only where it lies on this PC under a plain stored name.
TEST(Contracts, ReadForTheViewer)
{
    TestDatabase t(TestDatabase::Tables::All);
    auto& dm = t.dm();
    dm.execSql(QStringLiteral("insert into jxc_ghsxx (ghs_sn,ghs_name) values ('200001','康华医疗器械')"));
    dm.execSql(QStringLiteral("insert into jxc_khxx (kh_sn,kh_name) values ('200001','仁和诊所')"));
    dm.execSql(QStringLiteral("insert into jxc_user (u_sn,u_name) values ('200001','张三')"));
    const QString remote = QString::fromUtf16(common::kRemoteContractFolder);
    struct Case {
        const char* type;
        const char* staff;
        QString folder;
        const char* stored;
        const char* expected;   // party, staff, attachment
    } cases[] = {
        {"ghs", "200001", QStringLiteral("/data/ghsht/"), "20240301101010123.pdf",
         "康华医疗器械|张三|/data/ghsht/20240301101010123.pdf"},
        {"kh", "999999", QStringLiteral("C:\\corvane\\khht\\"), "20240301101010123.doc",
         "仁和诊所||C:/corvane/khht/20240301101010123.doc"},
        {"ghs", "200001", remote, "20240301101010123.pdf", "康华医疗器械|张三|"},
        {"ghs", "200001", QStringLiteral("/data/ghsht/"), "../../etc/passwd", "康华医疗器械|张三|"},
        {"ghs", "200001", QStringLiteral("/data/ghsht/"), "", "康华医疗器械|张三|"},
    };
    for (const Case& c : cases) {
        dm.execSql(QStringLiteral("delete from jxc_htgl"));
        dm.execSql(QStringLiteral("insert into jxc_htgl (ht_sn,ht_type,ghs_sn,u_sn,ht_name,ht_rq,ht_fjname,ht_note,ht_path,"
                                  "ht_fujian) values ('100001',?,'200001',?,'年度供货合同','2024-03-01','合同.pdf','一年',?,?)"),
                   {QString::fromUtf8(c.type), QString::fromUtf8(c.staff), c.folder, QString::fromUtf8(c.stored)});
        const common::ContractView v = common::readContract(dm, QStringLiteral("100001"));
        EXPECT_EQ(v.party + u'|' + v.staff + u'|' + v.attachment, QString::fromUtf8(c.expected)) << c.stored;
        EXPECT_EQ(v.name + u' ' + v.date + u' ' + v.fileName + u' ' + v.note, QStringLiteral("年度供货合同 2024-03-01 合同.pdf 一年"));
    }
    EXPECT_TRUE(common::readContract(dm, QStringLiteral("100009")).name.isEmpty());
}
