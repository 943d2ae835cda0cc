/*
 * Paints the pages of a finished layout, turning millimetres into device units and expressions
 * into text. PageRenderer::paint walks a page's placed bands and hands each object to paintObject,
 * which builds a Scope from the page, row and band kind and passes it to expandText to look names
 * up. Text goes through fittedFont before it is drawn, and pictures come from a cache that lives
 * as long as the renderer. Report, layout and painter are held by reference and must outlive the
 * renderer.
 */
#include "report/engine/render.h"

#include "report/engine/barcode.h"
#include "report/engine/fonts.h"
#include "report/engine/report.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>

namespace report {
namespace {

// Looks names up for one object on one page. A negative row means the band prints no data row.
class Scope : public ExpressionScope {
public:
    Scope(const Report& report, const Layout& layout, int page, int row, BandKind band)
        : report_(report), layout_(layout), page_(page), row_(row),
          pageScope_(band == BandKind::PageFooter || band == BandKind::ColumnFooter), summary_(band == BandKind::Summary)
    {
        // The page's firstRow and lastRow count rows of this dataset, so sum needs its name to
        // know when they apply.
        const Band* data = report.layout().band(BandKind::MasterData);
        dataName_ = data ? data->dataset : QString();
    }

    bool variable(const QString& name, QString& value) const override
    {
        // An unknown variable reads as empty text and still counts as found.
        value = report_.variable(name);
        return true;
    }

    // False only for an unknown dataset. An unknown field or a row past the end gives empty text
    // and true, so an empty dataset prints blanks.
    bool field(const QString& dataset, const QString& field, QString& value) const override
    {
        const RowSource* rows = report_.dataset(dataset);
        if (!rows)
            return false;
        const int col = rows->fieldIndex(field);
        int row = row_;
        // Outside the data band a field reads the page's first row, or the first row of all.
        if (row < 0) {
            const LaidPage& p = layout_.pages[size_t(page_)];
            row = p.firstRow >= 0 ? p.firstRow : 0;
        }
        value = col >= 0 && row < rows->rowCount() ? rows->text(row, col) : QString();
        return true;
    }

    bool sum(const QString& dataset, const QString& field, double& value) const override
    {
        const RowSource* rows = report_.dataset(dataset);
        if (!rows)
            return false;
        value = 0;
        const int col = rows->fieldIndex(field);
        if (col < 0)
            return true;
        int first = 0, last = rows->rowCount() - 1;
        // Footers total just their own page, and only for the data band's dataset: with firstRow
        // 20 and lastRow 39 they add twenty rows. Other bands and datasets total every row.
        if (pageScope_ && dataset.compare(dataName_, Qt::CaseInsensitive) == 0) {
            const LaidPage& p = layout_.pages[size_t(page_)];
            first = p.firstRow;
            // On a page without rows the range is empty and the sum stays 0.
            last = p.firstRow < 0 ? -1 : p.lastRow;
        }
        // Text that does not parse as a number adds 0.
        for (int r = first; r <= last && r >= 0; ++r)
            value += rows->text(r, col).toDouble();
        return true;
    }

    QString builtIn(const QString& name) const override
    {
        // Pages are counted from 0 inside, so the first prints as 1.
        if (name == u"PAGE#")
            return QString::number(page_ + 1);
        if (name == u"TOTALPAGES#")
            return QString::number(layout_.pages.size());
        if (name == u"LINE#") {
            if (row_ >= 0)
                return QString::number(row_ + 1);
            // The summary closes the rows: its line number is the last, the count of them.
            const RowSource* rows = summary_ ? report_.dataset(dataName_) : nullptr;
            return rows ? QString::number(rows->rowCount()) : QStringLiteral("");
        }
        if (name == u"DATE")
            return report_.now().date().toString(QStringLiteral("yyyy-MM-dd"));
        if (name == u"TIME")
            return report_.now().time().toString(QStringLiteral("HH:mm:ss"));
        // An unknown name gives a null string, unlike the empty but non-null one that LINE# gives
        // where there is no line.
        return {};
    }

private:
    const Report& report_;
    const Layout& layout_;
    int page_;
    int row_;
    bool pageScope_;
    bool summary_;
    QString dataName_;
};

Qt::Alignment alignment(const ReportObject& o)
{
    Qt::Alignment a = o.hAlign == HAlign::Center ? Qt::AlignHCenter : o.hAlign == HAlign::Right ? Qt::AlignRight : Qt::AlignLeft;
    a |= o.vAlign == VAlign::Top ? Qt::AlignTop : o.vAlign == VAlign::Bottom ? Qt::AlignBottom : Qt::AlignVCenter;
    return a;
}

QFont objectFont(const ReportObject& o)
{
    QFont f(paintFamily(o.fontFamily));
    // Qt accepts only sizes above 0, so 9 points stands in for anything else.
    f.setPointSizeF(o.fontSize > 0 ? o.fontSize : 9);
    f.setBold(o.bold);
    f.setItalic(o.italic);
    f.setUnderline(o.underline);
    // Shaping gives the digits after a letter ("P001") glyph variants that the PDF's text
    // layer cannot name, so they would vanish from copied or searched text.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

}  // namespace

// Each pass takes 8% off: 9 points becomes 8.28, then 7.62, reaching 3 after 14 steps at most. The
// max lands exactly on kSmallest, which ends the loop even if the text still does not fit.
QFont fittedFont(QFont font, const QString& text, const QRectF& box, int flags, QPaintDevice* device)
{
    // Below this the text could not be read anyway; the clip keeps it inside the box.
    constexpr double kSmallest = 3;
    for (;;) {
        // Measured for the target device and with the drawing flags, so that the result holds for
        // the later drawText.
        const QRectF need = QFontMetricsF(font, device).boundingRect(box, flags, text);
        if ((need.width() <= box.width() && need.height() <= box.height()) || font.pointSizeF() <= kSmallest)
            return font;
        font.setPointSizeF(std::max(kSmallest, font.pointSizeF() * 0.92));
    }
}

PageRenderer::PageRenderer(const Report& report, const Layout& layout, QPainter& painter, double dotsPerMm)
    : report_(report), layout_(layout), painter_(painter), dpm_(dotsPerMm)
{
}

QRectF PageRenderer::device(const QRectF& mm) const
{
    return QRectF(mm.x() * dpm_, mm.y() * dpm_, mm.width() * dpm_, mm.height() * dpm_);
}

void PageRenderer::paint(int page)
{
    const PageSetup& setup = report_.layout().page;
    const double left = setup.marginLeft + setup.offsetX;
    const double top = setup.marginTop + setup.offsetY;
    for (const PlacedBand& pb : layout_.pages[size_t(page)].bands) {
        // Margin, offset, band and object positions simply add up: a 10 mm margin, a band at 20
        // and an object at 2 give 32 mm. The margins have to be added here because applyPageLayout
        // gives the device none.
        for (const ReportObject& o : pb.band->objects)
            paintObject(o, QRectF(left + pb.x + o.x, top + pb.y + o.y, o.width, o.height), page, pb.row, pb.band->kind);
    }
}

QImage PageRenderer::picture(const QString& source, const QByteArray& data)
{
    // Embedded data without a source is keyed by its hash, and the '#' marks such keys.
    const QString key = source.isEmpty() ? QString::number(qHash(data)) + u'#' : source;
    if (auto it = pictures_.constFind(key); it != pictures_.constEnd())
        return *it;
    QImage image;
    if (!source.isEmpty()) {
        QString path = source;
        // Without a template file name a relative path is left to the current directory.
        if (QFileInfo(path).isRelative() && !report_.fileName().isEmpty())
            path = QFileInfo(report_.fileName()).absoluteDir().filePath(source);
        image.load(path);
    }
    // Embedded data also steps in when the named file did not load.
    if (image.isNull() && !data.isEmpty())
        image.loadFromData(data);
    // A null image is cached too, so a missing file is tried once per renderer, not once per row.
    pictures_.insert(key, image);
    return image;
}

void PageRenderer::paintObject(const ReportObject& o, const QRectF& mm, int page, int row, BandKind band)
{
    const Scope scope(report_, layout_, page, row, band);
    const QRectF r = device(mm);
    const double pen = std::max(0.0, o.lineWidth) * dpm_;
    switch (o.kind) {
    case ObjectKind::Line:
        // Qt draws a pen of width 0 as a one-pixel line, so a line always shows; a rectangle or
        // frame of width 0 gets no outline.
        painter_.setPen(QPen(o.color, pen));
        painter_.drawLine(r.topLeft(), r.bottomRight());
        return;
    case ObjectKind::Rect:
        painter_.setPen(pen > 0 ? QPen(o.color, pen) : QPen(Qt::NoPen));
        painter_.setBrush(o.fill.isValid() ? QBrush(o.fill) : QBrush(Qt::NoBrush));
        painter_.drawRect(r);
        // Reset so the fill does not carry over into what is painted next.
        painter_.setBrush(Qt::NoBrush);
        return;
    case ObjectKind::Picture: {
        const QImage image = picture(expandText(o.text, scope, QString(), {}), o.image);
        if (image.isNull())
            return;
        QRectF target = r;
        if (o.keepAspect) {
            QSizeF s = image.size();
            // A 400 x 200 image in a 100 x 100 box becomes 100 x 50, centred; without keepAspect
            // it is stretched to the box.
            s.scale(r.size(), Qt::KeepAspectRatio);
            target = QRectF(r.center() - QPointF(s.width() / 2, s.height() / 2), s);
        }
        painter_.drawImage(target, image);
        return;
    }
    case ObjectKind::Barcode:
        drawBarcode(painter_, r, o.symbology, expandText(o.text, scope, QString(), {}).trimmed(), o.showText,
                    objectFont(o), o.color);
        return;
    case ObjectKind::Text:
        break;
    }

    if (o.fill.isValid())
        painter_.fillRect(r, o.fill);
    const QString text = expandText(o.text, scope, o.format, report_.numberFormatter());
    // Empty text skips only the drawing; fill and frame are still painted.
    if (!text.isEmpty()) {
        // Half a millimetre on each side, clear of the frame's pen.
        const double pad = 0.5 * dpm_ + (o.frame.any() ? pen / 2 : 0);
        const QRectF inner = r.adjusted(pad, 0, -pad, 0);
        int flags = int(alignment(o));
        if (o.wordWrap)
            flags |= Qt::TextWordWrap;
        painter_.setFont(fittedFont(objectFont(o), text, inner, flags, painter_.device()));
        painter_.setPen(o.color);
        // Save and restore limit the clip to this text; otherwise the frame and later objects
        // would be cut to the box.
        painter_.save();
        painter_.setClipRect(r, Qt::IntersectClip);
        painter_.drawText(inner, flags, text);
        painter_.restore();
    }
    if (o.frame.any() && pen > 0) {
        painter_.setPen(QPen(o.color, pen));
        if (o.frame.left) painter_.drawLine(r.topLeft(), r.bottomLeft());
        if (o.frame.top) painter_.drawLine(r.topLeft(), r.topRight());
        if (o.frame.right) painter_.drawLine(r.topRight(), r.bottomRight());
        if (o.frame.bottom) painter_.drawLine(r.bottomLeft(), r.bottomRight());
    }
}

}  // namespace report
