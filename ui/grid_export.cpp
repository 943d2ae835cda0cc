#include "ui/grid_export.h"

#include "db/dataset.h"
#include "ui/data_grid.h"
#include "ui/messages.h"
#include "ui/save_type.h"

#include <QFileInfo>
#include <QHeaderView>

namespace ui {

QString dialogFilter(const QString& windowsFilter)
{
    const QStringList parts = windowsFilter.split(u'|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        const QString caption = parts[i];
        out << (caption.contains(u'(') ? caption : caption + QStringLiteral(" (") + patterns + u')');
    }
    return out.join(QStringLiteral(";;"));
}

GridSheet::GridSheet(const DataGrid& grid) : grid_(grid), shown_(grid.visibleColumns())
{
}

QList<common::SheetColumn> GridSheet::columns() const
{
    QList<common::SheetColumn> out;
    for (int c : shown_) {
        const GridColumn col = grid_.model()->column(c);
        common::SheetColumn s;
        s.caption = col.caption;
        if (col.numeric())
            s.numberFormat = col.decimals == 0 ? QStringLiteral("0")
                                               : QStringLiteral("0.") + QString(col.decimals, u'0');
        s.width = std::clamp(grid_.view()->horizontalHeader()->sectionSize(c) / 7, 6, 60);
        out << s;
    }
    return out;
}

int GridSheet::rowCount() const
{
    return grid_.dataset() && grid_.dataset()->active() ? grid_.dataset()->recordCount() : 0;
}

common::SheetCell GridSheet::cell(int row, int column) const
{
    const int c = shown_[column];
    const DatasetModel& model = *grid_.model();
    const GridColumn col = model.column(c);
    const db::Value& v = grid_.dataset()->value(row, model.fieldOf(c));
    if (col.check)
        return common::SheetCell::ofBoolean(v.toBool());
    if (col.numeric()) {
        if (v.isNull())
            return {};
        return common::SheetCell::ofNumber(db::roundTo(v.toDouble(), col.decimals));
    }
    return common::SheetCell::ofText(model.data(model.index(row, c)).toString());
}

bool exportGrid(const DataGrid& grid, QWidget* parent, const QString& windowsFilter)
{
    const QString filter = dialogFilter(windowsFilter);
    const ChosenFile file = saveFileAndType(QStringLiteral("导出"), filter, {}, parent);
    QString path = file.path;
    const QString& chosen = file.type;
    if (path.isEmpty())
        return false;
    // The type the user left chosen decides the format, whatever extension was typed; a
    // dialog that reports none leaves it to the typed extension, the filter's first type
    // when there is none.
    const QStringList parts = windowsFilter.split(u'|');
    const auto extensionOf = [&](qsizetype type) {
        const qsizetype at = 2 * type + 1;
        return at < parts.size() ? parts[at].section(u';', 0, 0).mid(1) : QStringLiteral(".xlsx");   // "*.xls" -> ".xls"
    };
    const qsizetype type = chosen.isEmpty() ? -1 : filter.split(QStringLiteral(";;")).indexOf(chosen);
    const QFileInfo info(path);
    if (type >= 0) {
        const QString stem = info.suffix().isEmpty() ? path : path.left(path.size() - info.suffix().size() - 1);
        path = stem + extensionOf(type);
    } else if (info.suffix().isEmpty()) {
        path += extensionOf(0);
    }
    common::writeSheetFile(path, GridSheet(grid));
    return true;
}

}  // namespace ui
