/*
 * Builds a complete template from a description of a list. listTemplate puts the title and its
 * lines into a page header, then walks the columns once to make the caption and value objects side
 * by side, and adds the optional closing row and the page number footer. The column edges gathered
 * on that walk place the closing cells, so the columns must be done first. Texts use the bracket
 * syntax that expandText reads, and formats the prefixes that formatValue knows.
 */
#include "report/engine/list_layout.h"

#include <algorithm>

namespace report {

namespace {

constexpr double kTitleHeight = 9;
constexpr double kLineHeight = 6;
constexpr double kCaptionHeight = 7;

ReportObject textObject(double x, double width, double height, const QString& content, double fontSize, bool frame)
{
    ReportObject o;
    o.x = x;
    o.width = width;
    o.height = height;
    o.text = content;
    o.fontSize = fontSize;
    if (frame)
        o.frame = {true, true, true, true};
    return o;
}

Band band(BandKind kind, double height)
{
    Band b;
    b.kind = kind;
    b.height = height;
    return b;
}

// Numbers stand right in their cells, as on screen.
void applyFormat(ReportObject& o, const QString& format)
{
    o.format = format;
    if (format.startsWith(u"number:"))
        o.hAlign = HAlign::Right;
}

Band titleBand(const ListLayout& list, double width)
{
    // A page header rather than a report title, so it repeats on every page. Two header lines make
    // it 9 + 3 + 12 + 4 = 28 mm high; the lines start at 12 mm and leave 4 mm free below.
    Band title = band(BandKind::PageHeader, kTitleHeight + 3 + kLineHeight * double(list.header.size()) + 4);
    ReportObject heading = textObject(0, width, kTitleHeight, list.title, 16, false);
    heading.bold = true;
    heading.hAlign = HAlign::Center;
    title.objects.push_back(heading);
    double y = kTitleHeight + 3;
    for (const ListHeaderLine& line : list.header) {
        // The left part gives up half the width only to a right part, and never when it is
        // centred.
        const bool whole = line.right.isEmpty() || line.centred;
        ReportObject left = textObject(0, whole ? width : width / 2, kLineHeight, line.left, list.fontSize, false);
        left.y = y;
        if (line.centred)
            left.hAlign = HAlign::Center;
        title.objects.push_back(left);
        if (!line.right.isEmpty()) {
            ReportObject right = textObject(width / 2, width / 2, kLineHeight, line.right, list.fontSize, false);
            right.y = y;
            right.hAlign = HAlign::Right;
            title.objects.push_back(right);
        }
        y += kLineHeight;
    }
    return title;
}

}  // namespace

QString numberFormat(int decimals)
{
    // Two decimals give "number:0.00"; zero or fewer leave out the point as well.
    return decimals <= 0 ? QStringLiteral("number:0") : QStringLiteral("number:0.") + QString(decimals, u'0');
}

// The result is recognised only if the dataset name consists of letters, digits and underscores
// and the field name has no double quote or closing bracket. The same holds for sumExpression.
QString fieldExpression(const QString& dataset, const QString& field)
{
    return u'[' + dataset + QStringLiteral(".\"") + field + QStringLiteral("\"]");
}

QString sumExpression(const QString& dataset, const QString& field)
{
    return QStringLiteral("[SUM(") + dataset + QStringLiteral(".\"") + field + QStringLiteral("\")]");
}

Template listTemplate(const ListLayout& list)
{
    Template t;
    t.name = list.name;
    const double width = t.page.printableWidth();
    t.bands.push_back(titleBand(list, width));

    Band captions = band(BandKind::ColumnHeader, kCaptionHeight);
    Band data = band(BandKind::MasterData, kLineHeight);
    data.dataset = list.dataset;
    std::vector<double> left;   // where each column starts
    double x = 0;
    for (const ListColumn& c : list.columns) {
        left.push_back(x);
        ReportObject caption = textObject(x, c.width, kCaptionHeight, c.caption, list.fontSize, true);
        caption.bold = true;
        caption.hAlign = HAlign::Center;
        captions.objects.push_back(caption);
        // The value shares x and width with its caption, so the frames of both bands line up.
        ReportObject value = textObject(x, c.width, kLineHeight,
                                        c.field.isEmpty() ? QStringLiteral("[LINE#]") : fieldExpression(list.dataset, c.field),
                                        list.fontSize, true);
        applyFormat(value, c.format);
        data.objects.push_back(value);
        x += c.width;
    }
    // One edge more than there are columns, so that a cell ending at the last column finds its
    // right side. Widths of 10, 30 and 20 give 0, 10, 40 and 60.
    left.push_back(x);
    t.bands.push_back(captions);
    t.bands.push_back(data);

    if (!list.closing.empty()) {
        Band closing = band(BandKind::Summary, kLineHeight);
        const int columns = int(list.columns.size());
        for (const ListCell& cell : list.closing) {
            // Clamping keeps both indexes within the edges. With those widths, column 1 spanning 2
            // runs from 10 to 60; a column past the last gives a cell of zero width. Using first
            // as the lower bound of end keeps the width from going negative.
            const int first = std::clamp(cell.column, 0, columns);
            const int end = std::clamp(cell.column + cell.span, first, columns);
            ReportObject o = textObject(left[size_t(first)], left[size_t(end)] - left[size_t(first)], kLineHeight,
                                        cell.text, list.fontSize, true);
            applyFormat(o, cell.format);
            closing.objects.push_back(o);
        }
        t.bands.push_back(closing);
    }

    Band footer = band(BandKind::PageFooter, 8);
    ReportObject page = textObject(0, width, kLineHeight, QStringLiteral("第[PAGE#]页 共[TOTALPAGES#]页"), list.fontSize,
                                   false);
    page.hAlign = HAlign::Right;
    footer.objects.push_back(page);
    t.bands.push_back(footer);
    return t;
}

}  // namespace report
