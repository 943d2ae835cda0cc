#pragma once
// The closing rule of every window that enters a document line by line: with no line of the
// operator the window closes; otherwise kSaveQuestion (ui/texts.h) — Yes saves and closes
// only when the save went through (a refused or declined save keeps the window and its lines),
// No discards the operator's lines under the number and closes, Cancel keeps the window.

#include "common/documents/storage.h"

#include <functional>

#include "db/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace ui {

struct UnsavedEntry {
    const common::documents::DocStorage& storage;
    QString number;
    QString operatorName;
    int lineCount = 0;
    // Saves the document; true when it was saved.
    std::function<bool()> save;
};

// Whether the window may close; shows an error and keeps it open when discarding fails.
bool mayCloseEntry(db::TF_DataModule& dm, const UnsavedEntry& entry, QWidget* parent);

}  // namespace ui
