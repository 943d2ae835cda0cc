// Monthly stock totals per warehouse and the staff counters.

#include "posting/stock_totals.h"
#include "tests/support/test_db.h"

#include <gtest/gtest.h>

using testing_support::TestDatabase;

namespace {

const QString kMonth = QStringLiteral("2022-08");

// Puts the quantity into both kc_sl and kc_zsl and leaves kc_xssl at zero. It is a plain insert,
// so each call adds a row and does not merge with an earlier one.
void stock(db::TF_DataModule& dm, const char* product, const char* warehouse, double quantity, double cost)
{
    dm.execSql(QStringLiteral("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_xssl, kc_cbj) values (?, ?, ?, ?, 0, ?)"),
               {product, warehouse, quantity, quantity, cost});
}

// Flattens jxc_kcjs into one string, rows in id order, so a single comparison catches a wrong
// figure as well as a missing or surplus row.
QString totals(db::TF_DataModule& dm)
{
    return dm.getSqlValue(QStringLiteral(R"(
        select group_concat(row, ' | ') from (
            select js_rq || ' ' || ck_sn || ' ' || js_sl || ' ' || js_zje as row from jxc_kcjs order by id) s)"));
}

}  // namespace

TEST(MonthStockTotals, NewMonthRowsAreFilledFromTheCurrentStock)
{
    TestDatabase t(TestDatabase::Tables::All);
    auto& dm = t.dm();
    dm.execSql(QStringLiteral("insert into jxc_ckxx (ck_sn, ck_name) values ('100002', '新仓库')"));
    stock(dm, "A", "100001", 10, 2.5);
    stock(dm, "B", "100001", 4, 1);
    stock(dm, "C", "100001", -2, 3);   // negative stock counts with its sign

    posting::refreshMonthStockTotals(dm, kMonth);
    // Warehouse 100001 holds 10 + 4 - 2 = 12 pieces worth 10*2.5 + 4*1 - 2*3 = 23. Warehouse
    // 100002 has no stock yet and still gets a row of zeros.
    EXPECT_EQ(totals(dm), QStringLiteral("2022-08 100001 12.0 23.0 | 2022-08 100002 0.0 0.0"));
    // The refresh also leaves one zero row per warehouse in jxc_kcsp under the product number
    // 00000000.
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select group_concat(ck_sn || ':' || kc_sl) from jxc_kcsp "
                                            "where g_sn='00000000'")),
              QStringLiteral("100001:0.0,100002:0.0"));

    // Every warehouse has its row now: the month is left as it is, only the posting warehouse
    // is refilled.
    stock(dm, "A", "100002", 3, 2);
    // The 3 pieces just added to 100002 must not show up here, because that warehouse already has
    // its row for the month.
    posting::refreshMonthStockTotals(dm, kMonth);
    EXPECT_EQ(totals(dm), QStringLiteral("2022-08 100001 12.0 23.0 | 2022-08 100002 0.0 0.0"));
    posting::refreshWarehouseMonthTotal(dm, "100002", kMonth);
    posting::refreshWarehouseMonthTotal(dm, "100002", "2022-09");   // no row: nothing
    // Only the refill of the named warehouse picks up the new stock: 3 pieces at 2 make 6.
    EXPECT_EQ(totals(dm), QStringLiteral("2022-08 100001 12.0 23.0 | 2022-08 100002 3.0 6.0"));
    // Still one 00000000 row per warehouse, so repeating the refresh adds no duplicates.
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select count(*) from jxc_kcsp where g_sn='00000000'")), QStringLiteral("2"));
}

TEST(StaffCounters, EachPostedDocumentCountsOnce)
{
    TestDatabase t(TestDatabase::Tables::All);
    posting::incStaffPurchaseCount(t.dm(), "100001");
    posting::incStaffPurchaseCount(t.dm(), "100001");
    posting::incStaffSalesCount(t.dm(), "100001");
    // Two purchase calls and one sales call give 2/1: each call adds one to its own counter and
    // leaves the other alone.
    EXPECT_EQ(t.dm().getSqlValue(QStringLiteral("select u_cgpl || '/' || u_xspl from jxc_user where u_sn='100001'")),
              QStringLiteral("2/1"));
}
