#pragma once

// The cost a sales line and a customer return's line carry beside their money.

#include "common/documents/line_draft.h"
#include "common/documents/line_writer.h"

namespace common::documents {

// At `unitCost` a line unit (of `factor` base units): the unit cost, the line's cost over its
// quantity (rounded as totals are), the retail price as drafted and the unit's factor.
void setLineCost(LineValues& v, const RunState& state, const LineDraft& d, double unitCost, double factor);

}  // namespace common::documents
