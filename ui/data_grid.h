#pragma once
// A grid over a dataset with a footer row: the table view, its model, the footer texts under
// their columns, and a current row that follows the dataset's. Sorting is left to the
// window (lists sort in the database): a click on a caption cycles ascending, descending and
// unsorted and asks the sort handler.

#include "ui/dataset_model.h"

#include <QHash>
#include <QList>
#include <QRect>
#include <QStringList>
#include <QTableView>
#include <QWidget>
#include <functional>

namespace db {
class Dataset;
}

namespace ui {

class GridBandRow;
class GridFooter;

// A caption above several columns ("销售信息" over the tenders of a sale).
struct GridBand {
    QString caption;
    QStringList fields;
};

// The columns of a table view as shown, in their shown order.
QList<int> shownColumns(const QTableView& view);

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

    // Captions above groups of columns, in a row over the column captions; none hides the row.
    // A band stands over its shown columns; when moved columns split it, over each run of
    // them. Bands follow the columns as they are resized, moved, hidden or scrolled.
    void setBands(QList<GridBand> bands);
    QList<GridBand> bands() const;
    // Where a band's caption stands, in the band row's coordinates: one rectangle per run of
    // its adjacent shown columns, none while they are all hidden.
    QList<QRect> bandRects(int band) const;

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

    QTableView* view_;
    GridBandRow* bands_;
    GridFooter* footer_;
    DatasetModel* model_ = nullptr;
    db::Dataset* dataset_ = nullptr;
    SortHandler sortHandler_;
    QString sortField_;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    bool syncing_ = false;
};

}  // namespace ui
