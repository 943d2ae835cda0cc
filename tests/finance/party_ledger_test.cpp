// The party ledger of a period: document list with opening rows, summary and detail over a few
// parties with rows before, in and after the period; the settle refusals, the recompute and
// the statement balance.

#include "finance/party_ledger.h"
#include "tests/common/print_fixture.h"
#include "tests/finance/fixture.h"

#include <gtest/gtest.h>

using namespace finance_tests;
using testing_support::insertRow;

namespace {

const QString kOther = QStringLiteral("K00002");

// Two customers around March 2024. 100001 has one row before, two in and one after the month, with
// balances 100, 150, 120, 130. K00002 has a single January row of 40. The March receivable of 50
// belongs to staff member 200002, the other rows to the default one.
struct Ledger : Db {
    Ledger()
    {
        insertRow(dm(), "jxc_khxx", {{"kh_sn", "K00002"}, {"kh_name", "乙客户"}, {"kh_forbid", 0}, {"ck_sn", "-1"}});
        insertRow(dm(), "jxc_user", {{"u_sn", "200002"}, {"u_name", "李经手"}, {"u_jy", 0}});
        row(kParty, "XS24021010001", "2024-02-10", "XS", 100, 0, kStaff);
        row(kParty, "YS24030510001", "2024-03-05", "YS", 50, 0, QStringLiteral("200002"));
        row(kParty, "SK24032010001", "2024-03-20", "SK", 0, 30, kStaff);
        row(kParty, "YS24040210001", "2024-04-02", "YS", 10, 0, kStaff);
        row(kOther, "YS24011510001", "2024-01-15", "YS", 40, 0, kStaff);
        // Goods of a sale that has no ledger row of its own. It appears in the detail query, which
        // also reads goods lines, and must not change any balance.
        insertRow(dm(), "jxc_goodslist", {{"gl_flag", "xs"}, {"gl_djh", "XS24031210001"}, {"gl_kdrq", "2024-03-12"},
                                          {"g_sn", "P001"}, {"g_name", "血压计"}, {"gl_sl", 2}, {"gl_zje", 80},
                                          {"ghs_sn", "100001"}, {"u_name", "默认员工"}});
    }
    // Writes a ledger row with zero balances and recomputes the party from before its first row,
    // so rows may be added out of date order. The kind also serves as the row's text, which the
    // document list is checked against.
    void row(const QString& party, const char* number, const char* date, const char* kind, double due, double paid,
             const QString& staff)
    {
        dm().execSql(QStringLiteral(R"(
            insert into jxc_ysyfk (gl_djh, k_rq, k_yfje, k_sfje, k_qcje, k_ljje, k_type, k_djlx, k_djtxt, k_ghskh, u_sn)
            values (?, ?, ?, ?, 0, 0, 'kh', ?, ?, ?, ?))"),
                     {QString::fromLatin1(number), QString::fromLatin1(date), due, paid, QString::fromLatin1(kind),
                      QString::fromLatin1(kind), party, staff});
        posting::recalcPartyBalances(dm(), party, QStringLiteral("kh"), QStringLiteral("2000-01-01"));
    }
    // Runs a query and keeps the named columns, one text per row, so a test does not depend on the
    // order or number of columns the query returns.
    QStringList list(const common::documents::Query& q, const QStringList& fields)
    {
        QStringList out;
        db::Dataset& ds = dm().openSelectQuery(q.first, q.second);
        for (int r = 0; r < ds.recordCount(); ++r) {
            QStringList cols;
            for (const QString& f : fields)
                cols << ds.text(r, ds.fieldIndex(f));
            out << cols.join(u' ');
        }
        ds.close();
        return out;
    }
    // The month most tests search. The row of 2 April lies beyond it, so a balance of 130 in a
    // result would mean the end date was ignored.
    finance::LedgerSearch march() const
    {
        finance::LedgerSearch s;
        s.from = QDate(2024, 3, 1);
        s.to = QDate(2024, 3, 31);
        return s;
    }
};

const finance::LedgerSide& kh = finance::receivableSide();

}  // namespace

TEST(PartyLedger, DocumentListOpensEachPartyWithItsBalance)
{
    Ledger d;
    const QStringList fields{QStringLiteral("k_ghskh"), QStringLiteral("k_djtxt"), QStringLiteral("k_qcje"),
                             QStringLiteral("k_ljje")};
    // The expected rows hold party, text, opening and running balance. With one staff member the
    // balance is still the party's own, 150, though the 100 before it came from someone else's
    // row.
    struct Case {
        const char* name;
        QString staff;
        bool hideZero;
        QStringList rows;
    } cases[] = {
        {"all staff", {}, false,
         {"100001 期初应收 100 100", "100001 YS 0 150", "100001 SK 0 120", "K00002 期初应收 40 40"}},
        {"one staff member drops the opening rows", QStringLiteral("200002"), false, {"100001 YS 0 150"}},
    };
    for (const Case& c : cases) {
        finance::LedgerSearch s = d.march();
        s.staff = c.staff;
        s.hideZero = c.hideZero;
        EXPECT_EQ(d.list(finance::ledgerDocumentQuery(kh, d.state, s), fields), c.rows) << c.name;
    }
    // A zero balance is hidden with the tick, its opening row too.
    d.row(kOther, "SK24011610001", "2024-01-16", "SK", 0, 40, kStaff);
    finance::LedgerSearch s = d.march();
    EXPECT_EQ(d.list(finance::ledgerDocumentQuery(kh, d.state, s), fields).size(), 4);
    s.hideZero = true;
    EXPECT_EQ(d.list(finance::ledgerDocumentQuery(kh, d.state, s), fields),
              (QStringList{"100001 期初应收 100 100", "100001 YS 0 150", "100001 SK 0 120"}));
}

TEST(PartyLedger, SummaryOpeningPeriodAndClosing)
{
    Ledger d;
    const QStringList fields{QStringLiteral("k_ghskh"), QStringLiteral("qcje"), QStringLiteral("yfje"),
                             QStringLiteral("sfje"), QStringLiteral("wfje")};
    finance::LedgerSearch s = d.march();
    // 100 + 50 - 30 = 120. K00002 has no movement in March, so it is left out until allParties is
    // set, and then shows 40 carried through unchanged.
    EXPECT_EQ(d.list(finance::ledgerSummaryQuery(kh, d.state, s), fields), QStringList{"100001 100 50 30 120"});
    s.allParties = true;
    EXPECT_EQ(d.list(finance::ledgerSummaryQuery(kh, d.state, s), fields),
              (QStringList{"100001 100 50 30 120", "K00002 40 0 0 40"}));
    s.staff = kStaff;   // a staff member: only his rows, no parties without rows
    // The default staff member keeps the opening of 100 but not the 50 handled by 200002, so the
    // closing is 100 + 0 - 30 = 70 and differs from the party's 120.
    EXPECT_EQ(d.list(finance::ledgerSummaryQuery(kh, d.state, s), fields), QStringList{"100001 100 0 30 70"});

    // The member's opening is taken on the latest earlier date he has a row, from the row of
    // greatest id on that date, whoever handled it.
    const QString member = QStringLiteral("200002");
    s.staff = member;
    // The member has no row before March, so his opening is 0 and the closing 0 + 50 = 50.
    EXPECT_EQ(d.list(finance::ledgerSummaryQuery(kh, d.state, s), fields), QStringList{"100001 0 50 0 50"});
    // Both rows fall on 10 January, the member's first and the other's second. The balance after
    // them is 5 - 2 = 3, so the opening is 3 and the closing 53. Swapping the two inserts would
    // give 5 and 55.
    d.row(kParty, "YS24011010001", "2024-01-10", "YS", 5, 0, member);
    d.row(kParty, "SK24011010001", "2024-01-10", "SK", 0, 2, kStaff);
    EXPECT_EQ(d.list(finance::ledgerSummaryQuery(kh, d.state, s), fields), QStringList{"100001 3 50 0 53"});
}

TEST(PartyLedger, DetailBetweenPreviousAndClosingRows)
{
    Ledger d;
    const QStringList fields{QStringLiteral("k_ghskh"), QStringLiteral("djlx"), QStringLiteral("gl_djh"),
                             QStringLiteral("gl_zje")};
    finance::LedgerSearch s = d.march();
    // The opening and closing rows carry balances in gl_zje and have no number, hence the two
    // blanks. Receipts are shown negative. The closing 120 comes from the ledger, so the lines
    // between, which include the goods of 80, need not add up to it.
    EXPECT_EQ(d.list(finance::ledgerDetailQuery(kh, d.state, s), fields),
              (QStringList{"100001 上期应收  100", "100001 应收款 YS24030510001 50", "100001 商品销售 XS24031210001 80",
                           "100001 收款 SK24032010001 -30", "100001 期末应收  120"}))
        << "the party without movement shows nothing";
    // Both code and name are given because the ledger rows of the fixture hold the staff code and
    // its goods row the name. The sale of the default member drops out, while the opening and
    // closing stay those of the party.
    s.staff = QStringLiteral("200002");
    s.staffName = QStringLiteral("李经手");
    EXPECT_EQ(d.list(finance::ledgerDetailQuery(kh, d.state, s), fields),
              (QStringList{"100001 上期应收  100", "100001 应收款 YS24030510001 50", "100001 期末应收  120"}));
}

TEST(PartyLedger, SettleRefusals)
{
    Ledger d;
    // Open on XS1: 100 - 60 - 10 - 20 = 10. On XS2 the discount uses up the rest: 100 - 60 - 40 =
    // 0. On the return XT1: 50 - 0 - 10 = 40.
    insertRow(d.dm(), "jxc_lsxsd", {{"gl_djh", "XS1"}, {"ls_yfje", 100}, {"ls_sfje", 60}, {"ls_yhje", 10}, {"ls_hkje", 20}});
    insertRow(d.dm(), "jxc_lsxsd", {{"gl_djh", "XS2"}, {"ls_yfje", 100}, {"ls_sfje", 60}, {"ls_yhje", 40}, {"ls_hkje", 0}});
    insertRow(d.dm(), "jxc_xsthd", {{"gl_djh", "XT1"}, {"th_yfje", 50}, {"th_sfje", 0}, {"th_hkje", 10}});
    const QString inList = QStringLiteral("收款只能在“单据表”进行！");
    const QString kind = QStringLiteral("只能对销售单或退货单进行收款！");
    const QString paid = QStringLiteral("该单据不欠款，不需要收款！");
    // Paid and due are the figures of the ledger row, checked apart from the document. XS1 at 100
    // of 100 is refused although the document has 10 open, and XS2 at 60 of 100 is refused because
    // the document has nothing open. XS9 does not exist and counts as paid. An empty text means
    // settling may go on.
    struct Case {
        bool documentView;
        const char* number;
        double paid, due;
        QString refusal;
    } cases[] = {
        {false, "XS1", 0, 100, inList},  {true, "YS1", 0, 100, kind},   {true, "XS1", 100, 100, paid},
        {true, "XS1", 60, 100, {}},      {true, "XS2", 60, 100, paid},  {true, "XS9", 0, 100, paid},
        {true, "XT1", 0, 0, paid},       {true, "XT1", 50, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(finance::ledgerSettleRefusal(d.dm(), kh, c.documentView, QString::fromLatin1(c.number), c.paid, c.due),
                  c.refusal)
            << c.number;
}

TEST(PartyLedger, RecomputeOnePartyFromTheStartAndStatementBalance)
{
    Ledger d;
    // Spoils every balance, so the figures below show exactly which rows each recompute touched.
    d.dm().execSql(QStringLiteral("update jxc_ysyfk set k_ljje=999"));
    // The February row lies before the start and keeps 999, and the chain goes on from it: 999 +
    // 50 = 1049, - 30 = 1019, + 10 = 1029. A start after a wrong balance therefore carries the
    // error forward.
    finance::recomputeLedger(d.dm(), kh, kParty, QStringLiteral("2024-03-01"));
    EXPECT_EQ(d.rows(QStringLiteral("select k_ljje from jxc_ysyfk where k_ghskh=? order by id"), {kParty}),
              (QStringList{"999", "1049", "1019", "1029"}))
        << "rows before the start keep their balance";
    EXPECT_EQ(d.value(QStringLiteral("select k_ljje from jxc_ysyfk where k_ghskh=?"), {kOther}), u"999");
    QStringList heard;
    // An empty party means all of them. With a start before the first row the spoiled 999 is no
    // longer carried in, and K00002 is back at 40.
    finance::recomputeLedger(d.dm(), kh, {}, QStringLiteral("2000-01-01"),
                             [&](int done, int total) { heard << QStringLiteral("%1/%2").arg(done).arg(total); });
    EXPECT_EQ(heard, (QStringList{"1/2", "2/2"})) << "every party, forbidden ones included, reported as done";
    EXPECT_EQ(d.value(QStringLiteral("select k_ljje from jxc_ysyfk where k_ghskh=?"), {kOther}), u"40");

    // Two rows on the latest date: the greater id wins.
    d.row(kParty, "SK24032010002", "2024-03-20", "SK", 0, 20, kStaff);
    // A date before the first row gives 0. An empty party adds up the parties' balances at that
    // date: 100 + 40 = 140 at the end of March, and 40 at the end of January, when 100001 has no
    // row yet.
    struct Case {
        QString party;
        QDate to;
        double balance;
    } cases[] = {{kParty, QDate(2024, 3, 31), 100}, {kParty, QDate(2024, 1, 1), 0}, {{}, QDate(2024, 3, 31), 140},
                 {{}, QDate(2024, 1, 31), 40}};
    for (const Case& c : cases)
        EXPECT_EQ(finance::statementBalance(d.dm(), QStringLiteral("kh"), c.party, c.to), c.balance)
            << c.party.toStdString() << c.to.toString().toStdString();
}
