#pragma once
// Grid layouts kept beside the program: the order, widths and shown columns of a grid in
// Layout/<name>.ini. A window restores its grids when it opens; the popup's layout item first
// shows the hint (which puts the grids into layout mode) and then saves the grid.

#include <QObject>
#include <QString>
#include <functional>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace ui {

// Ends layout mode and restores the grid when its file exists; false when there is none or it
// does not fit the grid.
bool loadGridLayout(common::RunState& state, const QString& programFolder, const QString& name, DataGrid& grid);
// Stores the grid (folder created), shows kLayoutSaved and ends layout mode.
void saveGridLayout(common::RunState& state, const QString& programFolder, const QString& name, DataGrid& grid,
                    QWidget* parent = nullptr);

// "保存当前列表布局(&B)" in layout mode, "定义列表布局(&B)" otherwise.
QString gridLayoutItemCaption(const common::RunState& state);
// The layout item: outside layout mode the hint is shown and the columns keep the widths
// they have (also when the hint is cancelled); when the hint set the mode they can be moved
// and sized by hand. In layout mode the grid is saved.
void gridLayoutItem(common::RunState& state, const QString& programFolder, const QString& name, DataGrid& grid,
                    const std::function<void(QWidget*)>& showHint, QWidget* parent);

// One grid's layout under its name: the item on the grid's menu, its caption set as the menu
// opens, and the restoring that its window calls as it activates. The hint is the window's
// function, read at each use, so the window's owner may set it after the binding is made. The
// binding is a child of the window named like the layout.
class GridLayoutBinding : public QObject {
    Q_OBJECT
public:
    GridLayoutBinding(db::TF_DataModule& dm, common::RunState& state, QString name, DataGrid& grid,
                      const std::function<void(QWidget*)>& showHint, QWidget* window);

    // Adds the item at the end of the menu and returns it.
    QAction* addTo(QMenu* menu);
    bool restore();   // from the grid's file, when there is one that fits
    void use();       // what the item does
    QAction* item() const { return item_; }
    DataGrid& grid() const { return grid_; }

private:
    db::TF_DataModule& dm_;
    common::RunState& state_;
    QString name_;
    DataGrid& grid_;
    const std::function<void(QWidget*)>& showHint_;
    QWidget* window_;
    QAction* item_ = nullptr;
};

}  // namespace ui
