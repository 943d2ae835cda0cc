/*
 * Both functions change a copy of the widget's font and set it back, so attributes they don't
 * touch, such as bold, stay.
 */
#include "ui/form_font.h"

#include <QFont>
#include <QWidget>

namespace ui {

void applyFormFont(QWidget* window, int pointSize)
{
    QFont f = window->font();
    f.setFamilies({QStringLiteral("Noto Sans CJK SC")});
    if (pointSize > 0)
        f.setPointSize(pointSize);
    window->setFont(f);
}

void applyFormFontSize(QWidget* form, int pointSize)
{
    if (pointSize <= 0)
        return;
    QFont f = form->font();
    f.setPointSize(pointSize);
    form->setFont(f);
}

}  // namespace ui
