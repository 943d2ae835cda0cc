#pragma once
// A member on the open sale: finding the card by number, phone, short code or name with its
// password, the balance the payment may use (with a consumption gift this sale releases), the
// repricing of the lines for the member or back to plain prices; and holding and resuming a
// sale, which brings its member back.

#include "pos/session.h"

#include <QDate>
#include <QString>
#include <optional>

namespace db {
class TF_DataModule;
}
namespace common {
struct RunState;
}

namespace pos {

// The member in use whose card number, telephone, mobile, short code or name is the key and
// whose password the typed one is; the first by id. Nothing for no such member or a wrong
// password alike.
std::optional<QString> findMember(db::TF_DataModule& dm, const QString& key, const QString& typedPassword);

// The member's card as the sale shows it, its balance as stored; nothing when the card is gone.
std::optional<TillMember> readMember(db::TF_DataModule& dm, const QString& memberCode);
// Whether the card's expiry date lies before today.
bool memberExpired(db::TF_DataModule& dm, const QString& memberCode, const QDate& today);
// The consumption gift instalment this sale would release: a monthly one not released this
// month, else a daily one not released today; 0 when none.
double pendingInstalment(db::TF_DataModule& dm, const QString& memberCode, const QDate& today);

// The lines of the sale priced for the member on it, or back to plain prices without member
// (gifts keep price 0). One transaction.
void repriceLines(db::TF_DataModule& dm, const common::RunState& state, const QString& number, const TillMember& member);

// Holds the open sale: its lines and a 'gd' header into the till tables, the open lines gone.
void holdSale(db::TF_DataModule& dm, const common::RunState& state, const TillSession& session, const QString& store,
              const QString& staff, const QString& total);
// Brings a held sale back as the cashier's open sale under its own number; false when another
// till resumed or deleted it meanwhile. The member code of the held sale goes to `member`.
bool resumeHeldSale(db::TF_DataModule& dm, const common::RunState& state, const QString& number, QString* member);
void deleteHeldSale(db::TF_DataModule& dm, const QString& number);

// The held sales of every cashier between the dates whose member number or name holds the key
// (an empty key: all, with or without member), into Q_PosJg; their lines into Q_PosJg2.
void openHeldSales(db::TF_DataModule& dm, const QDate& from, const QDate& to, const QString& key);
void openHeldLines(db::TF_DataModule& dm, const QString& number);

}  // namespace pos
