#pragma once
// The program-wide rule for errors that no window caught.

#include <exception>
#include <QString>
#include <functional>

#include "ui/qt_widgets_fwd.h"

namespace ui {

// A database that cannot be opened shows db::kUnknownDatabaseFormat (db/texts.h) and the result
// is true: the program must end. Any other error shows its message in lower case and the
// program goes on with the next event.
bool ApplicationEvents1Exception(const std::exception& e);

// Runs a window's handler work; an error it throws goes to the rule above.
void catchErrors(const std::function<void()>& work);

// The save of a small dialog: "" from `save` closes the dialog as accepted, a refusal is shown
// and the dialog stays open, an error goes to the rule above.
void acceptWhenSaved(QDialog& dialog, const std::function<QString()>& save);

}  // namespace ui
