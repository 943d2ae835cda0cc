#pragma once
// "进退货查询": the approved purchase receipts and returns of a period, as documents (with
// their ledger rows), as a product summary and as ledger rows; the cancelling of listed
// approvals and the tests before a whole return and a payment. Statements only: the window
// shows what they read.

#include "db/value.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <utility>

#include "common/fwd.h"
#include "db/fwd.h"

namespace posting {
class OperatorPrompts;
}

namespace purchasing {

using BrowseQuery = std::pair<QString, db::Params>;

struct BrowseFilter {
    enum class Kind { All, Receipts, Returns, Owed };   // "数据过滤"
    QDate from;
    QDate to;
    bool byApprovalDate = false;   // "审核日期" instead of "开单日期"
    bool descending = true;        // "倒序"
    QString key;                   // supplier, number, original number or remark
    Kind kind = Kind::All;
    // The advanced query's: "" for none.
    QString warehouse;
    QString operatorName;
    QString classCode;             // matches the class and its sub-classes
};

// One row per document: djh, rq, yfje, sfje, wfje, yhje, gtype, dsort, j_th, hkje and the names.
BrowseQuery browseDocuments(const common::RunState& state, const BrowseFilter& filter);
// The ledger rows of one document.
BrowseQuery documentLedgerRows(const QString& number);
// One row per product with its net quantity and amounts over the period.
BrowseQuery browseSummary(const common::RunState& state, const BrowseFilter& filter);
// The ledger rows of one product of the summary; and every ledger row of the period.
BrowseQuery goodsLedgerRows(const common::RunState& state, const BrowseFilter& filter, const QString& goods);
BrowseQuery browseDetail(const common::RunState& state, const BrowseFilter& filter);

// The refusal of a whole return of that number; "" when the receipt may be returned whole.
QString wholeReturnRefusal(db::TF_DataModule& dm, const QString& number);

// Whether a listed document still needs paying (amounts as stored, a return's negative).
bool needsPayment(const QString& number, double due, double paid, double discount, double paidByDocument);

// "全部取消": every number cancelled in turn without the routines' own question; each
// refusal shows its message and the walk goes on.
struct CancelAllResult {
    int total = 0;
    int cancelled = 0;
    QString summary() const;
};
CancelAllResult cancelAllApprovals(db::TF_DataModule& dm, common::RunState& state, posting::OperatorPrompts& prompts,
                                   const QStringList& numbers);

}  // namespace purchasing
