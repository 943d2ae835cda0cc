#include "ui/key_preview.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QWidget>

namespace ui {

KeyPreview::KeyPreview(QWidget* form, Handler handler)
    : QObject(form), form_(form), handler_(std::move(handler))
{
    // On the application, so that controls added to the form later are covered as well.
    qApp->installEventFilter(this);
}

KeyPreview::~KeyPreview()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !form_ || !watched->isWidgetType())
        return false;
    auto* target = static_cast<QWidget*>(watched);
    if (target != form_ && !form_->isAncestorOf(target))
        return false;
    // A key the handler left alone travels on to the parents and passes here again; the
    // handler leaves it alone there too, so nothing runs twice.
    auto* key = static_cast<QKeyEvent*>(event);
    return handler_(*key);
}

bool isEnterKey(const QKeyEvent& event)
{
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

void searchAndCloseKeys(QDialog* window, std::function<void()> search)
{
    new KeyPreview(window, [window, search = std::move(search)](QKeyEvent& key) {
        if (key.key() == Qt::Key_F2) {
            search();
            return true;
        }
        if (key.key() == Qt::Key_Escape) {
            window->reject();
            return true;
        }
        return false;
    });
}

}  // namespace ui
