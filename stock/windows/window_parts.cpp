#include "stock/windows/window_parts.h"

#include "common/combo_sql.h"
#include "db/dataset.h"
#include "ui/combo_fill.h"
#include "ui/data_grid.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QComboBox>

namespace stock {

QString codeOrAll(const QComboBox* combo)
{
    if (combo->currentIndex() < 0)
        return {};
    const QString code = ui::getComboCode(combo, combo->currentIndex());
    return code == QStringView(common::kAllItemCode) ? QString() : code;
}

void exportListRows(ui::ListPage* page, const QString& filter, QWidget* parent)
{
    const db::Dataset* rows = page->grid()->dataset();
    if (!rows || !rows->active() || rows->isEmpty())
        return;
    try {
        page->exportToExcel(filter);
    } catch (const std::exception& e) {
        ui::showError(e, parent);
    }
}

}  // namespace stock
