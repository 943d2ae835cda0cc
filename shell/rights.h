#pragma once
// Roles and their rights: the rules of the role list and the role dialog. The permission tree
// and the checks themselves (hasRight, operatorHasRight) are in common/rights.h, since the
// settings, the lists and the postings ask them too.

#include "common/rights.h"

#include <QString>
#include <array>

namespace db {
class Dataset;
class TF_DataModule;
}

namespace shell {

// One text per group of the tree, in tree order, one character per right ("1" granted).
using RoleTexts = std::array<QString, common::kRightGroups.size()>;

// The refusal of modifying a role, "" when it may be changed: the built-in role may not.
QString roleModifyRefusal(const QString& roleCode);
// The refusal of deleting a role, "" when it may go: not while an operator holds it, and
// never the built-in role.
QString roleDeleteRefusal(db::TF_DataModule& dm, const QString& roleCode);

enum class RoleMode { Add, Modi };

// Saves the role from the role dialog: appended to `roles` (Q_Role) with the next role code
// in mode Add, written to its current row in mode Modi. Answers the refusal ("" when saved):
// an empty name, or the name of another role.
QString saveRole(db::TF_DataModule& dm, db::Dataset& roles, RoleMode mode, const QString& name,
                 const RoleTexts& texts);

}  // namespace shell
