#pragma once
// Grid layouts kept beside the program: the order, widths and shown columns of a grid in
// Layout/<name>.ini. A window restores its grids when it opens; the popup's layout item first
// shows the hint (which puts the grids into layout mode) and then saves the grid.

#include <QString>
#include <functional>

class QWidget;

namespace common {
struct RunState;
}

namespace ui {

class DataGrid;

// Ends layout mode and restores the grid when its file exists; false when there is none or it
// does not fit the grid.
bool loadGridLayout(common::RunState& state, const QString& programFolder, const QString& name, DataGrid& grid);
// Stores the grid (folder created), shows "布局调整成功！" and ends layout mode.
void saveGridLayout(common::RunState& state, const QString& programFolder, const QString& name, DataGrid& grid,
                    QWidget* parent = nullptr);

// "保存当前列表布局(&B)" in layout mode, "定义列表布局(&B)" otherwise.
QString gridLayoutItemCaption(const common::RunState& state);
// The layout item: outside layout mode the hint is shown and, when it set the mode, the
// columns can be moved and sized by hand; in layout mode the grid is saved.
void gridLayoutItem(common::RunState& state, const QString& programFolder, const QString& name, DataGrid& grid,
                    const std::function<void(QWidget*)>& showHint, QWidget* parent);

}  // namespace ui
