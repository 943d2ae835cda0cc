#include "finance/windows/entry_dialog.h"

#include "ui/dialog_parts.h"
#include "ui/key_preview.h"

#include <QKeyEvent>

namespace finance {

void EntryDialog::keyPressEvent(QKeyEvent* event)
{
    if (ui::mainKeyOrEscape(*this, *event, [this] { save(); }))
        return;
    if (ui::isEnterKey(*event)) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace finance
