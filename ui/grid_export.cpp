#include "ui/grid_export.h"

#include "db/dataset.h"
#include "ui/data_grid.h"
#include "ui/messages.h"
#include "ui/save_type.h"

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

GridSheet::GridSheet(const DataGrid& grid) : GridSheet(*grid.view(), *grid.model())
{
}

namespace {

bool isDateText(const QString& t)
{
    return common::SheetCell::ofDateText(t).kind != common::SheetCell::Kind::Text;
}

}  // namespace

GridSheet::GridSheet(const QTableView& view, const DatasetModel& model)
    : view_(view), model_(model), shown_(shownColumns(view))
{
    // A sheet holds every row, the grid's model with them: a reading still going ends first.
    model_.dataset().finishReading();
    // A text column holds dates when each of its values is a date or a date-time ("yyyy-MM-dd",
    // "yyyy-MM-dd HH:mm:ss", as every date is stored) or empty, and one at least is not empty.
    const int rows = rowCount();
    for (int c : shown_) {
        const GridColumn col = model_.column(c);
        const int field = model_.fieldOf(c);
        bool dates = !col.check && !col.numeric() && field >= 0;
        bool any = false;
        for (int r = 0; dates && r < rows; ++r) {
            const QString t = model_.dataset().value(r, field).toText();
            any = any || !t.isEmpty();
            dates = isDateText(t);
        }
        dates_ << (dates && any);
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
        // A character of the sheet's default font is about seven pixels wide.
        s.width = std::clamp(view_.horizontalHeader()->sectionSize(c) / 7.0, 2.0, 120.0);
        out << s;
    }
    return out;
}

int GridSheet::rowCount() const
{
    return model_.dataset().active() ? model_.dataset().recordCount() : 0;
}

common::SheetCell GridSheet::cell(int row, int column) const
{
    const int c = shown_[column];
    const DatasetModel& model = model_;
    const GridColumn col = model.column(c);
    const db::Value& v = model.dataset().value(row, model.fieldOf(c));
    if (dates_[column])
        return common::SheetCell::ofDateText(v.toText());
    if (col.check)
        return v.isNull() ? common::SheetCell{} : common::SheetCell::ofBoolean(v.toBool());
    if (col.numeric()) {
        if (v.isNull())
            return {};
        return common::SheetCell::ofNumber(db::roundTo(v.toDouble(), col.decimals));
    }
    return common::SheetCell::ofText(model.data(model.index(row, c)).toString());
}

bool exportGrid(const DataGrid& grid, QWidget* parent, const QString& windowsFilter)
{
    return exportGrid(*grid.view(), *grid.model(), parent, windowsFilter);
}

bool exportGrid(const QTableView& view, const DatasetModel& model, QWidget* parent, const QString& windowsFilter)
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
    common::writeSheetFile(path, GridSheet(view, model));
    return true;
}

}  // namespace ui
