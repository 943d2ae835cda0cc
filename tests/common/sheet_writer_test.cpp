/*
 * Writes small and very large tables as .xls and .xlsx files and reads them back with separate
 * readers, so that a mistake in the writer is not hidden by reading code that shares it. The
 * little SheetSource classes supply columns, a row count and cells on request, and their values
 * are computed from the row and column, so a test can work out what must come back. In a file the
 * captions take row 0, so source row r is found at r + 1. All files go into a temporary directory
 * that vanishes with its test.
 */
#include "common/sheet_writer.h"
#include "db/workbook.h"
#include "tests/support/sheet_cells.h"
#include "tests/support/xlsx_check.h"

#include <QTemporaryDir>
#include <freexl.h>
#include <gtest/gtest.h>

namespace {

// A few rows of each kind of cell, or many rows of numbers.
class TableSource : public common::SheetSource {
public:
    // The count is of data rows only; a written sheet has one more for the captions.
    explicit TableSource(int rows = 3) : rows_(rows) {}
    QList<common::SheetColumn> columns() const override
    {
        return {{QStringLiteral("商品编号")}, {QStringLiteral("商品名称")}, {QStringLiteral("预设售价"), QStringLiteral("0.00")},
                {QStringLiteral("禁用")}};
    }
    int rowCount() const override { return rows_; }
    common::SheetCell cell(int row, int column) const override
    {
        // Each column has its own kind of cell, and row 1 leaves the name empty. The numbers run
        // 0, 1.25, 2.5, and the booleans start with true and alternate.
        switch (column) {
        case 0: return common::SheetCell::ofText(QString::number(20000001 + row));
        case 1: return row == 1 ? common::SheetCell{} : common::SheetCell::ofText(QStringLiteral("一次性注射器“5ml”"));
        case 2: return common::SheetCell::ofNumber(row * 1.25);
        default: return common::SheetCell::ofBoolean(row % 2 == 0);
        }
    }

private:
    int rows_;
};

// Turns whole numbers, fractions and both kinds of text into one string form, so a test need not
// know how the value was stored. An unreadable cell gives a marker, so that it cannot pass for an
// empty one.
QString xlsText(const void* h, unsigned row, unsigned short col)
{
    FreeXL_CellValue v;
    if (freexl_get_cell_value(h, row, col, &v) != FREEXL_OK)
        return QStringLiteral("<error>");
    switch (v.type) {
    case FREEXL_CELL_INT: return QString::number(v.value.int_value);
    case FREEXL_CELL_DOUBLE: return QString::number(v.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT: return QString::fromUtf8(v.value.text_value);
    case FREEXL_CELL_NULL: return {};
    default: return QStringLiteral("<type %1>").arg(v.type);
    }
}

}  // namespace

TEST(SheetWriter, XlsxOpensInAnotherProgram)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("goods.xlsx"));
    common::writeSheetFile(path, TableSource(), QStringLiteral("商品"));
    const auto content = testing_support::readXlsx(path);
    ASSERT_TRUE(content.ok) << content.error.toStdString();
    EXPECT_EQ(content.sheetName, QStringLiteral("商品"));
    // Three data rows and the captions. An ASSERT, as the lines below index into the rows.
    ASSERT_EQ(content.rows.size(), 4);
    EXPECT_EQ(content.rows[0], (QStringList{QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("预设售价"),
                                            QStringLiteral("禁用")}));
    // The number comes back as its bare value 0; the column's format 0.00 affects only how it is
    // shown.
    EXPECT_EQ(content.rows[1], (QStringList{QStringLiteral("20000001"), QStringLiteral("一次性注射器“5ml”"), QStringLiteral("0"),
                                            QStringLiteral("True")}));
    EXPECT_EQ(content.rows[2], (QStringList{QStringLiteral("20000002"), QString(), QStringLiteral("1.25"), QStringLiteral("False")}));
}

TEST(SheetWriter, XlsReadsBackWithCellsAndSheets)
{
    QTemporaryDir dir;
    // The capital extension is deliberate: it must still select the .xls format, which the reader
    // below confirms by opening the file.
    const QString small = dir.filePath(QStringLiteral("goods.XLS"));
    common::writeSheetFile(small, TableSource(), QStringLiteral("商品"));
    const void* h = nullptr;
    ASSERT_EQ(freexl_open(small.toLocal8Bit().constData(), &h), FREEXL_OK);
    unsigned rows = 0;
    unsigned short cols = 0;
    // FreeXL reads dimensions and cells from the active sheet, so one has to be selected first.
    ASSERT_EQ(freexl_select_active_worksheet(h, 0), FREEXL_OK);
    ASSERT_EQ(freexl_worksheet_dimensions(h, &rows, &cols), FREEXL_OK);
    EXPECT_EQ(rows, 4u);
    EXPECT_EQ(cols, 4u);
    const char* name = nullptr;
    freexl_get_worksheet_name(h, 0, &name);
    EXPECT_EQ(QString::fromUtf8(name), QStringLiteral("商品"));
    EXPECT_EQ(xlsText(h, 0, 1), QStringLiteral("商品名称"));
    EXPECT_EQ(xlsText(h, 1, 0), QStringLiteral("20000001"));
    EXPECT_EQ(xlsText(h, 1, 1), QStringLiteral("一次性注射器“5ml”"));
    // File row 3 is source row 2, and 2 * 1.25 is 2.5.
    EXPECT_EQ(xlsText(h, 3, 2), QStringLiteral("2.5"));
    EXPECT_EQ(xlsText(h, 2, 1), QString());
    freexl_close(h);

    // Beyond one sheet's 65,536 rows the list goes on in a second sheet, and the file is
    // large enough to need the extra sectors that list its allocation table.
    const QString big = dir.filePath(QStringLiteral("big.xls"));
    common::writeXls(big, TableSource(100000));
    // The header of such a compound file has room for 109 allocation sectors. With 512-byte
    // sectors each one covers 64 KiB, together about 6.8 MiB, so a file above 7 MiB needs the
    // extra ones.
    ASSERT_GT(QFileInfo(big).size(), 7 * 1024 * 1024);
    ASSERT_EQ(freexl_open(big.toLocal8Bit().constData(), &h), FREEXL_OK);
    unsigned sheets = 0;
    freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &sheets);
    EXPECT_EQ(sheets, 2u);
    ASSERT_EQ(freexl_select_active_worksheet(h, 1), FREEXL_OK);
    ASSERT_EQ(freexl_worksheet_dimensions(h, &rows, &cols), FREEXL_OK);
    // The first sheet takes its captions and 65,535 data rows. That leaves 34,465 rows, and with
    // the repeated captions 34,466.
    EXPECT_EQ(rows, unsigned(100000 - 65535 + 1));
    EXPECT_EQ(xlsText(h, 0, 0), QStringLiteral("商品编号")) << "each sheet has the captions";
    // The last row of the second sheet must be source row 99999, so nothing was lost or repeated
    // at the break.
    EXPECT_EQ(xlsText(h, rows - 1, 0), QString::number(20000001 + 99999));
    freexl_close(h);
}

namespace {

// A second kind of sheet with other columns and formats than the first.
class NamesSource : public common::SheetSource {
public:
    QList<common::SheetColumn> columns() const override
    {
        return {{QStringLiteral("分店编号")}, {QStringLiteral("分店名称"), {}, 30, {true, 0xFF0000}}};
    }
    int rowCount() const override { return 1; }
    common::SheetCell cell(int, int column) const override
    {
        // The code 07 is text, and its leading zero would be lost if it were written as a number.
        return common::SheetCell::ofText(column == 0 ? QStringLiteral("07") : QStringLiteral("城东店"));
    }
};

}  // namespace

TEST(SheetWriter, SeveralNamedSheetsInOneWorkbookInBothFormats)
{
    QTemporaryDir dir;
    const TableSource goods;
    const NamesSource branch;
    for (const QString& file : {QStringLiteral("data.xls"), QStringLiteral("data.xlsx")}) {
        const QString path = dir.filePath(file);
        // The sheets are given as pointers, so both sources are named objects that outlive the
        // call. Their shapes differ, four columns against two, so mixed-up sheets would show.
        common::writeSheetFile(path, {{QStringLiteral("1"), &goods}, {QStringLiteral("5"), &branch}});
        const std::vector<db::Sheet> sheets = db::readWorkbook(path);
        ASSERT_EQ(sheets.size(), 2u) << file.toStdString();
        EXPECT_EQ(sheets[0].name, QStringLiteral("1"));
        EXPECT_EQ(sheets[1].name, QStringLiteral("5"));
        ASSERT_EQ(sheets[0].rows.size(), 4u);
        EXPECT_EQ(sheets[0].rows[0][2], QStringLiteral("预设售价"));
        EXPECT_EQ(sheets[0].rows[3][0], QStringLiteral("20000003"));
        EXPECT_EQ(sheets[0].rows[3][1], QStringLiteral("一次性注射器“5ml”"));
        ASSERT_EQ(sheets[1].rows.size(), 2u);
        EXPECT_EQ(sheets[1].rows[0], (std::vector<QString>{QStringLiteral("分店编号"), QStringLiteral("分店名称")}));
        EXPECT_EQ(sheets[1].rows[1], (std::vector<QString>{QStringLiteral("07"), QStringLiteral("城东店")}));
    }
}

namespace {

// Texts of many lengths: past one record of the .xls string table, and past what a cell holds.
class LongTexts : public common::SheetSource {
public:
    // The same row gives the same text each time, so the test can build its expectation again
    // instead of storing it. Rows 0 to 8 are valid.
    static QString text(int row)
    {
        // An .xls record holds 8224 bytes, and these texts need two bytes a character: 4200
        // characters take 8400 bytes and run into a second record, 8300 take 16,600 and run into a
        // third. 255 and 256 lie on either side of what one byte can count, and 40000 exceeds the
        // 32,767 a cell holds.
        static const QList<int> lengths{380, 4200, 8300, 255, 256, 32767, 40000, 1, 9000};
        QString s;
        while (s.size() < lengths[row])
            s += QStringLiteral("长文本 text %1 ").arg(row);
        return s.left(lengths[row]);
    }
    QList<common::SheetColumn> columns() const override { return {{QStringLiteral("备注")}}; }
    int rowCount() const override { return 9; }
    common::SheetCell cell(int row, int) const override { return common::SheetCell::ofText(text(row)); }
};

}  // namespace

TEST(SheetWriter, LongTextsComeBackWholeUpToWhatACellHolds)
{
    QTemporaryDir dir;
    for (const char* name : {"long.xlsx", "long.xls"}) {
        SCOPED_TRACE(name);
        const QString path = dir.filePath(QString::fromLatin1(name));
        common::writeSheetFile(path, LongTexts());
        const auto cells = testing_support::readSheetCells(path);
        // The skip leaves the whole test, so the other format is not tried either.
        if (!cells.missing.isEmpty())
            GTEST_SKIP() << cells.missing.toStdString() << " is not installed";
        ASSERT_TRUE(cells.error.isEmpty()) << cells.error.toStdString();
        ASSERT_EQ(cells.rows.size(), 10);
        // The prefix names the kind of cell, so a text stored as something else fails. Only the
        // text of 40000 characters is shortened by the cut to 32767; the others must come back
        // whole.
        for (int r = 0; r < 9; ++r)
            EXPECT_EQ(cells.rows[r + 1].value(0), QStringLiteral("text:") + LongTexts::text(r).left(32767)) << "row " << r;
    }
}

namespace {

// Captions in the default bold, in red, in a colour beyond the basic ones and plain.
class StyledCaptions : public common::SheetSource {
public:
    QList<common::SheetColumn> columns() const override
    {
        // The first caption gives no style and so gets the default, while the fourth switches bold
        // off explicitly. Red appears twice, so a colour that is used again must still reach the
        // second caption.
        return {{QStringLiteral("商品名称")},
                {QStringLiteral("盘点数量"), {}, 12, {true, 0xFF0000}},
                {QStringLiteral("商品编号"), {}, 12, {true, 0x336699}},
                {QStringLiteral("备注"), {}, 12, {false, {}}},
                {QStringLiteral("数量"), {}, 12, {true, 0xFF0000}}};
    }
    int rowCount() const override { return 1; }
    common::SheetCell cell(int, int column) const override { return common::SheetCell::ofNumber(column); }
};

}  // namespace

TEST(SheetWriter, CaptionsKeepTheirStyleInBothFormats)
{
    QTemporaryDir dir;
    for (const char* name : {"styled.xlsx", "styled.xls"}) {
        SCOPED_TRACE(name);
        const QString path = dir.filePath(QString::fromLatin1(name));
        common::writeSheetFile(path, StyledCaptions());
        const auto cells = testing_support::readSheetCells(path);
        if (!cells.missing.isEmpty())
            GTEST_SKIP() << cells.missing.toStdString() << " is not installed";
        ASSERT_TRUE(cells.error.isEmpty()) << cells.error.toStdString();
        EXPECT_EQ(cells.boldCaptions, (QList<bool>{true, true, true, false, true}));
        // An empty string stands for a caption without a colour of its own.
        EXPECT_EQ(cells.captionColours,
                  (QStringList{QString(), QStringLiteral("FF0000"), QStringLiteral("336699"), QString(),
                               QStringLiteral("FF0000")}));
        // Column 4 has a bold red caption, and the cell below it must still be the plain number 4.
        EXPECT_EQ(cells.rows.value(1).value(4), QStringLiteral("number:4.0")) << "the cells keep their own format";
    }
}
