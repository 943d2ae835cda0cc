#pragma once
// Writing one line where a dialog or a grid cell of any kind puts it: a new or changed line of
// the document being entered, a line of a pending document, a row of the picker's scratch
// list. The dialogs and grids only gather the values; these write them and say where they went.

#include "common/documents/document_host.h"
#include "common/documents/line_calc.h"

#include <cstdint>
#include <functional>

namespace common::documents {

class DocumentRules;
class PickerVariant;

// The table a line of that target lives in: the kind's line table, or its picker's scratch rows.
const DocStorage& linesOf(const DocStorage& kind, LineTarget target);

// A line's values by what each value is. Whichever table the line goes to, its shape says the
// column of each; a value the shape has no column for is not written.
class LineValues {
public:
    using Field = const char* LineColumns::*;

    // A value set again replaces the one set before.
    LineValues& set(Field field, db::Value value);
    // A value of the kind's own (LineColumns::extras) by its name.
    LineValues& setExtra(const char* name, db::Value value);
    // Price, quantities, tax, discount and amounts, kept to eight places as the numeric(28,8)
    // columns keep them (a negative zero as zero); the moved quantity where the shape has it.
    LineValues& setMoney(const LineMoney& money);
    // The batch as written: numbers and dates trimmed, the numbers without characters the
    // database keeps out.
    LineValues& setBatch(const LineBatch& batch);
    // A batch copied from the line of another document, as it is stored there.
    LineValues& copyBatch(const LineBatch& batch);
    // The values as the columns of that shape, in the order they were set; a column named twice
    // keeps the first value.
    ColumnValues columns(const LineColumns& shape) const;
    bool empty() const { return fields_.empty() && extras_.empty(); }

private:
    std::vector<std::pair<Field, db::Value>> fields_;
    std::vector<std::pair<const char*, db::Value>> extras_;
};

// A figure as the numeric(28,8) columns keep it: eight places, no negative zero.
double storedFigure(double v);

struct LineWritten {
    QString number;          // the document's number afterwards (a new entry line may move it)
    std::int64_t id = 0;
};

// Writes the line's values (all but number and operator) into the table of the target: the
// kind's lines or its scratch rows. A new entry line first moves the document to a free number
// when another operator holds it, in one transaction with the insert; a pending line takes the
// operator who changed it.
LineWritten writeLine(db::TF_DataModule& dm, const DocStorage& kind, LineTarget target, const DocContext& doc,
                      std::int64_t lineId, const LineValues& values);
LineWritten writeLine(db::TF_DataModule& dm, const DocStorage& kind, LineTarget target, const DocContext& doc,
                      std::int64_t lineId, ColumnValues values);

// An edited cell: the typed text corrected, the line recomputed by `rules` and `after` run, in
// one transaction. A text that is no number is an error and changes nothing. True when the
// discount fell below the floor and was reset.
bool editCell(db::TF_DataModule& dm, const RunState& state, const DocStorage& table, CellEditRules rules,
              std::int64_t id, CellField field, const QString& typed, const std::function<void()>& after = {});

// A cell of a document line, by the kind's rules; and of a scratch row, by the picker's.
bool editLineCell(db::TF_DataModule& dm, const RunState& state, const DocKind& kind, const DocumentRules& rules,
                  std::int64_t id, CellField field, const QString& typed);
bool editScratchCell(db::TF_DataModule& dm, const RunState& state, const PickerVariant& variant, std::int64_t id,
                     CellField field, const QString& typed);

}  // namespace common::documents
