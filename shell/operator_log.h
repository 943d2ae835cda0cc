#pragma once
// The operator log view's logic: the rows of jxc_log for a date range and a key, and emptying
// the whole log for an operator with the right to.

#include "db/value.h"

#include <QDate>
#include <QString>

namespace db {
class TF_DataModule;
}

namespace common {
struct RunState;
}

namespace shell {

struct LogQuery {
    QString sql;
    db::Params params;
};

// log_time from the first day to the end of the last, the key (safe text, taken literally)
// in the text or the operator's name; newest first.
LogQuery operatorLogQuery(const QDate& from, const QDate& to, const QString& key);

// qtcz 15: who may empty the log.
bool mayClearLog(db::TF_DataModule& dm, const common::RunState& state);
// The refusal kNoRightTo (clearing the log) without the right, otherwise "".
QString clearLogRefusal(db::TF_DataModule& dm, const common::RunState& state);
// Deletes every row of the log, whatever a list shows.
void clearOperatorLog(db::TF_DataModule& dm);

}  // namespace shell
