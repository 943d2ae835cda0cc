/*
 * Shows a borderless banner and moves its status text along on a timer, then accepts the dialog.
 * The first show event draws the banner and starts the timer, and state_ carries the sequence from
 * tick to tick. The ticks arrive through the event loop, so the text stands still while the thread
 * is busy elsewhere.
 */
#include "shell/windows/splash.h"

#include "db/installation.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace shell {

namespace {

QPixmap splashPicture(const QString& caption)
{
    QPixmap pix(480, 280);
    QPainter p(&pix);
    QLinearGradient g(0, 0, 0, pix.height());
    g.setColorAt(0, QColor(0x1f, 0x5f, 0x9f));
    g.setColorAt(1, QColor(0x0b, 0x2a, 0x4a));
    p.fillRect(pix.rect(), g);
    p.setPen(Qt::white);
    QFont f(QStringLiteral("Noto Sans CJK SC"), 26, QFont::Bold);
    p.setFont(f);
    // Cutting 60 pixels off the bottom centres the caption in the upper 220 of the 280 rows,
    // around y = 110, clear of the company name in the lower right corner.
    p.drawText(pix.rect().adjusted(0, 0, 0, -60), Qt::AlignCenter, caption);
    f.setPointSize(11);
    f.setBold(false);
    p.setFont(f);
    p.drawText(pix.rect().adjusted(0, 0, -16, -12), Qt::AlignRight | Qt::AlignBottom,
               QString::fromUtf16(db::vendorCompanyName));
    return pix;
}

}  // namespace

TF_Loading::TF_Loading(const QString& edition, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Dialog),
      Image1(new QLabel(this)),
      lMsg(new QLabel(this)),
      Timer1(new QTimer(this)),
      edition_(edition)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Image1);
    layout->addWidget(lMsg);
    lMsg->setContentsMargins(12, 6, 12, 6);
    Image1->setFixedSize(480, 280);
    Image1->setScaledContents(true);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TF_Loading::Timer1Timer);
}

void TF_Loading::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A later show event finds state_ above 0 and does not start the sequence again.
    if (state_ == 0)
        FormActivate();
}

void TF_Loading::FormActivate()
{
    // Dates and times are always written with the fixed formats (db::dateText and its
    // siblings), so the locale of the machine cannot change what is stored.
    const QString caption = QString::fromUtf16(db::vendorShortBrand) + edition_;
    setWindowTitle(caption);
    Image1->setPixmap(splashPicture(caption));
    Timer1->start();
    lMsg->setText(QStringLiteral("正在装载系统......"));
    state_ = 1;
    // The size must be settled before the move, because centring uses width() and height().
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

void TF_Loading::Timer1Timer()
{
    // Starting from 1, the first tick gives 2, the second 3, and the third stops the timer and
    // accepts.
    switch (state_) {
    case 3:
        Timer1->stop();
        accept();
        break;
    case 2:
        lMsg->setText(QStringLiteral("系统即将启动......"));
        state_ = 3;
        break;
    case 1:
        lMsg->setText(QStringLiteral("正在设置环境参数......"));
        state_ = 2;
        break;
    default:
        break;
    }
}

}  // namespace shell
