/*
 * Checks the exchange of points for gifts against a test database, from the first pick to the
 * undo. A pick adds to a line in jxc_dhzp under a document number; confirming takes the points and
 * the stock and writes a header in jxc_dhd, a goods row and an expense row; undoing a line
 * reverses its share of these. The fixture seeds one warehouse, three gifts and one member, and
 * its pick and confirm helpers use the same fixed document number, so they work on the same lines.
 * The last test passes its own number to the confirmation, because there the number changes on the
 * way.
 */
#include "members/gift_exchange.h"
#include "tests/members/member_fixture.h"

#include "common/run_state.h"

#include <gtest/gtest.h>

using members_test::MemberFixture;

namespace {

struct ExchangeFixture : MemberFixture {
    ExchangeFixture()
    {
        state.curOperatorName = QStringLiteral("admin");
        dm().execSql(QStringLiteral("insert into jxc_ckxx (ck_sn,ck_name) values ('C1','礼品仓')"));
        // Z1 costs 100 points with 5 in stock at a cost of 3. Z2 has only half an item in stock.
        // Z3 costs no points, has 2 in stock and starts with a cost of 0.
        gift(QStringLiteral("Z1"), 100, 5, 3);
        gift(QStringLiteral("Z2"), 10, 0.5, 3);
        gift(QStringLiteral("Z3"), 0, 2, 0);
        // The member has 200 points to spend and 500 lifetime points, so two of Z1 can be paid for
        // and three cannot.
        addMember(QStringLiteral("100002"), QStringLiteral("K2"), QStringLiteral("甲"), {{"hy_jf", 200.0}, {"hy_zjf", 500.0}});
    }
    // Stock is held twice, for the goods as a whole in g_kc and for the warehouse in jxc_kcsp.
    // Both start equal, so any difference seen later comes from the code under test.
    void gift(const QString& code, double points, double stock, double cost)
    {
        addGoods(code, QStringLiteral("赠品") + code, {{"g_iszp", 1}, {"g_sy", 1}, {"g_zpjf", points}, {"g_kc", stock}});
        dm().execSql(QStringLiteral("insert into jxc_kcsp (ck_sn,g_sn,kc_sl,kc_zsl,kc_cbj) values ('C1',?,?,?,?)"),
                     {code, stock, stock, cost});
    }
    // The last two values say that the customer is a walk-in and that a member was chosen. The
    // helper always sets exactly one of them; the case with neither is written out in the test
    // that needs it.
    members::PickResult pick(const QString& goods, bool walkIn = false)
    {
        return members::addGiftLine(dm(), state, {QStringLiteral("DH22082810001"), QStringLiteral("C1"), goods, walkIn, !walkIn});
    }
    // A walk-in passes an empty member code, and the exchange is then booked under customer
    // 100001.
    members::ExchangeResult confirm(bool walkIn = false)
    {
        members::ExchangeInput in;
        in.docNo = QStringLiteral("DH22082810001");
        in.warehouse = QStringLiteral("C1");
        in.walkIn = walkIn;
        in.memberCode = walkIn ? QString() : QStringLiteral("100002");
        in.memberName = QStringLiteral("甲");
        return members::confirmExchange(dm(), state, in);
    }
    // Gives the warehouse's stock and the goods' stock as one text, such as 3/3, so one comparison
    // shows that both moved together.
    QString stock(const QString& goods)
    {
        return value(QStringLiteral("select kc_sl from jxc_kcsp where g_sn=?"), {goods}) + u'/' +
               value(QStringLiteral("select g_kc from jxc_goods where g_sn=?"), {goods});
    }
};

}  // namespace

TEST(GiftExchange, FrequencyPeriodsAroundDayWeekAndMonthEnds)
{
    struct Case {
        int frequency;
        QDate today;
        QDate from, to;
    };
    // Frequency 1 is the day, 2 the week from Sunday to Saturday and 3 the calendar month. 1
    // January 2022 is a Saturday, so its week reaches back to 26 December, and February 2024 has
    // to end on the 29th.
    const Case cases[] = {
        {1, QDate(2022, 8, 31), QDate(2022, 8, 31), QDate(2022, 8, 31)},
        {2, QDate(2022, 8, 27), QDate(2022, 8, 21), QDate(2022, 8, 27)},   // Saturday: the week began on Sunday
        {2, QDate(2022, 8, 28), QDate(2022, 8, 28), QDate(2022, 9, 3)},    // Sunday starts a new week
        {2, QDate(2022, 1, 1), QDate(2021, 12, 26), QDate(2022, 1, 1)},
        {3, QDate(2024, 2, 10), QDate(2024, 2, 1), QDate(2024, 2, 29)},
    };
    for (const Case& c : cases) {
        const members::Period p = members::exchangePeriod(c.frequency, c.today);
        EXPECT_EQ(p.from, c.from) << c.frequency << " " << c.today.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(p.to, c.to) << c.frequency << " " << c.today.toString(Qt::ISODate).toStdString();
    }
    EXPECT_FALSE(members::exchangePeriod(0, QDate(2022, 8, 28)).valid());

    ExchangeFixture f;
    f.dm().execSql(QStringLiteral("insert into jxc_dhd (gl_djh,hy_sn,dh_dhrq) values ('DH1','100002','2022-08-22 09:00:00')"));
    // An exchange on Monday 22 August lies in the week of 21 to 27 August and is found on the
    // 27th. On the 28th the new week has begun and it no longer counts.
    EXPECT_EQ(members::exchangeInPeriod(f.dm(), QStringLiteral("100002"), 2, QDate(2022, 8, 27)), QStringLiteral("2022-08-22 09:00:00"));
    EXPECT_EQ(members::exchangeInPeriod(f.dm(), QStringLiteral("100002"), 2, QDate(2022, 8, 28)), QString());
    EXPECT_EQ(members::exchangedNotice(2, QStringLiteral("2022-08-22 09:00:00")),
              QStringLiteral("本周已经兑换过赠品，不能重复兑换，兑换日期【2022-08-22 09:00:00】"));
    EXPECT_EQ(f.confirm().refusal, QString()) << "nothing to confirm without lines";
    // Only the flag is set, with no number, member or lines, so this refusal does not depend on
    // the rest of the input.
    members::ExchangeInput again;
    again.exchangedInPeriod = true;
    EXPECT_EQ(members::confirmExchange(f.dm(), f.state, again).refusal,
              QStringLiteral("当前会员在规则时间段内已经兑换过赠品，不能重复兑换！"));
}

TEST(GiftExchange, PicksConfirmationRowsAndUndo)
{
    ExchangeFixture f;
    EXPECT_EQ(members::addGiftLine(f.dm(), f.state, {QStringLiteral("DH22082810001"), QStringLiteral("C1"), QStringLiteral("Z1"), false, false}).refusal,
              QStringLiteral("请先选择会员！"));
    EXPECT_EQ(f.pick(QStringLiteral("Z2")).refusal, QStringLiteral("该赠品数量不足，不能兑换！")) << "half an item is not one";
    EXPECT_EQ(f.pick(QStringLiteral("Z1"), true).refusal, QStringLiteral("普通顾客只能兑换积分为0的商品！"));
    // Three picks of the same gift raise one line to quantity 3 instead of adding three lines.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(f.pick(QStringLiteral("Z1")).refusal, QString());
    EXPECT_EQ(f.value(QStringLiteral("select count(*) from jxc_dhzp")), QStringLiteral("1"));
    EXPECT_EQ(f.value(QStringLiteral("select dh_sl from jxc_dhzp")), QStringLiteral("3"));
    // Three of Z1 need 300 points and the member has 200. The refusal leaves no header behind.
    EXPECT_EQ(f.confirm().refusal, QStringLiteral("积分不足，不能兑换！"));
    EXPECT_EQ(f.count(QStringLiteral("jxc_dhd")), 0);

    const qint64 line = f.value(QStringLiteral("select id from jxc_dhzp")).toLongLong();
    EXPECT_EQ(members::setGiftLineQuantity(f.dm(), f.state, line, 0, QStringLiteral("C1")), QStringLiteral("数量必须大于0！"));
    // Refusing 6 out of a stock of 5 is tested with negative stock switched off explicitly.
    f.state.allowNegativeStock = false;
    EXPECT_EQ(members::setGiftLineQuantity(f.dm(), f.state, line, 6, QStringLiteral("C1")), QStringLiteral("该赠品数量不足，不能兑换！"));
    EXPECT_EQ(members::setGiftLineQuantity(f.dm(), f.state, line, 2, QStringLiteral("C1")), QString());

    // Exactly enough points: the card ends at 0, its lifetime points stay.
    ASSERT_TRUE(f.confirm().done);
    EXPECT_EQ(f.value(QStringLiteral("select hy_jf from jxc_hyxx where hy_sn='100002'")), QStringLiteral("0"));
    EXPECT_EQ(f.value(QStringLiteral("select hy_zjf from jxc_hyxx where hy_sn='100002'")), QStringLiteral("500"));
    EXPECT_EQ(f.value(QStringLiteral("select dh_sl from jxc_dhd")), QStringLiteral("2"));
    EXPECT_EQ(f.value(QStringLiteral("select dh_jf from jxc_dhd")), QStringLiteral("200"));
    EXPECT_EQ(f.value(QStringLiteral("select gl_flag from jxc_goodslist where gl_djh='DH22082810001'")), QStringLiteral("dh"));
    EXPECT_EQ(f.value(QStringLiteral("select ghs_sn from jxc_goodslist where gl_djh='DH22082810001'")), QStringLiteral("100002"));
    // The amount is at cost, 2 × 3 = 6, and the same sum is booked below as an expense of -6.
    EXPECT_EQ(f.value(QStringLiteral("select gl_zje from jxc_goodslist where gl_djh='DH22082810001'")), QStringLiteral("6"));
    EXPECT_EQ(f.stock(QStringLiteral("Z1")), QStringLiteral("3/3"));
    EXPECT_EQ(f.value(QStringLiteral("select fy_je from jxc_yyfy where gl_djh='DH22082810001'")), QStringLiteral("-6"));
    EXPECT_EQ(f.value(QStringLiteral("select fy_note from jxc_yyfy")), QStringLiteral("兑换赠品数量 2 的成本费用"));
    EXPECT_EQ(f.value(QStringLiteral("select log_note from jxc_log order by id desc limit 1")),
              QStringLiteral("增加赠品兑换单DH22082810001，共1种商品"));

    // The line id was read before the confirmation and still holds, because confirming keeps the
    // row in jxc_dhzp. As this is the only line, undoing it also removes the header and the
    // expense.
    members::undoExchangeLine(f.dm(), f.state, line);
    EXPECT_EQ(f.value(QStringLiteral("select hy_jf from jxc_hyxx where hy_sn='100002'")), QStringLiteral("200"));
    EXPECT_EQ(f.stock(QStringLiteral("Z1")), QStringLiteral("5/5"));
    for (const char* table : {"jxc_dhd", "jxc_dhzp", "jxc_yyfy"})
        EXPECT_EQ(f.count(QString::fromLatin1(table)), 0) << table;
    EXPECT_EQ(f.value(QStringLiteral("select count(*) from jxc_goodslist where gl_djh='DH22082810001'")), QStringLiteral("0"));
}

TEST(GiftExchange, WalkInAndUndoingOneOfTwoLines)
{
    ExchangeFixture f;
    // The two gifts get different costs, 2 for Z3 and 3 for Z1, so the expense of -5 shows which
    // line was taken out later: -5 + 2 = -3.
    f.dm().execSql(QStringLiteral("update jxc_kcsp set kc_cbj=2 where g_sn='Z3'"));
    f.dm().execSql(QStringLiteral("update jxc_goods set g_zpjf=0 where g_sn='Z1'"));
    EXPECT_EQ(f.pick(QStringLiteral("Z3"), true).refusal, QString());
    EXPECT_EQ(f.pick(QStringLiteral("Z1"), true).refusal, QString());
    ASSERT_TRUE(f.confirm(true).done);
    EXPECT_EQ(f.value(QStringLiteral("select hy_sn from jxc_dhd")), QStringLiteral("100001"));
    EXPECT_EQ(f.stock(QStringLiteral("Z3")), QStringLiteral("1/1")) << "the stock still goes out";
    EXPECT_EQ(f.value(QStringLiteral("select fy_je from jxc_yyfy")), QStringLiteral("-5"));

    const qint64 first = f.value(QStringLiteral("select id from jxc_dhzp where g_sn='Z3'")).toLongLong();
    members::undoExchangeLine(f.dm(), f.state, first);
    EXPECT_EQ(f.value(QStringLiteral("select dh_sl from jxc_dhd")), QStringLiteral("1")) << "the header stays with the other line";
    EXPECT_EQ(f.value(QStringLiteral("select fy_je from jxc_yyfy")), QStringLiteral("-3")) << "the expense loses that line's cost";
    // The lines cost no points, so the undo must leave the walk-in customer's balance at 0.
    EXPECT_EQ(f.value(QStringLiteral("select hy_jf from jxc_hyxx where hy_sn='100001'")), QStringLiteral("0"));
}

TEST(GiftExchange, NumberMovesAwayFromAnotherOperatorsLinesAndAnExchangeSavedMeanwhile)
{
    ExchangeFixture f;
    f.dm().execSql(QStringLiteral("update jxc_goods set g_zpjf=0 where g_sn='Z1'"));
    // The number contains the date, 220828, so the clock has to be set before a number is asked
    // for.
    f.t.clock().set(QDateTime(QDate(2022, 8, 28), QTime(10, 0)));
    EXPECT_EQ(members::provisionalExchangeNumber(f.dm()), QStringLiteral("DH22082810001"));

    // Another operator is entering under the number: the first pick moves on.
    f.dm().execSql(QStringLiteral("insert into jxc_dhzp (gl_djh,g_sn,dh_sl,a_name) values ('DH22082810001','Z3',1,'other')"));
    // The pick asks for a number ending in 0001 but returns the one its line was stored under, so
    // a caller must go on with docNo from the result.
    const members::PickResult moved = f.pick(QStringLiteral("Z1"));
    EXPECT_EQ(moved.docNo, QStringLiteral("DH22082810002"));

    // An exchange saved under the number before this one: the confirmation takes the next free
    // one and the lines go with it.
    f.dm().execSql(QStringLiteral("insert into jxc_dhd (gl_djh,hy_sn,dh_dhrq) values ('DH22082810002','100001','2022-08-28 09:00:00')"));
    // The input is filled in by hand because the confirm helper would send the old number, where
    // only the other operator's line is.
    members::ExchangeInput in;
    in.docNo = moved.docNo;
    in.warehouse = QStringLiteral("C1");
    in.memberCode = QStringLiteral("100002");
    in.memberName = QStringLiteral("甲");
    const members::ExchangeResult r = members::confirmExchange(f.dm(), f.state, in);
    ASSERT_TRUE(r.done);
    EXPECT_EQ(r.docNo, QStringLiteral("DH22082810003"));
    // The header, the goods row and this operator's line must all carry the number finally given,
    // or a later undo could not bring them together. The other operator's line keeps its own.
    EXPECT_EQ(f.value(QStringLiteral("select gl_djh from jxc_dhzp where a_name='admin'")), r.docNo);
    EXPECT_EQ(f.value(QStringLiteral("select count(*) from jxc_dhd where gl_djh=?"), {r.docNo}), QStringLiteral("1"));
    EXPECT_EQ(f.value(QStringLiteral("select gl_djh from jxc_goodslist where gl_flag='dh'")), r.docNo);
    EXPECT_EQ(f.value(QStringLiteral("select gl_djh from jxc_dhzp where a_name='other'")), QStringLiteral("DH22082810001"));
}
