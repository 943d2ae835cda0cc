#pragma once
// The settings a new database loads with: two decimals everywhere, totals not rounded on
// their own, negative stock allowed, the moving average written back.

#include "common/run_state.h"

namespace posting_tests {

inline common::RunState newDatabaseSettings()
{
    common::RunState s;
    s.amountDecimals = 2;
    s.quantityDecimals = 2;
    s.totalDecimals = 2;
    s.roundTotals = false;
    s.allowNegativeStock = true;
    s.fixedCostPrice = false;
    return s;
}

}  // namespace posting_tests
