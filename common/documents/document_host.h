#pragma once
// What a document window offers the dialogs it opens (pickers, line dialogs, imports, header
// editors): the document they work on. Dialogs write and return what they wrote; the window
// that opened them brings itself up to date.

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

// A line dialog writing a new line or row, not changing one.
inline bool writesNewLine(LineTarget target)
{
    return target == LineTarget::EntryNew || target == LineTarget::ScratchNew;
}

struct DocContext {
    const DocKind* kind = nullptr;
    DocTarget target = DocTarget::Entry;
    QString number;
    QString date;           // "yyyy-MM-dd"
    QString warehouseCode;
    QString partyCode;      // supplier or customer
    QString operatorName;
    QString handler = {};   // the entry page's handler (u_sn); "" where the host has none
};

// The header fields a document takes from another it is made of (an order taken into a receipt
// or a sale): the party, and warehouse, handler and account by the names the window lists them
// under (one not listed is left unchosen), the remark and the settle mode. `whole`: the whole
// document was taken, so its number becomes the original number and invoice, freight and
// packing start empty.
struct TakenHeader {
    QString partyCode;
    QString partyName;
    QString warehouseName;
    QString handlerName;
    QString accountName;
    QString note;
    QString originalNo;
    int settleMode = 0;
    bool whole = false;
};

class DocumentHost {
public:
    virtual ~DocumentHost() = default;
    virtual DocContext context(DocTarget target) const = 0;
    // The entry document takes these header fields; hosts without a header ignore them.
    virtual void takeHeader(const TakenHeader&) {}
};

}  // namespace common::documents
