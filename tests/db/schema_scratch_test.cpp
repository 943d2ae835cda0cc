// Layout of the per-operator scratch tables.

#include "db/schema/scratch_tables.h"
#include "db/schema/schema.h"
#include "tests/db/schema_group_checks.h"
#include "tests/support/test_db.h"

#include <gtest/gtest.h>

using testing_support::TestDatabase;

// Checks that each scratch routine makes its own empty table with an operator column, and that the
// two line tables stay compatible. The first test runs the routines and then reads the type of
// a_name from the database catalogue; the server reports citext, which the query rewrites so that
// both backends compare with nvarchar(32). The second test needs no database, as it compares the
// table definitions alone.
TEST(ScratchTables, EachRoutineMakesItsOwnEmptyTable)
{
    const schema_checks::RoutineCase routines[] = {
        {db::schema::createTempspxf2Table, "jxc_tempspxf2", 0}, {db::schema::createTempspxfTable, "jxc_tempspxf", 0},
        {db::schema::createJxchzTable, "jxc_jxchz", 0},         {db::schema::createSptjtmpTable, "jxc_sptjtmp", 0},
        {db::schema::createTempspbdTable, "jxc_tempspbd", 0},   {db::schema::createTempyyfxTable, "jxc_tempyyfx", 0},
    };
    TestDatabase t;
    ASSERT_EQ(db::schema::scratchTables().size(), std::size(routines));
    schema_checks::expectRoutinesMakeTheirTables(t.dm(), routines);
    // Every row belongs to an operator.
    for (const schema_checks::RoutineCase& c : routines)
        EXPECT_EQ(t.dm().getSqlValue(testing_support::onServer()
                                         ? QStringLiteral("select replace(udt_name, 'citext', 'nvarchar(32)') from "
                                                          "information_schema.columns where table_name=? and column_name='a_name'")
                                         : QStringLiteral("select type from pragma_table_info(?) where name='a_name'"),
                                     {QString::fromUtf8(c.table)}),
                  QStringLiteral("nvarchar(32)"))
            << c.table;
}

// The general scratch lines are copied to and from the picker lines column by column, so each
// of their columns must exist there with the same type.
TEST(ScratchTables, GeneralLinesAreASubsetOfThePickerLines)
{
    const auto general = db::columnsOf(*db::schema::findTable(u"jxc_tempspxf"));
    const auto picker = db::columnsOf(*db::schema::findTable(u"jxc_tempspxf2"));
    // The counts leave out the id column, which columnsOf does not return. With 24 and 39 columns,
    // 15 exist in the picker lines only; a change to either table has to be made here as well.
    EXPECT_EQ(general.size(), 24u);
    EXPECT_EQ(picker.size(), 39u);
    for (const db::ColumnDef& c : general) {
        // Columns are matched by name, so their order may differ between the two tables.
        auto match = std::find_if(picker.begin(), picker.end(), [&](const db::ColumnDef& p) { return p.name == c.name; });
        // This must stop the test, because the next line dereferences the iterator.
        ASSERT_NE(match, picker.end()) << c.name.toStdString();
        EXPECT_EQ(match->declared, c.declared) << c.name.toStdString();
    }
}
