#pragma once
// The goods sales statistics: approved sales and customer returns as the stock ledger holds
// them ("xs" and "xt" rows, returns negative), line by line, per goods, per class, per
// supplier of the goods and per customer. Each statistic is a descriptor and a statement;
// the window and the daily mail run the same ones.

#include "common/statistics/statistic.h"

namespace statistics {

// What narrows a sales statistic. Empty texts filter nothing.
struct SalesFilter {
    QDate from;
    QDate to;
    QString classCode;        // the goods' class and its sub-classes
    QString key;              // goods number, short code, name or model contains it
    QString warehouseName;    // the tab's warehouse combo ("" for "所有仓库")
    QString customerNo;       // a picked customer
    QString supplierNo;       // a picked supplier (supplier tab)
    // The filter dialog of the goods tab.
    QString filterWarehouseName;
    QString filterHandlerName;
    QString filterDocKind;    // "销售单", "退货单" or ""
    // The advanced party filters.
    QString zoneName;
    QString partyType;        // supplier type name, or customer type code
    // The operator's code when he sees only his own warehouses (bound, not the administrator).
    QString boundOperator;
};

// The operator's code when warehouse binding restricts him, else "".
QString boundOperatorOf(const common::RunState& state);

// The goods tab's pages.
enum class GoodsPage { Detail, PerGoods, PerClass };
const Statistic& goodsStatistic(GoodsPage page);
Query goodsQuery(GoodsPage page, const SalesFilter& f);

// The supplier tab: totals per supplier and the ledger rows of one supplier's goods.
const Statistic& supplierTotals();
Query supplierTotalsQuery(const SalesFilter& f);
const Statistic& supplierDetail();
Query supplierDetailQuery(const QString& supplierNo, const SalesFilter& f);

// The customer tab: totals per customer, per customer and class, and one customer's lines and
// goods.
const Statistic& customerTotals();
Query customerTotalsQuery(const SalesFilter& f);
const Statistic& customerPerClass();
Query customerPerClassQuery(const SalesFilter& f);
const Statistic& customerDetail();
Query customerDetailQuery(const QString& customerNo, const SalesFilter& f);
const Statistic& customerPerGoods();
Query customerPerGoodsQuery(const QString& customerNo, const SalesFilter& f);

}  // namespace statistics
