#pragma once
// Issuing and changing member cards: the checks of both dialogs, the class a card's points
// lead to, the new card with its opening top-up in one transaction, and the change of a
// card's master data. Passwords are kept only in their hashed form.

#include "members/top_up.h"

#include <QDate>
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

// The stored form of a typed member password (trimmed first); "" for none.
QString memberPasswordHash(const QString& typed);
// Compared in the program, never in SQL: an empty kept value matches only an empty entry.
bool checkMemberPassword(const QString& kept, const QString& typed);

struct MemberCard {
    QString cardNo;
    QString name;
    QString password;
    QString passwordAgain;
    int points = 0;
    double storedValue = 0;
    QString classCode;
    QString methodCode;
    bool usable = true;
    bool autoUpgrade = true;
    bool hasExpiry = false;
    QDate expiry;
    QDate birthday;
    QDate joined;
    QString sex;
    QString mobile;
    QString tele;
    QString idType;
    QString idNo;
    QString email;
    QString address;
    QString employer;
    QString other;
    QString note;
    QString photoFile;   // a picture chosen to be the card's photo; "" keeps the photo as it is
};

// The class whose points range holds the points, the first by id; "" when none does.
QString classForPoints(db::TF_DataModule& dm, double points);
// The class a saved card takes: the chosen one, or with automatic upgrade the one holding the
// points, else the one with the lowest lower bound, else "0".
QString savedClass(db::TF_DataModule& dm, const MemberCard& card, double points);

// The first check of a new card that fails; "" when it may be saved.
QString newCardRefusal(db::TF_DataModule& dm, const MemberCard& card);

struct NewCardResult {
    QString refusal;
    QString memberCode;
    QString docNo;   // the opening top-up's movement, "" without one
    bool ok() const { return refusal.isEmpty(); }
};
// Writes the card and, with stored value, its opening top-up paid with the tenders and the
// points it earns, all in one transaction; the photo, the message and the log follow.
NewCardResult saveNewCard(db::TF_DataModule& dm, const common::RunState& state, SmsGateway& gateway,
                          const MemberCard& card, const Tenders& opening);

// Changes the master data of a card; card number, points and stored value stay.
QString saveCardChange(db::TF_DataModule& dm, const common::RunState& state, const QString& memberCode,
                       const MemberCard& card);

}  // namespace members
