#pragma once
// Writing a table of values as a spreadsheet: .xlsx through libxlsxwriter, .xls as a BIFF8
// workbook of our own. Lists and statistics export their grids through this, and the daily
// mail attaches such files, so nothing here needs widgets.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>
#include <vector>

namespace common {

struct SheetCell {
    // A date or date-time cell holds the spreadsheet's serial number (days since 1899-12-30)
    // and shows as "yyyy-mm-dd" or "yyyy-mm-dd hh:mm:ss".
    enum class Kind { Empty, Text, Number, Boolean, Date, DateTime };
    Kind kind = Kind::Empty;
    QString text;
    double number = 0;
    bool flag = false;

    static SheetCell ofText(QString t) { return {Kind::Text, std::move(t), 0, false}; }
    static SheetCell ofNumber(double v) { return {Kind::Number, {}, v, false}; }
    static SheetCell ofBoolean(bool b) { return {Kind::Boolean, {}, 0, b}; }
    static SheetCell ofDate(const QDate& d);
    static SheetCell ofDateTime(const QDateTime& t);
    // "yyyy-MM-dd" as a date cell, "yyyy-MM-dd HH:mm:ss" as a date-time cell; other texts stay
    // text cells and an empty one an empty cell.
    static SheetCell ofDateText(const QString& text);
};

// How a cell's text looks beyond the sheet's default font.
struct SheetStyle {
    bool bold = false;
    std::optional<quint32> colour = {};   // 0xRRGGBB; the automatic colour when empty

    bool operator==(const SheetStyle&) const = default;
};

struct SheetColumn {
    QString caption = {};
    QString numberFormat = {};   // the spreadsheet's format of its numbers ("0.00"), "" for General
    double width = 12;      // in characters of the sheet's default font
    SheetStyle captionStyle = {true};
};

// The rows of a sheet, read one cell at a time so that large lists are never copied.
class SheetSource {
public:
    virtual ~SheetSource() = default;
    virtual QList<SheetColumn> columns() const = 0;
    virtual int rowCount() const = 0;
    virtual SheetCell cell(int row, int column) const = 0;
};

class SheetError : public std::runtime_error {
public:
    explicit SheetError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// One sheet of a workbook: its name and its rows.
struct NamedSheet {
    QString name;
    const SheetSource* source;
};

// The captions in the first row in their style (bold unless a column says otherwise), the rows below, each column as wide as it says. An
// existing file is replaced.
void writeXlsx(const QString& path, const SheetSource& source, const QString& sheetName = QStringLiteral("Sheet1"));
// The same as an .xls workbook. A sheet of that format holds 65,536 rows, so longer lists go
// on in further sheets ("Sheet1", "Sheet1_2", ...), each with the captions again; texts are
// cut to the 32,767 characters a cell of that format can hold.
void writeXls(const QString& path, const SheetSource& source, const QString& sheetName = QStringLiteral("Sheet1"));
// Several sheets in one workbook, in their order, each written as the single sheet above.
void writeXlsx(const QString& path, const std::vector<NamedSheet>& sheets);
void writeXls(const QString& path, const std::vector<NamedSheet>& sheets);

// ".xls" (any case) writes .xls, every other name .xlsx.
void writeSheetFile(const QString& path, const SheetSource& source, const QString& sheetName = QStringLiteral("Sheet1"));
void writeSheetFile(const QString& path, const std::vector<NamedSheet>& sheets);

// An .xlsx workbook of captions alone: an import's template, to be filled below them.
void writeCaptionWorkbook(const QString& path, const QList<SheetColumn>& columns);

}  // namespace common
