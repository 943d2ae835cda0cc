/*
 * Checks how unit names, shelves and short codes are stored, by calling the functions on a fresh
 * database and reading the tables back. The expected codes depend on the rows a new database
 * starts with and on the order of the calls.
 */
#include "masterdata/goods_names.h"
#include "masterdata/texts.h"
#include "tests/masterdata/goods_fixture.h"

#include <gtest/gtest.h>

using masterdata_test::GoodsFixture;

TEST(GoodsNames, UnitsAndShelvesOfANewDatabase)
{
    GoodsFixture f;
    // Codes up to 100003 are in use at the start, so the next is 100004. The blanks are cut off,
    // as the count for '支' shows.
    EXPECT_EQ(masterdata::addUnitName(f.dm(), QStringLiteral(" 支 ")), QStringLiteral("100004"));
    EXPECT_EQ(masterdata::addUnitName(f.dm(), QStringLiteral("支")), QStringLiteral("100005")) << "a name may repeat";
    EXPECT_EQ(f.count(QStringLiteral("jxc_dw"), QStringLiteral("where dw_name='支'")), 2);
    EXPECT_EQ(masterdata::addShelf(f.dm(), QStringLiteral("A'1")), QStringLiteral("1002"));
    EXPECT_EQ(f.value(QStringLiteral("select hj_name from jxc_hjxx where hj_sn='1002'")), QStringLiteral("A‘1"));

    for (const char* unit : {"100002", "100003"})
        masterdata::deleteUnitName(f.dm(), QString::fromLatin1(unit));
    EXPECT_EQ(f.count(QStringLiteral("jxc_dw"), QStringLiteral("where dw_name in ('盒','袋')")), 0) << "盒 and 袋 can go";

    EXPECT_EQ(masterdata::shelfDeleteRefusal(QStringLiteral("1001")), QString::fromUtf16(masterdata::kDefaultShelfStays));
    // The refusal above is only a text for the caller; deleteShelf must itself keep 1001, as the
    // last check shows.
    masterdata::deleteShelf(f.dm(), QStringLiteral("1001"));
    masterdata::deleteShelf(f.dm(), QStringLiteral("1002"));
    EXPECT_EQ(f.column(QStringLiteral("select hj_name from jxc_hjxx order by id")), QStringLiteral("默认库位"));
}

TEST(GoodsNames, ShortCodeIsStoredUpperCase)
{
    GoodsFixture f;
    const qint64 id = f.addGoods(QStringLiteral("20000001"), QStringLiteral("纱布"));
    masterdata::saveShortCode(f.dm(), id, QStringLiteral(" sb-1'x "));
    EXPECT_EQ(f.value(QStringLiteral("select g_jm from jxc_goods where id=?"), {static_cast<long long>(id)}), QStringLiteral("SB-1‘X"));
    // Blanks alone are trimmed to nothing, which clears the stored code.
    masterdata::saveShortCode(f.dm(), id, QStringLiteral("  "));
    EXPECT_EQ(f.value(QStringLiteral("select g_jm from jxc_goods where id=?"), {static_cast<long long>(id)}), QString());
}
