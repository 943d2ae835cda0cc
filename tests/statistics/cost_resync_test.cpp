#include "posting/moving_average.h"
#include "statistics/cost_resync.h"
#include "statistics/stock_flow.h"
#include "statistics/texts.h"
#include "tests/statistics/fixture.h"

#include <gtest/gtest.h>

using namespace statistics;
using statistics_tests::Db;

namespace {

struct Row {
    const char* flag;
    const char* number;
    const char* date;
    const char* goods;
    double price;     // gl_dj
    double qty;
    double cost;      // gl_cbj
    double average;   // gl_pjjj
    double stock = 0;
    const char* warehouse = "C1";
};

struct ResyncDb : Db {
    std::int64_t add(const Row& r)
    {
        dm().execSql(QStringLiteral("insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, ck_sn, gl_dj, gl_sl, "
                                    "gl_je, gl_zje, gl_cbj, gl_zcb, gl_lr, gl_pjjj, gl_kc, gl_kczje) "
                                    "values (?, ?, ?, ?, '', ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?)"),
                     {QString::fromUtf8(r.flag), QString::fromUtf8(r.number), QString::fromUtf8(r.date),
                      QString::fromUtf8(r.goods), QString::fromUtf8(r.warehouse), r.price, r.qty, r.price * r.qty,
                      r.price * r.qty, r.cost, r.cost * r.qty, r.average, r.stock, r.stock * r.average});
        return dm().getSqlValue(QStringLiteral("select max(id) from jxc_goodslist")).toLongLong();
    }
    // The columns of the rows selected, joined by blanks, the rows by "|".
    QString texts(const QString& sql, const db::Params& params = {})
    {
        QStringList out;
        db::Dataset& ds = dm().openSelectQuery(sql, params);
        for (int r = 0; r < ds.recordCount(); ++r) {
            QStringList cols;
            for (int c = 0; c < ds.fieldCount(); ++c)
                cols << ds.text(r, c);
            out << cols.join(u' ');
        }
        return out.join(u'|');
    }
    QString ledger(const char* number, const char* columns)
    {
        return texts(QStringLiteral("select ") + QString::fromUtf8(columns) +
                         QStringLiteral(" from jxc_goodslist where gl_djh=?"),
                     {QString::fromUtf8(number)});
    }
    QString all()
    {
        return texts(QStringLiteral(
            "select gl_djh, gl_dj, gl_je, gl_zje, gl_cbj, gl_zcb, gl_lr, gl_pjjj, gl_kczje from jxc_goodslist order by id"));
    }
    ResyncRequest march(const char* warehouse = "-1", bool lines = false) const
    {
        return {QDate(2024, 3, 1), QString::fromUtf8(warehouse), lines};
    }
};

const BackupStep kNoBackup = [] { return QString(); };

}  // namespace

TEST(CostResync, RepricesIssueKindsWithTheLedgerCostAndLeavesTheRest)
{
    ResyncDb d;
    d.add({"qc", "QC1", "2024-02-01", "G1", 10, 10, 0, 10, 10});
    d.add({"cj", "CJ1", "2024-03-01", "G1", 12, 10, 0, 12, 20});
    d.add({"xs", "XS0", "2024-02-20", "G1", 15, 1, 10, 10, 9});        // before the start date
    d.add({"xs", "XS1", "2024-03-02", "G1", 20, 2, 10, 12, 18});       // stale cost
    d.add({"bs", "BS1", "2024-03-03", "G1", 12, -1, 0, 12, 17});       // already at cost
    d.add({"by", "BY1", "2024-03-04", "G1", 12, 1, 0, 0, 18});         // at cost, average 0
    d.add({"db", "DB1", "2024-03-05", "G1", 5, -1, 0, 12, 17});        // transfers are never re-priced
    d.add({"ly", "LY1", "2024-03-06", "G1", 7, 1, 0, 12, 16});
    d.add({"pd", "PD1", "2024-03-07", "G1", 3, -1, 0, 12, 15});
    d.add({"xs", "XS9", "2024-03-08", "00000000", 9, 1, 1, 0, 0});
    d.exec("insert into jxc_lsxssp (gl_djh, g_sn, ls_sl, ls_cbj, ls_zcb) values ('XS1', 'G1', 2, 10, 20)");

    const ResyncResult result = resyncIssueCosts(d.dm(), d.state, d.march(), kNoBackup);
    EXPECT_TRUE(result.done);
    EXPECT_EQ(result.message, QString::fromUtf16(texts::kPriceSyncDone));
    struct Case {
        const char* number;
        const char* columns;
        const char* expected;
    } cases[] = {
        {"XS0", "gl_cbj", "10"},
        {"XS1", "gl_cbj, gl_zcb, gl_lr, gl_dj", "12 24 16 20"},
        {"BS1", "gl_dj, gl_pjjj", "12 12"},
        {"BY1", "gl_dj, gl_pjjj, gl_kczje", "12 12 216"},
        {"DB1", "gl_dj", "5"},
        {"LY1", "gl_dj, gl_je, gl_zje", "12 12 12"},
        {"PD1", "gl_dj", "3"},
        {"XS9", "gl_cbj", "1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(d.ledger(c.number, c.columns), QString::fromUtf8(c.expected)) << c.number;
    // Without the option the document lines stay as they were.
    EXPECT_EQ(d.dm().getSqlValue(QStringLiteral("select ls_cbj from jxc_lsxssp where gl_djh='XS1'")), u"10");

    // With it, a sale already at cost still has its lines rewritten.
    resyncIssueCosts(d.dm(), d.state, d.march("C1", true), kNoBackup);
    EXPECT_EQ(d.texts(QStringLiteral("select ls_cbj, ls_zcb from jxc_lsxssp where gl_djh='XS1'")), u"12 24");
}

TEST(CostResync, RefusesOtherRolesStopsOnAFailedBackupAndRollsBackAFailure)
{
    ResyncDb d;
    d.add({"cj", "CJ1", "2024-03-01", "G1", 12, 10, 0, 12, 10});
    d.add({"xs", "XS1", "2024-03-02", "G1", 20, 2, 10, 12, 8});
    d.add({"cj", "CJ2", "2024-03-01", "G2", 6, 10, 0, 6, 10});
    d.add({"xt", "XT1", "2024-03-03", "G2", 9, -1, 4, 6, 11});
    const QString before = d.all();

    common::RunState clerk = d.state;
    clerk.curRoleCode = QStringLiteral("100002");
    const ResyncResult refused = resyncIssueCosts(d.dm(), clerk, d.march(), kNoBackup);
    EXPECT_FALSE(refused.done);
    EXPECT_EQ(refused.message, QString::fromUtf16(texts::kAdministratorOnly));

    const ResyncResult noBackup =
        resyncIssueCosts(d.dm(), d.state, d.march(), [] { return QStringLiteral("备份失败，磁盘已满"); });
    EXPECT_FALSE(noBackup.done);
    EXPECT_EQ(noBackup.message, u"备份失败，磁盘已满");
    EXPECT_EQ(d.all(), before);

    // G1's sale is re-priced first, then G2's return fails on its missing line table.
    d.exec("drop table jxc_xsthsp");
    EXPECT_ANY_THROW(resyncIssueCosts(d.dm(), d.state, d.march("-1", true), kNoBackup));
    EXPECT_EQ(d.all(), before);
}

TEST(CostResync, DifferenceCheckTakesGoodsBeyondOneInEveryWarehouse)
{
    ResyncDb d;
    db::Dataset summary(QStringLiteral("summary"), d.dm().ADOConn);
    summary.load({QStringLiteral("g_sn"), QStringLiteral("ceje")},
                 {{QStringLiteral("00000000"), 5.0},
                  {QStringLiteral("G1"), 1.5},
                  {QStringLiteral("G2"), 1.0},
                  {QStringLiteral("G3"), -1.0},
                  {QStringLiteral("G4"), -2.0}});
    EXPECT_EQ(goodsWithDifference(summary, false), (QStringList{QStringLiteral("G1"), QStringLiteral("G4")}));
    summary.moveTo(2);
    EXPECT_TRUE(goodsWithDifference(summary, true).isEmpty());
    summary.moveTo(1);
    EXPECT_EQ(goodsWithDifference(summary, true), QStringList{QStringLiteral("G1")});

    d.add({"cj", "CJ1", "2024-03-01", "G1", 12, 10, 0, 12, 10, "C1"});
    d.add({"xs", "XS1", "2024-03-02", "G1", 20, 2, 10, 12, 8, "C1"});
    d.add({"cj", "CJ2", "2024-03-01", "G1", 8, 10, 0, 8, 10, "C2"});
    d.add({"xs", "XS2", "2024-03-02", "G1", 20, 2, 10, 8, 8, "C2"});
    d.add({"xs", "XS3", "2024-03-02", "G2", 20, 2, 10, 8, 8, "C2"});   // not among the goods checked
    EXPECT_TRUE(checkDifferences(d.dm(), d.state, d.march("C2"), {QStringLiteral("G1")}, kNoBackup).done);
    EXPECT_EQ(d.ledger("XS1", "gl_cbj") + u' ' + d.ledger("XS2", "gl_cbj"), u"10 8");
    checkDifferences(d.dm(), d.state, d.march("-1"), {QStringLiteral("G1")}, kNoBackup);
    EXPECT_EQ(d.ledger("XS1", "gl_cbj") + u' ' + d.ledger("XS2", "gl_cbj") + u' ' + d.ledger("XS3", "gl_cbj"),
              u"12 8 10");
}

TEST(CostResync, ABackDatedReceiptLeavesNoDifferenceAfterTheResync)
{
    // Two warehouses; in C1 a sale was posted before a receipt back-dated ahead of it, and a
    // count lowered the stock afterwards.
    ResyncDb d;
    d.add({"qc", "QC1", "2024-02-01", "G1", 10, 10, 0, 10, 10, "C1"});
    d.add({"qc", "QC2", "2024-02-01", "G1", 10, 5, 0, 10, 5, "C2"});
    d.add({"xs", "XS1", "2024-03-05", "G1", 30, 4, 10, 10, 6, "C1"});
    d.add({"xs", "XS2", "2024-03-06", "G1", 30, 1, 10, 10, 4, "C2"});
    d.add({"pd", "PD1", "2024-03-07", "G1", 15, -1, 0, 10, 5, "C1"});
    const std::int64_t receipt = d.add({"cj", "CJ1", "2024-03-01", "G1", 20, 10, 0, 20, 20, "C1"});
    posting::recalcMovingAvgCost(d.dm(), d.state, receipt);

    StockFlowFilter f;
    f.from = QDate(2024, 3, 1);
    f.to = QDate(2024, 3, 31);
    f.byCost = true;
    f.operatorName = d.state.curOperatorName;
    buildStockFlowSummary(d.dm(), f);
    db::Dataset& rows = d.dm().query(stockFlowSummary().dataset);
    ASSERT_EQ(rows.recordCount(), 1);
    EXPECT_GT(std::abs(rows.fieldByName(u"ceje").asFloat()), 1);

    checkDifferences(d.dm(), d.state, d.march(), goodsWithDifference(rows, false), kNoBackup);
    buildStockFlowSummary(d.dm(), f);
    EXPECT_LE(std::abs(d.dm().query(stockFlowSummary().dataset).fieldByName(u"ceje").asFloat()), 1);
    EXPECT_EQ(d.ledger("XS1", "gl_cbj"), u"15");
}
