#pragma once
// The font every window sets when it is shown: the system's Chinese face at the size of the
// settings (formFontSize).

class QWidget;

namespace ui {

void applyFormFont(QWidget* window, int pointSize);

}  // namespace ui
