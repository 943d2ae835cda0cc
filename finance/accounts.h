#pragma once
// The money accounts of jxc_yhzh with their opening amounts. Every other table names an
// account by its name, so a rename reaches all of them and a delete is refused while any of
// them still names it. Each action is one transaction.

#include <QString>
#include <cstdint>
#include <optional>

namespace db {
class TF_DataModule;
}
namespace common {
struct RunState;
}

namespace finance {

struct AccountInput {
    QString type;
    QString name;
    QString note;
    double openingAmount = 0;
    QString openingDate;   // "yyyy-MM-dd"; adding only
};

// A new account with its approved opening row (also for 0); "" when added, else the refusal.
QString addAccount(db::TF_DataModule& dm, const common::RunState& state, const AccountInput& input);
// Changes type, name and note (and the opening amount while the account has no movements);
// a new name moves every row that names the account. "" when changed, else the refusal.
QString modifyAccount(db::TF_DataModule& dm, const common::RunState& state, std::int64_t id,
                      const AccountInput& input);
// "" when deleted (with its opening row), else the refusal.
QString deleteAccount(db::TF_DataModule& dm, std::int64_t id);
// Sets the opening amount and recomputes the account from its opening date.
void setOpeningAmount(db::TF_DataModule& dm, std::int64_t id, double amount);

// Journal rows of the account other than its opening row, pending or approved.
bool accountHasMovements(db::TF_DataModule& dm, const QString& name);

}  // namespace finance
