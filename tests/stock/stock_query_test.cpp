// The current stock query's statements: the average over warehouses, the bound operator's
// warehouses, the find dialog's conditions and the stock at the end of a day.

#include "stock/opening_stock.h"
#include "stock/stock_query.h"
#include "tests/stock/fixture.h"

#include <gtest/gtest.h>

using namespace stock;
using stock_tests::kBranch;
using stock_tests::kMain;

namespace {

// Opens one product in two warehouses at different prices, runs the statements that stockListQuery
// and stockAtDateQuery build, and compares one column of the result as joined text. The
// constructor fills the books through addOpeningBatch, the tests then shift single columns with
// direct updates, and list() opens and reads the query. A test constructs its own fixture, but
// inside a test the updates add up, so the order of its checks matters.
struct QueryFixture : stock_tests::Fixture {
    // G1: 10 at 5.00 in the main warehouse, 30 at 8.00 in the branch.
    QueryFixture()
    {
        for (const auto& [house, qty, price] : {std::tuple{kMain, 10.0, 5.0}, std::tuple{kBranch, 30.0, 8.0}}) {
            OpeningBatch e;
            e.product = QStringLiteral("G1");
            e.warehouse = house;
            e.quantity = qty;
            e.price = price;
            // EXPECT rather than ASSERT: gtest's ASSERT macros return from the function, which
            // does not compile in a constructor.
            EXPECT_EQ(addOpeningBatch(dm, state, e), QString());
        }
    }
    // field of every listed row, joined by ' '.
    QString list(const common::documents::Query& q, const char16_t* field)
    {
        db::Dataset& ds = dm.query(u"Q_Kccx1");
        dm.openQuery(ds, q.first, q.second);
        QStringList out;
        for (int r = 0; r < ds.recordCount(); ++r)
            out << ds.text(r, ds.fieldIndex(field));
        // No rows give an empty text, which compares equal to QString(); the tests read that as
        // "not listed".
        return out.join(u' ');
    }
};

}  // namespace

TEST(StockQuery, AverageOverWarehousesAndPerWarehouse)
{
    QueryFixture f;
    StockListFilter all;
    EXPECT_EQ(f.list(stockListQuery(f.state, all), u"g_sn"), QStringLiteral("G1"));
    // Weighted by quantity: (10 * 5 + 30 * 8) / 40 = 290 / 40 = 7.25. The plain mean of the two
    // prices would be 6.5.
    EXPECT_EQ(f.list(stockListQuery(f.state, all), u"cbjj"), QStringLiteral("7.25"));
    EXPECT_EQ(f.list(stockListQuery(f.state, all), u"kcsl"), QStringLiteral("40"));
    EXPECT_EQ(f.list(stockListQuery(f.state, all), u"kczje"), QStringLiteral("290"));
    StockListFilter main;
    main.warehouse = kMain;
    EXPECT_EQ(f.list(stockListQuery(f.state, main), u"cbjj"), QStringLiteral("5"));

    // Book stock summing to 0 shows the product's average; a negative average its size.
    f.dm.execSql(QStringLiteral("update jxc_kcsp set kc_zsl=-kc_zsl where ck_sn=?"), {kBranch});
    // The branch now holds -30 and the main warehouse -10, so the quantities sum to -40 and their
    // value to -290; the average still shows as 7.25, without a sign.
    f.dm.execSql(QStringLiteral("update jxc_kcsp set kc_zsl=-10 where ck_sn=?"), {kMain});
    EXPECT_EQ(f.list(stockListQuery(f.state, all), u"cbjj"), QStringLiteral("7.25"));
    f.dm.execSql(QStringLiteral("update jxc_kcsp set kc_zsl=0"));
    f.dm.execSql(QStringLiteral("update jxc_goods set g_pjjj=6.5 where g_sn='G1'"));
    EXPECT_EQ(f.list(stockListQuery(f.state, all), u"cbjj"), QStringLiteral("6.5"));
    // With one warehouse chosen its own cost of 5 shows even at book stock 0, not the product's
    // 6.5.
    EXPECT_EQ(f.list(stockListQuery(f.state, main), u"cbjj"), QStringLiteral("5"));
}

TEST(StockQuery, BoundOperatorAndTheFindConditions)
{
    QueryFixture f;
    f.state.operatorWarehouseBinding = true;
    f.state.curRoleCode = QStringLiteral("100002");
    f.state.curOperatorCode = QStringLiteral("100003");
    // Only the main warehouse names operator 100003, so the bound list counts its 10 and leaves
    // out the branch's 30.
    f.dm.execSql(QStringLiteral("update jxc_ckxx set ck_asn='100003,' where ck_sn=?"), {kMain});
    StockListFilter all;
    EXPECT_EQ(f.list(stockListQuery(f.state, all), u"kcsl"), QStringLiteral("10"));

    f.state.operatorWarehouseBinding = false;
    StockListFilter find;
    find.stockOperator = QStringLiteral("<");
    find.stockValue = 41;
    EXPECT_EQ(f.list(stockListQuery(f.state, find), u"g_sn"), QStringLiteral("G1"));
    // Each warehouse alone is below 40, so an empty list shows that the condition compares the
    // total of 40, and strictly.
    find.stockValue = 40;
    EXPECT_EQ(f.list(stockListQuery(f.state, find), u"g_sn"), QString());
    // An operator not in the list adds no condition.
    find.stockOperator = QStringLiteral("<1 or 1=1 --");
    EXPECT_EQ(f.list(stockListQuery(f.state, find), u"g_sn"), QStringLiteral("G1"));
    find = {};
    // Assigning an empty supplier differs from leaving the field alone: the untouched filter lists
    // G1, this one nothing.
    find.supplier = QString();
    EXPECT_EQ(f.list(stockListQuery(f.state, find), u"g_sn"), QString()) << "a supplier not taken from the list";
    StockListFilter key;
    key.key = QStringLiteral("注射");
    EXPECT_EQ(f.list(stockListQuery(f.state, key), u"g_sn"), QStringLiteral("G1"));
    // The key is taken literally; as a LIKE wildcard "%" would match G1.
    key.key = QStringLiteral("%");
    EXPECT_EQ(f.list(stockListQuery(f.state, key), u"g_sn"), QString());
}

TEST(StockQuery, StockAtTheEndOfADay)
{
    QueryFixture f;
    // Inserted directly, so nothing recomputes gl_kc and each figure identifies its row.
    for (const auto& [date, kc] : {std::tuple{"2024-03-10", 8.0}, std::tuple{"2024-03-10", 9.0},
                                   std::tuple{"2024-03-11 10:00:00", 4.0}})
        f.dm.execSql(QStringLiteral("insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, ck_sn, gl_kc, gl_pjjj, gl_kczje) "
                                    "values ('xs', 'XS', ?, 'G1', ?, ?, 5, ?)"),
                     {QString::fromUtf8(date), kMain, kc, kc * 5});
    const auto at = [&](const char* day) {
        return f.list(stockAtDateQuery({kMain, QString::fromUtf8(day), {}, {}}), u"gl_kc");
    };
    // Of two rows on the latest date the later one; a row with a time counts for its day.
    EXPECT_EQ(at("2024-03-10"), QStringLiteral("9"));
    // As text "2024-03-11 10:00:00" sorts after "2024-03-11", so a plain comparison with the day
    // would miss this row and give 9.
    EXPECT_EQ(at("2024-03-11"), QStringLiteral("4"));
    EXPECT_EQ(at("2018-12-31"), QString()) << "no row yet: not listed";
}
