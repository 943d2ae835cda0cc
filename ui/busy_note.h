#pragma once
// "数据库正忙，请稍候…" over the active window while a statement waits for the write lock that
// another program holds, so that the operator sees the program has not hung.

#include <QString>

namespace db {
class TF_DataModule;
}

namespace ui {

inline constexpr char16_t kDatabaseBusy[] = u"数据库正忙，请稍候…";
// How far a grid's reading in the background is.
inline constexpr char16_t kRowsRead[] = u"已读取 %1 行…";

// Installs the note on the data module's connections to database files.
void installBusyNote(db::TF_DataModule& dm);

// Shows the note over the active window (true) or takes it away again (false).
void showBusyNote(bool waiting);

// "已读取 200,000 行…".
QString rowsReadText(int rows);

}  // namespace ui
