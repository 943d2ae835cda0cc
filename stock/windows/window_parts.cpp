#include "stock/windows/window_parts.h"

#include "common/combo_sql.h"
#include "common/rights.h"
#include "common/run_state.h"
#include "ui/combo_fill.h"

#include <QComboBox>

namespace stock {

QString codeOrAll(const QComboBox* combo)
{
    if (combo->currentIndex() < 0)
        return {};
    const QString code = ui::getComboCode(combo, combo->currentIndex());
    return code == QStringView(common::kAllItemCode) ? QString() : code;
}

void fillOperatorWarehouses(QComboBox* combo, db::TF_DataModule& dm, const common::RunState& state)
{
    if (state.operatorWarehouseBinding && state.curRoleCode != QStringView(common::kAdminRole))
        ui::fillCodeComboWhere(combo, dm, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                               QStringLiteral("id"), QStringLiteral("where ") + common::warehouseHasOperatorSql(), {},
                               {state.curOperatorCode});
    else
        ui::fillCodeCombo(combo, dm, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                          QStringLiteral("id"), QStringLiteral("所有仓库"));
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}

}  // namespace stock
