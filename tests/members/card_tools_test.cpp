/*
 * Checks the member card operations directly against a database, without any window: number and
 * password changes, transfers of stored value, corrections and clearing, listing by criteria and
 * the export of mobile numbers. A test adds members with known values, calls an operation, then
 * reads the tables back with SQL, so the answer and the rows are both checked. Refusals come back
 * as text, an empty one meaning success. Table cases that change data get a fresh fixture each,
 * while the other steps of a test build on one another.
 */
#include "members/card_tools.h"
#include "members/cards.h"
#include "members/members.h"
#include "members/mobile_export.h"
#include "members/sms.h"
#include "members/texts.h"
#include "tests/members/gateways.h"
#include "tests/members/member_fixture.h"

#include "common/run_state.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QUrlQuery>

using members_test::MemberFixture;
using members_test::RecordingGateway;
namespace texts = members::texts;

namespace {

// Adds three members: G holds 80, R holds 10 and S nothing, and only G is given a password.
// Results such as 80|10|0 in the tests below follow from these figures, in the order of adding and
// without the built-in card 100001.
struct Cards : MemberFixture {
    qint64 giver = 0;
    qint64 receiver = 0;
    qint64 third = 0;
    Cards()
    {
        giver = addMember(u"100002"_qs, u"G"_qs, u"甲"_qs,
                          {{"hy_zhje", 80.0}, {"hy_mobile", u"13900000001"_qs}, {"hy_jf", 7.0}, {"hy_zjf", 9.0},
                           {"hy_zje", 300.0}, {"hy_mm", members::memberPasswordHash(u"abc"_qs)}});
        receiver = addMember(u"100003"_qs, u"R"_qs, u"乙"_qs, {{"hy_zhje", 10.0}, {"hy_mobile", u"13900000002"_qs}});
        third = addMember(u"100004"_qs, u"S"_qs, u"丙"_qs, {{"hy_zhje", 0.0}});
    }
    QString balances() { return column(u"select hy_zhje from jxc_hyxx where hy_sn<>'100001' order by id"_qs); }
    QString lastLog() { return value(u"select log_note from jxc_log order by id desc limit 1"_qs); }
    QString kept(qint64 id) { return value(u"select hy_mm from jxc_hyxx where id=?"_qs, {static_cast<long long>(id)}); }
};


// A null refusal becomes an empty text, the same value the operations return on success, so one
// comparison serves both outcomes.
QString msg(const char16_t* t) { return t ? QString::fromUtf16(t) : QString(); }

}  // namespace

// The first case has a blank number, unequal passwords and a wrong old password, the second only
// the last two, so the text returned shows which check comes first.
TEST(CardTools, NewCardNumberRefusesInOrderAndKeepsOnlyTheHash)
{
    struct Case {
        const char* name;
        members::CardChange change;
        const char16_t* refusal;   // none: changed
    };
    // The fields are the new number, the new password, its repeat and the old password. Blanks
    // around a password do not count: " abc " passes as abc, and " n" equals n.
    const Case cases[] = {
        {"no number, before anything else", {u" "_qs, u"x"_qs, u"y"_qs, u"bad"_qs}, texts::kCardNoRequired},
        {"the two passwords, before the old one", {u"K9"_qs, u"x"_qs, u"y"_qs, u"bad"_qs}, texts::kPasswordsDiffer},
        {"the old password", {u"K9"_qs, u"n"_qs, u"n"_qs, u"abd"_qs}, texts::kOldPasswordWrong},
        {"another card's number, the old password in blanks", {u"R"_qs, u"n"_qs, u"n"_qs, u" abc "_qs}, texts::kCardNoTaken},
        {"its own number with a new password", {u"G"_qs, u"n"_qs, u" n"_qs, u"abc"_qs}, nullptr},
    };
    for (const Case& c : cases) {
        Cards f;
        EXPECT_EQ(members::changeMemberCard(f.dm(), f.giver, c.change), msg(c.refusal)) << c.name;
        const QString kept = f.kept(f.giver);
        EXPECT_FALSE(kept.contains(u"abc"_qs) || kept.isEmpty()) << c.name;
        // The new password matches exactly when the change went through; after a refusal the old
        // hash is still in place.
        EXPECT_EQ(members::checkMemberPassword(kept, u"n"_qs), c.refusal == nullptr) << c.name;
    }

    Cards f;
    // Blanks around the number are cut, signs inside it stay. With both new password edits empty
    // the member ends up without a password instead of keeping abc.
    EXPECT_EQ(members::changeMemberCard(f.dm(), f.giver, {u" K-9(a) "_qs, {}, {}, u"abc"_qs}), QString());
    EXPECT_EQ(f.value(u"select hy_bh from jxc_hyxx where id=?"_qs, {static_cast<long long>(f.giver)}), u"K-9(a)"_qs);
    EXPECT_EQ(f.kept(f.giver), QString()) << "both edits empty: no password";
}

// No old password is asked for here, unlike in a card change. Two empty edits count as equal and
// clear the password; afterwards blanks match and abc does not.
TEST(CardTools, PasswordSetAndCleared)
{
    Cards f;
    EXPECT_EQ(members::setMemberPassword(f.dm(), f.giver, u"1"_qs, u"2"_qs), msg(texts::kPasswordsDiffer));
    EXPECT_TRUE(members::memberPasswordMatches(f.dm(), f.giver, u"abc"_qs)) << "a refusal changes nothing";
    EXPECT_EQ(members::setMemberPassword(f.dm(), f.giver, QString(), QString()), QString());
    EXPECT_EQ(f.kept(f.giver), QString());
    EXPECT_TRUE(members::memberPasswordMatches(f.dm(), f.giver, u"  "_qs));
    EXPECT_FALSE(members::memberPasswordMatches(f.dm(), f.giver, u"abc"_qs));
}

TEST(CardTools, TransfersAndTheirRefusals)
{
    struct Case {
        const char* name;
        // Says whether a receiver was chosen, apart from what the number box holds; without it
        // even the real card R is refused.
        bool picked;
        const char* cardNo;
        double amount;
        const char16_t* refusal;
        const char* balances;   // G|R|S afterwards
    };
    // The limit is the balance itself: 80 of 80 goes through and leaves 0|90|0, 80.01 is refused.
    // In the last case the number in the box decides who is credited: 80-20 leaves G 60, and S
    // goes from 0 to 20.
    const Case cases[] = {
        {"the whole balance", true, "R", 80, nullptr, "0|90|0"},
        {"part of it", true, " R ", 50, nullptr, "30|60|0"},
        {"more than the card holds", true, "R", 80.01, texts::kTransferBeyondBalance, "80|10|0"},
        {"nobody picked", false, "R", 50, texts::kPickReceiver, "80|10|0"},
        {"its own card", true, "G", 50, texts::kReceiverIsGiver, "80|10|0"},
        {"an unknown card", true, "Z", 50, texts::kReceiverUnknown, "80|10|0"},
        {"the card of customers without one", true, "0000", 50, texts::kReceiverUnknown, "80|10|0"},
        {"nothing to move", true, "R", 0, texts::kTransferNotPositive, "80|10|0"},
        {"the box edited after a pick credits the box's card", true, "S", 20, nullptr, "60|10|20"},
    };
    for (const Case& c : cases) {
        Cards f;
        RecordingGateway gateway;
        const members::TransferResult r = members::transferStoredValue(
            f.dm(), f.state, gateway, {f.giver, c.picked, QString::fromUtf8(c.cardNo), c.amount});
        EXPECT_EQ(r.refusal, msg(c.refusal)) << c.name;
        EXPECT_EQ(f.balances(), QString::fromLatin1(c.balances)) << c.name;
        EXPECT_EQ(f.count(u"jxc_hyxf"_qs), c.refusal ? 0 : 2) << c.name;
        // The receiver is read only after success, since a refused transfer need not have one. Its
        // number comes back without the blanks typed around it.
        if (!c.refusal) {
            EXPECT_EQ(r.receiver->cardNo, QString::fromUtf8(c.cardNo).trimmed()) << c.name;
        }
    }
}

TEST(CardTools, ATransferIsTwoMovementsUnderOneNumberAndTwoMessagesAfterIt)
{
    Cards f;
    f.state.smsEnabled = true;
    f.state.smsUser = u"u"_qs;
    f.state.smsPassword = u"p"_qs;
    f.state.smsSignature = u"店"_qs;
    RecordingGateway gateway;
    const int cashRows = f.count(u"jxc_xjyh"_qs);
    const members::TransferResult r = members::transferStoredValue(f.dm(), f.state, gateway, {f.giver, true, u"R"_qs, 12.5});
    ASSERT_TRUE(r.ok()) << r.refusal.toStdString();
    const QString movement = u"select gl_djh,hy_sn,xf_je,xf_xj,xf_zt,xf_note,a_name from jxc_hyxf where hy_sn=?"_qs;
    // Both rows carry the same gl_djh. The giver's amounts are negative and the receiver's
    // positive, so the pair sums to zero, and each note names the other card.
    EXPECT_EQ(f.fields(movement, {u"100002"_qs}),
              u"XF22082810001/100002/-12.5/-12.5/会员转帐/2022-08-28 10:30:00:向会员R转出12.5元/admin"_qs);
    EXPECT_EQ(f.fields(movement, {u"100003"_qs}),
              u"XF22082810001/100003/12.5/12.5/会员转帐/2022-08-28 10:30:00:由会员G转入12.5元/admin"_qs);
    EXPECT_EQ(f.count(u"jxc_xjyh"_qs), cashRows) << "no cash moves";
    EXPECT_EQ(f.fields(u"select hy_jf,hy_zjf,hy_zje,hl_sn from jxc_hyxx where hy_sn='100002'"_qs), u"7/9/300/100001"_qs);

    const QString sms = u"select hy_mobile,sms_note from jxc_smshy where hy_sn=?"_qs;
    EXPECT_EQ(f.fields(sms, {u"100002"_qs}),
              u"13900000001/甲 您好：您的会员卡：G 转出金额：12.5元到其他会员卡。特此提醒！【店】"_qs);
    EXPECT_EQ(f.fields(sms, {u"100003"_qs}),
              u"13900000002/乙 您好：您的会员卡：R 收到从其他会员卡转入的金额：12.5元。特此提醒！【店】"_qs);
    EXPECT_EQ(f.value(u"select count(distinct gl_djh) from jxc_smshy"_qs), u"1"_qs) << "one message number";
    // Has to stop the test on a mismatch, because the next check reads the second body by its
    // index.
    ASSERT_EQ(gateway.bodies.size(), 2);
    // In a form-encoded body + stands for a blank, but QUrlQuery leaves it as it is, so it is
    // replaced before parsing. The second send goes to the receiver.
    EXPECT_EQ(QUrlQuery(QString::fromUtf8(gateway.bodies[1]).replace(u'+', u' ')).queryItemValue(u"phone"_qs),
              u"13900000002"_qs);
}

// A correction is a signed difference, not a new total. For points it moves the current and the
// lifetime figure alike, and the class follows the lifetime one.
TEST(CardTools, PointsAndSpendCorrections)
{
    struct Case {
        const char* name;
        double points;
        double lifetime;
        double difference;
        const char* after;   // hy_jf/hy_zjf/hl_sn
    };
    // 100-30 gives 70 and 500-30 gives 470, which lies within 400 to 499, so class 100003. 995+10
    // gives 1005, above the highest limit of 999, and the member gets class 100001, as does the
    // one whose lifetime points fall to -10.
    const Case cases[] = {
        {"lowered into a class's range", 100, 500, -30, "70/470/100003"},
        {"raised beyond every range", 5, 995, 10, "15/1005/100001"},
        {"negative", 5, 20, -30, "-25/-10/100001"},
    };
    for (const Case& c : cases) {
        Cards f;
        // Class 100002 now ends at 399, so the two ranges added next, from 400 and from 500,
        // follow it without overlap.
        f.dm().execSql(u"update jxc_hyfl set hl_jfsx=399 where hl_sn='100002'"_qs);
        f.dm().execSql(u"insert into jxc_hyfl (hl_sn,hl_name,hl_zk,hl_jfxx,hl_jfsx) values ('100003','银卡',1,400,499)"_qs);
        f.dm().execSql(u"insert into jxc_hyfl (hl_sn,hl_name,hl_zk,hl_jfxx,hl_jfsx) values ('100004','金卡',1,500,999)"_qs);
        f.dm().execSql(u"update jxc_hyxx set hy_jf=?,hy_zjf=?,hy_sj=0 where id=?"_qs,
                       {c.points, c.lifetime, static_cast<long long>(f.giver)});
        EXPECT_TRUE(members::adjustMember(f.dm(), f.state, f.giver, members::Adjustment::Points, c.difference)) << c.name;
        EXPECT_EQ(f.fields(u"select hy_jf,hy_zjf,hl_sn from jxc_hyxx where id=?"_qs, {static_cast<long long>(f.giver)}),
                  QString::fromLatin1(c.after))
            << c.name;
    }

    Cards f;
    const int logs = f.count(u"jxc_log"_qs);
    EXPECT_FALSE(members::adjustMember(f.dm(), f.state, f.giver, members::Adjustment::Points, 0));
    EXPECT_EQ(f.count(u"jxc_log"_qs), logs) << "nothing to add, nothing logged";
    // The log note holds the value before and the difference, not the result: 7 and -3, which
    // leaves 4.
    EXPECT_TRUE(members::adjustMember(f.dm(), f.state, f.giver, members::Adjustment::Points, -3));
    EXPECT_EQ(f.lastLog(), u"修改会员积分‘G，甲’，原积分：7，增加积分：-3"_qs);
    EXPECT_TRUE(members::adjustMember(f.dm(), f.state, f.giver, members::Adjustment::Spend, 12.5));
    EXPECT_EQ(f.lastLog(), u"修改会员消费金额‘G，甲’，原消费金额：300，增加消费金额：12.5"_qs);
    EXPECT_EQ(f.fields(u"select hy_zje,hy_jf,hy_zhje from jxc_hyxx where id=?"_qs, {static_cast<long long>(f.giver)}),
              u"312.5/4/80"_qs);
}

// Clearing works on the ids it is handed, here taken from a member list statement. Points are
// cleared together with the class, spend together with hy_ye.
TEST(CardTools, ClearingTakesExactlyTheListedCards)
{
    Cards f;
    // Without a condition this reaches the built-in card too, so it has figures to lose and a
    // wrong clearing of it would show.
    f.dm().execSql(u"update jxc_hyxx set hy_jf=5,hy_zjf=6,hy_zje=40,hy_ye=3,hl_sn='100002'"_qs);
    f.dm().execSql(u"update jxc_hyxx set hl_sn='100001',hy_mobile='13800001111' where hy_sn='100004'"_qs);
    // Runs a list statement and collects its ids. The query is closed before they are used, so
    // clearing does not run while the list is open.
    const auto ids = [&f](const members::Statement& st) {
        db::Dataset& q = f.dm().openSelectQuery(st.sql, st.params);
        std::vector<qint64> out;
        for (q.first(); !q.eof(); q.next())
            out.push_back(q.fieldByName(u"id").asInteger());
        q.close();
        return out;
    };
    const auto row = [&f](const char* code) {
        return f.fields(u"select hy_jf,hy_zjf,hl_sn,hy_zje,hy_ye,hy_zhje from jxc_hyxx where hy_sn=?"_qs,
                      {QString::fromLatin1(code)});
    };
    const QString builtIn = row("100001");

    // The class "100002" and the key of a mobile number.
    members::clearMembers(f.dm(), f.state, members::Adjustment::Points,
                          ids(members::memberListStatement(u"1390"_qs, u"100002"_qs, members::StatusFilter::All)),
                          {u"所有状态"_qs, u"初级会员"_qs, u"1390"_qs});
    // G and R match both the class and the key 1390, hence the count 2 in the log. Their points
    // become 0 and the class 100001, while spend 40 stays.
    EXPECT_EQ(row("100002"), u"0/0/100001/40/3/80"_qs);
    EXPECT_EQ(row("100003"), u"0/0/100001/40/3/10"_qs);
    EXPECT_EQ(row("100004"), u"5/6/100001/40/3/0"_qs) << "another class";
    EXPECT_EQ(row("100001"), builtIn);
    EXPECT_EQ(f.lastLog(), u"清除当前2个会员的积分。会员状态：所有状态，会员等级：初级会员，会员信息：1390"_qs);

    // Whatever ids it is given, the built-in card stays.
    std::vector<qint64> listed = ids(members::memberListStatement(u"1380"_qs, {}, members::StatusFilter::All));
    listed.push_back(f.value(u"select id from jxc_hyxx where hy_sn='100001'"_qs).toLongLong());
    members::clearMembers(f.dm(), f.state, members::Adjustment::Spend, listed, {u"所有状态"_qs, u"所有等级"_qs, u"1380"_qs});
    EXPECT_EQ(row("100004"), u"5/6/100001/0/0/0"_qs) << "points, class and stored value stay";
    EXPECT_EQ(row("100002"), u"0/0/100001/40/3/80"_qs);
    EXPECT_EQ(row("100001"), builtIn);

    const int logs = f.count(u"jxc_log"_qs);
    members::clearMembers(f.dm(), f.state, members::Adjustment::Spend, {}, {});
    EXPECT_EQ(f.count(u"jxc_log"_qs), logs) << "an empty list changes nothing";
    EXPECT_EQ(members::clearingQuestion(members::Adjustment::Points, 3), u"您确定要清除当前3会员的积分吗？"_qs);
    EXPECT_EQ(members::clearingQuestion(members::Adjustment::Spend, 2), u"您确定要清除当前2个会员的消费金额吗？"_qs);
}

// The three members differ in the values asked for, so a criterion separates them. The lists come
// newest first: 100004|100003|100002 when nothing is ticked.
TEST(CardTools, AdvancedCriteriaAgainstRows)
{
    MemberFixture f;
    f.dm().execSql(u"insert into jxc_hyyh (hh_sn,hh_name,hh_zl,hh_yh1) values ('100002','存款系数',0,1.1)"_qs);
    f.addMember(u"100002"_qs, u"A"_qs, u"甲"_qs,
                {{"hy_jf", 0.0}, {"hy_zje", 50.0}, {"hy_zhje", 0.0}, {"hy_sr", u"1990-03-05"_qs}, {"hy_jrrq", u"2022-08-28"_qs},
                 {"hy_dqrq", u"2022-08-31"_qs}, {"hy_zjhm", u"110101199003051234"_qs}, {"hy_address", u"长安街1号"_qs}});
    f.addMember(u"100003"_qs, u"B"_qs, u"乙"_qs,
                {{"hy_jf", 100.0}, {"hy_zje", 150.5}, {"hy_zhje", 20.0}, {"hy_sr", u"2001-01-01"_qs}, {"hy_jrrq", u"2021-01-01"_qs},
                 {"hh_sn", u"100002"_qs}, {"hy_address", u"建国路"_qs}, {"hy_status", 0}});
    // C has 长安 in the mobile number and not in the address, so an address search that also looked
    // at the phones would list it.
    f.addMember(u"100004"_qs, u"C"_qs, u"丙"_qs,
                {{"hy_jf", 150.0}, {"hy_zje", 0.0}, {"hy_zhje", 5.0}, {"hy_dqrq", u"2022-09-01"_qs},
                 {"hy_mobile", u"长安"_qs}});

    using members::Comparison;
    struct Case {
        const char* name;
        members::AdvancedCriteria criteria;
        const char* listed;
    };
    // Starts from criteria with nothing ticked, so a case states only the fields it sets and the
    // others restrict nothing.
    const auto with = [](auto set) {
        members::AdvancedCriteria c;
        set(c);
        return c;
    };
    // "Above" is strict: B's 100 points are not above 100. Zero is a real value to ask for, not a
    // sign of an unused condition.
    const Case cases[] = {
        {"nothing ticked", {}, "100004|100003|100002"},
        {"points above 100", with([](auto& c) { c.points = members::NumberCondition{Comparison::Greater, 100}; }), "100004"},
        {"points exactly 0", with([](auto& c) { c.points = members::NumberCondition{Comparison::Equal, 0}; }), "100002"},
        {"spend below 100", with([](auto& c) { c.spend = members::NumberCondition{Comparison::Less, 100}; }), "100004|100002"},
        {"balance equal 20", with([](auto& c) { c.balance = members::NumberCondition{Comparison::Equal, 20}; }), "100003"},
        {"method", with([](auto& c) { c.methodCode = u"100002"_qs; }), "100003"},
        {"born in the range, both ends", with([](auto& c) {
             c.birthday = members::DateRange{QDate(1990, 3, 5), QDate(2001, 1, 1)};
         }), "100003|100002"},
        {"joined today", with([](auto& c) { c.joined = members::DateRange{QDate(2022, 8, 28), QDate(2022, 8, 28)}; }), "100002"},
        {"expiring within three days", with([](auto& c) {
             // A expires on 31 August, the last day of the range, which still counts; C follows a
             // day later and is left out.
             c.expiry = members::DateRange{QDate(2022, 8, 28), QDate(2022, 8, 31)};
         }), "100002"},
        {"id number containing", with([](auto& c) { c.idNo = u" 19900305 "_qs; }), "100002"},
        {"address containing, whatever the phones", with([](auto& c) { c.address = u"长安"_qs; }), "100002"},
        {"the dialog's status", with([](auto& c) { c.status = members::StatusFilter::Blocked; }), "100003"},
        {"criteria joined", with([](auto& c) {
             // Points above 50 leave B and C, a balance below 10 leaves A and C; only C meets
             // both.
             c.points = members::NumberCondition{Comparison::Greater, 50};
             c.balance = members::NumberCondition{Comparison::Less, 10};
         }), "100004"},
    };
    for (const Case& c : cases) {
        const members::Statement st = members::memberListStatement({}, {}, members::StatusFilter::All, c.criteria);
        EXPECT_EQ(f.listed(st.sql, st.params, u"hy_sn"_qs), QString::fromLatin1(c.listed)) << c.name;
    }
    // The window and the dialog can both give a status. Usable and blocked exclude each other, so
    // applying both must list nobody.
    const members::Statement both = members::memberListStatement(
        {}, {}, members::StatusFilter::Usable, with([](auto& c) { c.status = members::StatusFilter::Blocked; }));
    EXPECT_EQ(f.listed(both.sql, both.params, u"hy_sn"_qs), QString()) << "the window's status applies as well";
}

// D and E have no mobile number and must not appear in any group, although E's 500 points would
// pass both limits below. Here the cards come in the order of adding.
TEST(CardTools, MobileExportByGroupAndFileName)
{
    MemberFixture f;
    f.addMember(u"100002"_qs, u"A"_qs, u"张三"_qs, {{"hy_jf", 100.0}, {"hy_mobile", u"13900000001"_qs}, {"hy_sr", u"1990-08-28"_qs}});
    f.addMember(u"100003"_qs, u"B"_qs, u"李四"_qs, {{"hy_jf", 99.0}, {"hy_mobile", u"13900000002"_qs}});
    f.addMember(u"100004"_qs, u"C"_qs, u"王五"_qs, {{"hy_jf", 0.0}, {"hy_mobile", u"13900000003"_qs}, {"hy_sr", u"1990-08-29"_qs}});
    f.addMember(u"100005"_qs, u"D"_qs, u"赵六"_qs, {{"hy_jf", -5.0}, {"hy_mobile", u""_qs}});
    f.addMember(u"100006"_qs, u"E"_qs, u"钱七"_qs, {{"hy_jf", 500.0}});

    using members::MobileGroup;
    struct Case {
        MobileGroup group;
        int points;
        const char* cards;
    };
    // The points limit counts itself: 99 takes in B, who has 99, and 100 does not. The birthday
    // group compares month and day, so A of 28 August is listed and C of the 29th is not.
    const Case cases[] = {
        {MobileGroup::All, 0, "A|B|C"},
        {MobileGroup::PointsFrom, 100, "A"},
        {MobileGroup::PointsFrom, 99, "A|B"},
        {MobileGroup::NoPoints, 0, "C"},
        {MobileGroup::BirthdayToday, 0, "A"},
    };
    for (const Case& c : cases) {
        const members::Statement st = members::mobileExportStatement(c.group, c.points, QDate(2022, 8, 28));
        EXPECT_EQ(f.listed(st.sql, st.params, u"hy_bh"_qs), QString::fromLatin1(c.cards)) << c.cards;
    }
    const members::Statement birthday = members::mobileExportStatement(MobileGroup::BirthdayToday, 0, QDate(2031, 8, 28));
    EXPECT_EQ(f.listed(birthday.sql, birthday.params, u"hy_bh"_qs), u"A"_qs) << "any year";

    QTemporaryDir dir;
    // The suffix is added only where it is missing, so both names must lead to list.txt.
    for (const char* name : {"list", "list.txt"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        const members::MobileExportResult r = members::exportMobiles(f.dm(), MobileGroup::PointsFrom, 99, path);
        EXPECT_EQ(r.count, 2);
        EXPECT_TRUE(r.error.isEmpty());
        QFile file(dir.filePath(u"list.txt"_qs));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        QStringDecoder gb18030("GB18030");
        // One line for each member with card number, name and mobile, ended by CR LF, then one
        // empty line that the count of 2 does not include.
        EXPECT_EQ(QString(gb18030.decode(file.readAll())), u"A 张三 13900000001\r\nB 李四 13900000002\r\n\r\n"_qs);
        EXPECT_FALSE(QFile::exists(dir.filePath(u"list.txt.txt"_qs)));
        file.close();
        // Removed so that the second round cannot pass by reading the file of the first.
        QFile::remove(file.fileName());
    }
    EXPECT_EQ(members::exportMobiles(f.dm(), MobileGroup::PointsFrom, 1000, dir.filePath(u"none"_qs)).count, 0);
    EXPECT_FALSE(QFile::exists(dir.filePath(u"none.txt"_qs))) << "nobody, no file";
    const members::MobileExportResult missing =
        members::exportMobiles(f.dm(), MobileGroup::All, 0, dir.filePath(u"no/such/folder/list"_qs));
    EXPECT_FALSE(missing.error.isEmpty());
}
