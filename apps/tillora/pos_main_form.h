#pragma once
// The till's main window.

#include <QMainWindow>

class TF_PosMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TF_PosMainForm(QWidget* parent = nullptr);
};
