#pragma once
// A grid over a dataset with a footer row: the table view, its model, the footer texts under
// their columns, and a current row that follows the dataset's. Sorting is left to the
// window (lists sort in the database): a click on a caption cycles ascending, descending and
// unsorted and asks the sort handler.

#include "ui/dataset_model.h"

#include <QHash>
#include <QStringList>
#include <QTableView>
#include <QWidget>
#include <functional>

namespace db {
class Dataset;
}

namespace ui {

class GridFooter;
class GridBandRow;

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
    db::Dataset* dataset() const { return dataset_; }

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
    db::Dataset* dataset_ = nullptr;
    SortHandler sortHandler_;
    QString sortField_;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    bool syncing_ = false;
};

}  // namespace ui
