/*
 * Saves and restores a grid's header state through an INI file, with state.gridLayoutEditing as
 * the switch between defining a layout and saving it. The first use of the menu item calls the
 * hint, which may set the switch to "1"; the next use then writes the file. Loading and saving
 * both clear the switch, and since it sits in the shared RunState, that ends the mode for every
 * grid using the same state.
 */
#include "ui/grid_layout.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "ui/data_grid.h"
#include "ui/messages.h"

#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QMenu>
#include <QSettings>

namespace ui {

namespace {

// programFolder must end with a separator: "C:/App/" and "sales" give "C:/App/Layout/sales.ini".
QString layoutFile(const QString& programFolder, const QString& name)
{
    return programFolder + QStringLiteral("Layout/") + name + QStringLiteral(".ini");
}

bool inLayoutMode(const common::RunState& state) { return state.gridLayoutEditing == u"1"; }

}  // namespace

bool loadGridLayout(common::RunState& state, const QString& programFolder, const QString& name, DataGrid& grid)
{
    state.gridLayoutEditing.clear();
    const QString file = layoutFile(programFolder, name);
    if (!QFileInfo::exists(file))
        return false;
    const QSettings ini(file, QSettings::IniFormat);
    // A layout of another set of columns is not applied: restoring it would mix them up.
    if (ini.value(QStringLiteral("grid/columns")).toInt() != grid.view()->horizontalHeader()->count())
        return false;
    return grid.view()->horizontalHeader()->restoreState(ini.value(QStringLiteral("grid/header")).toByteArray());
}

void saveGridLayout(common::RunState& state, const QString& programFolder, const QString& name, DataGrid& grid,
                    QWidget* parent)
{
    QDir().mkpath(programFolder + QStringLiteral("Layout"));
    {
        // The inner block destroys the QSettings, which writes out pending changes, before the
        // notice appears.
        QSettings ini(layoutFile(programFolder, name), QSettings::IniFormat);
        ini.setValue(QStringLiteral("grid/columns"), grid.view()->horizontalHeader()->count());
        ini.setValue(QStringLiteral("grid/header"), grid.view()->horizontalHeader()->saveState());
    }
    notice(QString::fromUtf16(kLayoutSaved), parent);
    state.gridLayoutEditing.clear();
}

QString gridLayoutItemCaption(const common::RunState& state)
{
    return inLayoutMode(state) ? QStringLiteral("保存当前列表布局(&B)") : QStringLiteral("定义列表布局(&B)");
}

void gridLayoutItem(common::RunState& state, const QString& programFolder, const QString& name, DataGrid& grid,
                    const std::function<void(QWidget*)>& showHint, QWidget* parent)
{
    if (inLayoutMode(state)) {
        saveGridLayout(state, programFolder, name, grid, parent);
        return;
    }
    if (showHint)
        showHint(parent);
    QHeaderView* header = grid.view()->horizontalHeader();
    // Interactive mode lets the operator drag the widths; a stretched last section would keep
    // resizing itself to fill the view.
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(false);
    // Asked again because showHint may have changed the mode since the first test.
    if (inLayoutMode(state))
        header->setSectionsMovable(true);
}

// showHint is kept by reference, so the caller's std::function must outlive the binding; a
// temporary would leave it dangling.
GridLayoutBinding::GridLayoutBinding(db::TF_DataModule& dm, common::RunState& state, QString name, DataGrid& grid,
                                     const std::function<void(QWidget*)>& showHint, QWidget* window)
    : QObject(window), dm_(dm), state_(state), name_(std::move(name)), grid_(grid), showHint_(showHint), window_(window)
{
    setObjectName(name_);
}

QAction* GridLayoutBinding::addTo(QMenu* menu)
{
    item_ = menu->addAction(gridLayoutItemCaption(state_));
    connect(item_, &QAction::triggered, this, &GridLayoutBinding::use);
    // With the action as context the connection ends when the action is deleted.
    connect(menu, &QMenu::aboutToShow, item_, [this, item = item_] { item->setText(gridLayoutItemCaption(state_)); });
    return item_;
}

bool GridLayoutBinding::restore() { return loadGridLayout(state_, dm_.programFolder(), name_, grid_); }

void GridLayoutBinding::use() { gridLayoutItem(state_, dm_.programFolder(), name_, grid_, showHint_, window_); }

}  // namespace ui
