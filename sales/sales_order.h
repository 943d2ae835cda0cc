#pragma once
// Sales orders (XD): what a customer ordered, stored as common::documents::kXD. An order moves
// no stock and no money; approving it only marks it and starts the delivery tracking of its
// lines, which the sales that take the lines over raise when they are posted.

#include "common/documents/orders.h"
#include "common/documents/trade_orders.h"
#include "sales/sale_line.h"

#include <QDate>

namespace sales {

using common::documents::ColumnValues;
using common::documents::DocHeader;
using common::documents::DocKind;
using common::documents::Query;

const DocKind& salesOrderKind();

// The order's facts: paid as sales are; the delivery mark ls_dhbz saved as 0.
extern const common::documents::TradeOrder kSalesOrder;

class SalesOrderRules : public common::documents::TradeOrderRules<SaleLineRules<common::documents::OrderRules>> {
public:
    SalesOrderRules() : TradeOrderRules(common::documents::kSalesOrders) {}
    common::documents::ScanOutcome scan(db::TF_DataModule& dm, const common::RunState& state,
                                        const common::documents::ScanRequest& request,
                                        common::documents::Questions& ask) const override;
    QString discountColumn(const DocKind&) const override { return {}; }

protected:
    const SaleLineKind& saleLine() const override;
    const common::documents::TradeOrder& tradeOrder() const override { return kSalesOrder; }
};

const SalesOrderRules& salesOrderRules();

// The 10 latest order lines of the goods, of any status, of one customer when
// showCustomerHistory is on; binds the goods and, then, the customer.
QString orderHistorySql(const common::RunState& state);

// Approves the order of that number (common::documents::approveOrder): the lines start
// their delivery tracking, or keep what approved sales delivered when approved again.
// Another operator's order under the number moves to one of its own; the pending one
// `headerId` names (or the earliest) keeps it.
common::documents::ApprovalOutcome approveSalesOrder(db::TF_DataModule& dm, const common::RunState& state,
                                                     const QString& number, std::int64_t headerId = 0);

// "取消审核" of the order query: pending again, its lines keep their delivered quantities.
// False when it was not approved.
bool cancelSalesOrderApproval(db::TF_DataModule& dm, const QString& number);

// The order query: approved orders of a date range (by order date) as documents, or their
// lines with delivered `ls_cksl` and outstanding `dsl` quantities.
struct SalesOrderSearch {
    QDate from;
    QDate to;
    QString warehouse;   // "" or "-1" for all
    QString key;
    bool lines = false;
};
Query salesOrderQuery(const common::RunState& state, const SalesOrderSearch& search);
// The lines of one approved order with their net price `dj` and outstanding quantity.
Query salesOrderLinesQuery(const QString& number);

}  // namespace sales
