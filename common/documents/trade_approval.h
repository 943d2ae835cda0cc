#pragma once

// The approvals of the receipt and the sale, whose posting lives below this layer: a document
// without lines is left alone, a refusal of the posting becomes the outcome's text. The kind
// passes its posting as a function of the step that runs before it.

#include "common/documents/document_rules.h"

#include <functional>

namespace common::documents {

// Posts the document; runs `beforePosting` on the number first; false when another operator
// approved it already.
using PostingApproval = std::function<bool(const std::function<void(const QString& number)>& beforePosting)>;

// Approves with the header as it stands. Settled by the payment, what was not paid becomes the
// document's discount.
ApprovalOutcome approveAsItStands(db::TF_DataModule& dm, const DocStorage& kind, const QString& number,
                                  const PostingApproval& approve);

// Approves with what the approver typed, written by `writeValues` before the posting, once the
// document's date allows it.
ApprovalOutcome approveWithValues(db::TF_DataModule& dm, const DocStorage& kind, const QString& number,
                                  const QString& date, const PostingApproval& approve,
                                  const std::function<void(const QString& number)>& writeValues);

}  // namespace common::documents
