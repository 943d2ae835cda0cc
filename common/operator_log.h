#pragma once
// The operator log: one row per notable action, with the time and the operator.

#include <QString>

namespace db {
class TF_DataModule;
}

namespace common {

struct RunState;

// Appends "log_time, a_name, log_note" to jxc_log; the text is cut to its first 200 characters.
void writeLog(db::TF_DataModule& dm, const RunState& state, const QString& text);

}  // namespace common
