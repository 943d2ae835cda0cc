#pragma once
// The splash window shown while the program puts its environment in order; it closes itself
// at the third tick of its one-second timer.

#include <QDialog>

#include "ui/qt_widgets_fwd.h"

class QTimer;

namespace shell {

class TF_Loading : public QDialog {
    Q_OBJECT
public:
    // `edition` follows the short brand in the caption: "corvane版".
    explicit TF_Loading(const QString& edition, QWidget* parent = nullptr);

    QLabel* Image1;
    QLabel* lMsg;
    QTimer* Timer1;
    int state() const { return state_; }

    void Timer1Timer();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormActivate();
    QString edition_;
    int state_ = 0;
};

}  // namespace shell
