/*
 * Adapts a dataset to Qt's table model. Cell contents are read from the dataset on demand, while
 * rows_ holds the row count the views have been told of. The dataset's reset, rowsArrived and
 * rowChanged signals are turned into the model's own notifications, so a view hears of new rows
 * before it asks for them. Column numbers pass through fieldOf() to dataset field indexes, which
 * mapFields() looks up at construction and at each reset. Edits go the other way, from setData()
 * into the dataset.
 */
#include "ui/dataset_model.h"

#include "common/number_format.h"
#include "db/dataset.h"

namespace ui {

DatasetModel::DatasetModel(db::Dataset& dataset, QList<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), ds_(dataset), columns_(std::move(columns))
{
    mapFields();
    rows_ = ds_.readCount();
    connect(&ds_, &db::Dataset::reset, this, [this] {
        beginResetModel();
        mapFields();
        rows_ = ds_.readCount();
        endResetModel();
    });
    connect(&ds_, &db::Dataset::rowsArrived, this, [this](int first, int last) {
        // With 200 rows shown, a batch 200 to 399 fits on the end and rows_ becomes 400. If the
        // constructor had already counted 400, the same batch has first 200 against rows_ 400 and
        // leads to a reset instead of being inserted twice.
        if (first != rows_ || last >= ds_.readCount()) {
            // Told of rows this model took already at its start: shown anew.
            beginResetModel();
            rows_ = ds_.readCount();
            endResetModel();
            return;
        }
        // rowCount() must still give the old count when the insertion begins, so rows_ changes
        // only between the begin and end calls.
        beginInsertRows({}, first, last);
        rows_ = last + 1;
        endInsertRows();
    });
    connect(&ds_, &db::Dataset::rowChanged, this, [this](int row) {
        Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
}

void DatasetModel::mapFields()
{
    fields_.clear();
    for (const GridColumn& c : columns_)
        fields_.push_back(ds_.fieldIndex(c.field));
}

int DatasetModel::fieldOf(int column) const
{
    // Without configured columns the column number is itself the field index.
    if (columns_.isEmpty())
        return column < ds_.fieldCount() ? column : -1;
    return column >= 0 && size_t(column) < fields_.size() ? fields_[size_t(column)] : -1;
}

GridColumn DatasetModel::column(int column) const
{
    if (columns_.isEmpty())
        return {ds_.fieldName(column), ds_.fieldName(column)};
    return columns_[column];
}

int DatasetModel::columnOf(QStringView field) const
{
    if (columns_.isEmpty())
        return ds_.fieldIndex(field);
    for (int c = 0; c < columns_.size(); ++c)
        if (columns_[c].field.compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

int DatasetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int DatasetModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return columns_.isEmpty() ? ds_.fieldCount() : int(columns_.size());
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int field = fieldOf(index.column());
    const bool configured = !columns_.isEmpty();
    const GridColumn* col = configured ? &columns_[index.column()] : nullptr;
    // A check column answers no other role, so no text appears beside the box and neither colour
    // rule applies to it.
    if (col && col->check) {
        if (role == Qt::CheckStateRole)
            return ds_.value(index.row(), field).toBool() ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    if (role == Qt::ForegroundRole) {
        // A column's own colour for a non-zero amount goes before the row's colour.
        if (col && col->nonZeroColor.isValid() && db::roundTo(ds_.value(index.row(), field).toDouble(), 8) != 0)
            return col->nonZeroColor;
        const QColor colour = rowColour ? rowColour(index.row()) : QColor();
        return colour.isValid() ? QVariant(colour) : QVariant();
    }
    if (role == Qt::TextAlignmentRole && col && col->numeric())
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    // The format serves display only: an editor asks with EditRole and gets the plain text from
    // the end of this method.
    if (col && !col->format.isEmpty() && role == Qt::DisplayRole) {
        const db::Value& v = ds_.value(index.row(), field);
        return v.isNull() ? QString() : common::formatNumber(v.toDouble(), col->format);
    }
    return ds_.text(index.row(), field);
}

bool DatasetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int field = fieldOf(index.column());
    if (field < 0)
        return false;
    // edit(), setValue() and post() name no row and work on the dataset's current one, so it has
    // to be the edited row first.
    if (ds_.recNo() != index.row())
        ds_.moveTo(index.row());
    ds_.edit();
    ds_.setValue(field, db::Value(value.toString()));
    ds_.post();
    return true;
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (columns_.isEmpty())
        return ds_.fieldName(section);
    return columns_[section].caption;
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && !columns_.isEmpty() && columns_[index.column()].editable)
        f |= Qt::ItemIsEditable;
    return f;
}

double DatasetModel::footerSum(int column) const
{
    const int field = fieldOf(column);
    return field < 0 ? 0 : ds_.sum(ds_.fieldName(field));
}

}  // namespace ui
