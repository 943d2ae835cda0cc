/*
 * Paints three pictures at whatever size the caller asks, with shapes placed as fractions of that
 * size. The banner and the padlock share one blue gradient, while the key has a transparent
 * ground. As these are QPixmaps, a QGuiApplication must exist before a call.
 */
#include "shell/windows/pictures.h"

#include "db/installation.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace shell {

namespace {

void paintBackground(QPainter& p, const QRect& r)
{
    QLinearGradient g(0, 0, 0, r.height());
    g.setColorAt(0, QColor(0x1f, 0x5f, 0x9f));
    g.setColorAt(1, QColor(0x0b, 0x2a, 0x4a));
    p.fillRect(r, g);
}

}  // namespace

QPixmap brandPicture(QSize size, const QString& caption)
{
    QPixmap pix(size);
    QPainter p(&pix);
    paintBackground(p, pix.rect());
    p.setPen(Qt::white);
    QFont f(QStringLiteral("Noto Sans CJK SC"), qMax(10, size.height() / 6), QFont::Bold);
    // A height of 120 starts the caption at 20 points, and it shrinks point by point until 20
    // pixels remain on each side. At 10 points it stops, even if the caption is still too wide.
    while (f.pointSize() > 10 && QFontMetrics(f).horizontalAdvance(caption) > size.width() - 40)
        f.setPointSize(f.pointSize() - 1);
    p.setFont(f);
    // Centring in the upper four fifths leaves the bottom to the vendor's name.
    p.drawText(pix.rect().adjusted(0, 0, 0, -size.height() / 5), Qt::AlignCenter, caption);
    // The vendor's name in the corner, smaller on a narrow picture: it was cut at the left edge.
    const QString vendor = QString::fromUtf16(db::vendorCompanyName);
    f.setPointSize(9);
    f.setBold(false);
    while (f.pointSize() > 6 && QFontMetrics(f).horizontalAdvance(vendor) > size.width() - 16)
        f.setPointSize(f.pointSize() - 1);
    p.setFont(f);
    p.drawText(pix.rect().adjusted(8, 0, -8, -8), Qt::AlignRight | Qt::AlignBottom | Qt::TextWrapAnywhere, vendor);
    return pix;
}

QPixmap keyPicture(QSize size)
{
    QPixmap pix(size);
    // A new pixmap's content is undefined, so it must be cleared before drawing.
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width();
    const qreal h = size.height();
    p.setPen(QPen(QColor(0xc8, 0x96, 0x1e), w / 10));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(w * 0.1, h * 0.1, w * 0.4, h * 0.4));
    // The ring's edge lies at about 0.44 on the diagonal; starting at 0.43 joins the shaft to it.
    p.drawLine(QPointF(w * 0.43, h * 0.43), QPointF(w * 0.9, h * 0.9));
    p.drawLine(QPointF(w * 0.7, h * 0.7), QPointF(w * 0.8, h * 0.6));
    p.drawLine(QPointF(w * 0.8, h * 0.8), QPointF(w * 0.9, h * 0.7));
    return pix;
}

QPixmap lockPicture(QSize size)
{
    QPixmap pix(size);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    paintBackground(p, pix.rect());
    const qreal s = qMin(size.width(), size.height()) * 0.3;
    const QPointF c(size.width() / 2.0, size.height() * 0.35);
    p.setPen(QPen(QColor(255, 255, 255, 200), s / 8));
    p.setBrush(Qt::NoBrush);
    // Qt counts angles in sixteenths of a degree, so this is the upper half circle. Its ends lie
    // at c.y() - s / 6, exactly the top of the body drawn below.
    p.drawArc(QRectF(c.x() - s / 3, c.y() - s / 2, s * 2 / 3, s * 2 / 3), 0, 180 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawRoundedRect(QRectF(c.x() - s / 2, c.y() - s / 6, s, s * 0.7), s / 10, s / 10);
    return pix;
}

}  // namespace shell
