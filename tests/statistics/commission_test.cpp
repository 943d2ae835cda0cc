#include "statistics/commission.h"
#include "tests/statistics/fixture.h"

#include <gtest/gtest.h>

using namespace statistics;
using statistics_tests::Db;

namespace {

// Two salesmen of their own methods beside the fixture: 王五 on sales amount at 5 %, 赵六 on
// profit at 20 % above a unit margin of 10, 孙七 with rate 0; goods G4 of commission class 2
// at 3 %, G5 per piece at 2 each.
struct CommissionDb : Db {
    CommissionDb()
    {
        exec("insert into jxc_user (u_sn, u_name, u_tcfs, u_tc, u_zdlr, u_xs) values ('U1', '王五', 0, 5, 0, 1), "
             "('U2', '赵六', 1, 20, 10, 1), ('U3', '孙七', 0, 0, 0, 1)");
        exec("update jxc_goods set g_tclb=0");
        exec("insert into jxc_goods (g_sn, g_name, gc_sn, g_tclb, g_tc) values ('G4', '监护仪', '1002', 2, 3), "
             "('G5', '体温计', '1002', 1, 2)");
    }

    void sale(const char* number, const char* salesman, const char* date, double due, double paid)
    {
        exec("insert into jxc_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, u_sn, ls_status) values (?, 'K1', 'C1', ?, ?, 1)",
             {number, date, salesman});
        party(number, "XS", salesman, date, due, paid);
    }
    void party(const char* number, const char* kind, const char* salesman, const char* date, double due, double paid)
    {
        exec("insert into jxc_ysyfk (gl_djh, k_rq, k_yfje, k_sfje, k_type, k_djlx, u_sn, k_ghskh) "
             "values (?, ?, ?, ?, 'kh', ?, ?, 'K1')",
             {number, date, due, paid, kind, salesman});
    }
    void saleLine(const char* number, const char* goods, double amount)
    {
        exec("insert into jxc_lsxssp (gl_djh, g_sn, ls_sl, ls_zje) values (?, ?, 1, ?)", {number, goods, amount});
    }
    // A ledger row of a salesman: list price, discount factor, unit cost, quantity.
    void row(const char* flag, const char* number, const char* goods, const char* salesman, double price, double discount,
             double cost, double qty, const char* name = nullptr)
    {
        const double amount = price * discount * qty;
        exec("insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, u_name, ck_sn, gl_dj, gl_dzl, gl_cbj, "
             "gl_sl, gl_zje, gl_je, gl_zcb, gl_lr) select ?, ?, '2024-03-05', g_sn, coalesce(?, g_name), ?, 'C1', ?, ?, ?, "
             "?, ?, ?, ?, ? from jxc_goods where g_sn=?",
             {flag, number, name ? db::Value(QString::fromUtf8(name)) : db::Value(), salesman, price, discount, cost, qty,
              amount, amount, cost * qty, amount - cost * qty, goods});
    }

    QStringList summary(CommissionRequest r = {})
    {
        r.from = QDate(2024, 3, 1);
        r.to = QDate(2024, 3, 31);
        if (r.operatorName.isEmpty())
            r.operatorName = QStringLiteral("admin");
        buildCommissionSummary(dm(), r);
        return rows(QStringLiteral("Q_Xstj5"), {QStringLiteral("g_sn"), QStringLiteral("hz_flag"), QStringLiteral("hz_kc"),
                                                QStringLiteral("hz_kczje"), QStringLiteral("hz_rkzje"), QStringLiteral("hz_ckzje")});
    }
};

}  // namespace

TEST(Commission, SalesAmountCountsWhatWasPaidAndTheArrears)
{
    CommissionDb d;
    d.sale("XS1", "U1", "2024-03-02", 1000, 600);
    d.party("SK1", "SK", "U1", "2024-03-05 10:00:00", 0, 300);
    EXPECT_EQ(d.summary(), (QStringList{QStringLiteral("U1 1001 1000 900 0 45"), QStringLiteral("U1 1002 0 -100 0 -5")}));

    // A line of goods with their own class comes out of the salesman's figures.
    d.saleLine("XS1", "G4", 200);
    d.row("xs", "XS1", "G4", "王五", 200, 1, 150, 1);
    EXPECT_EQ(d.summary(), (QStringList{QStringLiteral("U1 1001 800 700 0 35"), QStringLiteral("U1 1002 0 -100 0 -5"),
                                        QStringLiteral("U1 4001 200 200 0 6")}));

    // One kind in the combo leaves its rows only.
    CommissionRequest onlyAmount;
    onlyAmount.kindIndex = 1;
    EXPECT_EQ(d.summary(onlyAmount).size(), 2);
    CommissionRequest onlyGoods;
    onlyGoods.kindIndex = 4;
    EXPECT_EQ(d.summary(onlyGoods), QStringList{QStringLiteral("U1 4001 200 200 0 6")});
}

TEST(Commission, ProfitAboveTheMinimumMarginAndTheTillVariant)
{
    CommissionDb d;
    d.row("xs", "XS2", "G1", "赵六", 100, 0.9, 70, 2);
    d.row("xs", "XS2", "G2", "赵六", 80, 1, 70, 1);   // a unit margin of exactly 10 does not count
    EXPECT_EQ(d.summary(), QStringList{QStringLiteral("U2 2001 0 0 20 4")});

    // The till takes the list price and adds discount lines once, through their profit.
    CommissionDb till;
    till.row("xs", "XS3", "G1", "赵六", 100, 0.9, 70, 1);
    till.row("xs", "XS3", "00000000", "赵六", -15, 1, 0, 1);
    EXPECT_EQ(till.summary(), QStringList{QStringLiteral("U2 2001 0 0 10 2")});
    CommissionRequest r;
    r.till = true;
    EXPECT_EQ(till.summary(r), QStringList{QStringLiteral("U2 2001 0 0 5 1")});

    // Without a minimum every class-0 line counts, a line below cost lowers the figure, a
    // return lowers the same kind; the discount line still counts once at the till.
    till.exec("update jxc_user set u_zdlr=0 where u_sn='U2'");
    till.row("xs", "XS4", "G2", "赵六", 60, 1, 70, 1);
    till.row("xt", "XT4", "G1", "赵六", 100, 1, 70, -1);
    EXPECT_EQ(till.summary(), QStringList{QStringLiteral("U2 2001 0 0 -35 -7")});
    EXPECT_EQ(till.summary(r), QStringList{QStringLiteral("U2 2001 0 0 -25 -5")});
}

TEST(Commission, GiftsRateZeroAndTwoOperators)
{
    CommissionDb d;
    d.row("xs", "XS5", "G1", "赵六", 100, 1, 70, 1);
    d.row("xs", "XS5", "G1", "赵六", 100, 1, 70, 1, "医用纱布(赠品)");
    d.row("xs", "XS6", "G5", "孙七", 10, 1, 5, 3);
    d.row("xs", "XS6", "G5", "孙七", 10, 1, 5, 1, "体温计(赠品)");
    d.row("xs", "XS6", "G4", "孙七", 100, 1, 50, 1, "监护仪(赠品)");
    EXPECT_EQ(d.summary(), (QStringList{QStringLiteral("U2 2001 0 0 40 8"), QStringLiteral("U3 3001 0 0 0 8"),
                                        QStringLiteral("U3 4001 100 100 0 3")}));
    CommissionRequest noGifts;
    noGifts.excludeGifts = true;
    EXPECT_EQ(d.summary(noGifts), (QStringList{QStringLiteral("U2 2001 0 0 20 4"), QStringLiteral("U3 3001 0 0 0 6"),
                                               QStringLiteral("U3 4001 100 100 0 3")}));

    // Another operator's run on his own connection leaves the first one's rows alone.
    auto second = d.t.secondUser();
    CommissionRequest other;
    other.from = QDate(2024, 3, 1);
    other.to = QDate(2024, 3, 31);
    other.operatorName = QStringLiteral("other");
    other.kindIndex = 3;
    buildCommissionSummary(*second, other);
    EXPECT_EQ(second->query(u"Q_Xstj5").recordCount(), 1);
    EXPECT_EQ(d.dm().getSqlValue(QStringLiteral("select count(*) from jxc_jxchz where a_name='admin'")), QStringLiteral("3"));
}

TEST(Commission, DetailListsWhatEarnsItAndTheZeroArrears)
{
    CommissionDb d;
    d.sale("XS1", "U1", "2024-03-02", 500, 500);
    d.party("SK1", "SK", "U1", "2024-03-05", 0, 0);
    d.row("xs", "XS2", "G1", "赵六", 100, 0.9, 70, 2);
    CommissionRequest r;
    r.from = QDate(2024, 3, 1);
    r.to = QDate(2024, 3, 31);
    r.operatorName = QStringLiteral("admin");
    buildCommissionSummary(d.dm(), r);
    // Fully paid: no arrears row in the summary.
    EXPECT_EQ(d.rows(QStringLiteral("Q_Xstj5"), {QStringLiteral("hz_flag")}),
              (QStringList{QStringLiteral("1001"), QStringLiteral("2001")}));
    listCommissionDetail(d.dm(), r);
    EXPECT_EQ(d.rows(QStringLiteral("Q_Ckjth1"), {QStringLiteral("u_sn"), QStringLiteral("dsort"), QStringLiteral("gl_djh"),
                                                  QStringLiteral("gl_zje"), QStringLiteral("gl_lr"), QStringLiteral("tcje")}),
              (QStringList{QStringLiteral("U1 1001 SK1 0 0 0"), QStringLiteral("U1 1001 XS1 500 0 25"),
                           QStringLiteral("U1 1002  0 0 0"),
                           QStringLiteral("U2 2001 XS2 180 20 4")}));
}
