// Built-in rows and layout of the sales tables.

#include "db/schema/sales_tables.h"
#include "tests/support/test_db.h"

#include <gtest/gtest.h>

using testing_support::TestDatabase;

// No sales table has built-in rows: each routine is bound to its own table and leaves it empty,
// whatever it held before.
TEST(SchemaSales, RoutinesLeaveTheirTableEmpty)
{
    using namespace db::schema;
    const std::pair<const char*, void (*)(db::TF_DataModule&)> cases[] = {
        {"jxc_lsxsd", createLsxsdTable},         {"jxc_lsxssp", createLsxsspTable},
        {"jxc_xsd", createXsdTable},             {"jxc_xssp", createXsspTable},
        {"jxc_ckd", createCkdTable},             {"jxc_cksp", createCkspTable},
        {"jxc_xsthd", createXsthdTable},         {"jxc_xsthsp", createXsthspTable},
        {"jxc_khjh", createKhjhTable},           {"jxc_khjhsp", createKhjhspTable},
        {"jxc_khjhsptmp", createKhjhsptmpTable}, {"jxc_lsxssptemp", createLsxssptempTable},
        {"jxc_jhgl", createJhglTable},
    };
    TestDatabase t;
    for (const auto& [table, create] : cases) {
        SCOPED_TRACE(table);
        const QString name = QString::fromUtf8(table);
        create(t.dm());
        t.dm().execSql(QStringLiteral("insert into %1 (gl_djh) values ('XS22082810001')").arg(name));
        create(t.dm());
        EXPECT_EQ(t.dm().getSqlValue(QStringLiteral("select count(*) from %1").arg(name)), QStringLiteral("0"));
    }
}
