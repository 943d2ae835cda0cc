#pragma once
// The purchase-sale-stock figures: every ledger row of the period with its in and out side
// and the balance after it (the detail), the opening-stock rows, and per goods the opening
// stock, the period's in and out and the closing stock (the summary), by document amounts
// or by cost with the difference that opening plus movements leaves against the closing
// stock.

#include "common/statistics/statistic.h"

namespace statistics {

struct StockFlowFilter {
    QDate from;
    QDate to;
    QString key;             // goods number, short code, name or model
    bool exactKey = false;   // "精确查询": the key equals one of them
    QString classCode;
    QString warehouseCode;   // "" for every warehouse
    QString boundOperator;   // the operator's code when he sees only his own warehouses
    bool byCost = false;     // "按成本价统计"
    bool periodOnly = true;  // "统计本期"
    bool hideZero = false;   // "数量为0不显示" of the opening-stock view
    QString operatorName;    // whose scratch rows the summary uses
};

// One kind of ledger row as the detail shows it: which rows, their label, and the side they
// count on.
struct FlowKind {
    const char* condition;   // on the ledger row a
    const char16_t* label;
    bool in;
    const char* price;
    const char* quantity;
    const char* amount;
    const char* costPrice = nullptr;    // by cost, when it differs
    const char* costQuantity = nullptr;
    const char* costAmount = nullptr;
};
// The 26 kinds of the detail, in their order.
const std::vector<FlowKind>& flowKinds();

const Statistic& stockFlowDetail();    // Q_Jxcmx
Query stockFlowDetailQuery(const StockFlowFilter& f);
Query openingStockQuery(const StockFlowFilter& f);
const Statistic& stockFlowSummary();   // Q_Jxchz
// Computes the summary into the operator's scratch rows and opens it into Q_Jxchz; the
// scratch steps and the read are one transaction.
void buildStockFlowSummary(db::TF_DataModule& dm, const StockFlowFilter& f);

}  // namespace statistics
