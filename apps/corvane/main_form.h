#pragma once
// The back office's main window.

#include <QMainWindow>

class TF_MainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TF_MainForm(QWidget* parent = nullptr);
};
