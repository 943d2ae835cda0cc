#pragma once
// Changes of saved documents that wait for approval, whoever entered them: a line deleted (the
// document goes with its last line), the whole document deleted with its contract. Each is one
// transaction; the log says what went. The texts come from the kind's descriptor.

#include "common/documents/document_rules.h"

#include <cstdint>

namespace common::documents {

// Deletes the pending line; its document's totals follow, and a document left without lines is
// deleted too and logged. True when the document went.
bool deletePendingLine(db::TF_DataModule& dm, const RunState& state, const DocKind& kind, const DocumentRules& rules,
                       const QString& number, std::int64_t lineId);

// Deletes the pending document under the number with all its lines and its contract, and logs it.
void deletePendingDocument(db::TF_DataModule& dm, const RunState& state, const DocKind& kind, const QString& number);

}  // namespace common::documents
