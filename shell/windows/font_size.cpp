/*
 * Changes only the size in a copy of the form's font, keeping its family.
 */
#include "shell/windows/font_size.h"

#include <QWidget>

namespace shell {

void applyFormFontSize(QWidget* form, int pointSize)
{
    if (pointSize <= 0)
        return;
    QFont f = form->font();
    f.setPointSize(pointSize);
    form->setFont(f);
}

}  // namespace shell
