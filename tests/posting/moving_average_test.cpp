// The running figures of the stock ledger and the cost lookups, with worked examples.

#include "common/run_state.h"
#include "posting/moving_average.h"
#include "tests/posting/settings.h"
#include "tests/support/test_db.h"

#include <gtest/gtest.h>

using posting::LedgerRow;
using testing_support::TestDatabase;

namespace {

const QString kProduct = QStringLiteral("10000001");
const QString kWarehouse = QStringLiteral("100001");

struct Line {
    const char* flag;
    const char* date;
    double sl;   // signed base quantity
    double je;   // amount
    double dj;   // price per base unit
};

// The running figures of one row: before it (quantity, value), after it (quantity, average,
// value).
struct Figures {
    double sqsl, sqje, kc, pjjj, kczje;
    friend bool operator==(const Figures&, const Figures&) = default;
};

std::ostream& operator<<(std::ostream& os, const Figures& f)
{
    return os << "{before " << f.sqsl << " / " << f.sqje << ", after " << f.kc << " @ " << f.pjjj << " = "
              << f.kczje << "}";
}

class Ledger {
public:
    explicit Ledger(double productAverage = 0)
    {
        dm().execSql(QStringLiteral("insert into jxc_goods (g_sn, g_name, g_pjjj, g_jj) values (?, '测试商品', ?, 0)"),
                     {kProduct, productAverage});
        dm().execSql(QStringLiteral("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_xssl, kc_cbj) "
                                    "values (?, ?, 0, 0, 0, 0)"),
                     {kProduct, kWarehouse});
    }

    db::TF_DataModule& dm() { return t.dm(); }

    std::int64_t insert(const Line& l, const QString& warehouse = kWarehouse)
    {
        dm().execSql(QStringLiteral(R"(
            insert into jxc_goodslist (gl_flag, gl_kdrq, g_sn, ck_sn, gl_sl, gl_je, gl_dj,
                                       gl_sqsl, gl_sqje, gl_kc, gl_kczje, gl_pjjj)
            values (?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0))"),
                     {l.flag, l.date, kProduct, warehouse, l.sl, l.je, l.dj});
        return dm().ADOConn.lastInsertId();
    }

    // A posting: the row is written, then the figures are re-run from its date.
    std::int64_t post(const Line& l)
    {
        const std::int64_t id = insert(l);
        posting::recalcMovingAvgCost(dm(), state, id);
        return id;
    }

    Figures figures(std::int64_t id)
    {
        db::Dataset& q = dm().openSelectQuery(
            QStringLiteral("select gl_sqsl, gl_sqje, gl_kc, gl_pjjj, gl_kczje from jxc_goodslist where id=?"),
            {static_cast<long long>(id)});
        const Figures f{q.fieldByName(u"gl_sqsl").asFloat(), q.fieldByName(u"gl_sqje").asFloat(),
                        q.fieldByName(u"gl_kc").asFloat(), q.fieldByName(u"gl_pjjj").asFloat(),
                        q.fieldByName(u"gl_kczje").asFloat()};
        q.close();
        return f;
    }

    QString stockCost()
    {
        return dm().getSqlValue(QStringLiteral("select kc_cbj from jxc_kcsp where g_sn=? and ck_sn=?"),
                                {kProduct, kWarehouse});
    }

    TestDatabase t{TestDatabase::Tables::All};
    common::RunState state = posting_tests::newDatabaseSettings();
};

struct Step {
    Line line;
    Figures expected;   // the row's figures once every step of the case is posted
};

struct WorkedCase {
    const char* name;
    std::vector<Step> steps;   // posted in this order
    const char* stockCost;     // kc_cbj afterwards
};

const WorkedCase kWorkedCases[] = {
    {"two purchases at different prices on one day, then a sale",
     {{{"cj", "2022-08-01", 10, 50, 5}, {0, 0, 10, 5, 50}},
      {{"cj", "2022-08-01", 10, 60, 6}, {10, 50, 20, 5.5, 110}},
      {{"xs", "2022-08-03", 4, 40, 10}, {20, 110, 16, 5.5, 88}}},
     "5.5"},
    // The back-dated purchase starts from the sale of 08-05, the latest row before it; the
    // later sale is re-costed.
    {"a back-dated purchase before a sale",
     {{{"cj", "2022-08-01", 10, 50, 5}, {0, 0, 10, 5, 50}},
      {{"xs", "2022-08-05", 4, 32, 8}, {10, 50, 6, 5, 30}},
      {{"xs", "2022-08-20", 3, 24, 8}, {16, 90.08, 13, 5.63, 73.19}},
      {{"cj", "2022-08-10", 10, 60, 6}, {6, 30, 16, 5.63, 90.08}}},
     "5.63"},
    // Zero on a sale keeps the average; zero on a purchase takes its price; a purchase into
    // negative stock averages over absolute figures: (18 + 35) / (3 + 5).
    {"stock through zero and negative",
     {{{"cj", "2022-08-01", 10, 50, 5}, {0, 0, 10, 5, 50}},
      {{"xs", "2022-08-02", 10, 80, 8}, {10, 50, 0, 5, 0}},
      {{"xs", "2022-08-03", 4, 32, 8}, {0, 0, -4, 5, -20}},
      {{"cj", "2022-08-04", 4, 24, 6}, {-4, -20, 0, 6, 0}},
      {{"xs", "2022-08-05", 3, 24, 8}, {0, 0, -3, 6, -18}},
      {{"cj", "2022-08-06", 5, 35, 7}, {-3, -18, 2, 6.63, 13.26}}},
     "6.63"},
    // A return against positive stock: (100 + 36) / (10 + 3) while the stock falls by 3.
    {"a purchase return at a higher price",
     {{{"cj", "2022-08-01", 10, 100, 10}, {0, 0, 10, 10, 100}},
      {{"ct", "2022-08-02", -3, -36, 12}, {10, 100, 7, 10.46, 73.22}}},
     "10.46"},
    // 0.1 + 0.2 - 0.3 leaves no residue in the stock; a purchase of nothing into no stock
    // keeps the average instead of dividing by zero or taking its price.
    {"fractions that sum to exactly zero",
     {{{"cj", "2022-08-01", 0.1, 0.3, 3}, {0, 0, 0.1, 3, 0.3}},
      {{"cj", "2022-08-02", 0.2, 0.6, 3}, {0.1, 0.3, 0.3, 3, 0.9}},
      {{"xs", "2022-08-03", 0.3, 3, 10}, {0.3, 0.9, 0, 3, 0}},
      {{"cj", "2022-08-04", 0, 0, 9}, {0, 0, 0, 3, 0}}},
     "3"},
    // Loss, overflow, lending and give-back move the stock at the average; a transfer in
    // re-derives it, a split out does not; an unknown kind moves nothing.
    {"kinds that move stock without costing it",
     {{{"cj", "2022-08-01", 10, 50, 5}, {0, 0, 10, 5, 50}},
      {{"bs", "2022-08-02", -2, -20, 10}, {10, 50, 8, 5, 40}},
      {{"by", "2022-08-03", 1, 9, 9}, {8, 40, 9, 5, 45}},
      {{"zz", "2022-08-04", 5, 50, 10}, {9, 45, 9, 5, 45}},
      {{"jh", "2022-08-05", 3, 30, 10}, {9, 45, 6, 5, 30}},
      {{"hh", "2022-08-06", 3, 30, 10}, {6, 30, 9, 5, 45}},
      {{"db", "2022-08-07", 5, 40, 8}, {9, 45, 14, 6.07, 84.98}},
      {{"cf", "2022-08-08", -2, -12, 6}, {14, 84.98, 12, 6.07, 72.84}}},
     "6.07"},
};

}  // namespace

TEST(MovingAverage, WorkedExamples)
{
    for (const WorkedCase& c : kWorkedCases) {
        SCOPED_TRACE(c.name);
        Ledger l;
        std::vector<std::int64_t> ids;
        for (const Step& s : c.steps)
            ids.push_back(l.post(s.line));
        for (size_t i = 0; i < ids.size(); ++i)
            EXPECT_EQ(l.figures(ids[i]), c.steps[i].expected) << "row " << i + 1;
        EXPECT_EQ(l.stockCost(), QString::fromUtf8(c.stockCost));
    }
}

TEST(MovingAverage, ReRunChangesOnlyTheRunningFigures)
{
    Ledger l;
    l.post({"cj", "2022-08-01", 10, 50, 5});
    const auto sale = l.post({"xs", "2022-08-05", 4, 32, 8});
    l.post({"cj", "2022-08-03", 10, 70, 7});
    EXPECT_EQ(l.figures(sale), (Figures{20, 120, 16, 6, 96}));
    EXPECT_EQ(l.dm().getSqlValue(QStringLiteral("select gl_je from jxc_goodslist where id=?"),
                                 {static_cast<long long>(sale)}),
              QStringLiteral("32"));
}

TEST(MovingAverage, FirstRowStartsFromTheProductAverage)
{
    // With nothing before it, a sale is valued at the product's own average.
    Ledger l(4.2);
    const auto sale = l.post({"xs", "2022-08-01", 2, 20, 10});
    EXPECT_EQ(l.figures(sale), (Figures{0, 0, -2, 4.2, -8.4}));
}

TEST(MovingAverage, DecimalsAndRoundedTotalsComeFromTheSettings)
{
    Ledger l;
    l.state.amountDecimals = 4;
    l.state.quantityDecimals = 3;
    l.state.roundTotals = true;
    l.state.totalDecimals = 0;
    const auto first = l.post({"cj", "2022-08-01", 3, 10, 3.3333});
    const auto second = l.post({"cj", "2022-08-02", 1.5, 5.25, 3.5});
    EXPECT_EQ(l.figures(first), (Figures{0, 0, 3, 3.3333, 10}));
    // (10 + 5.25) / 4.5 = 3.38888..., the value 4.5 x 3.3889 = 15.25005 rounded to units.
    EXPECT_EQ(l.figures(second), (Figures{3, 10, 4.5, 3.3889, 15}));
}

TEST(MovingAverage, ExcludedRowIsLeftOutOfTheWalk)
{
    Ledger l;
    l.post({"cj", "2022-08-01", 10, 50, 5});
    const auto cancelled = l.post({"cj", "2022-08-02", 10, 70, 7});
    const auto sale = l.post({"xs", "2022-08-03", 5, 50, 10});
    ASSERT_EQ(l.figures(sale), (Figures{20, 120, 15, 6, 90}));

    posting::recalcMovingAvgCost(l.dm(), l.state, cancelled, LedgerRow::Exclude);
    EXPECT_EQ(l.figures(sale), (Figures{10, 50, 5, 5, 25}));
    EXPECT_EQ(l.figures(cancelled), (Figures{10, 50, 20, 6, 120})) << "the excluded row is not rewritten";
    EXPECT_EQ(l.stockCost(), QStringLiteral("5"));
}

TEST(MovingAverage, ExcludingTheOnlyRowGivesTheStockTheStartingAverage)
{
    Ledger l(4.2);
    const auto only = l.post({"cj", "2022-08-01", 10, 50, 5});
    ASSERT_EQ(l.stockCost(), QStringLiteral("5"));
    posting::recalcMovingAvgCost(l.dm(), l.state, only, LedgerRow::Exclude);
    EXPECT_EQ(l.stockCost(), QStringLiteral("4.2"));
}

TEST(MovingAverage, StockCostIsWrittenOnlyForCostingKindsAndWithoutFixedCost)
{
    Ledger l;
    l.post({"cj", "2022-08-01", 10, 50, 5});
    l.dm().execSql(QStringLiteral("update jxc_kcsp set kc_cbj=99"));
    const auto sale = l.post({"xs", "2022-08-02", 4, 40, 10});
    EXPECT_EQ(l.stockCost(), QStringLiteral("99")) << "a sale does not set the cost";

    l.state.fixedCostPrice = true;
    const auto purchase = l.post({"cj", "2022-08-01", 10, 70, 7});
    EXPECT_EQ(l.stockCost(), QStringLiteral("99"));
    EXPECT_EQ(l.figures(purchase), (Figures{10, 50, 20, 6, 120})) << "the rows are still re-run";
    EXPECT_EQ(l.figures(sale), (Figures{20, 120, 16, 6, 96}));
}

TEST(MovingAverage, JoinsTheCallersTransaction)
{
    Ledger l;
    const auto id = l.insert({"cj", "2022-08-01", 10, 50, 5});
    {
        db::Transaction outer(l.dm().ADOConn);
        posting::recalcMovingAvgCost(l.dm(), l.state, id);
        ASSERT_EQ(l.figures(id).kc, 10);
    }   // rolled back
    EXPECT_EQ(l.figures(id), (Figures{0, 0, 0, 0, 0}));
    EXPECT_EQ(l.stockCost(), QStringLiteral("0"));
    EXPECT_NO_THROW(posting::recalcMovingAvgCost(l.dm(), l.state, 9999));
}

TEST(MovingAverage, WalkStaysOnItsProductAndWarehouse)
{
    Ledger l;
    const auto other = l.insert({"cj", "2022-08-01", 10, 50, 5}, QStringLiteral("100002"));
    l.post({"cj", "2022-08-01", 10, 80, 8});
    EXPECT_EQ(l.figures(other), (Figures{0, 0, 0, 0, 0}));
}

namespace {

// A ledger with set averages for the lookups: opening stock, two purchases on one day and a
// sale whose stored average is 0.
struct CostLedger : Ledger {
    CostLedger()
    {
        rows[0] = withAverage({"qc", "2022-08-01", 1, 0, 0}, 4);
        rows[1] = withAverage({"cj", "2022-08-05", 1, 0, 0}, 5);
        rows[2] = withAverage({"cj", "2022-08-05", 1, 0, 0}, 6);
        rows[3] = withAverage({"xs", "2022-08-09", 1, 0, 0}, 0);
        dm().execSql(QStringLiteral("update jxc_kcsp set kc_cbj=7"));
        dm().execSql(QStringLiteral("insert into jxc_kcsp (g_sn, ck_sn, kc_cbj) values (?, '100002', 7.5)"),
                     {kProduct});
        dm().execSql(QStringLiteral("update jxc_goods set g_pjjj=8, g_jj=9.125 where g_sn=?"), {kProduct});
    }
    std::int64_t withAverage(const Line& line, double average)
    {
        const auto id = insert(line);
        dm().execSql(QStringLiteral("update jxc_goodslist set gl_pjjj=? where id=?"),
                     {average, static_cast<long long>(id)});
        return id;
    }
    std::int64_t rows[4];
};

}  // namespace

TEST(CostLookups, CostPriceAtADate)
{
    CostLedger l;
    struct Case {
        const char* warehouse;
        const char* date;
        bool fixedCost;
        double expected;
    } const cases[] = {
        {"100001", "2022-08-06", false, 6},     // the latest row on or before the date
        {"100001", "2022-08-05", false, 6},
        {"100001", "2022-07-01", false, 4},     // nothing before: the first row after
        {"100001", "2022-08-10", false, 7},     // a stored 0 falls back to the stock cost
        {"100001", "2022-08-06", true, 7},      // fixed cost: the ledger is skipped
        {"100002", "2022-08-06", false, 7.5},   // no ledger in that warehouse
        {"100003", "2022-08-06", false, 8},     // no stock row either: the product average
    };
    for (const Case& c : cases) {
        l.state.fixedCostPrice = c.fixedCost;
        EXPECT_EQ(posting::getCostPriceAt(l.dm(), l.state, kProduct, c.warehouse, c.date), c.expected)
            << c.warehouse << " " << c.date << (c.fixedCost ? " fixed" : "");
        EXPECT_EQ(posting::getCostPricesAt(l.dm(), l.state, {kProduct}, c.warehouse, c.date).value(kProduct, -1), c.expected)
            << c.warehouse << " " << c.date << (c.fixedCost ? " fixed" : "") << ", read with other products";
    }
}

TEST(CostLookups, LedgerCostPriceAtAPosition)
{
    CostLedger l;
    l.state.fixedCostPrice = true;   // not looked at by this lookup
    struct Case {
        const char* warehouse;
        const char* date;
        int row;   // index into the ledger rows, -1 for an id past them
        double expected;
    } const cases[] = {
        {"100001", "2022-08-05", 2, 5},    // the earlier row of the same day
        {"100001", "2022-08-05", 1, 4},    // before it only opening stock, taken at last
        {"100001", "2022-08-10", -1, 0},   // a stored 0 is an answer
        {"100001", "2022-07-01", 0, 4},    // nothing before: the first row after
        {"100002", "2022-08-05", 0, 7.5},
        {"100003", "2022-08-05", 0, 8},
    };
    for (const Case& c : cases) {
        const std::int64_t id = c.row < 0 ? 9999 : l.rows[c.row];
        EXPECT_EQ(posting::getLedgerCostPriceAt(l.dm(), l.state, kProduct, c.warehouse, c.date, id), c.expected)
            << c.warehouse << " " << c.date << " row " << c.row;
    }
}

TEST(CostLookups, FixedCostProductAlwaysCostsItsPresetPrice)
{
    CostLedger l;
    l.dm().execSql(QStringLiteral("update jxc_goods set g_gdcbj=1"));
    EXPECT_EQ(posting::getCostPriceAt(l.dm(), l.state, kProduct, kWarehouse, QStringLiteral("2022-08-06")), 9.13);
    EXPECT_EQ(posting::getCostPricesAt(l.dm(), l.state, {kProduct}, kWarehouse, QStringLiteral("2022-08-06")).value(kProduct),
              9.13);
    EXPECT_EQ(posting::getLedgerCostPriceAt(l.dm(), l.state, kProduct, kWarehouse, QStringLiteral("2022-08-05"),
                                            l.rows[2]),
              9.13);
}
