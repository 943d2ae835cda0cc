#include "stock/windows/window_parts.h"

#include "common/combo_sql.h"
#include "ui/combo_fill.h"
#include "ui/messages.h"

#include <QComboBox>

namespace stock {

void MessagePrompts::notice(const QString& text)
{
    ui::notice(text, parent_);
}

bool MessagePrompts::confirm(const QString& text)
{
    return ui::confirm(text, parent_);
}

QString codeOrAll(const QComboBox* combo)
{
    if (combo->currentIndex() < 0)
        return {};
    const QString code = ui::getComboCode(combo, combo->currentIndex());
    return code == QStringView(common::kAllItemCode) ? QString() : code;
}

}  // namespace stock
