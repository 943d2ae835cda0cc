#pragma once
// A window that prepares itself each time the program shows it: FormActivate() runs on every
// show the program makes (exec, show), not when the window manager shows it again after it
// was minimised, unless the window asks for that too.

#include <QDialog>

namespace ui {

class FormDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

    // What an opening of the window does.
    virtual void FormActivate() = 0;

protected:
    void showEvent(QShowEvent* event) override;
    // FormActivate() on the window manager's shows as well.
    void activateOnEveryShow() { everyShow_ = true; }

private:
    bool everyShow_ = false;
};

}  // namespace ui
