/*
 * One event filter on the application watches for left-button releases over the line edit inside a
 * date field and selects the section the cursor is in.
 */
#include "ui/date_parts.h"

#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMouseEvent>

namespace ui {
namespace {

class DatePartClicks : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonRelease || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return false;
        auto* line = qobject_cast<QLineEdit*>(watched);
        auto* date = line ? qobject_cast<QDateTimeEdit*>(line->parentWidget()) : nullptr;
        // A dragged selection is the operator's own.
        if (date && !line->hasSelectedText() && date->isEnabled() && !date->isReadOnly())
            date->setSelectedSection(date->currentSection());
        return false;
    }
};

}  // namespace

void pickDatePartsOnClick(QCoreApplication& app)
{
    const QString name = QStringLiteral("datePartClicks");
    // The object name marks the filter as installed, which makes a second call harmless.
    if (app.findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
        return;
    auto* clicks = new DatePartClicks(&app);
    clicks->setObjectName(name);
    app.installEventFilter(clicks);
}

}  // namespace ui
