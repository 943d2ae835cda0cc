/*
 * Builds a small set of books around a cut-off day and checks how shell::settle closes it: ledgers
 * shrink to opening rows holding the balance, settled documents go, and their totals move to a
 * yearly history. SetUp writes rows before, on and after the day, then computes the running stock
 * figures that settlement relies on. The tests compare snapshots taken before and after, either of
 * the later rows, which must not change, or of all tables. The failure test needs the whole run to
 * be undone when its progress callback throws.
 */
#include "shell/settlement.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "posting/moving_average.h"
#include "tests/support/test_db.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using testing_support::TestDatabase;

const QDate kCut(2023, 12, 31);
// The last second of the cut-off day. A bare date of that day falls at or before it and the next
// day after it, so one comparison splits the rows.
const QString kBound = QStringLiteral("2023-12-31 23:59:59");

// The same rounding serves the first cost run and the one after settlement; with different
// decimals the later rows could differ for that reason alone.
common::RunState settings()
{
    common::RunState s;
    s.amountDecimals = 2;
    s.quantityDecimals = 2;
    s.totalDecimals = 2;
    return s;
}

// Documents and ledger rows before, on and after the cut-off day.
class Settlement : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* g : {"P1", "P2"}) {
            dm.execSql(QStringLiteral("insert into jxc_goods (g_sn, g_name, dw_name) values (?, ?, '个')"),
                       {QString::fromLatin1(g), QString::fromLatin1(g)});
            dm.execSql(QStringLiteral("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_xssl, kc_cbj) values (?, '100001', 0, 0, 0, 0)"),
                       {QString::fromLatin1(g)});
        }
        // Insertion order matters: among rows of the same day the higher id is the later one. P1
        // has two rows on the cut-off day, and the second, keptP1, is the one that should remain.
        firstP1 = ledger("cj", "2023-06-01", "P1", 10, 50);
        ledger("xs", "2023-12-31", "P1", 4, 0);
        keptP1 = ledger("cj", "2023-12-31", "P1", 10, 80);
        ledger("xs", "2024-01-05", "P1", 3, 0);
        ledger("cj", "2024-02-01", "P1", 5, 45);
        keptP2 = ledger("cj", "2023-03-01", "P2", 7, 21);
        ledger("xs", "2024-03-01", "P2", 2, 0);
        // The rows go in without running figures. Each run starts at a product's first row, so the
        // balances exist before any test reads or settles them.
        posting::recalcMovingAvgCost(dm, settings(), firstP1);
        posting::recalcMovingAvgCost(dm, settings(), keptP2);

        party("kh", "100001", "2023-05-01", 100);
        party("kh", "100001", "2023-12-20", 0);      // settled to zero: no carried row
        party("kh", "100002", "2023-11-01", 30);
        party("kh", "100002", "2023-12-31", 50);
        party("ghs", "100002", "2023-12-31", 20);    // the same code on the other side
        party("kh", "100002", "2024-01-10", 70);

        cash("现金", "2023-10-01", "1", 100);
        cash("现金", "2023-12-31", "1", 150);
        cash("现金", "2023-12-31", "0", 999);        // pending: goes
        cash("银行", "2023-08-01", "1", 500);
        cash("现金", "2024-01-03", "1", 170);

        invoice("2023-07-01", true, 40);
        // The newest approved balance is 60. The unapproved 99 is later and would win if approval
        // were ignored.
        invoice("2023-12-01", true, 60);
        invoice("2023-12-15", false, 99);

        // Lines of 2 and 3 make the quantity 5 in the history; XS2 lies one day past the cut-off
        // and must stay with its single line.
        sale("XS1", "2023-12-31", {2, 3}, 100);
        sale("XS2", "2024-01-01", {1}, 20);
        dm.execSql(QStringLiteral("insert into jxc_jhd (j_sn, j_jhrq, j_yfje, j_status) values ('CJ1', '2023-11-11', 50, 1)"));
        dm.execSql(QStringLiteral("insert into jxc_jhsp (j_sn, g_sn, jh_sl) values ('CJ1', 'P1', 10)"));
        dm.execSql(QStringLiteral("insert into jxc_kcpd (gl_djh, pd_sl, kc_sl, pd_rq, pd_status) values ('PD1', 5, 4, '2023-12-01', 1)"));
        dm.execSql(QStringLiteral("insert into jxc_yyfy (gl_djh, fy_rq, fy_je, fy_flag) values ('FY1', '2023-06-01', 30, '1')"));
        dm.execSql(QStringLiteral("insert into jxc_log (log_time, a_name, log_note) values ('2023-05-05 10:00:00', 'admin', 'old')"));
        dm.execSql(QStringLiteral("insert into jxc_log (log_time, a_name, log_note) values ('2024-01-02 10:00:00', 'admin', 'new')"));
    }

    // Returns the id of the new row, read right after the insert. The unit price is derived, 50 /
    // 10 = 5 for the first row, and is 0 for a zero quantity to avoid dividing by it.
    std::int64_t ledger(const char* flag, const char* date, const char* product, double quantity, double amount)
    {
        dm.execSql(QStringLiteral("insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, ck_sn, gl_sl, gl_je, gl_zje, gl_dj) "
                                  "values (?, 'D', ?, ?, '100001', ?, ?, ?, ?)"),
                   {QString::fromLatin1(flag), QString::fromLatin1(date), QString::fromLatin1(product), quantity, amount,
                    amount, quantity > 0 ? amount / quantity : 0.0});
        return dm.ADOConn.lastInsertId();
    }
    // The row's own amount is always 1, different from the balances used. When a carried row shows
    // its balance in k_yfje, settlement must have written it there; cash() and invoice() use the
    // same device.
    void party(const char* type, const char* code, const char* date, double balance)
    {
        dm.execSql(QStringLiteral("insert into jxc_ysyfk (gl_djh, k_rq, k_type, k_ghskh, k_yfje, k_sfje, k_ljje) "
                                  "values ('D', ?, ?, ?, 1, 0, ?)"),
                   {QString::fromLatin1(date), QString::fromLatin1(type), QString::fromLatin1(code), balance});
    }
    void cash(const QString& account, const char* date, const char* approved, double balance)
    {
        dm.execSql(QStringLiteral("insert into jxc_xjyh (xj_rq, gl_djh, xj_je, xj_ljje, xj_chk, xj_kmmc, ghs_name) "
                                  "values (?, 'D', 1, ?, ?, ?, 'x')"),
                   {QString::fromLatin1(date), balance, QString::fromLatin1(approved), account});
    }
    void invoice(const char* date, bool approved, double balance)
    {
        dm.execSql(QStringLiteral("insert into jxc_fpdjb (gl_djh, fp_rq, fp_type, fp_ghskh, fp_check, fp_yfje, fp_ljje) "
                                  "values ('D', ?, 'ghs', '100001', ?, 1, ?)"),
                   {QString::fromLatin1(date), approved, balance});
    }
    void sale(const char* number, const char* date, std::initializer_list<double> quantities, double amount)
    {
        dm.execSql(QStringLiteral("insert into jxc_lsxsd (gl_djh, ls_xsrq, ls_yfje, ls_status) values (?, ?, ?, 1)"),
                   {QString::fromLatin1(number), QString::fromLatin1(date), amount});
        for (double q : quantities)
            dm.execSql(QStringLiteral("insert into jxc_lsxssp (gl_djh, g_sn, ls_sl) values (?, 'P1', ?)"),
                       {QString::fromLatin1(number), q});
    }

    // The running figures of every ledger row after the cut-off.
    QString laterLedger()
    {
        QStringList rows;
        db::Statement st(dm.ADOConn, QStringLiteral(
            "select id, gl_sqsl, gl_sqje, gl_pjjj, gl_kc, gl_kczje from jxc_goodslist where gl_kdrq>? order by id"));
        st.bind({kBound});
        while (st.step()) {
            QStringList cells;
            // Six cells match the six selected columns. The id is among them, so a later row that
            // was deleted and inserted again would show as a change.
            for (int c = 0; c < 6; ++c)
                cells << st.value(c).toText();
            rows << cells.join(u'|');
        }
        return rows.join(u'\n');
    }

    // Rows and ids of every table the settlement touches.
    QString fingerprint()
    {
        QStringList parts;
        for (const char* table : {"jxc_goodslist", "jxc_ysyfk", "jxc_xjyh", "jxc_fpdjb", "jxc_lsxsd", "jxc_lsxssp", "jxc_jhd",
                              "jxc_jhsp", "jxc_kcpd", "jxc_nj", "jxc_log", "jxc_yyfy"})
            parts << rows(QStringLiteral("select count(*), coalesce(sum(id), 0) from %1").arg(QString::fromLatin1(table)));
        // Counts and id sums miss a row changed in place; this total catches a changed stock
        // quantity.
        parts << dm.getSqlValue(QStringLiteral("select sum(gl_sl) from jxc_goodslist"));
        return parts.join(u' ');
    }

    QString value(const QString& sql, const db::Params& params = {}) { return dm.getSqlValue(sql, params); }
    // Every row's cells joined by '|', rows by ',' (the engine's texts, the same on both).
    QString rows(const QString& sql, const db::Params& params = {})
    {
        // Without an order by in the statement the order of rows is up to the engine, so callers
        // expecting several rows add one.
        db::Statement st(dm.ADOConn, sql);
        st.bind(params);
        QStringList out;
        while (st.step()) {
            QStringList cells;
            for (int c = 0; c < st.columnCount(); ++c)
                cells << st.value(c).toText();
            out << cells.join(u'|');
        }
        return out.join(u',');
    }

    // Must stay above dm: members are initialised in the order of declaration, and dm refers into
    // this object.
    TestDatabase t{TestDatabase::Tables::All};
    db::TF_DataModule& dm = t.dm();
    std::int64_t firstP1 = 0, keptP1 = 0, keptP2 = 0;
};

TEST_F(Settlement, FoldsEveryLedgerToItsBalanceAtTheCutOff)
{
    // Taken before the settlement, as the expected values for the rows it may not touch and for
    // the balance it carries over.
    const QString before = laterLedger();
    const QString p1Balance = value(QStringLiteral("select gl_kc from jxc_goodslist where id=?"), {keptP1});
    // The folded ledgers keep their indexes.
    const QString indexes = testing_support::onServer()
                                ? QStringLiteral("select string_agg(indexdef, ',' order by indexname) from pg_indexes "
                                                 "where tablename in ('jxc_goodslist', 'jxc_ysyfk', 'jxc_xjyh', 'jxc_fpdjb')")
                                : QStringLiteral("select group_concat(sql, ',') from (select sql from sqlite_master where "
                                                 "type='index' and tbl_name in ('jxc_goodslist', 'jxc_ysyfk', 'jxc_xjyh', "
                                                 "'jxc_fpdjb') order by name)");
    // The definitions are joined in name order, so equal texts mean the same indexes with the same
    // columns.
    const QString indexesBefore = value(indexes);
    ASSERT_FALSE(shell::settledOnOrAfter(dm.ADOConn, kCut));
    // The first date is the cut-off, the second the day of the run; they come back below as
    // nj_year and nj_jsrq.
    shell::settle(dm.ADOConn, kCut, QDate(2024, 1, 15));
    EXPECT_EQ(value(indexes), indexesBefore);

    // Stock: one row per product up to the cut-off, the cut-off day's highest id, or the last
    // row months before; each an opening row holding its running balance.
    EXPECT_EQ(value(QStringLiteral("select count(*) from jxc_goodslist where gl_kdrq<=?"), {kBound}), u"2");
    EXPECT_EQ(rows(QStringLiteral("select gl_flag, gl_kdrq, gl_note from jxc_goodslist where id=?"), {keptP1}),
              u"qc|2023-12-31 23:59:59|数据结算结转");
    // This row's own quantity was 10; it now holds the balance, standing in for all the rows
    // folded into it.
    EXPECT_EQ(value(QStringLiteral("select gl_sl from jxc_goodslist where id=?"), {keptP1}), p1Balance);
    EXPECT_EQ(value(QStringLiteral("select count(*) from jxc_goodslist where id=? and gl_flag='qc'"), {keptP2}), u"1");
    // Re-running the costs from the carried rows changes nothing after the cut-off.
    posting::recalcMovingAvgCost(dm, settings(), keptP1);
    posting::recalcMovingAvgCost(dm, settings(), keptP2);
    // The later costs build on the opening rows, so this would fail if a row carried the right
    // quantity but a wrong amount.
    EXPECT_EQ(laterLedger(), before);

    // Parties: a zero balance carries nothing; each side of a code keeps its own row.
    EXPECT_EQ(value(QStringLiteral("select count(*) from jxc_ysyfk where k_ghskh='100001' and k_rq<=?"), {kBound}), u"0");
    EXPECT_EQ(rows(QStringLiteral("select k_yfje, k_ljje, k_djtxt from jxc_ysyfk where k_type='kh' and k_ghskh='100002' and k_rq<=?"),
                   {kBound}),
              u"50|50|数据结算结转");
    EXPECT_EQ(value(QStringLiteral("select k_ljje from jxc_ysyfk where k_type='ghs' and k_rq<=?"), {kBound}), u"20");
    // The balance after the cut-off keeps its 70; it is not rebuilt from the carried 50.
    EXPECT_EQ(value(QStringLiteral("select k_ljje from jxc_ysyfk where k_rq>?"), {kBound}), u"70");

    // Cash: one carried row per account, the pending row gone.
    EXPECT_EQ(rows(QStringLiteral("select xj_kmmc, xj_je from jxc_xjyh where xj_rq<=? and xj_kmmc in ('现金', '银行') order by xj_je"), {kBound}),
              u"现金|150,银行|500");
    EXPECT_EQ(value(QStringLiteral("select count(*) from jxc_xjyh where xj_rq>?"), {kBound}), u"1");

    // Invoices: the last approved row carries the balance.
    EXPECT_EQ(rows(QStringLiteral("select fp_yfje, fp_rq from jxc_fpdjb")), u"60|2023-12-31 23:59:59");

    // Documents: the cut-off day goes, the next day stays, lines with their headers.
    EXPECT_EQ(rows(QStringLiteral("select gl_djh from jxc_lsxsd")), u"XS2");
    // Both lines of XS1 went with their header, and the one left belongs to XS2.
    EXPECT_EQ(value(QStringLiteral("select count(*) from jxc_lsxssp")), u"1");
    EXPECT_EQ(value(QStringLiteral("select count(*) from jxc_jhsp")), u"0");
    EXPECT_EQ(rows(QStringLiteral("select log_note from jxc_log")), u"new");
    EXPECT_EQ(value(QStringLiteral("select count(*) from jxc_yyfy")), u"0");

    // History: one row per kind that had documents or quantity.
    EXPECT_EQ(rows(QStringLiteral("select nj_xm, nj_ds, nj_sl, nj_je from jxc_nj where nj_year='2023-12-31' and nj_jsrq='2024-01-15' order by id")),
              u"采购进货单|1|10|50,商品销售单|1|5|100,库存盘点单|1|5|4,费用及收入--费用|1|0|30");

    EXPECT_TRUE(shell::settledOnOrAfter(dm.ADOConn, kCut));
    // An earlier day counts as settled too, since its rows are already folded into the later
    // cut-off; the day after the cut-off is still open.
    EXPECT_TRUE(shell::settledOnOrAfter(dm.ADOConn, QDate(2023, 6, 30)));
    EXPECT_FALSE(shell::settledOnOrAfter(dm.ADOConn, QDate(2024, 1, 1)));

    // A second run for the same day finds only carried rows and leaves them as they are.
    const QString settled = fingerprint();
    // The day of the run differs on purpose: even so no second set of history rows may appear,
    // which the fingerprint would show as a higher count.
    shell::settle(dm.ADOConn, kCut, QDate(2024, 1, 16));
    EXPECT_EQ(fingerprint(), settled);
}

// Stops the settlement from inside its progress callback, close to the end, and expects the
// exception to come through with every table as before.
TEST_F(Settlement, AFailureHalfWayLeavesEveryTableAsItWas)
{
    const QString before = fingerprint();
    int reached = 0;
    EXPECT_THROW(shell::settle(dm.ADOConn, kCut, QDate(2024, 1, 15),
                               [&](int done, int steps) {
                                   reached = done;
                                   // Counted back from the total, so the stop stays near the end
                                   // if steps are added or removed.
                                   if (done == steps - 3)
                                       throw std::runtime_error("stopped");
                               }),
                 std::runtime_error);
    // Shows that many steps were reported before the stop; without it an unchanged fingerprint
    // could simply mean that nothing had been done.
    EXPECT_GT(reached, 20);
    EXPECT_EQ(fingerprint(), before);
}

// Needs no database, so it stands outside the fixture. The stamp has a two-digit year and
// zero-padded parts: 9:05:07 on 15 January 2024 gives 24_01_15_09_05_07.
TEST(SettlementBackup, TheFileCarriesTheSetNameTheMarkAndTheStamp)
{
    EXPECT_EQ(shell::settlementBackupFile(QStringLiteral("/p"), QStringLiteral("默认帐套"), QDateTime(QDate(2024, 1, 15), QTime(9, 5, 7))),
              u"/p/默认帐套(数据结算)24_01_15_09_05_07.DAT");
}

}  // namespace
