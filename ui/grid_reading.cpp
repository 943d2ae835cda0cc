#include "ui/grid_reading.h"

#include "db/dataset.h"
#include "ui/busy_note.h"
#include "ui/messages.h"

#include <QEvent>
#include <QWidget>
#include <utility>

namespace ui {

GridReading::GridReading(QWidget* grid, std::function<void(const QString&)> progress)
    : QObject(grid), grid_(grid), progress_(std::move(progress))
{
    grid->installEventFilter(this);
}

GridReading::~GridReading()
{
    if (dataset_)
        dataset_->stopReading();
}

void GridReading::watch(db::Dataset& dataset)
{
    if (dataset_)
        disconnect(dataset_, nullptr, this, nullptr);
    dataset_ = &dataset;
    dataset.setStreamed(true);
    fill_ = {};
    connect(&dataset, &db::Dataset::reset, this, [this] {
        showProgress();
        if (!dataset_->reading()) {
            // Read at once, or closed: a fill still waiting for an earlier reading has no
            // reading left to wait for.
            fill_ = {};
            Q_EMIT whole();
        }
    });
    connect(&dataset, &db::Dataset::rowsArrived, this, &GridReading::showProgress);
    connect(&dataset, &db::Dataset::readingEnded, this, &GridReading::ended);
    connect(&dataset, &db::Dataset::readingFailed, this, [this](const QString& message) {
        fill_ = {};
        showProgress();
        notice(message, grid_);
    });
    showProgress();
}

void GridReading::afterReading(std::function<void()> fill)
{
    if (dataset_ && dataset_->reading()) {
        fill_ = std::move(fill);
        return;
    }
    fill_ = {};
    if (fill)
        fill();
}

void GridReading::showProgress()
{
    const QString text = dataset_ && dataset_->reading() ? rowsReadText(dataset_->rowsRead()) : QString();
    if (text != text_) {
        text_ = text;
        progress_(text_);
    }
}

void GridReading::ended()
{
    showProgress();
    Q_EMIT whole();
    if (auto fill = std::exchange(fill_, {}))
        fill();
}

bool GridReading::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_ && event->type() == QEvent::Show) {
        // The window is known once the grid is shown; it may be another one than before.
        QWidget* w = grid_->window();
        if (w != window_) {
            if (window_)
                window_->removeEventFilter(this);
            window_ = w;
            if (w != grid_)
                w->installEventFilter(this);
        }
    } else if (watched == window_ && event->type() == QEvent::Hide && !event->spontaneous() && dataset_) {
        // Closed or hidden by the program; one the window system minimised goes on reading.
        dataset_->stopReading();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace ui
