// Built-in rows and layout of the point-of-sale tables.

#include "db/installation.h"
#include "db/schema/pos_tables.h"
#include "tests/db/schema_group_checks.h"
#include "tests/support/test_db.h"

#include <gtest/gtest.h>

using schema_checks::rowsOf;
using testing_support::TestDatabase;

namespace {

// Checks the point-of-sale tables: first the number of built-in rows each routine leaves, then the
// contents of the seeded tables. The list pairs a routine with its table and row count, and its
// length must match posTables(), so a new routine needs an entry here. The later tests create just
// the tables they read, one looking at the twelve function keys and the other at the font, till
// and receipt settings. Receipt texts contain the brand, so the expected row is built from the
// same constant that the installation header provides.
const schema_checks::RoutineCase kRoutines[] = {
    {db::schema::createPosxsdTable, "jxc_posxsd", 0},     {db::schema::createPosxsspTable, "jxc_posxssp", 0},
    {db::schema::createPosthdTable, "jxc_posthd", 0},     {db::schema::createPosthspTable, "jxc_posthsp", 0},
    {db::schema::createCrkTable, "jxc_crk", 0},           {db::schema::createPoshbTable, "jxc_poshb", 0},
    {db::schema::createZsdTable, "jxc_zsd", 0},           {db::schema::createZszpTable, "jxc_zszp", 0},
    {db::schema::createGnbTable, "jxc_gnb", 12},          {db::schema::createPosfontTable, "jxc_posfont", 1},
    {db::schema::createPoskxTable, "jxc_poskx", 0},       {db::schema::createPoscsTable, "jxc_poscs", 1},
    {db::schema::createPosprintTable, "jxc_posprint", 1}, {db::schema::createPostableTable, "jxc_postable", 0},
    {db::schema::createJbglTable, "jxc_jbgl", 0},         {db::schema::createRjdTable, "jxc_rjd", 0},
    {db::schema::createRjspTable, "jxc_rjsp", 0},
};

}  // namespace

TEST(PosTables, EachRoutineMakesItsOwnTableWithItsBuiltInRows)
{
    TestDatabase t;
    ASSERT_EQ(db::schema::posTables().size(), std::size(kRoutines));
    schema_checks::expectRoutinesMakeTheirTables(t.dm(), kRoutines);
}

TEST(PosTables, FunctionKeysInOrder)
{
    TestDatabase t;
    auto& dm = t.dm();
    db::schema::createGnbTable(dm);
    // Sorting by id makes the position of each key part of the check, since a table has no row
    // order of its own.
    EXPECT_EQ(rowsOf(dm, QStringLiteral("select id,gn_name,gn_jz from jxc_gnb order by id")),
              (QStringList{
                  QStringLiteral("1|付款结账|187"), QStringLiteral("2|修改折扣|118"), QStringLiteral("3|修改数量|115"),
                  QStringLiteral("4|删除当前|46"), QStringLiteral("5|删除全部|34"), QStringLiteral("6|选择会员|113"),
                  QStringLiteral("7|打开钱箱|117"), QStringLiteral("8|挂单|119"), QStringLiteral("9|解挂|120"),
                  QStringLiteral("10|锁定屏幕|121"), QStringLiteral("11|浏览图片|122"), QStringLiteral("12|设为赠品|123"),
              }));
    // The sales screen looks a pressed key up by its code.
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select gn_name from jxc_gnb where gn_jz=?"), {119}), QStringLiteral("挂单"));
    // The code is bound as a number and must find exactly the key listed with it above: 187
    // belongs to the first row.
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select gn_name from jxc_gnb where gn_jz=?"), {187}), QStringLiteral("付款结账"));
}

TEST(PosTables, TillSettingsRows)
{
    TestDatabase t;
    auto& dm = t.dm();
    db::schema::createPosfontTable(dm);
    db::schema::createPoskxTable(dm);
    db::schema::createPoscsTable(dm);
    db::schema::createPosprintTable(dm);
    // The constant is UTF-16 text, so it is converted once here and reused in the expected receipt
    // row.
    const QString brand = QString::fromUtf16(db::vendorShortBrand);

    EXPECT_EQ(rowsOf(dm, QStringLiteral("select font_size from jxc_posfont")), QStringList{QStringLiteral("14")});
    // This table is created without any row, unlike the other three made in this test.
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select count(*) from jxc_poskx")), QStringLiteral("0"));

    // The drawer opens at checkout although no drawer connection is chosen.
    EXPECT_EQ(rowsOf(dm, QStringLiteral("select pos_qxjk,pos_jkzl,pos_kxjk,pos_dkqx,pos_tmlx,pos_jzqz,pos_jsqz,"
                                        "pos_jews,pos_djws,pos_zlws from jxc_poscs")),
              QStringList{QStringLiteral("0|0|0|True|0|24|25|2|2|2")});

    // The sixth term asks whether pp_kd is NULL, so the sixth cell of the expected row is 1 and
    // not a width.
    const QStringList receipt =
        rowsOf(dm, QStringLiteral("select pp_zjdy,pp_dkqx,pp_zdqz,pp_dyfs,pp_dyj,pp_kd is null,pp_bt1,pp_bt2,pp_jz1,"
                                  "pp_khs,pp_fs,pp_xfjf,pp_fkfs,pp_jedx,pp_bzxx from jxc_posprint"));
    // A single arg() call fills both %1 marks, the one in the first heading and the one in the
    // first footer; with the brand tessaro the heading becomes "tessaro旗舰店".
    EXPECT_EQ(receipt, QStringList{QStringLiteral("False|False|False|0|0|1|%1旗舰店|欢迎惠顾|欢迎使用%1进销存|2|1|"
                                                  "False|False|False|True")
                                       .arg(brand)});
    // The row above would match for whatever the constant holds, because both sides follow it;
    // this line pins the brand itself.
    EXPECT_EQ(brand, QStringLiteral("tessaro"));
    EXPECT_FALSE(dm.getSqlValue(QStringLiteral("select pp_jz2 from jxc_posprint")).isEmpty());
    // A null QString also equals an empty one, so this comparison alone does not prove NULL; the
    // "is null" cell in the receipt row does.
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select pp_kd from jxc_posprint")), QString()) << "no paper width";
}
