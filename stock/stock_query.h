#pragma once
// The current stock query's statements: the stock of every product per warehouse or over all
// of them with its cost average and values, the batch list, and the stock of one warehouse as
// it stood at the end of a day according to the stock ledger.

#include "common/documents/document_rules.h"

#include <QString>
#include <QStringList>
#include <optional>

#include "common/fwd.h"

namespace stock {

struct StockListFilter {
    QString warehouse;      // "" every warehouse (the operator's own when he is bound to some)
    QString classCode;      // "" every class; else the class and its subclasses
    QString key;            // code, short code, name, maker, model, barcode or registration number
    bool hideZero = false;  // "不显示库存为零的商品"
    bool showDisabled = false;
    // The find dialog's conditions.
    std::optional<QString> supplier;   // the default supplier's code
    QString stockOperator;             // one of stockOperators(); "" none
    double stockValue = 0;
};

// "=", ">=", "<=", "<>", ">", "<": the comparisons the find dialog offers, the only ones the
// statement takes.
const QStringList& stockOperators();

// Every column of the product with gc_name and kcsl, kczsl, xssl, cbjj, kczje, xszje, fzkc.
common::documents::Query stockListQuery(const common::RunState& state, const StockListFilter& filter);

struct BatchListFilter {
    QString warehouse;   // "" every warehouse
    QString classCode;
    QString key;
};
common::documents::Query batchListQuery(const common::RunState& state, const BatchListFilter& filter);

// "删除库存为0 的数据": removes the stock rows whose quantity is zero in the warehouses given
// ("-1" among them: in every warehouse), all of them or none.
void deleteEmptyStockRows(db::TF_DataModule& dm, const QStringList& warehouses);

// The batches of one product for the batch stock dialog, newest first; `warehouse` "" or
// "-1" every warehouse.
common::documents::Query productBatchesQuery(const QString& product, const QString& warehouse);

struct StockAtDateFilter {
    QString warehouse;
    QString date;        // "yyyy-MM-dd": the stock at the end of that day
    QString classCode;
    QString key;
};
// The products of the warehouse with the running figures of their last ledger row of the day.
common::documents::Query stockAtDateQuery(const StockAtDateFilter& filter);

}  // namespace stock
