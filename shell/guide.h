#pragma once
// The set-up wizard's work: the company step and the clearing step. The wizard's window
// gathers the choices; these run them.

#include "shell/backup.h"
#include "shell/system_settings.h"

namespace common {
struct RunState;
}
namespace db {
class TF_DataModule;
}

namespace shell {

// The company row's four fields the wizard shows (full and short name, telephone, address).
CompanyForm guideCompany(db::TF_DataModule& dm);

// Stores the four fields, trimmed and sanitised as the settings store them, in the company
// row; false (nothing written) when the full name is empty after trimming.
bool saveGuideCompany(db::TF_DataModule& dm, const CompanyForm& typed);

// The clearing step's choices, in the order the wizard offers them.
enum class GuideClearing {
    Everything,        // a new database: only operator "admin" with an empty password
    KeepGoods,         // master data and operators stay, product and warehouse stock go
    KeepParties,       // master data stays with the per-warehouse stock, product stock is zeroed
    Nothing,
};
// Clears as chosen, each clearing one transaction, and reloads the settings so that the
// run-time state fits the cleared database; the operator stays logged in.
void runGuideClearing(db::TF_DataModule& dm, common::RunState& state, GuideClearing choice);

// The checked backup taken before a clearing: the account set's name, the backup stamp and
// ".DAT" in the program folder.
struct ClearingBackup {
    CopyResult copy;
    QString file;
};
ClearingBackup backupBeforeClearing(db::TF_DataModule& dm, const common::RunState& state);

}  // namespace shell
