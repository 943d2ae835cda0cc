#pragma once
// Data settlement: every document dated up to a cut-off day goes, and each running ledger
// (stock, invoices, cash, parties) keeps one carried row per account holding its balance at
// the cut-off, so every balance after it stays as it was. A history row per document kind
// records what went.
//
// The run is all or nothing: one transaction that takes the write lock at once, on a
// connection of the caller's (the window runs it on a worker thread with a connection of its
// own). A failure at any step, the progress callback's included, leaves every table as it was.

#include <QDate>
#include <QString>
#include <functional>

namespace db {
class Connection;
}

namespace shell {

// "yyyy-MM-dd 23:59:59": a row qualifies when its text date is at most this.
QString settlementBound(const QDate& cut);

// Whether a settlement already ran for `cut` or a later day.
bool settledOnOrAfter(db::Connection& conn, const QDate& cut);

// The settlement backup's file in `folder`: the account-set name, "(数据结算)", the stamp, ".DAT".
QString settlementBackupFile(const QString& folder, const QString& accountSetName, const QDateTime& now);

// Called with the step done and the number of steps; a throw stops and rolls back the run.
using SettlementProgress = std::function<void(int done, int steps)>;

// The settlement itself, on `conn`, dated `today` in the history.
void settle(db::Connection& conn, const QDate& cut, const QDate& today, const SettlementProgress& progress = {});

}  // namespace shell
