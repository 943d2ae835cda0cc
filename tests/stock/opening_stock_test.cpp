// Opening stock: single batches, their changes and merges, the expiry proposal, and the bulk
// opening and deletion, each checked against every figure it keeps.

#include "posting/moving_average.h"
#include "stock/opening_stock.h"
#include "tests/posting/ledger_fixture.h"
#include "tests/stock/fixture.h"

#include <gtest/gtest.h>

using namespace stock;
using stock_tests::Fixture;
using stock_tests::kBranch;
using stock_tests::kMain;

namespace {

// Builds a batch of the main warehouse whose production date and expiry are fixed. Two calls for
// one product therefore differ by their batch number: "A" and "B" make two batches, while a second
// "A" is met as the same batch even when its quantity differs.
OpeningBatch entry(const char* product, double quantity, double price, const char* batch = "")
{
    OpeningBatch e;
    e.product = QString::fromUtf8(product);
    e.warehouse = kMain;
    e.quantity = quantity;
    e.price = price;
    e.production = QStringLiteral("2023-01-05");
    e.batch = QString::fromUtf8(batch);
    e.expiry = QStringLiteral("2026-01");
    return e;
}

}  // namespace

// The second batch folds into the product's one opening row instead of adding another.
// Recalculating from that row at the end shows that the figures written on entry already agree
// with the full walk.
TEST(OpeningStock, TwoBatchesMakeOneOpeningRowAtTheirAverage)
{
    struct Case {
        double secondPrice;
        const char* cost;        // kc_cbj
        const char* rowAmount;   // gl_zje of the opening row
        const char* stockValue;  // gl_kczje as the walk writes it
    };
    // At 4.00 the average is (10 * 2 + 10 * 4) / 20 = 3, so row amount and stock value agree at
    // 60. At 4.01 it is 60.1 / 20 = 3.005, kept as 3.01: the row amount holds the exact sum 60.1,
    // but the stock value is 20 * 3.01 = 60.2.
    for (const Case& c : {Case{4.00, "3", "60", "60"}, Case{4.01, "3.01", "60.1", "60.2"}}) {
        SCOPED_TRACE(c.secondPrice);
        Fixture f;
        ASSERT_EQ(addOpeningBatch(f.dm, f.state, entry("G1", 10, 2.00, "A")), QString());
        ASSERT_EQ(addOpeningBatch(f.dm, f.state, entry("G1", 10, c.secondPrice, "B")), QString());
        EXPECT_EQ(f.value("select kc_sl from jxc_kcsp where g_sn='G1' and ck_sn=?", {kMain}).toDouble(), 20);
        EXPECT_EQ(f.value("select kc_zsl from jxc_kcsp where g_sn='G1' and ck_sn=?", {kMain}).toDouble(), 20);
        EXPECT_EQ(f.value("select kc_cbj from jxc_kcsp where g_sn='G1' and ck_sn=?", {kMain}).toDouble(),
                  QString::fromUtf8(c.cost).toDouble());
        EXPECT_EQ(f.value("select count(*) from jxc_goodslist"), QStringLiteral("1"));
        // The row covers both batches yet carries the batch number of the last one added, B.
        EXPECT_EQ(f.value("select gl_flag||'|'||gl_kdrq||'|'||ghs_name||'|'||t_ph from jxc_goodslist"),
                  QStringLiteral("qc|2019-01-01|期初建账|B"));
        EXPECT_EQ(f.value("select gl_sl from jxc_goodslist").toDouble(), 20);
        EXPECT_EQ(f.value("select gl_zje from jxc_goodslist").toDouble(), QString::fromUtf8(c.rowAmount).toDouble());
        EXPECT_EQ(f.value("select gl_kczje from jxc_goodslist").toDouble(), QString::fromUtf8(c.stockValue).toDouble());
        EXPECT_EQ(f.value("select g_kc from jxc_goods where g_sn='G1'").toDouble(), 20);
        // The quantity goes into the month 2024-03, not into the month of the opening row's own
        // date, 2019-01-01.
        EXPECT_EQ(f.value("select js_sl from jxc_kcjs where js_rq='2024-03' and ck_sn=?", {kMain}).toDouble(), 20);

        // The walk finds nothing to change.
        const posting_tests::Snapshot before = posting_tests::ledgerSnapshot(f.dm);
        // The walk starts from the opening row, the one ledger row there is. Equal snapshots mean
        // that adding a batch leaves no figure in them for a later recalculation to correct.
        posting::recalcMovingAvgCost(f.dm, f.state, f.value("select id from jxc_goodslist").toLongLong());
        EXPECT_EQ(posting_tests::ledgerSnapshot(f.dm), before);
    }
}

TEST(OpeningStock, RefusalsLeaveEverythingAsItWas)
{
    Fixture f;
    ASSERT_EQ(addOpeningBatch(f.dm, f.state, entry("G1", 10, 2, "A")), QString());
    const posting_tests::Snapshot before = posting_tests::ledgerSnapshot(f.dm);
    // A batch is recognised by its identifying fields, so 3 pieces instead of 10 do not make it a
    // new one. The snapshot taken after the first add shows that the refused call wrote nothing
    // before it returned its message.
    EXPECT_EQ(addOpeningBatch(f.dm, f.state, entry("G1", 3, 2, "A")),
              QStringLiteral("该商品的批号、有效期等信息已经存在，\r\n\r\n不需要添加，可以修改数量！"));
    EXPECT_EQ(posting_tests::ledgerSnapshot(f.dm), before);

    EXPECT_EQ(openingAddRefusal(f.dm, QStringLiteral("G1"), kMain), QString()) << "an opened product takes more batches";
    EXPECT_EQ(openingChangeRefusal(f.dm, QStringLiteral("G1"), kMain), QString());
    // One ledger row with another flag than the opening's own qc counts as business. It is
    // inserted directly, without moving stock, so the refusals below rest on that row and not on
    // changed quantities.
    f.dm.execSql(QStringLiteral("insert into jxc_goodslist (gl_flag,gl_djh,g_sn,ck_sn,gl_kdrq) "
                                "values ('xs','XS24031510001','G1','100001','2024-03-15')"));
    EXPECT_EQ(openingAddRefusal(f.dm, QStringLiteral("G1"), kMain), QStringLiteral("该商品已经发生业务，不能重复建账！"));
    EXPECT_EQ(openingChangeRefusal(f.dm, QStringLiteral("G1"), kMain),
              QStringLiteral("该商品发生过业务，不能修改建账信息！"));
    EXPECT_EQ(openingAddRefusal(f.dm, QStringLiteral("G1"), kBranch), QString()) << "business of another warehouse";
}

TEST(OpeningStock, ABatchChangedToAnothersFieldsMergesWithIt)
{
    Fixture f;
    ASSERT_EQ(addOpeningBatch(f.dm, f.state, entry("G1", 10, 2, "A")), QString());
    ASSERT_EQ(addOpeningBatch(f.dm, f.state, entry("G1", 5, 2, "B")), QString());
    ASSERT_EQ(addOpeningBatch(f.dm, f.state, entry("G1", 1, 2, "C")), QString());
    const qint64 b = f.value("select id from jxc_tkc where t_ph='B'").toLongLong();
    // B is addressed by its row id, since the change replaces the batch number itself. Its 5
    // pieces become 6, and as its fields now equal A's the two rows become one of 10 + 6 = 16. C
    // keeps its 1, which makes 17 in the warehouse.
    changeOpeningBatch(f.dm, f.state, b, entry("G1", 6, 3, "A"));
    // The inner select sets the row order that group_concat sees, and the cast drops the decimals
    // so that the result compares as plain text.
    EXPECT_EQ(f.value("select group_concat(t_ph||':'||cast(t_sl as integer), ' ') from (select * from jxc_tkc order by id) s"),
              QStringLiteral("A:16 C:1"));
    EXPECT_EQ(f.value("select kc_sl from jxc_kcsp where g_sn='G1'").toDouble(), 17);
    EXPECT_EQ(f.value("select gl_sl from jxc_goodslist").toDouble(), 17);
    EXPECT_EQ(f.value("select t_ph from jxc_goodslist"), QStringLiteral("A"));
    // The price given with the change applies to the whole merged batch: 16 * 3 + 1 * 2 = 50,
    // although ten of the 16 came in at 2.
    EXPECT_EQ(f.value("select gl_zje from jxc_goodslist").toDouble(), 1 * 2 + 16 * 3);

    // With "空" the expiry is stored empty.
    OpeningBatch none = entry("G2", 2, 0.5, "E");
    none.expiry.clear();
    ASSERT_EQ(addOpeningBatch(f.dm, f.state, none), QString());
    EXPECT_EQ(f.value("select t_yxq from jxc_tkc where g_sn='G2'"), QString());
}

TEST(OpeningStock, StockInTwoWarehousesAddsUpOnTheProduct)
{
    Fixture f;
    ASSERT_EQ(addOpeningBatch(f.dm, f.state, entry("G1", 10, 2, "A")), QString());
    // The same product, batch number and price in another warehouse is a batch of its own, not a
    // duplicate.
    OpeningBatch branch = entry("G1", 4, 2, "A");
    branch.warehouse = kBranch;
    ASSERT_EQ(addOpeningBatch(f.dm, f.state, branch), QString());
    ASSERT_EQ(addOpeningBatch(f.dm, f.state, entry("G1", 1, 2, "B")), QString());
    // 10 + 4 + 1 = 15. The last add is in the main warehouse, so a total taken from that warehouse
    // alone would give 11.
    EXPECT_EQ(f.value("select g_kc from jxc_goods where g_sn='G1'").toDouble(), 15);
}

// The shelf life passed is 24 months. A production month gives the month 24 later, and a full date
// gives the day before its anniversary: 2018-06-09 leads to 2020-06-08. Without a production date
// the count starts from today, 2024-03 to 2026-03. A slash or a one-digit month gives no proposal.
TEST(OpeningStock, ExpiryProposal)
{
    const QDate today(2024, 3, 15);
    struct Case {
        const char* production;
        bool toDay;
        const char* expiry;   // "" for a refusal
    };
    for (const Case& c : {Case{"2018-06", false, "2020-06"}, Case{"2018-06-09", true, "2020-06-08"},
                          Case{"", false, "2026-03"}, Case{"2018/06", false, ""}, Case{"2018-6", false, ""}}) {
        SCOPED_TRACE(c.production);
        const std::optional<QDate> d = proposedExpiry(QString::fromUtf8(c.production), 24, today, c.toDay);
        // An empty expected text stands for a refusal. The loop moves on here because there is
        // then no date to dereference.
        if (!*c.expiry) {
            EXPECT_FALSE(d);
            continue;
        }
        ASSERT_TRUE(d);
        EXPECT_EQ(expiryText(*d, c.toDay), QString::fromUtf8(c.expiry));
    }
}

TEST(OpeningStock, BulkOpeningOpensTheClassOnceAsAWalkWouldCostIt)
{
    Fixture f;
    f.dm.execSql(QStringLiteral("update jxc_goods set g_jy=1 where g_sn='G2'"));
    BulkOpening run;
    run.warehouse = kMain;
    run.classCode = QStringLiteral("1001");
    run.quantity = 3;
    run.batch = QStringLiteral("P1");
    run.production = QStringLiteral("2024-03-15");
    run.expiry = QStringLiteral("2026-03");
    // The result counts the products opened by this call, so the repeated run returns 0 and must
    // leave the quantities at 3.
    EXPECT_EQ(bulkOpen(f.dm, f.state, run), 2) << "a disabled product of the class is opened too";
    EXPECT_EQ(bulkOpen(f.dm, f.state, run), 0);
    EXPECT_EQ(f.value("select group_concat(g_sn, ' ') from (select * from jxc_kcsp where g_sn<>'00000000' "
                      "and kc_sl=3 and kc_zsl=3 order by g_sn) s"),
              QStringLiteral("G1 G2"));
    EXPECT_EQ(f.value("select kc_cbj from jxc_kcsp where g_sn='G2'").toDouble(), 0.5);
    EXPECT_EQ(f.value("select g_kc from jxc_goods where g_sn='G1'").toDouble(), 3);
    EXPECT_EQ(f.value("select count(*) from jxc_tkc where t_ph='P1'"), QStringLiteral("2"));
    EXPECT_EQ(f.value("select js_sl from jxc_kcjs where js_rq='2024-03' and ck_sn=?", {kMain}).toDouble(), 6);
    // 3 * 2 + 3 * 0.5 = 7.5. The run is given no price, so the products' own preset prices are
    // used.
    EXPECT_EQ(f.value("select js_zje from jxc_kcjs where js_rq='2024-03' and ck_sn=?", {kMain}).toDouble(), 7.5);

    const posting_tests::Snapshot before = posting_tests::ledgerSnapshot(f.dm);
    // Two products were opened, so the smallest and the largest id are their two opening rows, and
    // the walk is repeated from both.
    for (const QString& id : {f.value("select min(id) from jxc_goodslist"), f.value("select max(id) from jxc_goodslist")})
        posting::recalcMovingAvgCost(f.dm, f.state, id.toLongLong());
    EXPECT_EQ(posting_tests::ledgerSnapshot(f.dm), before);

    // An empty class code lifts the limit to one class. Products opened before are skipped, as in
    // the second run.
    run.classCode.clear();
    EXPECT_EQ(bulkOpen(f.dm, f.state, run), 1) << "all classes: only G3 is left";
}

TEST(OpeningStock, BulkDeleteKeepsProductsWithBusinessAndLowersTheRestOnce)
{
    Fixture f;
    ASSERT_EQ(addOpeningBatch(f.dm, f.state, entry("G1", 10, 2, "A")), QString());
    ASSERT_EQ(addOpeningBatch(f.dm, f.state, entry("G1", 5, 2, "B")), QString());
    ASSERT_EQ(addOpeningBatch(f.dm, f.state, entry("G2", 4, 0.5, "A")), QString());
    // A document line for G2 is enough to count as business, although the document has status 0
    // and the test writes no ledger row for it.
    f.dm.execSql(QStringLiteral("insert into jxc_jhd (j_sn,ck_sn,j_status) values ('CJ24031510001','100001',0)"));
    f.dm.execSql(QStringLiteral("insert into jxc_jhsp (j_sn,g_sn,jh_sl) values ('CJ24031510001','G2',1)"));
    const double monthBefore = f.value("select js_sl from jxc_kcjs where js_rq='2024-03' and ck_sn=?", {kMain}).toDouble();

    // G1 is passed twice on purpose: the second pair must neither be counted nor lower the stock
    // again.
    const BulkDeleteResult r = bulkDeleteOpening(
        f.dm, f.state, kMain,
        {{QStringLiteral("G1"), QStringLiteral("注射器")}, {QStringLiteral("G1"), QStringLiteral("注射器")},
         {QStringLiteral("G2"), QStringLiteral("口罩")}});
    EXPECT_EQ(r.deleted, 1);
    // The size is asserted before front() is called, which needs an element.
    ASSERT_EQ(r.notes.size(), 1);
    EXPECT_EQ(r.notes.front(), QStringLiteral("商品编号：G2 商品名称：口罩  已发生过业务，单据号：CJ24031510001 不能删除！"));
    EXPECT_EQ(r.summary(), QStringLiteral("成功删除：1  个商品信息。"));
    EXPECT_EQ(f.value("select count(*) from jxc_kcsp where g_sn='G1'"), QStringLiteral("0"));
    EXPECT_EQ(f.value("select count(*) from jxc_tkc where g_sn='G1'"), QStringLiteral("0"));
    EXPECT_EQ(f.value("select count(*) from jxc_goodslist where g_sn='G1'"), QStringLiteral("0"));
    EXPECT_EQ(f.value("select g_kc from jxc_goods where g_sn='G1'").toDouble(), 0);
    // The month falls by G1's 10 + 5 = 15 once, from 19 to 4. Subtracting for both pairs would
    // take off 30.
    EXPECT_EQ(f.value("select js_sl from jxc_kcjs where js_rq='2024-03' and ck_sn=?", {kMain}).toDouble(),
              monthBefore - 15);
    EXPECT_EQ(f.value("select js_cgsl from jxc_kcjs where js_rq='2024-03' and ck_sn=?", {kMain}).toDouble(), 0);
}
