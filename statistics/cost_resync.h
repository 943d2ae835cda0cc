#pragma once
// Re-pricing issue rows of the stock ledger with the cost the ledger itself holds at their
// position. A sale posted before a back-dated receipt keeps the cost of its day while the
// re-run moving average differs afterwards, so the ledger's in and out values stop adding up
// to its stock value; this rewrites the prices and amounts of such rows (and, when asked, of
// their document lines). It never re-runs the moving average, nor touches stock or headers.
//
// A run changes data for good: only the system administrator may start it, it takes a backup
// first, and it is one transaction, so a failure leaves every row as it was.

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

namespace common {
struct RunState;
}
namespace db {
class Dataset;
class TF_DataModule;
}  // namespace db

namespace statistics {

// The ledger kinds that are re-priced; the rest (openings, counts, purchases, transfers,
// splits, bundles, the pseudo goods) never are.
bool isResyncKind(const QString& flag);

// Re-prices the rows of one goods in one warehouse dated `from` or later, in date and id
// order, each with the cost the ledger holds just before it; `rewriteLines` also rewrites
// the lines of the row's document for that goods.
void updateglist(db::TF_DataModule& dm, const common::RunState& state, const QString& goods,
                 const QString& warehouse, bool rewriteLines, const QDate& from);

struct ResyncRequest {
    QDate from;
    QString warehouseCode;      // "-1" for every warehouse
    bool rewriteLines = false;  // "修改原始单据的价格（销售单修改成本价）"
};

// The backup taken before a run: "" when it was written, else the message that stops the run.
using BackupStep = std::function<QString()>;

struct ResyncResult {
    bool done = false;
    QString message;   // what the window shows: the refusal, the failed backup or kPriceSyncDone
};

// Told how many of the re-priced rows are done, of how many.
using ResyncProgress = std::function<void(int done, int total)>;

// "出库成本价同步": every goods and warehouse with rows of the re-priced kinds from the date on.
ResyncResult resyncIssueCosts(db::TF_DataModule& dm, const common::RunState& state, const ResyncRequest& request,
                              const BackupStep& backup, const ResyncProgress& progress = {});

// The goods of the summary (Q_Jxchz by cost) whose difference amount lies above 1 or below
// -1, without the pseudo goods: the current row only, or every row.
QStringList goodsWithDifference(db::Dataset& summary, bool currentOnly);

// "进销存差额核对": the goods given, in the chosen warehouse or in every warehouse in turn.
ResyncResult checkDifferences(db::TF_DataModule& dm, const common::RunState& state, const ResyncRequest& request,
                              const QStringList& goods, const BackupStep& backup);

}  // namespace statistics
