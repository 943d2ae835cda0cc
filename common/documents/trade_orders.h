#pragma once
// What the orders of the trading families (purchase and sales orders) save alike, over their
// records and settings: an order moves neither goods nor money, so its header keeps the
// settlement chosen and its marks at 0.

#include "common/documents/document_rules.h"
#include "common/run_state.h"

#include <array>

namespace common::documents {

// A kind of trade order.
struct TradeOrder {
    const DocStorage* kind = nullptr;       // kCD, kXD
    int RunState::*paidDefault = nullptr;   // 0: the paid amount starts as the due amount
    // The kind's own header columns (by their suffix after the record's column prefix) that
    // an order saves as 0; null for none.
    std::array<const char*, 2> zeros = {};
};

// The header columns of an order (all but the number): the common ones with the note trimmed,
// the settle mode and account, the original number (gl_djh2), the taken-over ({p}qk) and
// returned ({p}th) marks and the kind's own columns at 0. Settled by the payment with the
// difference spread, the order is worth what was paid.
inline ColumnValues tradeOrderHeaderValues(const RunState& s, const TradeOrder& o, const DocHeader& d)
{
    const DocStorage& kind = *o.kind;
    const TradeHeader& h = d.trade;
    ColumnValues v = commonHeaderValues(s, kind, d, {.note = HeaderNote::Trimmed});
    v.insert(v.end(), {
                          {headerColumn(kind, "qk"), 0},
                          {headerColumn(kind, "jsfs"), h.settleMode},
                          {headerColumn(kind, "kmmc"), h.accountName},
                          {headerColumn(kind, "th"), 0},
                          {QStringLiteral("gl_djh2"), h.originalNo.trimmed()},
                      });
    for (const char* zero : o.zeros)
        if (zero)
            v.push_back({headerColumn(kind, zero), 0});
    return v;
}

// The rules an order answers from its facts; the kind says which by tradeOrder().
template <class Rules>
class TradeOrderRules : public Rules {
public:
    using Rules::Rules;
    ColumnValues headerValues(const RunState& state, const DocHeader& header) const override
    {
        return tradeOrderHeaderValues(state, tradeOrder(), header);
    }
    bool paidFollowsDue(const RunState& state) const override { return state.*tradeOrder().paidDefault == 0; }

protected:
    virtual const TradeOrder& tradeOrder() const = 0;
};

}  // namespace common::documents
