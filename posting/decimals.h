#pragma once
// The decimals of the settings as the posting routines use them.

#include "common/documents/line_writer.h"
#include "common/run_state.h"
#include "db/value.h"

#include <algorithm>

namespace posting::detail {

inline int clampDecimals(int n)
{
    return std::clamp(n, 0, 8);
}

inline int amountDecimals(const common::RunState& s)
{
    return clampDecimals(s.amountDecimals);
}

inline int quantityDecimals(const common::RunState& s)
{
    return clampDecimals(s.quantityDecimals);
}

// The loader keeps the totals' decimals equal to the amount decimals while totals are not
// rounded on their own.
inline int totalDecimals(const common::RunState& s)
{
    return clampDecimals(s.totalDecimals);
}

// Decimals of a stock value: the totals' when totals are rounded, else the amounts'.
inline int stockValueDecimals(const common::RunState& s)
{
    return s.roundTotals ? totalDecimals(s) : amountDecimals(s);
}

// Stored figures carry eight decimals, as the numeric(28,8) columns always did; a negative
// zero is stored as zero (common::documents::storedFigure, the one rule of it).
inline double stored(double v)
{
    return common::documents::storedFigure(v);
}

}  // namespace posting::detail
