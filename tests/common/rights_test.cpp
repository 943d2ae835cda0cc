/*
 * Checks how one right is read from a role's text of ones and zeros, using a real database with
 * the settings held in a run state. The first test pins the table of right groups, since a stored
 * role means nothing once a position shifts. The others go through hasRight, which works from the
 * state's operator and role codes, and operatorHasRight, which starts from an operator's name.
 * Each of them opens its own TestDatabase, so roles and warehouses written by one do not reach
 * another. The last one shows that the warehouse binding narrows hasRight but leaves
 * operatorHasRight alone.
 */
#include "common/rights.h"
#include "common/run_state.h"
#include "tests/support/qt_printers.h"
#include "tests/support/test_db.h"

#include <gtest/gtest.h>

#include <stdexcept>

using testing_support::TestDatabase;

namespace {

// The length goes along explicitly because a string view need not end in a zero.
QString q(std::u16string_view s) { return QString::fromUtf16(s.data(), qsizetype(s.size())); }

common::RunState operatorState(const char* code, const char* role)
{
    common::RunState s;
    s.curOperatorCode = QString::fromLatin1(code);
    s.curRoleCode = QString::fromLatin1(role);
    return s;
}

// A role with every right, an operator holding it, and the built-in warehouse's list.
void addClerk(db::TF_DataModule& dm, const char* code, const char* name)
{
    // All eight columns get the same sixty ones, so a test that needs a missing right must
    // overwrite a column afterwards.
    const QString all(60, u'1');
    dm.execSql(QStringLiteral("insert into jxc_role (r_sn,r_name,cggl,xsgl,kcgl,wlzk,tjgl,rcgl,whgl,qtcz) "
                              "values ('100002','店员',?,?,?,?,?,?,?,?)"),
               {all, all, all, all, all, all, all, all});
    dm.execSql(QStringLiteral("insert into jxc_admin (a_sn,a_name,r_sn,a_jyt) values (?,?,'100002',0)"),
               {QString::fromLatin1(code), QString::fromLatin1(name)});
}

}  // namespace

TEST(Rights, TheTreeFixesEveryPosition)
{
    // The order matters, as the loop uses the index into kRightGroups. The count together with the
    // last caption catches an insertion or a removal anywhere in a group.
    const std::tuple<const char*, const char*, int, const char*> groups[] = {
        {"采购管理", "cggl", 18, "采购进货允许增加新商品"}, {"销售管理", "xsgl", 20, "允许POS销售"},
        {"库存管理", "kcgl", 18, "修改商品均价"},           {"往来帐款", "wlzk", 15, "销售发票审核"},
        {"统计报表", "tjgl", 20, "POS销售提成"},             {"日常管理", "rcgl", 15, "现金银行审核"},
        {"养护管理", "whgl", 5, "维护员管理"},              {"其它操作", "qtcz", 21, "允许设置商品提成"},
    };
    for (size_t g = 0; g < std::size(groups); ++g) {
        const auto& [caption, column, count, last] = groups[g];
        const common::RightGroup& group = common::kRightGroups[g];
        EXPECT_EQ(q(group.caption), QString::fromUtf8(caption));
        EXPECT_EQ(q(group.column), QString::fromLatin1(column));
        // An ASSERT, because back() on the next line needs a group that is not empty.
        ASSERT_EQ(int(group.rights.size()), count) << column;
        EXPECT_EQ(QString::fromUtf16(group.rights.back()), QString::fromUtf8(last)) << column;
        // Comparing addresses shows that the lookup returns the table's own entry.
        EXPECT_EQ(common::rightGroup(QString::fromLatin1(column)), &group);
    }
    // Positions other Parts name.
    const std::tuple<const char*, int, const char*> named[] = {
        {"cggl", 6, "采购进货审核"}, {"xsgl", 14, "允许修改销售成本价"}, {"qtcz", 7, "显示商品成本价"},
        {"qtcz", 8, "允许更改单据日期"}, {"qtcz", 9, "显示商品销售价"}, {"qtcz", 19, "允许修改预设售价,进价"},
    };
    // Positions count from 1 and the list from 0, so cggl 6 reads rights[5].
    for (const auto& [column, position, caption] : named)
        EXPECT_EQ(QString::fromUtf16(common::rightGroup(QString::fromLatin1(column))->rights[size_t(position - 1)]),
                  QString::fromUtf8(caption));
    EXPECT_EQ(common::rightGroup(u"xyz"), nullptr);
}

TEST(Rights, OnePositionOfTheRoleText)
{
    TestDatabase t(TestDatabase::Tables::All);
    auto& dm = t.dm();
    common::RunState admin = operatorState("100001", "100001");
    EXPECT_TRUE(common::hasRight(dm, admin, u"cggl", 1));
    EXPECT_TRUE(common::hasRight(dm, admin, u"qtcz", 60)) << "the built-in role holds sixty";
    EXPECT_FALSE(common::hasRight(dm, admin, u"qtcz", 61)) << "beyond the text";
    EXPECT_FALSE(common::hasRight(dm, admin, u"qtcz", 0));
    // A text that names no group throws, whereas a position out of range merely gives false.
    EXPECT_THROW(common::hasRight(dm, admin, u"cggl from jxc_role; --", 1), std::invalid_argument);

    addClerk(dm, "100002", "clerk");
    // Only position 6 is on. Position 5 is a zero and position 18 lies past the six characters,
    // and both must read as not granted.
    dm.execSql(QStringLiteral("update jxc_role set cggl='000001' where r_sn='100002'"));
    common::RunState clerk = operatorState("100002", "100002");
    EXPECT_TRUE(common::hasRight(dm, clerk, u"cggl", 6));
    EXPECT_FALSE(common::hasRight(dm, clerk, u"cggl", 5));
    EXPECT_FALSE(common::hasRight(dm, clerk, u"cggl", 18)) << "a role written before the right existed";
    dm.execSql(QStringLiteral("update jxc_role set cggl='000011' where r_sn='100002'"));
    EXPECT_TRUE(common::hasRight(dm, clerk, u"cggl", 5)) << "a changed role counts at the next check";

    // The role text is now 000011, so position 5 is granted and position 4 is not. A name without
    // an operator row gets nothing.
    EXPECT_TRUE(common::operatorHasRight(dm, u"cggl", 5, QStringLiteral("clerk")));
    EXPECT_FALSE(common::operatorHasRight(dm, u"cggl", 4, QStringLiteral("clerk")));
    EXPECT_FALSE(common::operatorHasRight(dm, u"cggl", 1, QStringLiteral("nobody")));
    EXPECT_TRUE(common::operatorHasRight(dm, u"qtcz", 21, QStringLiteral("admin")));
}

TEST(Rights, OperatorsBoundToWarehouses)
{
    TestDatabase t(TestDatabase::Tables::All);
    auto& dm = t.dm();
    addClerk(dm, "100002", "clerk");
    // The code 10000 is the beginning of 100001, so a plain substring search in the warehouse list
    // would wrongly find it.
    dm.execSql(QStringLiteral("insert into jxc_admin (a_sn,a_name,r_sn,a_jyt) values ('10000','short','100002',0)"));
    common::RunState clerk = operatorState("100002", "100002");
    common::RunState shortCode = operatorState("10000", "100002");
    common::RunState admin = operatorState("100001", "100001");
    EXPECT_TRUE(common::hasRight(dm, clerk, u"xsgl", 1)) << "binding off";

    for (common::RunState* s : {&clerk, &shortCode, &admin})
        s->operatorWarehouseBinding = true;
    // The built-in warehouse lists only "100001,".
    EXPECT_FALSE(common::hasRight(dm, clerk, u"xsgl", 1)) << "bound to no warehouse: nothing at all";
    EXPECT_FALSE(common::hasRight(dm, shortCode, u"xsgl", 1)) << "\"10000\" is no entry of \"100001,\"";
    dm.execSql(QStringLiteral("delete from jxc_ckxx"));
    EXPECT_TRUE(common::hasRight(dm, admin, u"xsgl", 1)) << "the built-in role is never refused for it";
    EXPECT_FALSE(common::operatorHasRight(dm, u"xsgl", 1, QStringLiteral("nobody")));
    EXPECT_TRUE(common::operatorHasRight(dm, u"xsgl", 1, QStringLiteral("clerk"))) << "no warehouse condition";

    // The last comma may be missing, but an entry must match as a whole: 1000021 begins with
    // 100002 and still grants nothing.
    const std::pair<const char*, bool> lists[] = {
        {"100001,100002,", true}, {"100002,", true}, {"100002", true}, {"1000021,", false}, {"", false},
    };
    for (const auto& [list, granted] : lists) {
        // The old row goes first, so that the list under test is the only one that can grant the
        // right.
        dm.execSql(QStringLiteral("delete from jxc_ckxx"));
        dm.execSql(QStringLiteral("insert into jxc_ckxx (ck_sn,ck_name,ck_asn) values ('100002','二号库',?)"),
                   {QString::fromLatin1(list)});
        EXPECT_EQ(common::hasRight(dm, clerk, u"xsgl", 1), granted) << list;
    }
}
