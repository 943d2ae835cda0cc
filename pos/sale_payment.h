#pragma once
// Writing a paid till sale: the till's own rows, the member side, the approved sales document
// over the same lines, the spreading of what was not taken, the posting into stock, ledgers and
// cash journal, and the till's mark on its ledger rows. All of it in one transaction.

#include "db/errors.h"
#include "members/sms.h"
#include "pos/payment.h"

#include <QString>
#include <array>

namespace db {
class TF_DataModule;
}
namespace common {
struct RunState;
}

namespace pos {

struct TillSession;

// The checks before the payment dialog opens.
struct PayChecks {
    QString batchShortage;   // the message of checkBatchStock, "" when nothing is short
    QString belowCost;       // the question about the first line below cost, "" when none
};
PayChecks payChecks(db::TF_DataModule& dm, const common::RunState& state, const QString& saleNo, const QString& store);

struct SalePayment {
    QString saleNo;
    QString store;   // ck_sn
    QString staff;   // u_sn; "-1" (no staff) is stored empty
    double due = 0;         // Y
    double rounding = 0;    // M
    std::array<double, kTenderCount> tenders{};
    QString changeText;     // as the dialog shows it
    QString remark;         // 单据备注, as typed
    bool balanceConfirmed = false;   // the insufficient-balance question was answered Yes
};

// Copies the open lines of the number and cashier into the till's lines, grouped per goods
// and unit when `merge`; a missing gift mark becomes the empty text.
void copyTillLines(db::TF_DataModule& dm, const QString& number, const QString& cashier, bool merge);

// The connection to the server broke while the sale committed, and the server could not be
// asked since whether it did: the sale may be paid under `number`. The connection's
// lostCommitOutcome() tells, once the server is back; the sale is never paid a second time.
class PaymentInDoubt : public db::ConnectionLost {
public:
    PaymentInDoubt(const db::ConnectionLost& lost, QString saleNumber)
        : db::ConnectionLost(lost), number(std::move(saleNumber)) {}
    QString number;
};

// Writes and posts the sale; answers the number it was written under (another till may have
// taken the proposed one meanwhile). An error rolls everything back and is thrown: the open
// lines stay as they were; a commit whose answer was lost and could not be looked up is
// PaymentInDoubt.
QString paySale(db::TF_DataModule& dm, const common::RunState& state, const TillSession& session,
                const SalePayment& payment);

// The consumption text message of a member's sale, "" when none is due (no member, messages
// off, gateway unset, no mobile number). `paid` is Y − M.
struct ConsumptionMessage {
    QString mobile;
    QString text;
    QString memberCode;
};
ConsumptionMessage consumptionMessage(db::TF_DataModule& dm, const common::RunState& state, const QString& saleNo,
                                      double paid);
// Sends it through the members' gateway, whose time-outs keep the till from hanging, and logs
// it in jxc_smshy under a new "SM" number whatever the gateway answered, as the member window's
// messages are logged.
members::SmsOutcome sendConsumptionMessage(db::TF_DataModule& dm, const common::RunState& state,
                                           members::SmsGateway& gateway, const ConsumptionMessage& message);

}  // namespace pos
