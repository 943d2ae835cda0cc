// Built-in rows and layout of the finance tables.

#include "db/schema/finance_tables.h"
#include "tests/db/schema_group_checks.h"
#include "tests/support/test_db.h"

#include <gtest/gtest.h>

using schema_checks::Cells;
using schema_checks::rowsById;
using testing_support::TestDatabase;

// Each routine wipes what its table held and leaves exactly the built-in rows, in order.
TEST(SchemaFinance, RoutinesLeaveExactlyTheBuiltInRows)
{
    using namespace db::schema;
    // Cells are compared as the engine quotes them, which keeps the trailing blank in yh_type
    // values such as '现金 ' visible and tells an empty text from NULL. Tables without built-in rows
    // name just id: their expected list is empty, so any column that exists will do.
    const schema_checks::SeedCase cases[] = {
        {createXjyhTable, "jxc_xjyh",
         "id,gl_djh,xj_dlx,xj_je,xj_ljje,xj_chk,u_name,ghs_name,ghs_sn,ck_name,xj_kmmc,xj_note,a_name",
         {"1|''|'期初金额'|0.0|0.0|'1'|''|''|''|''|'现金'|'现金期初数'|'admin'",
          "2|''|'期初金额'|0.0|0.0|'1'|''|''|''|''|'工行帐号'|'工行期初数'|'admin'",
          "3|''|'期初金额'|0.0|0.0|'1'|''|''|''|''|'建行帐号'|'建行期初数'|'admin'"}},
        {createYhzhTable, "jxc_yhzh", "id,yh_sn,yh_type,yh_name,yh_zje,yh_note",
         {"1|'100001'|'现金 '|'现金'|0.0|''",
          "2|'100002'|'工行合计 '|'工行帐号'|0.0|''",
          "3|'100003'|'建行合计 '|'建行帐号'|0.0|''"}},
        {createFylxTable, "jxc_fylx", "id,fy_lx,fy_fx,fy_note",
         {"1|'费用'|0|'费用支出'", "2|'运费'|0|'运费支出'", "3|'包装费'|0|'包装费支出'",
          "4|'应付工资'|0|'人员工资支出'", "5|'收入'|1|'收入类型'"}},
        {createFkfsTable, "jxc_fkfs", "id,fk_sn,fk_name", {"1|'100001'|'现金'", "2|'100002'|'银行转帐'"}},
        {createYsyfkTable, "jxc_ysyfk", "id", {}},
        {createYsyfk_djTable, "jxc_ysyfk_dj", "id", {}},
        {createFpdjbTable, "jxc_fpdjb", "id", {}},
        {createYyfyTable, "jxc_yyfy", "id", {}},
        {createGdzcTable, "jxc_gdzc", "id", {}},
        {createZcmxTable, "jxc_zcmx", "id", {}},
        {createGhsfkTable, "jxc_ghsfk", "id", {}},
        {createKhfkTable, "jxc_khfk", "id", {}},
        {createFkmxTable, "jxc_fkmx", "id", {}},
    };
    TestDatabase t;
    // Every routine runs once, gets a stray default row, then runs twice more. The ids must start
    // at 1 again each time: the five jxc_fylx rows have to be counted both in total and between
    // ids 1 and 5.
    schema_checks::expectBuiltInRows(t.dm(), cases, Cells::Quoted);
}

// The opening rows carry the day the routine runs, not a day fixed in the program.
TEST(SchemaFinance, OpeningRowsOfTheJournalAreDatedTheRunDay)
{
    TestDatabase t;
    db::schema::createXjyhTable(t.dm());
    // The test has not set the clock yet, so this date is the one the fixture's clock starts with.
    EXPECT_EQ(rowsById(t.dm(), QStringLiteral("jxc_xjyh"), QStringLiteral("xj_rq"), Cells::Quoted),
              QStringList({"'2022-08-28'", "'2022-08-28'", "'2022-08-28'"}));

    // The clock moves before the second run. That run replaces the earlier rows, so three rows
    // with the new date are expected, not six with mixed dates.
    t.clock().set(QDateTime(QDate(2023, 1, 5), QTime(8, 0, 0)));
    db::schema::createXjyhTable(t.dm());
    EXPECT_EQ(rowsById(t.dm(), QStringLiteral("jxc_xjyh"), QStringLiteral("xj_rq"), Cells::Quoted),
              QStringList({"'2023-01-05'", "'2023-01-05'", "'2023-01-05'"}));
}
