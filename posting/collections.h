#pragma once
// Collections from customers (vouchers "SK") and payments to suppliers ("FK"): approving a
// voucher of jxc_ysyfk_dj books it into the party ledger with its round-off (the small rest
// the party is let off, booked as a receivable or payable of its own and as a ledger row of
// the pseudo product), marks it approved, writes its cash-journal row and the operator log
// and recomputes the party's and the account's running balances.
//
// Each routine is all or nothing and joins the caller's transaction.

#include <QString>

namespace db {
class TF_DataModule;
}
namespace common {
struct RunState;
}

namespace posting {

// Post a pending voucher; false, changing nothing, when no pending voucher has the number
// (it does not exist or was approved meanwhile by someone else).
bool postCollection(db::TF_DataModule& dm, const common::RunState& state, const QString& voucherNo);
bool postPayment(db::TF_DataModule& dm, const common::RunState& state, const QString& voucherNo);

// Takes an approved collection or payment back out: its party-ledger and round-off rows, the
// round-off's stock-ledger row and its cash-journal row are deleted, the voucher is pending
// again and the party's and accounts' balances are recomputed. False, changing nothing, when
// the voucher is not approved. Confirmation and the log are the window's.
bool unpostVoucher(db::TF_DataModule& dm, const QString& voucherNo);

// Receivable and payable entry vouchers ("YS", "YF"): approval copies the voucher into the
// party ledger with the balance at its date plus its amount, recomputes the party from that
// date on, marks it approved and writes the log. False, changing nothing, when no pending
// voucher has the number.
bool postEntryVoucher(db::TF_DataModule& dm, const common::RunState& state, const QString& voucherNo);
// Deletes the entry's ledger row, recomputes the party from the voucher date and makes the
// voucher pending again. False, changing nothing, when it is not approved. The log is the
// caller's.
bool unpostEntryVoucher(db::TF_DataModule& dm, const QString& voucherNo);

}  // namespace posting
