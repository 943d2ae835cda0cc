/*
 * Turns the dialog keys into saving, closing and focus moves, and closes the dialog through commit
 * once a save went through.
 */
#include "finance/windows/entry_dialog.h"

#include "ui/dialog_parts.h"
#include "ui/key_preview.h"
#include "ui/messages.h"

#include <QKeyEvent>

namespace finance {

void EntryDialog::keyPressEvent(QKeyEvent* event)
{
    if (ui::mainKeyOrEscape(*this, *event, [this] { save(); }))
        return;
    // Handled here, or QDialog would press its default button on Enter.
    if (ui::isEnterKey(*event)) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool EntryDialog::commit(const std::function<QString()>& action)
{
    try {
        if (const QString refusal = action(); !refusal.isEmpty()) {
            ui::notice(refusal, this);
            return false;
        }
    } catch (const std::exception& e) {
        ui::showError(e, this);
        return false;
    }
    accept();
    return true;
}

}  // namespace finance
