/*
 * Checks how ledger rows become stock movements: the label and side each kind gets in the detail,
 * what valuing by cost changes, and how the summary finds its opening and closing stock. Rows are
 * written straight into the ledger together with the balance after them, because the summary reads
 * those balances instead of adding up movements. The detail is a plain query that is run, while
 * the summary has to be built before its dataset is read.
 */
#include "statistics/stock_flow.h"
#include "tests/statistics/fixture.h"

#include <gtest/gtest.h>

using namespace statistics;
using statistics_tests::Db;

namespace {

struct FlowDb : Db {
    // A ledger row with the balance after it.
    void row(const char* flag, const char* date, const char* goods, const char* warehouse, double qty, double amount,
             double stock = 0, double value = 0, double cost = 0)
    {
        // The number is the flag in capitals plus 1, so "xs" gives XS1 and rows of one kind share
        // it; tell rows apart by goods. The amount fills both gl_je and gl_zje, and cost comes
        // before stock and value here, unlike in the parameters.
        exec("insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, ck_sn, gl_dj, gl_sl, gl_je, gl_zje, "
             "gl_zcb, gl_kc, gl_kczje) values (?, upper(?)||'1', ?, ?, '', ?, 1, ?, ?, ?, ?, ?, ?)",
             {flag, flag, date, goods, warehouse, qty, amount, amount, cost, stock, value});
    }
    StockFlowFilter march() const
    {
        StockFlowFilter f;
        f.from = QDate(2024, 3, 1);
        f.to = QDate(2024, 3, 31);
        f.operatorName = QStringLiteral("admin");
        return f;
    }
    QStringList summary(const StockFlowFilter& f)
    {
        buildStockFlowSummary(dm(), f);
        // After the goods come four pairs of quantity and amount: opening, in, out and closing.
        return rows(QStringLiteral("Q_Jxchz"),
                    {QStringLiteral("g_sn"), QStringLiteral("gl_kc"), QStringLiteral("gl_kczje"), QStringLiteral("rksl"),
                     QStringLiteral("rkzje"), QStringLiteral("cksl"), QStringLiteral("ckzje"), QStringLiteral("glkc"),
                     QStringLiteral("glkczje")});
    }
};

}  // namespace

TEST(StockFlow, EveryKindOfRowHasItsLabelAndSide)
{
    FlowDb d;
    // The sign alone does not decide the side: dh, ly and jh go out with a positive quantity, and
    // a stock count (pd) stays on the in side even when negative. For xs, db, cf and kb the sign
    // picks the label as well. An empty expectation means that the detail shows no row.
    struct Case {
        const char* flag;
        double qty;
        const char* expected;   // label, in quantity, out quantity
    } cases[] = {
        {"qc", 1, "期初数 1 0"},      {"qc", 0, ""},                  {"cj", 2, "采购入库单 2 0"},
        {"ct", -2, "采购退货单 0 2"}, {"xs", 3, "商品销售单 0 3"},    {"xs", -1, "顾客退货单 1 0"},
        {"xt", -1, "顾客退货单 1 0"}, {"pd", -1, "库存盘点单 -1 0"}, {"db", 4, "库存调拨入库 4 0"},
        {"db", -4, "库存调拨出库 0 4"}, {"bs", -1, "商品报损 0 1"},   {"by", 1, "商品报溢 1 0"},
        {"cf", -1, "被拆分出库 0 1"}, {"cf", 2, "拆分入库 2 0"},      {"kb", -1, "被捆绑出库 0 1"},
        {"kb", 1, "捆绑入库 1 0"},    {"dh", 1, "积分换赠品 0 1"},   {"sc", 1, "生产入库单 1 0"},
        {"st", -1, "次品返工单 0 1"}, {"ly", 1, "部门领用单 0 1"},   {"lt", -1, "部门退回单 1 0"},
        {"jg", 1, "加工入库 1 0"},    {"pl", -1, "配料出库 0 1"},     {"ws", 1, "外发加工收货 1 0"},
        {"wp", -1, "外发配料消耗 0 1"}, {"wt", -1, "外发配料调整 0 1"}, {"jh", 1, "客户借货 0 1"},
        {"hh", 1, "客户还货 1 0"},    {"bf", -1, ""},
    };
    for (const Case& c : cases) {
        d.exec("delete from jxc_goodslist");
        d.row(c.flag, "2024-03-05", "G1", "C1", c.qty, c.qty * 10);
        runStatistic(d.dm(), stockFlowDetail(), stockFlowDetailQuery(d.march()));
        const QStringList got = d.rows(QStringLiteral("Q_Jxcmx"), {QStringLiteral("dnote"), QStringLiteral("rksl"),
                                                                   QStringLiteral("cksl")});
        EXPECT_EQ(got.join(u'|'), QString::fromUtf8(c.expected)) << c.flag << " " << c.qty;
    }
    // The table yields 27 labelled rows, but a negative xs and xt share one label, which leaves
    // 26.
    EXPECT_EQ(flowKinds().size(), 26u);
}

TEST(StockFlow, ByCostChangesOnlySalesAndReturnsAndExactKeys)
{
    FlowDb d;
    // Sold for 30 at a cost of 20, so the out amount becomes 20. The purchase below keeps its 9
    // although its cost is 0.
    d.row("xs", "2024-03-05", "G1", "C1", 2, 30, 0, 0, 20);
    d.row("cj", "2024-03-06", "G2", "C1", 1, 9, 0, 0, 0);
    StockFlowFilter f = d.march();
    f.byCost = true;
    runStatistic(d.dm(), stockFlowDetail(), stockFlowDetailQuery(f));
    EXPECT_EQ(d.rows(QStringLiteral("Q_Jxcmx"), {QStringLiteral("g_sn"), QStringLiteral("ckje"), QStringLiteral("rkje")}),
              (QStringList{QStringLiteral("G1 20 0"), QStringLiteral("G2 0 9")}));
    f.key = QStringLiteral("G1");
    f.exactKey = true;
    runStatistic(d.dm(), stockFlowDetail(), stockFlowDetailQuery(f));
    EXPECT_EQ(d.dm().query(u"Q_Jxcmx").recordCount(), 1);
    f.key = QStringLiteral("G");
    runStatistic(d.dm(), stockFlowDetail(), stockFlowDetailQuery(f));
    EXPECT_EQ(d.dm().query(u"Q_Jxcmx").recordCount(), 0);

    // The opening-stock view lists every opening row whatever the dates.
    d.row("qc", "2023-01-01", "G1", "C1", 0, 0);
    d.row("qc", "2023-01-01", "G2", "C1", 3, 30);
    StockFlowFilter opening = d.march();
    runStatistic(d.dm(), stockFlowDetail(), openingStockQuery(opening));
    EXPECT_EQ(d.dm().query(u"Q_Jxcmx").recordCount(), 2);
    opening.hideZero = true;
    runStatistic(d.dm(), stockFlowDetail(), openingStockQuery(opening));
    EXPECT_EQ(d.rows(QStringLiteral("Q_Jxcmx"), {QStringLiteral("g_sn"), QStringLiteral("dnote")}),
              QStringList{QStringLiteral("G2 期初数")});
}

TEST(StockFlow, SummaryOpensAndClosesFromTheLedgerBalances)
{
    FlowDb d;
    d.row("qc", "2024-02-01", "G1", "C1", 10, 100, 10, 100);
    d.row("qc", "2024-02-01", "G1", "C2", 3, 30, 3, 30);
    d.row("cj", "2024-03-02", "G1", "C1", 5, 50, 15, 150);
    d.row("xs", "2024-03-03", "G1", "C1", 4, 60, 11, 110, 40);
    d.row("pd", "2024-03-04", "G1", "C1", -1, -10, 10, 100);
    // Closing stock follows the date and not the order of writing: G1 ends at 10 from the row of 4
    // March, not at the 12 written here. It isn't opening plus in less out either, which would be
    // 13+6-4=15.
    d.row("cj", "2024-03-01", "G1", "C1", 2, 20, 12, 120);   // back-dated, written after the sale
    d.row("qc", "2024-02-01", "G2", "C1", 1, 5, 1, 5);        // no movement in March
    d.row("cj", "2024-03-05", "G3", "C1", 2, 8, 2, 8);        // first row inside the period
    d.row("cj", "2024-03-06", "00000000", "C1", 0, 7);
    d.row("xs", "2024-03-07", "00000000", "C1", 0, -3);
    // The detail shows no row for this kind, but the summary counts it as out: 1 piece for 4.
    d.row("bf", "2024-03-08", "G3", "C1", -1, -4, 1, 4);

    EXPECT_EQ(d.summary(d.march()), (QStringList{QStringLiteral("00000000 0 0 0 7 0 -3 0 0"),
                                                 QStringLiteral("G1 13 130 6 60 4 60 10 100"),
                                                 QStringLiteral("G3 0 0 2 8 1 4 1 4")}));
    StockFlowFilter all = d.march();
    // Now G2 appears without any movement, and G1 closes at 13 because warehouse C2, idle in
    // March, adds its 3.
    all.periodOnly = false;
    EXPECT_EQ(d.summary(all), (QStringList{QStringLiteral("00000000 0 0 0 7 0 -3 0 0"),
                                           QStringLiteral("G1 13 130 6 60 4 60 13 130"), QStringLiteral("G2 1 5 0 0 0 0 1 5"),
                                           QStringLiteral("G3 0 0 2 8 1 4 1 4")}));
    StockFlowFilter cost = d.march();
    cost.byCost = true;
    cost.classCode = QStringLiteral("1001");
    buildStockFlowSummary(d.dm(), cost);
    // The difference is opening plus in less out less closing: 13+6-4-10=5 pieces and, with the
    // sale at its cost of 40, 130+60-40-100=50.
    EXPECT_EQ(d.rows(QStringLiteral("Q_Jxchz"), {QStringLiteral("g_sn"), QStringLiteral("ckzje"), QStringLiteral("cesl"),
                                                 QStringLiteral("ceje")}),
              QStringList{QStringLiteral("G1 40 5 50")});
}
