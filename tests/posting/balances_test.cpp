// Running balances of the party ledger, the invoice register and the cash journal after rows
// inserted in the middle.

#include "common/run_state.h"
#include "posting/balances.h"
#include "tests/posting/settings.h"
#include "tests/support/test_db.h"

#include <gtest/gtest.h>

using testing_support::TestDatabase;

namespace {

// The built-in customer and the built-in supplier share the code "100001".
const QString kParty = QStringLiteral("100001");

// Holds one party's ledger in a database of its own. Each row is inserted with a running balance
// of 0 and recomputed from its own date on, so a figure read back comes from the recompute and not
// from the insert.
struct PartyLedger {
    std::int64_t add(const QString& kind, const char* date, double opening, double owed, double paid)
    {
        t.dm().execSql(QStringLiteral(R"(
            insert into jxc_ysyfk (k_ghskh, k_type, k_rq, k_qcje, k_yfje, k_sfje, k_ljje)
            values (?, ?, ?, ?, ?, ?, 0))"),
                       {kParty, kind, date, opening, owed, paid});
        // Taken before the recompute gets to use the same connection, so that it is the id of the
        // row just inserted.
        const auto id = t.dm().ADOConn.lastInsertId();
        posting::recalcPartyBalances(t.dm(), kParty, kind, QString::fromUtf8(date));
        return id;
    }
    std::vector<double> balances(const QString& kind)
    {
        std::vector<double> out;
        // Sorted by id, so the values come in order of insertion and not of date. A back-dated row
        // therefore stands at the end of the expected lists, while its balance is the one of its
        // place by date.
        db::Dataset& q = t.dm().openSelectQuery(
            QStringLiteral("select k_ljje from jxc_ysyfk where k_type=? order by id"), {kind});
        for (q.first(); !q.eof(); q.next())
            out.push_back(q.fieldByName(u"k_ljje").asFloat());
        q.close();
        return out;
    }
    QString cached(const char* table, const char* column, const char* key)
    {
        // Table and column names cannot be bound as parameters, so they are put into the text;
        // only the party code is bound.
        return t.dm().getSqlValue(QStringLiteral("select %1 from %2 where %3=?").arg(column, table, key), {kParty});
    }
    TestDatabase t{TestDatabase::Tables::All};
};

}  // namespace

TEST(PartyBalances, RowsInsertedInTheMiddleCorrectEveryLaterRow)
{
    PartyLedger l;
    const QString kh = posting::kCustomerKind;
    // The opening amount starts the chain: 500, then 500 + 300 = 800, then 800 - 200 = 600.
    l.add(kh, "2022-08-01", 500, 0, 0);
    const auto owed = l.add(kh, "2022-08-10", 0, 300, 0);
    l.add(kh, "2022-08-20", 0, 0, 200);
    ASSERT_EQ(l.balances(kh), (std::vector<double>{500, 800, 600}));

    // By date the ledger now runs 500, 600, 900, 700. Read by id, the new 600 comes last.
    l.add(kh, "2022-08-05", 0, 100, 0);   // back-dated
    EXPECT_EQ(l.balances(kh), (std::vector<double>{500, 900, 700, 600}));
    // Rows of one day follow each other by id, so this payment comes after the 300 owed: 900 - 50
    // = 850, and the row of the 20th drops from 700 to 650.
    const auto sameDay = l.add(kh, "2022-08-10", 0, 0, 50);   // after the earlier row of its day
    EXPECT_EQ(l.balances(kh), (std::vector<double>{500, 900, 650, 600, 850}));
    // The cached balance is that of the last row by date, 650, not of the row inserted last, 850.
    EXPECT_EQ(l.cached("jxc_khxx", "kh_lwje", "kh_sn"), QStringLiteral("650"));

    // The supplier of the same code keeps a balance of its own.
    l.add(posting::kSupplierKind, "2022-08-07", 0, 1000, 0);
    EXPECT_EQ(l.balances(posting::kSupplierKind), (std::vector<double>{1000}));
    EXPECT_EQ(l.cached("jxc_ghsxx", "ghs_lwje", "ghs_sn"), QStringLiteral("1000"));
    EXPECT_EQ(l.balances(kh).back(), 850);

    // With id 0 the whole day counts, the payment of 50 included.
    EXPECT_EQ(posting::getPartyBalanceAt(l.t.dm(), kParty, kh, 0, QStringLiteral("2022-08-10")), 850);
    // With a row's id the balance is the one before that row, so the payment of the same day is
    // left out.
    EXPECT_EQ(posting::getPartyBalanceAt(l.t.dm(), kParty, kh, sameDay, QStringLiteral("2022-08-10")), 900);
    // Rows with a higher id are left out too. The row of the 5th was inserted after this one, so
    // its 600 does not count and the opening 500 remains.
    EXPECT_EQ(posting::getPartyBalanceAt(l.t.dm(), kParty, kh, owed, QStringLiteral("2022-08-30")), 500);
    EXPECT_EQ(posting::getPartyBalanceAt(l.t.dm(), kParty, kh, 0, QStringLiteral("2022-07-31")), 0);
}

TEST(PartyBalances, RecomputeAfterTheLastRowSetsTheCachedBalance)
{
    PartyLedger l;
    l.add(posting::kCustomerKind, "2022-08-01", 0, 100.125, 0);
    // Spoils the cached value. The recompute then starts after the last row and finds no row to
    // rewrite, but still has to restore the cache from the ledger.
    l.t.dm().execSql(QStringLiteral("update jxc_khxx set kh_lwje=0"));
    posting::recalcPartyBalances(l.t.dm(), kParty, posting::kCustomerKind, QStringLiteral("2022-09-01"));
    EXPECT_EQ(l.cached("jxc_khxx", "kh_lwje", "kh_sn"), QStringLiteral("100.125"));

    common::RunState state = posting_tests::newDatabaseSettings();
    // The cache keeps 100.125 in full, and rounding happens on reading. The amount is an exact
    // binary fraction, hence a true tie, and it goes up to 100.13.
    EXPECT_EQ(posting::getPartyLatestBalance(l.t.dm(), state, kParty, posting::kCustomerKind), 100.13);
    state.totalDecimals = 0;
    EXPECT_EQ(posting::getPartyLatestBalance(l.t.dm(), state, kParty, posting::kCustomerKind), 100);
    EXPECT_EQ(posting::getPartyLatestBalance(l.t.dm(), state, kParty, posting::kSupplierKind), 0);
}

TEST(InvoiceBalances, OnlyApprovedRowsCountAndAreRewritten)
{
    TestDatabase t(TestDatabase::Tables::All);
    // The 999 marks a balance nobody has computed. A pending row has to keep it, while an approved
    // one must lose it.
    auto add = [&](const char* date, double owed, double invoiced, bool approved) {
        t.dm().execSql(QStringLiteral(R"(
            insert into jxc_fpdjb (fp_ghskh, fp_type, fp_rq, fp_qcje, fp_yfje, fp_kpje, fp_check, fp_ljje)
            values (?, 'ghs', ?, 0, ?, ?, ?, 999))"),
                       {kParty, date, owed, invoiced, approved ? 1 : 0});
        posting::recalcInvoiceBalances(t.dm(), kParty, posting::kSupplierKind, QString::fromUtf8(date));
    };
    auto balances = [&] {
        return t.dm().getSqlValue(QStringLiteral("select group_concat(fp_ljje, ' ') from "
                                                 "(select fp_ljje from jxc_fpdjb order by id) s"));
    };
    add("2022-08-01", 100, 0, true);
    add("2022-08-03", 50, 0, false);
    add("2022-08-05", 0, 30, true);
    ASSERT_EQ(balances(), QStringLiteral("100.0 999.0 70.0"));
    // The row gets 100 + 20 = 120 and the approved row of the 5th becomes 120 - 30 = 90. The
    // pending row between them neither adds its 50 nor changes.
    add("2022-08-02", 20, 0, true);   // back-dated
    EXPECT_EQ(balances(), QStringLiteral("100.0 999.0 90.0 120.0"));
    // The nearest row before the 4th is the pending one of the 3rd; it is passed over for the 120
    // of the 2nd.
    EXPECT_EQ(posting::getInvoiceBalanceAt(t.dm(), kParty, posting::kSupplierKind, 0, QStringLiteral("2022-08-04")),
              120);
}

TEST(CashBalances, PendingRowsAreSkipped)
{
    TestDatabase t(TestDatabase::Tables::All);
    const QString account = QStringLiteral("测试账户");
    // Here 555 plays the part of the uncomputed balance, and the approval mark is bound as text.
    auto add = [&](const char* date, double amount, const char* approved) {
        t.dm().execSql(QStringLiteral(R"(
            insert into jxc_xjyh (xj_kmmc, xj_rq, xj_je, xj_chk, xj_ljje) values (?, ?, ?, ?, 555))"),
                       {account, date, amount, approved});
        posting::recalcAccountBalances(t.dm(), account, QString::fromUtf8(date));
    };
    auto balances = [&] {
        return t.dm().getSqlValue(QStringLiteral("select group_concat(xj_ljje, ' ') from "
                                                 "(select xj_ljje from jxc_xjyh where xj_kmmc=? order by id) s"),
                                  {account});
    };
    add("2022-08-01", 100, "1");
    add("2022-08-02", -30, "0");
    add("2022-08-03", -20, "1");
    ASSERT_EQ(balances(), QStringLiteral("100.0 555.0 80.0"));
    // Gives 100 + 5 = 105, and the row of the 3rd follows with 105 - 20 = 85. The pending -30
    // stays out of both.
    add("2022-08-01", 5, "1");   // same day as the first row, after it
    EXPECT_EQ(balances(), QStringLiteral("100.0 555.0 85.0 105.0"));
    // The latest balance goes by date, so it is 85 and not the 105 of the row inserted last.
    EXPECT_EQ(posting::getAccountLatestBalance(t.dm(), account), 85);
    EXPECT_EQ(posting::getAccountLatestBalance(t.dm(), QStringLiteral("现金")), 0);
}
