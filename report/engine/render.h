#pragma once
// Painting laid-out pages: every object of every placed band, with its expressions evaluated
// for the band's row and page.

#include "report/engine/layout.h"

#include <QHash>
#include <QImage>

class QPainter;

namespace report {

class Report;
struct ReportObject;

class PageRenderer {
public:
    // `dotsPerMm`: device units per millimetre.
    PageRenderer(const Report& report, const Layout& layout, QPainter& painter, double dotsPerMm);
    void paint(int page);

private:
    void paintObject(const ReportObject& o, const QRectF& mm, int page, int row, bool pageScope);
    QRectF device(const QRectF& mm) const;
    QImage picture(const QString& source, const QByteArray& data);

    const Report& report_;
    const Layout& layout_;
    QPainter& painter_;
    double dpm_;
    QHash<QString, QImage> pictures_;
};

}  // namespace report
