// Built-in rows and layout of the stock tables.

#include "db/schema/stock_tables.h"
#include "tests/db/schema_group_checks.h"
#include "tests/support/test_db.h"

#include <gtest/gtest.h>

using testing_support::TestDatabase;
using namespace db::schema;

// Checks that every stock routine makes its own table, and that a complete new database holds no
// stock rows but has the indexes listed for posting. The first test starts without tables and
// calls the routines through the shared helper. The second creates the whole schema and checks
// emptiness against stockTables(), then the indexes against a list of table and column names.
TEST(StockTables, EachRoutineMakesItsOwnTable)
{
    TestDatabase t;
    const schema_checks::RoutineCase cases[] = {
        {createKcspTable, "jxc_kcsp"},       {createTkcTable, "jxc_tkc"},
        {createGoodslistTable, "jxc_goodslist"}, {createKcjsTable, "jxc_kcjs"},
        {createKcdbdTable, "jxc_kcdbd"},     {createDbspTable, "jxc_dbsp"},
        {createKcpdTable, "jxc_kcpd"},       {createKcpdspTable, "jxc_kcpdsp"},
        {createBsdTable, "jxc_bsd"},         {createBsspTable, "jxc_bssp"},
        {createBydTable, "jxc_byd"},         {createByspTable, "jxc_bysp"},
        {createCfdTable, "jxc_cfd"},         {createCfspTable, "jxc_cfsp"},
        {createKbdTable, "jxc_kbd"},         {createKbspTable, "jxc_kbsp"},
        {createCfsptmpTable, "jxc_cfsptmp"}, {createKcpdtempTable, "jxc_kcpdtemp"},
        {createCkjthTable, "jxc_ckjth"},
    };
    schema_checks::expectRoutinesMakeTheirTables(t.dm(), cases);
}

TEST(StockTables, NewDatabaseHasNoStockRowsButTheIndexesPostingNeeds)
{
    TestDatabase t(TestDatabase::Tables::All);
    // With no exceptions given, a built-in row in any table of the group would fail here.
    schema_checks::expectEmptyExcept(t.dm(), stockTables());

    // The order of the columns matters, as an index serves searches on its leading columns. With
    // g_sn, ck_sn, gl_kdrq, id, the rows of one g_sn and ck_sn can be read in order of gl_kdrq,
    // with id deciding between equal values. jxc_goodslist needs a second index because gl_djh
    // does not lead the first.
    const schema_checks::IndexCase cases[] = {
        {"jxc_goodslist", "g_sn, ck_sn, gl_kdrq, id"},
        {"jxc_goodslist", "gl_djh"},
        {"jxc_kcsp", "g_sn, ck_sn"},
        {"jxc_tkc", "g_sn, ck_sn, t_ph"},
        {"jxc_kcjs", "js_rq, ck_sn"},
        {"jxc_cfsptmp", "a_name"},
        // Every stock document: header by number, lines by number and operator.
        {"jxc_kcdbd", "gl_djh"}, {"jxc_dbsp", "gl_djh, a_name"},
        {"jxc_kcpd", "gl_djh"},  {"jxc_kcpdsp", "gl_djh, a_name"},
        {"jxc_bsd", "gl_djh"},   {"jxc_bssp", "gl_djh, a_name"},
        {"jxc_byd", "gl_djh"},   {"jxc_bysp", "gl_djh, a_name"},
        {"jxc_cfd", "gl_djh"},   {"jxc_cfsp", "gl_djh, a_name"},
        {"jxc_kbd", "gl_djh"},   {"jxc_kbsp", "gl_djh, a_name"},
    };
    schema_checks::expectIndexes(t.dm(), cases);
}
