#pragma once
// The keys of the finance entry dialogs: F5 saves, Esc closes, Enter moves to the next control.

#include <QDialog>
#include <functional>

namespace finance {

class EntryDialog : public QDialog {
public:
    using QDialog::QDialog;

protected:
    // The dialog's main button; true when it saved.
    virtual bool save() = 0;
    void keyPressEvent(QKeyEvent* event) override;
    // Runs the save; a refusal it answers is shown and keeps the dialog open, an error too;
    // otherwise the dialog closes. True when saved.
    bool commit(const std::function<QString()>& action);
};

}  // namespace finance
