#include "db/workbook.h"

#include "db/connection.h"
#include "db/errors.h"
#include "db/value.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QXmlStreamReader>
#include <freexl.h>
#include <minizip/unzip.h>

#include <memory>

namespace db {

namespace {

[[noreturn]] void unreadable(const QString& path)
{
    throw DbError(QStringLiteral("无法读取Excel文件：") + QFileInfo(path).fileName());
}

// ---- .xls ------------------------------------------------------------------------------

std::vector<Sheet> readXls(const QString& path)
{
    const void* handle = nullptr;
    if (freexl_open(path.toUtf8().constData(), &handle) != FREEXL_OK)
        unreadable(path);
    std::unique_ptr<const void, void (*)(const void*)> guard(handle, [](const void* h) { freexl_close(h); });

    unsigned int count = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
        unreadable(path);
    std::vector<Sheet> sheets;
    for (unsigned short s = 0; s < count; ++s) {
        const char* name = nullptr;
        freexl_get_worksheet_name(handle, s, &name);
        if (freexl_select_active_worksheet(handle, s) != FREEXL_OK)
            unreadable(path);
        unsigned int rows = 0;
        unsigned short cols = 0;
        freexl_worksheet_dimensions(handle, &rows, &cols);
        Sheet sheet{QString::fromUtf8(name), {}};
        for (unsigned int r = 0; r < rows; ++r) {
            std::vector<QString> row(cols);
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue cell;
                if (freexl_get_cell_value(handle, r, c, &cell) != FREEXL_OK)
                    continue;
                switch (cell.type) {
                case FREEXL_CELL_INT: row[c] = QString::number(cell.value.int_value); break;
                case FREEXL_CELL_DOUBLE: row[c] = realText(cell.value.double_value); break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME: row[c] = QString::fromUtf8(cell.value.text_value); break;
                default: break;
                }
            }
            sheet.rows.push_back(std::move(row));
        }
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

// ---- .xlsx -----------------------------------------------------------------------------

class Zip {
public:
    explicit Zip(const QString& path) : path_(path), zip_(unzOpen64(path.toUtf8().constData()))
    {
        if (!zip_)
            unreadable(path);
    }
    ~Zip() { unzClose(zip_); }
    Zip(const Zip&) = delete;
    Zip& operator=(const Zip&) = delete;

    // The member's bytes, or an empty array when the member is missing.
    QByteArray read(const QString& member)
    {
        if (unzLocateFile(zip_, member.toUtf8().constData(), 2) != UNZ_OK)
            return {};
        if (unzOpenCurrentFile(zip_) != UNZ_OK)
            unreadable(path_);
        QByteArray data;
        char buf[65536];
        int n;
        while ((n = unzReadCurrentFile(zip_, buf, sizeof buf)) > 0)
            data.append(buf, n);
        unzCloseCurrentFile(zip_);
        if (n < 0)
            unreadable(path_);
        return data;
    }

private:
    QString path_;
    unzFile zip_;
};

QStringList sharedStrings(const QByteArray& xml)
{
    QStringList strings;
    QXmlStreamReader r(xml);
    QString current;
    bool inSi = false;
    bool inPhonetic = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            if (r.name() == u"si") {
                inSi = true;
                current.clear();
            } else if (r.name() == u"rPh") {
                inPhonetic = true;
            } else if (r.name() == u"t" && inSi && !inPhonetic) {
                current += r.readElementText();
            }
        } else if (r.isEndElement()) {
            if (r.name() == u"si") {
                strings << current;
                inSi = false;
            } else if (r.name() == u"rPh") {
                inPhonetic = false;
            }
        }
    }
    return strings;
}

int columnOf(QStringView ref)
{
    int col = 0;
    for (QChar ch : ref) {
        if (!ch.isLetter())
            break;
        col = col * 26 + (ch.toUpper().unicode() - u'A' + 1);
    }
    return col - 1;
}

Sheet readSheet(const QString& name, const QByteArray& xml, const QStringList& strings)
{
    Sheet sheet{name, {}};
    QXmlStreamReader r(xml);
    std::vector<QString>* row = nullptr;
    int nextCol = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        if (r.name() == u"row") {
            const int index = r.attributes().value(QLatin1StringView("r")).toInt();   // 1-based, may skip rows
            const size_t wanted = index > 0 ? size_t(index) : sheet.rows.size() + 1;
            while (sheet.rows.size() < wanted)
                sheet.rows.emplace_back();
            row = &sheet.rows.back();
            nextCol = 0;
        } else if (r.name() == u"c" && row) {
            const auto attrs = r.attributes();
            const QStringView ref = attrs.value(QLatin1StringView("r"));
            const int col = ref.isEmpty() ? nextCol : columnOf(ref);
            nextCol = col + 1;
            const QString type = attrs.value(QLatin1StringView("t")).toString();
            QString value;
            bool hasValue = false;
            while (r.readNextStartElement()) {
                if (r.name() == u"v") {
                    value = r.readElementText();
                    hasValue = true;
                } else if (r.name() == u"is") {
                    while (r.readNextStartElement()) {
                        if (r.name() == u"t")
                            value += r.readElementText();
                        else
                            r.skipCurrentElement();
                    }
                    hasValue = true;
                } else {
                    r.skipCurrentElement();
                }
            }
            if (!hasValue)
                continue;
            if (type == u"s") {
                const int i = value.toInt();
                value = i >= 0 && i < strings.size() ? strings[i] : QString();
            } else if (type == u"b") {
                value = value == u"1" ? QStringLiteral("True") : QStringLiteral("False");
            } else if (type.isEmpty() || type == u"n") {
                bool ok = false;
                const double d = value.toDouble(&ok);
                if (ok)
                    value = realText(d);
            }
            if (row->size() <= size_t(col))
                row->resize(size_t(col) + 1);
            (*row)[size_t(col)] = value.isNull() ? QStringLiteral("") : value;
        }
    }
    if (r.hasError())
        throw DbError(QStringLiteral("Excel工作表格式错误：") + name);
    return sheet;
}

std::vector<Sheet> readXlsx(const QString& path)
{
    Zip zip(path);
    const QByteArray workbook = zip.read(QStringLiteral("xl/workbook.xml"));
    if (workbook.isEmpty())
        unreadable(path);

    QHash<QString, QString> targets;   // relationship id -> member
    QXmlStreamReader rels(zip.read(QStringLiteral("xl/_rels/workbook.xml.rels")));
    while (!rels.atEnd()) {
        rels.readNext();
        if (rels.isStartElement() && rels.name() == u"Relationship") {
            QString target = rels.attributes().value(QLatin1StringView("Target")).toString();
            if (target.startsWith(u'/'))
                target = target.mid(1);
            else
                target = QStringLiteral("xl/") + target;
            targets.insert(rels.attributes().value(QLatin1StringView("Id")).toString(), target);
        }
    }

    const QStringList strings = sharedStrings(zip.read(QStringLiteral("xl/sharedStrings.xml")));
    std::vector<Sheet> sheets;
    QXmlStreamReader r(workbook);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == u"sheet") {
            const auto attrs = r.attributes();
            QString rid;
            for (const auto& a : attrs)
                if (a.name() == u"id")   // r:id in the relationships namespace
                    rid = a.value().toString();
            const QString member = targets.value(rid);
            sheets.push_back(readSheet(attrs.value(QLatin1StringView("name")).toString(), zip.read(member), strings));
        }
    }
    return sheets;
}

QString quoted(const QString& identifier)
{
    QString s = identifier;
    s.replace(u'"', QStringLiteral("\"\""));
    return u'"' + s + u'"';
}

}  // namespace

std::vector<Sheet> readWorkbook(const QString& path)
{
    if (!QFileInfo::exists(path))
        throw DbError(QStringLiteral("Excel文件不存在：") + QFileInfo(path).fileName());
    if (QFileInfo(path).suffix().compare(u"xls", Qt::CaseInsensitive) == 0)
        return readXls(path);
    return readXlsx(path);
}

void loadWorkbook(Connection& memory, const std::vector<Sheet>& sheets)
{
    Transaction tx(memory);
    for (const Sheet& sheet : sheets) {
        const std::vector<QString> header = sheet.rows.empty() ? std::vector<QString>{} : sheet.rows.front();
        size_t width = header.size();
        for (const auto& row : sheet.rows)
            width = std::max(width, row.size());
        if (width == 0)
            width = 1;

        QStringList columns;
        QSet<QString> seen;
        for (size_t c = 0; c < width; ++c) {
            QString name = c < header.size() ? header[c].trimmed() : QString();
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
        for (size_t r = 1; r < sheet.rows.size(); ++r) {
            const auto& row = sheet.rows[r];
            const bool empty = std::all_of(row.begin(), row.end(), [](const QString& s) { return s.isEmpty(); });
            if (empty)
                continue;
            for (size_t c = 0; c < width; ++c)
                st.bind(int(c) + 1, c < row.size() && !row[c].isNull() ? Value(row[c]) : Value());
            st.step();
            st.reset();
        }
    }
    tx.commit();
}

}  // namespace db
