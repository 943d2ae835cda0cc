// Built-in rows and layout of the sales tables.

#include "db/schema/sales_tables.h"
#include "tests/db/schema_group_checks.h"
#include "tests/support/test_db.h"

#include <gtest/gtest.h>

using testing_support::TestDatabase;

// No sales table has built-in rows: each routine is bound to its own table and leaves it empty,
// whatever it held before.
TEST(SchemaSales, RoutinesLeaveTheirTableEmpty)
{
    using namespace db::schema;
    const schema_checks::SeedCase cases[] = {
        {createLsxsdTable, "jxc_lsxsd", "gl_djh", {}},         {createLsxsspTable, "jxc_lsxssp", "gl_djh", {}},
        {createXsdTable, "jxc_xsd", "gl_djh", {}},             {createXsspTable, "jxc_xssp", "gl_djh", {}},
        {createCkdTable, "jxc_ckd", "gl_djh", {}},             {createCkspTable, "jxc_cksp", "gl_djh", {}},
        {createXsthdTable, "jxc_xsthd", "gl_djh", {}},         {createXsthspTable, "jxc_xsthsp", "gl_djh", {}},
        {createKhjhTable, "jxc_khjh", "gl_djh", {}},           {createKhjhspTable, "jxc_khjhsp", "gl_djh", {}},
        {createKhjhsptmpTable, "jxc_khjhsptmp", "gl_djh", {}}, {createLsxssptempTable, "jxc_lsxssptemp", "gl_djh", {}},
        {createJhglTable, "jxc_jhgl", "gl_djh", {}},
    };
    TestDatabase t;
    schema_checks::expectBuiltInRows(t.dm(), cases);
}
