/*
 * Checks how new codes are derived from the rows already stored, and what the operator log writes.
 * Each test builds its own TestDatabase, changes the tables through SQL or a dataset, and then
 * asks for the next code, so the order of the inserts decides each expected value. Master codes,
 * member numbers, class codes and product codes each follow their own rule.
 */
#include "common/codes.h"
#include "common/operator_log.h"
#include "common/run_state.h"
#include "db/errors.h"
#include "tests/support/test_db.h"

#include <gtest/gtest.h>

using testing_support::TestDatabase;

TEST(Codes, MasterCodesAndMemberNumbers)
{
    TestDatabase t(TestDatabase::Tables::All);
    auto& dm = t.dm();
    EXPECT_EQ(common::getNextCode(dm, QStringLiteral("jxc_khxx"), QStringLiteral("kh_sn")), QStringLiteral("100002"))
        << "only the built-in customer";
    dm.execSql(QStringLiteral("delete from jxc_khxx"));
    EXPECT_EQ(common::getNextCode(dm, QStringLiteral("jxc_khxx"), QStringLiteral("kh_sn")), QStringLiteral("100001"));
    // The next number, 1000000, would need a seventh digit, so the call throws and returns no
    // code.
    dm.execSql(QStringLiteral("insert into jxc_khxx (kh_sn) values ('999999')"));
    EXPECT_THROW(common::getNextCode(dm, QStringLiteral("jxc_khxx"), QStringLiteral("kh_sn")), db::DbError)
        << "past its width a code would repeat";
    // A stored code that is not a number also throws. Product codes differ here: they pass over
    // such a row.
    dm.execSql(QStringLiteral("update jxc_khxx set kh_sn='12A'"));
    EXPECT_THROW(common::getNextCode(dm, QStringLiteral("jxc_khxx"), QStringLiteral("kh_sn")), db::DbError);
    EXPECT_THROW(common::getNextCode(dm, QStringLiteral("jxc_khxx; drop"), QStringLiteral("kh_sn")), db::DbError);

    // A null entry stands for an empty table. 100007 is continued, but 000123 (value 123) and
    // 12345 lead to the first number, 100001, not to 000124 or 12346.
    const std::pair<const char*, const char*> members[] = {
        {nullptr, "100001"}, {"100007", "100008"}, {"000123", "100001"}, {"12345", "100001"},
    };
    for (const auto& [stored, next] : members) {
        dm.execSql(QStringLiteral("delete from jxc_hyxx"));
        if (stored)
            dm.execSql(QStringLiteral("insert into jxc_hyxx (hy_bh) values (?)"), {QString::fromLatin1(stored)});
        EXPECT_EQ(common::getNextMemberNo(dm, QStringLiteral("jxc_hyxx"), QStringLiteral("hy_bh")), QString::fromLatin1(next))
            << (stored ? stored : "empty");
    }
}

TEST(Codes, ClassCodes)
{
    TestDatabase t(TestDatabase::Tables::All);
    auto& dm = t.dm();
    db::Dataset& classes = dm.query(u"ADOQueryGoodsClass");
    // Adds a class below parentKey and returns its key and code. The first post gives the row its
    // id, which is then copied to gc_key before setNewClassFields derives the other fields. The
    // dataset stays on the new row, which the checks after each call rely on.
    auto addClass = [&](const QString& name, int parentKey) {
        classes.open();
        classes.append();
        classes.fieldByName(u"gc_name") = name;
        classes.fieldByName(u"gc_pid") = parentKey;
        classes.post();
        classes.edit();   // the key is the row's own number, as the class tree gives it
        classes.fieldByName(u"gc_key") = classes.fieldByName(u"id").asInteger();
        classes.post();
        common::setNewClassFields(dm, classes);
        return std::pair{classes.fieldByName(u"gc_key").asInteger(), classes.fieldByName(u"gc_sn").asString()};
    };
    const auto [key1001, code1001] = addClass(QStringLiteral("注射器"), 1);
    EXPECT_EQ(code1001, QStringLiteral("1001"));
    EXPECT_EQ(classes.fieldByName(u"gc_jm").asString(), QStringLiteral("ZSQ"));
    EXPECT_EQ(classes.fieldByName(u"gc_cid").asString(), QString::number(key1001));
    // A child's code is its parent's code plus three digits that start at 100, so the children of
    // 1001 get 1001100 and then 1001101.
    EXPECT_EQ(addClass(QStringLiteral("一次性"), int(key1001)).second, QStringLiteral("1001100"));
    EXPECT_EQ(addClass(QStringLiteral("玻璃"), int(key1001)).second, QStringLiteral("1001101"));
    EXPECT_EQ(addClass(QStringLiteral("敷料"), 2).second, QStringLiteral("1000100")) << "first child of 默认类别";

    // The dataset still stands on 敷料, the last class added, so that is the row renamed. Its short
    // code must follow the new name.
    common::renameClass(classes, QStringLiteral("医用敷料"));
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select gc_jm from jxc_goodsclass where gc_sn='1000100'")), QStringLiteral("YYFL"));
}

TEST(Codes, ProductCodes)
{
    TestDatabase t(TestDatabase::Tables::All);
    auto& dm = t.dm();
    // A class key shorter than three digits is filled with zeros on the right.
    EXPECT_EQ(common::goodsCodePrefix(QStringLiteral("2")), QStringLiteral("200"));
    EXPECT_EQ(common::goodsCodePrefix(QStringLiteral("15")), QStringLiteral("150"));
    EXPECT_EQ(common::goodsCodePrefix(QStringLiteral("123")), QStringLiteral("123"));

    // A product code is the three-digit prefix and a five-digit serial from 00001, so key 2 gives
    // 200 and 00001.
    const std::pair<const char*, const char*> first[] = {{"2", "20000001"}, {"15", "15000001"}, {"123", "12300001"}};
    for (const auto& [key, code] : first)
        EXPECT_EQ(common::getNewGoodsCode(dm, QString::fromLatin1(key)), QString::fromLatin1(code)) << key;

    auto add = [&](const QString& code) { dm.execSql(QStringLiteral("insert into jxc_goods (g_sn) values (?)"), {code}); };
    add(QStringLiteral("20000001"));
    EXPECT_EQ(common::getNewGoodsCode(dm, QStringLiteral("2")), QStringLiteral("20000002"));
    // The serial of prefix 200 is now used up. Adding one gives 20100000, but serials start at 1,
    // so the next code is 20100001.
    add(QStringLiteral("20099999"));
    EXPECT_EQ(common::getNewGoodsCode(dm, QStringLiteral("2")), QStringLiteral("20100001")) << "goes on under prefix 201";
    add(QStringLiteral("20100001"));
    EXPECT_EQ(common::getNewGoodsCode(dm, QStringLiteral("2")), QStringLiteral("20100002"));
    add(QStringLiteral("200ABC"));   // not numeric: ignored
    EXPECT_EQ(common::getNewGoodsCode(dm, QStringLiteral("2")), QStringLiteral("20100002"));
}

TEST(OperatorLog, WritesTimeOperatorAndCutText)
{
    TestDatabase t(TestDatabase::Tables::All);
    auto& dm = t.dm();
    common::RunState nobody;
    // The text is 250 characters long and is cut to 200. With no operator in the RunState, a_name
    // is stored empty.
    common::writeLog(dm, nobody, QString(250, u'字'));
    common::RunState admin;
    admin.curOperatorName = QStringLiteral("admin");
    common::writeLog(dm, admin, QStringLiteral("登录系统"));

    db::Dataset& log = dm.openSelectQuery(QStringLiteral("select * from jxc_log order by id"));
    ASSERT_EQ(log.recordCount(), 2);
    EXPECT_EQ(log.fieldByName(u"log_note").asString().size(), 200);
    EXPECT_EQ(log.fieldByName(u"a_name").asString(), QString());
    log.next();
    // The time comes from the fixed clock of the test database, so it can be compared exactly.
    EXPECT_EQ(log.fieldByName(u"log_time").asString(), QStringLiteral("2022-08-28 10:30:00"));
    EXPECT_EQ(log.fieldByName(u"a_name").asString(), QStringLiteral("admin"));
    EXPECT_EQ(log.fieldByName(u"log_note").asString(), QStringLiteral("登录系统"));
    log.close();
}
