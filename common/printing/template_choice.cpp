/*
 * Maps a document kind to its template file and number prefix, and keeps the style picked for
 * sales and purchase receipts. documentTemplate and currentStyleTemplate read the same RunState
 * fields that chooseStyleTemplate writes, so a picked style applies from the next lookup. Kinds
 * are compared exactly, and an unknown one gives an empty result.
 */
#include "common/printing/template_choice.h"

#include "common/run_state.h"

namespace common {
namespace {

QString orDefault(const QString& name, const char* fallback)
{
    return name.isEmpty() ? QString::fromLatin1(fallback) : name;
}

QString byRight(bool allowed, const char* with, const char* without)
{
    return QString::fromLatin1(allowed ? with : without);
}

}  // namespace

QString documentTemplate(const RunState& s, const QString& kind)
{
    if (kind == u"spxs") return orDefault(s.saleTemplate, "spxs.fr3");
    if (kind == u"xsth") return orDefault(s.saleReturnTemplate, "xsth.fr3");
    if (kind == u"cgjh") return orDefault(s.purchaseReceiptTemplate, "cgjh.fr3");
    // The cost price right decides only the fallback here; a template name set in the state is
    // used whatever the right.
    if (kind == u"cgth") return orDefault(s.purchaseReturnTemplate, s.canSeeCostPrice ? "cgth.fr3" : "cgth2.fr3");
    if (kind == u"cgd") return byRight(s.canSeeCostPrice, "cgd.fr3", "cgd2.fr3");
    if (kind == u"spdd") return byRight(s.canSeeSalePrice, "xsd.fr3", "xsd2.fr3");
    if (kind == u"kcdb") return orDefault(s.transferTemplate, "kcdbd.fr3");
    if (kind == u"spcf") return byRight(s.canSeeCostPrice, "cfd.fr3", "cfd2.fr3");
    if (kind == u"spkb") return byRight(s.canSeeCostPrice, "kbd.fr3", "kbd2.fr3");
    // Loss and overflow share a template; the title variable from setPrintVariables tells them
    // apart.
    if (kind == u"spbs" || kind == u"spby") return byRight(s.canSeeCostPrice, "bsby.fr3", "bsby2.fr3");
    if (kind == u"kcpd") return QStringLiteral("kcpdd.fr3");
    if (kind == u"khjh") return QStringLiteral("khjh.fr3");
    if (kind == u"spck") return QStringLiteral("spck.fr3");
    return {};
}

QString documentPrefix(const QString& kind)
{
    // khjh stands for itself, as getPrintLinesSql expects that word as its prefix.
    static const std::pair<const char16_t*, const char16_t*> prefixes[] = {
        {u"cgjh", u"CJ"}, {u"cgth", u"CT"}, {u"cgd", u"CD"}, {u"spxs", u"XS"}, {u"xsth", u"XT"},
        {u"spdd", u"XD"}, {u"kcdb", u"DB"}, {u"spcf", u"CF"}, {u"spkb", u"KB"}, {u"spbs", u"BS"},
        {u"spby", u"BY"}, {u"kcpd", u"PD"}, {u"khjh", u"khjh"}, {u"spck", u"CK"},
    };
    for (const auto& [k, p] : prefixes)
        if (kind == QStringView(k))
            return QString::fromUtf16(p);
    return {};
}

std::vector<PrintStyle> printStyles(const QString& styleKind)
{
    if (styleKind == u"spxs")
        return {{QStringLiteral("销售单"), QStringLiteral("spxs.fr3")},
                {QStringLiteral("销售单(不含售价)"), QStringLiteral("spxs4.fr3")},
                {QStringLiteral("销售单(含零售价)"), QStringLiteral("spxs2.fr3")}};
    if (styleKind == u"cgjh")
        return {{QStringLiteral("采购进货单"), QStringLiteral("cgjh.fr3")},
                {QStringLiteral("采购进货单(无进价)"), QStringLiteral("cgjh2.fr3")}};
    return {};
}

QString currentStyleTemplate(RunState& s, const QString& styleKind)
{
    // Writes the default into an empty field, so the state names a template after the first call.
    if (styleKind == u"spxs") {
        if (s.saleTemplate.isEmpty())
            s.saleTemplate = QStringLiteral("spxs.fr3");
        return s.saleTemplate;
    }
    if (styleKind == u"cgjh") {
        if (s.purchaseReceiptTemplate.isEmpty())
            s.purchaseReceiptTemplate = QStringLiteral("cgjh.fr3");
        return s.purchaseReceiptTemplate;
    }
    return {};
}

void chooseStyleTemplate(RunState& s, const QString& styleKind, const QString& templateName)
{
    // The name is stored without checking it against printStyles. An empty one brings the default
    // back, and other kinds change nothing.
    if (styleKind == u"spxs")
        s.saleTemplate = templateName;
    else if (styleKind == u"cgjh")
        s.purchaseReceiptTemplate = templateName;
}

}  // namespace common
