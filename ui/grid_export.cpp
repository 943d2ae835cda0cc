#include "ui/grid_export.h"

#include "db/dataset.h"
#include "ui/data_grid.h"
#include "ui/messages.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QTableView>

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

GridSheet::GridSheet(const DataGrid& grid)
    : view_(*grid.view()), model_(*grid.model()), dataset_(grid.dataset()), shown_(grid.visibleColumns())
{
}

GridSheet::GridSheet(const QTableView& view, const DatasetModel& model, const db::Dataset& dataset)
    : view_(view), model_(model), dataset_(&dataset)
{
    const QHeaderView& header = *view.horizontalHeader();
    for (int visual = 0; visual < header.count(); ++visual) {
        const int c = header.logicalIndex(visual);
        if (!header.isSectionHidden(c))
            shown_ << c;
    }
}

QList<common::SheetColumn> GridSheet::columns() const
{
    QList<common::SheetColumn> out;
    for (int c : shown_) {
        const GridColumn col = model_.column(c);
        common::SheetColumn s;
        s.caption = col.caption;
        if (col.numeric())
            s.numberFormat = col.decimals == 0 ? QStringLiteral("0")
                                               : QStringLiteral("0.") + QString(col.decimals, u'0');
        s.width = std::clamp(view_.horizontalHeader()->sectionSize(c) / 7, 6, 60);
        out << s;
    }
    return out;
}

int GridSheet::rowCount() const
{
    return dataset_ && dataset_->active() ? dataset_->recordCount() : 0;
}

common::SheetCell GridSheet::cell(int row, int column) const
{
    const int c = shown_[column];
    const DatasetModel& model = model_;
    const GridColumn col = model.column(c);
    const db::Value& v = dataset_->value(row, model.fieldOf(c));
    if (col.check)
        return common::SheetCell::ofBoolean(v.toBool());
    if (col.numeric()) {
        if (v.isNull())
            return {};
        return common::SheetCell::ofNumber(db::roundTo(v.toDouble(), col.decimals));
    }
    return common::SheetCell::ofText(model.data(model.index(row, c)).toString());
}

namespace {

bool exportSheet(const common::SheetSource& sheet, QWidget* parent, const QString& windowsFilter)
{
    QString path = saveFileName(QStringLiteral("导出"), dialogFilter(windowsFilter), {}, parent);
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).suffix().isEmpty()) {
        const QStringList parts = windowsFilter.split(u'|');
        const QString first = parts.size() > 1 ? parts[1].section(u';', 0, 0) : QStringLiteral("*.xlsx");
        path += first.mid(1);   // "*.xlsx" -> ".xlsx"
    }
    common::writeSheetFile(path, sheet);
    return true;
}

}  // namespace

bool exportGrid(const DataGrid& grid, QWidget* parent, const QString& windowsFilter)
{
    return exportSheet(GridSheet(grid), parent, windowsFilter);
}

bool exportGrid(const QTableView& view, const DatasetModel& model, const db::Dataset& dataset, QWidget* parent,
                const QString& windowsFilter)
{
    return exportSheet(GridSheet(view, model, dataset), parent, windowsFilter);
}

}  // namespace ui
