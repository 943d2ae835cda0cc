/*
 * Runs goods class maintenance against the fixture's database: adding, renaming, finding, refusing
 * and deleting. Each test works through one open dataset of all classes, which the add and rename
 * calls receive and move, while stored values are read back with separate selects. The expected
 * codes depend on the order of the calls, since each new class takes the next key and the next
 * code under its parent.
 */
#include "masterdata/goods_classes.h"
#include "tests/masterdata/goods_fixture.h"

#include <gtest/gtest.h>

using masterdata_test::GoodsFixture;

namespace {

struct Classes : GoodsFixture {
    // `rows` is bound by its member initializer before this body runs, so the query can be opened
    // through it here.
    Classes() { dm().openQuery(rows, QStringLiteral("select * from jxc_goodsclass order by gc_key")); }
    QString code(qint64 key)
    {
        // Reads the stored code with its own select, so the check does not depend on the current
        // row of `rows`.
        return value(QStringLiteral("select gc_sn from jxc_goodsclass where gc_key=?"), {static_cast<long long>(key)});
    }
    db::Dataset& rows = dm().query(u"ADOQueryGoodsClass");
};

}  // namespace

TEST(GoodsClasses, CodesAndKeysOfNewClasses)
{
    Classes c;
    const qint64 first = masterdata::addChildClass(c.dm(), c.rows, 1);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(c.code(first), QStringLiteral("1001"));
    EXPECT_EQ(c.rows.fieldByName(u"gc_name").asString(), QStringLiteral("新类别")) << "the new class is the current row";
    EXPECT_EQ(c.rows.fieldByName(u"gc_jm").asString(), QStringLiteral("XLB"));
    EXPECT_EQ(c.rows.fieldByName(u"gc_cid").asString(), QStringLiteral("3"));
    EXPECT_EQ(c.code(masterdata::addChildClass(c.dm(), c.rows, 1)), QStringLiteral("1002"));
    // A child's code is its parent's code plus three digits counted from 100: 1000 gives 1000100,
    // then 1000101.
    EXPECT_EQ(c.code(masterdata::addChildClass(c.dm(), c.rows, 2)), QStringLiteral("1000100")) << "first child of 默认类别";
    EXPECT_EQ(c.code(masterdata::addChildClass(c.dm(), c.rows, 2)), QStringLiteral("1000101"));

    // Keys 20, 30, ..., 100, 110 are passed over so that class ids never share a code prefix.
    QList<qint64> keys;
    // The parent 99999 keeps the placeholder out of the classes under test. The requery brings it
    // into the open dataset.
    auto jumpTo = [&c](int key) {
        c.dm().execSql(QStringLiteral("insert into jxc_goodsclass (gc_name,gc_key,gc_pid) values ('占位',?,99999)"), {key});
        c.rows.requery();
    };
    // After 18 come 19 and 21, with 20 passed over; after 98 come 99, 101 and 102.
    jumpTo(18);
    for (int i = 0; i < 2; ++i)
        keys << masterdata::addChildClass(c.dm(), c.rows, 1);
    jumpTo(98);
    for (int i = 0; i < 3; ++i)
        keys << masterdata::addChildClass(c.dm(), c.rows, 1);
    EXPECT_EQ(keys, (QList<qint64>{19, 21, 99, 101, 102}));
    jumpTo(108);
    for (int i = 0; i < 2; ++i)
        keys << masterdata::addChildClass(c.dm(), c.rows, 1);
    EXPECT_EQ(keys.last(), 111);
    // The placeholders have the keys 18, 98 and 108, so a multiple of ten could only be a
    // leftover.
    EXPECT_EQ(c.count(QStringLiteral("jxc_goodsclass"), QStringLiteral("where gc_key>10 and gc_key%10=0")), 0)
        << "a passed-over key leaves no row behind";
}

TEST(GoodsClasses, DepthRenameDeleteAndLookup)
{
    Classes c;
    EXPECT_EQ(masterdata::addChildRefusal(QStringLiteral("1000100100100")), QString()) << "13 characters take a child";
    EXPECT_EQ(masterdata::addChildRefusal(QStringLiteral("1000100100100100")),
              QStringLiteral("该类别层数已到底层，不能添加下级类别！"));

    // The codes are now 1000100 for the child, 1000100100 for the grandchild and 1001 for the
    // other class.
    const qint64 child = masterdata::addChildClass(c.dm(), c.rows, 2);
    const qint64 grandchild = masterdata::addChildClass(c.dm(), c.rows, child);
    const qint64 other = masterdata::addChildClass(c.dm(), c.rows, 1);
    masterdata::renameGoodsClass(c.rows, grandchild, QStringLiteral("医用敷料"));
    EXPECT_EQ(c.value(QStringLiteral("select gc_name||gc_jm||gc_sn from jxc_goodsclass where gc_key=?"),
                      {static_cast<long long>(grandchild)}),
              QStringLiteral("医用敷料YYFL1000100100")) << "the code stays";
    EXPECT_EQ(masterdata::findClassName(c.dm(), QStringLiteral("yyf")), QStringLiteral("医用敷料"));
    EXPECT_EQ(masterdata::findClassName(c.dm(), QStringLiteral("所有")), QString()) << "never the root";
    // Taken as a wildcard, the percent sign would match some class; it is searched as plain text.
    EXPECT_EQ(masterdata::findClassName(c.dm(), QStringLiteral("%")), QString());

    EXPECT_EQ(masterdata::deleteClassRefusal(c.dm(), 1), QStringLiteral("该类别是系统内置类别，不能删除！"));
    EXPECT_EQ(masterdata::deleteClassRefusal(c.dm(), 2), QStringLiteral("该类别是系统内置类别，不能删除！"));
    // The product carries 1000100100, which begins with the child's code 1000100, so it counts for
    // the child as well.
    c.addGoods(QStringLiteral("30000001"), QStringLiteral("纱布"), {{"gc_sn", c.code(grandchild)}});
    EXPECT_EQ(masterdata::deleteClassRefusal(c.dm(), child), QStringLiteral("该类别下有商品信息，不能删除！"))
        << "a product two levels down";
    c.dm().execSql(QStringLiteral("delete from jxc_goods where g_sn='30000001'"));
    EXPECT_EQ(masterdata::deleteClassRefusal(c.dm(), child), QString());
    masterdata::deleteClassTree(c.dm(), child);
    EXPECT_EQ(c.count(QStringLiteral("jxc_goodsclass"), QStringLiteral("where gc_key in (?,?)"),
                      {static_cast<long long>(child), static_cast<long long>(grandchild)}),
              0);
    EXPECT_EQ(c.code(other), QStringLiteral("1001")) << "other classes stay";
}
