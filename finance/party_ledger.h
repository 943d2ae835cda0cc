#pragma once
// The party ledger (jxc_ysyfk) of a period per customer or supplier: the document list with an
// opening row per party, the summary with opening, period and closing amounts, and the detailed
// statement with the goods lines of the period. One side descriptor serves both ledgers.
//
// A party's balance when a day begins is the running balance of its last row before that day
// (latest date, then greatest id); the same rule up to the end of the period gives the closing
// balance. One statement with a window function finds these rows for every party at once.

#include "common/documents/document_rules.h"

#include <QDate>
#include <functional>
#include <optional>

namespace common {
struct RunState;
}

namespace finance {

struct LedgerSide {
    QString kind;            // k_type: "kh" or "ghs"
    QString partyTable;      // jxc_khxx / jxc_ghsxx
    QString partyCode;       // kh_sn / ghs_sn
    QString partyName;       // kh_name / ghs_name
    QString partyForbid;     // kh_forbid / ghs_forbid
    QString contactColumns;  // ", p.kh_tele, p.kh_address" or ""
    QString owe, pay;        // voucher kinds YS, SK / YF, FK
    QString goodsOut, goodsBack;   // goods-ledger flags xs, xt / cj, ct
    QString openingText, previousText, oweText, payText, closingText;
    QString goodsOutText, goodsBackText;
    QString allParties;      // "所有客户" / "所有供货商"
    QString settleInListOnly, settleWrongKind, settleNotOwed, recomputeQuestion;
    QString docOutPrefix, docBackPrefix;   // XS, XT / CJ, CT
    QString listTemplate, summaryTemplate, detailTemplate;
    QString listLayout;      // the kept layout of the document list: yskgl / yfkgl
    QString listDataset, summaryDataset, detailDataset;
};
const LedgerSide& receivableSide();
const LedgerSide& payableSide();

struct LedgerSearch {
    QDate from;
    QDate to;
    QString staff;       // u_sn; "" or "-1" for all
    QString staffName;   // the detail view filters goods lines by the handler's name
    // The party code; none for all parties (an empty code names no party and matches nothing).
    std::optional<QString> party;
    QString key;         // number or remark, as typed
    bool hideZero = false;     // "期末应收为零的客户不显示"
    bool allParties = false;   // "所有客户": parties with only earlier rows too
};

// The views of the management windows, ordered as they list.
common::documents::Query ledgerDocumentQuery(const LedgerSide& side, const common::RunState& state,
                                             const LedgerSearch& search);
common::documents::Query ledgerSummaryQuery(const LedgerSide& side, const common::RunState& state,
                                            const LedgerSearch& search);
common::documents::Query ledgerDetailQuery(const LedgerSide& side, const common::RunState& state,
                                           const LedgerSearch& search);

// Why the ledger row's document cannot be settled here ("" when it can): only in the document
// list, only sales and customer returns (receipts and purchase returns), only while it owes.
QString ledgerSettleRefusal(db::TF_DataModule& dm, const LedgerSide& side, bool documentView, const QString& number,
                            double paid, double due);

// The party a window filters by: the one picked there while the box still shows its name; a
// name typed but never picked names the party of exactly that name ("" when none has it); an
// empty box names none.
std::optional<QString> partyFilterCode(db::TF_DataModule& dm, const LedgerSide& side, const QString& pickedCode,
                                       const QString& pickedName, const QString& typed);

// The codes of every party of the table by id, forbidden ones included.
QStringList allPartyCodes(db::TF_DataModule& dm, const QString& table, const QString& codeColumn);

// Recomputes the running balances of one party (or, with "", of every party, forbidden ones
// included) from the date; all or nothing. `progress` hears how many parties are done of how many.
using LedgerProgress = std::function<void(int done, int total)>;
void recomputeLedger(db::TF_DataModule& dm, const LedgerSide& side, const QString& party, const QString& fromDate,
                     const LedgerProgress& progress = {});

// The party's newest running balance up to the end date ("" party: the sum over all parties);
// 0 before the first row.
double statementBalance(db::TF_DataModule& dm, const QString& kind, const QString& party, const QDate& to);

}  // namespace finance
