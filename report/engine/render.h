#pragma once
// Painting laid-out pages: every object of every placed band, with its expressions evaluated
// for the band's row and page.

#include "report/engine/layout.h"

#include <QFont>
#include <QHash>
#include <QImage>

class QPaintDevice;
class QPainter;

namespace report {

class Report;
struct ReportObject;

// The object's font, made smaller as far as needed for `text` to fit `box` (device units)
// when drawn with `flags`: a text wider than its cell shrinks, a wrapped one too tall for it too.
QFont fittedFont(QFont font, const QString& text, const QRectF& box, int flags, QPaintDevice* device);

class PageRenderer {
public:
    // `dotsPerMm`: device units per millimetre.
    PageRenderer(const Report& report, const Layout& layout, QPainter& painter, double dotsPerMm);
    void paint(int page);

private:
    void paintObject(const ReportObject& o, const QRectF& mm, int page, int row, BandKind band);
    QRectF device(const QRectF& mm) const;
    QImage picture(const QString& source, const QByteArray& data);

    const Report& report_;
    const Layout& layout_;
    QPainter& painter_;
    double dpm_;
    QHash<QString, QImage> pictures_;
};

}  // namespace report
