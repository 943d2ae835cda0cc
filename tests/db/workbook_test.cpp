/*
 * Checks how Excel files of both formats are read, through the data module's query interface and
 * directly through db::readWorkbook. Helpers write the files into the test database's folder:
 * ordinary ones with libxlsxwriter or a Python script, malformed or unusual ones member by member
 * with minizip. On the query path a file is first prepared, then connected when the query opens,
 * and closed again afterwards. A refused file must end in a DbError and leave neither a connection
 * nor an open query.
 */
#include "db/errors.h"
#include "db/workbook.h"
#include "tests/support/test_db.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <map>
#include <minizip/zip.h>
#include <xlsxwriter.h>
#include <zlib.h>

using testing_support::TestDatabase;

namespace {

// Writes the goods sheet that expectSheet checks, and a second sheet that only ReadsXlsx queries.
// Both start with a heading row, since the query takes its field names from there.
void writeXlsx(const QString& path)
{
    lxw_workbook* wb = workbook_new(path.toUtf8().constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Sheet1");
    worksheet_write_string(ws, 0, 0, "商品编码", nullptr);
    worksheet_write_string(ws, 0, 1, "商品名称", nullptr);
    worksheet_write_string(ws, 0, 2, "进价", nullptr);
    worksheet_write_string(ws, 1, 0, "6901234567890", nullptr);
    worksheet_write_string(ws, 1, 1, "医用口罩", nullptr);
    worksheet_write_number(ws, 1, 2, 12.5, nullptr);
    // This code is a number while the one above is a text; mixed types in one column must both
    // arrive as text, here "1001" without decimals.
    worksheet_write_number(ws, 2, 0, 1001, nullptr);
    worksheet_write_string(ws, 2, 1, "体温计", nullptr);
    // The stored double is 0.30000000000000004, and the reader is expected to show "0.3".
    worksheet_write_number(ws, 2, 2, 0.1 + 0.2, nullptr);
    lxw_worksheet* other = workbook_add_worksheet(wb, "库存");
    worksheet_write_string(other, 0, 0, "数量", nullptr);
    worksheet_write_number(other, 1, 0, 3, nullptr);
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
}

// Runs a script with the file's path as sys.argv[1]. The fatal assertions need a void function and
// leave only this helper, so the calling test goes on after a failure.
void runPython(const QString& script, const QString& path)
{
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path});
    // A script that does not end within 30 seconds fails here, before its exit code is looked at.
    ASSERT_TRUE(py.waitForFinished(30000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
}

// Needs the xlwt module in the system's Python. The cells of Sheet1 must stay equal to those of
// writeXlsx, because expectSheet holds one set of expected values for both formats.
void writeXls(const QString& path)
{
    runPython(QStringLiteral(
        "import sys, xlwt\n"
        "wb = xlwt.Workbook(encoding='utf-8')\n"
        "ws = wb.add_sheet('Sheet1')\n"
        "for c, v in enumerate(['商品编码', '商品名称', '进价']): ws.write(0, c, v)\n"
        "ws.write(1, 0, '6901234567890'); ws.write(1, 1, '医用口罩'); ws.write(1, 2, 12.5)\n"
        "ws.write(2, 0, 1001); ws.write(2, 1, '体温计'); ws.write(2, 2, 0.1 + 0.2)\n"
        "wb.add_sheet('库存').write(0, 0, '数量')\n"
        "wb.save(sys.argv[1])\n"),
              path);
}

// Runs the whole cycle of prepare, open, read and close on either format, and leaves the
// connection closed so that the caller can prepare the same file again.
void expectSheet(db::TF_DataModule& dm, const QString& file)
{
    dm.prepareExcelConnection(file);
    EXPECT_FALSE(dm.XLSConn.connected()) << "opening the sheet connects";
    db::Dataset& q = dm.query(u"Q_Excel");
    dm.openQuery(q, QStringLiteral("select * from [Sheet1$]"));
    // Three rows were written, but the first gives the field names and is not counted as a record.
    ASSERT_EQ(q.recordCount(), 2);
    EXPECT_EQ(q.fieldNames(), (QStringList{QStringLiteral("商品编码"), QStringLiteral("商品名称"), QStringLiteral("进价")}));
    EXPECT_EQ(q.fieldByName(u"商品编码").asString(), QStringLiteral("6901234567890"));
    EXPECT_EQ(q.fieldByName(u"进价").asString(), QStringLiteral("12.5"));
    // fieldByName reads the current record, so the checks above concern the first goods row and
    // those below the second. value(0, 0) further down goes by row and column instead.
    q.next();
    EXPECT_EQ(q.fieldByName(u"商品编码").asString(), QStringLiteral("1001"));
    EXPECT_EQ(q.fieldByName(u"商品名称").asString(), QStringLiteral("体温计"));
    EXPECT_EQ(q.fieldByName(u"进价").asString(), QStringLiteral("0.3"));
    EXPECT_TRUE(q.value(0, 0).isText()) << "every value is read as text";
    dm.closeExcelConnection(file);
    EXPECT_FALSE(dm.XLSConn.connected());
}

}  // namespace

TEST(Workbook, ReadsXlsx)
{
    TestDatabase t;
    const QString file = t.folder() + QStringLiteral("goods.xlsx");
    writeXlsx(file);
    expectSheet(t.dm(), file);
    // The file was closed by expectSheet and has to be prepared anew. This query names one column
    // and the second sheet, so a sheet is found by its name followed by a dollar sign, not by its
    // position.
    t.dm().prepareExcelConnection(file);
    EXPECT_EQ(t.dm().XLSConn.connected(), false);
    db::Dataset& q = t.dm().query(u"Q_Excel");
    t.dm().openQuery(q, QStringLiteral("select 数量 from [库存$]"));
    EXPECT_EQ(q.fieldByName(u"数量").asString(), QStringLiteral("3"));
}

TEST(Workbook, ReadsXlsInAnyLetterCase)
{
    TestDatabase t;
    // The upper-case extension is the point of this test: the format must be recognised from
    // ".XLS" as well as from ".xls".
    const QString file = t.folder() + QStringLiteral("goods.XLS");
    writeXls(file);
    expectSheet(t.dm(), file);
}

TEST(Workbook, UnreadableFilesAreErrors)
{
    TestDatabase t;
    const QString fake = t.folder() + QStringLiteral("fake.xlsx");
    QFile f(fake);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a workbook");
    f.close();
    // One file exists but is no workbook, the other was never created. Both go through the same
    // data module, so the first failure must leave it ready for the next file.
    for (const QString& file : {fake, t.folder() + QStringLiteral("missing.xls")}) {
        // This call stands outside EXPECT_THROW: preparing accepts a bad path, and the error comes
        // only when the query opens.
        t.dm().prepareExcelConnection(file);
        db::Dataset& q = t.dm().query(u"Q_Excel");
        EXPECT_THROW(t.dm().openQuery(q, QStringLiteral("select * from [Sheet1$]")), db::DbError);
        EXPECT_FALSE(t.dm().XLSConn.connected());
    }
}

TEST(Workbook, ColumnsOfCellReferences)
{
    // Columns count from 0 with letters as base-26 digits from 1 to 26: BA is 2*26+1-1 = 52, and
    // XFD is (24*26+6)*26+4-1 = 16383, the last one allowed. Rows run from 1 to 1048576. Overlong
    // letters or digits must give nullopt and not wrap round to a valid column, and the full-width
    // letter is no column letter.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"A1", 0},          {"Z9", 25},         {"AA10", 26},      {"AZ1", 51},       {"BA1", 52},
        {"XFD1", 16383},    {"xfd7", 16383},    {"A1048576", 0},   {"C007", 2},       {"XFE1", std::nullopt},
        {"1", std::nullopt},          {"$A$1", std::nullopt},        {" A1", std::nullopt},
        {"A", std::nullopt},          {"A0", std::nullopt},          {"A1048577", std::nullopt},
        {"ZZZZZZZZZZZZ1", std::nullopt}, {"AAAA1", std::nullopt},    {"A1B", std::nullopt},
        {"A99999999999", std::nullopt},  {"", std::nullopt},         {"Ａ1", std::nullopt},
    };
    for (const auto& [ref, column] : cases)
        EXPECT_EQ(db::columnOf(QString::fromUtf8(ref)), column) << ref;
}

namespace {

// Adds one compressed member to an open archive. A zip takes its members one after another, so
// each is closed before the next is opened.
void addMember(zipFile zip, const char* name, const QByteArray& data)
{
    zip_fileinfo info{};
    ASSERT_EQ(zipOpenNewFileInZip(zip, name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6), ZIP_OK);
    ASSERT_EQ(zipWriteInFileInZip(zip, data.constData(), unsigned(data.size())), ZIP_OK);
    ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
}

// The sheet is found in two steps: r:id names an entry of kRelsXml, whose Target is relative to
// the xl folder and so leads to xl/worksheets/sheet1.xml.
const char kWorkbookXml[] =
    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
// Shared by the hand-made workbooks below; each of them has to store its sheet under the member
// name that this Target gives.
const char kRelsXml[] =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>";

// A workbook of about a megabyte whose sheet inflates to a gigabyte: a megabyte of blanks as
// one deflate block that stands alone (so it can be repeated), a thousand times over.
void writeZipBomb(const QString& path)
{
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    addMember(zip, "xl/workbook.xml", kWorkbookXml);
    addMember(zip, "xl/_rels/workbook.xml.rels", kRelsXml);

    z_stream z{};
    // Negative window bits give raw deflate data without a zlib header, the form in which a zip
    // member is stored. That is needed because the finished bytes are later copied into the
    // archive unchanged.
    ASSERT_EQ(deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY), Z_OK);
    QByteArray out;
    uLong crc = crc32(0, nullptr, 0);
    uLong size = 0;
    // Compresses one piece and returns just the bytes produced. It also carries crc and size along
    // over the plain text, since the raw member is closed with both. The 1024 spare bytes leave
    // room for a small or incompressible piece in a single deflate call.
    const auto put = [&](const QByteArray& in, int flush) {
        crc = crc32(crc, reinterpret_cast<const Bytef*>(in.constData()), uInt(in.size()));
        size += uLong(in.size());
        QByteArray buf(in.size() + 1024, '\0');
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
        z.avail_in = uInt(in.size());
        z.next_out = reinterpret_cast<Bytef*>(buf.data());
        z.avail_out = uInt(buf.size());
        deflate(&z, flush);
        return buf.left(buf.size() - qsizetype(z.avail_out));
    };
    out += put("<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
               "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>",
               Z_FULL_FLUSH);
    const QByteArray blanks(1 << 20, ' ');
    // The checksum of one block on its own, started from 0, is what crc32_combine needs to append
    // that block without reading its million bytes again.
    const uLong blanksCrc = crc32(0, reinterpret_cast<const Bytef*>(blanks.constData()), uInt(blanks.size()));
    // The full flush before this call and the one within it end on byte boundaries and clear the
    // history, so the block refers to nothing before it and can be copied. This call has already
    // counted the block once in crc and size.
    const QByteArray block = put(blanks, Z_FULL_FLUSH);
    // Starts at 1 because put counted the first block: 1 + 1023 gives 1024 blocks of 1 MiB, or 1
    // GiB. The loop appends 1023 copies and the line after it the last one.
    for (int i = 1; i < 1024; ++i) {
        out += block;
        crc = crc32_combine(crc, blanksCrc, blanks.size());
        size += uLong(blanks.size());
    }
    out += block;
    // Must come after the loop, because put continues crc from its current value and the closing
    // tags follow all the blanks.
    out += put("</t></is></c></row></sheetData></worksheet>", Z_FINISH);
    deflateEnd(&z);

    zip_fileinfo info{};
    // The final 1 opens the member in raw mode: minizip stores the bytes as they are instead of
    // deflating them a second time.
    ASSERT_EQ(zipOpenNewFileInZip2(zip, "xl/worksheets/sheet1.xml", &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                   9, 1),
              ZIP_OK);
    ASSERT_EQ(zipWriteInFileInZip(zip, out.constData(), unsigned(out.size())), ZIP_OK);
    // In raw mode minizip cannot work out the plain size and checksum itself, so it takes them
    // from the running totals.
    ASSERT_EQ(zipCloseFileInZipRaw(zip, size, crc), ZIP_OK);
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

// Eleven sheets, all the one member whose only cell is in the last row: a few hundred bytes
// that claim over eleven million rows.
void writeManyLastRows(const QString& path)
{
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    QByteArray book = "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>";
    // arg replaces both %1 marks, so names and sheet ids differ while r:id stays rId1 for all.
    // Eleven sheets of 1048576 rows claim 11534336 rows, so a limit has to count across sheets and
    // not only within one.
    for (int i = 1; i <= 11; ++i)
        book += QStringLiteral("<sheet name=\"Sheet%1\" sheetId=\"%1\" r:id=\"rId1\"/>").arg(i).toUtf8();
    addMember(zip, "xl/workbook.xml", book + "</sheets></workbook>");
    addMember(zip, "xl/_rels/workbook.xml.rels", kRelsXml);
    addMember(zip, "xl/worksheets/sheet1.xml",
              "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
              "<row r=\"1048576\"><c r=\"A1048576\"><v>1</v></c></row></sheetData></worksheet>");
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

// Thousands of rows that each claim the last column.
void writeLastColumnSheet(const QString& path)
{
    lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Sheet1");
    // Only 2000 cells are stored, but rows filled up to column 16383 would take 2000 * 16384 =
    // 32768000 cells.
    for (lxw_row_t r = 0; r < 2000; ++r)
        worksheet_write_number(ws, r, 16383, 1, nullptr);
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
}

}  // namespace

// The files that broke the readers, the kinds of file their README adds and one that claims
// too many rows: each ends in the refusal with its reason, and nothing of it is imported.
TEST(Workbook, HostileFilesAreRefusedWithTheirReason)
{
    TestDatabase t;
    std::vector<std::pair<QString, const char16_t*>> files;
    const QDir cases(QStringLiteral(CORVANE_WORKBOOK_CASES));
    // Maps each stored case to a part of the message it must give, so a file refused for some
    // other reason fails the test.
    const std::map<QString, const char16_t*> reasons = {
        {QStringLiteral("crash-0ef08fc4dd.xlsx"), u"单元格位置无效"},
        {QStringLiteral("crash-9a36003e6d.xlsx"), u"单元格位置无效"},
        {QStringLiteral("crash-739c1024b8.xlsx"), u"单元格位置无效"},
        {QStringLiteral("crash-6f43f61cbf.xlsx"), u"行号超出范围"},
        {QStringLiteral("crash-6c990cde71.xls"), u"文件已损坏"},
        {QStringLiteral("crash-afe2c68dbb.xls"), u"文件已损坏"},
    };
    // Checked in both directions: a file without an entry stops here, and the size comparison
    // after the loop catches an entry whose file is gone.
    for (const QString& name : cases.entryList(QDir::Files)) {
        ASSERT_TRUE(reasons.contains(name)) << name.toStdString();
        files.emplace_back(cases.filePath(name), reasons.at(name));
    }
    ASSERT_EQ(files.size(), reasons.size());
    // The entry goes in first so that the writer can take its path from files.back(); the same
    // holds for the next two files.
    files.emplace_back(t.folder() + QStringLiteral("bomb.xlsx"), u"压缩比异常");
    writeZipBomb(files.back().first);
    files.emplace_back(t.folder() + QStringLiteral("wide.xlsx"), u"列太多");
    writeLastColumnSheet(files.back().first);
    files.emplace_back(t.folder() + QStringLiteral("rows.xlsx"), u"单元格太多");
    writeManyLastRows(files.back().first);

    for (const auto& [file, reason] : files) {
        SCOPED_TRACE(file.toStdString());
        t.dm().prepareExcelConnection(file);
        db::Dataset& q = t.dm().query(u"Q_Excel");
        // A try block is used in place of EXPECT_THROW because the message matters: a fixed
        // opening, then the reason for this file.
        try {
            t.dm().openQuery(q, QStringLiteral("select * from [Sheet1$]"));
            ADD_FAILURE() << "read";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.message().startsWith(u"无法读取Excel文件：")) << e.what();
            EXPECT_TRUE(e.message().contains(QString::fromUtf16(reason))) << e.what();
        }
        EXPECT_FALSE(t.dm().XLSConn.connected()) << "nothing imported";
        EXPECT_FALSE(q.active());
    }
}

// What freexl refused or lost: a text longer than one record holds, running over several
// CONTINUE records; and the values as the old reader gave them.
TEST(Workbook, ReadsLongTextsDatesAndBooleansOfXls)
{
    TestDatabase t;
    const QString file = t.folder() + QStringLiteral("long.xls");
    runPython(QStringLiteral(
                  "import sys, datetime, xlwt\n"
                  "wb = xlwt.Workbook(encoding='utf-8')\n"
                  "ws = wb.add_sheet('Sheet1')\n"
                  "for c, v in enumerate(['名称', '说明', '日期', '时间', '启用', '数量']): ws.write(0, c, v)\n"
                  "ws.write(1, 0, '滤膜')\n"
                  "ws.write(1, 1, ('μm级医用滤膜说明' * 2100) + '完')\n"
                  "ws.write(1, 2, datetime.date(2024, 8, 1), xlwt.easyxf(num_format_str='YYYY-MM-DD'))\n"
                  "ws.write(1, 3, datetime.datetime(2024, 8, 1, 13, 5, 9), xlwt.easyxf(num_format_str='yyyy-mm-dd hh:mm:ss'))\n"
                  "ws.write(1, 4, True)\n"
                  "ws.write(1, 5, 1001)\n"
                  "ws.write(2, 0, 'x' * 20000)\n"
                  "wb.save(sys.argv[1])\n"),
              file);
    const std::vector<db::Sheet> sheets = db::readWorkbook(file);
    ASSERT_EQ(sheets.size(), 1u);
    // Rows from readWorkbook include the headings as row 0, unlike the records of a query, so the
    // data starts at index 1.
    const auto& rows = sheets[0].rows;
    ASSERT_EQ(rows.size(), 3u);
    // Asserted before the cells are indexed, since a shorter row would be read past its end.
    ASSERT_EQ(rows[1].size(), 6u);
    const QString text = QStringLiteral("μm级医用滤膜说明").repeated(2100) + QStringLiteral("完");
    ASSERT_GT(text.size(), 16400);
    EXPECT_EQ(rows[1][1], text) << "the text runs over several records and stays whole";
    // A cell with only a date shows no time, while the next one keeps its time down to the second.
    EXPECT_EQ(rows[1][2], QStringLiteral("2024-08-01"));
    EXPECT_EQ(rows[1][3], QStringLiteral("2024-08-01 13:05:09"));
    EXPECT_EQ(rows[1][4], QStringLiteral("True"));
    EXPECT_EQ(rows[1][5], QStringLiteral("1001"));
    EXPECT_EQ(rows[2][0], QString(20000, u'x')) << "one byte per character, over records too";
}

// A number cell of the newer format shows as its style's number format says: a date, a date
// with its time, a time; the built-in formats by number and the file's own codes alike, in
// either date system. A style the file does not have leaves the plain number.
TEST(Workbook, ReadsDatesOfXlsx)
{
    TestDatabase t;
    const QString file = t.folder() + QStringLiteral("dates.xlsx");
    lxw_workbook* wb = workbook_new(QFile::encodeName(file).constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Sheet1");
    // The number format only decides whether a cell is a date, a date with time or a time. The
    // text has one fixed form for each: "yyyy/m/d h:mm:ss" still shows as 2026-03-01 13:05:09.
    lxw_format* date = workbook_add_format(wb);
    format_set_num_format(date, "yyyy-mm-dd");
    lxw_format* stamp = workbook_add_format(wb);
    format_set_num_format(stamp, "yyyy/m/d h:mm:ss");
    lxw_format* builtIn = workbook_add_format(wb);
    // Index 14 is a built-in date format, so the file carries no format code for it and the reader
    // must know the number.
    format_set_num_format_index(builtIn, 14);
    lxw_format* price = workbook_add_format(wb);
    format_set_num_format(price, "0.00");
    lxw_format* clock = workbook_add_format(wb);
    format_set_num_format(clock, "[h]:mm");
    lxw_datetime day = {2026, 3, 1, 0, 0, 0};
    lxw_datetime moment = {2026, 3, 1, 13, 5, 9};
    worksheet_write_string(ws, 0, 0, "有效期", nullptr);
    worksheet_write_datetime(ws, 1, 0, &day, date);
    worksheet_write_datetime(ws, 1, 1, &moment, stamp);
    worksheet_write_datetime(ws, 1, 2, &day, builtIn);
    worksheet_write_number(ws, 1, 3, 12.5, price);
    // Half a day is 12 hours, shown as "12:00:00" although the format has bracketed hours and no
    // seconds.
    worksheet_write_number(ws, 1, 4, 0.5, clock);
    // 46082 is the serial number of 2026-03-01, the same value as in the first cell; without a
    // date format it must stay a number.
    worksheet_write_number(ws, 1, 5, 46082, nullptr);
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    const std::vector<db::Sheet> sheets = db::readWorkbook(file);
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].rows[1], (std::vector<QString>{QStringLiteral("2026-03-01"), QStringLiteral("2026-03-01 13:05:09"),
                                                       QStringLiteral("2026-03-01"), QStringLiteral("12.5"),
                                                       QStringLiteral("12:00:00"), QStringLiteral("46082")}));

    // Written by hand: the 1904 date system, a style of cell styles that names no cell, and a
    // cell whose style index runs past the styles.
    const QString hand = t.folder() + QStringLiteral("1904.xlsx");
    zipFile zip = zipOpen64(QFile::encodeName(hand).constData(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    addMember(zip, "xl/workbook.xml",
              "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
              "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
              "<workbookPr date1904=\"1\"/><sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
    addMember(zip, "xl/_rels/workbook.xml.rels", kRelsXml);
    // A cell's s attribute counts within cellXfs only. If the entry of cellStyleXfs were counted
    // too, index 0 would be date format 14 and B1 would turn into a date.
    addMember(zip, "xl/styles.xml",
              "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
              "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"yyyy&quot;年&quot;m&quot;月&quot;d&quot;日&quot;\"/></numFmts>"
              "<cellStyleXfs count=\"1\"><xf numFmtId=\"14\"/></cellStyleXfs>"
              "<cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/></cellXfs></styleSheet>");
    // A1 is day 0 of the 1904 system, so 1904-01-01. C1 asks for style 9 where there are two and
    // D1 for a style that is no number; both keep their plain value.
    addMember(zip, "xl/worksheets/sheet1.xml",
              "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
              "<row r=\"1\"><c r=\"A1\" s=\"1\"><v>0</v></c><c r=\"B1\" s=\"0\"><v>3</v></c>"
              "<c r=\"C1\" s=\"9\"><v>4</v></c><c r=\"D1\" s=\"x\"><v>5</v></c></row></sheetData></worksheet>");
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
    const std::vector<db::Sheet> byHand = db::readWorkbook(hand);
    ASSERT_EQ(byHand.size(), 1u);
    EXPECT_EQ(byHand[0].rows[0], (std::vector<QString>{QStringLiteral("1904-01-01"), QStringLiteral("3"),
                                                       QStringLiteral("4"), QStringLiteral("5")}));
}
