/*
 * Checks the report engine from template to output. A template is written to XML and read back,
 * bracketed expressions and display formats are compared with expected strings, and layOut is
 * asked how rows and bands fall on pages without drawing anything. The PDF tests then deliver or
 * export a whole Report and read the file back through pdftotext or pdfinfo, while the preview
 * test drives the Qt print dialog. Tests that need a report build it from the template in
 * testing_support, so expected positions follow from its band heights and expected sums from
 * amounts running 1 to n.
 */
#include "report/engine/barcode.h"
#include "report/engine/output.h"
#include "report/engine/report.h"
#include "report/engine/template_xml.h"
#include "report/windows/printer_output.h"
#include "tests/report/line_report.h"
#include "tests/report/pdf_text.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace report;
using testing_support::band;
using testing_support::lineTemplate;
using testing_support::lines;
using testing_support::pdfPages;
using testing_support::text;

namespace {

// Both row indexes are inclusive, so rows 10 to 19 count as 10. A negative firstRow marks a page
// without rows, such as one holding just the summary, and counts as 0.
std::vector<size_t> rowsPerLaidPage(const Layout& l)
{
    std::vector<size_t> out;
    for (const LaidPage& p : l.pages)
        out.push_back(p.firstRow < 0 ? 0 : size_t(p.lastRow - p.firstRow + 1));
    return out;
}

}  // namespace

TEST(TemplateXml, SavesAndLoadsEveryPropertyWithoutLoss)
{
    Template t = lineTemplate(10);
    // The four margins and the two offsets all differ, so a pair swapped while saving or loading
    // shows up in the comparison. The offsets also cover a fraction and a negative number.
    t.page = PageSetup{QStringLiteral("roll80"), 80, 0, 2, 3, 4, 5, 1.5, -0.25};
    // The spaces around the title must survive the round trip. The second value is a null QString,
    // which compares equal to an empty one, so reading it back as empty text is enough.
    t.variables = {{QStringLiteral("title"), QStringLiteral(" 商品销售单 ")}, {QStringLiteral("empty"), QString()}};
    // 1.0 / 3 has no finite decimal form and so tests how precisely numbers are written. The text
    // mixes leading and doubled spaces, a newline and characters that XML has to escape.
    ReportObject styled = text(1.0 / 3, 20, QStringLiteral("  两个空格 & <尖括号> \"引号\" 'x'\n第二行"), QStringLiteral("date:yyyy年M月d日"));
    styled.name = QStringLiteral("Memo1");
    styled.fontFamily = QStringLiteral("Noto Serif CJK SC");
    styled.fontSize = 10.5;
    styled.bold = styled.italic = styled.underline = true;
    styled.hAlign = HAlign::Right;
    styled.vAlign = VAlign::Bottom;
    styled.wordWrap = true;
    styled.frame = Frame{true, false, true, true};
    styled.lineWidth = 0.35;
    styled.color = QColor(10, 20, 30);
    styled.fill = QColor(200, 200, 200, 128);
    ReportObject line;
    line.kind = ObjectKind::Line;
    line.width = 190;
    ReportObject rect;
    rect.kind = ObjectKind::Rect;
    rect.fill = QColor(Qt::yellow);
    ReportObject picture;
    picture.kind = ObjectKind::Picture;
    picture.text = QStringLiteral("../picture/[ds.\"g_sn\"].jpg");
    // The length is given because the data contains a zero byte; without it QByteArray would stop
    // there and lose the last two bytes.
    picture.image = QByteArray("\x89PNG\r\n\x1a\n\0\1", 10);
    picture.keepAspect = false;
    ReportObject code;
    code.kind = ObjectKind::Barcode;
    code.symbology = QStringLiteral("ean13");
    code.showText = false;
    code.text = QStringLiteral("[ds.\"g_sptm\"]");
    Band labels = band(BandKind::PageHeader, 30, {styled, line, rect, picture, code});
    labels.columns = 3;
    labels.columnGap = 2.5;
    t.bands.push_back(labels);

    const QString xml = templateToXml(t);
    Template back;
    QString error;
    ASSERT_TRUE(templateFromXml(xml, back, &error)) << error.toStdString();
    EXPECT_EQ(back, t);
    // Writing the loaded template again must give identical text, so saving an unchanged template
    // does not alter it.
    EXPECT_EQ(templateToXml(back), xml);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.fr3"));
    ASSERT_TRUE(saveTemplateFile(file, t));
    // The same template now goes through a file and Report::load, which also has to make the
    // template's variables available through variable().
    Report r;
    ASSERT_TRUE(r.load(file));
    EXPECT_EQ(r.layout(), t);
    EXPECT_EQ(r.variable(QStringLiteral("title")), QStringLiteral(" 商品销售单 "));
}

TEST(TemplateXml, MissingOrForeignFilesLeaveTheReportEmpty)
{
    QTemporaryDir dir;
    Report r;
    // The report starts with a layout so that isEmpty() below proves a failed load discards the
    // old one instead of keeping it.
    r.setLayout(lineTemplate());
    QString error;
    EXPECT_FALSE(r.load(dir.filePath(QStringLiteral("none.fr3")), &error));
    EXPECT_TRUE(r.isEmpty());
    EXPECT_TRUE(error.contains(QStringLiteral("none.fr3")));

    Template t;
    // The first text is well formed but has another root element; the second has the right root
    // but breaks off inside a band. Both must be refused.
    EXPECT_FALSE(templateFromXml(QStringLiteral("<TfrxReport Version=\"4\"/>"), t, &error));
    EXPECT_FALSE(templateFromXml(QStringLiteral("<report><band kind=\"masterData\"><text>"), t, &error));
}

TEST(Expressions, ExpandVariablesFieldsSumsAndFormats)
{
    Report r;
    r.setLayout(lineTemplate());
    r.setVariable(QStringLiteral("khName"), QStringLiteral("O'Brien [诊所]"));
    r.setVariable(QStringLiteral("je"), QStringLiteral("1234.5"));
    const TableRows rows = lines(3);
    r.setDataset(QStringLiteral("ds"), &rows);
    // Name lookup ignores case and surrounding spaces. 1234.5 with no decimals gives 1235, where
    // rounding half to even would give 1234. Brackets that hold no known form, like [1+2], and a
    // lone opening bracket stay as written.
    struct Case {
        const char* text;
        const char* format;
        const char* out;
    } cases[] = {
        {"客户：[khName]", "", "客户：O'Brien [诊所]"},   // a variable's text is not evaluated again
        {"[ KHNAME ]", "", "O'Brien [诊所]"},
        {"[je]", "number:#,0.00", "1,234.50"},
        {"[je]", "number:0", "1235"},
        {"[nosuch]|", "", "|"},
        {"[ds.\"g_name\"]", "", "医用口罩1"},
        {"[ds.\"nofield\"]", "", ""},
        {"[other.\"g_name\"]", "", "[other.\"g_name\"]"},
        {"[SUM(ds.\"je\")]", "number:0.00", "6.00"},
        {"[sum(ds.\"je\")]", "", "6"},
        {"[1+2] [", "", "[1+2] ["},
        {"第[PAGE#]/[TOTALPAGES#]页", "", "第1/1页"},
    };
    // The report's own scope is exercised through the PDF tests; this one reads the first row.
    struct Scope : ExpressionScope {
        const Report& r;
        explicit Scope(const Report& rep) : r(rep) {}
        // Returning true even for a name the report lacks makes [nosuch] expand to nothing, so
        // just the bar after it remains.
        bool variable(const QString& n, QString& v) const override { v = r.variable(n); return true; }
        bool field(const QString& d, const QString& f, QString& v) const override
        {
            const RowSource* s = r.dataset(d);
            // False means the dataset itself is unknown, and the expression then stays in the text
            // as typed. A known dataset without the column takes the other path below: it returns
            // true with an empty value.
            if (!s) return false;
            const int c = s->fieldIndex(f);
            v = c < 0 ? QString() : s->text(0, c);
            return true;
        }
        bool sum(const QString& d, const QString& f, double& v) const override
        {
            const RowSource* s = r.dataset(d);
            if (!s) return false;
            v = 0;
            // The three rows hold 1, 2 and 3, so the sum is 6; it prints as 6.00 with the number
            // format and as plain 6 without one.
            for (int i = 0; i < s->rowCount(); ++i) v += s->text(i, s->fieldIndex(f)).toDouble();
            return true;
        }
        QString builtIn(const QString& n) const override
        {
            return n == u"PAGE#" || n == u"TOTALPAGES#" ? QStringLiteral("1") : QString();
        }
    } scope(r);
    for (const Case& c : cases)
        EXPECT_EQ(expandText(QString::fromUtf8(c.text), scope, QString::fromUtf8(c.format), {}), QString::fromUtf8(c.out)) << c.text;
}

TEST(Expressions, DisplayFormats)
{
    // A second section after the semicolon formats negatives and supplies its own sign, so -3.5
    // becomes (3.50). An empty third section blanks out zero. Values that do not parse, such as
    // abc or the incomplete date 2022-8, come back unchanged.
    struct Case {
        const char* value;
        const char* format;
        const char* out;
    } cases[] = {
        {"1234567.891", "number:#,0.00", "1,234,567.89"}, {"-3.5", "number:0.00", "-3.50"},
        {"-3.5", "number:0.00;(0.00)", "(3.50)"},        {"0", "number:#.##;-#.##;", ""},
        {"0.5", "number:#.00", ".50"},                    {"12.3", "number:￥0.00元", "￥12.30元"},
        {"", "number:0.00", ""},                          {"abc", "number:0.00", "abc"},
        {"2022-08-28", "date:yyyy年M月d日", "2022年8月28日"}, {"2022-8", "date:yyyy年", "2022-8"},
        {"1.5", "", "1.5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatValue(QString::fromUtf8(c.value), QString::fromUtf8(c.format), {}), QString::fromUtf8(c.out))
            << c.value << " " << c.format;
}

TEST(Layout, PagesByRowsPerPageBySpaceAndForTheSummary)
{
    // 23 rows at 10 a page: 10, 10, 3; the summary follows the last rows.
    const Template ten = lineTemplate(10);
    // With no row limit in the template, pages break where the space runs out.
    const Template plain = lineTemplate();
    Layout l = layOut(ten, 23);
    EXPECT_EQ(rowsPerLaidPage(l), (std::vector<size_t>{10, 10, 3}));
    // The report's own setting overrides the template's.
    l = layOut(ten, 23, 20);
    EXPECT_EQ(rowsPerLaidPage(l), (std::vector<size_t>{20, 3}));

    // By space: 277 mm printable, title 12 + header 7 on the first page, footer 8.
    l = layOut(plain, 100);
    ASSERT_GE(l.pages.size(), 3u);
    // Integer division drops the partial row: 250 / 6 gives 41 rows on the first page. Later pages
    // lack the title, so 262 / 6 gives 43, and 100 rows leave 16 for the third page.
    EXPECT_EQ(rowsPerLaidPage(l)[0], size_t((277 - 12 - 7 - 8) / 6));
    EXPECT_EQ(rowsPerLaidPage(l)[1], size_t((277 - 7 - 8) / 6));
    for (const LaidPage& p : l.pages) {
        EXPECT_EQ(p.bands.back().band->kind, BandKind::PageFooter);
        // Band positions count from the top margin, not the paper edge. The footer stays at 269 mm
        // even on the last page, where the rows end far above it.
        EXPECT_DOUBLE_EQ(p.bands.back().y, 277 - 8);
    }
    EXPECT_EQ(l.pages.front().bands.front().band->kind, BandKind::ReportTitle);
    EXPECT_NE(l.pages[1].bands.front().band->kind, BandKind::ReportTitle);

    // A page filled to the last row puts the summary on a page of its own.
    const int fits = (277 - 12 - 7 - 8) / 6;
    // 41 rows end at 12 + 7 + 246 = 265 mm and the footer begins at 269, which leaves 4 mm for a
    // summary that needs 8.
    l = layOut(plain, fits);
    ASSERT_EQ(l.pages.size(), 2u);
    EXPECT_EQ(l.pages[1].firstRow, -1);
    // The two bands are the summary and the page footer; the column header is not repeated on a
    // page without rows.
    ASSERT_EQ(l.pages[1].bands.size(), 2u);
    EXPECT_EQ(l.pages[1].bands[0].band->kind, BandKind::Summary);

    // The column footer closes every page's rows, before the summary of the last page.
    Template footed = lineTemplate(10);
    // The band is appended after the page footer, yet it must be placed before it: the kind of a
    // band decides its position, not its order in the template.
    footed.bands.push_back(band(BandKind::ColumnFooter, 6, {}));
    l = layOut(footed, 13);
    ASSERT_EQ(l.pages.size(), 2u);
    // Leaves out the data bands so that the order of the others can be compared whatever the
    // number of rows.
    auto kinds = [](const LaidPage& p) {
        std::vector<BandKind> k;
        for (const PlacedBand& b : p.bands)
            if (b.band->kind != BandKind::MasterData)
                k.push_back(b.band->kind);
        return k;
    };
    EXPECT_EQ(kinds(l.pages[0]), (std::vector<BandKind>{BandKind::ReportTitle, BandKind::ColumnHeader, BandKind::ColumnFooter,
                                                        BandKind::PageFooter}));
    EXPECT_EQ(kinds(l.pages[1]), (std::vector<BandKind>{BandKind::ColumnHeader, BandKind::ColumnFooter, BandKind::Summary,
                                                        BandKind::PageFooter}));
    // Index 4 follows the column header and the three remaining rows.
    EXPECT_DOUBLE_EQ(l.pages[1].bands[4].y, 7 + 3 * 6);   // the column footer right under the rows

    // No rows: one page with the title, headers and summary.
    l = layOut(plain, 0);
    ASSERT_EQ(l.pages.size(), 1u);
    EXPECT_EQ(l.pages[0].bands.size(), 4u);

    // A receipt roll is one page as long as its content.
    Template roll = lineTemplate();
    // A height of 0 makes the page as long as its content. The sum below is top margin, title,
    // header, 50 rows, summary, footer and bottom margin, 339 mm in all.
    roll.page = PageSetup{QStringLiteral("roll58"), 58, 0, 2, 2, 2, 2, 0, 0};
    l = layOut(roll, 50);
    ASSERT_EQ(l.pages.size(), 1u);
    EXPECT_DOUBLE_EQ(l.pageHeight, 2 + 12 + 7 + 50 * 6 + 8 + 8 + 2);

    // Labels three across, two rows of them a page.
    Template labels = lineTemplate(6);
    // The limit of 6 counts labels, not rows of labels, so three columns give two rows a page and
    // the seventh label starts a new one.
    labels.band(BandKind::MasterData)->columns = 3;
    labels.band(BandKind::MasterData)->columnGap = 5;
    l = layOut(labels, 7);
    EXPECT_EQ(rowsPerLaidPage(l), (std::vector<size_t>{6, 1}));
    const auto& b = l.pages[0].bands;
    // Two gaps of 5 mm leave 180 of the 190 mm, so each label is 60 wide and the second starts at
    // 65.
    EXPECT_DOUBLE_EQ(b[3].x, (190 - 10) / 3.0 + 5);   // title, header, first label, second
    EXPECT_DOUBLE_EQ(b[3].y, b[2].y);
}

TEST(Pdf, PrintsChineseTextPagesAndSums)
{
    QTemporaryDir dir;
    Report r;
    r.setLayout(lineTemplate(10));
    r.setVariable(QStringLiteral("comName"), QStringLiteral("康宁医疗器械有限公司"));
    const TableRows rows = lines(23);
    r.setDataset(QStringLiteral("ds"), &rows);
    const QString file = dir.filePath(QStringLiteral("a.pdf"));
    PdfOutput out(file);
    QString error;
    ASSERT_TRUE(out.deliver(r, &error)) << error.toStdString();

    const QStringList pages = pdfPages(file);
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("康宁医疗器械有限公司商品销售单")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("医用口罩10")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("医用口罩11")));
    // The page footer and the summary contain the same SUM expression. In the footer it covers the
    // rows of its own page, in the summary the whole dataset, hence 55 here and 276 on the last
    // page.
    EXPECT_TRUE(pages[0].contains(QStringLiteral("本页小计：55")));        // 1 + ... + 10
    EXPECT_TRUE(pages[1].contains(QStringLiteral("第2页 共3页")));
    EXPECT_FALSE(pages[1].contains(QStringLiteral("康宁医疗器械有限公司")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("合计：276.00")));        // 1 + ... + 23
    EXPECT_TRUE(pages[2].contains(QStringLiteral("23.00")));
}

// How long it takes is bench/report_bench's figure.
TEST(Pdf, AThousandLinesFillEveryPageAndEndWithTheTotal)
{
    QTemporaryDir dir;
    Report r;
    r.setLayout(lineTemplate());
    const TableRows rows = lines(1000);
    r.setDataset(QStringLiteral("ds"), &rows);
    ASSERT_TRUE(r.exportPdf(dir.filePath(QStringLiteral("big.pdf"))));
    const QStringList pages = pdfPages(dir.filePath(QStringLiteral("big.pdf")));
    // The exported file must have as many pages as prepare() lays out, so page totals taken from
    // the layout match the paper.
    EXPECT_EQ(pages.size(), int(r.prepare().pages.size()));
    EXPECT_TRUE(pages.back().contains(QStringLiteral("合计：500,500.00")));
}

TEST(Barcode, DrawsBarsAndRefusesDataItCannotEncode)
{
    QImage image(400, 200, QImage::Format_RGB32);
    // A new QImage has undefined pixels, and the count of dark ones below needs a white ground.
    image.fill(Qt::white);
    QPainter p(&image);
    EXPECT_TRUE(drawBarcode(p, QRectF(10, 10, 380, 180), QStringLiteral("code128"), QStringLiteral("6901234567892"), true,
                            QFont(QStringLiteral("Noto Sans CJK SC"), 8), Qt::black));
    EXPECT_TRUE(drawBarcode(p, QRectF(0, 0, 50, 50), QStringLiteral("qr"), QStringLiteral("二维码"), false, QFont(), Qt::black));
    // Three refusals: letters in a digits-only symbology, an unknown symbology and empty data.
    // Each must return false.
    EXPECT_FALSE(drawBarcode(p, QRectF(0, 0, 50, 50), QStringLiteral("ean13"), QStringLiteral("ABC"), false, QFont(), Qt::black));
    EXPECT_FALSE(drawBarcode(p, QRectF(0, 0, 50, 50), QStringLiteral("nosuch"), QStringLiteral("1"), false, QFont(), Qt::black));
    EXPECT_FALSE(drawBarcode(p, QRectF(0, 0, 50, 50), QStringLiteral("code128"), QString(), false, QFont(), Qt::black));
    p.end();
    // Counts dark pixels along one line through the code128 bars. Row 60 lies below the 50 pixel
    // square used by the other calls, so they cannot add to it. The bounds rule out both a blank
    // area and a solid block across the 380 pixels.
    int dark = 0;
    for (int x = 10; x < 390; ++x)
        dark += qGray(image.pixel(x, 60)) < 128;
    EXPECT_GT(dark, 50);
    EXPECT_LT(dark, 330);
}

TEST(PrinterOutput, PreviewsEveryPageAndRefusesAnUnknownPrinter)
{
    Report r;
    r.setLayout(lineTemplate(10));
    const TableRows rows = lines(23);
    r.setDataset(QStringLiteral("ds"), &rows);
    QPrinter printer(QPrinter::HighResolution);
    auto dialog = makePreviewDialog(r, printer);
    auto* preview = dialog->findChild<QPrintPreviewWidget*>();
    ASSERT_NE(preview, nullptr);
    // The preview is generated here, so the page count is meaningful only after this call. 23 rows
    // at 10 a page make 3.
    preview->updatePreview();
    EXPECT_EQ(preview->pageCount(), 3);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("测试单"));
    EXPECT_NEAR(printer.pageLayout().fullRect(QPageLayout::Millimeter).width(), 210, 0.5);
    // It opens with its tool bar whole, inside the screen, and the page fitted in.
    dialog->show();
    // Measured after show(), because frameGeometry() includes the window frame only once the
    // window system has added it.
    const QRect room = dialog->screen()->availableGeometry();
    EXPECT_LE(dialog->frameGeometry().width(), room.width());
    EXPECT_LE(dialog->frameGeometry().height(), room.height());
    // A tool bar narrower than its size hint would move buttons into an overflow menu.
    for (const QToolBar* bar : dialog->findChildren<QToolBar*>())
        EXPECT_GE(bar->width(), bar->sizeHint().width());
    EXPECT_EQ(preview->zoomMode(), QPrintPreviewWidget::FitInView);
    EXPECT_GT(preview->zoomFactor(), 0.1);
    dialog->hide();

    PrinterOutput out(QStringLiteral("没有这台打印机"), 2);
    QString error;
    // The name must match an installed printer; otherwise delivery fails and the message repeats
    // the name that was asked for.
    EXPECT_FALSE(out.deliver(r, &error));
    EXPECT_EQ(error, QStringLiteral("找不到打印机：没有这台打印机"));
}

TEST(Pdf, WidePapersPrintInLandscape)
{
    // The continuous forms of dot-matrix printers are wider than they are tall.
    Template t = lineTemplate();
    t.page = PageSetup{QString(), 241, 140, 5, 5, 5, 5, 0, 0};
    Report r;
    r.setLayout(t);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("wide.pdf"));
    ASSERT_TRUE(r.exportPdf(file));
    QProcess info;
    info.start(QStringLiteral("/usr/bin/pdfinfo"), {file});
    info.waitForFinished(30000);
    // 241 / 25.4 * 72 is 683.1 and 140 / 25.4 * 72 is 396.9. A page turned to portrait would
    // report the two numbers the other way round. If pdfinfo cannot be started the output is empty
    // and the check fails.
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    // 241 x 140 mm in whole points, wide side across.
    EXPECT_TRUE(out.contains(QStringLiteral("683 x 397 pts"))) << out.toStdString();
}
