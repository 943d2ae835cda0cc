/*
 * Checks what a top-up leaves behind: the member's balance, points and class, the top-up record,
 * the cash entry and the message. Single top-ups, a batch over ticked members and the opening of a
 * new card are covered, the last two with a gateway that records the message bodies. The expected
 * values follow from the two payment methods and two gift rules that the shared fixture inserts,
 * and from one point per 10 paid where a test turns points on.
 */
#include "members/cards.h"
#include "members/sms.h"
#include "members/top_up.h"
#include "tests/members/gateways.h"
#include "tests/members/member_fixture.h"

#include "common/run_state.h"

#include <gtest/gtest.h>

using members_test::MemberFixture;
using members_test::RecordingGateway;

namespace {

// Member and payment method share a code here: 100002 is credited by the factor 1.1, 100003 by the
// gift rules. The rule for 500 gives 50 at once, the rule for 1000 gives 120 in parts of 10. Both
// members start with a balance of 0.
struct TopUpFixture : MemberFixture {
    TopUpFixture()
    {
        dm().execSql(QStringLiteral("insert into jxc_hyyh (hh_sn,hh_name,hh_zl,hh_yh1) values ('100002','存款系数',0,1.1)"));
        dm().execSql(QStringLiteral("insert into jxc_hyyh (hh_sn,hh_name,hh_zl,hh_yh1) values ('100003','充值送',2,1)"));
        dm().execSql(QStringLiteral("insert into jxc_hyczzs (hs_czje,hs_zsje,hs_zsfs,hs_myje,hs_note) values (500,50,0,0,'充500送50')"));
        dm().execSql(QStringLiteral("insert into jxc_hyczzs (hs_czje,hs_zsje,hs_zsfs,hs_myje,hs_note) values (1000,120,1,10,'充1000送120，每月10')"));
        addMember(QStringLiteral("100002"), QStringLiteral("K0"), QStringLiteral("甲"), {{"hh_sn", QStringLiteral("100002")}, {"hy_zhje", 0.0}});
        addMember(QStringLiteral("100003"), QStringLiteral("K2"), QStringLiteral("乙"), {{"hh_sn", QStringLiteral("100003")}, {"hy_zhje", 0.0}});
        state.curOperatorName = QStringLiteral("admin");
    }
    // Pays the whole amount in cash. Without credited the posting works out the credit itself; a
    // value stands for an amount entered by hand.
    members::TopUpResult topUp(const QString& member, double amount, std::optional<double> credited = {})
    {
        members::TopUp in;
        in.memberCode = member;
        in.memberName = QStringLiteral("甲");
        in.amount = amount;
        in.credited = credited;
        in.tenders.cash = amount;
        return members::postMemberTopUp(dm(), state, in);
    }
    // Joins the fields with slashes. An empty date or note leaves nothing between them, which is
    // why many expected rows end in two slashes.
    QString row(const QString& docNo)
    {
        return fields(QStringLiteral("select xf_je,xf_yhje,hs_zsje,hs_zsfs,hs_myje,xf_zsrq,xf_note from jxc_hyxf where gl_djh=?"),
                      {docNo});
    }
    double balance(const QString& member)
    {
        return value(QStringLiteral("select hy_zhje from jxc_hyxx where hy_sn=?"), {member}).toDouble();
    }
};

}  // namespace

TEST(MemberTopUp, ByKindAndGiftMode)
{
    struct Case {
        const char* name;
        const char* member;
        double amount;
        std::optional<double> credited;
        double balance;
        const char16_t* row;   // xf_je/xf_yhje/hs_zsje/hs_zsfs/hs_myje/xf_zsrq/xf_note
    };
    // The factor turns 100 into 110, so 10 is the extra; 95 entered by hand makes the extra -5. A
    // gift needs its amount exactly: 500 gives 550, 499.99 gives nothing. In instalments the 120
    // is only noted with its start day, and the balance stays at 1000.
    const Case cases[] = {
        {"deposit factor 1.1", "100002", 100, std::nullopt, 110, u"100/10/10/0/0//"},
        {"credited lowered by hand", "100002", 100, 95.0, 95, u"100/-5/-5/0/0//"},
        {"gift at once", "100003", 500, std::nullopt, 550, u"500/50/50/0/0/2022-08-28/"},
        {"no rule for the amount", "100003", 499.99, std::nullopt, 499.99, u"499.99/0/0/0/0//"},
        {"gift in instalments", "100003", 1000, std::nullopt, 1000, u"1000/0/120/1/10/2022-08-28/充1000送120，每月10"},
    };
    // A new fixture for every case, so balances start at 0 and the record number is the first of
    // the day each time.
    for (const Case& c : cases) {
        TopUpFixture f;
        const members::TopUpResult r = f.topUp(QString::fromLatin1(c.member), c.amount, c.credited);
        ASSERT_TRUE(r.ok()) << c.name;
        EXPECT_EQ(r.docNo, QStringLiteral("XF22082810001")) << c.name;
        EXPECT_DOUBLE_EQ(f.balance(QString::fromLatin1(c.member)), c.balance) << c.name;
        EXPECT_EQ(f.row(r.docNo), QString::fromUtf16(c.row)) << c.name;
        // The cash entry holds what was paid, not what was credited: 100 in the first case,
        // although the balance grows by 110.
        EXPECT_EQ(f.fields(QStringLiteral("select xj_je,xj_kmmc,xj_dlx,xj_ljje from jxc_xjyh where gl_djh=?"), {r.docNo}),
                  db::Value(c.amount).toText() + QStringLiteral("/现金/储值卡续费/") + db::Value(c.amount).toText())
            << c.name;
    }
}

TEST(MemberTopUp, PointsClassesAndRefusals)
{
    TopUpFixture f;
    f.state.pointsRule = 0;
    f.state.amountPerPoint = 10;
    // 95 at 10 per point is 9.5, and the half point is dropped. The 9 points count both as current
    // and as lifetime points.
    EXPECT_EQ(f.topUp(QStringLiteral("100002"), 95).points, 9);
    EXPECT_EQ(f.fields(QStringLiteral("select hy_jf,hy_zjf from jxc_hyxx where hy_sn='100002'")), QStringLiteral("9/9"));

    // 990 lifetime points and 10 more reach the class that holds 1000.
    f.dm().execSql(QStringLiteral("insert into jxc_hyfl (hl_sn,hl_name,hl_zk,hl_jfxx,hl_jfsx) values ('100002','金卡',0.9,1000,99999)"));
    f.dm().execSql(QStringLiteral("update jxc_hyxx set hy_sj=1,hy_zjf=990 where hy_sn='100003'"));
    // 100 earns exactly the 10 points that are missing, so the lower bound of 1000 already belongs
    // to the class.
    f.topUp(QStringLiteral("100003"), 100);
    EXPECT_EQ(f.value(QStringLiteral("select hl_sn from jxc_hyxx where hy_sn='100003'")), QStringLiteral("100002"));

    EXPECT_EQ(f.topUp(QStringLiteral("100002"), 0).refusal, QStringLiteral("储值金额不能为零！"));
    // A correction may lower the balance to nothing, not below it.
    const double before = f.balance(QStringLiteral("100002"));
    // One more than the balance. The first top-up of 95 was credited as 104.5, so this asks for
    // -105.5 and is refused.
    EXPECT_EQ(f.topUp(QStringLiteral("100002"), -(before + 1)).refusal, QStringLiteral("冲减金额不能超过卡内余额！"));
    // The credit is given by hand so that exactly 10 is taken off, whatever the factor 1.1 of this
    // card would make of it.
    EXPECT_TRUE(f.topUp(QStringLiteral("100002"), -10, -10.0).ok());
    EXPECT_DOUBLE_EQ(f.balance(QStringLiteral("100002")), before - 10);
    // The top-ups of 95 and 100 and the correction of -10. The two refused calls have left no
    // record.
    EXPECT_EQ(f.count(QStringLiteral("jxc_hyxf")), 3);
}

TEST(MemberTopUp, BatchOfTickedCardsWithOneMessageNumber)
{
    TopUpFixture f;
    RecordingGateway gateway;
    // The amount is checked even though nobody is ticked: 0 gives a refusal, while 50 without
    // ticked members is no error and only counts 0.
    EXPECT_EQ(members::postBatchTopUp(f.dm(), f.state, gateway, 0, {}).refusal, QStringLiteral("储值金额不能为零或负数！"));
    EXPECT_EQ(members::postBatchTopUp(f.dm(), f.state, gateway, 50, {}).count, 0) << "none ticked";

    f.addMember(QStringLiteral("100004"), QStringLiteral("K4"), QStringLiteral("丙"), {{"hy_mobile", QStringLiteral("13900000004")}});
    // The mobile number ends in the last digit of the member code, so 100002 gets 13900000002.
    f.dm().execSql(QStringLiteral("update jxc_hyxx set hy_mobile='1390000000'||substr(hy_sn,6,1) where hy_sn<>'100001'"));
    members::tickAllMembers(f.dm(), true);
    f.state.smsEnabled = true;
    f.state.smsUser = QStringLiteral("u");
    f.state.smsPassword = QStringLiteral("p");
    f.state.smsSignature = QStringLiteral("店");
    f.state.smsTopUpTemplate = QStringLiteral("{HYNAME}充值{czje}余额{czkje}");
    const members::BatchResult r = members::postBatchTopUp(f.dm(), f.state, gateway, 50, QStringLiteral("活动"));
    EXPECT_EQ(r.count, 3);
    // Every member gets a top-up record with a number of its own, while the three messages below
    // share one batch number.
    EXPECT_EQ(f.value(QStringLiteral("select count(distinct gl_djh) from jxc_hyxf")), QStringLiteral("3"));
    EXPECT_EQ(f.value(QStringLiteral("select count(distinct gl_djh)||'/'||count(*) from jxc_smshy")), QStringLiteral("1/3"));
    // The text is filled after the posting: 50 at the factor 1.1 makes the new balance 55.
    EXPECT_EQ(f.value(QStringLiteral("select sms_note from jxc_smshy where hy_sn='100002'")), QStringLiteral("甲充值50余额55【店】"));
    EXPECT_EQ(gateway.bodies.size(), 3);
    EXPECT_EQ(f.fields(QStringLiteral("select xf_xj,xf_note from jxc_hyxf where hy_sn='100003'")), QStringLiteral("50/活动"));
}

TEST(MemberCards, NewCardWithOpeningTopUpAndItsChecks)
{
    TopUpFixture f;
    RecordingGateway gateway;
    // The range 0 to 0 keeps the starting class for cards without points. Any point from 1 up
    // leads to the second class.
    f.dm().execSql(QStringLiteral("update jxc_hyfl set hl_jfxx=0,hl_jfsx=0 where hl_sn='100001'"));
    f.dm().execSql(QStringLiteral("insert into jxc_hyfl (hl_sn,hl_name,hl_zk,hl_jfxx,hl_jfsx) values ('100002','银卡',0.95,1,999999)"));
    members::MemberCard card;
    card.cardNo = QStringLiteral("  K0 ");
    card.name = QStringLiteral("丁");
    card.classCode = QStringLiteral("100001");
    card.methodCode = QStringLiteral("100002");
    card.joined = card.birthday = QDate(2022, 8, 28);

    struct Refusal {
        std::function<void(members::MemberCard&)> change;
        const char16_t* text;
    };
    // Each case starts from a copy of the same card, whose number is already taken. The cases for
    // password, name and amount still get their own text, so those checks come before the one for
    // a repeated number, which only the unchanged card reaches.
    const Refusal refusals[] = {
        {[](members::MemberCard& c) { c.cardNo = QStringLiteral(" "); }, u"会员编号必须填写！"},
        {[](members::MemberCard& c) { c.password = QStringLiteral("1"); }, u"两次密码输入不一致！"},
        {[](members::MemberCard& c) { c.name.clear(); }, u"会员名称必须填写！"},
        {[](members::MemberCard& c) { c.storedValue = -1; }, u"储值金额不能为负数！"},
        {[](members::MemberCard&) {}, u"会员卡号不能重复！"},   // "K0" with blanks around it
    };
    for (const Refusal& r : refusals) {
        members::MemberCard c = card;
        r.change(c);
        EXPECT_EQ(members::newCardRefusal(f.dm(), c), QString::fromUtf16(r.text));
    }

    card.cardNo = QStringLiteral("K9");
    card.points = 5;
    // The blanks around the password are dropped when it is saved: the check further down succeeds
    // with 123 alone.
    card.password = card.passwordAgain = QStringLiteral(" 123 ");
    card.storedValue = 100;
    f.state.pointsRule = 0;
    f.state.amountPerPoint = 10;
    members::Tenders paid;
    paid.cash = 100;
    const members::NewCardResult r = members::saveNewCard(f.dm(), f.state, gateway, card, paid);
    ASSERT_TRUE(r.ok()) << r.refusal.toStdString();
    // 100 paid at the factor 1.1 gives the balance 110, and the 5 opening points plus 10 for the
    // payment give 15.
    EXPECT_EQ(f.fields(QStringLiteral("select hy_zhje,hy_jf,hy_zjf,hl_sn from jxc_hyxx where hy_bh='K9'")),
              QStringLiteral("110/15/15/100002"))
        << "5 points put it in the class of 1 to 999999; the top-up earns 10 more";
    EXPECT_EQ(f.row(r.docNo), QStringLiteral("100/10/10/0/0//会员开户时充值"));
    EXPECT_EQ(f.fields(QStringLiteral("select xj_dlx,xj_je from jxc_xjyh where gl_djh=?"), {r.docNo}), QStringLiteral("会员开户时充值/100"));
    // The stored form must not contain the typed password, so it can only be tested through
    // checkMemberPassword.
    const QString kept = f.value(QStringLiteral("select hy_mm from jxc_hyxx where hy_bh='K9'"));
    EXPECT_FALSE(kept.contains(QStringLiteral("123")));
    EXPECT_TRUE(members::checkMemberPassword(kept, QStringLiteral("123")));
    EXPECT_FALSE(members::checkMemberPassword(kept, QStringLiteral("124")));
    EXPECT_TRUE(gateway.bodies.isEmpty()) << "messages are off";

    // A change keeps number, points, balance and, with empty fields, the password.
    members::MemberCard change = card;
    change.name = QStringLiteral("丁二");
    change.password = change.passwordAgain = QString();
    change.points = 0;
    change.storedValue = 0;
    // A copy made on the spot takes the number K2 of another member, so change itself keeps K9 for
    // the next call.
    EXPECT_EQ(members::saveCardChange(f.dm(), f.state, r.memberCode, [&] {
                  members::MemberCard taken = change;
                  taken.cardNo = QStringLiteral("K2");
                  return taken;
              }()),
              QStringLiteral("会员编号不能重复！"));
    // An empty text means saved. The card's own number K9 does not count as a repeated one.
    EXPECT_EQ(members::saveCardChange(f.dm(), f.state, r.memberCode, change), QString());
    // Only the name has changed: the zeros passed for points and stored value did not reach the
    // record.
    EXPECT_EQ(f.fields(QStringLiteral("select hy_name,hy_zhje,hy_jf from jxc_hyxx where hy_sn=?"), {r.memberCode}),
              QStringLiteral("丁二/110/15"));
    EXPECT_EQ(f.value(QStringLiteral("select hy_mm from jxc_hyxx where hy_sn=?"), {r.memberCode}), kept);
}
