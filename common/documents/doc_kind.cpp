#include "common/documents/doc_kind.h"

#include "common/run_state.h"

namespace common::documents {

LineDecimals lineDecimals(const RunState& s)
{
    return {s.amountDecimals, s.roundTotals ? s.totalDecimals : s.amountDecimals};
}

bool movedQtyFollows(const DocKind& kind, const RunState& s)
{
    return kind.movedQtyFollowsQty ? kind.movedQtyFollowsQty(s) : true;
}

}  // namespace common::documents
