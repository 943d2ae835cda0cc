#include "common/sheet_writer.h"

#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <cstring>
#include <xlsxwriter.h>

namespace common {

// ---- .xlsx -----------------------------------------------------------------------------

namespace {

QByteArray utf8(const QString& s)
{
    return s.toUtf8();
}

void check(lxw_error err, const char* what)
{
    if (err != LXW_NO_ERROR)
        throw SheetError(QStringLiteral("导出Excel失败（%1）：%2")
                             .arg(QString::fromLatin1(what), QString::fromUtf8(lxw_strerror(err))));
}

}  // namespace

void writeXlsx(const QString& path, const SheetSource& source, const QString& sheetName)
{
    const QList<SheetColumn> columns = source.columns();
    // Rows go out one after another, so the file never has to be held in memory.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.use_zip64 = LXW_TRUE;
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* book = workbook_new_opt(file.constData(), &options);
    if (!book)
        throw SheetError(QStringLiteral("不能创建文件：") + path);
    struct Closer {
        lxw_workbook* b;
        bool closed = false;
        ~Closer() { if (!closed) workbook_close(b); }
    } closer{book};

    const QByteArray name = utf8(sheetName.left(31));
    lxw_worksheet* sheet = workbook_add_worksheet(book, name.constData());
    if (!sheet)
        throw SheetError(QStringLiteral("不能创建工作表：") + sheetName);

    std::vector<lxw_format*> formats(size_t(columns.size()), nullptr);
    for (int c = 0; c < columns.size(); ++c) {
        if (!columns[c].numberFormat.isEmpty()) {
            formats[size_t(c)] = workbook_add_format(book);
            format_set_num_format(formats[size_t(c)], utf8(columns[c].numberFormat).constData());
        }
        check(worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), columns[c].width, nullptr), "column");
    }
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);

    for (int c = 0; c < columns.size(); ++c)
        check(worksheet_write_string(sheet, 0, lxw_col_t(c), utf8(columns[c].caption).constData(), bold), "caption");
    const int rows = source.rowCount();
    if (rows + 1 > int(LXW_ROW_MAX))
        throw SheetError(QStringLiteral("记录太多，不能导出到一个工作表！"));
    for (int r = 0; r < rows; ++r) {
        const auto row = lxw_row_t(r + 1);
        for (int c = 0; c < columns.size(); ++c) {
            const SheetCell cell = source.cell(r, c);
            const auto col = lxw_col_t(c);
            switch (cell.kind) {
            case SheetCell::Kind::Empty: break;
            case SheetCell::Kind::Text:
                if (!cell.text.isEmpty())
                    check(worksheet_write_string(sheet, row, col, utf8(cell.text).constData(), nullptr), "text");
                break;
            case SheetCell::Kind::Number:
                check(worksheet_write_number(sheet, row, col, cell.number, formats[size_t(c)]), "number");
                break;
            case SheetCell::Kind::Boolean:
                check(worksheet_write_boolean(sheet, row, col, cell.flag, nullptr), "boolean");
                break;
            }
        }
    }
    closer.closed = true;
    check(workbook_close(book), "close");
}

// ---- .xls ------------------------------------------------------------------------------
//
// A BIFF8 workbook stream ("Workbook") inside a compound file of 512-byte sectors. Only what
// every reader needs is written: the globals with fonts, formats, cell styles and the sheet
// list, then each sheet's cells as LABEL, NUMBER and BOOLERR records.

namespace {

class Bytes {
public:
    void u8(quint8 v) { data_.append(char(v)); }
    void u16(quint16 v) { u8(quint8(v)); u8(quint8(v >> 8)); }
    void u32(quint32 v) { u16(quint16(v)); u16(quint16(v >> 16)); }
    void f64(double v)
    {
        quint64 bits;
        std::memcpy(&bits, &v, sizeof bits);
        u32(quint32(bits));
        u32(quint32(bits >> 32));
    }
    void raw(const QByteArray& b) { data_.append(b); }
    // Text as BIFF8 unicode: uncompressed UTF-16LE behind its option byte.
    void utf16(const QString& s)
    {
        u8(1);
        for (QChar ch : s)
            u16(ch.unicode());
    }
    void zeros(qsizetype n) { data_.append(QByteArray(n, '\0')); }
    qsizetype size() const { return data_.size(); }
    QByteArray& data() { return data_; }
    void put32(qsizetype at, quint32 v)
    {
        for (int i = 0; i < 4; ++i)
            data_[at + i] = char(quint8(v >> (8 * i)));
    }

private:
    QByteArray data_;
};

// One record: its type, its length and its body.
class Record {
public:
    explicit Record(Bytes& out, quint16 type) : out_(out)
    {
        out_.u16(type);
        lengthAt_ = out_.size();
        out_.u16(0);
    }
    ~Record()
    {
        const auto len = quint16(out_.size() - lengthAt_ - 2);
        out_.data()[lengthAt_] = char(quint8(len));
        out_.data()[lengthAt_ + 1] = char(quint8(len >> 8));
    }
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;

private:
    Bytes& out_;
    qsizetype lengthAt_;
};

constexpr quint16 kBof = 0x0809, kEof = 0x000A, kCodepage = 0x0042, kWindow1 = 0x003D, kFont = 0x0031,
                  kFormat = 0x041E, kXf = 0x00E0, kStyle = 0x0293, kBoundSheet = 0x0085, kDimensions = 0x0200,
                  kWindow2 = 0x023E, kLabel = 0x0204, kNumber = 0x0203, kBoolErr = 0x0205;
constexpr int kSheetRows = 65536;
constexpr int kMaxLabel = 255;

void bof(Bytes& out, quint16 kind)
{
    Record r(out, kBof);
    out.u16(0x0600);   // BIFF8
    out.u16(kind);     // 0x0005 globals, 0x0010 sheet
    out.u16(0x0DBB);
    out.u16(0x07CC);
    out.u32(0);
    out.u32(0x00000006);
}

void eof(Bytes& out)
{
    Record r(out, kEof);
}

// The cell style records: fifteen style XFs and the default cell XF, then one cell XF for
// each number format in use.
void xf(Bytes& out, quint16 format, bool style)
{
    Record r(out, kXf);
    out.u16(0);                          // font
    out.u16(format);
    out.u16(style ? 0xFFF5 : 0x0001);    // locked; a style, or a cell of style 0
    out.u8(0x20);                        // general, bottom aligned
    out.u8(0);
    out.u8(0);
    out.u8(style ? 0x00 : (format ? 0x04 : 0x00));
    out.u32(0);
    out.u32(0);
    out.u16(0x20C0);                     // automatic pattern colours
}

struct Globals {
    QHash<QString, quint16> formatIds;   // number format -> FORMAT index
    std::vector<quint16> columnXf;       // per column, the XF of its numbers
};

Globals writeGlobals(Bytes& out, const QList<SheetColumn>& columns, const QStringList& sheetNames,
                     std::vector<qsizetype>& boundSheetOffsets)
{
    Globals g;
    bof(out, 0x0005);
    { Record r(out, kCodepage); out.u16(1200); }
    {
        Record r(out, kWindow1);
        out.u16(0); out.u16(0); out.u16(0x4000); out.u16(0x2000);
        out.u16(0x0038); out.u16(0); out.u16(0); out.u16(1); out.u16(0x0258);
    }
    // Font 4 does not exist in this format: five records give fonts 0 to 3 and 5.
    for (int i = 0; i < 5; ++i) {
        Record r(out, kFont);
        out.u16(220); out.u16(0); out.u16(0x7FFF); out.u16(400); out.u16(0);
        out.u8(0); out.u8(0); out.u8(0x86); out.u8(0);   // GB2312 charset
        const QString name = QStringLiteral("宋体");
        out.u8(quint8(name.size()));
        out.utf16(name);
    }
    quint16 next = 164;
    for (const SheetColumn& c : columns) {
        if (c.numberFormat.isEmpty() || g.formatIds.contains(c.numberFormat))
            continue;
        g.formatIds.insert(c.numberFormat, next);
        Record r(out, kFormat);
        out.u16(next);
        out.u16(quint16(c.numberFormat.size()));
        out.utf16(c.numberFormat);
        ++next;
    }
    for (int i = 0; i < 15; ++i)
        xf(out, 0, true);
    xf(out, 0, false);
    QHash<quint16, quint16> xfOfFormat;
    quint16 nextXf = 16;
    for (auto it = g.formatIds.cbegin(); it != g.formatIds.cend(); ++it) {
        xf(out, it.value(), false);
        xfOfFormat.insert(it.value(), nextXf++);
    }
    for (const SheetColumn& c : columns)
        g.columnXf.push_back(c.numberFormat.isEmpty() ? 15 : xfOfFormat.value(g.formatIds.value(c.numberFormat)));
    { Record r(out, kStyle); out.u16(0x8000); out.u8(0); out.u8(0xFF); }
    for (const QString& name : sheetNames) {
        Record r(out, kBoundSheet);
        boundSheetOffsets.push_back(out.size());
        out.u32(0);        // the sheet's offset, filled in once known
        out.u8(0);
        out.u8(0);
        out.u8(quint8(name.size()));
        out.utf16(name);
    }
    eof(out);
    return g;
}

void label(Bytes& out, int row, int col, quint16 xfIndex, const QString& text)
{
    const QString t = text.left(kMaxLabel);
    Record r(out, kLabel);
    out.u16(quint16(row)); out.u16(quint16(col)); out.u16(xfIndex);
    out.u16(quint16(t.size()));
    out.utf16(t);
}

void writeSheet(Bytes& out, const SheetSource& source, const QList<SheetColumn>& columns, const Globals& g,
                int firstRow, int rowCount)
{
    bof(out, 0x0010);
    {
        Record r(out, kDimensions);
        out.u32(0); out.u32(quint32(rowCount + 1)); out.u16(0); out.u16(quint16(columns.size())); out.u16(0);
    }
    {
        Record r(out, kWindow2);
        out.u16(0x06B6); out.u16(0); out.u16(0); out.u32(0x40); out.u16(0); out.u16(0); out.u32(0);
    }
    for (int c = 0; c < columns.size(); ++c)
        label(out, 0, c, 15, columns[c].caption);
    for (int i = 0; i < rowCount; ++i) {
        const int row = i + 1;
        for (int c = 0; c < columns.size(); ++c) {
            const SheetCell cell = source.cell(firstRow + i, c);
            switch (cell.kind) {
            case SheetCell::Kind::Empty: break;
            case SheetCell::Kind::Text:
                if (!cell.text.isEmpty())
                    label(out, row, c, 15, cell.text);
                break;
            case SheetCell::Kind::Number: {
                Record r(out, kNumber);
                out.u16(quint16(row)); out.u16(quint16(c)); out.u16(g.columnXf[size_t(c)]);
                out.f64(cell.number);
                break;
            }
            case SheetCell::Kind::Boolean: {
                Record r(out, kBoolErr);
                out.u16(quint16(row)); out.u16(quint16(c)); out.u16(15);
                out.u8(cell.flag ? 1 : 0); out.u8(0);
                break;
            }
            }
        }
    }
    eof(out);
}

// The compound file around one stream: the stream's sectors first, then the directory, the
// allocation table and, for large files, the sectors that list the allocation table.
constexpr quint32 kFreeSect = 0xFFFFFFFF, kEndOfChain = 0xFFFFFFFE, kFatSect = 0xFFFFFFFD, kDifSect = 0xFFFFFFFC;
constexpr int kSector = 512;

void directoryEntry(Bytes& out, const QString& name, quint8 type, quint32 child, quint32 start, quint32 size)
{
    const qsizetype at = out.size();
    for (QChar ch : name)
        out.u16(ch.unicode());
    out.zeros(64 - (out.size() - at));
    out.u16(name.isEmpty() ? 0 : quint16((name.size() + 1) * 2));
    out.u8(type);
    out.u8(1);                 // black
    out.u32(kFreeSect);        // left sibling
    out.u32(kFreeSect);        // right sibling
    out.u32(child);
    out.zeros(16 + 4 + 8 + 8); // class id, state, times
    out.u32(start);
    out.u32(size);
    out.u32(0);
}

QByteArray compoundFile(QByteArray stream)
{
    if (stream.size() < 4096)   // smaller streams would belong in the mini stream
        stream.append(QByteArray(4096 - stream.size(), '\0'));
    const quint32 streamSize = quint32(stream.size());
    const quint32 n = quint32((stream.size() + kSector - 1) / kSector);
    stream.append(QByteArray(qsizetype(n) * kSector - stream.size(), '\0'));

    quint32 fat = 1, difat = 0;
    for (;;) {
        const quint32 total = n + 1 + fat + difat;
        const quint32 needFat = (total + 127) / 128;
        const quint32 needDifat = needFat > 109 ? (needFat - 109 + 126) / 127 : 0;
        if (needFat == fat && needDifat == difat)
            break;
        fat = needFat;
        difat = needDifat;
    }
    const quint32 dirSector = n, firstFat = n + 1, firstDifat = n + 1 + fat;

    Bytes out;
    out.raw(QByteArray::fromHex("D0CF11E0A1B11AE1"));
    out.zeros(16);
    out.u16(0x003E); out.u16(0x0003); out.u16(0xFFFE); out.u16(9); out.u16(6);
    out.zeros(6);
    out.u32(0);              // directory sectors (none counted in version 3)
    out.u32(fat);
    out.u32(dirSector);
    out.u32(0);
    out.u32(4096);           // mini stream cutoff
    out.u32(kEndOfChain);    // no mini FAT
    out.u32(0);
    out.u32(difat ? firstDifat : kEndOfChain);
    out.u32(difat);
    for (quint32 i = 0; i < 109; ++i)
        out.u32(i < fat ? firstFat + i : kFreeSect);

    out.raw(stream);

    directoryEntry(out, QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0);
    directoryEntry(out, QStringLiteral("Workbook"), 2, kFreeSect, 0, streamSize);
    directoryEntry(out, {}, 0, kFreeSect, 0, 0);
    directoryEntry(out, {}, 0, kFreeSect, 0, 0);

    const quint32 total = n + 1 + fat + difat;
    for (quint32 s = 0; s < fat * 128; ++s) {
        quint32 v = kFreeSect;
        if (s < n)
            v = s + 1 < n ? s + 1 : kEndOfChain;
        else if (s == dirSector)
            v = kEndOfChain;
        else if (s >= firstFat && s < firstDifat)
            v = kFatSect;
        else if (s >= firstDifat && s < total)
            v = kDifSect;
        out.u32(v);
    }
    for (quint32 d = 0; d < difat; ++d) {
        for (quint32 i = 0; i < 127; ++i) {
            const quint32 index = 109 + d * 127 + i;
            out.u32(index < fat ? firstFat + index : kFreeSect);
        }
        out.u32(d + 1 < difat ? firstDifat + d + 1 : kEndOfChain);
    }
    return std::move(out.data());
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw SheetError(QStringLiteral("不能写入文件：") + path);
}

}  // namespace

void writeXls(const QString& path, const SheetSource& source, const QString& sheetName)
{
    const QList<SheetColumn> columns = source.columns();
    if (columns.size() > 256)
        throw SheetError(QStringLiteral("列太多，不能导出为xls文件！"));
    const int rows = source.rowCount();
    constexpr int perSheet = kSheetRows - 1;
    const int sheets = std::max(1, (rows + perSheet - 1) / perSheet);
    QStringList names;
    const QString base = sheetName.left(28);
    for (int s = 0; s < sheets; ++s)
        names << (s == 0 ? base : base + QStringLiteral("_%1").arg(s + 1));

    Bytes out;
    std::vector<qsizetype> offsets;
    const Globals g = writeGlobals(out, columns, names, offsets);
    for (int s = 0; s < sheets; ++s) {
        out.put32(offsets[size_t(s)], quint32(out.size()));
        const int first = s * perSheet;
        writeSheet(out, source, columns, g, first, std::min(perSheet, rows - first));
    }
    writeFile(path, compoundFile(std::move(out.data())));
}

void writeSheetFile(const QString& path, const SheetSource& source, const QString& sheetName)
{
    if (path.endsWith(QStringLiteral(".xls"), Qt::CaseInsensitive))
        writeXls(path, source, sheetName);
    else
        writeXlsx(path, source, sheetName);
}

}  // namespace common
