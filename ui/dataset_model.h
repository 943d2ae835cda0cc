#pragma once
// Shows a dataset in a grid. The grid's current row follows the dataset and edits in the grid
// go through the dataset's edit and post, as they did with data-aware grids.

#include <QAbstractTableModel>
#include <QStringList>

namespace db {
class Dataset;
}

namespace ui {

struct GridColumn {
    QString field;
    QString caption;
    bool editable = false;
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
    // The sum of a column over the shown rows, for the grid's footer.
    double footerSum(int column) const;

private:
    int fieldOf(int column) const;
    db::Dataset& ds_;
    QList<GridColumn> columns_;
};

}  // namespace ui
