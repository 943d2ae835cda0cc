#pragma once
// The routines of other parts of the system that the shell's session runs: the rights check,
// the settings load, the database upgrade and the month's stock totals. The shell reaches them
// only through here, so each is wired in one place.

#include <QString>

namespace db {
class TF_DataModule;
}
namespace common {
struct RunState;
}

namespace shell {

// Whether the logged-in operator holds the right at `position` (1-based) of the group
// `column` ("cggl" ...).
bool checkRight(db::TF_DataModule& dm, const common::RunState& state, QStringView column, int position);

// Reads the settings into the run-time state.
void reloadSettings(db::TF_DataModule& dm, common::RunState& state);

// Brings the working database up to the current layout.
void upgradeDatabase(db::TF_DataModule& dm);

// Refreshes the stock totals of the month ("yyyy-MM").
void refreshMonthStockTotals(db::TF_DataModule& dm, const QString& month);

}  // namespace shell
