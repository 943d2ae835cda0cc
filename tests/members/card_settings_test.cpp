/*
 * Calls the functions behind the card settings directly, with no window, and reads the tables back
 * with SQL. The save functions answer with a refusal text, and an empty string means the data was
 * stored. For classes, methods and gift rules, std::nullopt adds a row and an id changes that row.
 * Each test builds its own fixture, but the steps within a test build on each other: codes such as
 * 100003 and the row counts depend on what was stored before.
 */
#include "members/card_settings.h"
#include "tests/members/member_fixture.h"

using members_test::MemberFixture;

namespace {

struct Settings : MemberFixture {
    // The argument goes into the select list as it stands, so a call can pass one column or an
    // expression joining several with '/', and one comparison then covers them all.
    QString rules(const char* columns) { return value(QStringLiteral("select %1 from jxc_jfsz").arg(QString::fromLatin1(columns))); }
};

}  // namespace

TEST(PointsRules, FreshDatabaseLoadsTheSeed)
{
    Settings s;
    const members::PointsRules r = members::loadPointsRules(s.dm());
    EXPECT_EQ(r.rule, 1) << "消费时积分";
    EXPECT_EQ(r.amountPerPoint, 0);
    EXPECT_EQ(r.multiFactor, 0);
    EXPECT_FALSE(r.multiFrom.isValid()) << "an empty date leaves the picker at today";
    EXPECT_EQ(r.birthdayMode, 0);
    EXPECT_EQ(r.memberDay, 0);
    EXPECT_EQ(r.memberDayRate, 0);
    EXPECT_EQ(r.exchangeFrequency, 0);
}

TEST(PointsRules, ChecksBeforeAnythingIsStored)
{
    // The days count for member day 1 and the dates for member day 2; an empty refusal means the
    // rule must be accepted. Both limits are inclusive: a rate of 1 passes and 1.01 does not, and
    // a period from 05 to 05 is valid. The last row has its days the wrong way round (10 to 05)
    // but passes, because member day 2 looks at the dates only.
    struct Case {
        int memberDay;
        const char* dayFrom;
        const char* dayTo;
        QDate from, to;
        double rate;
        const char* refusal;
    } const cases[] = {
        {0, "", "", {}, {}, -0.1, "折扣必须是0--1之间的数字！"},
        {0, "", "", {}, {}, 1.01, "折扣必须是0--1之间的数字！"},
        {1, "10", "05", {}, {}, 0.9, "每月的会员日截止日期不能小于起始日期！"},
        {1, "20", "21", {}, {}, 0.9, ""},
        {1, "05", "05", {}, {}, 1, ""},
        {2, "", "", QDate(2022, 9, 2), QDate(2022, 9, 1), 0.9, "单次会员日截止日期不能小于起始日期！"},
        {2, "10", "05", QDate(2022, 9, 1), QDate(2022, 9, 1), 0.9, ""},
    };
    Settings s;
    for (const Case& c : cases) {
        members::PointsRules r;
        r.memberDay = c.memberDay;
        r.monthlyFrom = QString::fromLatin1(c.dayFrom);
        r.monthlyTo = QString::fromLatin1(c.dayTo);
        r.singleFrom = c.from;
        r.singleTo = c.to;
        r.memberDayRate = c.rate;
        // A marker: the seed holds 0 here, so a 7 found after a refusal would mean that part of
        // the rule was written.
        r.amountPerPoint = 7;
        const QString refusal = members::savePointsRules(s.dm(), s.state, r);
        EXPECT_EQ(refusal, QString::fromUtf8(c.refusal)) << c.memberDay << c.dayFrom << c.rate;
        if (!refusal.isEmpty()) {
            EXPECT_EQ(s.rules("jf_mfje").toDouble(), 0) << "a refused rule stores nothing";
        }
        // The accepted rows store the marker. Without this reset, the 7 from the fifth row would
        // make the refused sixth row look as if it had been written.
        s.dm().execSql(QStringLiteral("update jxc_jfsz set jf_mfje=0"));
    }
}

TEST(PointsRules, StoredFormsAndReload)
{
    Settings s;
    // The rate is not set, and that alone turns the member day off when saving, although memberDay
    // is 1 and both days are filled in.
    members::PointsRules r;
    r.memberDay = 1;
    r.monthlyFrom = QStringLiteral("05");
    r.monthlyTo = QStringLiteral("10");
    r.multiFactor = 0;
    r.multiFrom = QDate(2022, 9, 1);
    r.multiTo = QDate(2022, 9, 30);
    ASSERT_EQ(members::savePointsRules(s.dm(), s.state, r), QString());
    // Five columns joined by four slashes: the member day is stored as 0 and the two days and two
    // dates as empty text. In standard SQL a NULL in any of them would make the whole joined value
    // NULL, so empty text matters here.
    EXPECT_EQ(s.rules("jf_hyr||'/'||jf_hyrmy1||'/'||jf_hyrmy2||'/'||jf_dbrq1||'/'||jf_dbrq2"), QStringLiteral("0////"))
        << "no discount, no member day; no factor, no period";

    // The days and dates are still in r from the first save; with a rate and a factor that are not
    // 0 they are now written.
    r.memberDayRate = 0.9;
    r.multiFactor = 2;
    r.rule = 0;
    r.carryRemainder = true;
    r.amountPerPoint = 10;
    ASSERT_EQ(members::savePointsRules(s.dm(), s.state, r), QString());
    // The gap between the two slashes after 10 is jf_hyr1: the single date stays empty while the
    // monthly kind is in use.
    EXPECT_EQ(s.rules("jf_hyr||'/'||jf_hyrmy1||'/'||jf_hyrmy2||'/'||jf_hyr1||'/'||jf_dbrq1||'/'||jf_dbrq2"),
              QStringLiteral("1/05/10//2022-09-01/2022-09-30"));
    EXPECT_EQ(s.rules("jf_hyrzk").toDouble(), 0.9);
    EXPECT_EQ(members::loadPointsRules(s.dm()).multiTo, QDate(2022, 9, 30));
    EXPECT_EQ(s.state.memberDayDiscount, 0.9) << "the run-time state is reloaded";
    EXPECT_EQ(s.state.pointsRule, 0);
    EXPECT_EQ(s.state.isMemberDay, false) << "the 28th is not within the 5th to the 10th";

    r.memberDay = 2;
    // A period of one day that is the fixture's today, so the member day holds only if both ends
    // are included. r still carries the monthly 05 and 10, yet the stored monthly day must come
    // back empty.
    r.singleFrom = QDate(2022, 8, 28);
    r.singleTo = QDate(2022, 8, 28);
    ASSERT_EQ(members::savePointsRules(s.dm(), s.state, r), QString());
    EXPECT_EQ(s.rules("jf_hyr||'/'||jf_hyrmy1||'/'||jf_hyr1||'/'||jf_hyr2"), QStringLiteral("2//2022-08-28/2022-08-28"));
    EXPECT_TRUE(s.state.isMemberDay);
}

TEST(SpecialPointsGoods, OneProductOrItsWholeClass)
{
    Settings s;
    s.addGoods(QStringLiteral("10000001"), QStringLiteral("甲"), {{"gc_sn", QStringLiteral("01")}});
    s.addGoods(QStringLiteral("10000002"), QStringLiteral("乙"), {{"gc_sn", QStringLiteral("01")}, {"g_jy", 1}});
    // Begins with 01 but is another class. Matching classes by prefix would mark it along with the
    // first two.
    s.addGoods(QStringLiteral("10000003"), QStringLiteral("丙"), {{"gc_sn", QStringLiteral("0101")}});
    s.addGoods(QStringLiteral("10000004"), QStringLiteral("丁"), {{"gc_sn", QStringLiteral("02")}});
    // Goes by the flag g_tssp and not by the points in g_tsjf, which is what lets a product with 0
    // points count as special.
    const QString marked = QStringLiteral("select g_sn from jxc_goods where g_tssp<>0 order by g_sn");

    EXPECT_EQ(members::setSpecialPoints(s.dm(), QStringLiteral("10000004"), -1, false), QStringLiteral("积分不能为负数！"));
    EXPECT_EQ(s.column(marked), QString());
    EXPECT_EQ(members::setSpecialPoints(s.dm(), QStringLiteral("10000004"), 0, false), QString());
    EXPECT_EQ(s.column(marked), QStringLiteral("10000004")) << "0 points per item is still special";
    // The last argument widens the change from the product to its class: 10000001 is in 01, so
    // 10000002 is marked as well, while 10000004 in 02 keeps its earlier mark.
    EXPECT_EQ(members::setSpecialPoints(s.dm(), QStringLiteral("10000001"), 3, true), QString());
    EXPECT_EQ(s.column(marked), QStringLiteral("10000001|10000002|10000004")) << "exactly the class, disabled ones too";
    EXPECT_EQ(s.value(QStringLiteral("select g_tsjf from jxc_goods where g_sn='10000002'")).toDouble(), 3);
    EXPECT_EQ(s.listed(members::specialGoodsSql(true), {}, QStringLiteral("g_sn")), QStringLiteral("10000001|10000004")) << "the list leaves disabled ones out";
    // Clearing works on the one product, even though its mark came from a change to the whole
    // class; 10000002 stays marked.
    members::clearSpecialPoints(s.dm(), QStringLiteral("10000001"));
    EXPECT_EQ(s.column(marked), QStringLiteral("10000002|10000004"));
}

TEST(MemberClasses, SaveAndRefusals)
{
    Settings s;
    EXPECT_EQ(members::saveMemberClass(s.dm(), std::nullopt, {QStringLiteral("  "), QStringLiteral("1"), 1, 1}),
              QStringLiteral("分类名称必须填写！"));
    // The rate is handed over as text, so a rate left empty can be told from a rate of 0.
    EXPECT_EQ(members::saveMemberClass(s.dm(), std::nullopt, {QStringLiteral("金卡"), QString(), 1, 1}),
              QStringLiteral("折扣必须填写！"));
    // The name has blanks around it and a quote inside. The new class gets the next code after the
    // two seeded ones, 100003.
    ASSERT_EQ(members::saveMemberClass(s.dm(), std::nullopt, {QStringLiteral(" 金'卡 "), QStringLiteral("0.85"), 100, 500}),
              QString());
    EXPECT_EQ(s.value(QStringLiteral("select hl_sn||'/'||hl_jfxx||'/'||hl_jfsx from jxc_hyfl where hl_zk=0.85")),
              QStringLiteral("100003/100.0/500.0"));
    const QString name = s.value(QStringLiteral("select hl_name from jxc_hyfl where hl_sn='100003'"));
    EXPECT_FALSE(name.contains(u'\'')) << "stored like every name";
    const qint64 id = s.value(QStringLiteral("select id from jxc_hyfl where hl_sn='100003'")).toLongLong();
    // With an id the row is changed in place: it is found below under the same code 100003, now
    // with the new name.
    ASSERT_EQ(members::saveMemberClass(s.dm(), id, {QStringLiteral("银卡"), QStringLiteral("0.9"), 1, 99}), QString());
    EXPECT_EQ(s.value(QStringLiteral("select hl_name from jxc_hyfl where hl_sn='100003'")), QStringLiteral("银卡"));

    EXPECT_EQ(members::memberClassChangeRefusal(QStringLiteral("100001")), QStringLiteral("该会员等级是系统默认，不能修改！"));
    EXPECT_EQ(members::memberClassDeleteRefusal(s.dm(), QStringLiteral("100001")), QStringLiteral("该会员等级是系统默认，不能删除！"));
    s.addMember(QStringLiteral("100002"), QStringLiteral("1"), QStringLiteral("甲"), {{"hl_sn", QStringLiteral("100003")}});
    EXPECT_EQ(members::memberClassDeleteRefusal(s.dm(), QStringLiteral("100003")), QStringLiteral("该等级已存在会员信息，不能删除！"));
    // Called in spite of the refusal above: the delete checks for members itself, so a caller that
    // skips the refusal function still cannot remove a class in use. The two seeded classes and
    // the new one make 3.
    members::deleteMemberClass(s.dm(), QStringLiteral("100003"));
    EXPECT_EQ(s.count(QStringLiteral("jxc_hyfl")), 3) << "a class in use stays";
    members::deleteMemberClass(s.dm(), QStringLiteral("100002"));
    EXPECT_EQ(s.column(QStringLiteral("select hl_sn from jxc_hyfl order by id")), QStringLiteral("100001|100003"));
}

TEST(DiscountMethods, NotesPerKind)
{
    // The values are name, kind, factor, amount spent and cash given; each kind puts only its own
    // numbers into the note. Numbers appear without padding: 1.1, 1 and 99.5.
    struct Case {
        members::DiscountMethod method;
        const char* note;
    } const cases[] = {
        {{QString(), members::DepositBonus, 1.1, 0, 0}, "实际款=所付存款*1.1"},
        {{QString(), members::DepositBonus, 1, 0, 0}, "实际款=所付存款*1"},
        {{QString(), members::SpendToCash, 1, 100, 5}, "累计消费 100 元，转换现金 5 元"},
        {{QString(), members::SpendToCash, 1, 99.5, 0.25}, "累计消费 99.5 元，转换现金 0.25 元"},
        {{QString(), members::TopUpGift, 1, 0, 0}, "充值赠送金额"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(members::methodNote(c.method), QString::fromUtf8(c.note));
}

TEST(DiscountMethods, SaveChecksAndTheOneTopUpGiftMethod)
{
    Settings s;
    using members::DiscountMethod;
    // The last row reuses the name of the seeded method; the others each break one rule on name,
    // factor or amounts. The count after the loop must still be the single seeded row.
    struct Case {
        DiscountMethod method;
        const char* refusal;
    } const refusals[] = {
        {{QStringLiteral(" "), members::DepositBonus, 1, 0, 0}, "优惠名称必须填写！"},
        {{QStringLiteral("甲"), members::DepositBonus, 0, 0, 0}, "实际存款=所存金额的系数必须大于0！"},
        {{QStringLiteral("甲"), members::SpendToCash, 1, 100, 0}, "累计消费 和 转换现金必须大于0！"},
        {{QStringLiteral("不优惠"), members::DepositBonus, 1, 0, 0}, "优惠编号或名称已经存在，不能重复添加！"},
    };
    for (const Case& c : refusals)
        EXPECT_EQ(members::saveDiscountMethod(s.dm(), std::nullopt, c.method), QString::fromUtf8(c.refusal));
    EXPECT_EQ(s.count(QStringLiteral("jxc_hyyh")), 1);

    // The factor 3 has no meaning for this kind and is stored as 1.0.
    ASSERT_EQ(members::saveDiscountMethod(s.dm(), std::nullopt, {QStringLiteral("返现"), members::SpendToCash, 3, 100, 5}), QString());
    EXPECT_EQ(s.value(QStringLiteral("select hh_sn||'/'||hh_zl||'/'||hh_zlname||'/'||hh_yh1||'/'||hh_note from jxc_hyyh where hh_name='返现'")),
              QStringLiteral("100002/1/消费金额转现金/1.0/累计消费 100 元，转换现金 5 元"));

    EXPECT_FALSE(members::topUpGiftMethodExists(s.dm()));
    ASSERT_EQ(members::saveDiscountMethod(s.dm(), std::nullopt, {QStringLiteral("充值送"), members::TopUpGift, 1, 0, 0}), QString());
    EXPECT_TRUE(members::topUpGiftMethodExists(s.dm()));
    EXPECT_EQ(members::saveDiscountMethod(s.dm(), std::nullopt, {QStringLiteral("再送"), members::TopUpGift, 1, 0, 0}),
              QStringLiteral("充值赠送只能增加一次！"));

    // A change keeps the kind, whatever the caller sends.
    const qint64 gift = s.value(QStringLiteral("select id from jxc_hyyh where hh_zl=2")).toLongLong();
    // Asks for another kind with factor 1.5. The row stays kind 2, and its factor and note follow
    // the stored kind: 1.0 and the top-up gift text. Only the name changes.
    ASSERT_EQ(members::saveDiscountMethod(s.dm(), gift, {QStringLiteral("充值有礼"), members::DepositBonus, 1.5, 0, 0}), QString());
    EXPECT_EQ(s.value(QStringLiteral("select hh_name||'/'||hh_zl||'/'||hh_yh1||'/'||hh_note from jxc_hyyh where id=?"),
                      {static_cast<long long>(gift)}),
              QStringLiteral("充值有礼/2/1.0/充值赠送金额"));
    // The name belongs to method 100002. A change refuses it with a wording of its own, unlike the
    // one for adding.
    EXPECT_EQ(members::saveDiscountMethod(s.dm(), gift, {QStringLiteral("返现"), members::TopUpGift, 1, 0, 0}),
              QStringLiteral("优惠名称已经存在，不能重复！"));

    EXPECT_EQ(members::discountMethodChangeRefusal(QStringLiteral("100001")), QStringLiteral("该优惠选项是系统默认，不能修改！"));
    EXPECT_EQ(members::discountMethodDeleteRefusal(s.dm(), QStringLiteral("100001")), QStringLiteral("该优惠选项是系统默认，不能删除！"));
    s.addMember(QStringLiteral("100002"), QStringLiteral("1"), QStringLiteral("甲"), {{"hh_sn", QStringLiteral("100002")}});
    EXPECT_EQ(members::discountMethodDeleteRefusal(s.dm(), QStringLiteral("100002")), QStringLiteral("该优惠选项已存在会员信息，不能删除！"));
    // No member uses the gift method 100003, so it goes; 100002, now tied to a member, stays.
    members::deleteDiscountMethod(s.dm(), QStringLiteral("100003"));
    EXPECT_EQ(s.column(QStringLiteral("select hh_sn from jxc_hyyh order by id")), QStringLiteral("100001|100002"));
}

TEST(GiftRules, NotesPerMode)
{
    // The values are top-up amount, gift, mode and instalment. Mode 0 gives all at once, so its 50
    // is left out of the note. Modes 1 and 2 pay monthly, 3 and 4 daily; with 2 and 4 an
    // instalment not matched by a purchase in its period lapses.
    struct Case {
        members::GiftRule rule;
        const char* note;
    } const cases[] = {
        {{1000, 100, 0, 50}, "充值1000元赠送100元"},
        {{1000, 120, 1, 10}, "充值1000元赠送120元，按月赠送，每月10日自动到账：10元"},
        {{500, 60, 2, 5.5}, "充值500元赠送60元，按月赠送，每月消费时到账：5.5元，当月不消费即作废"},
        {{300, 30, 3, 1}, "充值300元赠送30元，按天赠送，每天自动到账：1元"},
        {{300.5, 30, 4, 2}, "充值300.5元赠送30元，按天赠送，每天消费时到账：2元，当天不消费即作废"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(members::giftNote(c.rule), QString::fromUtf8(c.note));
}

TEST(GiftRules, SaveChecksAmountsAsNumbers)
{
    Settings s;
    EXPECT_EQ(members::saveGiftRule(s.dm(), std::nullopt, {-1, 0, 0, 0}), QStringLiteral("充值金额 赠送金额不能为负数！"));
    EXPECT_EQ(members::saveGiftRule(s.dm(), std::nullopt, {1, -1, 0, 0}), QStringLiteral("充值金额 赠送金额不能为负数！"));
    // Refused rules use up no number: after two refusals the first stored rule is still 100001.
    // Its instalment of 30 is dropped and saved as 0.0.
    ASSERT_EQ(members::saveGiftRule(s.dm(), std::nullopt, {1000, 100, 0, 30}), QString());
    EXPECT_EQ(s.value(QStringLiteral("select hs_sn||'/'||hs_myje||'/'||hs_txt from jxc_hyczzs")),
              QStringLiteral("100001/0.0/充值后立即全额赠送"))
        << "mode 0 keeps no instalment";
    EXPECT_EQ(members::saveGiftRule(s.dm(), std::nullopt, {1000.00, 50, 1, 5}), QStringLiteral("充值金额已经存在，请重新输入！"));
    EXPECT_EQ(members::saveGiftRule(s.dm(), std::nullopt, {1000.000000001, 50, 1, 5}),
              QStringLiteral("充值金额已经存在，请重新输入！"))
        << "compared after rounding to 8 places";
    ASSERT_EQ(members::saveGiftRule(s.dm(), std::nullopt, {500, 50, 3, 0}), QString()) << "an instalment of 0 is taken";
    const qint64 second = s.value(QStringLiteral("select id from jxc_hyczzs where hs_czje=500")).toLongLong();
    // The same duplicate check on a change, with its own wording: 1000 is taken by the first rule.
    EXPECT_EQ(members::saveGiftRule(s.dm(), second, {1000, 50, 3, 1}), QStringLiteral("充值金额不能重复，请重新输入！"));
    // The note is built again on a change, so it must show the new gift 60 and instalment 2.
    ASSERT_EQ(members::saveGiftRule(s.dm(), second, {500, 60, 3, 2}), QString()) << "its own amount is no repeat";
    EXPECT_EQ(s.value(QStringLiteral("select hs_note from jxc_hyczzs where id=?"), {static_cast<long long>(second)}),
              QStringLiteral("充值500元赠送60元，按天赠送，每天自动到账：2元"));
    members::deleteGiftRule(s.dm(), second);
    EXPECT_EQ(s.count(QStringLiteral("jxc_hyczzs")), 1);
}
