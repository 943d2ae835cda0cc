#pragma once
// Settling one document: money collected against a sale or a customer return, or paid
// against a purchase receipt or a purchase return. The document's settled amount rises and its
// note gets a line; unless the operator only clears the document's debt, a collection or
// payment voucher tied to the document (gl_djh2) is written too, approved at once with
// approveOnSave. All of it is one transaction.

#include "common/documents/storage.h"

#include <QString>

namespace db {
class TF_DataModule;
}
namespace common {
struct RunState;
}

namespace finance {

// The document a tied voucher settles: by the first two characters of its number, a customer
// return ("XT") or a sale on the customer side, a purchase return ("CT") or a receipt on the
// supplier side.
const common::documents::DocStorage& settledDocument(bool customerSide, const QString& number);

// Moves the document's settled amount by `delta`, never below 0.
void moveSettledAmount(db::TF_DataModule& dm, bool customerSide, const QString& number, double delta);

struct SettleDocument {
    bool found = false;
    bool customerSide = true;
    QString number;
    QString party;
    QString partyName;
    QString handlerName;
    QString account;      // the document's account name; sales and customer returns only
    QString note;
    double due = 0;
    double paid = 0;
    double settled = 0;
};

SettleDocument readSettleDocument(db::TF_DataModule& dm, bool customerSide, const QString& number);

// What is still open: due − paid − settled (a sale's discount is not subtracted).
double proposedAmount(const SettleDocument& doc);

struct SettleInput {
    double amount = 0;
    QString handler;      // u_sn; "" when none is chosen
    QString account;      // yh_name
    QString date;         // "yyyy-MM-dd"
    QString remark;       // as typed
    bool clearOnly = false;   // "该单据已收款，直接清除本单据的欠款…"
};

struct SettleOutcome {
    QString refusal;      // "" when saved
    QString resultValue;  // the amount as plain decimal text, as the dialog answers it
    QString voucherNo;    // "" when only the debt was cleared
    bool approved = false;
};

SettleOutcome settleDocument(db::TF_DataModule& dm, const common::RunState& state, const SettleDocument& doc,
                             const SettleInput& input);

}  // namespace finance
