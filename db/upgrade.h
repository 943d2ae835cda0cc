#pragma once
// Brings a database file made by an older release up to the current layout, step by dated
// step, and records how far it got in the version stamp `cs_employdate` of the settings row
// of jxc_xtcs. The back office runs it after every login; on a current file it reads the
// stamp, finds nothing to do and returns without touching the file.

#include <QString>

namespace db {

class TF_DataModule;

// Each step runs with its stamp in one transaction: a step that fails leaves the file and the
// stamp as they were before it, and is tried again at the next login. The failure is thrown
// as a DbError whose message names the step.
void upgradeDatabase(TF_DataModule& dm);

// The stamp a complete run leaves.
QString latestUpgradeStamp();

}  // namespace db
