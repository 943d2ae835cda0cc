#include "shell/session.h"

#include "common/run_state.h"
#include "db/data_module.h"

namespace shell {

// PENDING(rights): stands in for common::hasRight until the rights check is in: the role's
// group text, read fresh, grants the position when its character there is "1".
bool checkRight(db::TF_DataModule& dm, const common::RunState& state, QStringView column, int position)
{
    static const QStringList groups = {QStringLiteral("cggl"), QStringLiteral("xsgl"), QStringLiteral("kcgl"),
                                       QStringLiteral("wlzk"), QStringLiteral("tjgl"), QStringLiteral("rcgl"),
                                       QStringLiteral("whgl"), QStringLiteral("qtcz")};
    if (!groups.contains(column.toString()) || position < 1)
        return false;
    const QString text = dm.getSqlValue(
        QStringLiteral("select %1 from jxc_role where r_sn=?").arg(column.toString()), {state.curRoleCode});
    return position <= text.size() && text.at(position - 1) == u'1';
}

// PENDING(settings): common::loadSystemSettings.
void reloadSettings(db::TF_DataModule&, common::RunState&) {}

// PENDING(upgrade): db::upgradeDatabase.
void upgradeDatabase(db::TF_DataModule&) {}

// PENDING(posting): posting::refreshMonthStockTotals.
void refreshMonthStockTotals(db::TF_DataModule&, const QString&) {}

}  // namespace shell
