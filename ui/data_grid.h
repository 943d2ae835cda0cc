#pragma once
// A grid over a dataset with a footer row: the table view, its model, the footer texts under
// their columns, and a current row that follows the dataset's. Sorting is left to the
// window (lists sort in the database): a click on a caption cycles ascending, descending and
// unsorted and asks the sort handler.
//
// The dataset a grid shows reads large results in the background (db::Dataset::setStreamed):
// the grid shows the first screen at once and the rest as it comes, and meanwhile its footer
// says how far the reading is ("已读取 200,000 行…") in place of the footer texts. Counts and
// sums need every row, so a window sets them through afterReading(). Closing the window (Esc
// in a dialog) stops the reading and leaves the dataset closed.

#include "ui/dataset_model.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QTableView>
#include <QWidget>
#include <functional>

#include "db/fwd.h"

namespace ui {

class GridFooter;
class GridBandRow;
class GridReading;

// The columns of a table view as shown, in their shown order.
QList<int> shownColumns(const QTableView& view);

// A caption above a group of columns ("入库" over its quantity, price and amount).
struct GridBand {
    QString caption;
    QStringList fields;
};

// Where a band is drawn: over a run of shown columns side by side (logical indexes, in shown
// order). A band whose columns are split by a moved column is drawn over each run; one with
// no column shown is not drawn.
struct BandRun {
    QString caption;
    QList<int> columns;
};

class DataGrid : public QWidget {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);

    void setDataset(db::Dataset& dataset, QList<GridColumn> columns);
    QTableView* view() const { return view_; }
    DatasetModel* model() const { return model_; }
    db::Dataset* dataset() const;

    void setColumnVisible(QStringView field, bool visible);
    bool isColumnVisible(QStringView field) const;
    // The columns as shown, in their shown order.
    QList<int> visibleColumns() const;

    // Bands above the captions; without bands there is no band row.
    void setBands(QList<GridBand> bands);
    const QList<GridBand>& bands() const { return bands_; }
    // The runs the band row draws now; shown columns of no band are runs without caption.
    QList<BandRun> bandRuns() const;

    void setFooterText(QStringView field, const QString& text);
    QString footerText(QStringView field) const;
    void clearFooter();
    // Runs `fill` (the footer's count and sums) once every row is there: now when the dataset
    // is not reading, else when its reading ends; a later call replaces one still waiting, and
    // a reading stopped or failed runs none.
    void afterReading(std::function<void()> fill);
    // The footer's text while the dataset reads, "" otherwise.
    QString progressText() const;

    // Dataset rows of the selection in row order; the current row when nothing is selected.
    QList<int> selectedRows() const;
    int currentRow() const;

    // Field and direction of the sort; an empty field when the sort was cleared.
    using SortHandler = std::function<void(const QString& field, Qt::SortOrder order)>;
    void setSortHandler(SortHandler handler) { sortHandler_ = std::move(handler); }
    QString sortField() const { return sortField_; }
    void clearSortIndicator();

Q_SIGNALS:
    void rowClicked(int row);
    void rowDoubleClicked(int row);
    void contextMenuRequested(const QPoint& globalPos);

private:
    void headerClicked(int section);
    void followDataset(int row);
    void widenDefaultColumns();

    QTableView* view_;
    GridBandRow* bandRow_;
    GridFooter* footer_;
    QList<GridBand> bands_;
    DatasetModel* model_ = nullptr;
    QPointer<db::Dataset> dataset_;
    GridReading* reading_;
    SortHandler sortHandler_;
    QString sortField_;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    bool syncing_ = false;
};

}  // namespace ui
