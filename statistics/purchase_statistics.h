#pragma once
// The purchase statistics: approved purchase receipts and returns as the stock ledger holds
// them ("cj" and "ct" rows, returns negative), line by line, per goods, per class and as the
// suppliers' lowest prices of each goods; and what each purchaser bought, as documents with
// their lines, ledger lines and totals per goods and purchaser. Purchase dates carry no time,
// so the to-date is compared as the day itself.

#include "common/statistics/statistic.h"

namespace statistics {

// What narrows a purchase statistic. Empty texts filter nothing.
struct PurchaseFilter {
    QDate from;
    QDate to;
    QString classCode;       // the goods' class and its sub-classes
    QString key;             // goods number, short code, name or model contains it
    QString staffName;       // the purchasers' window's combo ("" for all of them)
    // The search dialog's choices.
    QString supplierNo;      // a picked supplier
    QString supplierText;    // typed without a pick: number, short code or name contains it
    QString handlerName;
    QString docKind;         // "进货单", "退货单" or ""
    QString warehouseCode;
    QString boundOperator;   // the operator's code when he sees only his own warehouses
};

// The goods purchase statistics' pages.
enum class PurchasePage { Detail, PerGoods, PerClass, PriceComparison };
const Statistic& purchaseStatistic(PurchasePage page);   // Q_GList10, Q_GHZ, Q_GHZ2, Q_Cwbb5
Query purchaseQuery(PurchasePage page, const PurchaseFilter& f);

// The purchases by purchaser.
const Statistic& purchaserDocuments();       // Q_Ywytj, ywycgdjb.fr3
Query purchaserDocumentsQuery(const PurchaseFilter& f);
const Statistic& purchaserDocumentLines();   // Q_Ywytj1
Query purchaserDocumentLinesQuery(const QString& number);
const Statistic& purchaserLines();           // Q_Ywytj2, ywycgmxb.fr3
Query purchaserLinesQuery(const PurchaseFilter& f);
const Statistic& purchaserGoods();           // Q_GHZ, ywycghzb.fr3
Query purchaserGoodsQuery(const PurchaseFilter& f);

}  // namespace statistics
