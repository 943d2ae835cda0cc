/*
 * Shows a frameless box of fixed size whose picture fills it, with the home page link laid over
 * its lower left corner. A click on the link opens the page and leaves the box open, while a click
 * on the picture goes through the event filter and closes it.
 */
#include "shell/windows/about_window.h"

#include "db/installation.h"
#include "shell/windows/help_window.h"
#include "shell/windows/pictures.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

namespace shell {

TF_About::TF_About(const QString& url, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), Image1(new QLabel(this)), homeUrl(new QLabel(this))
{
    const QSize size(420, 260);
    setFixedSize(size);
    // The picture is placed by hand and stays out of the layout; homeUrl is created after it and
    // therefore lies on top.
    Image1->setGeometry(rect());
    Image1->setScaledContents(true);
    Image1->setPixmap(brandPicture(size, QString::fromUtf16(db::vendorBrandName) + QStringLiteral(" ")
                                             + QString::fromUtf16(db::productVersion)));
    Image1->installEventFilter(this);

    // The address goes into HTML twice, so its special characters are escaped first.
    homeUrl->setText(QStringLiteral("<a style=\"color: white\" href=\"%1\">%1</a>").arg(url.toHtmlEscaped()));
    homeUrl->setTextFormat(Qt::RichText);
    homeUrl->setAttribute(Qt::WA_TranslucentBackground);
    connect(homeUrl, &QLabel::linkActivated, this, [this](const QString& link) { openWithSystem(QUrl(link), this); });
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(homeUrl, 0, Qt::AlignLeft | Qt::AlignBottom);
}

void TF_About::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // With a parent, QDialog places the box itself.
    if (!parentWidget())
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
}

bool TF_About::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Image1 && event->type() == QEvent::MouseButtonRelease) {
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace shell
