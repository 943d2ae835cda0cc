#pragma once
// The keys of the finance entry dialogs: F5 saves, Esc closes, Enter moves to the next control.

#include <QDialog>

namespace finance {

class EntryDialog : public QDialog {
public:
    using QDialog::QDialog;

protected:
    // The dialog's main button; true when it saved.
    virtual bool save() = 0;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace finance
