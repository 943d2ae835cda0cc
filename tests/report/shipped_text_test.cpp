#include "report/engine/fonts.h"
#include "report/engine/report.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

using namespace report;

namespace {

// Every field of every dataset: a text as wide as the amounts and names a document prints.
class AnyField : public RowSource {
public:
    int rowCount() const override { return 2; }
    // A non-negative index for whatever name is asked means no column counts as missing.
    int fieldIndex(const QString&) const override { return 0; }
    QString text(int, int) const override { return QStringLiteral("12345678.90"); }
};

struct Word {
    QString text;
    QRectF box;   // points
};

// The words of each page with their boxes, as poppler's pdftotext finds them.
std::vector<std::vector<Word>> pdfWords(const QString& pdf)
{
    QProcess p;
    // With -bbox pdftotext writes XHTML in which page elements enclose word elements that carry
    // their corners as attributes.
    p.start(QStringLiteral("/usr/bin/pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    std::vector<std::vector<Word>> pages;
    QXmlStreamReader xml(p.readAllStandardOutput());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"page") {
            pages.emplace_back();
        } else if (xml.name() == u"word") {
            const auto a = xml.attributes();
            const QPointF from(a.value(QStringLiteral("xMin")).toDouble(), a.value(QStringLiteral("yMin")).toDouble());
            const QPointF to(a.value(QStringLiteral("xMax")).toDouble(), a.value(QStringLiteral("yMax")).toDouble());
            // The corners are read first because readElementText moves the reader past the word's
            // end tag. pages.back() relies on the enclosing page element having come before.
            pages.back().push_back({xml.readElementText(), QRectF(from, to)});
        }
    }
    return pages;
}

// The boxes of the text and barcode objects on each laid-out page, in points.
std::vector<std::vector<QRectF>> textBoxes(const Report& r, const Layout& l)
{
    // Layout lengths are in millimetres: at 72 points to 25.4 mm, a 190 mm wide object measures
    // 538.6 points.
    constexpr double pt = 72 / 25.4;
    const PageSetup& s = r.layout().page;
    std::vector<std::vector<QRectF>> pages;
    for (const LaidPage& page : l.pages) {
        // A page gets its entry even if it has no text, which keeps the indexes in step with the
        // pages of the PDF.
        auto& boxes = pages.emplace_back();
        for (const PlacedBand& pb : page.bands)
            for (const ReportObject& o : pb.band->objects)
                if (o.kind == ObjectKind::Text || o.kind == ObjectKind::Barcode)
                    boxes.emplace_back((s.marginLeft + s.offsetX + pb.x + o.x) * pt, (s.marginTop + s.offsetY + pb.y + o.y) * pt,
                                       o.width * pt, o.height * pt);
    }
    return pages;
}

bool inside(const QRectF& word, const std::vector<QRectF>& boxes)
{
    constexpr double slack = 0.3;   // points: pdftotext rounds the glyphs' advances
    // Horizontally the whole word must fit, but vertically just its middle, because a word's box
    // may be taller than the object. For a box from 100 to 200 points, a word ending at 200.2
    // passes and one ending at 200.5 fails.
    const double middle = word.center().y();
    for (const QRectF& b : boxes)
        if (word.left() >= b.left() - slack && word.right() <= b.right() + slack && middle >= b.top() && middle <= b.bottom())
            return true;
    return false;
}

QString withoutSpace(QString s)
{
    s.remove(QRegularExpression(QStringLiteral("\\s")));
    return s;
}

}  // namespace

// Every shipped template, printed with wide values in every field: each word pdftotext finds
// lies inside one text object, captions come out exactly as the template has them, and no
// character of the two radical blocks stands in for an ideograph.
TEST(ShippedTemplates, PrintTheirTextExactlyAndInsideTheirBoxes)
{
    if (!QFileInfo::exists(QStringLiteral("/usr/bin/pdftotext")))
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    if (!exactTextFontInstalled())
        GTEST_SKIP() << "the report font was not made (fonttools or fonts-noto-cjk missing at build time)";
    const QDir dir(QStringLiteral(CORVANE_TEMPLATE_DIR));
    QTemporaryDir tmp;
    const QString pdf = tmp.filePath(QStringLiteral("t.pdf"));
    // Captures the dataset name that directly follows a bracket: [ds."g_name"] gives ds.
    const QRegularExpression datasetRef(QStringLiteral("\\[([A-Za-z0-9_]+)\\.\""));
    // Reports receive a pointer to these rows, so they are declared outside the loop and outlive
    // each report.
    const AnyField rows;
    for (const QString& name : dir.entryList({QStringLiteral("*.fr3")})) {
        SCOPED_TRACE(name.toStdString());
        Report r;
        ASSERT_TRUE(r.load(dir.filePath(name)));
        QStringList captions;
        for (const Band& b : r.layout().bands) {
            if (!b.dataset.isEmpty())
                r.setDataset(b.dataset, &rows);
            for (const ReportObject& o : b.objects) {
                for (const auto& m : datasetRef.globalMatch(o.text))
                    r.setDataset(m.captured(1), &rows);
                // A text without a bracket has nothing to expand, so it must appear in print
                // exactly as it stands.
                if (o.kind == ObjectKind::Text && !o.text.contains(u'[') && !withoutSpace(o.text).isEmpty())
                    captions << withoutSpace(o.text);
            }
        }
        ASSERT_TRUE(r.exportPdf(pdf));
        const auto words = pdfWords(pdf);
        const auto boxes = textBoxes(r, r.prepare());
        // The loop below indexes both lists by page, so a differing page count has to stop the
        // test here.
        ASSERT_EQ(words.size(), boxes.size());
        QString all;
        for (size_t page = 0; page < words.size(); ++page) {
            for (const Word& w : words[page]) {
                // Words are joined without spaces, which is why captions had theirs removed: a
                // caption printed as several words is still found.
                all += w.text;
                EXPECT_TRUE(inside(w.box, boxes[page]))
                    << "\"" << w.text.toStdString() << "\" at " << w.box.left() << "-" << w.box.right() << " pt on page " << page + 1;
                // Radicals look like ideographs but are other characters, as U+2F00 is to U+4E00,
                // so text copied or searched from the PDF would not match.
                for (char32_t c : w.text.toUcs4())
                    EXPECT_FALSE(c >= 0x2E80 && c <= 0x2FDF) << "a radical in \"" << w.text.toStdString() << "\"";
            }
        }
        for (const QString& caption : captions)
            EXPECT_TRUE(all.contains(caption)) << caption.toStdString();
    }
}
