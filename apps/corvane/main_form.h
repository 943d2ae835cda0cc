#pragma once
// The back office's main window.

#include "shell/login.h"

#include <QMainWindow>

namespace shell {
class TF_Skin;
}

class TF_MainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TF_MainForm(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The first showing: the skin of the first operator row, then the login; Cancel ends the
    // program.
    void FormShow();

    shell::LoginSteps loginSteps_;
    shell::TF_Skin* skin_ = nullptr;   // the skin chooser, kept for the run
    bool shown_ = false;
};
