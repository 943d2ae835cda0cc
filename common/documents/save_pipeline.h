#pragma once
// Saving an entered document: the number settled, the header written with status 0 and the
// kind's own steps, all in one transaction, so lines and header can never end under different
// numbers; then, with approveOnSave, the approval as an action of its own.

#include "common/documents/document_rules.h"
#include "common/documents/texts.h"

namespace common::documents {

struct SaveOutcome {
    enum class Approval {
        Off,            // approveOnSave is off: the document waits on the pending page
        Approved,
        Refused,        // `refusal` says why; the document stays pending
        NotInstalled,   // the kind has no approval yet; the document stays pending
    };
    QString number;
    Approval approval = Approval::Off;
    QString refusal;
};

// Writes the document with the header values and steps of its rules and, when the settings
// say so, approves it. Database errors leave nothing of the save behind.
// `ask` answers the rules' questions before an approval on save; without it none is asked.
SaveOutcome saveDocument(db::TF_DataModule& dm, RunState& state, const DocKind& kind, const DocumentRules& rules,
                         const DocHeader& header, Questions* ask = nullptr);

// The question asked before a save.
QString saveQuestion(const DocKind& kind, const RunState& state);

// "增加未审核进货单CJ22082810001，共3种商品"
QString pendingLogText(const DocKind& kind, const QString& number, int lineCount);

// The refusal of a save whose header lacks something, in the order the window tests: no
// lines, no party, no handler (kinds with a trade panel), no warehouse. "" when nothing is missing.
struct SaveChecks {
    int lineCount = 0;
    QString partyText;       // trimmed text of the party box
    bool hasHandler = true;
    bool hasWarehouse = false;
};
QString saveRefusal(const DocKind& kind, const SaveChecks& checks);

}  // namespace common::documents
