/*
 * Checks how the till finds a member, prices a sale for them, and parks, resumes or deletes a
 * sale. Each test builds its own Members and with it a fresh fixture, stores cards or rings up
 * goods, then compares results and table contents as text. Repricing and holding work on the lines
 * that ring() left in jxc_lsxssp; holding moves them to jxc_posxssp and resuming brings them back,
 * so the order of calls within a test matters.
 */
#include "common/doc_numbers.h"
#include "pos/members_at_till.h"
#include "pos/open_sale.h"
#include "members/cards.h"
#include "tests/pos/fixture.h"

#include <gtest/gtest.h>

using namespace pos;
using namespace pos_tests;

namespace {

struct Members : TillFixture {
    ScriptedPrompts prompts;

    // Cards as the member window stores them.
    void addMember(const char* code, const char* card, const char* name, const char* password, const char* extra = "")
    {
        // The phone number ends in the last four digits of the code, so 000001 gets 13900000001.
        // The password is stored as a hash. If extra is given, its one placeholder takes the code.
        dm.execSql(QStringLiteral("insert into jxc_hyxx (hy_sn,hy_bh,hy_name,hy_mobile,hy_mm,hy_status,hl_sn,hy_zhje,hy_jf) "
                                  "values (?,?,?,?,?,1,'100002',100,7)"),
                   {QString::fromLatin1(code), QString::fromLatin1(card), QString::fromUtf8(name),
                    QStringLiteral("1390000") + QString::fromLatin1(code).right(4),
                    members::memberPasswordHash(QString::fromLatin1(password))});
        if (*extra)
            dm.execSql(QString::fromUtf8(extra), {QString::fromLatin1(code)});
    }
    void ring(const QString& barcode)
    {
        // The search leaves its rows in Q_PosGoods and the add takes its goods from there, so the
        // search must come first. Its outcome is not looked at, even if several rows match.
        setFilterGoods(dm, state, barcode, kStore);
        selectGoods(dm, state, session, kStore, goodsRowAt(dm.query(u"Q_PosGoods")), prompts);
    }
};

}  // namespace

TEST(TillMembers, AMemberIsFoundByAnyKeyOnlyWithItsPassword)
{
    Members m;
    m.addMember("000001", "0001", "张三", "111");
    m.addMember("000002", "0002", "张三", "222");
    m.addMember("000003", "0003", "李四", "333", "update jxc_hyxx set hy_status=0 where hy_sn=?");
    const struct {
        const char* key;
        const char* password;
        const char* found;
    } cases[] = {
        {"13900000001", "111", "000001"}, {"13900000001", "222", ""}, {"张三", "222", "000002"},
        {"张三", " 111 ", "000001"},      {"0003", "333", ""},       {"9999", "111", ""},
    };
    // A shared name is settled by the password: 222 picks the second of two namesakes. Blanks
    // around the password are dropped, and the right password does not help a card with hy_status
    // 0. No match becomes an empty string for the comparison.
    for (const auto& c : cases) {
        const auto found = findMember(m.dm, QString::fromUtf8(c.key), QString::fromLatin1(c.password));
        EXPECT_EQ(found.value_or(QString()), QString::fromLatin1(c.found)) << c.key << " " << c.password;
    }
    // A card is still good on the day in hy_dqrq: with the clock at 2022-08-28, the 27th has
    // expired and the 28th has not.
    m.dm.execSql(QStringLiteral("update jxc_hyxx set hy_dqrq='2022-08-27' where hy_sn='000001'"));
    m.dm.execSql(QStringLiteral("update jxc_hyxx set hy_dqrq='2022-08-28' where hy_sn='000002'"));
    EXPECT_TRUE(memberExpired(m.dm, QStringLiteral("000001"), m.t.clock().today()));
    EXPECT_FALSE(memberExpired(m.dm, QStringLiteral("000002"), m.t.clock().today()));
    const TillMember read = *readMember(m.dm, QStringLiteral("000002"));
    EXPECT_EQ(read.cardNo, QStringLiteral("0002"));
    EXPECT_EQ(read.className, QStringLiteral("初级会员"));
    EXPECT_EQ(read.balance, QStringLiteral("100"));
}

TEST(TillMembers, AConsumptionGiftNotYetReleasedCountsIntoTheBalance)
{
    Members m;
    m.addMember("000001", "0001", "张三", "1");
    const auto gift = [&](int mode, const char* last) {
        m.dm.execSql(QStringLiteral("insert into jxc_hyxf (hy_sn,hs_zsfs,hs_myje,hs_zsje,xf_zsrq) values ('000001',?,20,60,?)"),
                     {mode, QString::fromLatin1(last)});
    };
    gift(2, "2022-08-03");
    EXPECT_DOUBLE_EQ(pendingInstalment(m.dm, QStringLiteral("000001"), m.t.clock().today()), 0);
    gift(4, "2022-08-27");
    EXPECT_DOUBLE_EQ(pendingInstalment(m.dm, QStringLiteral("000001"), m.t.clock().today()), 20);
    m.dm.execSql(QStringLiteral("delete from jxc_hyxf"));
    // Just 28 days lie between 31 July and the clock's day, yet 20 is due, whereas 3 August gave 0
    // for the same mode. A count of 30 days would fail here; a change of month fits both.
    gift(2, "2022-07-31");
    EXPECT_DOUBLE_EQ(pendingInstalment(m.dm, QStringLiteral("000001"), m.t.clock().today()), 20);
}

TEST(TillMembers, LinesArePricedForTheMemberAndBackWithout)
{
    Members m;
    m.addMember("000001", "0001", "张三", "1");
    m.ring(kSyringeBarcode);
    m.ring(kBoxBarcode);
    m.ring(kSyringeBarcode);
    setZp(m.dm, m.value(QStringLiteral("select max(id) from jxc_lsxssp")).toLongLong());
    TillMember member = *readMember(m.dm, QStringLiteral("000001"));
    // The rate is changed in this copy and not in the database, so repriceLines has to take it
    // from the member passed in.
    member.discount = 0.9;
    m.dm.execSql(QStringLiteral("update jxc_goods set g_tjsp=1, g_tjqx=0, g_hyj=8 where g_sn=?"), {kSyringe});
    repriceLines(m.dm, m.state, kFirstSale, member);
    // The base unit takes the member price; the box keeps its own price at the class rate.
    EXPECT_EQ(m.lines("ls_dj,ls_dzl,ls_zje"), QStringLiteral("8|1|8;110|1|110;0|0.9|0"));
    m.dm.execSql(QStringLiteral("update jxc_goods set g_tjsp=0 where g_sn=?"), {kSyringe});
    repriceLines(m.dm, m.state, kFirstSale, member);
    EXPECT_EQ(m.lines("ls_dj,ls_dzl,ls_zje"), QStringLiteral("12|0.9|10.8;110|0.9|99;0|0.9|0"));
    // The member day rate replaces the member's 0.9 and is not multiplied with it: 12 at 0.8 is
    // 9.6, where both rates together would give 8.64.
    m.state.isMemberDay = true;
    m.state.memberDayDiscount = 0.8;
    repriceLines(m.dm, m.state, kFirstSale, member);
    EXPECT_EQ(m.lines("ls_dj,ls_dzl,ls_zje"), QStringLiteral("12|0.8|9.6;110|0.8|88;0|0.8|0"));
    m.state.isMemberDay = false;
    // With no member the rates go back to 1, but the gift line is left alone and keeps the 0.8 of
    // the run before.
    repriceLines(m.dm, m.state, kFirstSale, {});
    EXPECT_EQ(m.lines("ls_dj,ls_dzl,ls_zje"), QStringLiteral("12|1|12;110|1|110;0|0.8|0"));
}

TEST(TillHeldSales, HoldingParksTheSaleAndResumingBringsItBackOnce)
{
    Members m;
    m.addMember("000001", "0001", "张三", "1");
    m.session.member = *readMember(m.dm, QStringLiteral("000001"));
    m.ring(kSyringeBarcode);
    m.ring(kSyringeBarcode);
    m.ring(kBoxBarcode);
    // Two pieces at 12 and a box at 110 make the 134 passed here, which is found again in
    // pos_yfje.
    holdSale(m.dm, m.state, m.session, kStore, QStringLiteral("100001"), QStringLiteral("134"));
    EXPECT_TRUE(m.lines("g_sn").isEmpty());
    EXPECT_EQ(m.row(QStringLiteral("select hy_sn,pos_xsrq,pos_yfje,pos_sfje,pos_note,a_name,ck_sn from jxc_posxsd")),
              QStringLiteral("000001|2022-08-28|134|0|gd|admin|100001"));
    EXPECT_EQ(m.value(QStringLiteral("select count(*) from jxc_posxssp where gl_djh=?"), {kFirstSale}), QStringLiteral("3"));
    // A held sale keeps its number taken: the next one handed out is 10002, so the parked sale can
    // come back under its old number.
    EXPECT_EQ(common::getNextDocNo(m.dm, QStringLiteral("jxc_lsxsd"), QStringLiteral("gl_djh"), QStringLiteral("XS")),
              QStringLiteral("XS22082810002"));

    openHeldSales(m.dm, QDate(2022, 8, 28), QDate(2022, 8, 28), QStringLiteral("张"));
    EXPECT_EQ(m.dm.query(u"Q_PosJg").recordCount(), 1);
    openHeldSales(m.dm, QDate(2022, 8, 27), QDate(2022, 8, 27), {});
    EXPECT_EQ(m.dm.query(u"Q_PosJg").recordCount(), 0);
    openHeldSales(m.dm, QDate(2022, 8, 28), QDate(2022, 8, 28), QStringLiteral("王"));
    EXPECT_EQ(m.dm.query(u"Q_PosJg").recordCount(), 0);

    // Another cashier resumes it; a second till that tries the same finds nothing left.
    common::RunState li = m.state;
    li.curOperatorName = QStringLiteral("李四");
    // A second user of the same database plays the other till. Its call comes after the first
    // resume has emptied the held tables and therefore returns false.
    auto other = m.t.secondUser();
    QString member;
    EXPECT_TRUE(resumeHeldSale(m.dm, li, kFirstSale, &member));
    EXPECT_FALSE(resumeHeldSale(*other, m.state, kFirstSale, nullptr));
    EXPECT_EQ(member, QStringLiteral("000001"));
    EXPECT_EQ(m.lines("a_name,ls_sl,ls_zje,ls_dhdj,t_ph"),
              QStringLiteral("李四|1|12|12|B0;李四|1|12|12|B0;李四|1|110|110|B0"));
    EXPECT_EQ(m.value(QStringLiteral("select count(*) from jxc_posxsd")), QStringLiteral("0"));
    EXPECT_EQ(m.value(QStringLiteral("select count(*) from jxc_posxssp")), QStringLiteral("0"));
}

TEST(TillHeldSales, DeletingRemovesHeaderAndLines)
{
    Members m;
    m.ring(kSyringeBarcode);
    // Holding moves the line into the held tables, which is where deleteHeldSale has to find it.
    holdSale(m.dm, m.state, m.session, kStore, QStringLiteral("-1"), QStringLiteral("12"));
    deleteHeldSale(m.dm, kFirstSale);
    EXPECT_EQ(m.value(QStringLiteral("select count(*) from jxc_posxsd")), QStringLiteral("0"));
    EXPECT_EQ(m.value(QStringLiteral("select count(*) from jxc_posxssp")), QStringLiteral("0"));
}
