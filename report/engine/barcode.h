#pragma once
// Barcodes drawn as vectors from zint's symbol.

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

namespace report {

// The zint symbology of a name ("code128", "ean13", "ean8", "upca", "code39", "itf14",
// "qr", "datamatrix", "pdf417"); 0 when unknown.
int barcodeSymbology(const QString& name);

// Draws the bars into `rect` (device units), with the data under them when `showText`;
// false, and nothing drawn, when the data cannot be encoded.
bool drawBarcode(QPainter& painter, const QRectF& rect, const QString& symbology, const QString& data,
                 bool showText, const QFont& font, const QColor& color);

}  // namespace report
