/*
 * Checks the price table that is built for an operator and one product, and the statement that
 * lists past price changes. buildPriceTable writes a row per customer kind into jxc_sptjtmp under
 * the operator's name, and priceTableStatement reads those rows back, so a build has to come
 * before a read. The tests compare whole tables as text, which covers the order of the kinds as
 * well as the figures.
 */
#include "members/price_table.h"
#include "tests/members/member_fixture.h"

#include <gtest/gtest.h>

namespace {

struct Prices : members_test::MemberFixture {
    Prices()
    {
        dm().execSql(QStringLiteral("update jxc_hyfl set hl_zk=0.8 where hl_sn='100002'"));   // 初级会员; 普通会员 stays at 1
    }
    // The operator's table, a row per customer kind: name, class discount, product discount,
    // final discount, special, the kind's special price, final price.
    QString table(const QString& operatorName)
    {
        const members::Statement st = members::priceTableStatement(operatorName);
        db::Dataset& q = dm().openSelectQuery(st.sql, st.params);
        QStringList rows;
        for (int r = 0; r < q.recordCount(); ++r) {
            QStringList f;
            for (const char16_t* field : {u"hl_name", u"sp_zk", u"sp_dxdz", u"sp_zzzk", u"sp_tjsp", u"sp_tj", u"sp_zzdj"})
                f << q.text(r, q.fieldIndex(field));
            rows << f.join(u'|');
        }
        // The dataset is held by reference and not owned here, so it is closed by hand before the
        // next query.
        q.close();
        return rows.join(u' ');
    }
};

}  // namespace

TEST(PriceTable, EveryCustomerKindWithItsDiscountsOrSpecialPrice)
{
    Prices f;
    // A product's own discount goes before the sales discount g_dzll even when it is the weaker
    // one: 0.95 against 0.9 gives 95 on a price of 100. An own discount of 1 counts as none, so
    // 普通会员 falls back to 0.9 and pays 90. With a special price, 普通顾客 pays g_tj and the members
    // g_hyj, and the discounts show as 1. If g_hyj is 0, the members return to their usual
    // discounts instead of paying nothing.
    const struct {
        const char* what;
        const char* goods;          // the product's prices, as assignments
        const char* ownDiscounts;   // jxc_dxdz rows "class:discount", "" for none
        const char* table;
    } cases[] = {
        {"the sales discount where no other applies",
         "g_sj=100,g_dzll=0.9",
         "",
         "普通顾客|1|无|0.9|否|0|90 普通会员|1|无|0.9|否|0|90 初级会员|0.8|无|0.8|否|0|80"},
        {"special prices for everybody",
         "g_sj=100,g_dzll=0.9,g_tjsp=1,g_tj=70,g_hyj=60",
         "",
         "普通顾客|1|无|1|是|70|70 普通会员|1|无|1|是|60|60 初级会员|1|无|1|是|60|60"},
        {"no member special price: the classes as for any product",
         "g_sj=100,g_dzll=0.9,g_tjsp=1,g_tj=70,g_hyj=0",
         "",
         "普通顾客|1|无|1|是|70|70 普通会员|1|无|0.9|否|0|90 初级会员|0.8|无|0.8|否|0|80"},
        {"the product's own discounts, one of them 1",
         "g_sj=100,g_dzll=0.9",
         ":0.95 100002:0.7 100001:1",
         "普通顾客|1|0.95|0.95|否|0|95 普通会员|1|1|0.9|否|0|90 初级会员|0.8|0.7|0.7|否|0|70"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each case gets a product of its own, 20000001 to 20000004, so discounts inserted for one
        // do not reach the next.
        const QString code = QStringLiteral("2000000") + QString::number(++n);
        f.addGoods(code, QStringLiteral("器械"));
        f.dm().execSql(QStringLiteral("update jxc_goods set %1 where g_sn=?").arg(QString::fromLatin1(c.goods)), {code});
        // An entry such as ":0.95" has an empty class code, which stands for 普通顾客, the customers
        // without a class. SkipEmptyParts makes "" insert no rows.
        for (const QString& own : QString::fromUtf8(c.ownDiscounts).split(u' ', Qt::SkipEmptyParts))
            f.dm().execSql(QStringLiteral("insert into jxc_dxdz (g_sn,hl_sn,hl_dxzk) values (?,?,?)"),
                           {code, own.section(u':', 0, 0), own.section(u':', 1).toDouble()});
        members::buildPriceTable(f.dm(), QStringLiteral("admin"), code);
        EXPECT_EQ(f.table(QStringLiteral("admin")), QString::fromUtf8(c.table)) << c.what;
    }
    EXPECT_EQ(f.value(QStringLiteral("select g_name from jxc_sptjtmp where a_name='admin' limit 1")), QStringLiteral("器械"));
}

TEST(PriceTable, EachOperatorKeepsHisOwnRows)
{
    Prices f;
    f.addGoods(QStringLiteral("20000001"), QStringLiteral("a"), {{"g_sj", 10.0}, {"g_dzll", 1.0}});
    f.addGoods(QStringLiteral("20000002"), QStringLiteral("b"), {{"g_sj", 20.0}, {"g_dzll", 1.0}});
    members::buildPriceTable(f.dm(), QStringLiteral("admin"), QStringLiteral("20000001"));
    members::buildPriceTable(f.dm(), QStringLiteral("clerk"), QStringLiteral("20000002"));
    // The same build runs twice; the clerk must still have three rows, one per customer kind, and
    // not six.
    members::buildPriceTable(f.dm(), QStringLiteral("clerk"), QStringLiteral("20000002"));
    EXPECT_EQ(f.table(QStringLiteral("admin")), QStringLiteral("普通顾客|1|无|1|否|0|10 普通会员|1|无|1|否|0|10 初级会员|0.8|无|0.8|否|0|8"));
    EXPECT_EQ(f.count(QStringLiteral("jxc_sptjtmp"), QStringLiteral("where a_name='clerk'")), 3) << "replaced, not added";
    // An unknown product still clears the operator's earlier rows, so old prices do not stay on
    // view.
    members::buildPriceTable(f.dm(), QStringLiteral("admin"), QStringLiteral("nothing"));
    EXPECT_EQ(f.table(QStringLiteral("admin")), QString());
}

TEST(PriceTable, TheHistoryByRangeAndKeyNewestFirst)
{
    Prices f;
    f.addGoods(QStringLiteral("20000001"), QStringLiteral("纱布"), {{"g_jm", QStringLiteral("SB")}});
    f.addGoods(QStringLiteral("20000002"), QStringLiteral("针头"));
    // Entry a lies one day before the range, b on its first day and d and e on its last, so both
    // ends must count as inside. d and e share a date, and the later insert is expected first.
    for (const auto& [code, date, text] : {std::tuple{"20000001", "2022-07-31", "a"}, std::tuple{"20000001", "2022-08-01", "b"},
                                           std::tuple{"20000002", "2022-08-15", "c"}, std::tuple{"20000001", "2022-08-28", "d"},
                                           std::tuple{"20000001", "2022-08-28", "e"}})
        f.dm().execSql(QStringLiteral("insert into jxc_sptjb (g_sn,tj_rq,tj_nr,a_name) values (?,?,?,'admin')"),
                       {QString::fromLatin1(code), QString::fromLatin1(date), QString::fromLatin1(text)});
    auto listed = [&f](const char* key) {
        const members::Statement st = members::priceHistoryStatement(QDate(2022, 8, 1), QDate(2022, 8, 28), QString::fromUtf8(key));
        return f.listed(st.sql, st.params, QStringLiteral("tj_nr"));
    };
    EXPECT_EQ(listed(""), QStringLiteral("e|d|c|b"));
    // The key matches the short code SB in either case, part of the name, or the start of the
    // product code, as the three searches show.
    EXPECT_EQ(listed("sb"), QStringLiteral("e|d|b"));
    EXPECT_EQ(listed("针"), QStringLiteral("c"));
    EXPECT_EQ(listed("2000000"), QStringLiteral("e|d|c|b"));
}
