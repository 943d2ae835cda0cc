/*
 * Swaps one column's text for a standard icon through a proxy between grid and view, leaving other
 * columns untouched.
 */
#include "ui/status_icons.h"

#include "ui/data_grid.h"

namespace ui {

StatusIcons::StatusIcons(QStyle* style, int column, QHash<QString, QStyle::StandardPixmap> icons,
                         QStyle::StandardPixmap otherwise, QObject* parent)
    : QIdentityProxyModel(parent), style_(style), column_(column), icons_(std::move(icons)), otherwise_(otherwise)
{
}

QVariant StatusIcons::data(const QModelIndex& index, int role) const
{
    if (index.column() != column_)
        return QIdentityProxyModel::data(index, role);
    if (role == Qt::DisplayRole)
        return QString();
    // Tooltips, alignment and other roles come back empty here, even where the source model
    // supplies them.
    if (role != Qt::DecorationRole)
        return {};
    // Asks the base class, because this override answers DisplayRole with a blank.
    const QString value = QIdentityProxyModel::data(index, Qt::DisplayRole).toString();
    return style_->standardIcon(icons_.value(value, otherwise_));
}

void StatusIcons::install(DataGrid& grid, int column, QHash<QString, QStyle::StandardPixmap> icons,
                          QStyle::StandardPixmap otherwise)
{
    // The grid as parent deletes the proxy with itself.
    auto* proxy = new StatusIcons(grid.style(), column, std::move(icons), otherwise, &grid);
    proxy->setSourceModel(grid.model());
    grid.view()->setModel(proxy);
}

}  // namespace ui
