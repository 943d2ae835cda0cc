/*
 * Turns a table read cell by cell from a SheetSource into a spreadsheet file. The .xlsx path hands
 * cells to libxlsxwriter row by row in a single pass. The .xls path builds the bytes itself and
 * needs two passes over the source: the first collects texts into a shared string table, which has
 * to stand before the sheets, and the second writes cells that refer to it by index. The finished
 * stream is then wrapped in a compound file and saved. Failures reach the caller as SheetError.
 */
#include "common/sheet_writer.h"

#include "common/texts.h"

#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <algorithm>
#include <cstring>
#include <xlsxwriter.h>

namespace common {

namespace {

// Counting from this day matches the serials spreadsheets show from 1 March 1900 on, which is day
// 61; 2024-01-01 becomes 45292.
const QDate kSerialZero(1899, 12, 30);
// The most characters a cell holds, in both formats.
constexpr int kMaxCellText = 32767;
constexpr char16_t kDateFormat[] = u"yyyy-mm-dd";
constexpr char16_t kDateTimeFormat[] = u"yyyy-mm-dd hh:mm:ss";

}  // namespace

SheetCell SheetCell::ofDate(const QDate& d)
{
    return {Kind::Date, {}, double(kSerialZero.daysTo(d)), false};
}

SheetCell SheetCell::ofDateTime(const QDateTime& t)
{
    // The whole part counts days and the fraction is the share of the day passed: noon is
    // 43,200,000 of 86,400,000 ms, so 0.5 is added.
    return {Kind::DateTime, {}, double(kSerialZero.daysTo(t.date())) + t.time().msecsSinceStartOfDay() / 86400000.0, false};
}

SheetCell SheetCell::ofDateText(const QString& text)
{
    if (text.isEmpty())
        return {};
    // The length picks the one pattern worth trying. A text of the right length that is no real
    // date, such as "2024-02-30", fails the parse and falls through to the text cell at the end,
    // so nothing is lost.
    if (text.size() == 10) {
        const QDate d = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        if (d.isValid())
            return ofDate(d);
    } else if (text.size() == 19) {
        const QDateTime t = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (t.isValid())
            return ofDateTime(t);
    }
    return ofText(text);
}

// ---- .xlsx -----------------------------------------------------------------------------

namespace {

QByteArray utf8(const QString& s)
{
    return s.toUtf8();
}

// Every libxlsxwriter call that returns an error code goes through here, so the first failure ends
// the export. `what` names the step in the message.
void check(lxw_error err, const char* what)
{
    if (err != LXW_NO_ERROR)
        throw SheetError(QString::fromUtf16(kSheetLibraryFailed)
                             .arg(QString::fromLatin1(what), QString::fromUtf8(lxw_strerror(err))));
}

}  // namespace

void writeXlsx(const QString& path, const std::vector<NamedSheet>& sheets)
{
    // Rows go out one after another, so the file never has to be held in memory.
    lxw_workbook_options options{};
    // In this mode the library flushes a row as soon as a later one is begun, so cells must be
    // written in ascending row order: captions first, then the data rows. Writing back into an
    // earlier row would fail.
    options.constant_memory = LXW_TRUE;
    options.use_zip64 = LXW_TRUE;
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* book = workbook_new_opt(file.constData(), &options);
    if (!book)
        throw SheetError(QString::fromUtf16(kCannotCreateFile) + path);
    // workbook_close also frees the workbook, so it has to run when a check below throws as well.
    // The destructor takes care of that path; the normal path closes explicitly to see the error
    // code.
    struct Closer {
        lxw_workbook* b;
        bool closed = false;
        ~Closer() { if (!closed) workbook_close(b); }
    } closer{book};

    // One format per caption style in use, one for dates and one for times, for every sheet.
    std::vector<std::pair<SheetStyle, lxw_format*>> captionFormats;
    // Looks the style up among those already made and adds a format just for a new one, so many
    // columns with the same caption style share one. The list stays short, so a linear search is
    // enough.
    const auto captionFormat = [&](const SheetStyle& style) {
        for (const auto& [known, format] : captionFormats)
            if (known == style)
                return format;
        lxw_format* f = workbook_add_format(book);
        if (style.bold)
            format_set_bold(f);
        if (style.colour)
            format_set_font_color(f, lxw_color_t(*style.colour));
        captionFormats.emplace_back(style, f);
        return f;
    };
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, utf8(QString::fromUtf16(kDateFormat)).constData());
    lxw_format* dateTime = workbook_add_format(book);
    format_set_num_format(dateTime, utf8(QString::fromUtf16(kDateTimeFormat)).constData());

    for (const NamedSheet& named : sheets) {
        const SheetSource& source = *named.source;
        const QList<SheetColumn> columns = source.columns();
        // A sheet name may have at most 31 characters. The library returns null for a name it
        // rejects, for instance one already used in this workbook, and that ends the export below.
        const QByteArray name = utf8(named.name.left(31));
        lxw_worksheet* sheet = workbook_add_worksheet(book, name.constData());
        if (!sheet)
            throw SheetError(QString::fromUtf16(kCannotCreateSheet) + named.name);

        // One entry per column; null stands for the General format. These formats are applied to
        // Number cells, while dates use the two workbook-wide formats made above.
        std::vector<lxw_format*> formats(size_t(columns.size()), nullptr);
        for (int c = 0; c < columns.size(); ++c) {
            if (!columns[c].numberFormat.isEmpty()) {
                formats[size_t(c)] = workbook_add_format(book);
                format_set_num_format(formats[size_t(c)], utf8(columns[c].numberFormat).constData());
            }
            check(worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), columns[c].width, nullptr), "column");
        }
        for (int c = 0; c < columns.size(); ++c)
            check(worksheet_write_string(sheet, 0, lxw_col_t(c), utf8(columns[c].caption).constData(),
                                         captionFormat(columns[c].captionStyle)),
                  "caption");
        const int rows = source.rowCount();
        // The caption row takes one of the sheet's 1,048,576 rows, so up to 1,048,575 data rows
        // pass. Unlike the .xls writer, this one refuses a longer list instead of splitting it.
        if (rows + 1 > int(LXW_ROW_MAX))
            throw SheetError(QString::fromUtf16(kTooManyRows));
        for (int r = 0; r < rows; ++r) {
            const auto row = lxw_row_t(r + 1);
            for (int c = 0; c < columns.size(); ++c) {
                const SheetCell cell = source.cell(r, c);
                const auto col = lxw_col_t(c);
                switch (cell.kind) {
                case SheetCell::Kind::Empty: break;
                case SheetCell::Kind::Text:
                    if (!cell.text.isEmpty())
                        check(worksheet_write_string(sheet, row, col, utf8(cell.text.left(kMaxCellText)).constData(),
                                                     nullptr),
                              "text");
                    break;
                case SheetCell::Kind::Number:
                    check(worksheet_write_number(sheet, row, col, cell.number, formats[size_t(c)]), "number");
                    break;
                case SheetCell::Kind::Boolean:
                    check(worksheet_write_boolean(sheet, row, col, cell.flag, nullptr), "boolean");
                    break;
                case SheetCell::Kind::Date:
                case SheetCell::Kind::DateTime:
                    check(worksheet_write_number(sheet, row, col, cell.number,
                                                 cell.kind == SheetCell::Kind::Date ? date : dateTime),
                          "date");
                    break;
                }
            }
        }
    }
    // Set before the call, not after it: workbook_close frees the workbook even when it reports an
    // error, and the throw from check would otherwise make the destructor close it a second time.
    closer.closed = true;
    check(workbook_close(book), "close");
}

void writeXlsx(const QString& path, const SheetSource& source, const QString& sheetName)
{
    writeXlsx(path, {{sheetName, &source}});
}

// ---- .xls ------------------------------------------------------------------------------
//
// A BIFF8 workbook stream ("Workbook") inside a compound file of 512-byte sectors. Only what
// every reader needs is written: the globals with fonts, formats, cell styles, the sheet list
// and the shared string table, then each sheet's column widths and its cells as LABELSST,
// NUMBER and BOOLERR records.

namespace {

// A growing buffer that writes numbers low byte first, as the .xls format wants whatever the
// machine's own order: u16(0x0809) gives 09 08. The put methods overwrite bytes already written
// and never extend the buffer, so a placeholder must have been written at that position first.
class Bytes {
public:
    void u8(quint8 v) { data_.append(char(v)); }
    void u16(quint16 v) { u8(quint8(v)); u8(quint8(v >> 8)); }
    void u32(quint32 v) { u16(quint16(v)); u16(quint16(v >> 16)); }
    void f64(double v)
    {
        // The double's bit pattern is copied and sent low half first, so 1.0 (0x3FF0000000000000)
        // ends in the bytes F0 3F.
        quint64 bits;
        std::memcpy(&bits, &v, sizeof bits);
        u32(quint32(bits));
        u32(quint32(bits >> 32));
    }
    void raw(const QByteArray& b) { data_.append(b); }
    // Text as BIFF8 unicode: uncompressed UTF-16LE behind its option byte.
    void utf16(const QString& s)
    {
        // The option byte's lowest bit marks two bytes per character. The character count is not
        // written here: the caller puts it in front, since some records want it in one byte and
        // others in two.
        u8(1);
        for (QChar ch : s)
            u16(ch.unicode());
    }
    void zeros(qsizetype n) { data_.append(QByteArray(n, '\0')); }
    qsizetype size() const { return data_.size(); }
    QByteArray& data() { return data_; }
    void put16(qsizetype at, quint16 v)
    {
        data_[at] = char(quint8(v));
        data_[at + 1] = char(quint8(v >> 8));
    }
    void put32(qsizetype at, quint32 v)
    {
        put16(at, quint16(v));
        put16(at + 2, quint16(v >> 16));
    }

private:
    QByteArray data_;
};

// One record: its type, its length and its body.
class Record {
public:
    // Writes the type and a zero length; the destructor fills in the real length. The record
    // therefore lasts as long as the object, and its scope must end before the next record begins,
    // which is why several records below sit in their own braces.
    explicit Record(Bytes& out, quint16 type) : out_(out)
    {
        out_.u16(type);
        lengthAt_ = out_.size();
        out_.u16(0);
    }
    // The two length bytes themselves don't count: with the length at 2 and the buffer at 14 the
    // body is 14 - 2 - 2 = 10 bytes. Nothing splits a body that grows too long, so the string
    // table does not use this class for its own records.
    ~Record() { out_.put16(lengthAt_, quint16(out_.size() - lengthAt_ - 2)); }
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;

private:
    Bytes& out_;
    // A position rather than a pointer, because the buffer may move in memory while the body
    // grows.
    qsizetype lengthAt_;
};

constexpr quint16 kBof = 0x0809, kEof = 0x000A, kCodepage = 0x0042, kWindow1 = 0x003D, kFont = 0x0031,
                  kFormat = 0x041E, kXf = 0x00E0, kStyle = 0x0293, kBoundSheet = 0x0085, kDimensions = 0x0200,
                  kWindow2 = 0x023E, kLabelSst = 0x00FD, kNumber = 0x0203, kBoolErr = 0x0205, kSst = 0x00FC,
                  kContinue = 0x003C, kExtSst = 0x00FF, kColInfo = 0x007D, kPalette = 0x0092;
constexpr int kSheetRows = 65536;
// The longest body a BIFF8 record may have; what exceeds it goes on in CONTINUE records.
constexpr qsizetype kMaxRecordData = 8224;
// Cell styles: fifteen style XFs and the default cell XF come first.
constexpr quint16 kDefaultXf = 15, kCaptionXf = 16;
constexpr quint16 kBoldFont = 5;   // font 4 does not exist in this format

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

constexpr quint16 kAutomaticColour = 0x7FFF;
// The palette's first eight colours (indexes 8 to 15) as every reader has them; colours of
// styles come after them.
constexpr quint32 kBasicColours[] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF};
constexpr quint16 kFirstPaletteIndex = 8;
// The eight basic colours leave 48 places for others, at indexes 16 to 63.
constexpr int kPaletteSize = 56;

// A font has no number of its own in the file: its index follows from the order of the calls, so
// the calls in writeGlobals must stay in step with the indexes the XFs use.
void font(Bytes& out, bool bold, quint16 colour = kAutomaticColour)
{
    Record r(out, kFont);
    // Readers take bold from the weight or from the option flags' lowest bit: both are set.
    out.u16(220); out.u16(bold ? 0x0001 : 0); out.u16(colour); out.u16(bold ? 700 : 400); out.u16(0);
    out.u8(0); out.u8(0); out.u8(0x86); out.u8(0);   // GB2312 charset
    const QString name = QStringLiteral("宋体");
    // The length counts characters, not bytes: 2 here, followed by the option byte and four bytes
    // of text.
    out.u8(quint8(name.size()));
    out.utf16(name);
}

// Like fonts, XFs are numbered by the order in which they are written. Cells refer to them by that
// number, so inserting a call in writeGlobals shifts all later ones.
void xf(Bytes& out, quint16 fontIndex, quint16 format, bool style)
{
    Record r(out, kXf);
    out.u16(fontIndex);
    out.u16(format);
    out.u16(style ? 0xFFF5 : 0x0001);    // locked; a style, or a cell of style 0
    out.u8(0x20);                        // general, bottom aligned
    out.u8(0);
    out.u8(0);
    // A cell XF says which of its attributes differ from its style: the format, the font.
    out.u8(style ? 0x00 : quint8((format ? 0x04 : 0x00) | (fontIndex ? 0x08 : 0x00)));
    out.u32(0);
    out.u32(0);
    out.u16(0x20C0);                     // automatic pattern colours
}

// The texts of all cells, each once, in the shared string table.
struct Strings {
    // Maps a text to its place in `unique`. The two are filled together, and a place never changes
    // once given, so indexes handed out earlier stay valid.
    QHash<QString, quint32> index;
    QStringList unique;
    quint32 total = 0;

    // Returns the text's index and counts the use. Adding "A", "B", "A" returns 0, 1, 0 and leaves
    // total at 3 with two unique texts; the table's header needs both counts. The text is cut
    // before the lookup, so texts that differ only beyond the limit share one entry, and the
    // length fits the table's 16-bit count.
    quint32 add(const QString& text)
    {
        ++total;
        const QString t = text.left(kMaxCellText);
        auto it = index.constFind(t);
        if (it != index.constEnd())
            return *it;
        unique << t;
        return *index.insert(t, quint32(unique.size() - 1));
    }
};

// The shared string table: SST, continued in CONTINUE records where it outgrows one record,
// then EXTSST, which tells a reader where every eighth or so string starts.
class SstWriter {
public:
    explicit SstWriter(Bytes& out) : out_(out) {}

    // Manages its records through begin and end instead of Record, because a single text may run
    // over several of them. `out` must be the workbook stream from its very start, since the
    // positions noted for EXTSST are offsets in that stream.
    void write(const Strings& strings)
    {
        begin(kSst);
        out_.u32(strings.total);
        out_.u32(quint32(strings.unique.size()));
        const qsizetype n = strings.unique.size();
        // Eight strings per bucket until that would give more than 128 buckets, then more: 1000
        // strings stay at 8, while 2000 give (2000 + 127) / 128 = 16 and so 125 buckets. This
        // keeps EXTSST within one record.
        const qsizetype perBucket = std::max<qsizetype>(8, (n + 127) / 128);
        std::vector<std::pair<quint32, quint16>> buckets;
        for (qsizetype i = 0; i < n; ++i) {
            const QString& s = strings.unique[i];
            // The count and the option byte stay together with the first character.
            room(s.isEmpty() ? 3 : 5);
            // Noted after room(), which may have begun a new record and so moved both the stream
            // position and start_. The second value is the distance from the start of the record's
            // header, not of its body.
            if (i % perBucket == 0)
                buckets.emplace_back(quint32(out_.size()), quint16(out_.size() - start_));
            out_.u16(quint16(s.size()));
            out_.u8(1);
            for (QChar ch : s) {
                // Tested per character, so the two bytes of one are never parted. A first text of
                // 5000 characters follows 8 header bytes and 3 of its own: 4106 characters fit in
                // the SST record, and the other 894 go behind the option byte of a CONTINUE
                // record. The count is not repeated there.
                if (!fits(2)) {
                    // A string split over records goes on behind a fresh option byte.
                    begin(kContinue);
                    out_.u8(1);
                }
                out_.u16(ch.unicode());
            }
        }
        end();
        Record r(out_, kExtSst);
        out_.u16(quint16(perBucket));
        for (const auto& [streamPos, inRecord] : buckets) {
            out_.u32(streamPos);
            out_.u16(inRecord);
            out_.u16(0);
        }
    }

private:
    // start_ points at the record's type, so the 4 header bytes are taken off before comparing
    // with the body limit.
    bool fits(qsizetype n) const { return out_.size() - start_ - 4 + n <= kMaxRecordData; }
    void room(qsizetype n)
    {
        if (!fits(n))
            begin(kContinue);
    }
    void begin(quint16 type)
    {
        // The record before is closed first, since its length can be worked out only while start_
        // still points at it.
        end();
        start_ = out_.size();
        out_.u16(type);
        out_.u16(0);
        open_ = true;
    }
    void end()
    {
        // On the first begin no record is open and start_ is still 0; without this test a length
        // would be written over the start of the stream's first record.
        if (open_)
            out_.put16(start_ + 2, quint16(out_.size() - start_ - 4));
        open_ = false;
    }

    Bytes& out_;
    qsizetype start_ = 0;
    bool open_ = false;
};

// The XF numbers and string indexes writeSheet needs. The vectors run over the columns of all
// sheets in one flattened list, so they are read at a sheet's `base` plus the column.
struct Globals {
    std::vector<quint16> columnXf;   // per column, the XF of its numbers
    quint16 dateXf = 0;
    quint16 dateTimeXf = 0;
    quint16 booleanXf = 0;
    // Left empty by writeGlobals; writeXls moves the indexes in before the first sheet is written.
    std::vector<quint32> captionSst;
    std::vector<quint16> captionXf;   // per column, the XF of its caption
};

// The colours of the caption styles that are not among the basic ones, each once.
std::vector<quint32> extraColours(const QList<SheetColumn>& columns)
{
    std::vector<quint32> out;
    for (const SheetColumn& c : columns) {
        if (!c.captionStyle.colour)
            continue;
        const quint32 rgb = *c.captionStyle.colour & 0xFFFFFF;
        if (std::find(std::begin(kBasicColours), std::end(kBasicColours), rgb) == std::end(kBasicColours)
            && std::find(out.begin(), out.end(), rgb) == out.end())
            out.push_back(rgb);
    }
    // Colours beyond the 48 free places are dropped here, and paletteIndex then gives them the
    // automatic colour.
    out.resize(std::min<size_t>(out.size(), kPaletteSize - std::size(kBasicColours)));
    return out;
}

// Red is the third basic colour and gives 8 + 2 = 10; the second extra colour gives 8 + 8 + 1 =
// 17. `extra` must be the list the palette record is written from, or the indexes point at other
// colours.
quint16 paletteIndex(const std::optional<quint32>& colour, const std::vector<quint32>& extra)
{
    if (!colour)
        return kAutomaticColour;
    const quint32 rgb = *colour & 0xFFFFFF;
    if (const auto* b = std::find(std::begin(kBasicColours), std::end(kBasicColours), rgb); b != std::end(kBasicColours))
        return quint16(kFirstPaletteIndex + (b - std::begin(kBasicColours)));
    if (const auto e = std::find(extra.begin(), extra.end(), rgb); e != extra.end())
        return quint16(kFirstPaletteIndex + std::size(kBasicColours) + (e - extra.begin()));
    return kAutomaticColour;   // beyond what a palette holds
}

Globals writeGlobals(Bytes& out, const QList<SheetColumn>& columns, const QStringList& sheetNames,
                     const Strings& strings, std::vector<qsizetype>& boundSheetOffsets)
{
    // Fonts, formats and XFs below are tied together by position alone, so their loops must run
    // over the same lists in the same order. The string table must be complete before this is
    // called, because it is written here in full.
    Globals g;
    bof(out, 0x0005);
    { Record r(out, kCodepage); out.u16(1200); }
    {
        Record r(out, kWindow1);
        out.u16(0); out.u16(0); out.u16(0x4000); out.u16(0x2000);
        out.u16(0x0038); out.u16(0); out.u16(0); out.u16(1); out.u16(0x0258);
    }
    // Five records give fonts 0 to 3 and 5; font 5 is the captions' bold one. Further caption
    // styles follow as fonts 6, 7, ...
    for (int i = 0; i < 5; ++i)
        font(out, i == 4);
    const std::vector<quint32> extra = extraColours(columns);
    std::vector<SheetStyle> styles;   // beyond the plain bold caption
    for (const SheetColumn& c : columns)
        if (c.captionStyle != SheetStyle{true} && std::find(styles.begin(), styles.end(), c.captionStyle) == styles.end())
            styles.push_back(c.captionStyle);
    for (const SheetStyle& st : styles)
        font(out, st.bold, paletteIndex(st.colour, extra));

    // The number formats in use, the date formats and the yes/no one, each once.
    QStringList formats;
    for (const SheetColumn& c : columns)
        if (!c.numberFormat.isEmpty() && !formats.contains(c.numberFormat))
            formats << c.numberFormat;
    const QString booleanFormat = QStringLiteral("\"TRUE\";\"TRUE\";\"FALSE\"");
    for (const QString& f : {QString::fromUtf16(kDateFormat), QString::fromUtf16(kDateTimeFormat), booleanFormat})
        if (!formats.contains(f))
            formats << f;
    // Numbers below 164 belong to the built-in formats. With "0.00" as the sole column format, the
    // list is "0.00", date, date-time and yes/no: formats 164 to 167, XFs 17 to 20, and the first
    // further caption style gets XF 21.
    constexpr quint16 firstFormat = 164;
    for (qsizetype i = 0; i < formats.size(); ++i) {
        Record r(out, kFormat);
        out.u16(quint16(firstFormat + i));
        out.u16(quint16(formats[i].size()));
        out.utf16(formats[i]);
    }
    // The count has to equal kDefaultXf, as the next two calls rely on landing at 15 and 16.
    for (int i = 0; i < 15; ++i)
        xf(out, 0, 0, true);
    xf(out, 0, 0, false);            // kDefaultXf
    xf(out, kBoldFont, 0, false);    // kCaptionXf
    const quint16 firstFormatXf = kCaptionXf + 1;
    for (qsizetype i = 0; i < formats.size(); ++i)
        xf(out, 0, quint16(firstFormat + i), false);
    // indexOf always finds its format, since the columns' formats and the three fixed ones were
    // all put in the list above.
    const auto xfOf = [&](const QString& format) { return quint16(firstFormatXf + formats.indexOf(format)); };
    for (const SheetColumn& c : columns)
        g.columnXf.push_back(c.numberFormat.isEmpty() ? kDefaultXf : xfOf(c.numberFormat));
    g.dateXf = xfOf(QString::fromUtf16(kDateFormat));
    g.dateTimeXf = xfOf(QString::fromUtf16(kDateTimeFormat));
    g.booleanXf = xfOf(booleanFormat);
    // The style XFs follow the format XFs. The i-th uses font 6 + i, which holds because the fonts
    // were written from the same `styles` list.
    const quint16 firstStyleXf = quint16(firstFormatXf + formats.size());
    for (size_t i = 0; i < styles.size(); ++i)
        xf(out, quint16(kBoldFont + 1 + i), 0, false);
    for (const SheetColumn& c : columns) {
        const auto at = std::find(styles.begin(), styles.end(), c.captionStyle);
        g.captionXf.push_back(at == styles.end() ? kCaptionXf : quint16(firstStyleXf + (at - styles.begin())));
    }

    { Record r(out, kStyle); out.u16(0x8000); out.u8(0); out.u8(0xFF); }
    // Without further caption styles no font asks for a colour, so the reader's own palette will
    // do. When written, the record must have all 56 entries; unused ones are filled with white.
    if (!styles.empty()) {
        Record r(out, kPalette);
        out.u16(kPaletteSize);
        for (int i = 0; i < kPaletteSize; ++i) {
            const size_t basic = std::size(kBasicColours);
            const quint32 rgb = size_t(i) < basic                 ? kBasicColours[i]
                                : size_t(i) < basic + extra.size() ? extra[size_t(i) - basic]
                                                                   : 0xFFFFFF;
            out.u8(quint8(rgb >> 16)); out.u8(quint8(rgb >> 8)); out.u8(quint8(rgb)); out.u8(0);
        }
    }
    for (const QString& name : sheetNames) {
        Record r(out, kBoundSheet);
        // Taken after the record's header is out, so it is the position of the four offset bytes.
        // The entries are in the order of the sheet names, which writeXls uses to pair them with
        // its slices.
        boundSheetOffsets.push_back(out.size());
        out.u32(0);        // the sheet's offset, filled in once known
        out.u8(0);
        out.u8(0);
        out.u8(quint8(name.size()));
        out.utf16(name);
    }
    SstWriter(out).write(strings);
    eof(out);
    return g;
}

void labelSst(Bytes& out, int row, int col, quint16 xfIndex, quint32 sst)
{
    Record r(out, kLabelSst);
    out.u16(quint16(row)); out.u16(quint16(col)); out.u16(xfIndex);
    out.u32(sst);
}

void number(Bytes& out, int row, int col, quint16 xfIndex, double value)
{
    Record r(out, kNumber);
    out.u16(quint16(row)); out.u16(quint16(col)); out.u16(xfIndex);
    out.f64(value);
}

// The cells of the sheets, read once to fill the string table and once to write them; the
// strings' indexes are kept in reading order so the second pass needs no lookup.
// The columns' formats start at `base` in the workbook's flattened list of all columns.
void writeSheet(Bytes& out, const SheetSource& source, const QList<SheetColumn>& columns, const Globals& g,
                size_t base, const std::vector<quint32>& textSst, size_t& nextText, int firstRow, int rowCount)
{
    bof(out, 0x0010);
    for (int c = 0; c < columns.size(); ++c) {
        Record r(out, kColInfo);
        out.u16(quint16(c)); out.u16(quint16(c));
        // The width is stored in 1/256 of a character: 12 becomes 3072. The upper limit of 255
        // gives 65280, which still fits 16 bits.
        out.u16(quint16(std::clamp(columns[c].width, 1.0, 255.0) * 256));
        out.u16(kDefaultXf); out.u16(0); out.u16(0);
    }
    {
        Record r(out, kDimensions);
        // The ends are exclusive and the caption row counts: three data rows give rows 0 to 4.
        out.u32(0); out.u32(quint32(rowCount + 1)); out.u16(0); out.u16(quint16(columns.size())); out.u16(0);
    }
    for (int c = 0; c < columns.size(); ++c)
        labelSst(out, 0, c, g.captionXf[base + size_t(c)], g.captionSst[base + size_t(c)]);
    for (int i = 0; i < rowCount; ++i) {
        const int row = i + 1;
        for (int c = 0; c < columns.size(); ++c) {
            // The source is read at the slice's own place while the sheet starts again below its
            // captions: in a second slice, source row 65535 goes to sheet row 1.
            const SheetCell cell = source.cell(firstRow + i, c);
            switch (cell.kind) {
            case SheetCell::Kind::Empty: break;
            case SheetCell::Kind::Text:
                // This must be the same condition as in the collecting pass of writeXls, as
                // nextText moves on by one for each text written. A source whose cells change
                // between the passes would put wrong texts in the cells after the change.
                if (!cell.text.isEmpty())
                    labelSst(out, row, c, kDefaultXf, textSst[nextText++]);
                break;
            case SheetCell::Kind::Number: number(out, row, c, g.columnXf[base + size_t(c)], cell.number); break;
            case SheetCell::Kind::Date: number(out, row, c, g.dateXf, cell.number); break;
            case SheetCell::Kind::DateTime: number(out, row, c, g.dateTimeXf, cell.number); break;
            case SheetCell::Kind::Boolean: {
                Record r(out, kBoolErr);
                out.u16(quint16(row)); out.u16(quint16(c)); out.u16(g.booleanXf);
                out.u8(cell.flag ? 1 : 0); out.u8(0);
                break;
            }
            }
        }
    }
    {
        Record r(out, kWindow2);
        out.u16(0x06B6); out.u16(0); out.u16(0); out.u32(0x40); out.u16(0); out.u16(0); out.u32(0);
    }
    eof(out);
}

// The compound file around one stream: the stream's sectors first, then the directory, the
// allocation table and, for large files, the sectors that list the allocation table.
constexpr quint32 kFreeSect = 0xFFFFFFFF, kEndOfChain = 0xFFFFFFFE, kFatSect = 0xFFFFFFFD, kDifSect = 0xFFFFFFFC;
constexpr int kSector = 512;

// Writes 128 bytes, so four entries fill one sector. The name is padded to 64 bytes, and its
// length is in bytes with the closing zero: "Workbook" gives (8 + 1) * 2 = 18. An empty name makes
// an unused entry.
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

// Sectors are numbered from the one after the header: the stream takes 0 to n - 1, the directory
// n, then come the allocation table and the sectors listing it. The parts are appended in just
// that order, so the numbers worked out beforehand hold.
QByteArray compoundFile(QByteArray stream)
{
    if (stream.size() < 4096)   // smaller streams would belong in the mini stream
        stream.append(QByteArray(4096 - stream.size(), '\0'));
    // Taken before the padding to whole sectors, so the directory gives the size without it: 5000
    // bytes need 10 sectors, and 120 zeros follow that the size leaves out.
    const quint32 streamSize = quint32(stream.size());
    const quint32 n = quint32((stream.size() + kSector - 1) / kSector);
    stream.append(QByteArray(qsizetype(n) * kSector - stream.size(), '\0'));

    // The allocation table has an entry for its own sectors too, so its size is raised until it
    // covers everything. With n = 126 one sector of 128 entries is just enough; with n = 127 the
    // total is 129, which needs two, and the next round confirms two. The header lists the first
    // 109 table sectors, and each further list sector takes 127.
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
    // The 9 is the sector size as a power of two, 512, and has to agree with kSector.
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
    // These 109 entries bring the header to exactly 512 bytes, so that sector 0 starts at the next
    // byte.
    for (quint32 i = 0; i < 109; ++i)
        out.u32(i < fat ? firstFat + i : kFreeSect);

    out.raw(stream);

    // The root's child 1 is the entry number of "Workbook" below, and that entry's start 0 is the
    // stream's first sector. The two empty entries fill up the sector.
    directoryEntry(out, QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0);
    directoryEntry(out, QStringLiteral("Workbook"), 2, kFreeSect, 0, streamSize);
    directoryEntry(out, {}, 0, kFreeSect, 0, 0);
    directoryEntry(out, {}, 0, kFreeSect, 0, 0);

    const quint32 total = n + 1 + fat + difat;
    // An entry holds the number of the sector that follows in its chain. For n = 10, entries 0 to
    // 8 point to 1 to 9, entry 9 ends the stream, 10 ends the directory, 11 marks the table itself
    // and the rest are free.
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
    // The first of these sectors lists table sectors 109 to 235. Its last four bytes link to the
    // next list sector, or end the chain.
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
    // QSaveFile writes to a temporary file and puts it in place on commit, so after a failure an
    // existing file at the path is still the old one. Commit is reached only when all bytes were
    // written.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw SheetError(QString::fromUtf16(kCannotWriteFile) + path);
}

}  // namespace

void writeXls(const QString& path, const std::vector<NamedSheet>& sheets)
{
    // A sheet longer than the format holds goes on in further slices, each with its captions.
    struct Slice {
        const SheetSource* source;
        size_t base;   // its columns' place in the flattened list
        int columnCount;
        int firstRow;
        int rowCount;
    };
    // One row of every sheet goes to the captions, which leaves 65,535 for data.
    constexpr int perSheet = kSheetRows - 1;
    QList<SheetColumn> allColumns;
    std::vector<Slice> slices;
    QStringList names;
    Strings strings;
    std::vector<quint32> captionSst;
    for (const NamedSheet& sheet : sheets) {
        const QList<SheetColumn> columns = sheet.source->columns();
        if (columns.size() > 256)
            throw SheetError(QString::fromUtf16(kTooManyColumns)
);
        const int rows = sheet.source->rowCount();
        // Rounds up, but to no less than one, so an empty list still gives a sheet with its
        // captions. 70,000 rows give two slices, of 65,535 and 4,465 rows.
        const int count = std::max(1, (rows + perSheet - 1) / perSheet);
        // 28 characters leave room for a suffix up to "_99" within the 31 a sheet name may have.
        const QString base = sheet.name.left(28);
        for (int s = 0; s < count; ++s) {
            names << (s == 0 ? base : base + QStringLiteral("_%1").arg(s + 1));
            slices.push_back({sheet.source, size_t(allColumns.size()), int(columns.size()), s * perSheet,
                             std::min(perSheet, rows - s * perSheet)});
        }
        // Each slice repeats the captions, so they are in the table once per slice.
        for (const SheetColumn& c : columns)
            captionSst.push_back(strings.add(c.caption));
        // The captions were added once, but the table's total counts uses: 5 columns in 3 slices
        // add 5 above and 10 here.
        strings.total += quint32(columns.size() * (count - 1));
        // Appended only after the slices have taken the list's size as their base; earlier, their
        // bases would point past their own columns.
        allColumns += columns;
    }
    // One index per non-empty text cell, in the order slice, row, column, which is the order
    // writeSheet reads in.
    std::vector<quint32> textSst;
    for (const Slice& p : slices)
        for (int r = 0; r < p.rowCount; ++r)
            for (int c = 0; c < p.columnCount; ++c)
                if (const SheetCell cell = p.source->cell(p.firstRow + r, c);
                    cell.kind == SheetCell::Kind::Text && !cell.text.isEmpty())
                    textSst.push_back(strings.add(cell.text));

    Bytes out;
    std::vector<qsizetype> offsets;
    Globals g = writeGlobals(out, allColumns, names, strings, offsets);
    g.captionSst = std::move(captionSst);
    // Runs on through all slices and is not reset between them, as textSst is one list for the
    // whole workbook.
    size_t nextText = 0;
    for (size_t i = 0; i < slices.size(); ++i) {
        const Slice& p = slices[i];
        // The sheet's start is known only now, with the globals and the sheets before it written.
        // It must be set before writeSheet, while the buffer's end is still where this sheet
        // begins.
        out.put32(offsets[i], quint32(out.size()));
        writeSheet(out, *p.source, allColumns.mid(qsizetype(p.base), p.columnCount), g, p.base, textSst, nextText,
                   p.firstRow, p.rowCount);
    }
    writeFile(path, compoundFile(std::move(out.data())));
}

void writeXls(const QString& path, const SheetSource& source, const QString& sheetName)
{
    writeXls(path, {{sheetName, &source}});
}

void writeSheetFile(const QString& path, const std::vector<NamedSheet>& sheets)
{
    if (path.endsWith(QStringLiteral(".xls"), Qt::CaseInsensitive))
        writeXls(path, sheets);
    else
        writeXlsx(path, sheets);
}

void writeCaptionWorkbook(const QString& path, const QList<SheetColumn>& columns)
{
    class Captions : public SheetSource {
    public:
        explicit Captions(const QList<SheetColumn>& columns) : columns_(columns) {}
        QList<SheetColumn> columns() const override { return columns_; }
        int rowCount() const override { return 0; }
        SheetCell cell(int, int) const override { return {}; }

    private:
        // A reference suffices because the object lives just for the writeXlsx call below, during
        // which the caller's list exists.
        const QList<SheetColumn>& columns_;
    };
    writeXlsx(path, Captions(columns));
}

void writeSheetFile(const QString& path, const SheetSource& source, const QString& sheetName)
{
    if (path.endsWith(QStringLiteral(".xls"), Qt::CaseInsensitive))
        writeXls(path, source, sheetName);
    else
        writeXlsx(path, source, sheetName);
}

}  // namespace common
