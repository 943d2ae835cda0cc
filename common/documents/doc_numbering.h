#pragma once
// Numbers of documents being entered. A new document proposes the next number after the saved
// headers of its day; lines are written under it with the operator's name. Two operators can
// propose the same number: whoever writes a line after the other has lines under it moves on to
// a number beyond every stored line of the day, taking his own earlier lines along, and the
// save settles the number once more (common::claimDocNo).

#include "common/documents/doc_kind.h"

namespace common::documents {

// The provisional number of a new document dated `date` ("yyyy-MM-dd"), or dated today for the
// kinds that number by the day of entry.
QString provisionalNumber(db::TF_DataModule& dm, const DocKind& kind, const QString& date);

// Before a line is added under `number`: when another operator has lines under it, a fresh
// number for the date, with the operator's own lines moved to it; otherwise `number`.
// Runs in one transaction.
QString ensureFreeBeforeAdd(db::TF_DataModule& dm, const DocStorage& kind, const QString& number,
                            const QString& date, const QString& operatorName);

// The document's date changed: the next number for the new date (beyond the lines of that day
// when another operator holds it), with the operator's lines moved to it. Runs in one
// transaction.
QString renumberForDate(db::TF_DataModule& dm, const DocStorage& kind, const QString& number, const QString& date,
                        const QString& operatorName);

}  // namespace common::documents
