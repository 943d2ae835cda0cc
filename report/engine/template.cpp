/*
 * Finds a template's band by kind, where the first match wins and null means none, and the size of
 * a paper by name.
 */
#include "report/engine/template.h"

namespace report {

const Band* Template::band(BandKind kind) const
{
    for (const Band& b : bands)
        if (b.kind == kind)
            return &b;
    return nullptr;
}

Band* Template::band(BandKind kind)
{
    for (Band& b : bands)
        if (b.kind == kind)
            return &b;
    return nullptr;
}

// Width and height are written only on a match, so a caller can preset its fallbacks. The rolls
// give height 0, which PageSetup::roll() reads as continuous.
bool paperSize(const QString& paper, double& width, double& height)
{
    struct Paper {
        const char16_t* name;
        double width;
        double height;
    };
    static const Paper papers[] = {
        {u"A4", 210, 297}, {u"A5", 148, 210}, {u"B5", 176, 250}, {u"Letter", 215.9, 279.4},
        {u"roll58", 58, 0}, {u"roll80", 80, 0},
    };
    for (const Paper& p : papers) {
        if (paper.compare(QStringView(p.name), Qt::CaseInsensitive) == 0) {
            width = p.width;
            height = p.height;
            return true;
        }
    }
    return false;
}

}  // namespace report
