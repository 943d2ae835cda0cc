#pragma once
// The font size of the settings ("界面字体大小") on a window and everything in it.

class QWidget;

namespace shell {

// Sets the window's font to `pointSize`; 0 (the settings not read yet) leaves it as it is.
void applyFormFontSize(QWidget* form, int pointSize);

}  // namespace shell
