#pragma once
// Changing the date of a pending document ("更改日期"). The date is part of the number, so a new
// date brings a number of that date: the date dialog proposes it as the operator picks dates,
// and the window applies the dialog's result to the document's header and lines. Every kind
// with a pending page and a date button uses these two pieces; the dialog changes nothing.

#include "common/documents/document_rules.h"
#include "common/documents/storage.h"

#include <QString>

#include "common/fwd.h"
#include "db/fwd.h"

namespace common::documents {

// The line table a number's prefix is drawn over; null for the prefixes whose numbers the
// dialog leaves as they are.
struct NumberedLines {
    const char* prefix;
    const char* lineTable;
    const char* column;
};
const NumberedLines* numberedLinesOf(const QString& number);

// kLaterDateQuestion with the date picked and today.
QString laterDateQuestion(const QString& date, const QString& today);

// The dialog's rule. It remembers the number and date the dialog opened with: going back to
// that date gives that number again, any other date the next number of its day.
class DateChangeProposal {
public:
    DateChangeProposal(QString number, QString date) : number_(std::move(number)), date_(std::move(date)) {}

    struct Step {
        QString number;            // what the dialog shows now
        bool dateRefused = false;  // the operator said No to a later date: the opening date and number go back
    };
    // `picked` is the date now in the picker ("yyyy-MM-dd"), `shown` the number on display.
    Step dateChanged(db::TF_DataModule& dm, const QString& picked, const QString& shown, Questions& ask) const;

    const QString& initialNumber() const { return number_; }
    const QString& initialDate() const { return date_; }

private:
    QString number_;
    QString date_;
};

// What the dialog gave back.
struct DateChange {
    QString oldNumber;
    QString newNumber;   // the number the dialog showed
    QString date;        // "yyyy-MM-dd"
    QString note;        // as typed
};

// Moves the pending document `change.oldNumber` of the kind to the new number, date and
// remark (trimmed, made safe, at most 200 characters), its lines with it, in one transaction.
// A number that meanwhile came into use gives way to the next free one of the date. Answers
// the number the document has now; an approved document is left alone and keeps its number.
QString applyDateChange(db::TF_DataModule& dm, const common::RunState& state, const DocStorage& kind,
                        const DateChange& change);

}  // namespace common::documents
