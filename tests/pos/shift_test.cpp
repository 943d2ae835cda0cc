#include "pos/shift.h"
#include "tests/pos/fixture.h"

#include <gtest/gtest.h>

using namespace pos;
using namespace pos_tests;

namespace {

struct Shift : TillFixture {
    void doc(const char* number, const char* cashier, const char* when, double due, double cash, const char* note = "")
    {
        dm.execSql(QStringLiteral("insert into jxc_posxsd (gl_djh,a_name,pos_xsrq,pos_yfje,pos_xj,pos_czk,pos_zlje,pos_mlje,pos_note) "
                                  "values (?,?,?,?,?,0,0,0,?)"),
                   {QString::fromLatin1(number), QString::fromUtf8(cashier), QString::fromLatin1(when), due, cash,
                    QString::fromLatin1(note)});
    }
    void crk(const char* flag, double amount, const char* when, const char* cashier = "admin")
    {
        dm.execSql(QStringLiteral("insert into jxc_crk (gl_djh,crk_rq,crk_flag,crk_je,a_name) values ('RK',?,?,?,?)"),
                   {QString::fromLatin1(when), QString::fromLatin1(flag), amount, QString::fromUtf8(cashier)});
    }
    void move(const char* kind, double amount, const char* when)
    {
        dm.execSql(QStringLiteral("insert into jxc_hyxf (gl_djh,hy_sn,xf_rq,xf_je,xf_xj,xf_zt,a_name) values ('XF','000001',?,?,?,?,'admin')"),
                   {QString::fromLatin1(when), amount, amount, QString::fromUtf8(kind)});
    }
};

const QString kStart = QStringLiteral("2022-08-28 08:00:00");
const QString kEnd = QStringLiteral("2022-08-28 18:00:00");

}  // namespace

TEST(TillShift, TheHandoverCountsTakingsRefundsCashAndTopUpsOfTheShift)
{
    Shift s;
    EXPECT_DOUBLE_EQ(countTakings(s.dm, QStringLiteral("admin"), kStart, kEnd).due(), 0);
    s.doc("XS1", "admin", "2022-08-28 09:00:00", 100, 120);
    s.doc("XS2", "admin", "2022-08-28 07:59:59", 500, 500);        // before the shift
    s.doc("XS3", "李四", "2022-08-28 10:00:00", 700, 700);          // another cashier
    s.doc("XS4", "admin", "2022-08-27", 40, 0, "gd");                // a held sale
    s.doc("XT1", "admin", "2022-08-28 11:00:00", -20, -20);
    s.crk("r", 50, "2022-08-28 12:00:00");
    s.crk("c", 30, "2022-08-28 13:00:00");
    s.crk("r", 999, "2022-08-28");                                  // an office entry dated without time
    s.move("储值卡续费", 300, "2022-08-28 14:00:00");
    s.move("按月到账", 20, "2022-08-28 09:30:00");                   // a gift instalment credited at login
    s.move("储值卡转出", -60, "2022-08-28 15:00:00");                // a transfer between cards
    s.move("储值卡转入", 60, "2022-08-28 15:00:00");
    const Takings t = countTakings(s.dm, QStringLiteral("admin"), QStringLiteral("2022-08-27 00:00:00"), kEnd);
    EXPECT_DOUBLE_EQ(t.sales, 600);   // from the day before: the held sale stays out
    const Takings shift = countTakings(s.dm, QStringLiteral("admin"), kStart, kEnd);
    EXPECT_DOUBLE_EQ(shift.sales, 100);
    EXPECT_DOUBLE_EQ(shift.cash, 120);
    EXPECT_DOUBLE_EQ(shift.refunds, -20);
    EXPECT_DOUBLE_EQ(shift.cashIn, 50);
    EXPECT_DOUBLE_EQ(shift.cashOut, 30);
    EXPECT_DOUBLE_EQ(shift.topUps, 300);
    EXPECT_DOUBLE_EQ(shift.topUpCash, 300);
    EXPECT_DOUBLE_EQ(shift.due(), 100 - 20 - 30 + 50 + 300);

    const std::int64_t id = saveHandover(s.dm, QStringLiteral("admin"), kStart, kEnd, shift, 395, QStringLiteral(" 少五元 "));
    EXPECT_EQ(s.row(QStringLiteral("select jb_begintime,jb_endtime,jb_xsje,jb_thje,jb_rkje,jb_ckje,jb_xfje,jb_yjje,jb_sjje,jb_note "
                                   "from jxc_poshb where id=?"),
                    {db::Value(qint64(id))}),
              QStringLiteral("2022-08-28 08:00:00|2022-08-28 18:00:00|100|-20|50|30|300|400|395|少五元"));
    const auto vars = handoverVariables(s.dm, id);
    EXPECT_EQ(vars.front(), (std::pair{QStringLiteral("aname"), QStringLiteral("admin")}));
    EXPECT_EQ(handoverTemplate(receiptSettings(s.dm)), QStringLiteral("jbxp.fr3"));
    openHandovers(s.dm, QDate(2022, 8, 1), QDate(2022, 8, 28), QStringLiteral("李四"));
    EXPECT_EQ(s.dm.query(u"Q_Jbgl").recordCount(), 0);
    openHandovers(s.dm, QDate(2022, 8, 1), QDate(2022, 8, 28), {});
    EXPECT_EQ(s.dm.query(u"Q_Jbgl").recordCount(), 1);
}

TEST(TillShift, CashEntriesNumberWithinTheirOwnTableOnEveryConnection)
{
    TillFixture f;
    f.dm.execSql(QStringLiteral("insert into jxc_crk (gl_djh) values ('RK22082810005')"));
    auto other = f.t.secondUser();
    EXPECT_EQ(saveCashEntry(f.dm, f.state, CashEntry::In, 100), QStringLiteral("RK22082810006"));
    EXPECT_EQ(saveCashEntry(*other, f.state, CashEntry::In, 50), QStringLiteral("RK22082810007"));
    EXPECT_EQ(saveCashEntry(*other, f.state, CashEntry::Out, 30), QStringLiteral("CK22082810001"));
    EXPECT_EQ(f.row(QStringLiteral("select crk_rq,crk_flag,crk_je,a_name from jxc_crk where gl_djh='CK22082810001'")),
              QStringLiteral("2022-08-28 10:30:00|c|30|admin"));
}

TEST(TillShift, TheCashierDetailIsNetOfReturnsAndTheReprintListsReturnsToo)
{
    Shift s;
    const auto line = [&](const char* number, const char* cashier, double qty, double amount) {
        s.dm.execSql(QStringLiteral("insert into jxc_posxssp (gl_djh,g_sn,a_name,pos_sl,pos_zje,pos_dj,pos_dzl) values (?,?,?,?,?,12,1)"),
                     {QString::fromLatin1(number), kSyringe, QString::fromUtf8(cashier), qty, amount});
    };
    openCashierDetail(s.dm, QStringLiteral("admin"), QDate(2022, 8, 28), QDate(2022, 8, 28));
    EXPECT_EQ(s.dm.query(u"Q_PosxsSyy").recordCount(), 0);
    s.doc("XS1", "admin", "2022-08-28 09:00:00", 36, 36);
    line("XS1", "admin", 3, 36);
    s.doc("XT1", "admin", "2022-08-28 10:00:00", -12, -12);
    line("XT1", "admin", -1, -12);
    s.doc("XS2", "admin", "2022-08-28", 12, 0, "gd");
    line("XS2", "admin", 1, 12);
    s.doc("XS3", "李四", "2022-08-28 11:00:00", 12, 12);
    line("XS3", "李四", 1, 12);
    openCashierDetail(s.dm, QStringLiteral("admin"), QDate(2022, 8, 28), QDate(2022, 8, 28));
    db::Dataset& detail = s.dm.query(u"Q_PosxsSyy");
    ASSERT_EQ(detail.recordCount(), 1);
    detail.first();
    EXPECT_EQ(detail.fieldByName(u"sl").asString(), QStringLiteral("2"));
    EXPECT_EQ(detail.fieldByName(u"zje").asString(), QStringLiteral("24"));
    openReprintList(s.dm, QDate(2022, 8, 28), QDate(2022, 8, 28));
    db::Dataset& list = s.dm.query(u"Q_PosDyxp");
    ASSERT_EQ(list.recordCount(), 3);
    list.first();
    EXPECT_EQ(list.fieldByName(u"gl_djh").asString(), QStringLiteral("XS3"));
    openReprintLines(s.dm, QStringLiteral("XT1"));
    EXPECT_EQ(s.dm.query(u"Q_PosDyxp2").fieldByName(u"pos_sl").asString(), QStringLiteral("-1"));
}
