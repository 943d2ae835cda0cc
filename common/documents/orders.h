#pragma once
// Orders: documents that move no stock and no money, whose lines later documents take over.
// Purchase orders feed receipts and sales orders feed sales: approving an order only marks it
// and starts the tracking of its lines (`id2` the line's own id), and the approved documents
// that took a line over (their lines carry the order number in `gl_djh2` and the order line's
// `id2` in `id3`) count their quantities onto it when they are posted. What differs between
// the two is data: the order's and the taking document's storage records and the done flag.

#include "common/documents/document_rules.h"

#include <QDate>
#include <cstdint>
#include <span>
#include <vector>

namespace common::documents {

// A column a taken-over line carries beyond those every kind writes: its value as SQL over the
// order line `o`, "#q" standing for the quantity taken.
struct TakenColumn {
    const char* column;
    const char* value;
};

struct OrderTracking {
    const DocStorage* order;    // kCD
    const DocStorage* taker;    // kCJ: the documents whose approval fills the order lines
    const char* done;           // jh_qxsl: set once a line received all it ordered
    // A taken line's base quantity: "" in the order line's proportion of base to quantity,
    // else this unit factor column of the order line times the quantity taken.
    const char* unitFactor = "";
    std::span<const TakenColumn> takenColumns = {};
};
// A sale keeps the order line's retail price, cost and unit factor, and is never a gift.
inline constexpr TakenColumn kSaleTakenColumns[] = {
    {"ls_lsj", "o.ls_lsj"},   {"ls_cbj", "o.ls_cbj"},   {"ls_cbj2", "o.ls_cbj2"},          {"g_zhxs", "o.g_zhxs"},
    {"ls_zhje", "o.ls_zhje"}, {"ls_zcb", "round(o.ls_cbj*#q,8)"}, {"t_zp", "''"},
};
inline constexpr OrderTracking kPurchaseOrders{&kCD, &kCJ, "jh_qxsl"};
inline constexpr OrderTracking kSalesOrders{&kXD, &kXS, "ls_dhbz", "g_zhxs", kSaleTakenColumns};

// Approves the order of that number in one transaction: headers that share the number are
// parted first (fixDuplicateDocNo), then its header is marked with a conditional update. At
// its first approval every line starts with nothing filled (`id2` its own id); approved again
// after a cancellation, a line keeps what the approved documents taking it over filled.
// AlreadyApproved when it was approved already or is not there. `keepId` names the pending
// header that keeps the number (0: the earliest).
ApprovalOutcome approveOrder(db::TF_DataModule& dm, const RunState& state, const OrderTracking& orders,
                             const QString& number, std::int64_t keepId = 0);

// The rules both order kinds share: no cell editing, printed on save with the sales documents'
// setting, approved as saved (no approval dialog) by approveOrder.
class OrderRules : public DocumentRules {
public:
    explicit OrderRules(const OrderTracking& orders) : orders_(orders) {}
    bool printsOnSave(const RunState& state) const override;
    bool cellEditable(const RunState&, CellField) const override { return false; }
    QString approve(db::TF_DataModule& dm, RunState& state, const DocRef& doc) const override;
    ApprovalOutcome approveWith(db::TF_DataModule& dm, RunState& state, const DocRef& doc,
                                const ApprovalValues& values) const override;

private:
    const OrderTracking& orders_;
};

// "取消审核": pending again; its lines keep their filled quantities and links. False when it was
// not approved.
bool cancelOrderApproval(db::TF_DataModule& dm, const OrderTracking& orders, const QString& number);

// The order query: approved orders of a date range (by order date, to the last second of its
// last day) as documents, or their lines with the filled and outstanding `dsl` quantities.
struct OrderSearch {
    QDate from;
    QDate to;
    QString warehouse;   // "" or "-1" for all
    QString key;
    bool lines = false;
    bool outstandingOnly = false;   // only orders and lines with something still outstanding
    // The key also meets the order's remark (and a line's remark and size); else only
    // number and party (and the line's goods).
    bool remarksSearched = true;
    // An operator bound to warehouses sees only theirs.
    bool warehouseBound = true;
};
Query orderQuery(const RunState& state, const OrderTracking& orders, const OrderSearch& search);
// The lines of one order with their net price `dj` and outstanding quantity `dsl`.
Query orderLinesQuery(const OrderTracking& orders, const QString& number);

// Order lines taken over into the document being entered ("导入订单").
struct OrderTakeOver {
    QString number;          // the document's number
    QString date;            // its date, for a fresh number
    QString operatorName;
    QString order;           // the whole order; "" to take `lineIds`
    std::vector<std::int64_t> lineIds;   // order lines (their ids), in the operator's order
    bool orderedQty = false;             // "导入单据的原始数量": the ordered quantity, not what is outstanding
    bool movedFollowsQty = true;         // the taking line's moved quantity is its quantity (else 0)
};
struct TakenOrder {
    QString number;          // the document's number afterwards (another operator may have held it)
    QString order;           // the order whose header the document takes; "" when nothing was listed
    int lines = 0;
};
// In one transaction: the number settled as before a line is added, then a whole order replaces
// the operator's own lines, or the chosen lines are added. Lines with nothing outstanding are
// left out unless the ordered quantity is taken. A line keeps the order line's prices, discount,
// tax, unit, batch and remark, its amounts are those of the quantity taken, and it remembers the
// order line (gl_djh2 the order, id3 the line's id2).
TakenOrder takeOrderLines(db::TF_DataModule& dm, const OrderTracking& orders, const OrderTakeOver& take);

// The order's header as a document taking it over shows it: party, warehouse, remark and the
// trade values (handler, settle mode, account). `partyName`, `warehouseName` and `handlerName`
// as the lists name them.
struct OrderHeader {
    DocHeader header;
    QString partyName;
    QString warehouseName;
    QString handlerName;
};
OrderHeader readOrderHeader(db::TF_DataModule& dm, const OrderTracking& orders, const QString& number);

}  // namespace common::documents
