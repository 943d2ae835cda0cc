#pragma once
// "导入销售订单": approved sales orders taken over into the sale being entered, a whole order
// (its lines replace the operator's lines of the sale) or chosen lines of any orders (added to
// them), through the take-over every order kind shares. Each line comes over with what is still
// to deliver, or as ordered, and remembers its order line; a whole order's lines cost what the
// goods cost in its warehouse at the sale's date. Saving the sale marks the order as taken over,
// posting it delivers the quantities. The orders themselves are not changed here.

#include "common/documents/orders.h"

#include <QDate>
#include <cstdint>
#include <vector>

namespace sales {

// The search of the dialog: approved orders (or their lines) of a date range.
struct OrderTakeOverSearch {
    QDate from;
    QDate to;
    QString key;                 // order number, customer (and, for lines, goods)
    bool finished = false;       // "显示已完成单据": delivered orders and lines too
};
// "单据表": the orders, newest first; the key meets number and customer, every warehouse is listed.
common::documents::Query takeOverOrdersQuery(const OrderTakeOverSearch& search);
// "明细表": their lines, by order number and line, both descending; the key meets the goods too.
common::documents::Query takeOverLinesQuery(const OrderTakeOverSearch& search);

// The sale being entered.
struct TakeOverSale {
    QString number;
    QString date;           // "yyyy-MM-dd"
    QString operatorName;
};

// What the sale takes from the order: customer, warehouse, remark, handler, settlement and
// account, with the names the window selects them by.
struct TakenOrder : common::documents::OrderHeader {
    QString number;          // the sale's number afterwards (it moves when another operator holds it)
    int lines = 0;           // lines written
};

// The whole order `order`: the operator's lines of the sale go, the order's lines come over
// (every line as ordered with `asOrdered`, else the undelivered ones with what is left), their
// cost at the sale's date; one transaction.
TakenOrder takeOverOrder(db::TF_DataModule& dm, const common::RunState& state, const TakeOverSale& sale,
                         const QString& order, bool asOrdered);

// The chosen order lines (ids of jxc_xssp, in list order) added to the sale; a line delivered
// in full meanwhile adds nothing unless `asOrdered`. The header is the first line's order.
// One transaction; nothing happens for no lines.
TakenOrder takeOverOrderLines(db::TF_DataModule& dm, const common::RunState& state, const TakeOverSale& sale,
                              const std::vector<std::int64_t>& orderLines, bool asOrdered);

}  // namespace sales
