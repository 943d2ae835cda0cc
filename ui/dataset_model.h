#pragma once
// Shows a dataset in a grid. The grid's current row follows the dataset and edits in the grid
// go through the dataset's edit and post, as they did with data-aware grids. While the dataset
// reads in the background the model shows the rows read, each new batch inserted at the end,
// and never waits for the rest.

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>
#include <functional>
#include <vector>

#include "db/fwd.h"

namespace ui {

struct GridColumn {
    QString field;
    QString caption;
    bool editable = false;
    // A numeric column: its display format (common::formatNumber, "" for the plain value) and
    // the decimals an export gives its numbers (-1: a text column).
    QString format = {};
    int decimals = -1;
    bool check = false;     // a yes/no column, shown as a check box
    bool hidden = false;    // in the model, not shown until made visible
    // A numeric cell whose value is not 0 is drawn in this colour (none when invalid): open
    // balances in red, later settlements in blue.
    QColor nonZeroColor = {};

    bool numeric() const { return decimals >= 0; }
};

class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Without columns every field of the dataset is shown under its own name, read-only.
    explicit DatasetModel(db::Dataset& dataset, QList<GridColumn> columns = {}, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    db::Dataset& dataset() const { return ds_; }
    const QList<GridColumn>& columns() const { return columns_; }
    GridColumn column(int column) const;
    int columnOf(QStringView field) const;     // -1 when the model has no such column
    int fieldOf(int column) const;             // the dataset's field index, -1 when it lacks it
    // The sum of a column over the shown rows, for the grid's footer.
    double footerSum(int column) const;
    // The text colour of a row (an invalid colour keeps the default), such as a row's state.
    std::function<QColor(int row)> rowColour;

protected:
    // The decimals a numeric column shows, as a format set later gives them (-1: text).
    void setDecimals(int column, int decimals) { columns_[column].decimals = decimals; }

private:
    void mapFields();
    db::Dataset& ds_;
    int rows_ = 0;              // the rows shown, as the dataset has told of them
    QList<GridColumn> columns_;
    std::vector<int> fields_;   // dataset field index of each column, refreshed at every reset
};

}  // namespace ui
