#pragma once
// Running balances of the party ledger (jxc_ysyfk.k_ljje), the invoice register
// (jxc_fpdjb.fp_ljje) and the cash and bank journal (jxc_xjyh.xj_ljje), each in the order of
// date text and id, with the lookups of a balance at a date. Every routine joins the caller's
// transaction.

#include <QString>
#include <cstdint>

namespace db {
class TF_DataModule;
}
namespace common {
struct RunState;
}

namespace posting {

// Party kinds of the ledgers.
inline const QString kCustomerKind = QStringLiteral("kh");
inline const QString kSupplierKind = QStringLiteral("ghs");

// The party's balance after its last row dated on or before `date` (rows with an id below
// `beforeId` only, unless it is 0); 0 when there is none.
double getPartyBalanceAt(db::TF_DataModule& dm, const QString& party, const QString& kind, std::int64_t beforeId,
                         const QString& date);

// The party's balance after its latest row, rounded to the totals' decimals; 0 when none.
double getPartyLatestBalance(db::TF_DataModule& dm, const common::RunState& state, const QString& party,
                             const QString& kind);

// Rewrites k_ljje of the party's rows from the date on and keeps the party's cached balance
// (jxc_khxx.kh_lwje, jxc_ghsxx.ghs_lwje) equal to the balance after its last row.
void recalcPartyBalances(db::TF_DataModule& dm, const QString& party, const QString& kind, const QString& fromDate);

// The amount still to invoice after the party's last approved invoice row on or before the
// date (below `beforeId` unless it is 0); 0 when there is none.
double getInvoiceBalanceAt(db::TF_DataModule& dm, const QString& party, const QString& kind, std::int64_t beforeId,
                           const QString& date);

// Rewrites fp_ljje of the party's approved invoice rows from the date on.
void recalcInvoiceBalances(db::TF_DataModule& dm, const QString& party, const QString& kind,
                           const QString& fromDate);

// The balance of the account (by name) after its latest approved journal row; 0 when none.
double getAccountLatestBalance(db::TF_DataModule& dm, const QString& account);

// Rewrites xj_ljje of the account's approved journal rows from the date on; pending rows keep
// what they hold and move nothing.
void recalcAccountBalances(db::TF_DataModule& dm, const QString& account, const QString& fromDate);

}  // namespace posting
