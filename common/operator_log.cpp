#include "common/operator_log.h"

#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"

namespace common {

void writeLog(db::TF_DataModule& dm, const RunState& state, const QString& text)
{
    // Nobody reads its answer: inside a transaction on the server it goes with the next statement.
    dm.ADOConn.execLater(QStringLiteral("insert into jxc_log (log_time, a_name, log_note) values (?, ?, ?)"),
                         {dm.clock().nowText(), state.curOperatorName, leftChars(text, 200)});
}

}  // namespace common
