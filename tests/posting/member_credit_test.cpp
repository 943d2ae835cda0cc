// The member side of a till sale or return: points, stored value, visits, spend, class and
// the gift instalments a purchase releases; and taking it all back.

#include "posting/member_credit.h"
#include "tests/posting/ledger_fixture.h"

#include <gtest/gtest.h>

using namespace posting_tests;
using posting::MemberSaleMode;

namespace {

const QString kMember = QStringLiteral("M1");
const QString kSaleNo = QStringLiteral("XS22082810001");

// The amount is the total of the line, not a unit price: three G3 for 30 are written {"G3", 3,
// 30}. A return gives quantity and amount with a minus sign.
struct TillLine {
    const char* product;
    double quantity;
    double amount;
};

// G1 ordinary goods, G2 special-price goods, G3 special-points goods earning 5 points a unit.
void addGoods(Store& s)
{
    s.dm().execSql(QStringLiteral(R"(
        insert into jxc_goods (g_sn, g_name, g_tjsp, g_tssp, g_tsjf) values
            ('G1', '血压计', 0, 0, 0), ('G2', '特价体温计', 1, 0, 0), ('G3', '积分血糖仪', 0, 1, 5))"));
    // D1 gives 5 back for each full 100 and D2 gives 1 for each full 10. A due of 250 under D1
    // therefore returns 10, and a return of 95 under D2 takes 9 away.
    s.dm().execSql(QStringLiteral(R"(
        insert into jxc_hyyh (hh_sn, hh_name, hh_yh2, hh_yh3) values ('D1', '满百返五', 100, 5), ('D2', '满十返一', 10, 1))"));
}

// The defaults keep other rules out of a case: a January birthday is far from the August sale, and
// discount 100001 yields no cash back in the cases that use it.
struct MemberStart {
    double points = 0;
    double spend = 0;
    int visits = 0;
    double storedValue = 200;
    double remainder = 0;
    const char* discount = "100001";
    const char* birthday = "1990-01-15";
};

// The points fill both the current and the lifetime total. The class has to agree with them,
// 100001 at 0 and 100002 above, because the cancelling tests compare the class as well with the
// text taken before the posting.
void addMember(Store& s, const MemberStart& m)
{
    s.dm().execSql(QStringLiteral(R"(
        insert into jxc_hyxx (hy_sn, hy_bh, hy_name, hl_sn, hh_sn, hy_jf, hy_zjf, hy_zhje, hy_ye, hy_zje, hy_cs, hy_sj,
                              hy_sr)
        values (?, '0001', '会员', ?, ?, ?, ?, ?, ?, ?, ?, 1, ?))"),
                   {kMember, m.points > 0 ? "100002" : "100001", m.discount, m.points, m.points, m.storedValue,
                    m.remainder, m.spend, m.visits, m.birthday});
}

// The due amount is stored as the paid amount too, and storedValue is the part of it taken from
// the member's balance, not an extra. Callers keep the line amounts adding up to the due amount.
// The fixed date decides whether the birthday and multiple-points periods apply and which gift
// instalments are due.
void tillDocument(Store& s, const QString& number, double due, double storedValue, const std::vector<TillLine>& lines)
{
    s.dm().execSql(QStringLiteral(R"(
        insert into jxc_posxsd (gl_djh, hy_sn, pos_xsrq, pos_yfje, pos_sfje, pos_czk) values (?, ?, ?, ?, ?, ?))"),
                   {number, kMember, QStringLiteral("2022-08-28 10:00:00"), due, due, storedValue});
    for (const TillLine& l : lines) {
        s.dm().execSql(QStringLiteral("insert into jxc_posxssp (gl_djh, g_sn, pos_sl, pos_zje) values (?, ?, ?, ?)"),
                       {number, l.product, l.quantity, l.amount});
    }
}

// Points, lifetime points, spend, visits, stored value, remainder, class.
QString member(Store& s)
{
    // The column order here is the order of the cells in the expected texts, so a change means
    // rewriting those as well.
    db::Statement q(s.dm().ADOConn, QStringLiteral(
        "select hy_jf, hy_zjf, hy_zje, hy_cs, hy_zhje, hy_ye, hl_sn from jxc_hyxx where hy_sn=?"));
    q.bind({kMember});
    QStringList cells;
    // A member that is not found gives an empty text, which matches none of the expected ones.
    if (q.step()) {
        for (int i = 0; i < q.columnCount(); ++i)
            cells << q.value(i).toText();
    }
    return cells.join(u' ');
}

// The points, the member's points after it and the cash back of the till document.
QString till(Store& s, const QString& number)
{
    db::Statement q(s.dm().ADOConn, QStringLiteral("select pos_bcjf, pos_zjf, pos_jfye from jxc_posxsd where gl_djh=?"));
    q.bind({number});
    QStringList cells;
    if (q.step()) {
        for (int i = 0; i < q.columnCount(); ++i)
            cells << q.value(i).toText();
    }
    return cells.join(u' ');
}

// The two expected texts are compared whole, in the cell order of member() and till(). The rules
// are a plain function pointer, so a lambda given here cannot capture anything.
struct SaleCase {
    const char* name;
    void (*rules)(common::RunState&);
    double due;
    double storedValue;
    std::vector<TillLine> lines;
    MemberStart start;
    const char* member;   // after the sale
    const char* till;
};

// Only full tens earn, so 95 gives 9 points. With pointsRule 1 the part paid from stored value
// earns as well.
void tenPerPoint(common::RunState& s)
{
    s.amountPerPoint = 10;
    s.pointsRule = 1;
}

// Special-points goods earn by quantity instead of amount: 3 x 5 for G3 plus 6 for the 65 of G1
// makes 21. Without points rules only that part remains, 2 x 5 = 10. Cash back goes into the
// stored value, 200 + 10 = 210.
const SaleCase kSales[] = {
    {"cash", tenPerPoint, 95, 0, {{"G1", 1, 95}}, {}, "9 9 95 1 200 0 100002", "9 9 0"},
    {"remainder carried",
     [](common::RunState& s) {
         tenPerPoint(s);
         // The 8 left over earlier joins the new spend: 8 + 95 = 103 gives 10 points and leaves 3.
         s.carryPointRemainder = true;
     },
     95, 0, {{"G1", 1, 95}}, {.spend = 8, .remainder = 8}, "10 10 103 1 200 3 100002", "10 10 0"},
    {"stored value", tenPerPoint, 95, 95, {{"G1", 1, 95}}, {}, "9 9 95 1 105 0 100002", "9 9 0"},
    {"mixed payment, points at top-up",
     [](common::RunState& s) {
         tenPerPoint(s);
         // The part paid from stored value earns nothing here: 95 - 50 = 45 gives 4 points.
         s.pointsRule = 0;
     },
     95, 50, {{"G1", 1, 95}}, {}, "4 4 95 1 150 0 100002", "4 4 0"},
    // No points from spend, yet the visit, the spend and the stored value are recorded.
    {"special-price goods earn nothing", tenPerPoint, 95, 20, {{"G2", 1, 95}}, {}, "0 0 95 1 180 0 100001", "0 0 0"},
    {"special-points goods", tenPerPoint, 95, 0, {{"G3", 3, 30}, {"G1", 1, 65}}, {}, "21 21 95 1 200 0 100002",
     "21 21 0"},
    {"birthday two days later, not the multiple",
     [](common::RunState& s) {
         tenPerPoint(s);
         s.birthdayPointsMode = 1;
         s.birthdayPointsDays = 3;
         // Both periods cover the sale, but the factors are not combined: 9 x 2 = 18, neither 27
         // nor 54.
         s.birthdayPointsFactor = 2;
         s.multiPointsFactor = 3;
         s.multiPointsFrom = QStringLiteral("2022-08-01");
         s.multiPointsTo = QStringLiteral("2022-08-31");
     },
     95, 0, {{"G1", 1, 95}}, {.birthday = "1990-08-30"}, "18 18 95 1 200 0 100002", "18 18 0"},
    {"multiple points",
     [](common::RunState& s) {
         tenPerPoint(s);
         s.multiPointsFactor = 3;
         s.multiPointsFrom = QStringLiteral("2022-08-01");
         s.multiPointsTo = QStringLiteral("2022-08-31");
     },
     95, 0, {{"G1", 1, 95}}, {}, "27 27 95 1 200 0 100002", "27 27 0"},
    {"cash back", tenPerPoint, 250, 0, {{"G1", 1, 250}}, {.discount = "D1"}, "25 25 250 1 210 0 100002",
     "25 25 10"},
    {"no points rules", [](common::RunState&) {}, 95, 30, {{"G3", 2, 20}, {"G1", 1, 75}}, {},
     "10 10 95 1 170 0 100002", "10 10 0"},
};

}  // namespace

TEST(MemberCredit, SaleCreditsTheMemberAndCancellingTakesItBack)
{
    for (const SaleCase& c : kSales) {
        SCOPED_TRACE(c.name);
        Store s;
        addGoods(s);
        addMember(s, c.start);
        c.rules(s.state);
        tillDocument(s, kSaleNo, c.due, c.storedValue, c.lines);
        // Taken after the document is written and before it is posted, so it is the state that
        // cancelling must restore, class and remainder included.
        const QString before = member(s);

        posting::postPosMemberSale(s.dm(), s.state, kSaleNo, kMember, MemberSaleMode::Sale);
        EXPECT_EQ(member(s), QString::fromUtf8(c.member));
        EXPECT_EQ(till(s, kSaleNo), QString::fromUtf8(c.till));

        posting::postPosMemberSale(s.dm(), s.state, kSaleNo, kMember, MemberSaleMode::CancelSale);
        EXPECT_EQ(member(s), before);
    }
}

// The 9.5 points of the return are cut towards zero, so 9 are taken: 20 - 9 = 11. Spend falls to
// 405, visits to 4, and the cash back of 9 leaves the stored value at 191.
TEST(MemberCredit, ReturnTakesPointsSpendAndCashBackAway)
{
    Store s;
    addGoods(s);
    addMember(s, {.points = 20, .spend = 500, .visits = 5, .discount = "D2"});
    tenPerPoint(s.state);
    const QString number = QStringLiteral("XT22082810001");
    tillDocument(s, number, -95, 0, {{"G1", -1, -95}});
    const QString before = member(s);

    posting::postPosMemberSale(s.dm(), s.state, number, kMember, MemberSaleMode::Return);
    EXPECT_EQ(member(s), QStringLiteral("11 11 405 4 191 0 100002"));
    EXPECT_EQ(till(s, number), QStringLiteral("-9 11 -9"));

    posting::postPosMemberSale(s.dm(), s.state, number, kMember, MemberSaleMode::CancelReturn);
    EXPECT_EQ(member(s), before);
}

// An instalment is due when the top-up was last served in an earlier month (hs_zsfs 2) or on an
// earlier day (hs_zsfs 4). It pays hs_myje and lowers hs_zsje by the same amount.
TEST(MemberCredit, PurchaseReleasesEveryDueGiftInstalmentOncePerPeriod)
{
    Store s;
    addGoods(s);
    addMember(s, {});
    tenPerPoint(s.state);
    // Two monthly top-ups last served in July, one daily top-up served yesterday, and a
    // monthly one already served this month.
    s.dm().execSql(QStringLiteral(R"(
        insert into jxc_hyxf (gl_djh, hy_sn, xf_rq, xf_je, xf_zsrq, hs_zsfs, hs_myje, hs_zsje) values
            ('XF22071510001', 'M1', '2022-07-15', 1000, '2022-07-15', 2, 30, 300),
            ('XF22072810001', 'M1', '2022-07-28', 500, '2022-07-28', 2, 20, 100),
            ('XF22080110001', 'M1', '2022-08-01', 300, '2022-08-27', 4, 2, 10),
            ('XF22080210001', 'M1', '2022-08-02', 300, '2022-08-02', 2, 10, 50))"));
    tillDocument(s, kSaleNo, 95, 0, {{"G1", 1, 95}});
    const Snapshot before = ledgerSnapshot(s.dm());

    posting::postPosMemberSale(s.dm(), s.state, kSaleNo, kMember, MemberSaleMode::Sale);
    QStringList payouts;
    {
        db::Statement q(s.dm().ADOConn, QStringLiteral(
            "select gl_djh, xf_je, hs_zsfs, xf_zt, xf_note, xf_zsrq from jxc_hyxf where hs_zsfs<0 order by id"));
        while (q.step()) {
            QStringList cells;
            for (int i = 0; i < q.columnCount(); ++i)
                cells << q.value(i).toText();
            payouts << cells.join(u' ');
        }
    }
    // A payout is a row of its own under the sale's number, with the kind negated, 2 becoming -2
    // and 4 becoming -4. That sign separates payouts from top-ups in the queries here.
    EXPECT_EQ(payouts, (QStringList{
                           "XS22082810001 30 -2 XS22082810001本月消费到账 XF22071510001该单据充值按月消费赠送，本次消费赠送：1个月 2022-08-28",
                           "XS22082810001 20 -2 XS22082810001本月消费到账 XF22072810001该单据充值按月消费赠送，本次消费赠送：1个月 2022-08-28",
                           "XS22082810001 2 -4 XS22082810001今天消费到账 XF22080110001该单据充值按天消费赠送，本次消费赠送：1天 2022-08-28",
                       }));
    // All three instalments go into the stored value, besides the 9 points.
    EXPECT_EQ(member(s), QStringLiteral("9 9 95 1 252 0 100002"));
    EXPECT_EQ(s.value(QStringLiteral("select pos_zftype from jxc_posxsd where gl_djh=?"), {kSaleNo}),
              QStringLiteral("1"));
    // 300 - 30, 100 - 20 and 10 - 2; the last top-up was already served in August and keeps its
    // 50. The database builds this text itself, hence 270.0 rather than 270.
    EXPECT_EQ(s.value(QStringLiteral("select group_concat(hs_zsje, ' ') from (select hs_zsje from jxc_hyxf "
                                     "where hs_zsfs>0 order by id) s")),
              QStringLiteral("270.0 80.0 8.0 50.0"));

    // A second sale the same day releases nothing more, and keeps the first one's instalments
    // should the first be cancelled.
    const QString second = QStringLiteral("XS22082810002");
    tillDocument(s, second, 10, 0, {{"G1", 1, 10}});
    posting::postPosMemberSale(s.dm(), s.state, second, kMember, MemberSaleMode::Sale);
    EXPECT_EQ(s.value(QStringLiteral("select count(*) from jxc_hyxf where hs_zsfs<0")), QStringLiteral("3"));
    posting::postPosMemberSale(s.dm(), s.state, second, kMember, MemberSaleMode::CancelSale);
    // With the second document gone, the first is again the member's only sale of the month and
    // day, which the cancelling below depends on.
    s.dm().execSql(QStringLiteral("delete from jxc_posxsd where gl_djh=?"), {second});
    s.dm().execSql(QStringLiteral("delete from jxc_posxssp where gl_djh=?"), {second});

    // Cancelling the member's only sale of the month and day takes the instalments back and
    // gives the top-ups their instalment to claim again.
    posting::postPosMemberSale(s.dm(), s.state, kSaleNo, kMember, MemberSaleMode::CancelSale);
    EXPECT_EQ(ledgerSnapshot(s.dm()), before);
    // Four dates also show that the payout rows are gone. A served top-up goes back to one period
    // before the sale, not to its former date: the first was served on 07-15 and now reads 07-28,
    // which still leaves August to claim.
    EXPECT_EQ(s.value(QStringLiteral("select group_concat(xf_zsrq, ' ') from (select xf_zsrq from jxc_hyxf order by id) s")),
              QStringLiteral("2022-07-28 2022-07-28 2022-08-27 2022-08-02"));
}

// The class does not simply rise with the points: a negative total and a very large one both get
// 100001, the class of 0 points.
TEST(MemberCredit, ClassOfAPointsTotal)
{
    Store s;
    EXPECT_EQ(posting::lookupMemberClass(s.dm(), 0), QStringLiteral("100001"));
    EXPECT_EQ(posting::lookupMemberClass(s.dm(), 5), QStringLiteral("100002"));
    EXPECT_EQ(posting::lookupMemberClass(s.dm(), -5), QStringLiteral("100001"));
    EXPECT_EQ(posting::lookupMemberClass(s.dm(), 1000000), QStringLiteral("100001"));
}
