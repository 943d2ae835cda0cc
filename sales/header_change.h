#pragma once
// What the header change of a pending sale, customer return or sales order checks and writes.
// Every goods of a sale or an order but the settlement's pseudo goods must have a stock row in
// the chosen warehouse, every goods of a return, the pseudo goods too; a sale's batches must
// be there as well; a sale carries freight and invoice, a return its invoice, an order neither.

#include "common/documents/header_change.h"

namespace sales {

// The header change of the kind: kXS, kXT or kXD.
const common::documents::HeaderChangeKind& salesHeaderChange(const common::documents::DocStorage& kind);

}  // namespace sales
