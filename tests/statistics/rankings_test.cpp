/*
 * Checks the goods, customer and till rankings against rows that follow from one shared fixture.
 * Each test fills its own Db, then walks a table of cases: a case adjusts a period filter, the
 * query is built from it, runStatistic fills the ranking's dataset, and chosen columns are
 * compared as text. Row order is part of the expectation, so a changed ordering fails just as a
 * wrong figure does.
 */
#include "statistics/rankings.h"
#include "tests/statistics/rankings_fixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace statistics;
using statistics_tests::Db;

namespace {

// Both ends lie in 2024, the year of the fixture's rows. The last day must exist in that month,
// because QDate turns an impossible date into an invalid one.
RankingFilter period(int month, int lastDay)
{
    RankingFilter f;
    f.from = QDate(2024, month, 1);
    f.to = QDate(2024, month, lastDay);
    return f;
}

// A template because the two tests select with different enums, Ranking and TillRanking, while the
// filter and the comparison have the same shape.
template <class R>
struct Case {
    const char* name;
    R ranking;
    // Gets the filter with the period already set and changes only what the case is about.
    std::function<void(RankingFilter&)> choose;
    // The order here is the order of the values within each expected string, which are joined by a
    // space.
    QStringList fields;
    QStringList expected;
};

}  // namespace

TEST(Rankings, GoodsClassesCustomersAndSlowMovers)
{
    Db d;
    statistics_tests::rankings(d);
    const auto none = [](RankingFilter&) {};
    // The inner lambda keeps the pointer, not the text, so pass string literals: they outlive the
    // table of cases.
    const auto text = [](const char* t) { return [t](RankingFilter& f) { f.goodsText = QString::fromUtf8(t); }; };
    // Quantity, amount, profit and margin. For G1 in March: 10+5-2=13 pieces, 200+100-40=260, less
    // a cost of 120+60-24=156 leaves 104, and 104/260 is 40%. G2 divides -8 by -20, so its net
    // loss still shows a margin of 40.
    const QStringList figures = {"g_sn", "xssl", "je", "xslr", "lrl"};
    // The slow movers' zzbl is the quantity sold over bought plus stock: G1 gives 13/(16+40)=23.21
    // and G3 4/(6+0)=66.67, while G2 has 0+0 below the line. G4 was only sold and G5 only bought,
    // so neither is listed.
    const Case<Ranking> cases[] = {
        // Net of returns: returned more than sold ranks last; a gift for nothing has no margin;
        // neither the disabled goods nor the pseudo goods is listed.
        {"goods", Ranking::Goods, none, figures, {"G1 13 260 104 40", "G3 4 0 -20 0", "G2 -2 -20 -8 40"}},
        {"goods of a warehouse", Ranking::Goods, [](RankingFilter& f) { f.warehouseCode = QStringLiteral("C2"); }, figures,
         {"G1 5 100 40 40"}},
        {"goods by name", Ranking::Goods, text("纱布"), {"g_sn", "xssl"}, {"G1 13", "G2 -2"}},
        {"goods by short code", Ranking::Goods, text("wjsb"), {"g_sn"}, {"G2"}},
        {"class with its sub-classes", Ranking::ClassGoods, [](RankingFilter& f) { f.classCode = QStringLiteral("1001"); },
         {"g_sn", "gc_name", "xssl"}, {"G1 敷料 13", "G2 纱布 -2"}},
        {"every class", Ranking::ClassGoods, none, {"g_sn"}, {"G1", "G3", "G2"}},
        // One goods: its code or name equals the text, or its size holds it.
        {"types", Ranking::CustomerTypes, text("G1"), {"kt_name", "xssl", "xsje"}, {"诊所 8 160", "药房 5 100"}},
        {"types by name", Ranking::CustomerTypes, text("医用纱布"), {"kt_name"}, {"诊所", "药房"}},
        {"a partial name finds nothing", Ranking::CustomerTypes, text("医用"), {"kt_name"}, {}},
        {"types by size", Ranking::CustomerTypes, text("ml"), {"kt_name"}, {"诊所", "药房"}},
        {"types of the bound operator", Ranking::CustomerTypes,
         [](RankingFilter& f) {
             f.goodsText = QStringLiteral("G1");
             f.boundOperator = QStringLiteral("100003");
         },
         {"kt_name", "xssl"}, {"药房 5"}},
        {"regions", Ranking::Regions, text("G1"), {"kt_name", "xssl"}, {"华东 8", "华南 5"}},
        {"customers", Ranking::Customers, text("G1"), {"khname", "xssl", "je", "xslr", "lrl"},
         {"仁和诊所 8 160 64 40", "同济药房 5 100 40 40"}},
        // The pairs take the disabled and the pseudo goods; ties by the goods' code.
        {"goods and customers", Ranking::GoodsCustomers, none, {"gsn", "khname", "xssl"},
         {"G1 仁和诊所 8", "G1 同济药房 5", "G3 仁和诊所 4", "00000000 仁和诊所 1", "G4 仁和诊所 1", "G2 同济药房 -2"}},
        {"pairs of the bound operator", Ranking::GoodsCustomers,
         [](RankingFilter& f) { f.boundOperator = QStringLiteral("100003"); }, {"gsn", "khname", "xssl"},
         {"G1 同济药房 5"}},
        // Bought and sold in the period; a zero divisor gives 0, the slowest first.
        {"slow movers", Ranking::SlowMovers, none, {"g_sn", "cgsl", "xssl", "g_kc", "zzbl"},
         {"G2 0 -2 0 0", "G1 16 13 40 23.21", "G3 6 4 0 66.67"}},
        {"slow movers of a warehouse without purchases", Ranking::SlowMovers,
         [](RankingFilter& f) { f.warehouseCode = QStringLiteral("C2"); }, {"g_sn"}, {}},
    };
    for (const auto& c : cases) {
        RankingFilter f = period(3, 10);
        c.choose(f);
        runStatistic(d.dm(), ranking(c.ranking), rankingQuery(c.ranking, f));
        EXPECT_EQ(d.rows(ranking(c.ranking).dataset, c.fields), c.expected) << c.name;
    }

    // The picker lists the goods in use, by number.
    const Query goods = rankingGoodsListQuery();
    // G5 is listed although it never sold. The fixture gives the pseudo goods g_jy=0 like the
    // goods in use, so its absence here can't come from that flag.
    d.dm().openQuery(d.dm().query(u"Q_Goods6"), goods.sql, goods.params);
    EXPECT_EQ(d.rows(QStringLiteral("Q_Goods6"), {QStringLiteral("g_sn"), QStringLiteral("gc_name")}),
              (QStringList{"G1 敷料", "G2 纱布", "G3 器械", "G5 器械"}));
}

// The fixture marks a till line by gl_fdmc and a_name, which XS7 lacks; if it were counted, G1
// would show 51 pieces instead of 2-1=1. The class rows come by falling margin (40, 30, 10), not
// by amount.
TEST(Rankings, WhatTheTillSoldByGoodsCashierAndClass)
{
    Db d;
    statistics_tests::rankings(d);
    const auto none = [](RankingFilter&) {};
    const QStringList figures = {"sl", "zje", "lr", "lrl"};
    const Case<TillRanking> cases[] = {
        // The back-office sale is not there, the till's return nets its sale, by code.
        {"goods", TillRanking::Goods, none, {"g_sn", "gname", "sl", "zje", "lr", "lrl"},
         {"G1 医用纱布(赠品) 1 20 8 40", "G2 无菌纱布 1 10 1 10", "G3 血压计 1 50 15 30"}},
        {"goods by short code", TillRanking::Goods, [](RankingFilter& f) { f.goodsText = QStringLiteral("yysb"); }, {"g_sn"},
         {"G1"}},
        {"goods of the bound operator", TillRanking::Goods, [](RankingFilter& f) { f.boundOperator = QStringLiteral("100002"); },
         {"g_sn"}, {"G1", "G3"}},
        // The margin on the amount with tax, highest first.
        {"cashiers", TillRanking::Cashiers, none, {"a_sn", "a_name", "sl", "zje", "lr", "lrl"},
         {"200001 李 1 20 8 40", "200002 李明 2 60 16 26.67"}},
        {"one cashier, exactly", TillRanking::Cashiers, [](RankingFilter& f) { f.cashier = QStringLiteral("李"); }, {"a_name"},
         {"李"}},
        {"classes", TillRanking::Classes, none, QStringList{"gc_sn", "gcname"} + figures,
         {"1001 敷料 1 20 8 40", "1002 器械 1 50 15 30", "1001001 纱布 1 10 1 10"}},
        {"every class of a subtree its own row", TillRanking::Classes,
         [](RankingFilter& f) { f.classCode = QStringLiteral("1001"); }, {"gc_sn"}, {"1001", "1001001"}},
    };
    for (const auto& c : cases) {
        RankingFilter f = period(4, 30);
        c.choose(f);
        runStatistic(d.dm(), tillRanking(c.ranking), tillRankingQuery(c.ranking, f));
        EXPECT_EQ(d.rows(tillRanking(c.ranking).dataset, c.fields), c.expected) << c.name;
    }
}
