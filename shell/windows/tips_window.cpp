/*
 * Slides a small notice up from the bottom right corner, holds it and lowers it again, driven by
 * two timers. Showing the widget runs FormActivate, which parks it below the work area and starts
 * Timer1; Timer1 raises and holds it, then hands over to Timer2, which lowers and hides it. Both
 * timers work through the same Step field, so only one of them may run at a time.
 */
#include "shell/windows/tips_window.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace shell {

TF_Tips::TF_Tips(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      Label1(new QLabel(this)),
      Timer1(new QTimer(this)),
      Timer2(new QTimer(this))
{
    setWindowTitle(QStringLiteral("系统提示"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::Box);
    panel->setFrameShadow(QFrame::Sunken);   // a groove
    auto* inner = new QVBoxLayout(panel);
    inner->addWidget(Label1);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(panel);
    setFixedSize(260, 100);

    Timer1->setInterval(1);
    Timer2->setInterval(1);
    connect(Timer1, &QTimer::timeout, this, &TF_Tips::Timer1Timer);
    connect(Timer2, &QTimer::timeout, this, &TF_Tips::Timer2Timer);
}

void TF_Tips::showTip(const QString& text)
{
    tipMsg = text;
    // show() on a visible widget sends no show event, so it is hidden first to make FormActivate
    // start the run afresh.
    if (isVisible())
        hide();
    show();
}

void TF_Tips::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormActivate();
}

QRect TF_Tips::workArea() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
}

void TF_Tips::keepRightEdge(int top)
{
    const QRect area = workArea();
    move(area.x() + area.width() - width() - 1, top);
}

void TF_Tips::FormActivate()
{
    // A notice shown again while it sinks would otherwise be moved by both timers.
    Timer2->stop();
    Timer1->start();
    setWindowOpacity(1.0);
    keepRightEdge(workArea().y() + workArea().height());   // just below the work area
    raise();
    Label1->setText(tipMsg);
    Step = 1;
    speed = 2;
}

void TF_Tips::Timer1Timer()
{
    const QRect area = workArea();
    switch (Step) {
    case 1:
        keepRightEdge(y() - speed);
        // 100 is the fixed height: with a work area 1040 high starting at 0, the top goes from
        // 1040 to 940 in 50 ticks of 2.
        if (y() <= area.y() + area.height() - 100) {
            ShowBeginTime = QDateTime::currentDateTime();
            Step = 2;
        }
        break;
    case 2:
        // secsTo drops fractions, so more than 2 means three full seconds.
        if (ShowBeginTime.secsTo(QDateTime::currentDateTime()) > 2)
            Step = 3;
        break;
    default:
        Timer1->stop();
        Timer2->start();
        Step = 1;
        break;
    }
}

void TF_Tips::Timer2Timer()
{
    const QRect area = workArea();
    switch (Step) {
    case 1:
        keepRightEdge(y() + speed);
        if (y() >= area.y() + area.height()) {
            ShowBeginTime = QDateTime::currentDateTime();
            Step = 2;
        }
        break;
    case 2:
        Step = 3;
        break;
    default:
        Timer2->stop();
        hide();
        break;
    }
}

}  // namespace shell
