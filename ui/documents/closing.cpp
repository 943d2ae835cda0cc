/*
 * Decides whether an entry window may close, answering true only when no line was entered, the
 * save succeeded or the lines were removed.
 */
#include "ui/documents/closing.h"

#include "common/documents/line_repository.h"
#include "ui/messages.h"

#include <exception>

namespace ui {

bool mayCloseEntry(db::TF_DataModule& dm, const UnsavedEntry& entry, QWidget* parent)
{
    if (entry.lineCount == 0)
        return true;
    switch (askSaveDocument(parent)) {
    case Button::Yes: return entry.save();
    case Button::No:
        try {
            // Removal is limited to this operator's lines under this number.
            common::documents::LineRepository(dm, entry.storage).removeOperatorLines(entry.number, entry.operatorName);
        } catch (const std::exception& e) {
            showError(e, parent);
            return false;
        }
        return true;
    default: return false;
    }
}

}  // namespace ui
