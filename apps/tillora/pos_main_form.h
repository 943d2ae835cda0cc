#pragma once
// The till's main window.

#include "shell/login.h"

#include <QMainWindow>

class TF_PosMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TF_PosMainForm(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The first showing: the skin of the first operator row, then the login in the till's
    // mode; Cancel, or an operator without the right to use the till, ends the program.
    void FormShow();

    shell::LoginSteps loginSteps_;
    bool shown_ = false;
};
