#pragma once
// The line dialog of the purchase kinds that buy at a price of their own, receipts and orders:
// the goods at the default purchase price of the unit (the base unit's first), the stock of the
// warehouse and the last purchase price below them, the supplier's history and quotes, a batch
// typed, produced today for a new line with the expiry of the shelf life. A history line gives
// its price, quantity, unit and batch; a quote its price for the base unit. OK refuses a
// quantity of nothing and writes the line with its money; an order asks first about a batch
// whose stock carries another expiry.

#include "common/documents/document_rules.h"

namespace purchasing {

// What the purchase kinds' line dialogs differ in.
struct PurchaseLineKind {
    // The supplier's history of the goods; binds as receiptHistoryParams.
    QString (*historySql)(const common::RunState& state) = nullptr;
    // An order: a scanned line's expiry placeholder "0000-00" opens as today's, and a batch
    // whose stock carries another expiry is asked about.
    bool order = false;
};

using common::documents::LineDraft;

namespace purchase_line {

void open(db::TF_DataModule& dm, const common::RunState& state, LineDraft& draft, const PurchaseLineKind& kind);
common::documents::Query history(const common::RunState& state, const LineDraft& draft, const PurchaseLineKind& kind);
// The supplier's quotes of the goods.
common::documents::Query quotes(const LineDraft& draft);
void takeHistory(db::TF_DataModule& dm, LineDraft& draft, db::Dataset& row);
// A quote's price for the base unit.
void takeQuote(LineDraft& draft, db::Dataset& row);
// The default purchase price of the unit chosen.
void takeUnit(db::TF_DataModule& dm, const common::RunState& state, LineDraft& draft);
common::documents::LineCheck check(db::TF_DataModule& dm, const LineDraft& draft, common::documents::Questions& ask,
                                   const PurchaseLineKind& kind);

}  // namespace purchase_line

// The kind's rules with the purchase line dialog; the kind says which by purchaseLine().
template <class Rules>
class PurchaseLineRules : public Rules {
public:
    using Rules::Rules;
    void openLine(db::TF_DataModule& dm, const common::RunState& state, LineDraft& d) const override
    {
        purchase_line::open(dm, state, d, purchaseLine());
    }
    common::documents::Query lineHistory(const common::RunState& state, const LineDraft& d) const override
    {
        return purchase_line::history(state, d, purchaseLine());
    }
    common::documents::Query lineQuotes(const common::RunState&, const LineDraft& d) const override
    {
        return purchase_line::quotes(d);
    }
    void takeHistory(db::TF_DataModule& dm, const common::RunState&, LineDraft& d, db::Dataset& row) const override
    {
        purchase_line::takeHistory(dm, d, row);
    }
    void takeQuote(db::TF_DataModule&, const common::RunState&, LineDraft& d, db::Dataset& row) const override
    {
        purchase_line::takeQuote(d, row);
    }
    void takeUnit(db::TF_DataModule& dm, const common::RunState& state, LineDraft& d) const override
    {
        purchase_line::takeUnit(dm, state, d);
    }
    common::documents::LineCheck checkLine(db::TF_DataModule& dm, const common::RunState& state, const LineDraft& d,
                                           common::documents::Questions& ask) const override
    {
        const common::documents::LineCheck c = Rules::checkLine(dm, state, d, ask);
        return c == common::documents::LineCheck::Write ? purchase_line::check(dm, d, ask, purchaseLine()) : c;
    }
    common::documents::LineValues lineValues(db::TF_DataModule& dm, const common::RunState& state,
                                             const LineDraft& d) const override
    {
        return common::documents::tradeValues(dm, state, d, this->movedQtyFollowsQty(state), true);
    }

protected:
    virtual const PurchaseLineKind& purchaseLine() const = 0;
};

}  // namespace purchasing
