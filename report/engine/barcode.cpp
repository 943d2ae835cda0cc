/*
 * Encodes text with zint and paints the resulting vector shapes with QPainter, so a symbol fits
 * its rectangle without a bitmap in between. drawBarcode finds the symbology by name, encodes,
 * works out the scale and only then touches the painter, which is why a failure leaves nothing
 * drawn.
 */
#include "report/engine/barcode.h"

#include <QFontMetricsF>
#include <QPainter>
#include <zint.h>

#include <memory>

namespace report {
namespace {

// Lets unique_ptr free the symbol with zint's own function on every return path.
struct SymbolDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

// The kinds that must keep their proportions and get no text below them.
bool isMatrix(int symbology)
{
    return symbology == BARCODE_QRCODE || symbology == BARCODE_DATAMATRIX || symbology == BARCODE_PDF417;
}

}  // namespace

int barcodeSymbology(const QString& name)
{
    struct Entry {
        const char16_t* name;
        int symbology;
    };
    // EAN-13 and EAN-8 share one zint symbology, which tells them apart by the length of the data.
    static const Entry entries[] = {
        {u"code128", BARCODE_CODE128}, {u"ean13", BARCODE_EANX}, {u"ean8", BARCODE_EANX},
        {u"upca", BARCODE_UPCA},       {u"code39", BARCODE_CODE39}, {u"itf14", BARCODE_ITF14},
        {u"qr", BARCODE_QRCODE},       {u"datamatrix", BARCODE_DATAMATRIX}, {u"pdf417", BARCODE_PDF417},
    };
    for (const Entry& e : entries)
        if (name.compare(QStringView(e.name), Qt::CaseInsensitive) == 0)
            return e.symbology;
    return 0;
}

bool drawBarcode(QPainter& painter, const QRectF& rect, const QString& symbology, const QString& data,
                 bool showText, const QFont& font, const QColor& color)
{
    const int kind = barcodeSymbology(symbology);
    if (kind == 0 || data.isEmpty() || rect.isEmpty())
        return false;
    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol)
        return false;
    symbol->symbology = kind;
    // zint's own text is switched off because the data is drawn below in the caller's font.
    symbol->show_hrt = 0;
    symbol->input_mode = UNICODE_MODE;
    const QByteArray bytes = data.toUtf8();
    const int rc = ZBarcode_Encode_and_Buffer_Vector(symbol.get(), reinterpret_cast<const unsigned char*>(bytes.constData()),
                                                     int(bytes.size()), 0);
    // Codes below ZINT_ERROR are warnings that still give a usable symbol. The size test protects
    // the divisions below.
    if (rc >= ZINT_ERROR || !symbol->vector || symbol->vector->width <= 0 || symbol->vector->height <= 0)
        return false;

    QRectF bars = rect;
    const bool matrix = isMatrix(kind);
    QFontMetricsF metrics(font, painter.device());
    const double textHeight = showText && !matrix ? metrics.height() : 0;
    // The bars keep at least one unit of height: a rectangle 10 high with text 12 high gives 1,
    // not -2.
    bars.setHeight(std::max(1.0, rect.height() - textHeight));

    const zint_vector& v = *symbol->vector;
    double sx = bars.width() / v.width;
    double sy = bars.height() / v.height;
    QPointF origin = bars.topLeft();
    // Linear codes stretch freely in both directions, but a matrix takes the smaller scale and is
    // centred. A 20 by 20 symbol in 100 by 60 gets scale 3 and a left margin of 20.
    if (matrix) {
        sx = sy = std::min(sx, sy);
        origin += QPointF((bars.width() - v.width * sx) / 2, (bars.height() - v.height * sy) / 2);
    }
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    for (const zint_vector_rect* r = v.rectangles; r; r = r->next)
        painter.drawRect(QRectF(origin.x() + r->x * sx, origin.y() + r->y * sy, r->width * sx, r->height * sy));
    // drawEllipse takes radii, hence the halved diameter.
    for (const zint_vector_circle* c = v.circles; c; c = c->next)
        painter.drawEllipse(QPointF(origin.x() + c->x * sx, origin.y() + c->y * sy), c->diameter * sx / 2, c->diameter * sy / 2);
    if (textHeight > 0) {
        painter.setPen(color);
        painter.setFont(font);
        painter.drawText(QRectF(rect.left(), bars.bottom(), rect.width(), textHeight), Qt::AlignCenter, data);
    }
    painter.restore();
    return true;
}

}  // namespace report
