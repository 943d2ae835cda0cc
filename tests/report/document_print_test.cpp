/*
 * Prints purchase, sale, stock and till documents to a PDF and checks the text read back from its
 * pages. Three ways in are exercised: printDocument returns a result with a message,
 * printStoredDocument also talks to the operator through messages and the style dialog, and
 * showPosDocReport reads the till's own tables. Each test builds its own Printing object, fills
 * the tables and the run state it needs, prints, then looks at the page texts and often at the
 * log. The last test leaves printing aside: it sends the template files through XML and back and
 * checks which dataset their data band reads.
 */
#include "common/printing/document_print.h"
#include "ui/printing/document_print_window.h"
#include "ui/printing/print_style_dialog.h"
#include "report/engine/template_xml.h"
#include "tests/common/print_fixture.h"
#include "tests/report/pdf_text.h"
#include "ui/messages.h"

#include <QApplication>
#include <QDir>
#include <QHash>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace common;
using testing_support::insertRow;
using testing_support::pdfPages;
using testing_support::PrintFixture;

namespace {

// A program folder with the shipped templates in report/.
class Printing : public PrintFixture {
public:
    // The folder name is joined to the file name without a separator, so it has to end in one
    // already.
    Printing()
    {
        shipTemplates(QStringLiteral(CORVANE_TEMPLATE_DIR));
        pdf = database().folder() + QStringLiteral("out.pdf");
    }

    // Prints one document and hands back the text of each page. It returns a value, so it can only
    // use EXPECT, because gtest's ASSERT macros need a void function. After a failed print it
    // still reads whatever lies at the path, so callers check the page count before they index a
    // page.
    QStringList print(const QString& no, const QString& kind)
    {
        report::PdfOutput out(pdf);
        const PrintResult r = printDocument(dm(), state, no, kind, out);
        EXPECT_TRUE(r.ok()) << r.message.toStdString();
        // The pages are read while `out` still exists, so the PDF has to be complete once
        // printDocument returns, not only when the output object is destroyed.
        return pdfPages(pdf);
    }

    // The single target path of a test; later prints in the same test go to the same file.
    QString pdf;
};

}  // namespace

TEST(DocumentPrint, ASaleFillsWholePagesWithItsHeaderLinesAndTotals)
{
    Printing p;
    const QString no = QStringLiteral("XS22082810001");
    p.saleWithLines(no, 23);
    // The amount due equals the sum of the lines: the totals in these tests fit line amounts
    // running 1, 2, 3 and so on, and 23 × 24 / 2 = 276. The amount received differs on purpose, so
    // that the two sums in words can be told apart on the page. There is no where clause, which is
    // enough with one sale in the table.
    p.dm().execSql(QStringLiteral("update jxc_lsxsd set ls_yfje = 276, ls_sfje = 200.05"));
    // Ten rows to a page put 23 lines on pages of 10, 10 and 3, hence the three pages expected
    // below.
    p.state.saleFixedPrintRows = 10;

    const QStringList pages = p.print(no, QStringLiteral("spxs"));
    ASSERT_EQ(pages.size(), 3);
    for (const QString& page : pages) {
        EXPECT_TRUE(page.contains(QStringLiteral("康宁医疗器械有限公司")));
        EXPECT_TRUE(page.contains(QStringLiteral("O'Neil 康复诊所")));   // the apostrophe as it is
        EXPECT_TRUE(page.contains(no));
    }
    EXPECT_TRUE(pages[0].contains(QStringLiteral("医用口罩")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("第2页 共3页")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("276.00")));                    // the sum of the line amounts
    EXPECT_TRUE(pages[2].contains(QStringLiteral("贰佰柒拾陆元整")));
    // 200.05 has fen but no jiao, so the words carry a 零 before the fen and drop the closing 整
    // that the round 276 has.
    EXPECT_TRUE(pages[2].contains(QStringLiteral("贰佰元零伍分")));
    // The totals belong to the last page alone; a page in the middle must not show them.
    EXPECT_FALSE(pages[1].contains(QStringLiteral("贰佰柒拾陆元整")));
    // One log entry for the whole print, not one per page.
    EXPECT_EQ(p.logTexts(), QStringList{QStringLiteral("打印商品销售单")});
    // The query behind the lines must be closed again after printing.
    EXPECT_FALSE(p.dm().query(u"Q_GoodsPrin").active());
}

TEST(DocumentPrint, EveryKindPrintsFromItsTemplate)
{
    Printing p;
    auto& dm = p.dm();
    // One row per kind: the header and line tables, the column in each that holds the document
    // number, and the title the page must show. The receipt keeps its number in j_sn, the others
    // in gl_djh, which is why the column names are part of the table.
    const struct {
        const char* kind;
        const char* header;
        const char* number;
        const char* lines;
        const char* lineNumber;
        // The only column with Chinese text, so it is read as UTF-8 below while the others go
        // through Latin-1.
        const char* title;
    } kinds[] = {
        {"cgjh", "jxc_jhd", "j_sn", "jxc_jhsp", "j_sn", "采购进货单"},
        {"cgth", "jxc_thd", "gl_djh", "jxc_thsp", "gl_djh", "采购退货单"},
        {"cgd", "jxc_cgd", "gl_djh", "jxc_cgsp", "gl_djh", "采购订单"},
        {"spxs", "jxc_lsxsd", "gl_djh", "jxc_lsxssp", "gl_djh", "商品销售单"},
        {"xsth", "jxc_xsthd", "gl_djh", "jxc_xsthsp", "gl_djh", "销售退货单"},
        {"spdd", "jxc_xsd", "gl_djh", "jxc_xssp", "gl_djh", "销售订单"},
        {"kcdb", "jxc_kcdbd", "gl_djh", "jxc_dbsp", "gl_djh", "库存调拨单"},
        {"spcf", "jxc_cfd", "gl_djh", "jxc_cfsp", "gl_djh", "商品拆分单"},
        {"spkb", "jxc_kbd", "gl_djh", "jxc_kbsp", "gl_djh", "商品捆绑单"},
        {"spbs", "jxc_bsd", "gl_djh", "jxc_bssp", "gl_djh", "商品报损单"},
        {"spby", "jxc_byd", "gl_djh", "jxc_bysp", "gl_djh", "商品报溢单"},
        {"kcpd", "jxc_kcpd", "gl_djh", "jxc_kcpdsp", "gl_djh", "库存盘点单"},
        {"khjh", "jxc_khjh", "gl_djh", "jxc_khjhsp", "gl_djh", "借货单"},
    };
    // All kinds are printed twice, with both price rights and with neither: missing rights must
    // not stop a document from printing or take away its title, goods name or number.
    for (bool rights : {true, false}) {
        p.state.canSeeCostPrice = p.state.canSeeSalePrice = rights;
        for (const auto& k : kinds) {
            const QString no = QStringLiteral("NO-") + QLatin1String(k.kind);
            // Emptying both tables lets the second pass insert the same numbers again and leaves
            // one document with one line in each.
            dm.execSql(QStringLiteral("delete from %1").arg(QLatin1String(k.header)));
            dm.execSql(QStringLiteral("delete from %1").arg(QLatin1String(k.lines)));
            // Only the number is filled in, so this also shows that a document without party, date
            // or amounts still prints.
            dm.execSql(QStringLiteral("insert into %1 (%2) values (?)").arg(QLatin1String(k.header), QLatin1String(k.number)), {no});
            dm.execSql(QStringLiteral("insert into %1 (%2, g_sn) values (?, 'P002')").arg(QLatin1String(k.lines), QLatin1String(k.lineNumber)), {no});
        }
        // Runs after the inserts, since the rows it changes must exist, and before the loop that
        // prints them.
        dm.execSql(QStringLiteral("update jxc_lsxssp set ls_dzl = 1"));
        dm.execSql(QStringLiteral("update jxc_xssp set ls_dzl = 1"));
        for (const auto& k : kinds) {
            const QStringList pages = p.print(QStringLiteral("NO-") + QLatin1String(k.kind), QString::fromLatin1(k.kind));
            ASSERT_EQ(pages.size(), 1) << k.kind;
            EXPECT_TRUE(pages[0].contains(QString::fromUtf8(k.title))) << k.kind;
            EXPECT_TRUE(pages[0].contains(QStringLiteral("体温计"))) << k.kind;
            EXPECT_TRUE(pages[0].contains(QStringLiteral("NO-") + QLatin1String(k.kind))) << k.kind;
        }
    }
    // 13 kinds in two passes give 26 entries, so each print is logged once whatever the rights
    // are.
    EXPECT_EQ(p.logTexts().size(), 26);
}

// How long it takes is bench/report_bench's figure.
TEST(DocumentPrint, AThousandLinesFillThePagesAndEndWithTheTotal)
{
    Printing p;
    p.saleWithLines(QStringLiteral("XS22082810001"), 1000);
    const QStringList pages = p.print(QStringLiteral("XS22082810001"), QStringLiteral("spxs"));
    EXPECT_GT(pages.size(), 20);
    // 1000 × 1001 / 2 = 500500, printed with a thousands separator.
    EXPECT_TRUE(pages.back().contains(QStringLiteral("500,500.00")));
}

TEST(DocumentPrint, AMissingTemplateSaysSoAndPrintsNothing)
{
    Printing p;
    // Takes the place of the message boxes, so the test can read what was said instead of waiting
    // for a click.
    ui::ScriptedMessages messages;
    p.sale(QStringLiteral("XS22082810001"), {{"P001", 1, 2.5}});
    // The template is removed from the test database's report folder, not from the folder the
    // templates ship from.
    QFile::remove(p.database().folder() + QStringLiteral("report/spxs.fr3"));
    report::PdfOutput out(p.pdf);
    EXPECT_FALSE(printing::printStoredDocument(p.dm(), p.state, QStringLiteral("XS22082810001"), QStringLiteral("spxs"), out));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].title, QString::fromUtf16(ui::kNoticeTitle));
    EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("报表模板文件不存在：")));
    EXPECT_TRUE(messages.shown[0].text.endsWith(QStringLiteral("spxs.fr3")));
    // Creating the PdfOutput above must not create the file; a failed print leaves nothing at the
    // path.
    EXPECT_FALSE(QFile::exists(p.pdf));
    EXPECT_TRUE(p.logTexts().isEmpty());

    QFile broken(p.database().folder() + QStringLiteral("report/spxs.fr3"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // Well-formed XML that still is no usable template, so it gets a different message from the
    // missing file.
    broken.write("<TfrxReport/>");
    // Closed before printing, so that the buffered text is on disk when the template is loaded.
    broken.close();
    EXPECT_FALSE(printing::printStoredDocument(p.dm(), p.state, QStringLiteral("XS22082810001"), QStringLiteral("spxs"), out));
    EXPECT_EQ(messages.lastText(), QStringLiteral("不是报表模板"));
    EXPECT_TRUE(p.logTexts().isEmpty());
}

TEST(DocumentPrint, TheChosenStylePrintsAndHolds)
{
    Printing p;
    p.sale(QStringLiteral("XS22082810001"), {{"P001", 1, 2.5}});
    p.state.askSalesPrintStyle = true;
    p.state.saleTemplate = QStringLiteral("spxs.fr3");
    // Queued before the print call, because that call blocks in the modal dialog; the dialog's own
    // event loop then runs this. An ASSERT in here leaves only the lambda, not the test.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<printing::TF_PrinSele*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->rPrin1->isChecked());
        dialog->rPrin2->click();   // 销售单(不含售价)
        // Escape closes the dialog but does not call off the print: the style was taken over at
        // the click, and the document prints with it.
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    report::PdfOutput out(p.pdf);
    ASSERT_TRUE(printing::printStoredDocument(p.dm(), p.state, QStringLiteral("XS22082810001"), QStringLiteral("spxs"), out));
    EXPECT_EQ(p.state.saleTemplate, QStringLiteral("spxs4.fr3"));
    EXPECT_FALSE(pdfPages(p.pdf).join(QString()).contains(QStringLiteral("合计金额")));

    // Without the question the second print uses the template the dialog left in the run state, so
    // the totals stay absent.
    p.state.askSalesPrintStyle = false;
    ASSERT_TRUE(printing::printStoredDocument(p.dm(), p.state, QStringLiteral("XS22082810001"), QStringLiteral("spxs"), out));
    EXPECT_FALSE(pdfPages(p.pdf).join(QString()).contains(QStringLiteral("合计金额")));
}

TEST(DocumentPrint, TheStyleDialogShowsTheCurrentChoice)
{
    // Both dialogs below work on this one state and write the chosen template straight into it.
    RunState s;
    s.saleTemplate = QStringLiteral("spxs3.fr3");   // merged batches: no style of the dialog
    printing::TF_PrinSele sale(s, QStringLiteral("spxs"));
    sale.show();
    EXPECT_EQ(sale.windowTitle(), QStringLiteral("选择打印单据样式"));
    EXPECT_FALSE(sale.rPrin1->isChecked() || sale.rPrin2->isChecked() || sale.rPrin3->isChecked());
    EXPECT_EQ(sale.rPrin3->text(), QStringLiteral("销售单(含零售价)"));
    // F5 closes the dialog too. With no style chosen, the template it did not recognise stays set.
    QTest::keyClick(&sale, Qt::Key_F5);
    EXPECT_FALSE(sale.isVisible());
    EXPECT_EQ(s.saleTemplate, QStringLiteral("spxs3.fr3"));

    printing::TF_PrinSele purchase(s, QStringLiteral("cgjh"));
    // isVisible is false for any control of a window not yet shown, so the check on the third
    // button means something only after this.
    purchase.show();
    EXPECT_FALSE(purchase.rPrin3->isVisible());
    EXPECT_TRUE(purchase.rPrin1->isChecked());
    EXPECT_EQ(s.purchaseReceiptTemplate, QStringLiteral("cgjh.fr3"));
    purchase.rPrin2->click();
    EXPECT_EQ(s.purchaseReceiptTemplate, QStringLiteral("cgjh2.fr3"));
    EXPECT_EQ(purchase.rPrin2->text(), QStringLiteral("采购进货单(无进价)"));
}

// A return and a sale lie in the same two tables; the XT number must come out titled as a return
// and the XS number as a sale.
TEST(DocumentPrint, TillDocumentsPrintFromTheTillTables)
{
    Printing p;
    auto& dm = p.dm();
    insertRow(dm, "jxc_posxsd", {{"gl_djh", "XT22082810001"}, {"pos_xsrq", "2022-08-28 10:00:00"}, {"pos_yfje", 18},
                                 {"pos_sfje", 20}, {"a_name", "收银员甲"}});
    insertRow(dm, "jxc_posxssp", {{"gl_djh", "XT22082810001"}, {"g_sn", "P002"}, {"pos_dj", 10}, {"pos_dzl", 0.9}, {"pos_sl", 2},
                                  {"pos_zje", 18}});
    insertRow(dm, "jxc_posxsd", {{"gl_djh", "XS22082810001"}, {"hy_sn", "M1"}, {"pos_yfje", 2.5}});
    insertRow(dm, "jxc_posxssp", {{"gl_djh", "XS22082810001"}, {"g_sn", "P001"}, {"pos_dj", 2.5}, {"pos_dzl", 1}, {"pos_sl", 1}});
    // The sale points to this member through hy_sn M1, and the page shows the member's hy_bh, name
    // and balance. The return has no hy_sn, so its page must not show the member although the row
    // is already there.
    insertRow(dm, "jxc_hyxx", {{"hy_sn", "M1"}, {"hy_bh", "VIP0001"}, {"hy_name", "陈会员"}, {"hy_zhje", 88.5}, {"hy_mobile", "13800000000"}});

    report::PdfOutput out(p.pdf);
    ASSERT_TRUE(printing::showPosDocReport(dm, QStringLiteral("XT22082810001"), nullptr, &out));
    QString page = pdfPages(p.pdf).join(QString());
    EXPECT_TRUE(page.contains(QStringLiteral("POS退货单")));
    EXPECT_TRUE(page.contains(QStringLiteral("9.00")));             // 10 at a discount of 0.9
    // Two pieces at 9.00 make the 18 that is written out in words here.
    EXPECT_TRUE(page.contains(QStringLiteral("壹拾捌元整")));
    EXPECT_TRUE(page.contains(QStringLiteral("收银员甲")));
    EXPECT_FALSE(page.contains(QStringLiteral("陈会员")));

    ASSERT_TRUE(printing::showPosDocReport(dm, QStringLiteral("XS22082810001"), nullptr, &out));
    page = pdfPages(p.pdf).join(QString());
    EXPECT_TRUE(page.contains(QStringLiteral("POS销售单")));
    EXPECT_TRUE(page.contains(QStringLiteral("VIP0001")));
    EXPECT_TRUE(page.contains(QStringLiteral("陈会员")));
    EXPECT_TRUE(page.contains(QStringLiteral("88.50")));
    // Unlike printDocument, printing a till document writes no log entry.
    EXPECT_TRUE(p.logTexts().isEmpty());
}

TEST(ShippedTemplates, LoadAndSaveWithoutLoss)
{
    const QDir dir(QStringLiteral(CORVANE_TEMPLATE_DIR));
    const QStringList names = dir.entryList({QStringLiteral("*.fr3")});
    // A lower bound, so that an empty or wrong folder cannot pass by giving the loop nothing to
    // check.
    EXPECT_GE(names.size(), 26);
    for (const QString& name : names) {
        report::Template t;
        QString error;
        ASSERT_TRUE(report::loadTemplateFile(dir.filePath(name), t, &error)) << name.toStdString() << error.toStdString();
        report::Template back;
        // Compares templates rather than file text: the loaded template, written to XML and parsed
        // again, must equal itself, while the layout of the XML may differ from the file.
        ASSERT_TRUE(report::templateFromXml(report::templateToXml(t), back));
        EXPECT_EQ(back, t) << name.toStdString();
        // The vouchers of the party ledgers, their lists, the ledger views and the statements read
        // datasets of their own names;
        // the cash and expense vouchers, the till's handover slips and the business overview print
        // variables only.
        static const QHash<QString, QString> kOwnDatasets{
            {QStringLiteral("ysyfysk.fr3"), QStringLiteral("ysyfkd")}, {QStringLiteral("ysyfyfk.fr3"), QStringLiteral("ysyfkd")},
            {QStringLiteral("ysyfskd.fr3"), QStringLiteral("ysyfkd")}, {QStringLiteral("ysyffkd.fr3"), QStringLiteral("ysyfkd")},
            {QStringLiteral("ysksk.fr3"), QStringLiteral("ysksk")},    {QStringLiteral("yfkfk.fr3"), QStringLiteral("yfkfk")},
            {QStringLiteral("xjyhd.fr3"), QString()}, {QStringLiteral("fyd.fr3"), QString()},
            {QStringLiteral("jbxp.fr3"), QString()}, {QStringLiteral("jbxp58.fr3"), QString()},
            {QStringLiteral("yyfx.fr3"), QString()},
            {QStringLiteral("yskmxb.fr3"), QStringLiteral("yskmxb")},  {QStringLiteral("yskglhzb.fr3"), QStringLiteral("yskglhzb")},
            {QStringLiteral("yskglmxb.fr3"), QStringLiteral("yskglmxb")}, {QStringLiteral("yfkmxb.fr3"), QStringLiteral("yfkmxb")},
            {QStringLiteral("yfkglhzb.fr3"), QStringLiteral("yfkglhzb")}, {QStringLiteral("yfkglmxb.fr3"), QStringLiteral("yfkglmxb")},
            {QStringLiteral("khdzd.fr3"), QStringLiteral("khdzd")},    {QStringLiteral("ghsdzd.fr3"), QStringLiteral("ghsdzd")},
            {QStringLiteral("khdzmxb.fr3"), QStringLiteral("khdzmxb")},
            {QStringLiteral("fpxsmxb.fr3"), QStringLiteral("fpxsmxb")}, {QStringLiteral("fpxshzb.fr3"), QStringLiteral("fpxshzb")},
            {QStringLiteral("fpcgmxb.fr3"), QStringLiteral("fpcgmxb")}, {QStringLiteral("fpcghzb.fr3"), QStringLiteral("fpcghzb")},
            {QStringLiteral("spckysjl.fr3"), QStringLiteral("spckysjl")},
            {QStringLiteral("cgrkysjl.fr3"), QStringLiteral("cgrkysjl")},
            // the stock cost table prints its window's dataset.
            {QStringLiteral("kccb.fr3"), QStringLiteral("Q_Kcjs")}};
        // The statistics' lists read datasets of their own names too.
        static const QStringList kStatistics{
            QStringLiteral("spxstjmxb"), QStringLiteral("spxstjhzb"), QStringLiteral("spxstjflb"), QStringLiteral("spxstjghs"),
            QStringLiteral("spxstjkh"),  QStringLiteral("spxstjsplb"), QStringLiteral("ywyxsdjb"), QStringLiteral("ywyxshzb"),
            QStringLiteral("ywyxsmxb"),  QStringLiteral("ywyxstc"),    QStringLiteral("ywylrtc"),  QStringLiteral("jxcmxb"),
            QStringLiteral("jxchzb"),    QStringLiteral("poslsz"),     QStringLiteral("posmxb"),   QStringLiteral("possytj1"),
            QStringLiteral("possytj2"),  QStringLiteral("poscrk"),
            QStringLiteral("postj"),     QStringLiteral("ywycgdjb"),   QStringLiteral("ywycgmxb"), QStringLiteral("ywycghzb"),
            QStringLiteral("yyfxrb"),    QStringLiteral("yyfxyb")};
        // Cuts off the four characters of ".fr3", as the statistics are listed without the ending
        // and the other table with it.
        const QString stem = name.left(name.size() - 4);
        // The statistics list is asked first, then the table, then the common name: spxstjmxb.fr3
        // gives spxstjmxb, ysksk.fr3 gives ysksk, and the unlisted spxs.fr3 gives frxDBDataset1. A
        // new template whose dataset has another name needs an entry in one of the two, or this
        // test fails.
        const QString dataset =
            kStatistics.contains(stem) ? stem : kOwnDatasets.value(name, QStringLiteral("frxDBDataset1"));
        const report::Band* data = t.band(report::BandKind::MasterData);
        // An empty name is an entry of its own, as for fyd.fr3, and differs from a missing one:
        // such a template must have no master data band at all.
        if (dataset.isEmpty()) {
            EXPECT_EQ(data, nullptr) << name.toStdString();
            continue;
        }
        // Stops the test here because the next line reads through the pointer.
        ASSERT_NE(data, nullptr) << name.toStdString();
        EXPECT_EQ(data->dataset, dataset) << name.toStdString();
    }
}
