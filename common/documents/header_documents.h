#pragma once
// Kinds whose document is one row without lines: the vouchers of the party ledgers, and the
// movements of the cash journal and the expense rows. Their number is drawn when the row is
// written, inside the save's transaction, so two operators saving at once cannot both take
// it; approval and its cancellation flip the row's status with a conditional update, so only
// one of two operators approving the same row goes on to post it.

#include "common/documents/doc_kind.h"

#include <cstdint>

namespace common::documents {

// The next number of the kind for the date "yyyy-MM-dd", over its number table.
QString nextHeaderNumber(db::TF_DataModule& dm, const DocStorage& kind, const QString& date);

// Writes the row under a number drawn for `date` and answers the number. Joins (or opens)
// a transaction; call it inside the action's own.
QString insertHeaderRow(db::TF_DataModule& dm, const DocStorage& kind, const QString& date,
                        const ColumnValues& values);

// Writes a further row under a number already drawn (the second row of a transfer).
void insertHeaderRowAs(db::TF_DataModule& dm, const DocStorage& kind, const QString& number,
                       const ColumnValues& values);

// Pending rows of the number become approved by `checker` on `day`; true when this call
// changed them (false: none pending, another operator was first).
bool markApproved(db::TF_DataModule& dm, const DocStorage& kind, const QString& number, const QString& checker,
                  const QString& day);
// Approved rows of the number become pending with no checker; true when this call changed them.
bool markPending(db::TF_DataModule& dm, const DocStorage& kind, const QString& number);

// The approval state as stored, not as a list loaded earlier shows it.
bool isApproved(db::TF_DataModule& dm, const DocStorage& kind, const QString& number);
bool isApprovedRow(db::TF_DataModule& dm, const DocStorage& kind, std::int64_t id);

}  // namespace common::documents
