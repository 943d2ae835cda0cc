/*
 * Runs a Python script over a workbook and turns the JSON it prints into lists a test can compare.
 * The path's ending decides the library: .xls goes to xlrd, anything else to openpyxl. A caller
 * looks at missing first, then at error, and only then at the cells, because the lists stay empty
 * in both other cases.
 */
#pragma once
// Reads the first sheet of an .xlsx or .xls workbook back the way another program would:
// openpyxl and xlrd of Debian's python3 (its own interpreter, called by its full path). Each
// cell comes back as its type and value: "text:…", "number:12.5", "bool:True",
// "date:2022-08-28", "datetime:2022-08-28 13:45:10" or "empty"; with the columns' widths in
// characters, whether each caption is bold and its colour ("FF0000", "" when automatic).

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStringList>

namespace testing_support {

// Widths, bold marks and colours have one entry per column, in column order, the last two taken
// from the first row. The rows all have the same length, as cells without a value come back as
// "empty".
struct SheetCells {
    QString missing;   // the reader this machine lacks; the test skips then
    // Filled when the script fails, for example on a workbook the library cannot open; it then
    // holds what Python wrote to its error output.
    QString error;
    QList<QStringList> rows;
    QList<double> widths;
    QList<bool> boldCaptions;
    QStringList captionColours;
};

inline SheetCells readSheetCells(const QString& path)
{
    // Numbers are printed as floats, so a whole 12 reads "number:12.0". A date counts as a
    // datetime when its cell format contains an h. In the openpyxl branch bool is tested before
    // int, because a Python bool is an int as well. xlrd gives widths in 1/256 of a character, so
    // 2560 becomes 10, and loads fonts and colours only with formatting_info. openpyxl gives
    // colours with a leading alpha, so FFFF0000 is cut to its last six digits, FF0000. A column
    // without a stated width gives 0.
    static const char script[] = R"(
import json, sys, datetime
path = sys.argv[1]
xls = path.lower().endswith(".xls")
try:
    if xls:
        import xlrd
    else:
        import openpyxl
        from openpyxl.utils import get_column_letter
except ImportError:
    print(json.dumps({"missing": "python3-xlrd" if xls else "python3-openpyxl"}))
    sys.exit(0)

def when(d, fmt):
    if "h" in fmt.lower():
        return "datetime:" + d.strftime("%Y-%m-%d %H:%M:%S")
    return "date:" + d.strftime("%Y-%m-%d")

rows, widths, bold, colours = [], [], [], []
if xls:
    book = xlrd.open_workbook(path, formatting_info=True)
    sh = book.sheet_by_index(0)
    for r in range(sh.nrows):
        row = []
        for c in range(sh.ncols):
            cell = sh.cell(r, c)
            t = cell.ctype
            if t in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
                row.append("empty")
            elif t == xlrd.XL_CELL_TEXT:
                row.append("text:" + cell.value)
            elif t == xlrd.XL_CELL_NUMBER:
                row.append("number:" + repr(float(cell.value)))
            elif t == xlrd.XL_CELL_BOOLEAN:
                row.append("bool:" + str(bool(cell.value)))
            elif t == xlrd.XL_CELL_DATE:
                fmt = book.format_map[book.xf_list[cell.xf_index].format_key].format_str
                row.append(when(xlrd.xldate.xldate_as_datetime(cell.value, book.datemode), fmt))
            else:
                row.append("other:%d" % t)
        rows.append(row)
    for c in range(sh.ncols):
        info = sh.colinfo_map.get(c)
        widths.append(info.width / 256 if info else 0)
        font = book.font_list[book.xf_list[sh.cell_xf_index(0, c)].font_index]
        bold.append(bool(font.bold))
        rgb = book.colour_map.get(font.colour_index) if font.colour_index != 0x7FFF else None
        colours.append("%02X%02X%02X" % tuple(rgb) if rgb else "")
else:
    ws = openpyxl.load_workbook(path).worksheets[0]
    for r in range(1, ws.max_row + 1):
        row = []
        for c in range(1, ws.max_column + 1):
            cell = ws.cell(r, c)
            v = cell.value
            if v is None:
                row.append("empty")
            elif isinstance(v, bool):
                row.append("bool:" + str(v))
            elif isinstance(v, datetime.datetime):
                row.append(when(v, cell.number_format))
            elif isinstance(v, (int, float)):
                row.append("number:" + repr(float(v)))
            else:
                row.append("text:" + str(v))
        rows.append(row)
    for c in range(1, ws.max_column + 1):
        widths.append(ws.column_dimensions[get_column_letter(c)].width or 0)
        font = ws.cell(1, c).font
        bold.append(bool(font.b))
        rgb = font.color.rgb if font.color is not None and font.color.type == "rgb" else None
        colours.append(rgb[-6:].upper() if isinstance(rgb, str) else "")
print(json.dumps({"rows": rows, "widths": widths, "bold": bold, "colours": colours}, ensure_ascii=False))
)";
    SheetCells out;
    // Checked first so that a machine without this interpreter makes the test skip instead of
    // fail.
    if (!QFileInfo::exists(QStringLiteral("/usr/bin/python3"))) {
        out.missing = QStringLiteral("/usr/bin/python3");
        return out;
    }
    QProcess p;
    // The script goes in through -c, so no file has to be installed; the path arrives in it as
    // sys.argv[1].
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), path});
    // A library that is not installed does not end up here: the script reports it in its JSON and
    // exits with 0.
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        out.error = QString::fromUtf8(p.readAllStandardError());
        return out;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(p.readAllStandardOutput());
    // When this is set, the object has no other keys, and the loops below run over empty arrays.
    // In a normal result the key is absent and the text stays empty.
    out.missing = doc[QStringLiteral("missing")].toString();
    for (const QJsonValue& row : doc[QStringLiteral("rows")].toArray()) {
        QStringList cells;
        for (const QJsonValue& c : row.toArray())
            cells << c.toString();
        out.rows << cells;
    }
    // Read in the order the script appended them, so index 0 is column A in each of the three
    // lists.
    for (const QJsonValue& w : doc[QStringLiteral("widths")].toArray())
        out.widths << w.toDouble();
    for (const QJsonValue& b : doc[QStringLiteral("bold")].toArray())
        out.boldCaptions << b.toBool();
    for (const QJsonValue& c : doc[QStringLiteral("colours")].toArray())
        out.captionColours << c.toString();
    return out;
}

}  // namespace testing_support
