#pragma once
// Reads an .xlsx workbook back the way another program would: with openpyxl of Debian's
// python3 (its own interpreter, called by its full path). Every cell comes back as text, one
// list per row of the first sheet; numbers as Python prints them, booleans "True"/"False",
// dates "yyyy-mm-dd" (with the time when it is not midnight), empty cells "".

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStringList>

namespace testing_support {

struct XlsxContent {
    bool ok = false;
    QString error;
    QString sheetName;
    QList<QStringList> rows;
};

inline XlsxContent readXlsx(const QString& path)
{
    static const char script[] = R"(
import datetime, json, sys, openpyxl
def text(v):
    if v is None:
        return ""
    if isinstance(v, datetime.datetime):
        return v.strftime("%Y-%m-%d" if v.time() == datetime.time() else "%Y-%m-%d %H:%M:%S")
    return str(v)
wb = openpyxl.load_workbook(sys.argv[1], read_only=True)
ws = wb.worksheets[0]
rows = [[text(v) for v in row] for row in ws.iter_rows(values_only=True)]
print(json.dumps({"sheet": ws.title, "rows": rows}, ensure_ascii=False))
)";
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), path});
    XlsxContent out;
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        out.error = QString::fromUtf8(p.readAllStandardError());
        return out;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(p.readAllStandardOutput());
    out.sheetName = doc[QStringLiteral("sheet")].toString();
    for (const QJsonValue& row : doc[QStringLiteral("rows")].toArray()) {
        QStringList cells;
        for (const QJsonValue& c : row.toArray())
            cells << c.toString();
        out.rows << cells;
    }
    out.ok = true;
    return out;
}

}  // namespace testing_support
