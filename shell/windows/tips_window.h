#pragma once
// A notice that rises at the bottom right of the screen, waits about three seconds and sinks
// away on its own; the caller does not wait for it.

#include <QDateTime>
#include <QWidget>

#include "ui/qt_widgets_fwd.h"

class QTimer;

namespace shell {

class TF_Tips : public QWidget {
    Q_OBJECT
public:
    explicit TF_Tips(QWidget* parent = nullptr);

    QLabel* Label1;
    QTimer* Timer1;   // rising
    QTimer* Timer2;   // falling

    QString tipMsg;
    int Step = 1;     // 1 moving, 2 waiting, 3 turning
    int speed = 2;    // pixels per tick
    QDateTime ShowBeginTime;

    // Sets the text and shows the notice from below the screen again, also when it is up.
    void showTip(const QString& text);

    void Timer1Timer();
    void Timer2Timer();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormActivate();
    QRect workArea() const;
    void keepRightEdge(int top);
};

}  // namespace shell
