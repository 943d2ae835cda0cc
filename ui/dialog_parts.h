#pragma once
// Pieces the program's small dialogs share: the button row at their foot, password fields and
// the keys F5 and Esc.

#include <Qt>
#include <functional>
#include <initializer_list>

#include "ui/qt_widgets_fwd.h"

class QString;

namespace ui {

// The row at the foot of a dialog with the buttons at its right. None of them is auto-default:
// Enter is left to the dialog's own key handling.
QHBoxLayout* dialogButtonRow(std::initializer_list<QPushButton*> buttons);

// A button with the object name tests find it by, not auto-default.
QPushButton* namedButton(QWidget* parent, const char* objectName, const QString& caption);
// A line edit with the object name tests find it by and the length its column holds.
QLineEdit* namedEdit(QWidget* parent, const char* objectName, int maxLength);

// The foot row of a small editing dialog: the main button "btnSave" (caption "保存(F5)" unless
// another is given) running `save` and "退出(Esc)" ("btnExit") closing the dialog. The dialog
// also sees F5 and Esc first; with `enterMovesOn` Enter moves to the next control as Tab does.
QHBoxLayout* saveExitRow(QDialog* dialog, const std::function<void()>& save, const QString& saveCaption = {},
                         bool enterMovesOn = false);
// The same row of two buttons of the dialog's own naming.
QHBoxLayout* mainExitRow(QDialog* dialog, QPushButton* ok, QPushButton* exit, const std::function<void()>& save,
                         bool enterMovesOn = false);

// Hides what is typed, shown as "*" whatever the style's own mask character is.
void makePasswordField(QLineEdit* edit);

// `mainKey` does what the dialog's main button does and Esc closes the dialog as Cancel; true
// when the key was one of the two and has been handled.
bool mainKeyOrEscape(QDialog& dialog, const QKeyEvent& key, const std::function<void()>& mainButton,
                     Qt::Key mainKey = Qt::Key_F5);

}  // namespace ui
