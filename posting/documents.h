#pragma once
// Posting the four trading documents — purchase receipts (CJ), sales (XS), customer returns
// (XT) and purchase returns (CT) — into every ledger they touch: the cash journal, the party
// ledger, the invoice register, freight and packing paid by us, the stock ledger with its
// moving-average cost, current stock, the product record, batch stock, the operator log, the
// monthly stock totals, the staff counters and the order lines a document fills.
//
// And approving them: the status change and the posting are one transaction, so a document
// is either approved and posted or neither.

#include <QString>
#include <cstdint>
#include <functional>

namespace db {
class TF_DataModule;
}
namespace common {
struct RunState;
}

namespace posting {

// Each posts one approved document by its number, as one unit that joins the caller's
// transaction. Every row written carries the number in gl_djh, so cancelling the approval
// finds them again. A number without a header is a db::DbError and nothing is written.
//
// The till posts its sales and returns through postSale and postCustomerReturn directly: it
// writes them already approved.
void postPurchaseReceipt(db::TF_DataModule& dm, const common::RunState& state, const QString& number);
void postSale(db::TF_DataModule& dm, const common::RunState& state, const QString& number);
void postCustomerReturn(db::TF_DataModule& dm, const common::RunState& state, const QString& number);
void postPurchaseReturn(db::TF_DataModule& dm, const common::RunState& state, const QString& number);
// The approved customer return that cancels the unissued rest of a sale: cash (nothing paid),
// party and invoice rows as a sale's ("XS", "顾客退货"), ledger rows carrying the sale lines'
// id2, the book stock back (a missing stock row is created) and the moving average, while
// physical stock, the product's stock, the batches and the staff counter stay. Writes no log;
// answers the number of rows of real products.
int postCancelledRest(db::TF_DataModule& dm, const common::RunState& state, const QString& number);

// Approving a pending document: in one transaction, other operators' pending copies of the
// number move to numbers of their own, the document goes from status 0 to 1 with the operator
// (curOperatorName) as checker and today as check date — only where it is still 0 — stray
// pending copies of the number go, and the document is posted.
//
// Returns true when this call approved and posted it; false when it was no longer pending
// (another operator approved it first), and then nothing is posted. A number without a header
// or without lines is a db::DbError and nothing changes.
//
// The caller asks the approval hook and checks batch stock (checkBatchStock) first, asking
// the operator when negative stock is allowed: nobody is asked anything while the
// transaction is open. When negative stock is not allowed, a sale or purchase return whose
// batch falls short is refused here as well (a db::DbError with the refusal), so stock taken
// meanwhile by another operator cannot slip through.
//
// `beforePosting` runs inside that transaction once the status change went through and the
// stray copies are gone, just before the posting: the header values an approver still sets
// (settlement, paid amount, discount, account, remark) and the settling of a difference are
// written there, so the posting reads them and nothing of them stays when it fails.
//
// `headerId` names the header the operator chose where several carry the number (0: the
// earliest pending one): that document keeps the number and is the one approved, the others
// move to numbers of their own.
using ApprovalStep = std::function<void(const QString& number)>;
bool approvePurchaseReceipt(db::TF_DataModule& dm, const common::RunState& state, const QString& number,
                            const ApprovalStep& beforePosting = {}, std::int64_t headerId = 0);
bool approveSale(db::TF_DataModule& dm, const common::RunState& state, const QString& number,
                 const ApprovalStep& beforePosting = {}, std::int64_t headerId = 0);
bool approveCustomerReturn(db::TF_DataModule& dm, const common::RunState& state, const QString& number,
                           const ApprovalStep& beforePosting = {}, std::int64_t headerId = 0);
bool approvePurchaseReturn(db::TF_DataModule& dm, const common::RunState& state, const QString& number,
                           const ApprovalStep& beforePosting = {}, std::int64_t headerId = 0);

}  // namespace posting
