#pragma once
// Cancelling the approval of a document: everything its posting wrote is taken back out and
// the document is pending again (status 0, no checker), with its header and lines kept.
//
// One routine per document kind, each taking the document number; unCheckDocument chooses the
// routine by the number's first two characters. Each routine checks the right, shows its own
// refusals and asks for confirmation through the prompts (a caller cancelling many documents
// in a row hands in BatchCancelPrompts, which take the confirmation as given), then reverses
// the posting in one transaction. Only a document whose header is approved (status 1) is reversed, so a second
// cancellation, by the same or another operator, changes nothing. The result says how it ended.

#include <QString>

namespace db {
class TF_DataModule;
}
namespace common {
struct RunState;
}

namespace posting {

// What a posting routine asks the operator. The window answers through its message service,
// tests from a script. The routines ask everything before they open their transaction, so a
// caller calls them outside one of its own.
class OperatorPrompts {
public:
    virtual ~OperatorPrompts() = default;
    // A notice or refusal, titled "系统提示" with an OK button.
    virtual void notice(const QString& text) = 0;
    // A question titled "信息提醒" with Yes and No; true for Yes.
    virtual bool confirm(const QString& text) = 0;
    // The question whether to cancel the document at all; asked as any other question unless
    // the caller walks many documents.
    virtual bool confirmCancel(const QString& text) { return confirm(text); }
};

// The prompts of a caller that cancels many documents in a row: no confirmation per document,
// while refusals and the batch-shortage question still reach the operator.
class BatchCancelPrompts final : public OperatorPrompts {
public:
    explicit BatchCancelPrompts(OperatorPrompts& operatorPrompts) : operator_(operatorPrompts) {}
    void notice(const QString& text) override { operator_.notice(text); }
    bool confirm(const QString& text) override { return operator_.confirm(text); }
    bool confirmCancel(const QString&) override { return true; }

private:
    OperatorPrompts& operator_;
};

enum class UnpostResult {
    Ok,            // reversed; the document is pending again
    Refused,       // a right, a later document, the hook or a batch shortage stood in the way
    Declined,      // the operator answered No
    NotApproved,   // no approved header carries the number (never approved, or cancelled already)
    UnknownKind,   // the number's prefix names no kind that can be cancelled
};

// Purchase receipt (CJ), purchase return (CT), sale (XS), customer return (XT).
UnpostResult unCheckPurchaseReceipt(db::TF_DataModule& dm, common::RunState& state, OperatorPrompts& prompts,
                                    const QString& number);
UnpostResult unCheckPurchaseReturn(db::TF_DataModule& dm, common::RunState& state, OperatorPrompts& prompts,
                                   const QString& number);
UnpostResult unCheckSale(db::TF_DataModule& dm, common::RunState& state, OperatorPrompts& prompts,
                         const QString& number);
UnpostResult unCheckCustomerReturn(db::TF_DataModule& dm, common::RunState& state, OperatorPrompts& prompts,
                                   const QString& number);

// Transfer (DB), stock count (PD), split (CF), bundle (KB), loss (BS), overflow (BY), goods
// lent (JH) and goods given back (HH). A give-back is deleted with its lines instead of going
// back to pending.
UnpostResult unCheckTransfer(db::TF_DataModule& dm, common::RunState& state, OperatorPrompts& prompts,
                             const QString& number);
UnpostResult unCheckStockCount(db::TF_DataModule& dm, common::RunState& state, OperatorPrompts& prompts,
                               const QString& number);
UnpostResult unCheckSplit(db::TF_DataModule& dm, common::RunState& state, OperatorPrompts& prompts,
                          const QString& number);
UnpostResult unCheckBundle(db::TF_DataModule& dm, common::RunState& state, OperatorPrompts& prompts,
                           const QString& number);
UnpostResult unCheckLoss(db::TF_DataModule& dm, common::RunState& state, OperatorPrompts& prompts,
                         const QString& number);
UnpostResult unCheckOverflow(db::TF_DataModule& dm, common::RunState& state, OperatorPrompts& prompts,
                             const QString& number);
UnpostResult unCheckLending(db::TF_DataModule& dm, common::RunState& state, OperatorPrompts& prompts,
                            const QString& number);
UnpostResult unCheckGiveBack(db::TF_DataModule& dm, common::RunState& state, OperatorPrompts& prompts,
                             const QString& number);

// The routine of the number's kind, chosen by its first two characters.
UnpostResult unCheckDocument(db::TF_DataModule& dm, common::RunState& state, OperatorPrompts& prompts,
                             const QString& number);

}  // namespace posting
