#pragma once
// Returns to a supplier (CT): goods sent back out of one warehouse, stored as
// common::documents::kCT. The header keeps due, paid and invoice amounts negated and is always
// settled to the supplier's account; saving and approving check that the warehouse holds the
// goods and their batches; approval posts the return (goods out of stock, the payable lowered,
// the refund received). A return made of a whole receipt marks that receipt when it is saved
// and frees it again when the pending return, or its last line, is deleted.

#include "common/documents/document_rules.h"
#include "common/documents/whole_return.h"

#include <utility>
#include <vector>

namespace purchasing {

using common::documents::ColumnValues;
using common::documents::DocHeader;
using common::documents::DocKind;

const DocKind& purchaseReturnKind();

// The return's facts: made whole of an approved receipt, paid as purchases are.
extern const common::documents::TradeReturn kPurchaseReturn;

class PurchaseReturnRules : public common::documents::TradeReturnRules<common::documents::ReturnRules> {
public:
    PurchaseReturnRules() : TradeReturnRules(common::documents::kCT) {}
    // Every goods must have a stock row in the warehouse and every batch the stock the lines
    // take; both asked about with negative stock allowed, refused without.
    bool confirmSave(db::TF_DataModule& dm, const common::RunState& state, const DocHeader& header,
                     common::documents::Questions& ask) const override;
    // The batches come from the warehouse: it stays while there are lines.
    bool warehouseFixedByLines() const override { return true; }
    bool askBeforeApproval(db::TF_DataModule& dm, const common::RunState& state, const common::documents::DocRef& doc,
                           const common::documents::ApprovalValues* values,
                           common::documents::Questions& ask) const override;
    // The receipt is freed, too, when the last line goes with the document.
    bool deletePendingLine(db::TF_DataModule& dm, const common::RunState& state, const DocKind& kind,
                           std::int64_t lineId) const override;

    // The line dialog: the goods at the base unit's purchase price and the warehouse's batch
    // with stock, newest first, taken with a quantity of 1 (without one, a quantity of 0 and
    // the batch typed); the supplier's quotes. OK holds the quantity to the stock of the batch
    // taken (refused, or asked about with negative stock allowed) and asks about a batch the
    // warehouse does not hold.
    void openLine(db::TF_DataModule& dm, const common::RunState& state,
                  common::documents::LineDraft& draft) const override;
    common::documents::Query lineQuotes(const common::RunState& state,
                                        const common::documents::LineDraft& draft) const override;
    void takeUnit(db::TF_DataModule& dm, const common::RunState& state,
                  common::documents::LineDraft& draft) const override;
    void takeQuote(db::TF_DataModule& dm, const common::RunState& state, common::documents::LineDraft& draft,
                   db::Dataset& row) const override;
    common::documents::LineCheck checkLine(db::TF_DataModule& dm, const common::RunState& state,
                                           const common::documents::LineDraft& draft,
                                           common::documents::Questions& ask) const override;
    common::documents::LineValues lineValues(db::TF_DataModule& dm, const common::RunState& state,
                                             const common::documents::LineDraft& draft) const override;

protected:
    const common::documents::TradeReturn& tradeReturn() const override { return kPurchaseReturn; }
    bool post(db::TF_DataModule& dm, const common::RunState& state, const common::documents::DocRef& doc,
              const std::function<void(const QString& number)>& beforePosting) const override;
};

const PurchaseReturnRules& purchaseReturnRules();

// The whole return of an approved receipt: its lines copied under the return's number for the
// operator (quantities, prices and batches as received), in one transaction.
void copyReceiptLines(db::TF_DataModule& dm, const QString& receipt, const QString& number, const QString& operatorName);

}  // namespace purchasing
