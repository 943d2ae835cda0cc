/*
 * Shows a label over the active window as a wait note, driven by callbacks from the database
 * connections. installBusyNote hooks these up, showBusyNote turns the waiting flag into a text,
 * and showNote finds the window's label by its object name or creates it on first use. A label is
 * hidden, not deleted, and serves again for the next text.
 */
#include "ui/busy_note.h"

#include "db/data_module.h"
#include "db/texts.h"
#include "ui/messages.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QTimer>

namespace ui {

namespace {

constexpr char kNoteName[] = "busyNote";

}  // namespace

void installBusyNote(db::TF_DataModule& dm)
{
    dm.ADOConn.setBusyNotice(showBusyNote);
    dm.ADOConnZT.setBusyNotice(showBusyNote);
    dm.ADOConn.setReconnectHandlers(showNote, [](const QString& reason) {
        // Asked outside every transaction, before the next action.
        if (confirm(QString::fromUtf16(db::kReconnectQuestion).arg(reason)))
            return true;
        // exit only tells the event loop to end with code 1, so control still comes back here and
        // false has to answer the connection.
        QCoreApplication::exit(1);
        return false;
    });
}

void showBusyNote(bool waiting)
{
    showNote(waiting ? QString::fromUtf16(kDatabaseBusy) : QString());
}

void showNote(const QString& text)
{
    if (text.isEmpty()) {
        // Another window may have become active since the note was shown, so all top-level windows
        // are searched.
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
        note = new QLabel(window);
        note->setObjectName(QLatin1StringView(kNoteName));
        note->setAlignment(Qt::AlignCenter);
        note->setMargin(12);
        note->setStyleSheet(QStringLiteral("background: #FFFFE1; color: black; border: 1px solid #808080;"));
    }
    note->setText(text);
    note->adjustSize();
    note->move((window->width() - note->width()) / 2, (window->height() - note->height()) / 2);
    note->show();
    note->raise();
    // The wait runs inside a statement, often with a transaction open, where no event may be
    // processed: the note is painted now, not by the event loop.
    note->repaint();
    if (text.startsWith(QString::fromUtf16(db::kReconnected))) {
        // Another note may replace the text within the 4 seconds; the comparison keeps this timer
        // from hiding it.
        QPointer<QLabel> shown(note);
        QTimer::singleShot(4000, note, [shown, text] {
            if (shown && shown->text() == text)
                shown->hide();
        });
    }
}

// The fixed English locale groups by thousands on any system: 200000 becomes 200,000.
QString rowsReadText(int rows)
{
    return QString::fromUtf16(kRowsRead).arg(QLocale(QLocale::English).toString(rows));
}

}  // namespace ui
