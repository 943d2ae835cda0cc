// The old binary workbook format: a BIFF8 record stream named "Workbook" inside a compound
// file (a small file system of sectors with its own allocation table). Only what an import
// reads is taken: the worksheets' names and their cells' values, texts from the shared
// string table however many CONTINUE records they run over, numbers with the date formats
// that make them dates. Every offset, length and count in the file is checked before use.

#include "db/value.h"
#include "db/workbook_reader.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

namespace db::workbook {

namespace {

[[noreturn]] void damaged()
{
    refuse(QString::fromUtf16(kDamaged));
}

quint16 le16(const char* p)
{
    return quint16(quint8(p[0]) | quint8(p[1]) << 8);
}

quint32 le32(const char* p)
{
    return quint32(le16(p)) | quint32(le16(p + 2)) << 16;
}

// ---- the compound file ---------------------------------------------------------------------

constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kNoStream = 0xFFFFFFFF;

class CompoundFile {
public:
    explicit CompoundFile(QByteArray file) : file_(std::move(file))
    {
        static const char signature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
        if (file_.size() < 512 || std::memcmp(file_.constData(), signature, 8) != 0)
            damaged();
        const quint16 shift = field16(0x1E);
        if ((shift != 9 && shift != 12) || field16(0x20) != 6)
            damaged();
        sectorSize_ = std::size_t(1) << shift;
        if (std::size_t(file_.size()) <= sectorSize_)
            damaged();
        sectors_ = (std::size_t(file_.size()) - sectorSize_ + sectorSize_ - 1) / sectorSize_;
        miniCutoff_ = field32(0x38);
        readFat(field32(0x2C), field32(0x44), field32(0x48));
        const auto regular = [this](quint32 s) { return sector(s); };
        directory_ = chain(fat_, field32(0x30), std::nullopt, regular, sectorSize_, sectors_);
        if (directory_.size() < 128 || entryType(0) != 5)
            damaged();
        // The small streams live in the root entry's stream, in sectors of 64 bytes.
        const QByteArray miniFat = chain(fat_, field32(0x3C), std::nullopt, regular, sectorSize_, sectors_, true);
        for (qsizetype i = 0; i + 4 <= miniFat.size(); i += 4)
            miniFat_.push_back(le32(miniFat.constData() + i));
        if (entryStart(0) != kEndOfChain && entryStart(0) != kNoStream)
            miniStream_ = chain(fat_, entryStart(0), entrySize(0), regular, sectorSize_, sectors_);
    }

    // The stream with that name, whichever storage holds it; nullopt when there is none.
    std::optional<QByteArray> stream(QStringView name) const
    {
        for (std::size_t e = 1; e < std::size_t(directory_.size()) / 128; ++e) {
            if (entryType(e) != 2 || entryName(e).compare(name, Qt::CaseInsensitive) != 0)
                continue;
            const quint64 size = entrySize(e);
            if (size < miniCutoff_)
                return chain(miniFat_, entryStart(e), size, [this](quint32 s) { return miniSector(s); }, 64,
                             std::size_t(miniStream_.size()) / 64);
            return chain(fat_, entryStart(e), size, [this](quint32 s) { return sector(s); }, sectorSize_, sectors_);
        }
        return std::nullopt;
    }

private:
    quint16 field16(std::size_t at) const { return le16(file_.constData() + at); }
    quint32 field32(std::size_t at) const { return le32(file_.constData() + at); }

    // A sector's bytes; the last one may be cut short by the end of the file.
    std::string_view sector(quint32 s) const
    {
        if (s >= sectors_)
            damaged();
        const std::size_t at = (std::size_t(s) + 1) * sectorSize_;
        return std::string_view(file_.constData() + at, std::min(sectorSize_, std::size_t(file_.size()) - at));
    }

    std::string_view miniSector(quint32 s) const
    {
        const std::size_t at = std::size_t(s) * 64;
        if (at + 64 > std::size_t(miniStream_.size()))
            damaged();
        return std::string_view(miniStream_.constData() + at, 64);
    }

    void readFat(quint32 fatSectors, quint32 difat, quint32 difatSectors)
    {
        if (fatSectors > sectors_)
            damaged();
        std::vector<quint32> list;
        for (std::size_t i = 0; i < 109 && list.size() < fatSectors; ++i)
            list.push_back(field32(0x4C + 4 * i));
        // Further sector numbers of the table come in a chain of sectors of their own.
        for (quint32 d = 0; d < difatSectors && list.size() < fatSectors; ++d) {
            if (d >= sectors_)
                damaged();
            const std::string_view s = sector(difat);
            const std::size_t perSector = sectorSize_ / 4 - 1;
            for (std::size_t i = 0; i < perSector && list.size() < fatSectors && (i + 1) * 4 <= s.size(); ++i)
                list.push_back(le32(s.data() + 4 * i));
            if (s.size() < sectorSize_)
                damaged();
            difat = le32(s.data() + 4 * perSector);
        }
        if (list.size() < fatSectors)
            damaged();
        for (quint32 f : list) {
            const std::string_view s = sector(f);
            for (std::size_t i = 0; i + 4 <= s.size(); i += 4)
                fat_.push_back(le32(s.data() + i));
        }
    }

    // The bytes of a chain of sectors: `size` of them, or up to the end of the chain. A chain
    // longer than the sectors there are runs in a circle; that, a chain that leaves the file
    // and one that ends before its size are a damaged file.
    template <typename Sector>
    QByteArray chain(const std::vector<quint32>& table, quint32 start, std::optional<quint64> size, Sector sectorAt,
                     std::size_t sectorSize, std::size_t sectorCount, bool emptyAllowed = false) const
    {
        QByteArray out;
        if (size && *size > quint64(file_.size()))
            damaged();
        if (start == kEndOfChain || start == kNoStream) {
            if ((size && *size > 0) || (!size && !emptyAllowed))
                damaged();
            return out;
        }
        if (size)
            out.reserve(qsizetype(*size));
        quint32 s = start;
        for (std::size_t steps = 0; !size || quint64(out.size()) < *size; ++steps) {
            if (s == kEndOfChain && !size)
                break;
            if (s >= table.size() || steps >= sectorCount)
                damaged();
            const std::string_view bytes = sectorAt(s);
            out.append(bytes.data(), qsizetype(bytes.size()));
            if (bytes.size() < sectorSize && quint64(out.size()) < size.value_or(0))
                damaged();
            s = table[s];
        }
        if (size)
            out.truncate(qsizetype(*size));
        return out;
    }

    int entryType(std::size_t e) const { return quint8(directory_[qsizetype(e * 128 + 66)]); }
    quint32 entryStart(std::size_t e) const { return le32(directory_.constData() + e * 128 + 116); }
    quint64 entrySize(std::size_t e) const
    {
        // The high half counts only in files of 4096-byte sectors; older writers leave junk there.
        const quint64 low = le32(directory_.constData() + e * 128 + 120);
        return sectorSize_ == 512 ? low : low | quint64(le32(directory_.constData() + e * 128 + 124)) << 32;
    }
    QString entryName(std::size_t e) const
    {
        const char* p = directory_.constData() + e * 128;
        const std::size_t bytes = std::min<std::size_t>(le16(p + 64), 64);
        QString name;
        for (std::size_t i = 0; i + 2 <= bytes; i += 2)
            if (const char16_t ch = le16(p + i))
                name += QChar(ch);
        return name;
    }

    QByteArray file_;
    std::size_t sectorSize_ = 512;
    std::size_t sectors_ = 0;
    quint64 miniCutoff_ = 4096;
    std::vector<quint32> fat_;
    std::vector<quint32> miniFat_;
    QByteArray directory_;
    QByteArray miniStream_;
};

// ---- records -------------------------------------------------------------------------------

constexpr quint16 kBof = 0x0809, kEof = 0x000A, kContinue = 0x003C, kFilePass = 0x002F, kBoundSheet = 0x0085,
                  kSst = 0x00FC, kFormat = 0x041E, kXf = 0x00E0, kDateMode = 0x0022, kLabelSst = 0x00FD,
                  kLabel = 0x0204, kRString = 0x00D6, kNumber = 0x0203, kRk = 0x027E, kMulRk = 0x00BD,
                  kBoolErr = 0x0205, kFormula = 0x0006, kString = 0x0207;

// One record's body with the CONTINUE records after it, read front to back. A text whose
// characters run on into the next part starts that part with a new flags byte.
class Body {
public:
    void add(std::string_view part) { parts_.push_back(part); }

    bool atEnd()
    {
        while (part_ < parts_.size() && at_ == parts_[part_].size())
            next();
        return part_ >= parts_.size();
    }
    std::size_t left() const { return part_ < parts_.size() ? parts_[part_].size() - at_ : 0; }

    quint8 u8()
    {
        if (atEnd())
            damaged();
        return quint8(parts_[part_][at_++]);
    }
    quint16 u16()
    {
        const quint8 lo = u8();
        return quint16(lo | u8() << 8);
    }
    quint32 u32()
    {
        const quint16 lo = u16();
        return quint32(lo) | quint32(u16()) << 16;
    }
    double f64()
    {
        const quint64 lo = u32();
        const quint64 bits = lo | quint64(u32()) << 32;
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }
    void skip(quint64 n)
    {
        while (n > 0) {
            if (atEnd())
                damaged();
            const std::size_t step = std::size_t(std::min<quint64>(n, left()));
            at_ += step;
            n -= step;
        }
    }

    // A text of `count` characters, 8-bit (the low byte of UTF-16) or 16-bit by `wide`.
    QString chars(std::size_t count, bool wide)
    {
        QString out;
        out.reserve(qsizetype(std::min<std::size_t>(count, 65535)));
        while (std::size_t(out.size()) < count) {
            if (part_ < parts_.size() && at_ == parts_[part_].size()) {
                next();
                wide = (u8() & 1) != 0;
                continue;
            }
            out += QChar(char16_t(wide ? u16() : u8()));
        }
        return out;
    }

    // The text of a cell, a format or the shared table: its length in 8 or 16 bits, flags,
    // the counts of rich-text runs and phonetic data, the characters, then those two.
    QString text(bool shortLength = false)
    {
        const std::size_t count = shortLength ? u8() : u16();
        const quint8 flags = u8();
        const std::size_t runs = (flags & 0x08) ? u16() : 0;
        const quint32 phonetic = (flags & 0x04) ? u32() : 0;
        QString t = chars(count, (flags & 0x01) != 0);
        skip(quint64(runs) * 4);
        skip(phonetic);
        return t;
    }

private:
    void next()
    {
        ++part_;
        at_ = 0;
    }

    std::vector<std::string_view> parts_;
    std::size_t part_ = 0;
    std::size_t at_ = 0;
};

class Records {
public:
    Records(const QByteArray& stream, std::size_t at) : stream_(stream), next_(at) {}

    // Moves to the next record; false at the end of the stream.
    bool next()
    {
        if (next_ + 4 > std::size_t(stream_.size()))
            return false;
        type_ = header(next_);
        body_ = Body();
        body_.add(part(next_));
        next_ += 4 + le16(stream_.constData() + next_ + 2);
        while (next_ + 4 <= std::size_t(stream_.size()) && header(next_) == kContinue) {
            body_.add(part(next_));
            next_ += 4 + le16(stream_.constData() + next_ + 2);
        }
        return true;
    }
    quint16 type() const { return type_; }
    Body& body() { return body_; }
    std::size_t position() const { return next_; }

private:
    quint16 header(std::size_t at) const { return le16(stream_.constData() + at); }
    std::string_view part(std::size_t at) const
    {
        const std::size_t length = le16(stream_.constData() + at + 2);
        if (at + 4 + length > std::size_t(stream_.size()))
            damaged();
        return std::string_view(stream_.constData() + at + 4, length);
    }

    const QByteArray& stream_;
    std::size_t next_;
    quint16 type_ = 0;
    Body body_;
};

struct Globals {
    struct SheetEntry {
        QString name;
        quint32 offset;
    };
    std::vector<SheetEntry> sheets;
    QStringList strings;
    NumberFormats formats;

    QString number(double v, quint16 xf) const { return formats.number(v, xf); }
};

double rkNumber(quint32 rk)
{
    double v;
    if (rk & 0x02) {
        v = double(qint32(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFC) << 32;
        std::memcpy(&v, &bits, sizeof v);
    }
    return (rk & 0x01) ? v / 100 : v;
}

QString errorText(quint8 code)
{
    switch (code) {
    case 0x00: return QStringLiteral("#NULL!");
    case 0x07: return QStringLiteral("#DIV/0!");
    case 0x0F: return QStringLiteral("#VALUE!");
    case 0x17: return QStringLiteral("#REF!");
    case 0x1D: return QStringLiteral("#NAME?");
    case 0x24: return QStringLiteral("#NUM!");
    default: return QStringLiteral("#N/A");
    }
}

// The first record of a substream: BIFF8 of the expected kind.
void expectBof(Records& records, quint16 kind)
{
    if (!records.next() || records.type() != kBof)
        damaged();
    Body& b = records.body();
    const quint16 version = b.u16();
    if (version != 0x0600)
        refuse(version < 0x0600 ? QString::fromUtf16(kOldFormat) : QString::fromUtf16(kDamaged));
    if (b.u16() != kind)
        damaged();
}

Globals readGlobals(const QByteArray& stream, Cells& cells)
{
    Globals g;
    Records records(stream, 0);
    expectBof(records, 0x0005);
    while (records.next()) {
        Body& b = records.body();
        switch (records.type()) {
        case kEof: return g;
        case kFilePass: refuse(QString::fromUtf16(kEncrypted));
        case kDateMode: g.formats.from1904 = b.u16() == 1; break;
        case kBoundSheet: {
            const quint32 offset = b.u32();
            b.u8();                           // hidden or not: imports read hidden sheets too
            const quint8 kind = b.u8();
            const QString name = b.text(true);
            if (kind == 0)                    // a worksheet, not a chart or macro sheet
                g.sheets.push_back({name, offset});
            break;
        }
        case kSst: {
            b.u32();                          // references in the workbook
            const quint32 unique = b.u32();
            // The count is a claim: texts are taken as long as the records hold them.
            while (quint32(g.strings.size()) < unique && !b.atEnd()) {
                cells.count(1);
                g.strings << b.text();
            }
            break;
        }
        case kFormat: {
            const quint16 id = b.u16();
            g.formats.own.insert(id, shownAs(b.text()));
            break;
        }
        case kXf:
            b.u16();                          // font
            cells.count(1);
            g.formats.styles.push_back(b.u16());
            break;
        default: break;
        }
    }
    damaged();   // no end of the globals
}

// Reads one worksheet's substream; returns how many bytes of the stream it took.
std::size_t readSheet(const QByteArray& stream, const Globals& g, const Globals::SheetEntry& entry, Cells& cells)
{
    cells.beginSheet(entry.name);
    Records records(stream, entry.offset);
    expectBof(records, 0x0010);
    int depth = 1;   // a chart inside the sheet is a substream of its own
    // The cell whose STRING record follows. A flag beside plain fields rather than an optional,
    // which the optimiser of a release build takes for read before it is set.
    struct {
        quint16 row = 0;
        quint16 col = 0;
        bool pending = false;
    } formulaText;
    while (records.next()) {
        Body& b = records.body();
        const quint16 type = records.type();
        if (type == kBof) {
            ++depth;
            continue;
        }
        if (type == kEof) {
            if (--depth == 0)
                return records.position() - entry.offset;
            continue;
        }
        if (depth > 1)
            continue;
        switch (type) {
        case kLabelSst: {
            const quint16 row = b.u16(), col = b.u16();
            b.u16();
            const quint32 index = b.u32();
            cells.set(row, col, index < quint32(g.strings.size()) ? g.strings[qsizetype(index)] : QString());
            break;
        }
        case kLabel:
        case kRString: {
            const quint16 row = b.u16(), col = b.u16();
            b.u16();
            cells.set(row, col, b.text());
            break;
        }
        case kNumber: {
            const quint16 row = b.u16(), col = b.u16(), xf = b.u16();
            cells.set(row, col, g.number(b.f64(), xf));
            break;
        }
        case kRk: {
            const quint16 row = b.u16(), col = b.u16(), xf = b.u16();
            cells.set(row, col, g.number(rkNumber(b.u32()), xf));
            break;
        }
        case kMulRk: {
            const quint16 row = b.u16(), first = b.u16();
            // Six bytes per cell, the last column's number after them.
            for (std::size_t col = first; b.left() > 2; ++col) {
                const quint16 xf = b.u16();
                cells.set(row, col, g.number(rkNumber(b.u32()), xf));
            }
            break;
        }
        case kBoolErr: {
            const quint16 row = b.u16(), col = b.u16();
            b.u16();
            const quint8 value = b.u8();
            const bool error = b.u8() != 0;
            cells.set(row, col, error ? errorText(value) : value ? QStringLiteral("True") : QStringLiteral("False"));
            break;
        }
        case kFormula: {
            const quint16 row = b.u16(), col = b.u16(), xf = b.u16();
            quint8 result[8];
            for (quint8& byte : result)
                byte = b.u8();
            formulaText.pending = false;
            if (result[6] != 0xFF || result[7] != 0xFF) {
                double v;
                std::memcpy(&v, result, sizeof v);
                cells.set(row, col, g.number(v, xf));
            } else if (result[0] == 0) {
                formulaText = {row, col, true};
            } else if (result[0] == 1) {
                cells.set(row, col, result[2] ? QStringLiteral("True") : QStringLiteral("False"));
            } else if (result[0] == 2) {
                cells.set(row, col, errorText(result[2]));
            } else {
                cells.set(row, col, QStringLiteral(""));
            }
            break;
        }
        case kString:
            if (formulaText.pending) {
                cells.set(formulaText.row, formulaText.col, b.text());
                formulaText.pending = false;
            }
            break;
        default: break;
        }
    }
    damaged();   // no end of the sheet
}

}  // namespace

std::vector<Sheet> readXls(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        damaged();
    if (f.size() > kMaxInflated)
        refuse(QString::fromUtf16(kFileTooLarge).arg(kMaxInflated >> 20));
    const CompoundFile file(f.readAll());
    std::optional<QByteArray> stream = file.stream(u"Workbook");
    if (!stream) {
        if (file.stream(u"Book"))
            refuse(QString::fromUtf16(kOldFormat));
        damaged();
    }
    Cells cells;
    const Globals g = readGlobals(*stream, cells);
    // Sheets never share records: sheets that claim the same ones would have them read again
    // and again.
    std::size_t read = 0;
    for (const Globals::SheetEntry& entry : g.sheets) {
        read += readSheet(*stream, g, entry, cells);
        if (read > std::size_t(stream->size()))
            damaged();
    }
    return cells.take();
}

}  // namespace db::workbook
