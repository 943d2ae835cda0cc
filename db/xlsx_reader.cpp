// The newer workbook format: a zip of XML parts. The workbook part lists the sheets, its
// relationships part names each sheet's member, the shared-strings part holds the texts that
// cells refer to by index, the styles part the number format of each cell style, which makes
// a number a date.

#include "db/workbook_reader.h"

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>
#include <minizip/unzip.h>

#include <algorithm>

namespace db::workbook {

namespace {

class Zip {
public:
    explicit Zip(const QString& path) : zip_(unzOpen64(QFile::encodeName(path).constData()))
    {
        if (!zip_)
            refuse(QString::fromUtf16(kDamaged));
    }
    ~Zip() { unzClose(zip_); }
    Zip(const Zip&) = delete;
    Zip& operator=(const Zip&) = delete;

    // The member's bytes, or an empty array when the member is missing. What the members
    // inflate to is counted against the workbook's bound as it is read, whatever sizes the
    // zip's directory claims.
    QByteArray read(const QString& member)
    {
        if (member.isEmpty() || unzLocateFile(zip_, member.toUtf8().constData(), 2) != UNZ_OK)
            return {};
        if (unzOpenCurrentFile(zip_) != UNZ_OK)
            refuse(QString::fromUtf16(kDamaged));
        // What the member inflates to is weighed against the compressed bytes read so far, so
        // that a bomb is caught within its first megabytes.
        const ZPOS64_T start = unzGetCurrentFileZStreamPos64(zip_);
        QByteArray data;
        char buf[65536];
        int n;
        while ((n = unzReadCurrentFile(zip_, buf, sizeof buf)) > 0) {
            inflated_ += n;
            if (inflated_ > kMaxInflated) {
                unzCloseCurrentFile(zip_);
                refuse(QString::fromUtf16(kTooLarge).arg(kMaxInflated >> 20));
            }
            data.append(buf, n);
            const auto read = qint64(unzGetCurrentFileZStreamPos64(zip_) - start);
            if (data.size() > kRatioFloor && data.size() > kMaxRatio * std::max<qint64>(read, 1)) {
                unzCloseCurrentFile(zip_);
                refuse(QString::fromUtf16(kZipBomb));
            }
        }
        // A member cut short or failing its checksum is a damaged file, not a shorter sheet.
        if (unzCloseCurrentFile(zip_) != UNZ_OK || n < 0)
            refuse(QString::fromUtf16(kDamaged));
        return data;
    }

private:
    unzFile zip_;
    qint64 inflated_ = 0;
};

// The text of the element the reader stands on (a shared string's si, a cell's is): its t
// elements, plain or in rich-text runs, without the phonetic guide of rPh.
QString textOf(QXmlStreamReader& r)
{
    QString text;
    int phonetic = 0;
    int depth = 1;
    while (depth > 0 && !r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            ++depth;
            if (r.name() == u"rPh")
                ++phonetic;
            else if (r.name() == u"t" && phonetic == 0) {
                text += r.readElementText();
                --depth;
            }
        } else if (r.isEndElement()) {
            --depth;
            if (r.name() == u"rPh")
                --phonetic;
        }
    }
    return text;
}

QStringList sharedStrings(const QByteArray& xml, Cells& cells)
{
    QStringList strings;
    if (xml.isEmpty())
        return strings;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == u"si") {
            cells.count(1);
            strings << textOf(r);
        }
    }
    if (r.hasError())
        refuse(QString::fromUtf16(kDamaged));
    return strings;
}

// The number format of every cell style (cellXfs, by index) and the formats the file writes
// out itself (numFmts); the styles of cell styles (cellStyleXfs) name no cell.
NumberFormats numberFormats(const QByteArray& xml, Cells& cells)
{
    NumberFormats formats;
    if (xml.isEmpty())
        return formats;
    QXmlStreamReader r(xml);
    bool inCellStyles = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isEndElement() && r.name() == u"cellXfs")
            inCellStyles = false;
        if (!r.isStartElement())
            continue;
        const auto attrs = r.attributes();
        bool ok = false;
        const quint32 id = attrs.value(QLatin1StringView("numFmtId")).toUInt(&ok);
        if (r.name() == u"cellXfs") {
            inCellStyles = true;
        } else if (r.name() == u"numFmt" && ok) {
            cells.count(1);
            formats.own.insert(id, shownAs(attrs.value(QLatin1StringView("formatCode")).toString()));
        } else if (r.name() == u"xf" && inCellStyles) {
            cells.count(1);
            formats.styles.push_back(ok ? id : 0);
        }
    }
    if (r.hasError())
        refuse(QString::fromUtf16(kDamaged));
    return formats;
}

QString cellValue(const QString& type, QString value, const QStringList& strings, const NumberFormats& formats,
                  std::size_t style)
{
    if (type == u"s") {
        bool ok = false;
        const int i = value.toInt(&ok);
        return ok && i >= 0 && i < strings.size() ? strings[i] : QString();
    }
    if (type == u"b")
        return value == u"1" ? QStringLiteral("True") : QStringLiteral("False");
    if (type.isEmpty() || type == u"n") {
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (ok)
            return formats.number(d, style);
    }
    return value;
}

void readSheet(const QString& name, const QByteArray& xml, const QStringList& strings, const NumberFormats& formats,
               Cells& cells)
{
    cells.beginSheet(name);
    QXmlStreamReader r(xml);
    std::size_t row = 0;
    bool inRow = false;
    std::size_t nextRow = 0;   // rows without a number follow the one before
    std::size_t nextCol = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        if (r.name() == u"row") {
            const QStringView number = r.attributes().value(QLatin1StringView("r"));
            if (number.isEmpty()) {
                row = nextRow;
            } else {
                bool ok = false;
                const qulonglong n = number.toULongLong(&ok);
                if (!ok || n < 1 || n > kMaxRows)
                    refuse(QString::fromUtf16(kRowOutOfRange).arg(number.left(20)));
                row = std::size_t(n - 1);
            }
            if (row >= kMaxRows)
                refuse(QString::fromUtf16(kRowOutOfRange).arg(row + 1));
            nextRow = row + 1;
            inRow = true;
            nextCol = 0;
        } else if (r.name() == u"c" && inRow) {
            const auto attrs = r.attributes();
            const QStringView ref = attrs.value(QLatin1StringView("r"));
            std::size_t col = nextCol;
            if (!ref.isEmpty()) {
                const std::optional<int> c = columnOf(ref);
                if (!c)
                    refuse(QString::fromUtf16(kBadCellRef).arg(ref.left(20)));
                col = std::size_t(*c);
            }
            nextCol = col + 1;
            const QString type = attrs.value(QLatin1StringView("t")).toString();
            // An index beyond the styles (or none) is a plain number.
            bool styled = false;
            const std::size_t style = attrs.value(QLatin1StringView("s")).toULongLong(&styled);
            QString value;
            bool hasValue = false;
            while (r.readNextStartElement()) {
                if (r.name() == u"v") {
                    value = r.readElementText();
                    hasValue = true;
                } else if (r.name() == u"is") {
                    value = textOf(r);
                    hasValue = true;
                } else {
                    r.skipCurrentElement();
                }
            }
            if (hasValue)
                cells.set(row, col, cellValue(type, value, strings, formats, styled ? style : formats.styles.size()));
        }
    }
    if (r.hasError())
        refuse(QString::fromUtf16(kSheetDamaged).arg(name));
}

}  // namespace

std::vector<Sheet> readXlsx(const QString& path)
{
    Zip zip(path);
    const QByteArray book = zip.read(QStringLiteral("xl/workbook.xml"));
    if (book.isEmpty())
        refuse(QString::fromUtf16(kDamaged));

    QHash<QString, QString> targets;   // relationship id -> member
    QString stylesPart = QStringLiteral("xl/styles.xml");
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
            if (rels.attributes().value(QLatin1StringView("Type")).endsWith(u"/styles"))
                stylesPart = target;
        }
    }

    Cells cells;
    const QStringList strings = sharedStrings(zip.read(QStringLiteral("xl/sharedStrings.xml")), cells);
    NumberFormats formats = numberFormats(zip.read(stylesPart), cells);
    QXmlStreamReader r(book);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == u"workbookPr") {
            const QStringView system = r.attributes().value(QLatin1StringView("date1904"));
            formats.from1904 = system == u"1" || system == u"true";
        } else if (r.isStartElement() && r.name() == u"sheet") {
            const auto attrs = r.attributes();
            QString rid;
            for (const auto& a : attrs)
                if (a.name() == u"id")   // r:id in the relationships namespace
                    rid = a.value().toString();
            readSheet(attrs.value(QLatin1StringView("name")).toString(), zip.read(targets.value(rid)), strings, formats,
                      cells);
        }
    }
    if (r.hasError())
        refuse(QString::fromUtf16(kDamaged));
    return cells.take();
}

}  // namespace db::workbook
