/*
 * Searches sales orders for the take-over dialog and copies a whole order or chosen lines into the
 * sale being entered. Both searches differ only in whether lines are listed, and both copies run
 * through takeOver, where an empty order number means chosen lines. Copying, reading the order
 * header and re-costing share one transaction, so a failure in between leaves no half-taken sale.
 */
#include "sales/order_takeover.h"

#include "common/documents/orders.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "posting/moving_average.h"

namespace sales {

using namespace common::documents;

namespace {

// The take-over lists every warehouse's orders, so no operator's binding is asked.
const common::RunState& unbound()
{
    static const common::RunState state;
    return state;
}

OrderSearch orderSearch(const OrderTakeOverSearch& s, bool lines)
{
    OrderSearch o;
    o.from = s.from;
    o.to = s.to;
    o.key = s.key;
    o.lines = lines;
    // Ticking finished lifts the restriction to outstanding orders; it does not restrict the list
    // to finished ones.
    o.outstandingOnly = !s.finished;
    o.remarksSearched = false;
    o.warehouseBound = false;
    return o;
}

// The cost of a whole order's lines is the one of the order's warehouse at the sale's date,
// not the one the order was entered with.
void costAtSaleDate(db::TF_DataModule& dm, const common::RunState& s, const QString& number, const TakeOverSale& sale,
                    const QString& warehouse)
{
    db::Dataset goods(QStringLiteral("takenGoods"), dm.ADOConn);
    // Distinct, because one update below re-costs every line of the same goods.
    goods.setSql(QStringLiteral("select distinct g_sn from jxc_lsxssp where gl_djh=? and a_name=?"),
                 {number, sale.operatorName});
    goods.open();
    for (goods.first(); !goods.eof(); goods.next()) {
        const QString code = goods.fieldByName(u"g_sn").asString();
        const double c = posting::getCostPriceAt(dm, s, code, warehouse, sale.date.left(10));
        // A missing g_zhxs counts as 1. With a cost of 2.5, g_zhxs 12 and ls_sl 3, ls_cbj2 becomes
        // 2.5, ls_cbj 30 and ls_zcb 90. The total is computed from the unrounded cost.
        dm.execSql(QStringLiteral("update jxc_lsxssp set ls_cbj2=?,ls_cbj=round(coalesce(g_zhxs,1)*?,8),"
                                  "ls_zcb=round(ls_sl*coalesce(g_zhxs,1)*?,8) where gl_djh=? and a_name=? and g_sn=?"),
                   {db::Value(db::roundTo(c, 8)), c, c, number, sale.operatorName, code});
    }
}

TakenOrder takeOver(db::TF_DataModule& dm, const common::RunState& s, const TakeOverSale& sale, const QString& order,
                    const std::vector<std::int64_t>& orderLines, bool asOrdered)
{
    OrderTakeOver take;
    take.number = sale.number;
    take.date = sale.date;
    take.operatorName = sale.operatorName;
    take.order = order;
    take.lineIds = orderLines;
    take.orderedQty = asOrdered;
    take.movedFollowsQty = !s.goodsIssueEnabled;
    db::Transaction tx(dm.ADOConn);
    const common::documents::TakenOrder taken = takeOrderLines(dm, kSalesOrders, take);
    TakenOrder t;
    static_cast<OrderHeader&>(t) = readOrderHeader(dm, kSalesOrders, taken.order);
    // The number can have moved during the copy, so the re-costing below must use this one;
    // sale.number could miss the new lines.
    t.number = taken.number;
    t.lines = taken.lines;
    // Chosen lines can come from several orders and so have no single warehouse to cost by; they
    // keep the cost they were copied with.
    if (!order.isEmpty())
        costAtSaleDate(dm, s, t.number, sale, t.header.warehouse);
    tx.commit();
    return t;
}

}  // namespace

Query takeOverOrdersQuery(const OrderTakeOverSearch& s)
{
    return orderQuery(unbound(), kSalesOrders, orderSearch(s, false));
}

Query takeOverLinesQuery(const OrderTakeOverSearch& s)
{
    return orderQuery(unbound(), kSalesOrders, orderSearch(s, true));
}

TakenOrder takeOverOrder(db::TF_DataModule& dm, const common::RunState& s, const TakeOverSale& sale,
                         const QString& order, bool asOrdered)
{
    return takeOver(dm, s, sale, order, {}, asOrdered);
}

TakenOrder takeOverOrderLines(db::TF_DataModule& dm, const common::RunState& s, const TakeOverSale& sale,
                              const std::vector<std::int64_t>& orderLines, bool asOrdered)
{
    // Without this guard, takeOver would be called with neither an order nor line ids.
    if (orderLines.empty())
        return {{}, sale.number, 0};
    return takeOver(dm, s, sale, {}, orderLines, asOrdered);
}

}  // namespace sales
