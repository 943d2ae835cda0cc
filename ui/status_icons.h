#pragma once
// A grid column whose values are shown as icons instead of their texts: the status of a row
// an import checked, the picture of a staging row.

#include <QHash>
#include <QIdentityProxyModel>
#include <QStyle>

#include "ui/fwd.h"

namespace ui {

class StatusIcons : public QIdentityProxyModel {
public:
    // The icon of each value; a value not listed shows `otherwise`.
    StatusIcons(QStyle* style, int column, QHash<QString, QStyle::StandardPixmap> icons,
                QStyle::StandardPixmap otherwise, QObject* parent);
    QVariant data(const QModelIndex& index, int role) const override;

    // Puts the icons between the grid's model and its view.
    static void install(DataGrid& grid, int column, QHash<QString, QStyle::StandardPixmap> icons,
                        QStyle::StandardPixmap otherwise);

private:
    QStyle* style_;
    int column_;
    QHash<QString, QStyle::StandardPixmap> icons_;
    QStyle::StandardPixmap otherwise_;
};

}  // namespace ui
