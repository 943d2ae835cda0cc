#pragma once
// Lines taken from the open lines of another approved document: an acceptance takes receipt
// lines, a goods issue takes sales lines. Such a line names its source line by id2 (the extra
// "link", the source document's number in "source") and carries the check of the goods as
// they came in or went out (t_jhrq ... t_bz, the extras below).

#include "common/documents/line_draft.h"
#include "common/documents/line_writer.h"

#include <cstdint>

namespace common::documents {

// The check of the goods on a line.
struct LineCheckRecord {
    QString deliveryDate;   // t_jhrq "yyyy-MM-dd"
    QString quality;        // t_zlzk
    QString report;         // t_ccbg
    QString conclusion;     // t_ysjl
    QString checkDate;      // t_ysrq
    QString checker;        // t_ysr
    QString note;           // t_bz, the draft's remark (ts_note of a scratch row)
};
// What a new line carries: "良好", "有出厂报告", "验收合格", both dates today.
LineCheckRecord newLineCheck(const QString& today, const QString& checker);
// The record into the line dialog's draft, and back.
void putLineCheck(LineDraft& draft, const LineCheckRecord& record);
LineCheckRecord lineCheckOf(const LineDraft& draft);

// The id2 of the draft's source line: a new row's is the picked list row, a written line's its
// link.
std::int64_t sourceLinkOf(const LineDraft& draft);

// What a new line copies of its source line.
struct SourceLine {
    QString goods;
    QString unit;
    QString barcode;
    LineBatch batch;
    QString document;        // the source document's number
    std::int64_t link = 0;   // id2
};
// A new line's goods, unit, barcode, batch as stored, source number and link; the link as text
// on a scratch row, whose column is a text one. A changed line keeps what it has.
LineValues& setSourceLine(LineValues& values, const LineDraft& draft, const SourceLine& source);

}  // namespace common::documents
