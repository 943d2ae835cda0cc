#pragma once
// The sales rankings: goods, goods of a class, one goods by customer type, region and
// customer, goods and customer pairs and the slow movers, from the ledger's sale and return
// rows (returns negative, so every figure is net); and the till's ranking by goods, cashier and
// class over the rows the till marked. Ties are ordered by the group's own code or name after
// the ranking's key, so both engines list alike.

#include "common/statistics/statistic.h"

namespace statistics {

struct RankingFilter {
    QDate from;
    QDate to;
    QString goodsText;       // the page's goods edit
    QString warehouseCode;   // the page's warehouse combo ("" for "所有仓库")
    QString classCode;       // the class chosen in the tree, with its sub-classes
    QString cashier;         // the till's cashier, matched exactly; "" for all of them
    // The operator's code when he sees only his own warehouses: the pages without a warehouse
    // combo count the rows of all of them.
    QString boundOperator;
};

enum class Ranking {
    Goods,           // Q_Xsph1 "商品基本排行"
    ClassGoods,      // Q_Xsph2 "商品分类排行"
    CustomerTypes,   // Q_Xsph3 one goods per customer type
    Regions,         // Q_Xsph4 one goods per region
    Customers,       // Q_Xsph5 one goods per customer
    GoodsCustomers,  // Q_Xsph6 "商品销售客户排行"
    SlowMovers,      // Q_Xsph7 "滞销商品排行"
};
const Statistic& ranking(Ranking r);
Query rankingQuery(Ranking r, const RankingFilter& f);

// The goods of the goods picker (Q_Goods6): in use, not the pseudo goods, by number.
Query rankingGoodsListQuery();

enum class TillRanking { Goods, Cashiers, Classes };   // Q_Posxsph1 .. Q_Posxsph3
const Statistic& tillRanking(TillRanking r);
Query tillRankingQuery(TillRanking r, const RankingFilter& f);

}  // namespace statistics
