/*
 * Derives rounding, handler list and price visibility from the run state and a document kind,
 * without changing either.
 */
#include "common/documents/doc_kind.h"

#include "common/run_state.h"

namespace common::documents {

LineDecimals lineDecimals(const RunState& s)
{
    return {s.amountDecimals, s.roundTotals ? s.totalDecimals : s.amountDecimals};
}

HandlerRefill handlerRefill(const DocKind& kind, const RunState& s)
{
    // Salesman binding takes precedence over the kind's own staff flag, which is then left empty.
    if (kind.handlersAreCustomerSalesmen && s.salesmanCustomerBinding)
        return {{}, true};
    return {kind.staffFlag, false};
}

bool seesPrices(const RunState& s, PriceScope scope)
{
    return scope == PriceScope::Sale ? s.canSeeSalePrice : s.canSeeCostPrice;
}

bool onWithPriceRight(const RunState& s, bool on, PriceScope scope)
{
    return on && seesPrices(s, scope);
}

}  // namespace common::documents
