#include "ui/busy_note.h"

#include "db/data_module.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>

namespace ui {

namespace {

constexpr char kNoteName[] = "busyNote";

}  // namespace

void installBusyNote(db::TF_DataModule& dm)
{
    dm.ADOConn.setBusyNotice(showBusyNote);
    dm.ADOConnZT.setBusyNotice(showBusyNote);
}

void showBusyNote(bool waiting)
{
    if (!waiting) {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* note = window->findChild<QLabel*>(QLatin1StringView(kNoteName), Qt::FindDirectChildrenOnly))
                note->hide();
        return;
    }
    QWidget* window = QApplication::activeModalWidget();
    if (!window)
        window = QApplication::activeWindow();
    if (!window)
        return;
    auto* note = window->findChild<QLabel*>(QLatin1StringView(kNoteName), Qt::FindDirectChildrenOnly);
    if (!note) {
        note = new QLabel(QString::fromUtf16(kDatabaseBusy), window);
        note->setObjectName(QLatin1StringView(kNoteName));
        note->setAlignment(Qt::AlignCenter);
        note->setMargin(12);
        note->setStyleSheet(QStringLiteral("background: #FFFFE1; color: black; border: 1px solid #808080;"));
    }
    note->adjustSize();
    note->move((window->width() - note->width()) / 2, (window->height() - note->height()) / 2);
    note->show();
    note->raise();
    // The wait runs inside a statement, often with a transaction open, where no event may be
    // processed: the note is painted now, not by the event loop.
    note->repaint();
}

QString rowsReadText(int rows)
{
    return QString::fromUtf16(kRowsRead).arg(QLocale(QLocale::English).toString(rows));
}

}  // namespace ui
