#pragma once
// What a document window offers the dialogs it opens (pickers, line dialogs, imports, header
// editors): the document they work on and the calls that bring the window up to date after
// they changed its lines. Dialogs take these directly instead of reading the window's
// controls or the caller-key slots.

#include "common/documents/doc_kind.h"

namespace common::documents {

// Which document of the window a dialog works on.
enum class DocTarget {
    Entry,     // the document being entered on the entry page
    Pending,   // the pending document selected on the pending page
};

// Where a line dialog writes.
enum class LineTarget {
    EntryNew,     // a new line of the entry document
    EntryLine,    // the current line of the entry document
    PendingLine,  // the current line of the selected pending document (the operator's name goes with it)
    ScratchNew,   // a new row of a picker's scratch list
    ScratchRow,   // the current row of a picker's scratch list
};

struct DocContext {
    const DocKind* kind = nullptr;
    DocTarget target = DocTarget::Entry;
    QString number;
    QString date;           // "yyyy-MM-dd"
    QString warehouseCode;
    QString partyCode;      // supplier or customer
    QString operatorName;
};

class DocumentHost {
public:
    virtual ~DocumentHost() = default;
    virtual DocContext context(DocTarget target) const = 0;
    // The entry document moved to another number (its lines went with it).
    virtual void setNumber(const QString& number) = 0;
    virtual void reloadEntryLines(const QString& number) = 0;
    virtual void recomputeEntryTotals() = 0;
    virtual void reloadPendingLines() = 0;
    virtual void recomputePendingHeader() = 0;
};

}  // namespace common::documents
