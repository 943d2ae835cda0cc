// Built-in rows and layout of the purchase tables.

#include "db/schema/purchase_tables.h"
#include "tests/db/schema_group_checks.h"
#include "tests/support/test_db.h"

#include <gtest/gtest.h>

using testing_support::TestDatabase;
using namespace db::schema;

// Checks that every purchase routine makes its own table, and that a complete new database has no
// purchase rows but does have the listed indexes. The first test starts without tables and runs
// the routines itself; the second lets TestDatabase create the whole schema and then inspects it.
TEST(PurchaseTables, EachRoutineMakesItsOwnTable)
{
    TestDatabase t;
    const schema_checks::RoutineCase cases[] = {
        {createJhdTable, "jxc_jhd"},   {createJhspTable, "jxc_jhsp"}, {createCgdTable, "jxc_cgd"},
        {createCgspTable, "jxc_cgsp"}, {createRkdTable, "jxc_rkd"},   {createRkspTable, "jxc_rksp"},
        {createThdTable, "jxc_thd"},   {createThspTable, "jxc_thsp"}, {createShdjTable, "jxc_shdj"},
        {createShspTable, "jxc_shsp"},
    };
    schema_checks::expectRoutinesMakeTheirTables(t.dm(), cases);
}

TEST(PurchaseTables, NewDatabaseHasNoPurchaseRowsButTheIndexesDocumentsNeed)
{
    TestDatabase t(TestDatabase::Tables::All);
    // No exceptions are passed, so every table in purchaseTables() has to be empty.
    schema_checks::expectEmptyExcept(t.dm(), purchaseTables());

    // jxc_rksp is listed twice because it needs two separate indexes, one led by gl_djh and one by
    // j_sn.
    const schema_checks::IndexCase cases[] = {
        {"jxc_jhd", "j_sn"},           {"jxc_jhsp", "j_sn, a_name"}, {"jxc_cgd", "gl_djh"},
        {"jxc_cgsp", "gl_djh, a_name"}, {"jxc_rkd", "gl_djh"},        {"jxc_rksp", "gl_djh, a_name"},
        {"jxc_rksp", "j_sn, id2"},     {"jxc_thd", "gl_djh"},        {"jxc_thsp", "gl_djh, a_name"},
    };
    schema_checks::expectIndexes(t.dm(), cases);
}
