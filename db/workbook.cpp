/*
 * Carries a workbook from file to database tables. readWorkbook picks a reader by the file's
 * extension, and loadWorkbook turns the resulting sheets into one text table each. In between,
 * Cells collects the cell texts under a budget shared by all sheets, and NumberFormats decides
 * whether a stored number becomes a date, a time or a plain decimal. Whatever breaks a bound ends
 * in refuse, which throws, so no partial result is returned.
 */
#include "db/workbook.h"

#include "db/connection.h"
#include "db/errors.h"
#include "db/workbook_reader.h"

#include "db/value.h"

#include <QDate>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace db {

namespace workbook {

void refuse(const QString& reason)
{
    throw DbError(QString::fromUtf16(kUnreadable) + reason);
}

void Cells::beginSheet(const QString& name)
{
    count(1);
    sheets_.push_back(Sheet{name, {}});
}

// Needs a sheet begun by beginSheet, since it writes to the last one. Growth is counted before
// each resize, so an excessive claim is refused before memory is taken for it. Row 2, column 3 on
// a fresh sheet costs 3 for the rows and 4 for the cells.
void Cells::set(std::size_t row, std::size_t column, const QString& value)
{
    if (row >= kMaxRows || column >= std::size_t(kMaxColumns))
        refuse(QString::fromUtf16(kBadCellRef).arg(QStringLiteral("R%1C%2").arg(row + 1).arg(column + 1)));
    if (column >= kMaxSheetColumns)
        refuse(QString::fromUtf16(kTooManyColumns).arg(sheets_.back().name).arg(kMaxSheetColumns));
    auto& rows = sheets_.back().rows;
    if (rows.size() <= row) {
        count(row + 1 - rows.size());
        rows.resize(row + 1);
    }
    auto& cells = rows[row];
    if (cells.size() <= column) {
        count(column + 1 - cells.size());
        cells.resize(column + 1);
    }
    // Keeps a cell that was set distinct from one that resize merely filled in: loadWorkbook
    // stores the first as empty text and the second as NULL.
    cells[column] = value.isNull() ? QStringLiteral("") : value;
}

void Cells::count(std::size_t items)
{
    used_ += items;
    if (used_ > kMaxCells)
        refuse(QString::fromUtf16(kTooManyCells).arg(kMaxCells));
}

// Reduces the code to its bare letters and looks for date and time marks: "[h]:mm" becomes "h:mm",
// a time, and "yyyy-mm-dd" is a date.
Shown shownAs(const QString& format)
{
    // Quoted texts, escaped characters and bracketed colours or conditions say nothing of it.
    QString bare;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar ch = format[i];
        if (ch == u'"') {
            i = format.indexOf(u'"', i + 1);
            if (i < 0)
                break;
        } else if (ch == u'\\' || ch == u'_' || ch == u'*') {
            ++i;
        } else if (ch == u'[') {
            // Without this a colour would pass for a date: the "d" of "[Red]0.00" must not count.
            // An unclosed bracket ends the scan.
            const qsizetype end = format.indexOf(u']', i);
            const QString inside = format.mid(i + 1, end < 0 ? -1 : end - i - 1).toLower();
            if (inside == u"h" || inside == u"hh" || inside == u"m" || inside == u"mm" || inside == u"s" || inside == u"ss")
                bare += inside;   // elapsed time
            if (end < 0)
                break;
            i = end;
        } else {
            bare += ch.toLower();
        }
    }
    bare.remove(QStringLiteral("general"));
    const bool date = bare.contains(u'y') || bare.contains(u'd');
    const bool time = bare.contains(u'h') || bare.contains(u's') || bare.contains(QStringLiteral("am/pm"))
                      || bare.contains(QStringLiteral("上午/下午"));
    if (date && time)
        return Shown::DateTime;
    if (time)
        return Shown::Time;
    // An "m" can mean month or minute, so it counts as a date only once times are ruled out:
    // "mm:ss" has already returned as a time through its "s".
    if (date || bare.contains(u'm'))
        return Shown::Date;
    return Shown::Number;
}

Shown builtInShown(quint32 format)
{
    if ((format >= 14 && format <= 17) || (format >= 27 && format <= 31) || format == 36 || (format >= 50 && format <= 58))
        return Shown::Date;
    if ((format >= 18 && format <= 21) || (format >= 32 && format <= 35) || (format >= 45 && format <= 47))
        return Shown::Time;
    if (format == 22)
        return Shown::DateTime;
    return Shown::Number;
}

Shown NumberFormats::shown(std::size_t style) const
{
    if (style >= styles.size())
        return Shown::Number;
    // A code the workbook writes itself wins over the built-in meaning of the same number.
    const quint32 f = styles[style];
    return own.contains(f) ? own.value(f) : builtInShown(f);
}

QString NumberFormats::number(double v, std::size_t style) const
{
    const Shown how = shown(style);
    // The last day the format can show is 9999-12-31.
    if (how == Shown::Number || !std::isfinite(v) || v < 0 || v >= 2958466)
        return realText(v);
    // Rounding to whole seconds before splitting lets a carry reach the day: 1.999999 gives 172800
    // seconds, which is day 2 at 00:00:00, not a time of 24:00:00.
    auto seconds = qint64(std::llround(v * 86400));
    qint64 days = seconds / 86400;
    seconds %= 86400;
    // Without the 1904 system, 59 gives 1900-02-28 and 61 gives 1900-03-01; the uncounted day 60
    // also lands on 1900-03-01.
    QDate day;
    if (from1904)
        day = QDate(1904, 1, 1).addDays(days);
    else if (days >= 61)
        // Before March 1900 the format counts a 29 February that never was.
        day = QDate(1899, 12, 30).addDays(days);
    else
        day = QDate(1899, 12, 31).addDays(days);
    const QString time = QStringLiteral("%1:%2:%3")
                             .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
                             .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                             .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    switch (how) {
    case Shown::Date: return day.toString(u"yyyy-MM-dd");
    case Shown::Time: return time;
    default: return day.toString(u"yyyy-MM-dd") + u' ' + time;
    }
}

}  // namespace workbook

std::optional<int> columnOf(QStringView ref)
{
    qsizetype i = 0;
    int col = 0;
    // Up to four letters are read so that a fourth one is noticed and refused below. The letters
    // form a base-26 number without a zero: "AB" is 1 * 26 + 2 = 28, returned as 27.
    for (; i < ref.size() && i < 4; ++i) {
        const char16_t ch = ref[i].unicode();
        int letter;
        if (ch >= u'A' && ch <= u'Z')
            letter = ch - u'A' + 1;
        else if (ch >= u'a' && ch <= u'z')
            letter = ch - u'a' + 1;
        else
            break;
        col = col * 26 + letter;
    }
    if (i == 0 || i > 3 || col > workbook::kMaxColumns)
        return std::nullopt;
    // The row: digits only, 1 to 1,048,576 (leading zeros change nothing).
    const QStringView digits = ref.mid(i);
    // The length limit keeps the sum below from growing without bound. The row is only checked;
    // the caller gets the column alone.
    if (digits.isEmpty() || digits.size() > 10)
        return std::nullopt;
    std::size_t row = 0;
    for (QChar d : digits) {
        if (d < u'0' || d > u'9')
            return std::nullopt;
        row = row * 10 + std::size_t(d.unicode() - u'0');
    }
    if (row < 1 || row > workbook::kMaxRows)
        return std::nullopt;
    return col - 1;
}

std::vector<Sheet> readWorkbook(const QString& path)
{
    if (!QFileInfo::exists(path))
        throw DbError(QStringLiteral("Excel文件不存在：") + QFileInfo(path).fileName());
    // Only the part after the last dot counts, so "prices.2.XLS" goes to the old format's reader.
    if (QFileInfo(path).suffix().compare(u"xls", Qt::CaseInsensitive) == 0)
        return workbook::readXls(path);
    return workbook::readXlsx(path);
}

namespace {

// Sheet and field names come from the workbook and cannot be bound as parameters, so an inner
// quote is doubled to keep it from ending the identifier.
QString quoted(const QString& identifier)
{
    QString s = identifier;
    s.replace(u'"', QStringLiteral("\"\""));
    return u'"' + s + u'"';
}

}  // namespace

void loadWorkbook(Connection& memory, const std::vector<Sheet>& sheets)
{
    Transaction tx(memory);
    for (const Sheet& sheet : sheets) {
        const std::vector<QString> header = sheet.rows.empty() ? std::vector<QString>{} : sheet.rows.front();
        size_t width = header.size();
        // Rows may be longer than the header: with two names and a row of four cells, the table
        // gets the extra fields F3 and F4.
        for (const auto& row : sheet.rows)
            width = std::max(width, row.size());
        // A table needs at least one column, so an empty sheet still becomes a table, with the
        // single field F1.
        if (width == 0)
            width = 1;

        QStringList columns;
        QSet<QString> seen;
        for (size_t c = 0; c < width; ++c) {
            QString name = c < header.size() ? header[c].trimmed() : QString();
            // Names are compared without regard to case: after "Name", a second column "name"
            // becomes F2.
            if (name.isEmpty() || seen.contains(name.toLower()))
                name = QStringLiteral("F%1").arg(c + 1);
            seen.insert(name.toLower());
            columns << quoted(name) + QStringLiteral(" text");
        }
        const QString table = quoted(sheet.name + u'$');
        memory.exec(QStringLiteral("create table %1 (%2)").arg(table, columns.join(u',')));

        const QString insert = QStringLiteral("insert into %1 values (%2)")
                                   .arg(table, QStringList(qsizetype(width), QStringLiteral("?")).join(u','));
        Statement st(memory, insert);
        // Row 0 has served as the field names, so the data starts at 1.
        for (size_t r = 1; r < sheet.rows.size(); ++r) {
            const auto& row = sheet.rows[r];
            const bool empty = std::all_of(row.begin(), row.end(), [](const QString& s) { return s.isEmpty(); });
            if (empty)
                continue;
            // Every parameter is bound anew for each row, so a short row gets NULL in its missing
            // fields and nothing from the row before. Parameters count from 1.
            for (size_t c = 0; c < width; ++c)
                st.bind(int(c) + 1, c < row.size() && !row[c].isNull() ? Value(row[c]) : Value());
            st.step();
            st.reset();
        }
    }
    tx.commit();
}

}  // namespace db
