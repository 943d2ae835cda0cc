/*
 * Checks that re-pricing past issues from the ledger's own cost changes the right rows and nothing
 * else. Each case writes rows straight into jxc_goodslist, with stale costs or missing averages
 * put in by hand, runs the resync and reads the columns back as text. The difference check feeds
 * on a stock flow summary: goodsWithDifference picks the goods and checkDifferences re-prices just
 * those. The last case runs a slow row-by-row version in a transaction that is undone, then
 * demands the same ledger from resyncIssueCosts. Row order matters throughout, because a cost
 * depends on the date and id of the row.
 */
#include "posting/moving_average.h"
#include "statistics/cost_resync.h"
#include "statistics/stock_flow.h"
#include "statistics/texts.h"
#include "tests/statistics/fixture.h"

#include <gtest/gtest.h>

using namespace statistics;
using statistics_tests::Db;

namespace {

// One ledger row as a case states it. The amounts are left out because add() derives them; stock
// and warehouse come last so that most rows can omit them.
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
    // Derives gl_je and gl_zje as price times quantity, gl_zcb as cost times quantity and gl_kczje
    // as stock times average. Nothing is checked or averaged here, so a row can be as inconsistent
    // as a case needs. gl_lr is stored as 0, so a different profit read later was written by the
    // code under test.
    std::int64_t add(const Row& r)
    {
        dm().execSql(QStringLiteral("insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, ck_sn, gl_dj, gl_sl, "
                                    "gl_je, gl_zje, gl_cbj, gl_zcb, gl_lr, gl_pjjj, gl_kc, gl_kczje) "
                                    "values (?, ?, ?, ?, '', ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?)"),
                     {QString::fromUtf8(r.flag), QString::fromUtf8(r.number), QString::fromUtf8(r.date),
                      QString::fromUtf8(r.goods), QString::fromUtf8(r.warehouse), r.price, r.qty, r.price * r.qty,
                      r.price * r.qty, r.cost, r.cost * r.qty, r.average, r.stock, r.stock * r.average});
        // The highest id is the new row's as long as ids grow with each insert; the back-dated
        // receipt is passed on to the averaging by this id.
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
    // The column list is spliced into the SQL, so it has to be a literal of the case; only the
    // document number is bound.
    QString ledger(const char* number, const char* columns)
    {
        return texts(QStringLiteral("select ") + QString::fromUtf8(columns) +
                         QStringLiteral(" from jxc_goodslist where gl_djh=?"),
                     {QString::fromUtf8(number)});
    }
    // Snapshot of the price, cost and average columns in id order. Two equal snapshots mean that
    // no row's money changed, which is how the refusal, rollback and equivalence checks compare
    // ledgers.
    QString all()
    {
        return texts(QStringLiteral(
            "select gl_djh, gl_dj, gl_je, gl_zje, gl_cbj, gl_zcb, gl_lr, gl_pjjj, gl_kczje from jxc_goodslist order by id"));
    }
    // "-1" stands for all warehouses; lines asks for the document lines to be rewritten along with
    // the ledger.
    ResyncRequest march(const char* warehouse = "-1", bool lines = false) const
    {
        return {QDate(2024, 3, 1), QString::fromUtf8(warehouse), lines};
    }
};

// An empty text means the backup succeeded; any other text stops the resync and becomes its
// message.
const BackupStep kNoBackup = [] { return QString(); };

}  // namespace

// The ledger cost is 12 from the March receipt on. XS1 goes from cost 10 to 12: total cost 2 * 12
// = 24, profit 40 - 24 = 16, while its selling price stays 20. LY1 carries its cost in gl_dj, so 7
// becomes 12 and the amounts follow. BY1 already has the right price and only gets its missing
// average, with a stock amount of 18 * 12 = 216.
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
    // The first run already brought the ledger row to 12, so these values show that the lines are
    // written even when the row itself needs no change: 12 each, 2 * 12 = 24.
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

    // A copy, so that d.state keeps the role that the later calls need.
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
    // The lines option is on because it is what reaches the dropped table. By then XS1 may already
    // hold cost 12, so an unchanged snapshot proves that one transaction spans all goods, not one
    // per goods.
    EXPECT_ANY_THROW(resyncIssueCosts(d.dm(), d.state, d.march("-1", true), kNoBackup));
    EXPECT_EQ(d.all(), before);
}

// The limit is strict and ignores the sign: 1.5 and -2.0 count, 1.0 and -1.0 do not. Goods
// 00000000 is left out in spite of its 5.0. With true as second argument only the current record
// is judged, so record 2 (G2, 1.0) gives an empty list and record 1 gives G1.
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
    // Limited to C2, only XS2 moves, from 10 to 8. The second run covers all warehouses and takes
    // XS1 to 12, while XS3 keeps 10 because G2 is not in the list.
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
    // Inserted last, so it has the highest id but an earlier date than the sale. The opening 10 at
    // 10 and these 10 at 20 average 300 / 20 = 15, yet XS1 still carries cost 10 until the resync.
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
    // Makes sure there is a difference to remove; otherwise the final check would pass without the
    // resync doing anything.
    EXPECT_GT(std::abs(rows.fieldByName(u"ceje").asFloat()), 1);

    checkDifferences(d.dm(), d.state, d.march(), goodsWithDifference(rows, false), kNoBackup);
    buildStockFlowSummary(d.dm(), f);
    EXPECT_LE(std::abs(d.dm().query(stockFlowSummary().dataset).fieldByName(u"ceje").asFloat()), 1);
    EXPECT_EQ(d.ledger("XS1", "gl_cbj"), u"15");
}

namespace {

// The re-pricing as it reads row by row: each row's cost asked of the ledger as it stands when
// the row is reached, and written back at once.
void repriceRowByRow(ResyncDb& d, const QDate& from)
{
    db::Dataset& pairs = d.dm().openSelectQuery(
        QStringLiteral("select distinct g_sn, ck_sn from jxc_goodslist where g_sn<>'00000000' and gl_kdrq>=? "
                       "order by g_sn, ck_sn"),
        {from.toString(Qt::ISODate)});
    // The keys are copied out first because the loop opens further queries on the same data
    // module.
    std::vector<std::pair<QString, QString>> keys;
    for (int r = 0; r < pairs.recordCount(); ++r)
        keys.emplace_back(pairs.text(r, 0), pairs.text(r, 1));
    for (const auto& [goods, warehouse] : keys) {
        // Date, then id, is the order in which rows are reached, so each write is in place before
        // the next row's lookup.
        db::Dataset& rows = d.dm().openSelectQuery(
            QStringLiteral("select id, gl_flag, gl_kdrq, gl_dj, gl_cbj, gl_pjjj from jxc_goodslist "
                           "where g_sn=? and ck_sn=? and gl_kdrq>=? order by gl_kdrq, id"),
            {goods, warehouse, from.toString(Qt::ISODate)});
        struct Reached {
            qint64 id;
            QString flag, date;
            double price, cost, average;
        };
        std::vector<Reached> reached;
        for (int r = 0; r < rows.recordCount(); ++r)
            reached.push_back({rows.text(r, 0).toLongLong(), rows.text(r, 1), rows.text(r, 2), rows.text(r, 3).toDouble(),
                               rows.text(r, 4).toDouble(), rows.text(r, 5).toDouble()});
        for (const Reached& row : reached) {
            if (!isResyncKind(row.flag))
                continue;
            // Sales and their returns hold the cost in gl_cbj beside the selling price; the other
            // kinds hold it in gl_dj, so their amounts change with it.
            const bool costGroup = row.flag == u"xs" || row.flag == u"xt";
            const double cost = posting::getLedgerCostPriceAt(d.dm(), d.state, goods, warehouse, row.date, row.id);
            // Compared at 8 decimals, the precision of the stored amounts, so floating-point noise
            // causes no write. A zero average is filled only when the cost already agrees; a row
            // with a stale cost gets the cost alone and keeps its zero average.
            if (db::roundTo(costGroup ? row.cost : row.price, 8) != db::roundTo(cost, 8))
                d.dm().execSql(costGroup ? QStringLiteral("update jxc_goodslist set gl_cbj=?, gl_zcb=round(gl_sl*?, 8), "
                                                          "gl_lr=round(gl_zje-gl_sl*?, 8) where id=?")
                                         : QStringLiteral("update jxc_goodslist set gl_dj=?, gl_zje=round(gl_sl*?, 8), "
                                                          "gl_je=round(gl_sl*?, 8) where id=?"),
                               {cost, cost, cost, row.id});
            else if (row.average == 0)
                d.dm().execSql(QStringLiteral("update jxc_goodslist set gl_pjjj=?, gl_kczje=round(gl_kc*?, 8) where id=?"),
                               {cost, cost, row.id});
        }
    }
}

}  // namespace

TEST(CostResync, OneWalkOverTheLedgerGivesWhatRowByRowLookupsGive)
{
    // Goods with openings, receipts, issues of every group, rows at a zero average or none,
    // several rows a day, rows before the start date, a goods at a fixed cost and one whose only
    // average is the stock's.
    ResyncDb d;
    d.exec("update jxc_goods set g_gdcbj='1', g_jj=7.5 where g_sn='G3'");
    d.exec("insert into jxc_kcsp (g_sn, ck_sn, kc_cbj) values ('G2', 'C2', 4.25)");
    const char* flags[] = {"qc", "cj", "xs", "bs", "by", "xt", "db", "ly", "hh", "pd", "jh", "pl"};
    const char* goods[] = {"G1", "G2", "G3"};
    const char* warehouses[] = {"C1", "C2"};
    // A fixed seed yields the same ledger on every run, so a mismatch can be reproduced. The
    // higher bits are used because the low bits of such a generator repeat quickly.
    unsigned seed = 75;
    const auto next = [&seed](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int i = 0; i < 240; ++i) {
        // Row keeps bare pointers, so number and date must be named variables that outlive the
        // call to add().
        const QByteArray number = "N" + QByteArray::number(i);
        // Days run from 20 February to 14 March, which puts rows on both sides of the start date.
        const QByteArray date = QDate(2024, 2, 20).addDays(static_cast<int>(next(24))).toString(Qt::ISODate).toUtf8();
        const bool noAverage = next(5) == 0;
        // Calls inside braces are evaluated left to right, so the random sequence maps to the same
        // fields with any compiler. Dividing by 3 gives costs without a finite decimal form, which
        // exercises the rounding.
        d.add({flags[next(std::size(flags))], number.constData(), date.constData(), goods[next(3)],
               1.0 + next(40) / 4.0, 1.0 + next(6), 1.0 + next(30) / 3.0, noAverage ? 0.0 : 2.0 + next(50) / 5.0,
               static_cast<double>(next(20)), warehouses[next(2)]});
    }
    // A first day without any average takes the next day's.
    d.add({"xs", "F1", "2024-03-02", "G1", 5, 1, 3, 0, 0, "C3"});
    d.add({"bs", "F2", "2024-03-02", "G1", 5, 1, 3, 0, 0, "C3"});
    d.add({"cj", "F3", "2024-03-04", "G1", 9, 1, 0, 9, 1, "C3"});
    // In SQL "and" binds tighter than "or", so this clears three groups: G2 in C2 entirely, every
    // seventh id, and the first day of C3. Zero and null averages thus both occur.
    d.exec("update jxc_goodslist set gl_pjjj=null where g_sn='G2' and ck_sn='C2' or id % 7 = 0 "
           "or ck_sn='C3' and gl_kdrq='2024-03-02'");
    const QDate from(2024, 3, 1);

    QString expected;
    {
        // Not committed, so leaving the block undoes the row-by-row changes and the resync starts
        // from the same ledger; the expected text is taken before that.
        db::Transaction tx(d.dm().ADOConn);
        repriceRowByRow(d, from);
        expected = d.all();
    }
    // Shows both that the changes were undone and that the row-by-row run had changed something,
    // without which a resync that did nothing would pass.
    EXPECT_NE(expected, d.all());
    resyncIssueCosts(d.dm(), d.state, {from, QStringLiteral("-1"), false}, kNoBackup);
    EXPECT_EQ(d.all(), expected);
}
