#pragma once
// The font every window sets when it is shown: the system's Chinese face at the size of the
// settings (formFontSize).

#include "ui/qt_widgets_fwd.h"

namespace ui {

void applyFormFont(QWidget* window, int pointSize);

// The font size of the settings ("界面字体大小") on a window and everything in it, its face as it
// is; 0 (the settings not read yet) leaves it as it is.
void applyFormFontSize(QWidget* form, int pointSize);

}  // namespace ui
