#pragma once
// What the header change of a pending purchase receipt, return or order checks and writes:
// a return moved to another warehouse must find its goods and batches there; a receipt carries
// freight and its photos follow its number; an order has no invoice.

#include "common/documents/header_change.h"

namespace purchasing {

// The header change of the kind: kCJ, kCT or kCD.
const common::documents::HeaderChangeKind& purchaseHeaderChange(const common::documents::DocStorage& kind);

}  // namespace purchasing
