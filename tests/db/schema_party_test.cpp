// Built-in rows and layout of the party tables.

#include "db/clock.h"
#include "db/schema/party_tables.h"
#include "tests/db/schema_group_checks.h"
#include "tests/support/test_db.h"

#include <gtest/gtest.h>

using schema_checks::SeedCase;
using testing_support::TestDatabase;

// Checks the party tables with a fixed list of expected rows and with a closer look at the
// supplier table, whose dates depend on the clock. The first test hands routine, table, columns
// and rows to the shared helper, after comparing the list's length with partyTables(). The second
// sets the test clock, creates the supplier table and reads its single row column by column; it
// does so for two dates, so the second pass also replaces a table that already has a row.
TEST(SchemaParty, EachRoutineLeavesExactlyItsBuiltInRows)
{
    using namespace db::schema;
    // Rows are written as the cells of the listed columns joined by bars, so neighbouring bars
    // stand for blank cells, and a trailing comma, as in "100001,", is part of the stored value.
    // An empty row list means the table must have no rows; it still names a column for the query
    // to select.
    const SeedCase cases[] = {
        {createCkxxTable, "jxc_ckxx", "ck_sn,ck_name,ck_jm,ck_fzr,ck_aname,ck_asn,ck_default,ck_pos,ck_note",
         {"100001|主仓库|ZCK|小安|admin,|100001,|True|True|各种商品"}},
        {createGhsxxTable, "jxc_ghsxx",
         "ghs_sn,ghs_jm,ghs_name,ghs_note,ghs_lwje,ghs_default,ghs_forbid,ghs_pl,ck_sn,ck_name,gt_name,"
         "ghs_jy,ghs_qyxz",
         {"100001|PTGHS|普通供货商|普通供货商为一些零碎的，不固定的商品供货商|0|True|False|0|-1|所有仓库|经营企业|"
          "False|1"}},
        {createGhstypeTable, "jxc_ghstype", "gt_sn,gt_name,gt_default",
         {"100001|A级供货商|False", "100002|B级供货商|False", "100003|C级供货商|False"}},
        {createZoneTable, "jxc_zone", "z_sn,z_name,z_jm,z_default",
         {"100001|省会地区|SHDQ|False", "100002|地市区域|DSDQ|False", "100003|其他区域|QTDQ|False"}},
        {createKhxxTable, "jxc_khxx",
         "kh_sn,kh_name,kh_jm,kh_lxr,kh_tele,kh_address,kh_note,kh_lwje,kh_default,kh_pl,"
         "kh_forbid,kt_name,z_name,kh_uname,kh_usn,kt_sn,kh_zczh,kh_xkzh,ck_sn,ck_name",
         {"100001|普通客户|PTKH|||||0|True|0|False|零售客户||默认员工,|100001,|1000|||-1|所有仓库"}},
        {createKhtypeTable, "jxc_khtype", "kt_sn,kt_name,kt_default",
         {"1000|零售客户|False", "1001|一级|False", "1002|二级|False", "1003|三级|False", "1004|四级|False",
          "1005|五级|False"}},
        {createUserTable, "jxc_user",
         "u_sn,u_name,u_jm,u_duty,u_tele,u_address,u_tc,u_cgpl,u_xspl,u_cg,u_xs,u_kc,ck_sn,ck_name,"
         "u_jy,u_tcfs,u_zdlr,u_tctxt",
         {"100001|默认员工|MRYG||||0|0|0|True|True|True|-1|所有仓库|False|0|0|按销售额提成"}},
        {createDeptTable, "jxc_dept", "de_sn,de_name", {"100001|默认部门"}},
        {createAzgTable, "jxc_azg", "az_sn,az_name,az_jm,az_duty,az_tele,az_address",
         {"100001|默认维护员|MRYG|||"}},
        {createGhsbjTable, "jxc_ghsbj", "g_sn", {}},
        {createKhbjTable, "jxc_khbj", "g_sn", {}},
    };
    ASSERT_EQ(std::size(cases), partyTables().size());

    TestDatabase t;
    schema_checks::expectBuiltInRows(t.dm(), cases);
}

// The default supplier's papers run from the day the table is made: ten years, twenty for the
// business licence (a month end moves to the last day of the target month). Every other
// column is empty text, except the drug licence number, which is left NULL.
TEST(SchemaParty, TheDefaultSuppliersPapersRunFromTheDayOfCreation)
{
    struct DateCase {
        QDate today;
        const char* in10Years;
        const char* in20Years;
    };
    // The leap day shows the month-end rule both ways: 2024-02-29 plus ten years falls in 2034,
    // which has no 29 February, and becomes 02-28, while plus twenty years falls in 2044, a leap
    // year, and keeps 02-29.
    const DateCase cases[] = {
        {QDate(2022, 8, 28), "2032-08-28", "2042-08-28"},
        {QDate(2024, 2, 29), "2034-02-28", "2044-02-29"},
    };
    const char* const tenYearColumns[] = {"ghs_xkrq",      "ghs_gsprq",     "ghs_gmprq",     "ghs_wtrq",
                                          "ghs_zlrq",      "ghs_zlrzrq",    "ghs_ypjyxkzrq", "ghs_spjyxkzrq",
                                          "ghs_ylqxxkzrq", "ghs_elbapzrq",  "ghs_wtrrq2"};

    TestDatabase t;
    auto& dm = t.dm();
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString());
        // The clock has to be set before the table is made, because the routine works out the
        // dates while it inserts the row.
        t.clock().set(QDateTime(c.today, QTime(10, 30)));
        db::schema::createGhsxxTable(dm);

        db::Dataset& q = dm.openSelectQuery(QStringLiteral("select * from jxc_ghsxx"));
        // On the second pass this also shows that the row of the first pass was replaced and not
        // added to.
        ASSERT_EQ(q.recordCount(), 1);
        for (const char* column : tenYearColumns)
            EXPECT_EQ(q.fieldByName(QString::fromUtf8(column)).asString(), QString::fromUtf8(c.in10Years)) << column;
        EXPECT_EQ(q.fieldByName(u"ghs_yyrq").asString(), QString::fromUtf8(c.in20Years));
        EXPECT_EQ(q.fieldByName(u"ghs_wtrrq1").asString(), db::dateText(c.today));
        // The comparison works in both directions: ghs_ypjyxkz must be NULL, and no other column
        // may be, the id included.
        for (int col = 0; col < q.fieldCount(); ++col)
            EXPECT_EQ(q.field(col).isNull(), q.fieldName(col) == u"ghs_ypjyxkz") << q.fieldName(col).toStdString();
        q.close();
    }
}
