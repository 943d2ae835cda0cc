/*
 * Runs FormActivate() after QDialog has handled the show event.
 */
#include "ui/form_dialog.h"

#include <QShowEvent>

namespace ui {

void FormDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (everyShow_ || !event->spontaneous())
        FormActivate();
}

}  // namespace ui
