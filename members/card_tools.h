#pragma once
// The tools the member window applies to one card or to the cards it lists: a new card number
// or password, moving stored value from one card to another, correcting points and spend, and
// clearing them for a whole list. Each change is one transaction; amounts are written relative
// to the stored values, so the till's sales on the same cards still add up. Passwords are
// compared here, in the program, and never leave it.

#include "members/members.h"

#include <QString>
#include <optional>
#include <vector>

namespace db {
class TF_DataModule;
}
namespace common {
struct RunState;
}

namespace members {

class SmsGateway;

// What the small dialogs show of a card; never its password.
struct MemberSummary {
    qint64 id = 0;
    QString code;
    QString cardNo;
    QString name;
    QString mobile;
    QString methodName;
    QString className;
    double points = 0;
    double spend = 0;
    double balance = 0;
};
std::optional<MemberSummary> readMemberSummary(db::TF_DataModule& dm, qint64 id);

// The card's password against a typed entry (trimmed); a card without one takes an empty entry.
bool memberPasswordMatches(db::TF_DataModule& dm, qint64 id, const QString& typed);

struct CardChange {
    QString cardNo;
    QString password;
    QString passwordAgain;
    QString oldPassword;
};
// The first refusal in the dialog's order, else the card takes the new number and password
// (none when both password edits are empty). "" when changed.
QString changeMemberCard(db::TF_DataModule& dm, qint64 id, const CardChange& change);

// kPasswordsDiffer when they differ, else the password is set (cleared when both are
// empty). "" when set.
QString setMemberPassword(db::TF_DataModule& dm, qint64 id, const QString& password, const QString& again);

struct TransferRequest {
    qint64 giverId = 0;
    bool receiverPicked = false;   // the dialog shows a receiving member
    QString cardNo;                // the receiving card number in the box: the member credited
    double amount = 0;
};
struct TransferResult {
    QString refusal;
    QString docNo;
    std::optional<MemberSummary> receiver;   // as credited
    bool ok() const { return refusal.isEmpty(); }
};
// The refusals in the dialog's order; then, in one transaction, the movement number, the two
// movement rows and both balances, the giver's only while it still covers the amount. The
// messages to both members follow the commit, under one message number.
TransferResult transferStoredValue(db::TF_DataModule& dm, const common::RunState& state, SmsGateway& gateway,
                                   const TransferRequest& request);

// The members a transfer may credit: all but the built-in card and the giver, newest first.
Statement transferPickerStatement(const QString& giverCardNo);

enum class Adjustment { Points, Spend };

// Adds the difference to the card's points (and lifetime points, the class following them) or
// to its spend, with its log row, in one transaction. 0 changes nothing; false then.
bool adjustMember(db::TF_DataModule& dm, const common::RunState& state, qint64 id, Adjustment kind, double difference);

// The list the window showed, for the log of a clearing.
struct ListConditions {
    QString statusText;
    QString classText;
    QString key;
};
// kConfirmClearPoints and its spend form.
QString clearingQuestion(Adjustment kind, int count);
// Sets points (and the class to the first) or spend to 0 for exactly these cards, never the
// built-in one, with the log row, in one transaction. Nothing for an empty list.
void clearMembers(db::TF_DataModule& dm, const common::RunState& state, Adjustment kind, const std::vector<qint64>& ids,
                  const ListConditions& list);

}  // namespace members
