#include "stock/windows/window_parts.h"

#include "common/combo_sql.h"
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

}  // namespace stock
