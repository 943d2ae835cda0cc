#pragma once
// What a grid does about its dataset's reading in the background (see db/dataset.h), the same
// for every grid: the dataset reads large results that way from the grid's first look at it,
// the grid's footer says how far the reading is ("已读取 200,000 行…") until it ends, what
// needs every row (counts, sums) runs when the reading ends, and the grid's window closed or
// hidden by the program (Esc in a dialog) or the grid destroyed stops the reading.

#include <QObject>
#include <QPointer>
#include <functional>

#include "db/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace ui {

class GridReading : public QObject {
    Q_OBJECT
public:
    // `progress` shows the text in the grid's footer, "" when the reading is over.
    GridReading(QWidget* grid, std::function<void(const QString&)> progress);
    ~GridReading() override;

    void watch(db::Dataset& dataset);
    // Runs `fill` once every row is there: now when the dataset is not reading, else when its
    // reading ends; a later call replaces one still waiting, and a reading stopped or failed
    // runs none.
    void afterReading(std::function<void()> fill);
    const QString& progressText() const { return text_; }

Q_SIGNALS:
    // Every row is there (a reading ended, or the dataset was read at once): counts and sums.
    void whole();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showProgress();
    void ended();

    QWidget* grid_;
    std::function<void(const QString&)> progress_;
    QPointer<db::Dataset> dataset_;
    QPointer<QWidget> window_;
    std::function<void()> fill_;
    QString text_;
};

}  // namespace ui
