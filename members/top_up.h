#pragma once
// Stored-value top-ups: the one routine that books a top-up in its three modes (the opening
// top-up of a new card, the top-up of one member, the batch), the payment window's change,
// and the batch over the ticked members. Each booking is one transaction; messages follow
// the commit.

#include <QString>
#include <optional>

namespace db {
class TF_DataModule;
}
namespace common {
struct RunState;
}

namespace members {

class SmsGateway;

enum class TopUpMode { Opening, Single, Batch };

// What the payment window took.
struct Tenders {
    double cash = 0;
    double card = 0;
    double wechat = 0;
    double alipay = 0;
    double change = 0;
};
// Change = bank card + cash + Alipay + WeChat − amount due.
double changeFor(const Tenders& t, double due);

struct TopUp {
    TopUpMode mode = TopUpMode::Single;
    QString memberCode;
    QString memberName;
    double amount = 0;                 // paid
    std::optional<double> credited;    // one member: the "实际续费" field (amount × factor when none)
    Tenders tenders;                   // the batch pays cash only
    QString note;
};

struct TopUpResult {
    QString refusal;    // "" when booked
    QString docNo;
    int points = 0;     // earned at the top-up
    bool ok() const { return refusal.isEmpty(); }
};

// Points a top-up of the amount earns: only with points at top-up and an amount per point.
int topUpPoints(const common::RunState& state, double amount);

// Books the movement, the cash row with the account's running balances, and the card's new
// balance, points and class. Refuses an amount of 0 and a correction beyond the balance.
// Runs inside the caller's transaction when there is one.
TopUpResult postMemberTopUp(db::TF_DataModule& dm, const common::RunState& state, const TopUp& topUp);

// The batch: every ticked card topped up by the amount in one transaction, the messages after
// it under one SM number. Answers the number of cards, or a refusal.
struct BatchResult {
    QString refusal;
    int count = 0;
};
BatchResult postBatchTopUp(db::TF_DataModule& dm, const common::RunState& state, SmsGateway& gateway, double amount,
                           const QString& note);
// Ticks or unticks every card for the batch.
void tickAllMembers(db::TF_DataModule& dm, bool ticked);
// Ticks or unticks the one card of that row id for the batch.
void tickMember(db::TF_DataModule& dm, qint64 id, bool ticked);

}  // namespace members
