#pragma once
// The rights that open a document window: it opens for an operator holding any of its rights
// (entering, approving, cancelling approvals) in the module's column.

#include "common/rights.h"

#include <initializer_list>

namespace common::documents {

inline bool anyRight(db::TF_DataModule& dm, const RunState& state, QStringView column, std::initializer_list<int> positions)
{
    for (int position : positions)
        if (hasRight(dm, state, column, position))
            return true;
    return false;
}

}  // namespace common::documents
