#pragma once
// A line written through the kind's rules as its line dialog writes it: opened as a draft,
// changed by the test as an operator changes the dialog, checked, and written when the checks
// let it.

#include "common/documents/document_rules.h"

#include <QString>
#include <cstdint>
#include <utility>

namespace testing_support {

struct DialogWrite {
    common::documents::LineCheck check = common::documents::LineCheck::Write;
    QString notice;                  // the last notice of the checks, "" for none
    common::documents::LineWritten written;   // id 0 when nothing was written
};

// The checks answer every question with `answer`.
inline DialogWrite writeAsDialog(db::TF_DataModule& dm, const common::RunState& state,
                                 const common::documents::DocumentRules& rules,
                                 const common::documents::LineDraft& draft, bool answer = true)
{
    struct Answers : common::documents::Questions {
        bool yes = true;
        QString last;
        bool confirm(const QString&) override { return yes; }
        void notice(const QString& text) override { last = text; }
    } ask;
    ask.yes = answer;
    DialogWrite out;
    out.check = rules.checkLine(dm, state, draft, ask);
    out.notice = ask.last;
    if (out.check == common::documents::LineCheck::Write)
        out.written = common::documents::writeDraft(dm, state, rules, draft);
    return out;
}

}  // namespace testing_support
