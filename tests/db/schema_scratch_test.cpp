// Layout of the per-operator scratch tables.

#include "db/schema/scratch_tables.h"
#include "db/schema/schema.h"
#include "tests/support/test_db.h"

#include <gtest/gtest.h>

using testing_support::TestDatabase;

TEST(ScratchTables, EachRoutineMakesItsOwnEmptyTable)
{
    const std::pair<void (*)(db::TF_DataModule&), const char*> routines[] = {
        {db::schema::createTempspxf2Table, "jxc_tempspxf2"}, {db::schema::createTempspxfTable, "jxc_tempspxf"},
        {db::schema::createJxchzTable, "jxc_jxchz"},         {db::schema::createSptjtmpTable, "jxc_sptjtmp"},
        {db::schema::createTempspbdTable, "jxc_tempspbd"},   {db::schema::createTempyyfxTable, "jxc_tempyyfx"},
    };
    TestDatabase t;
    ASSERT_EQ(db::schema::scratchTables().size(), std::size(routines));
    for (const auto& [routine, name] : routines) {
        const QString table = QString::fromUtf8(name);
        SCOPED_TRACE(name);
        routine(t.dm());
        ASSERT_TRUE(t.dm().ADOConn.tableExists(table));
        EXPECT_EQ(t.dm().getSqlValue(QStringLiteral("select count(*) from %1").arg(table)), QStringLiteral("0"));
        // Every row belongs to an operator.
        EXPECT_EQ(t.dm().getSqlValue(QStringLiteral("select type from pragma_table_info(?) where name='a_name'"), {table}),
                  QStringLiteral("nvarchar(32)"));
    }
}

// The general scratch lines are copied to and from the picker lines column by column, so each
// of their columns must exist there with the same type.
TEST(ScratchTables, GeneralLinesAreASubsetOfThePickerLines)
{
    const auto general = db::columnsOf(*db::schema::findTable(u"jxc_tempspxf"));
    const auto picker = db::columnsOf(*db::schema::findTable(u"jxc_tempspxf2"));
    EXPECT_EQ(general.size(), 24u);
    EXPECT_EQ(picker.size(), 39u);
    for (const db::ColumnDef& c : general) {
        auto match = std::find_if(picker.begin(), picker.end(), [&](const db::ColumnDef& p) { return p.name == c.name; });
        ASSERT_NE(match, picker.end()) << c.name.toStdString();
        EXPECT_EQ(match->declared, c.declared) << c.name.toStdString();
    }
}
