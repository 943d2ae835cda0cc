// Built-in rows and layout of the member tables.

#include "db/schema/member_tables.h"
#include "tests/db/schema_group_checks.h"
#include "tests/support/test_db.h"

#include <gtest/gtest.h>

using schema_checks::rowsOf;
using testing_support::TestDatabase;

namespace {

// Checks the member tables in two passes: first that each create routine makes its own table with
// the expected number of built-in rows, then that the built-in rows hold exact values. The list
// below pairs a routine with its table name and row count. Its length is compared with
// memberTables() before the shared helper runs it, so a routine added to the group needs an entry
// here too. The second test creates just the four tables whose count is not 0 and compares their
// rows as text, cells joined by a bar.
const schema_checks::RoutineCase kRoutines[] = {
    {db::schema::createHyflTable, "jxc_hyfl", 2},     {db::schema::createHyxxTable, "jxc_hyxx", 1},
    {db::schema::createHyyhTable, "jxc_hyyh", 1},     {db::schema::createHyczzsTable, "jxc_hyczzs", 0},
    {db::schema::createHyxfTable, "jxc_hyxf", 0},     {db::schema::createJfszTable, "jxc_jfsz", 1},
    {db::schema::createDhdTable, "jxc_dhd", 0},       {db::schema::createDhzpTable, "jxc_dhzp", 0},
    {db::schema::createZpxxTable, "jxc_zpxx", 0},     {db::schema::createZpjhTable, "jxc_zpjh", 0},
    {db::schema::createSmshyTable, "jxc_smshy", 0},   {db::schema::createSmsTable, "jxc_sms", 0},
    {db::schema::createSmscsTable, "jxc_smscs", 0},   {db::schema::createWxfkTable, "jxc_wxfk", 0},
    {db::schema::createHyjbxxTable, "jxc_hyjbxx", 0}, {db::schema::createHyxsdTable, "jxc_hyxsd", 0},
    {db::schema::createHyxsspTable, "jxc_hyxssp", 0}, {db::schema::createJfdhTable, "jxc_jfdh", 0},
    {db::schema::createCzxfTable, "jxc_czxf", 0},
};

}  // namespace

TEST(MemberTables, EachRoutineMakesItsOwnTableWithItsBuiltInRows)
{
    TestDatabase t;
    ASSERT_EQ(db::schema::memberTables().size(), std::size(kRoutines));
    schema_checks::expectRoutinesMakeTheirTables(t.dm(), kRoutines);
}

TEST(MemberTables, BuiltInRows)
{
    TestDatabase t;
    auto& dm = t.dm();
    db::schema::createHyflTable(dm);
    db::schema::createHyxxTable(dm);
    db::schema::createHyyhTable(dm);
    db::schema::createJfszTable(dm);

    // An "is null" term at the end of a column list tells NULL from empty text, which could look
    // alike in the joined row. For hy_mm the last cell is 1, so it must be NULL; for jf_dbrq1 it
    // is 0, so the blank cell earlier in that row must be empty text.
    const struct {
        const char* sql;
        QStringList rows;
    } cases[] = {
        {"select id,hl_sn,hl_name,hl_zk,hl_jfxx,hl_jfsx,hl_pfsp from jxc_hyfl order by id",
         {QStringLiteral("1|100001|普通会员|1|0|0|False"), QStringLiteral("2|100002|初级会员|1|1|999999|False")}},
        // The walk-in customer without a card.
        {"select hy_sn,hy_bh,hy_name,hl_sn,hh_sn,hy_jrrq,hy_jf,hy_zjf,hy_zhje,hy_ye,hy_zje,hy_cs,hy_syje,hy_xjsyje,"
         "hy_glnl,hy_sj,hy_qx,hy_cg,hy_mm is null from jxc_hyxx",
         {QStringLiteral("100001|0000|无卡客户|100001|100001|2010-01-01|0|0|0|0|0|0|0|0|0|False|False|False|1")}},
        {"select hh_sn,hh_name,hh_zl,hh_yh1,hh_yh2,hh_yh3,hh_zlname,hh_note from jxc_hyyh",
         {QStringLiteral("100001|不优惠|0|1|0|0|存款优惠|实际款=所付存款*1")}},
        // Points at sales, but none earned while the amount per point is 0.
        {"select jf_jfgz,jf_mfje,jf_djjf,jf_jsrjf,jf_jsrjl,jf_dbjf,jf_dbrq1,jf_dbrq2,jf_srjflx,jf_srjfbs,jf_srjfts,"
         "jf_yelj,jf_hysk,jf_qchy,jf_xgxf,jf_hyr,jf_hyr1,jf_hyr2,jf_hyrmy1,jf_hyrmy2,jf_hyrzk,jf_ick,jf_icktype,"
         "jf_dbrq1 is null from jxc_jfsz",
         {QStringLiteral("1|0|False|0|0|0|||0|0|0|False|False|False|False|0|||||0|False|0|0")}},
    };
    for (const auto& c : cases) {
        // All cases share one EXPECT_EQ, so the query is traced to show which table differs.
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(rowsOf(dm, QString::fromUtf8(c.sql)), c.rows);
    }
}
