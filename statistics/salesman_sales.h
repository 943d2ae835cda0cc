#pragma once
// What each salesman sold: the approved sale and return documents with their lines, a
// summary per goods and salesman with its ledger rows, and the ledger lines.

#include "common/statistics/statistic.h"

namespace statistics {

struct SalesmanFilter {
    QDate from;
    QDate to;
    QString salesmanName;    // "" for every salesman
    QString customerNo;      // the filter dialog's customer
    QString warehouseName;   // the filter dialog's warehouse
    QString docKind;         // "销售单", "退货单" or ""
    QString key;             // goods number, short code or name contains it (the lines page)
    QString boundOperator;   // the operator's code when he sees only his own warehouses
};

const Statistic& salesmanDocuments();   // Q_Xstj, ywyxsdjb.fr3
Query salesmanDocumentsQuery(const SalesmanFilter& f);
const Statistic& salesmanDocumentLines();   // Q_Xstj1
Query salesmanDocumentLinesQuery(const QString& number);
const Statistic& salesmanGoods();       // Q_Xstj2, ywyxshzb.fr3
Query salesmanGoodsQuery(const SalesmanFilter& f);
const Statistic& salesmanGoodsRows();   // Q_Xstj3
Query salesmanGoodsRowsQuery(const QString& goodsNo, const SalesmanFilter& f);
const Statistic& salesmanLines();       // Q_Xstj4, ywyxsmxb.fr3
Query salesmanLinesQuery(const SalesmanFilter& f);

}  // namespace statistics
