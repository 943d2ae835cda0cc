/*
 * Builds the query for the operator log view and empties the log. operatorLogQuery runs nothing
 * itself: it returns the SQL with its parameters, and the two must be used together. The right to
 * clear is checked by clearLogRefusal and not by clearOperatorLog, so it has to be asked first.
 */
#include "shell/operator_log.h"

#include "common/rights.h"
#include "common/text.h"
#include "db/clock.h"
#include "db/data_module.h"
#include "db/search.h"
#include "shell/texts.h"

namespace shell {

namespace {

constexpr int kClearLogPosition = 15;

}  // namespace

LogQuery operatorLogQuery(const QDate& from, const QDate& to, const QString& key)
{
    LogQuery q;
    // The dates go in first because their placeholders come first in the SQL; the key's condition
    // is added after them.
    q.params = {db::dateText(from), db::dateText(to) + QStringLiteral(" 23:59:59")};
    q.sql = QStringLiteral("select log_time, a_name, log_note, id from jxc_log where log_time>=? and log_time<=?");
    const QString k = db::searchKey(common::safeText(key.trimmed()));
    if (!k.isEmpty())
        q.sql += QStringLiteral(" and ")
                 + db::anyFieldContains({QStringLiteral("log_note"), QStringLiteral("a_name")}, k, q.params);
    // Appended last, since the optional key condition still belongs to the where clause.
    q.sql += QStringLiteral(" order by id desc");
    return q;
}

bool mayClearLog(db::TF_DataModule& dm, const common::RunState& state)
{
    return common::hasRight(dm, state, u"qtcz", kClearLogPosition);
}

QString clearLogRefusal(db::TF_DataModule& dm, const common::RunState& state)
{
    if (mayClearLog(dm, state))
        return {};
    return QString::fromUtf16(kNoRightTo).arg(QString::fromUtf16(kClearLogOperation));
}

void clearOperatorLog(db::TF_DataModule& dm)
{
    db::Transaction tx(dm.ADOConn);
    dm.execSql(QStringLiteral("delete from jxc_log"));
    tx.commit();
}

}  // namespace shell
