#pragma once
// The movements of the cash and bank journal entered by hand: pay-outs ("XC"), pay-ins ("XJ")
// and transfers between two accounts ("XZ", two rows under one number). They are written
// pending; approval flips every row of the number at once with a conditional update and
// recomputes each account from its row's date. Every action is one transaction.

#include "common/documents/document_rules.h"
#include "common/printing/document_print.h"

#include <QDate>

namespace finance {

enum class CashKind { PayOut, PayIn, Transfer };

const common::documents::DocStorage& cashStorage(CashKind kind);
// "现金银行付款", "现金银行收款", "现金银行转账".
QString cashKindText(CashKind kind);

struct CashInput {
    QString account;   // yh_name; the source account of a transfer
    QString target;    // the target account of a transfer
    double amount = 0; // as entered: a pay-out is stored negative
    QString handler;   // the staff member's name; "" when none is chosen
    QString date;      // "yyyy-MM-dd"
    QString note;      // as typed
};

// Why the movement cannot be saved, in the dialog's order; "" when it can.
QString cashRefusal(db::TF_DataModule& dm, CashKind kind, const CashInput& input);

struct CashOutcome {
    QString refusal;
    QString number;
    bool approved = false;
};
// Writes the movement pending under a number drawn for its date; with approveOnSave on it is
// approved at once, whatever the operator's rights.
CashOutcome addCashMovement(db::TF_DataModule& dm, const common::RunState& state, CashKind kind,
                            const CashInput& input);
// Changes a pending pay-out or pay-in; "" when changed, else the refusal.
QString modifyCashMovement(db::TF_DataModule& dm, std::int64_t id, const CashInput& input);
// The amount as the dialogs show it: a pay-out's negated.
double shownCashAmount(const QString& number, double storedAmount);

// Approves every pending row of the number; AlreadyApproved when none was pending.
common::documents::ApprovalOutcome approveCash(db::TF_DataModule& dm, const QString& number);
// Back to pending, only for hand-entered movements; "" when done, else the refusal.
QString unapproveCash(db::TF_DataModule& dm, const QString& number, bool* changed = nullptr);
// Deletes the pending rows of the number (both rows of a transfer).
void deleteCash(db::TF_DataModule& dm, const QString& number);

struct CashSearch {
    QDate from;
    QDate to;
    QString account;   // "" or "全部账户" for all
    QString key;
};
common::documents::Query pendingCashQuery(const CashSearch& search);
common::documents::Query approvedCashQuery(const CashSearch& search);
// One row per account with approved movements in the range: xj_kmmc, sfje (their sum) and
// ljje (the balance after the account's last approved row up to the to-date, whatever the key).
common::documents::Query cashSummaryQuery(const CashSearch& search);

// Recomputes every account (or the one named) from the date.
void recomputeAccounts(db::TF_DataModule& dm, const QString& account, const QString& fromDate);
QString recomputeQuestion(const QString& account, const QString& fromDate);

// The variables of the voucher "xjyhd.fr3".
struct CashVoucher {
    bool payIn = false;   // "收款单"; every other kind prints as "付款单"
    double amount = 0;    // as printed: a pay-out's stored amount negated
    QString operatorName;
    QString handler;
    QString kindText;     // fymc
    QString account;
    QString note;
    QString date;
    QString number;
};
std::vector<std::pair<QString, QString>> cashVoucherVariables(const common::RunState& state, const CashVoucher& v);
// The voucher of a journal row; empty when the row is gone.
std::vector<std::pair<QString, QString>> cashVoucherVariables(db::TF_DataModule& dm, const common::RunState& state,
                                                              std::int64_t rowId);

// The voucher and the lists on paper: "xjyhd.fr3" and, over the rows shown, "xjyhdsh.fr3"
// (pending), "xjyhmxb.fr3" (approved detail) and "xjyhhzb.fr3" (summary).
common::PrintResult printCashVoucher(db::TF_DataModule& dm, const std::vector<std::pair<QString, QString>>& variables,
                                     report::ReportOutput& output);
enum class CashList { Pending, Detail, Summary };
common::PrintResult printCashList(db::TF_DataModule& dm, CashList list, const db::Dataset& rows, const QDate& from,
                                  const QDate& to, report::ReportOutput& output);

// The finance vouchers print variables only; their lists print the rows shown with the range.
common::PrintResult printVoucherTemplate(db::TF_DataModule& dm, const QString& file,
                                         const std::vector<std::pair<QString, QString>>& variables,
                                         report::ReportOutput& output);
common::PrintResult printListTemplate(db::TF_DataModule& dm, const QString& file, const db::Dataset& rows,
                                      const QDate& from, const QDate& to, report::ReportOutput& output);

}  // namespace finance
