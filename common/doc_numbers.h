#pragma once
// Document numbers: the kind's two-letter prefix, the date as "yymmdd" and a five-digit serial
// from 10001 ("XS22121410001").
//
// An entry window proposes a number and writes its lines under it with the operator's name;
// several operators may draw the same number meanwhile. Saving settles the number inside the
// save's transaction (claimDocNo), and approval of receipts, returns and sales clears duplicates
// that were saved before (fixDuplicateDocNo).

#include "common/documents/storage.h"

#include <QDate>
#include <QString>
#include <cstdint>

namespace db {
class TF_DataModule;
}

namespace common {

// The next number of a kind for today or for a date "yyyy-MM-dd", searching `column` of
// `table` and the other tables that draw from the same sequence (till sales for "XS", till
// returns for "XT", vouchers for "YF", "FK", "YS", "SK"). Past serial 99999 it is an error.
QString getNextDocNo(db::TF_DataModule& dm, const QString& table, const QString& column, const QString& prefix);
QString getNextDocNoForDate(db::TF_DataModule& dm, const QString& table, const QString& column, const QString& prefix,
                            const QString& date);
// The number after one that getNextDocNoForDate gave for the date, which is what it gives once
// that one is written: for a run that writes many documents before it asks again.
QString docNoAfter(const QString& number, const QString& date);

// True when the number belongs to someone else: lines of another operator carry it, or a
// till sale or return holds it.
bool isDocNoTaken(db::TF_DataModule& dm, const QString& lineTable, const QString& column, const QString& number,
                  const QString& operatorName);

// Moves the operator's own lines from one number to another; the lines of others stay.
void moveOperatorLines(db::TF_DataModule& dm, const QString& lineTable, const QString& column, const QString& from,
                       const QString& to, const QString& operatorName);

// The number a document is saved under. When a header already has the proposed number, or
// the number is taken, a fresh number for the document date is drawn and the operator's lines
// move to it. Must run inside the save's transaction, so the header written next under the
// number cannot be beaten to it by another operator.
QString claimDocNo(db::TF_DataModule& dm, const documents::DocStorage& kind, const QString& proposed,
                   const QString& date, const QString& operatorName);

// At approval: when several headers of the kind carry the number, one keeps it (the approved
// one; else the pending one `keepId` names, or the earliest pending one for 0) and every other
// operator's header moves with its lines to a fresh number of its own date.
void fixDuplicateDocNo(db::TF_DataModule& dm, const documents::DocStorage& kind, const QString& number,
                       std::int64_t keepId = 0);

}  // namespace common
