#pragma once
// "数据库正忙，请稍候…" over the active window while a statement waits for the write lock that
// another program holds, so that the operator sees the program has not hung. The same note says
// that the connection to the server broke and is being made again, and whether it came back.

#include "ui/texts.h"

#include <QString>

#include "db/fwd.h"

namespace ui {

// Installs the note on the data module's connections to database files, and on the working
// database's the reconnection: its note, and when the tries failed the question whether to try
// again, whose No ends the program.
void installBusyNote(db::TF_DataModule& dm);

// Shows the note over the active window (true) or takes it away again (false).
void showBusyNote(bool waiting);
// Shows a text in the note ("" takes it away); a text that says the wait is over goes by
// itself after a few seconds.
void showNote(const QString& text);

// The note with a text for as long as the object lives (a transfer that blocks the window).
class ScopedNote {
public:
    explicit ScopedNote(const QString& text) { showNote(text); }
    ~ScopedNote() { showNote({}); }
    ScopedNote(const ScopedNote&) = delete;
    ScopedNote& operator=(const ScopedNote&) = delete;
};

// "已读取 200,000 行…".
QString rowsReadText(int rows);

}  // namespace ui
