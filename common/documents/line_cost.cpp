/*
 * Works out a line's total cost and hands it over with the other cost figures as named extras.
 */
#include "common/documents/line_cost.h"

#include "common/run_state.h"
#include "db/value.h"

namespace common::documents {

void setLineCost(LineValues& v, const RunState& state, const LineDraft& d, double unitCost, double factor)
{
    double totalCost = d.form.qty * unitCost;
    // 3 units at 1.333 make 3.999, which becomes 4 when totals are rounded to 2 decimals.
    if (state.roundTotals)
        totalCost = db::roundTo(totalCost, state.totalDecimals);
    v.setExtra("retail", storedFigure(d.number(QStringLiteral("retail"))));
    v.setExtra("unitCost", storedFigure(unitCost));
    v.setExtra("totalCost", storedFigure(totalCost));
    v.setExtra("factor", storedFigure(factor));
}

}  // namespace common::documents
