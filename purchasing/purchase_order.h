#pragma once
// Purchase orders (CD): what is to be bought from a supplier, stored as
// common::documents::kCD. An order moves no stock and no money; approving it only marks it and
// starts the tracking of its lines, which the receipts taking the lines over raise when they
// are posted (common/documents/orders.h).

#include "common/documents/document_rules.h"
#include "common/documents/orders.h"
#include "common/documents/trade_orders.h"
#include "purchasing/purchase_lines.h"

namespace purchasing {

const common::documents::DocKind& purchaseOrderKind();

// The order's facts: paid as purchases are; the discount and repaid amounts saved as 0.
extern const common::documents::TradeOrder kPurchaseOrder;

class PurchaseOrderRules
    : public common::documents::TradeOrderRules<PurchaseLineRules<common::documents::OrderRules>> {
public:
    PurchaseOrderRules() : TradeOrderRules(common::documents::kPurchaseOrders) {}
    bool movedQtyFollowsQty(const common::RunState&) const override { return false; }
    // Every scan is a line of its own: an order never merges a repeated barcode.
    common::documents::ScanOutcome scan(db::TF_DataModule& dm, const common::RunState& state,
                                        const common::documents::ScanRequest& request,
                                        common::documents::Questions& ask) const override;

protected:
    const PurchaseLineKind& purchaseLine() const override;
    const common::documents::TradeOrder& tradeOrder() const override { return kPurchaseOrder; }
};

const PurchaseOrderRules& purchaseOrderRules();

common::documents::ApprovalOutcome approvePurchaseOrder(db::TF_DataModule& dm, const common::RunState& state,
                                                        const QString& number);
bool cancelPurchaseOrderApproval(db::TF_DataModule& dm, const QString& number);

// The question of the order's line dialog before it stores a batch whose batch stock (of any
// warehouse) carries another expiry text; "" when the batch is empty, unknown or its expiry
// the same.
QString batchExpiryQuestion(db::TF_DataModule& dm, const QString& goods, const QString& goodsName,
                            const QString& batch, const QString& expiry);

// The ten latest approved order lines of the product (of one supplier with showSupplierHistory);
// binds as receiptHistoryParams.
QString orderHistorySql(const common::RunState& state);

}  // namespace purchasing
