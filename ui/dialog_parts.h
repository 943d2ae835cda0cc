#pragma once
// Pieces the program's small dialogs share: the button row at their foot, password fields and
// the keys F5 and Esc.

#include <Qt>
#include <functional>
#include <initializer_list>

class QDialog;
class QHBoxLayout;
class QKeyEvent;
class QLineEdit;
class QPushButton;

namespace ui {

// The row at the foot of a dialog with the buttons at its right. None of them is auto-default:
// Enter is left to the dialog's own key handling.
QHBoxLayout* dialogButtonRow(std::initializer_list<QPushButton*> buttons);

// Hides what is typed, shown as "*" whatever the style's own mask character is.
void makePasswordField(QLineEdit* edit);

// `mainKey` does what the dialog's main button does and Esc closes the dialog as Cancel; true
// when the key was one of the two and has been handled.
bool mainKeyOrEscape(QDialog& dialog, const QKeyEvent& key, const std::function<void()>& mainButton,
                     Qt::Key mainKey = Qt::Key_F5);

}  // namespace ui
