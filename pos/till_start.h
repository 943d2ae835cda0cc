#pragma once
// What the till does once a cashier has logged in, and the small routines only the till uses:
// the shift start, the end of expired specials, the purge of old held sales, the grid's font
// size, the stores a cashier may sell from and the supervisors who may authorise.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

#include "db/value.h"

namespace db {
class TF_DataModule;
}
namespace common {
struct RunState;
}

namespace pos {

struct TillSession;

// The settings, this month's stock totals, the shift start, the end of expired specials and
// the purge of old held sales, in that order.
void startTill(db::TF_DataModule& dm, common::RunState& state, TillSession& session);

// Leaving the till: the open sale's lines go and its member's balance with them, the till's
// two datasets close, and the log tells that the cashier left.
void leaveTill(db::TF_DataModule& dm, const common::RunState& state, TillSession& session);

// The cashier's first till document of today after the last one of another cashier (or his
// first of today when nobody else has one), when it carries a time of day; otherwise `now`.
QString shiftStartTime(db::TF_DataModule& dm, const QString& cashier, const QDateTime& now);

// Specials whose period ended before today end: flag, period and its ends cleared.
void endExpiredSpecials(db::TF_DataModule& dm, const QString& today);
// Unless the setting keeps them, held sales of earlier days go with their lines.
void purgeOldHeldSales(db::TF_DataModule& dm, const QString& today);

// The line grid's font size (jxc_posfont), 14 when none is stored.
int gridFontSize(db::TF_DataModule& dm);
void saveGridFontSize(db::TF_DataModule& dm, int size);

// The stores the cashier may sell from: all warehouses, or with operators bound to warehouses
// (and a role other than the administrator's) those that list the operator. The condition
// ("" for all) goes to the warehouse combo with its values.
QString storeCondition(const common::RunState& state, db::Params& params);
// The warehouse marked as the till's store, "" when none is.
QString tillStoreName(db::TF_DataModule& dm);

// The operators marked "POS柜长", in the order they were created.
QStringList supervisorNames(db::TF_DataModule& dm);
// The supervisor's role when the typed password is his, the way the login compares it.
std::optional<QString> checkSupervisor(db::TF_DataModule& dm, const QString& name, const QString& typed);

}  // namespace pos
