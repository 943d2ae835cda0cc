#pragma once
// Exporting a grid as a spreadsheet: the rows of its dataset as the grid shows them, in the
// shown columns, their order and their widths, numbers as numbers, dates as dates, check boxes
// as yes/no values and nothing where the value is NULL.

#include "common/sheet_writer.h"

#include <QString>

#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace ui {

// The filters of the save dialogs, as the windows give them ("(*.xlsx)|*.xlsx|(*.xls)|*.xls").
inline constexpr char16_t kXlsxOrXlsFilter[] = u"(*.xlsx)|*.xlsx|(*.xls)|*.xls";
inline constexpr char16_t kXlsFilter[] = u"(*.xls)|*.xls";

// "(*.xlsx)|*.xlsx|(*.xls)|*.xls" as a file dialog wants it: "(*.xlsx);;(*.xls)".
QString dialogFilter(const QString& windowsFilter);

class GridSheet : public common::SheetSource {
public:
    explicit GridSheet(const DataGrid& grid);
    // A table view over a dataset model that is not a DataGrid (a document window's grids).
    GridSheet(const QTableView& view, const DatasetModel& model);
    QList<common::SheetColumn> columns() const override;
    int rowCount() const override;
    common::SheetCell cell(int row, int column) const override;

private:
    const QTableView& view_;
    const DatasetModel& model_;
    QList<int> shown_;
    QList<bool> dates_;   // per shown column
};

// Asks for a file (no name proposed) and writes the grid there in the type left chosen in the
// dialog, the name's extension replaced by the type's ("a.xlsx" under "*.xls" is "a.xls");
// when the dialog reports no type, an .xls name writes .xls and a name without extension gets
// the first type of the filter. False when the user cancelled.
bool exportGrid(const DataGrid& grid, QWidget* parent, const QString& windowsFilter = QString::fromUtf16(kXlsxOrXlsFilter));
bool exportGrid(const QTableView& view, const DatasetModel& model, QWidget* parent,
                const QString& windowsFilter = QString::fromUtf16(kXlsxOrXlsFilter));

}  // namespace ui
