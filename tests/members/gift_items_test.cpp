/*
 * Runs the gift item functions through one continuous story on a fixture database: two items are
 * saved, one is received, edited and refused deletion, the other is deleted. Each step builds on
 * the rows and stock left by the steps before it, so reordering them changes the expected values.
 * The functions answer a message for a refusal and an empty string for success.
 */
#include "members/gift_items.h"
#include "tests/members/member_fixture.h"

#include "common/run_state.h"

#include <gtest/gtest.h>

using members_test::MemberFixture;

TEST(GiftItems, ChecksUniqueCodesReceiptsAndMovements)
{
    MemberFixture f;
    f.state.curOperatorName = QStringLiteral("admin");
    struct Case {
        members::GiftItem item;
        const char16_t* refusal;
    };
    // The cases run in order on one database. Rows two to four carry A001 but are refused without
    // storing it, so the fifth can take that code; the sixth then meets it as a duplicate.
    const Case cases[] = {
        {{QStringLiteral(" "), QStringLiteral("杯"), 1, 1}, u"赠品编号必须填写！"},
        {{QStringLiteral("A001"), QString(), 1, 1}, u"赠品名称必须填写！"},
        {{QStringLiteral("A001"), QStringLiteral("杯"), -1, 1}, u"赠品数量不能为负数！"},
        {{QStringLiteral("A001"), QStringLiteral("杯"), 1, -1}, u"兑换积分不能为负数！"},
        {{QStringLiteral("A001"), QStringLiteral("杯子"), 5, 10}, u""},
        {{QStringLiteral("A001"), QStringLiteral("另一个"), 1, 1}, u"赠品编号已经存在，请重新输入！"},
        {{QStringLiteral("B002"), QStringLiteral("伞"), 2, 20}, u""},
    };
    // QString treats null and empty as equal, so u"" matches an accepted save in either form.
    for (const Case& c : cases)
        EXPECT_EQ(members::saveGiftItem(f.dm(), std::nullopt, c.item), QString::fromUtf16(c.refusal)) << c.item.code.toStdString();
    const qint64 b = f.value(QStringLiteral("select id from jxc_zpxx where zp_sn='B002'")).toLongLong();
    EXPECT_EQ(members::saveGiftItem(f.dm(), b, {QStringLiteral("A001"), QStringLiteral("伞"), 2, 20}),
              QStringLiteral("赠品编号已经存在，请重新输入！")) << "renaming to another item's code";
    EXPECT_EQ(f.value(QStringLiteral("select zp_jm from jxc_zpxx where zp_sn='A001'")), QStringLiteral("BZ"));

    EXPECT_EQ(members::receiveGiftItem(f.dm(), f.state, QStringLiteral("A001"), -1), QStringLiteral("进货数量不能为负数！"));
    EXPECT_EQ(members::receiveGiftItem(f.dm(), f.state, QStringLiteral("A001"), 0), QString());
    EXPECT_EQ(members::receiveGiftItem(f.dm(), f.state, QStringLiteral("A001"), 3), QString());
    // 5 from the save plus receipts of 0 and 3 make 8; the refused -1 changes nothing.
    EXPECT_EQ(f.value(QStringLiteral("select zp_sl from jxc_zpxx where zp_sn='A001'")), QStringLiteral("8"));
    const qint64 a = f.value(QStringLiteral("select id from jxc_zpxx where zp_sn='A001'")).toLongLong();
    EXPECT_EQ(members::giftItemDeleteRefusal(f.dm(), QStringLiteral("A001")), QStringLiteral("该赠品已经发生过业务，不能删除！"));
    // The save is accepted although the new code and name are not taken; of the fields read back
    // below, only the points change.
    EXPECT_EQ(members::saveGiftItem(f.dm(), a, {QStringLiteral("A009"), QStringLiteral("新名"), 99, 15}), QString());
    EXPECT_EQ(f.value(QStringLiteral("select zp_sn||'/'||zp_name from jxc_zpxx where id=?"), {static_cast<long long>(a)}), QStringLiteral("A001/杯子"))
        << "a received item keeps code and name";
    EXPECT_EQ(f.value(QStringLiteral("select zp_jf from jxc_zpxx where id=?"), {static_cast<long long>(a)}), QStringLiteral("15"));

    // Movements: receipts within the dates, exchange and gift lines whatever their date.
    f.dm().execSql(QStringLiteral("update jxc_zpjh set zp_jhrq='2022-07-01' where zp_sl=3"));
    f.dm().execSql(QStringLiteral("insert into jxc_dhd (gl_djh,hy_sn,dh_dhrq,dh_note) values ('DH1','100001','2020-01-01 08:00:00','兑换')"));
    f.dm().execSql(QStringLiteral("insert into jxc_dhzp (gl_djh,g_sn,dh_sl,a_name) values ('DH1','A001',2,'admin')"));
    f.dm().execSql(QStringLiteral("insert into jxc_zsd (gl_djh,zp_zsrq,zp_note) values ('ZS1','2019-01-01','赠送')"));
    f.dm().execSql(QStringLiteral("insert into jxc_zszp (gl_djh,zp_sn,zp_sl,a_name) values ('ZS1','A001',1,'admin')"));
    const members::Statement m = members::giftMovementsStatement(QStringLiteral("A001"), QDate(2022, 8, 1), QDate(2022, 8, 31));
    // The receipt of 3 was moved to July and drops out, while the receipt of 0 stays. The exchange
    // of 2 and the gift of 1 come out negative, although they date from 2020 and 2019.
    EXPECT_EQ(f.listed(m.sql, m.params, QStringLiteral("zp_sl")), QStringLiteral("0|-2|-1"));

    // An item with gift lines only can go.
    EXPECT_EQ(members::giftItemDeleteRefusal(f.dm(), QStringLiteral("B002")), QString());
    members::deleteGiftItem(f.dm(), b);
    // The row left is A001, whose deletion was refused.
    EXPECT_EQ(f.count(QStringLiteral("jxc_zpxx")), 1);
}
