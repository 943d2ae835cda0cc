#pragma once
// Lines taken from the open lines of another approved document: an acceptance takes receipt
// lines, a goods issue takes sales lines. Such a line names its source line by id2 (the extra
// "link", the source document's number in "source") and carries the check of the goods as
// they came in or went out (t_jhrq ... t_bz, the extras below).

#include "common/documents/picker_lists.h"
#include "common/documents/document_rules.h"
#include "common/documents/line_draft.h"
#include "common/documents/line_writer.h"

#include <cstdint>
#include <optional>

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

// The line dialog's checkers: the names of `staff`, the first of them checking a new line's
// record, dated today.
void offerCheckers(LineDraft& draft, const ComboItems& staff, const QString& today);
// What the dialog of a line shows of its source line: the goods' card where the draft has none,
// and a new line's unit, batch and the quantity still `open`.
void takeSourceLine(db::TF_DataModule& dm, LineDraft& draft, const SourceLine& source, double open);

// A scanned source line as a new entry line of one unit, its check by the entry page's handler,
// dated today; the line carries `barcode` where one is given, else its source line's.
ScanOutcome addScannedLine(db::TF_DataModule& dm, const RunState& state, const DocumentRules& rules,
                           const DocKind& kind, const ScanRequest& request, const QString& goods, std::int64_t link,
                           const QString& barcode = {});

// Whether a line of the kind's document under the number carries the source line.
bool sourceLineOnDocument(db::TF_DataModule& dm, const DocStorage& kind, const QString& number, std::int64_t link);

// The picker of a kind whose list rows are open source lines, a row's id its id2: the same goods
// may come again on another source line, a source line only once, on the scratch list (whose
// ghs_sn holds the id2) or on the document. Picked rows go to the kind's lines by its shape.
class SourceLinePickerVariant : public RepeatPickVariant {
public:
    explicit SourceLinePickerVariant(const DocStorage& kind, std::optional<PickLists> lists = std::nullopt)
        : RepeatPickVariant(kind, std::move(lists)), kind_(kind)
    {
    }
    QString pickRefusal(db::TF_DataModule& dm, const PickContext& context, const PickedGoods& goods) const override;

private:
    const DocStorage& kind_;
};

// ---- approving what moves the source lines' goods ------------------------------------------------

// The first header row of the number in the status (0 pending, 1 approved).
struct HeadRow {
    std::int64_t id = 0;
    QString warehouse;
    QString date;
};
std::optional<HeadRow> headRowOf(db::TF_DataModule& dm, const DocStorage& kind, const QString& number, int status);
// The row's status from 0 to 1 with the checker and the day, or back from 1 to 0 with neither;
// true when this call changed it (false: another operator was first).
bool approveHeadRow(db::TF_DataModule& dm, const DocStorage& kind, std::int64_t id, const QString& checker,
                    const QString& day);
bool unapproveHeadRow(db::TF_DataModule& dm, const DocStorage& kind, std::int64_t id);

}  // namespace common::documents
