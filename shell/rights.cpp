/*
 * Holds the rules for changing, deleting and saving roles; each function answers a refusal text,
 * or an empty one to go ahead. saveRole does not ask roleModifyRefusal itself, so its caller does
 * that first. Database errors are not turned into refusals but leave as exceptions.
 */
#include "shell/rights.h"

#include "common/codes.h"
#include "common/text.h"
#include "db/data_module.h"
#include "shell/texts.h"

namespace shell {

QString roleModifyRefusal(const QString& roleCode)
{
    return roleCode == QStringView(common::kAdminRole) ? QString::fromUtf16(kAdminRoleUnmodifiable) : QString();
}

QString roleDeleteRefusal(db::TF_DataModule& dm, const QString& roleCode)
{
    // Asked first, so the built-in role answers "in use" while an operator holds it, and
    // "undeletable" otherwise.
    if (!dm.getSqlValue(QStringLiteral("select id from jxc_admin where r_sn=? limit 1"), {roleCode}).isEmpty())
        return QString::fromUtf16(kRoleInUse);
    if (roleCode == QStringView(common::kAdminRole))
        return QString::fromUtf16(kAdminRoleUndeletable);
    return {};
}

QString saveRole(db::TF_DataModule& dm, db::Dataset& roles, RoleMode mode, const QString& name,
                 const RoleTexts& texts)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return QString::fromUtf16(kRoleNameRequired);
    const QString stored = common::safeTextKeepSigns(trimmed);

    // The code and the name check hold against a second administrator saving at once.
    db::Transaction tr(dm.ADOConn);
    // When a role is changed its own row is left out, so it can keep its name while its rights
    // change.
    const QString taken = mode == RoleMode::Add
        ? dm.getSqlValue(QStringLiteral("select id from jxc_role where r_name=? limit 1"), {stored})
        : dm.getSqlValue(QStringLiteral("select id from jxc_role where r_name=? and id<>? limit 1"),
                         {stored, roles.fieldByName(u"id").value()});
    if (!taken.isEmpty())
        return QString::fromUtf16(kRoleNameTaken);

    if (mode == RoleMode::Add) {
        roles.append();
        roles.fieldByName(u"r_sn") = common::getNextCode(dm, QStringLiteral("jxc_role"), QStringLiteral("r_sn"));
    } else {
        roles.edit();
    }
    roles.fieldByName(u"r_name") = stored;
    // The index pairs each text with its group's column, so `texts` must be in tree order.
    // RoleTexts takes its size from the same table, which keeps the index in range.
    for (size_t g = 0; g < common::kRightGroups.size(); ++g) {
        const auto& column = common::kRightGroups[g].column;
        roles.fieldByName(QStringView(column.data(), qsizetype(column.size()))) = texts[g];
    }
    try {
        roles.post();
    } catch (...) {
        // Drops the half-made row, so the shared dataset is not left in edit mode after a failed
        // post.
        roles.cancel();
        throw;
    }
    tr.commit();
    return {};
}

}  // namespace shell
