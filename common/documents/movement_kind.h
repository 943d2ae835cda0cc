#pragma once

// The kinds that move goods without trading them with a party's money: acceptance, goods issue,
// lending, transfer, count, splits and bundles, losses and overflows. What their descriptors
// share is stated here once; each kind adds its captions, texts, rights, staff and number day.

#include "common/documents/doc_kind.h"

namespace common::documents {

// A kind of `storage` that does not keep the previous document's date.
DocKind movementKind(const DocStorage& storage);

// The same, its lines read by `linesSelect` (the line table named `a`), in line order: the
// operator's under a number, and a whole document's.
DocKind movementKind(const DocStorage& storage, const QString& linesSelect);

}  // namespace common::documents
