// Built-in rows and layout of the finance tables.

#include "db/schema/finance_tables.h"
#include "tests/support/test_db.h"

#include <gtest/gtest.h>

using testing_support::TestDatabase;

namespace {

// The rows of a table in id order, each as its columns quoted by the engine and joined by
// '|': texts keep their quotes (and so their trailing blanks), NULL stays NULL.
QStringList rowsOf(db::TF_DataModule& dm, const char* table, const QStringList& columns)
{
    QStringList quoted;
    for (const QString& c : columns)
        quoted << QStringLiteral("quote(%1)").arg(c);
    db::Dataset& q = dm.openSelectQuery(
        QStringLiteral("select %1 as r from %2 order by id").arg(quoted.join(QStringLiteral("||'|'||")), QString::fromUtf8(table)));
    QStringList rows;
    for (q.first(); !q.eof(); q.next())
        rows << q.fieldByName(u"r").asString();
    q.close();
    return rows;
}

struct SeedCase {
    const char* table;
    void (*create)(db::TF_DataModule&);
    QStringList columns;
    QStringList rows;
};

}  // namespace

// Each routine wipes what its table held and leaves exactly the built-in rows, in order.
TEST(SchemaFinance, RoutinesLeaveExactlyTheBuiltInRows)
{
    using namespace db::schema;
    const SeedCase cases[] = {
        {"jxc_xjyh", createXjyhTable,
         {"id", "gl_djh", "xj_dlx", "xj_je", "xj_ljje", "xj_chk", "u_name", "ghs_name", "ghs_sn", "ck_name",
          "xj_kmmc", "xj_note", "a_name"},
         {"1|''|'期初金额'|0.0|0.0|'1'|''|''|''|''|'现金'|'现金期初数'|'admin'",
          "2|''|'期初金额'|0.0|0.0|'1'|''|''|''|''|'工行帐号'|'工行期初数'|'admin'",
          "3|''|'期初金额'|0.0|0.0|'1'|''|''|''|''|'建行帐号'|'建行期初数'|'admin'"}},
        {"jxc_yhzh", createYhzhTable, {"id", "yh_sn", "yh_type", "yh_name", "yh_zje", "yh_note"},
         {"1|'100001'|'现金 '|'现金'|0.0|''",
          "2|'100002'|'工行合计 '|'工行帐号'|0.0|''",
          "3|'100003'|'建行合计 '|'建行帐号'|0.0|''"}},
        {"jxc_fylx", createFylxTable, {"id", "fy_lx", "fy_fx", "fy_note"},
         {"1|'费用'|0|'费用支出'", "2|'运费'|0|'运费支出'", "3|'包装费'|0|'包装费支出'",
          "4|'应付工资'|0|'人员工资支出'", "5|'收入'|1|'收入类型'"}},
        {"jxc_fkfs", createFkfsTable, {"id", "fk_sn", "fk_name"}, {"1|'100001'|'现金'", "2|'100002'|'银行转帐'"}},
        {"jxc_ysyfk", createYsyfkTable, {"id"}, {}},
        {"jxc_ysyfk_dj", createYsyfk_djTable, {"id"}, {}},
        {"jxc_fpdjb", createFpdjbTable, {"id"}, {}},
        {"jxc_yyfy", createYyfyTable, {"id"}, {}},
        {"jxc_gdzc", createGdzcTable, {"id"}, {}},
        {"jxc_zcmx", createZcmxTable, {"id"}, {}},
        {"jxc_ghsfk", createGhsfkTable, {"id"}, {}},
        {"jxc_khfk", createKhfkTable, {"id"}, {}},
        {"jxc_fkmx", createFkmxTable, {"id"}, {}},
    };
    TestDatabase t;
    for (const SeedCase& c : cases) {
        SCOPED_TRACE(c.table);
        c.create(t.dm());
        t.dm().execSql(QStringLiteral("insert into %1 default values").arg(QString::fromUtf8(c.table)));
        c.create(t.dm());
        EXPECT_EQ(rowsOf(t.dm(), c.table, c.columns), c.rows);
    }
}

// The opening rows carry the day the routine runs, not a day fixed in the program.
TEST(SchemaFinance, OpeningRowsOfTheJournalAreDatedTheRunDay)
{
    TestDatabase t;
    db::schema::createXjyhTable(t.dm());
    EXPECT_EQ(rowsOf(t.dm(), "jxc_xjyh", {"xj_rq"}),
              QStringList({"'2022-08-28'", "'2022-08-28'", "'2022-08-28'"}));

    t.clock().set(QDateTime(QDate(2023, 1, 5), QTime(8, 0, 0)));
    db::schema::createXjyhTable(t.dm());
    EXPECT_EQ(rowsOf(t.dm(), "jxc_xjyh", {"xj_rq"}),
              QStringList({"'2023-01-05'", "'2023-01-05'", "'2023-01-05'"}));
}
