// The stock repairs: the consistency check after a series of postings and cancellations, the
// reconciliation list, the synchronisation directions with their batch fold, the recompute's
// deletions and scope, and the two hand corrections.

#include "posting/moving_average.h"
#include "posting/uncheck.h"
#include "stock/opening_stock.h"
#include "stock/stock_repair.h"
#include "tests/posting/documents.h"
#include "tests/posting/ledger_fixture.h"
#include "tests/stock/fixture.h"
#include "tests/stock/stock_oracle.h"

#include <gtest/gtest.h>

using namespace stock;
using stock_tests::kBranch;
using stock_tests::kMain;

namespace {

// Puts small stock books out of step with direct updates, runs one repair function on them and
// reads the tables back as joined text. All tests but the first start from RepairFixture, whose
// ledger, stock row and batches agree at 7; the first posts and cancels documents through
// posting_tests::Books and hands the result to expectStockConsistent. The last test checks
// recomputeStock against a slower reference, recomputePairByPair, which must run first and be
// undone so that both start from the same figures.
struct RepairFixture : stock_tests::Fixture {
    // G1 in the main warehouse: batches of 3 (2024-05) and 4 (2025-01), opened as 7.
    RepairFixture()
    {
        for (const auto& [qty, batch, expiry] : {std::tuple{3.0, "A", "2024-05"}, std::tuple{4.0, "B", "2025-01"}}) {
            OpeningBatch e;
            e.product = QStringLiteral("G1");
            e.warehouse = kMain;
            e.quantity = qty;
            e.price = 2;
            e.batch = QString::fromUtf8(batch);
            e.expiry = QString::fromUtf8(expiry);
            EXPECT_EQ(addOpeningBatch(dm, state, e), QString());
        }
    }
    // The rows of a statement, each as its values joined by '|', the rows by ' ' (numbers as
    // the data module writes them).
    QString rows(const char* sql, const db::Params& params = {})
    {
        db::Statement st(dm.ADOConn, QString::fromUtf8(sql));
        st.bind(params);
        QStringList out;
        while (st.step()) {
            QStringList fields;
            for (int i = 0; i < st.columnCount(); ++i)
                fields << st.value(i).toText();
            out << fields.join(u'|');
        }
        // A statement without rows gives an empty text, so comparing with "" checks that no row
        // exists.
        return out.join(u' ');
    }
    // Current stock, then book stock of G1 in the main warehouse: "7|7" after the constructor.
    QString pair() { return rows("select kc_sl, kc_zsl from jxc_kcsp where g_sn='G1' and ck_sn='100001'"); }
    // Ordered by id, so batch A, opened first, comes before B: "A|3 B|4" after the constructor.
    QString batches() { return rows("select t_ph, t_sl from jxc_tkc where g_sn='G1' order by id"); }
};

}  // namespace

TEST(StockRepair, AConsistentSeriesRecomputesToTheSameFigures)
{
    posting_tests::Books b;
    using posting_tests::Kind;
    b.state.curRoleCode = QStringLiteral("100001");
    OpeningBatch e;
    e.product = posting_tests::kProductA;
    e.warehouse = posting_tests::kBuiltIn;
    e.quantity = 5;
    e.price = 9;
    e.batch = QStringLiteral("P1");
    ASSERT_EQ(addOpeningBatch(b.dm(), b.state, e), QString());
    ASSERT_TRUE(b.approve({.kind = Kind::Receipt, .number = "CJ22080110001", .date = "2022-08-01",
                           .lines = {{.qty = 10, .price = 10, .batch = "P1"}, {.qty = 6, .price = 12.5, .batch = "P2"}}}));
    ASSERT_TRUE(b.approve({.kind = Kind::Sale, .number = "XS22082510001", .date = "2022-08-25",
                           .lines = {{.qty = 4, .price = 15, .batch = "P1", .cost = 10.5}}}));
    // Back-dated before the sale, so the sale's cost walks again.
    ASSERT_TRUE(b.approve({.kind = Kind::Receipt, .number = "CJ22082010001", .date = "2022-08-20",
                           .lines = {{.qty = 3, .price = 7, .batch = "P1"}}}));
    ASSERT_TRUE(b.approve({.kind = Kind::CustomerReturn, .number = "XT22082610001", .date = "2022-08-26",
                           .lines = {{.qty = 1, .price = 15, .batch = "P1", .cost = 10.5}}}));
    // This sale is the last by date and is there to be cancelled below, so the check also covers
    // figures that a cancellation has wound back.
    ASSERT_TRUE(b.approve({.kind = Kind::Sale, .number = "XS22082710001", .date = "2022-08-27",
                           .lines = {{.qty = 2, .price = 15, .batch = "P2", .cost = 12.5}}}));
    posting_tests::ScriptedPrompts prompts;
    ASSERT_EQ(posting::unCheckDocument(b.dm(), b.state, prompts, QStringLiteral("XS22082710001")),
              posting::UnpostResult::Ok);
    // Posting and cancelling keep the figures step by step, the recompute derives them again from
    // the first row. The check compares them as text, so a difference in the last written digit
    // fails too.
    stock_tests::expectStockConsistent(b.dm(), b.state);
}

TEST(StockRepair, ReconciliationListsThePairsThatDisagree)
{
    RepairFixture f;
    // Shows that the fixture agrees to begin with, so whatever is listed further down comes from
    // the updates of this test.
    stock_tests::expectStockConsistent(f.dm, f.state);
    // The book stock apart: listed only when the receipt or issue checks compare it.
    f.dm.execSql(QStringLiteral("update jxc_kcsp set kc_zsl=6 where g_sn='G1'"));
    EXPECT_TRUE(reconciliationRows(f.dm, f.state, {}).empty());
    // The data stays the same; the switch alone brings the pair, book stock 6 against ledger 7,
    // into the list.
    f.state.goodsReceiptEnabled = true;
    ASSERT_EQ(reconciliationRows(f.dm, f.state, {}).size(), 1u);
    // Switched off again so that the row found next is due to the current stock, 8 against 7, and
    // not to the book stock still standing at 6.
    f.state.goodsReceiptEnabled = false;
    f.dm.execSql(QStringLiteral("update jxc_kcsp set kc_sl=8 where g_sn='G1'"));
    const std::vector<ReconcileRow> rows = reconciliationRows(f.dm, f.state, {});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].product, QStringLiteral("G1"));
    EXPECT_EQ(rows[0].ledgerStock, 7);
    EXPECT_EQ(rows[0].warehouseName, QStringLiteral("主仓库"));
    // The filter's first member is a warehouse, the second a part of the product name. The pair
    // listed is G1 in the main warehouse, so the branch finds nothing, while "注射" keeps it and
    // "口罩" does not.
    EXPECT_EQ(reconciliationRows(f.dm, f.state, {kBranch, {}}).size(), 0u);
    EXPECT_EQ(reconciliationRows(f.dm, f.state, {{}, QStringLiteral("注射")}).size(), 1u);
    EXPECT_EQ(reconciliationRows(f.dm, f.state, {{}, QStringLiteral("口罩")}).size(), 0u);
}

TEST(StockRepair, SynchronisationDirections)
{
    struct Case {
        const char* name;
        // Also decides which stock the list holds against the ledger: the book stock when set, the
        // current stock otherwise. That is why "9|7" with a ledger of 7 counts as agreeing in the
        // third case.
        bool bookChecks;
        // The same number means different things with and without the book checks: mode 0 turns
        // 9|8 into 7|7 without them and into 9|7 with them, where the current stock is kept.
        int mode;
        const char* pair;      // kc_sl|kc_zsl afterwards
        // Where the batches are folded to a new total, B takes all of it and A drops to 0, as in 3
        // + 4 becoming 0 + 9. A total of 7 already fits and keeps the split, and bringing the
        // ledger into the book stock leaves the batches alone.
        const char* batches;
        // The row carries the difference and the stock it leads to: from ledger 7 to current stock
        // 9 it is "2|9", to book stock 8 it is "1|8".
        const char* syncRow;   // gl_sl|gl_kc of the 'qc' row it writes, "" for none
        bool retotals;         // g_kc follows the pair's kc_sl
        bool agrees;           // the list is empty afterwards
    };
    // Current stock 9, book stock 8, ledger 7, batches 3 + 4.
    const Case cases[] = {
        {"ledger into current stock", false, 0, "7|7", "A|3 B|4", "", true, true},
        {"current stock into the ledger", false, 1, "9|9", "A|0 B|9", "2|9", false, true},
        {"ledger into book stock", true, 0, "9|7", "A|3 B|4", "", true, true},
        {"book stock into the ledger", true, 1, "9|8", "A|0 B|9", "1|8", false, true},
        // These two leave the ledger as it was.
        {"current into book stock", true, 2, "9|9", "A|0 B|9", "", false, false},
        {"book into current stock", true, 3, "8|8", "A|0 B|8", "", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case, since a synchronisation changes the very figures the next
        // case has to start from.
        RepairFixture f;
        // Must be set before reconciliationRows and synchroniseStock run, as both depend on it.
        f.state.goodsReceiptEnabled = c.bookChecks;
        f.dm.execSql(QStringLiteral("update jxc_kcsp set kc_sl=9, kc_zsl=8 where g_sn='G1'"));
        const std::vector<ReconcileRow> rows = reconciliationRows(f.dm, f.state, {});
        ASSERT_EQ(rows.size(), 1u);
        synchroniseStock(f.dm, f.state, c.mode, rows);
        EXPECT_EQ(f.pair(), QString::fromUtf8(c.pair));
        EXPECT_EQ(f.batches(), QString::fromUtf8(c.batches));
        EXPECT_EQ(f.rows("select gl_sl, gl_kc from jxc_goodslist where ghs_name='同步' and gl_note='库存同步' "
                         "and gl_kdrq='2024-03-15'"),
                  QString::fromUtf8(c.syncRow));
        // The update above changes the stock row but not g_kc, which is still 7 from the opening.
        // A direction that does not re-total therefore leaves 7, while "book stock into the
        // ledger" brings it to 9.
        EXPECT_EQ(f.value("select g_kc from jxc_goods where g_sn='G1'"),
                  c.retotals ? f.value("select kc_sl from jxc_kcsp where g_sn='G1'") : QStringLiteral("7"));
        EXPECT_EQ(reconciliationRows(f.dm, f.state, {}).empty(), c.agrees);
    }
}

TEST(StockRepair, FoldingBatchesToTheirTotalChangesNothing)
{
    RepairFixture f;
    const QString before = f.rows("select id, t_sl from jxc_tkc");
    // 7 is what the batches already add up to, so the split 3 and 4 has to survive; folding
    // regardless would give 0 and 7.
    foldBatches(f.dm, QStringLiteral("G1"), kMain, 7);
    EXPECT_EQ(f.rows("select id, t_sl from jxc_tkc"), before);
    // A pair without batches stays without.
    foldBatches(f.dm, QStringLiteral("G2"), kMain, 5);
    EXPECT_EQ(f.value("select count(*) from jxc_tkc where g_sn='G2'"), QStringLiteral("0"));
}

TEST(StockRepair, RecomputeDeletesItsRowsAndDuplicatesOnlyWithinItsScope)
{
    RepairFixture f;
    OpeningBatch e;
    e.product = QStringLiteral("G2");
    e.warehouse = kBranch;
    e.quantity = 2;
    e.price = 1;
    ASSERT_EQ(addOpeningBatch(f.dm, f.state, e), QString());
    // Both warehouses get the same rows, so the branch, outside the scope of the first recompute,
    // shows what would have stayed without it.
    for (const QString& house : {kMain, kBranch}) {
        for (const char* name : {"期初结转", "库存同步", "同步"})
            f.dm.execSql(QStringLiteral("insert into jxc_goodslist (gl_flag, gl_kdrq, g_sn, ck_sn, gl_sl, ghs_name) "
                                        "values ('qc', '2024-03-01', 'G3', ?, 0, ?)"),
                         {house, QString::fromUtf8(name)});
        // Two stock rows for one pair, told apart by their quantities 0 and 5; within the scope
        // only one is left, showing 0.
        f.dm.execSql(QStringLiteral("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl) values ('G3', ?, 0, 0), ('G3', ?, 5, 5)"),
                     {house, house});
    }
    recomputeStock(f.dm, f.state, QStringLiteral("2024-01-01"), kMain);
    // The main warehouse loses its "期初结转" and "库存同步" rows but keeps "同步", the name
    // synchroniseStock gives the row that carries a stock difference. Deleting that one would take
    // the difference out of the ledger again.
    EXPECT_EQ(f.rows("select ck_sn, ghs_name from jxc_goodslist where g_sn='G3' order by ck_sn, id"),
              QStringLiteral("100001|同步 100002|期初结转 100002|库存同步 100002|同步"));
    EXPECT_EQ(f.rows("select ck_sn, kc_sl from jxc_kcsp where g_sn='G3' order by ck_sn, id"),
              QStringLiteral("100001|0 100002|0 100002|5"));
    // A start after every row leaves the ledger, and still re-totals the product.
    f.dm.execSql(QStringLiteral("update jxc_goods set g_kc=99 where g_sn='G1'"));
    // Two wrong figures are planted: the 70 stays because no row lies on or after the start in
    // 2030, while the 99 goes back to 7 because the product total comes from the stock rows and
    // not from the ledger.
    f.dm.execSql(QStringLiteral("update jxc_goodslist set gl_kc=70 where g_sn='G1'"));
    recomputeStock(f.dm, f.state, QStringLiteral("2030-01-01"), {});
    EXPECT_EQ(f.value("select gl_kc from jxc_goodslist where g_sn='G1'"), QStringLiteral("70"));
    EXPECT_EQ(f.value("select g_kc from jxc_goods where g_sn='G1'"), QStringLiteral("7"));
}

TEST(StockRepair, BatchCorrectionMovesCurrentStockOnly)
{
    RepairFixture f;
    const QString row = f.value("select id from jxc_tkc where t_ph='B'");
    BatchCorrection c;
    c.rowId = row.toLongLong();
    c.quantity = 2;
    // The number goes into the stock, the text into the log, which therefore reads "2.00" where
    // the stored quantity is 2.
    c.quantityText = QStringLiteral("2.00");
    // The outer blanks are dropped and the quote becomes ‘, so the batch is stored and logged as
    // B‘2.
    c.batch = QStringLiteral(" B'2 ");
    c.expiry = QStringLiteral("2025-02");
    correctBatch(f.dm, f.state, c);
    // Batch B goes from 4 to 2, so the current stock moves by -2 from 7 to 5, and the product's
    // stock with it; the book stock stays at 7.
    EXPECT_EQ(f.pair(), QStringLiteral("5|7"));
    EXPECT_EQ(f.value("select g_kc from jxc_goods where g_sn='G1'"), QStringLiteral("5"));
    EXPECT_EQ(f.rows("select t_ph, t_yxq from jxc_tkc where id=?", {row}), QStringLiteral("B‘2|2025-02"));
    EXPECT_EQ(f.value("select log_note from jxc_log order by id desc limit 1"),
              QStringLiteral("单品核对G1，数量：4改成2.00，批号：B改成B‘2，有效期：2025-01改成2025-02，灭菌批号：改成"));
}

TEST(StockRepair, AverageCostOfOneOrEveryWarehouse)
{
    RepairFixture f;
    EXPECT_EQ(correctAverageCost(f.dm, f.state, QStringLiteral("G1"), kMain, -1), QStringLiteral("商品均价不能为负数！"));
    ASSERT_EQ(correctAverageCost(f.dm, f.state, QStringLiteral("G1"), kMain, 3), QString());
    EXPECT_EQ(f.value("select kc_cbj from jxc_kcsp where g_sn='G1'"), QStringLiteral("3"));
    // One ledger row holds both opening batches, so its value is 7 * 3 = 21.
    EXPECT_EQ(f.rows("select gl_pjjj, gl_kczje from jxc_goodslist where g_sn='G1'"), QStringLiteral("3|21"));
    EXPECT_EQ(f.rows("select g_pjjj, g_cbj from jxc_goods where g_sn='G1'"), QStringLiteral("3|3"));

    // A warehouse whose book stock sums to 0 leaves the product's average.
    f.dm.execSql(QStringLiteral("update jxc_kcsp set kc_zsl=0 where g_sn='G1'"));
    // The call succeeds, but with quantities summing to 0 there is no weighted average to form, so
    // the product keeps the 3 set before.
    ASSERT_EQ(correctAverageCost(f.dm, f.state, QStringLiteral("G1"), kMain, 4), QString());
    EXPECT_EQ(f.rows("select g_pjjj, g_cbj from jxc_goods where g_sn='G1'"), QStringLiteral("3|3"));

    // Every warehouse: also the last row where the product has no stock row.
    f.dm.execSql(QStringLiteral("insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, ck_sn, gl_kc) "
                                "values ('xs', 'XS1', '2024-03-02', 'G1', ?, 2)"),
                 {kBranch});
    // "-1" stands for every warehouse. The product then takes the given cost itself although its
    // book stock is still 0, and the branch's ledger row gets 2 * 5 = 10 as its value.
    ASSERT_EQ(correctAverageCost(f.dm, f.state, QStringLiteral("G1"), QStringLiteral("-1"), 5), QString());
    EXPECT_EQ(f.rows("select gl_pjjj, gl_kczje from jxc_goodslist where ck_sn=?", {kBranch}), QStringLiteral("5|10"));
    EXPECT_EQ(f.rows("select g_pjjj, g_cbj from jxc_goods where g_sn='G1'"), QStringLiteral("5|5"));
}

namespace {

// The recompute as it walks pair by pair: each stock row's pair re-run from its first row on
// or after the start, then the goods' stock and the sold quantities re-totalled by statements.
void recomputePairByPair(stock_tests::Fixture& f, const QString& start, const QString& warehouse)
{
    // The inner select gives the pair's first row on or after the start, by date and then id. It
    // is null for a pair without such a row, which the loop below skips; an empty warehouse takes
    // in all of them.
    db::Statement st(f.dm.ADOConn, QStringLiteral(R"(
        select (select l.id from jxc_goodslist l where l.g_sn=k.g_sn and l.ck_sn=k.ck_sn and l.gl_kdrq>=?1
                order by l.gl_kdrq, l.id limit 1)
        from jxc_kcsp k where k.g_sn<>'00000000' and (?2='' or k.ck_sn=?2))"));
    st.bind({start, warehouse});
    // The ids are collected before anything is re-run, so the statement is not halfway through the
    // stock rows while recalcMovingAvgCost works.
    std::vector<std::int64_t> firstRows;
    while (st.step())
        if (!st.value(0).isNull())
            firstRows.push_back(st.value(0).toInteger());
    for (std::int64_t row : firstRows)
        posting::recalcMovingAvgCost(f.dm, f.state, row);
    // Covers every product whatever the warehouse, just as recomputeStock re-totals. total() gives
    // 0 and not null for a product without stock rows.
    f.dm.execSql(QStringLiteral(
        "update jxc_goods set g_kc=round((select total(k.kc_sl) from jxc_kcsp k where k.g_sn=jxc_goods.g_sn),8)"));
    // Pairs without a sale or return row keep the quantity they have. The others are written only
    // when they differ by more than 0.000000005, half a unit of the eighth decimal that round()
    // keeps.
    f.dm.execSql(QStringLiteral(R"(
        update jxc_kcsp set kc_xssl=(select round(total(l.gl_sl),8) from jxc_goodslist l
                                     where l.g_sn=jxc_kcsp.g_sn and l.ck_sn=jxc_kcsp.ck_sn and l.gl_flag in ('xs','xt'))
        where exists (select 1 from jxc_goodslist l where l.g_sn=jxc_kcsp.g_sn and l.ck_sn=jxc_kcsp.ck_sn
                      and l.gl_flag in ('xs','xt'))
          and abs(ifnull(kc_xssl,0)-(select total(l.gl_sl) from jxc_goodslist l where l.g_sn=jxc_kcsp.g_sn
                                     and l.ck_sn=jxc_kcsp.ck_sn and l.gl_flag in ('xs','xt')))>0.000000005)"));
}

}  // namespace

TEST(StockRepair, OnePassOverTheLedgerGivesWhatPairByPairRerunsGive)
{
    // Three products in two warehouses (and a third without stock rows), rows of every kind of
    // movement before and after the starts, stock rows with stale figures and costs.
    RepairFixture f;
    const char* flags[] = {"cj", "xs", "xt", "qc", "db", "bh", "bs", "ly", "pd", "ct", "zz"};
    const char* products[] = {"G1", "G2", "G3"};
    // 100009 gets ledger rows but no stock rows, and G1 in the branch has none either, so both
    // ways have to treat ledger pairs without a stock row alike.
    const QString houses[] = {kMain, kBranch, QStringLiteral("100009")};
    // A fixed seed makes the rows the same on every run, so a failure can be repeated. The
    // arithmetic is unsigned because its overflow wraps, which is undefined for signed numbers.
    unsigned seed = 75;
    const auto next = [&seed](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        // Takes the upper bits, as the low bits of such a generator repeat after short periods. n
        // must not be 0.
        return (seed >> 16) % n;
    };
    // The values stand in a braced list, which C++ evaluates from left to right, so the calls of
    // next() draw in a fixed order. Dates run from 2024-02-01 to 2024-03-31, on both sides of the
    // later starts. Quantities run from -3 to 5; without the cast to int, 0 - 3 would wrap to a
    // huge number.
    for (int i = 0; i < 200; ++i)
        f.dm.execSql(QStringLiteral("insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, ck_sn, gl_sl, gl_je, gl_dj, "
                                    "gl_pjjj, gl_kc, gl_kczje) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {QString::fromUtf8(flags[next(std::size(flags))]), QStringLiteral("N%1").arg(i),
                      QDate(2024, 2, 1).addDays(int(next(60))).toString(Qt::ISODate),
                      QString::fromUtf8(products[next(3)]), houses[next(3)], double(int(next(9)) - 3),
                      double(next(100)), 1.0 + next(20) / 4.0, double(next(10)), double(next(30)), double(next(90))});
    for (const QString& house : {kMain, kBranch})
        f.dm.execSql(QStringLiteral("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj, kc_xssl) "
                                    "select g_sn, ?, 1, 1, 0.5, 3 from jxc_goods where g_sn in ('G2', 'G3')"),
                     {house});
    f.dm.execSql(QStringLiteral("update jxc_goods set g_pjjj=1.75, g_kc=4 where g_sn='G3'"));
    // Some sales get an upper-case flag, so the two ways must also agree on how they treat its
    // case.
    f.dm.execSql(QStringLiteral("update jxc_goodslist set gl_flag='XS' where id % 9 = 0 and gl_flag='xs'"));
    const auto figures = [&f] {
        return f.rows("select id, gl_sqsl, gl_sqje, gl_pjjj, gl_kc, gl_kczje from jxc_goodslist order by id") + u'#' +
               f.rows("select g_sn, ck_sn, kc_cbj, kc_xssl from jxc_kcsp order by id") + u'#' +
               f.rows("select g_sn, g_kc from jxc_goods order by id");
    };
    // The cases share one fixture and the result of recomputeStock stays, so each case starts from
    // what the one before left; another order would give them other data.
    struct Case {
        const char* start;
        QString warehouse;
        bool fixedCost;
    } cases[] = {
        {"2000-01-01", QString(), false},
        {"2024-03-01", QString(), false},
        {"2024-03-01", kBranch, false},
        {"2024-02-15", QString(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        f.state.fixedCostPrice = c.fixedCost;
        QString expected;
        {
            // The block ends without a commit, and the test relies on that undoing the
            // pair-by-pair run. Otherwise recomputeStock would start from figures already
            // recomputed and the comparison would prove little.
            db::Transaction tx(f.dm.ADOConn);
            recomputePairByPair(f, QString::fromUtf8(c.start), c.warehouse);
            // Read inside the block, while the reference figures are still in the tables.
            expected = figures();
        }
        recomputeStock(f.dm, f.state, QString::fromUtf8(c.start), c.warehouse);
        EXPECT_EQ(figures(), expected);
    }
}
