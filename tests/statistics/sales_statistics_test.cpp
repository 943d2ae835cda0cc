/*
 * Checks the sales statistics at two levels: the text and bound values of a built statement, and
 * the rows that come back once it has run over a small ledger. The page tests write ledger lines,
 * build a query from a filter for March 2024, run it with its statistic and read the dataset that
 * statistic fills. The single-goods analysis works differently: it reads sale and return
 * documents, stores its rows per operator and has to be built before they are read, while its
 * charts go back to the ledger.
 */
#include "statistics/sales_statistics.h"
#include "statistics/single_goods.h"
#include "tests/statistics/fixture.h"

#include "db/errors.h"

#include <gtest/gtest.h>

using namespace statistics;
using statistics_tests::Db;
using statistics_tests::Line;

namespace {

// Only days are given here. The query itself extends the last one to 23:59:59, which keeps a sale
// made at any hour of 31 March inside the period.
SalesFilter march()
{
    SalesFilter f;
    f.from = QDate(2024, 3, 1);
    f.to = QDate(2024, 3, 31);
    return f;
}

void run(Db& db, const Statistic& s, const Query& q)
{
    runStatistic(db.dm(), s, q);
}

}  // namespace

TEST(StatisticStatement, ConditionsComeInOrderWithTheirValuesBound)
{
    SalesFilter f = march();
    f.classCode = QStringLiteral("1001");
    f.key = QStringLiteral("纱'布");
    f.warehouseName = QStringLiteral("一号库");
    f.customerNo = QStringLiteral("K1");
    f.filterWarehouseName = QStringLiteral("二号库");
    f.filterHandlerName = QStringLiteral("张三");
    f.filterDocKind = QStringLiteral("退货单");
    const Query q = goodsQuery(GoodsPage::Detail, f);
    // The order matters for the return kind: a.gl_flag='xt' also occurs inside the first piece,
    // and only because the search has moved past a.u_name by then does a match prove that the
    // dialog's own condition is there.
    const QStringList pieces = {QStringLiteral("a.gl_flag='xs' or a.gl_flag='xt'"), QStringLiteral("b.gc_sn like ?"),
                                QStringLiteral("coalesce(a.gl_kdrq, '')>=?"), QStringLiteral("coalesce(a.gl_kdrq, '')<=?"),
                                QStringLiteral("a.g_sn like ?"), QStringLiteral("a.ck_name=?"), QStringLiteral("a.ghs_sn=?"),
                                QStringLiteral("a.u_name=?"), QStringLiteral("a.gl_flag='xt'"),
                                QStringLiteral("order by a.gl_kdrq desc")};
    qsizetype at = 0;
    for (const QString& p : pieces) {
        const qsizetype found = q.sql.indexOf(p, at);
        // An ASSERT, since going on with -1 as the start would make the next search begin at the
        // end of the text and report misleading failures.
        ASSERT_GE(found, 0) << p.toStdString() << " after " << at << " in " << q.sql.toStdString();
        at = found;
    }
    EXPECT_FALSE(q.sql.contains(u'\'' + QStringLiteral("纱"))) << "typed text never enters the statement";
    // Every value bound, in the order of its condition; the key's quote in its stored form.
    QStringList bound;
    for (const db::Value& v : q.params)
        bound << v.toText();
    // The key is bound four times, once for each column it is looked up in. The document kind has
    // no value in the list because it becomes a fixed flag condition, so the count is 1 class, 2
    // dates, 4 keys and 4 names or numbers, 11 in all.
    const QString key = QStringLiteral("%纱‘布%");
    EXPECT_EQ(bound, (QStringList{QStringLiteral("1001%"), QStringLiteral("2024-03-01"),
                                  QStringLiteral("2024-03-31 23:59:59"), key, key, key, key, QStringLiteral("一号库"),
                                  QStringLiteral("K1"), QStringLiteral("二号库"), QStringLiteral("张三")}));

    // Nothing chosen adds nothing but the flags and the dates.
    const Query plain = goodsQuery(GoodsPage::PerGoods, march());
    // The two values are the dates; the flags are written into the statement as constants.
    EXPECT_EQ(plain.params.size(), 2u);
    EXPECT_FALSE(plain.sql.contains(QStringLiteral("like")));
}

// Runs the same cases through the C++ function and the SQL expression, which must agree to the
// last digit. 0.125 and 0.375 are exact in binary and so are real ties: they go to the even digit,
// 0.12 and 0.38. A divisor of 1e-10 counts as zero, giving 0 rather than a huge percentage.
TEST(StatisticStatement, PercentagesRoundTiesToEvenAndAreZeroOnAZeroDivisor)
{
    Db db;
    struct Case {
        double n, d, expected;
    } cases[] = {{1, 3, 33.33}, {0.125, 100, 0.12}, {0.375, 100, 0.38}, {5, 0, 0}, {1, 1e-10, 0}, {-1, 3, -33.33}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(percentOf(c.n, c.d), c.expected) << c.n << "/" << c.d;
        // The casts give the bare placeholders a numeric type. Values are bound by their place in
        // the text, so the divisor comes first, for the zero test, then the numerator, then the
        // divisor again: 3, 1, 3 for the first case.
        const QString sql = QStringLiteral("select ") + percentSql(QStringLiteral("cast(? as double precision)"), QStringLiteral("cast(? as double precision)"));
        // The divisor appears twice in the text: once in the zero test, once in the division.
        const QString got = db.dm().getSqlValue(sql, {c.d, c.n, c.d});
        EXPECT_DOUBLE_EQ(got.toDouble(), c.expected) << c.n << "/" << c.d;
    }
}

TEST(GoodsSales, DetailHonoursTheLastDayAndTheClassTree)
{
    Db db;
    // Sold in the evening of the last day, so a plain comparison with 2024-03-31 as text would
    // drop it. Its margin is (3-2)/3=33.33. The sale of 1 April and the purchase must both stay
    // out, and the rest comes newest first.
    db.ledger({"xs", "XS24033110001", "2024-03-31 18:20:05", "G1", 2, 3, 2});
    db.ledger({"xs", "XS24040110001", "2024-04-01", "G1", 1, 10, 5});
    db.ledger({"xs", "XS24031510001", "2024-03-15", "G2", 1, 20, 10, "K2", "C2"});
    db.ledger({"xs", "XS24031610001", "2024-03-16", "G3", 1, 50, 30});
    db.ledger({"cj", "CJ24030110001", "2024-03-01", "G1", 10, 100, 0, "S1"});

    run(db, goodsStatistic(GoodsPage::Detail), goodsQuery(GoodsPage::Detail, march()));
    EXPECT_EQ(db.rows(QStringLiteral("Q_Sptj1"), {QStringLiteral("gl_djh"), QStringLiteral("lrl")}),
              (QStringList{QStringLiteral("XS24033110001 33.33"), QStringLiteral("XS24031610001 40"),
                           QStringLiteral("XS24031510001 50")}));

    SalesFilter f = march();
    // G2 belongs to a sub-class whose code begins with 1001, so the prefix condition finds it;
    // G3's class 1002 does not match.
    f.classCode = QStringLiteral("1001");
    run(db, goodsStatistic(GoodsPage::Detail), goodsQuery(GoodsPage::Detail, f));
    EXPECT_EQ(db.rows(QStringLiteral("Q_Sptj1"), {QStringLiteral("g_sn")}), (QStringList{QStringLiteral("G1"), QStringLiteral("G2")}));

    // The key looks in number, short code, name and model, normalised like stored names.
    f = march();
    f.key = QStringLiteral("5ml/支");
    run(db, goodsStatistic(GoodsPage::Detail), goodsQuery(GoodsPage::Detail, f));
    EXPECT_EQ(db.rows(QStringLiteral("Q_Sptj1"), {QStringLiteral("g_sn")}), QStringList{QStringLiteral("G1")});
}

TEST(GoodsSales, PerGoodsAndPerClassAreNetOfReturns)
{
    Db db;
    // Sale and return cancel out, yet G1 keeps its row with zeros, and its margin is 0 because the
    // amount it would be divided by is 0. G2 shows the ordinary case: 30-20=10, and 10/30 is
    // 33.33.
    db.ledger({"xs", "XS1", "2024-03-02", "G1", 1, 100, 80});
    db.ledger({"xt", "XT1", "2024-03-03", "G1", -1, -100, -80});
    db.ledger({"xs", "XS2", "2024-03-04", "G2", 2, 30, 20, "K2"});
    db.ledger({"xs", "XS3", "2024-03-05", "G3", 1, 50, 30});

    run(db, goodsStatistic(GoodsPage::PerGoods), goodsQuery(GoodsPage::PerGoods, march()));
    EXPECT_EQ(db.rows(QStringLiteral("Q_Sptj2"), {QStringLiteral("g_sn"), QStringLiteral("sl"), QStringLiteral("zje"),
                                                  QStringLiteral("lr"), QStringLiteral("lrl")}),
              (QStringList{QStringLiteral("G1 0 0 0 0"), QStringLiteral("G2 2 30 10 33.33"), QStringLiteral("G3 1 50 20 40")}));

    run(db, goodsStatistic(GoodsPage::PerClass), goodsQuery(GoodsPage::PerClass, march()));
    EXPECT_EQ(db.rows(QStringLiteral("Q_Sptj3"), {QStringLiteral("gcname"), QStringLiteral("sl"), QStringLiteral("zje")}),
              (QStringList{QStringLiteral("敷料 0 0"), QStringLiteral("纱布 2 30"), QStringLiteral("器械 1 50")}));

    // The filter dialog's kind and handler narrow every page.
    SalesFilter f = march();
    // With the sales gone, only XT1 is left, and its quantity stays negative as in the ledger.
    f.filterDocKind = QStringLiteral("退货单");
    run(db, goodsStatistic(GoodsPage::PerGoods), goodsQuery(GoodsPage::PerGoods, f));
    EXPECT_EQ(db.rows(QStringLiteral("Q_Sptj2"), {QStringLiteral("g_sn"), QStringLiteral("sl")}), QStringList{QStringLiteral("G1 -1")});
}

TEST(SupplierSales, SellThroughAndTheSupplierOfTheLastPurchase)
{
    Db db;
    // G1 was bought from S2 once, then from S1 (its supplier now): its sales count for S1,
    // the purchase from S2 still for S2.
    db.ledger({"cj", "CJ1", "2024-03-01", "G1", 10, 100, 0, "S2"});
    db.ledger({"cj", "CJ2", "2024-03-02", "G1", 10, 100, 0, "S1"});
    db.ledger({"xs", "XS1", "2024-03-05", "G1", 5, 80, 50});
    db.ledger({"xs", "XS2", "2024-03-06", "G3", 3, 90, 60, "K2"});   // S2's goods, never bought
    run(db, supplierTotals(), supplierTotalsQuery(march()));
    // xswcl is sold over bought: 5/10=50 for S1 and 3/10=30 for S2, where the 10 are G1 pieces and
    // the 3 are G3 pieces, since both sides are summed per supplier and not per goods. The margins
    // are 30/80 and 30/90. Supplier 100001 has no movement and is still listed, with zeros.
    EXPECT_EQ(db.rows(QStringLiteral("Q_Sptj5"), {QStringLiteral("ghs_sn"), QStringLiteral("jhsl"), QStringLiteral("xssl"),
                                                  QStringLiteral("xsje"), QStringLiteral("xswcl"), QStringLiteral("lrl")}),
              (QStringList{QStringLiteral("100001 0 0 0 0 0"), QStringLiteral("S1 10 5 80 50 37.5"),
                           QStringLiteral("S2 10 3 90 30 33.33")}));

    // The detail goes by the goods' present supplier, so CJ1 appears under S1 although it was
    // bought from S2 and the totals above count it there.
    run(db, supplierDetail(), supplierDetailQuery(QStringLiteral("S1"), march()));
    EXPECT_EQ(db.rows(QStringLiteral("Q_Sptj6"), {QStringLiteral("gl_djh")}),
              (QStringList{QStringLiteral("XS1"), QStringLiteral("CJ2"), QStringLiteral("CJ1")}));

    SalesFilter f = march();
    f.zoneName = QStringLiteral("华南");
    run(db, supplierTotals(), supplierTotalsQuery(f));
    EXPECT_EQ(db.rows(QStringLiteral("Q_Sptj5"), {QStringLiteral("ghs_sn")}), QStringList{QStringLiteral("S2")});
}

TEST(CustomerSales, TotalsPerCustomerClassAndGoods)
{
    Db db;
    // A line that names no customer counts for K1, which therefore gets both XS1 and XS2:
    // 40+20=60, with a profit of 10+10=20.
    db.ledger({"xs", "XS1", "2024-03-02", "G1", 2, 40, 30});
    db.ledger({"xs", "XS2", "2024-03-03", "G2", 1, 20, 10});
    db.ledger({"xs", "XS3", "2024-03-04", "G3", 1, 50, 30, "K2", "C2"});
    run(db, customerTotals(), customerTotalsQuery(march()));
    EXPECT_EQ(db.rows(QStringLiteral("Q_Sptj4"), {QStringLiteral("khname"), QStringLiteral("xssl"), QStringLiteral("xsje"),
                                                  QStringLiteral("xslr"), QStringLiteral("lrl")}),
              (QStringList{QStringLiteral("仁和诊所 3 60 20 33.33"), QStringLiteral("同济药房 1 50 20 40")}));

    SalesFilter f = march();
    f.partyType = QStringLiteral("T2");
    run(db, customerTotals(), customerTotalsQuery(f));
    EXPECT_EQ(db.rows(QStringLiteral("Q_Sptj4"), {QStringLiteral("khname")}), QStringList{QStringLiteral("同济药房")});

    run(db, customerPerClass(), customerPerClassQuery(march()));
    // This statistic fills Q_GoodsPrice, unlike the other customer pages, which use Q_Sptj4 and
    // Q_Sptj8.
    EXPECT_EQ(db.rows(QStringLiteral("Q_GoodsPrice"), {QStringLiteral("khname"), QStringLiteral("gcname"), QStringLiteral("xsje")}),
              (QStringList{QStringLiteral("仁和诊所 敷料 40"), QStringLiteral("仁和诊所 纱布 20"), QStringLiteral("同济药房 器械 50")}));

    run(db, customerPerGoods(), customerPerGoodsQuery(QStringLiteral("K1"), march()));
    EXPECT_EQ(db.rows(QStringLiteral("Q_Sptj8"), {QStringLiteral("g_sn"), QStringLiteral("ghsname"), QStringLiteral("xssl")}),
              (QStringList{QStringLiteral("G1 华康供应 2"), QStringLiteral("G2 众和医药 1")}));

    // A bound operator sees only his warehouses' rows.
    f = march();
    f.boundOperator = QStringLiteral("100003");
    run(db, customerTotals(), customerTotalsQuery(f));
    EXPECT_EQ(db.rows(QStringLiteral("Q_Sptj4"), {QStringLiteral("khname")}), QStringList{QStringLiteral("同济药房")});
}

TEST(GoodsSales, AFailedStatementLeavesTheRowsShown)
{
    Db db;
    db.ledger({"xs", "XS1", "2024-03-02", "G1", 2, 40, 30});
    run(db, goodsStatistic(GoodsPage::Detail), goodsQuery(GoodsPage::Detail, march()));
    // The first run must have filled Q_Sptj1, or the check below would prove nothing. The error
    // has to reach the caller, and the dataset may not be emptied before the new statement has
    // succeeded.
    EXPECT_THROW(run(db, goodsStatistic(GoodsPage::Detail), {QStringLiteral("select * from no_such_table"), {}}), db::DbError);
    EXPECT_EQ(db.rows(QStringLiteral("Q_Sptj1"), {QStringLiteral("gl_djh")}), QStringList{QStringLiteral("XS1")});
}

namespace {

// A sale or return document with one line, approved or not.
void document(Db& db, bool sale, const char* number, const char* date, const char* goods, double qty, double amount)
{
    // Sales are written with status 0 and returns with status 1. Returned quantities and amounts
    // are positive in these tables, unlike in the ledger, so the analysis has to subtract them
    // itself.
    if (sale) {
        db.exec("insert into jxc_lsxsd (gl_djh, ls_xsrq, ls_status) values (?, ?, 0)", {number, date});
        db.exec("insert into jxc_lsxssp (gl_djh, g_sn, ls_sl, ls_zje) values (?, ?, ?, ?)", {number, goods, qty, amount});
    } else {
        db.exec("insert into jxc_xsthd (gl_djh, th_xsrq, th_status) values (?, ?, 1)", {number, date});
        db.exec("insert into jxc_xsthsp (gl_djh, g_sn, th_sl, th_zje) values (?, ?, ?, ?)", {number, goods, qty, amount});
    }
}

QStringList analysis(Db& db)
{
    // After the label come the figures for the year, the month and the day, in that order.
    return db.rows(QStringLiteral("Q_Tjfx"), {QStringLiteral("ts_note"), QStringLiteral("ts_dj"), QStringLiteral("ts_sl"),
                                              QStringLiteral("ts_zje")});
}

}  // namespace

TEST(SingleGoods, SharesOfAllAndOfTheClassPerYearMonthAndDay)
{
    Db db;
    document(db, true, "XS1", "2024-01-05", "G3", 190, 1900);
    document(db, true, "XS2", "2024-03-02", "G1", 5, 50);
    document(db, false, "XT1", "2024-03-03", "G1", 2, 20);
    document(db, true, "XS3", "2024-03-10 08:00:00", "G1", 7, 70);   // today, pending: counted
    document(db, true, "XS4", "2023-12-31", "G1", 100, 1000);       // last year
    // Two warehouses hold G1 at different costs. The expected cost uses 6 a piece, neither 9 nor
    // the average: 10*6=60 for the year and 7*6=42 for the day.
    db.exec("insert into jxc_kcsp (g_sn, ck_sn, kc_cbj) values ('G1', 'C2', 6), ('G1', 'C1', 9)");
    // The date passed in stands for today, so the result does not depend on the clock. The year
    // holds 5-2+7=10 pieces of G1 among 200 of all goods, hence 5%; XS4 of 2023 would change that
    // if it were counted. G3 is of another class, so G1 makes up 100% of its own.
    buildSingleGoodsAnalysis(db.dm(), QStringLiteral("admin"), QStringLiteral("G1"), QDate(2024, 3, 10));
    EXPECT_EQ(analysis(db), (QStringList{QStringLiteral("销售数量 10 10 7"), QStringLiteral("销售金额(元) 100 100 70"),
                                         QStringLiteral("销售量占全部商品的百分比(%) 5 100 100"),
                                         QStringLiteral("销售额占全部商品的百分比(%) 5 100 100"),
                                         QStringLiteral("销售量占本类商品的百分比(%) 100 100 100"),
                                         QStringLiteral("销售额占本类商品的百分比(%) 100 100 100"),
                                         QStringLiteral("销售毛利(元) 40 40 28"), QStringLiteral("销售毛利率(%) 40 40 40"),
                                         QStringLiteral("销售成本(元) 60 60 42")}));

    // A second operator's run leaves the first one's rows as they were.
    buildSingleGoodsAnalysis(db.dm(), QStringLiteral("other"), QStringLiteral("G3"), QDate(2024, 3, 10));
    // Rows are kept apart by a_name: the year's quantity of G1 must still read 10 after G3 was
    // analysed for someone else.
    EXPECT_EQ(db.dm().getSqlValue(QStringLiteral("select ts_dj from jxc_tempspxf where a_name='admin' and ts_dzl=5")),
              QStringLiteral("10"));
    clearSingleGoodsAnalysis(db.dm(), QStringLiteral("admin"));
    EXPECT_EQ(db.dm().getSqlValue(QStringLiteral("select count(*) from jxc_tempspxf where a_name='admin'")), QStringLiteral("0"));
    EXPECT_NE(db.dm().getSqlValue(QStringLiteral("select count(*) from jxc_tempspxf where a_name='other'")), QStringLiteral("0"));
}

TEST(SingleGoods, ChartsReadTheApprovedLedgerPerDayAndMonth)
{
    Db db;
    db.ledger({"xs", "XS1", "2024-03-02", "G1", 5, 50, 30});
    // Same day as the sale, so both fall into one point of the chart: 5-2=3. The other goods' row
    // must not be added.
    db.ledger({"xt", "XT1", "2024-03-02", "G1", -2, -20, -12});
    db.ledger({"xs", "XS2", "2024-01-20", "G1", 4, 40, 24});
    db.ledger({"xs", "XS3", "2024-03-05", "G2", 9, 90, 54});
    openDailySales(db.dm(), QStringLiteral("G1"), QDate(2024, 3, 1), QDate(2024, 3, 10));
    EXPECT_EQ(db.rows(QStringLiteral("Q_ChartDpfx1"), {QStringLiteral("gl_kdrq"), QStringLiteral("sl")}),
              QStringList{QStringLiteral("2024-03-02 3")});
    // Months without a sale get no row, so the chart's data goes from 2024-01 straight to 2024-03.
    openMonthlySales(db.dm(), QStringLiteral("G1"), 2024, 1, 2024, 12);
    EXPECT_EQ(db.rows(QStringLiteral("Q_ChartDpfx2"), {QStringLiteral("kdrq"), QStringLiteral("sl")}),
              (QStringList{QStringLiteral("2024-01 4"), QStringLiteral("2024-03 3")}));
    // The month is padded to two digits, which makes such texts sort in the order of time.
    EXPECT_EQ(monthText(2023, 1), QStringLiteral("2023-01"));
}
