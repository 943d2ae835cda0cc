/*
 * Turns a template into XML and back, and loads or saves that text as a UTF-8 file. Writing drops
 * many attributes that equal the defaults of template.h, and reading starts from the same
 * defaults, so changing a default changes how saved files read. Reading builds a local Template
 * and moves it to the caller only at the end, so a failed load leaves the caller's untouched.
 * Unknown elements are skipped, but an unknown band kind fails the load.
 */
#include "report/engine/template_xml.h"

#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <charconv>

namespace report {
namespace {

constexpr int kFormat = 1;

struct Names {
    BandKind kind;
    const char16_t* name;
};
// These names are stored in files, so renaming one makes saved templates unreadable. A new
// BandKind needs an entry here: without it bandName writes an empty kind, which bandKind rejects
// on loading.
const Names kBandNames[] = {
    {BandKind::ReportTitle, u"reportTitle"}, {BandKind::PageHeader, u"pageHeader"},
    {BandKind::ColumnHeader, u"columnHeader"}, {BandKind::MasterData, u"masterData"},
    {BandKind::ColumnFooter, u"columnFooter"}, {BandKind::Summary, u"summary"},
    {BandKind::PageFooter, u"pageFooter"},
};

QString bandName(BandKind k)
{
    for (const Names& n : kBandNames)
        if (n.kind == k)
            return QString::fromUtf16(n.name);
    return {};
}

// The match is case-sensitive, and k keeps its value when nothing matches.
bool bandKind(QStringView name, BandKind& k)
{
    for (const Names& n : kBandNames) {
        if (name == QStringView(n.name)) {
            k = n.kind;
            return true;
        }
    }
    return false;
}

const char16_t* objectTag(ObjectKind k)
{
    switch (k) {
    case ObjectKind::Text: return u"text";
    case ObjectKind::Line: return u"line";
    case ObjectKind::Rect: return u"rect";
    case ObjectKind::Picture: return u"picture";
    case ObjectKind::Barcode: return u"barcode";
    }
    return u"text";
}

bool objectKind(QStringView tag, ObjectKind& k)
{
    // Goes through objectTag, so writing and reading share one set of tags. A new kind must be
    // added to this list as well, or its elements are skipped on loading.
    for (ObjectKind c : {ObjectKind::Text, ObjectKind::Line, ObjectKind::Rect, ObjectKind::Picture,
                         ObjectKind::Barcode}) {
        if (tag == QStringView(objectTag(c))) {
            k = c;
            return true;
        }
    }
    return false;
}

// The shortest text that reads back as the same number.
QString num(double v)
{
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return QString::fromLatin1(buf, int(r.ptr - buf));
}

// Missing and malformed numbers both end up as the fallback, so a bad number never fails a load.
double toNum(QStringView s, double fallback)
{
    bool ok = false;
    const double v = s.toDouble(&ok);
    return ok ? v : fallback;
}

// One letter per side: left and bottom give "lb". frameFrom accepts the letters in any order and
// ignores others.
QString frameText(const Frame& f)
{
    QString s;
    if (f.left) s += u'l';
    if (f.top) s += u't';
    if (f.right) s += u'r';
    if (f.bottom) s += u'b';
    return s;
}

Frame frameFrom(QStringView s)
{
    Frame f;
    f.left = s.contains(u'l');
    f.top = s.contains(u't');
    f.right = s.contains(u'r');
    f.bottom = s.contains(u'b');
    return f;
}

QString hAlignText(HAlign a)
{
    return a == HAlign::Center ? QStringLiteral("center") : a == HAlign::Right ? QStringLiteral("right") : QStringLiteral("left");
}

QString vAlignText(VAlign a)
{
    return a == VAlign::Top ? QStringLiteral("top") : a == VAlign::Bottom ? QStringLiteral("bottom") : QStringLiteral("middle");
}

QString colorText(const QColor& c)
{
    // Opaque red becomes "#ff0000", half-transparent red "#80ff0000" with alpha first. An invalid
    // colour becomes empty text, which readObject turns back into an invalid one.
    return c.isValid() ? c.name(c.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb) : QString();
}

void writeObject(QXmlStreamWriter& w, const ReportObject& o)
{
    // A fresh object supplies the defaults to compare with; only what differs from it is written
    // below.
    ReportObject d;
    d.kind = o.kind;
    w.writeStartElement(QString::fromUtf16(objectTag(o.kind)));
    auto attr = [&](const char* name, const QString& value) { w.writeAttribute(QLatin1String(name), value); };
    // Writes "0" as well as "1", since a flag that is on by default, such as keepAspect, must be
    // able to say it is off.
    auto flag = [&](const char* name, bool v, bool def) { if (v != def) attr(name, v ? QStringLiteral("1") : QStringLiteral("0")); };
    if (!o.name.isEmpty()) attr("name", o.name);
    attr("x", num(o.x));
    attr("y", num(o.y));
    attr("width", num(o.width));
    attr("height", num(o.height));
    if (o.format != d.format) attr("format", o.format);
    if (o.fontFamily != d.fontFamily) attr("font", o.fontFamily);
    if (o.fontSize != d.fontSize) attr("size", num(o.fontSize));
    flag("bold", o.bold, d.bold);
    flag("italic", o.italic, d.italic);
    flag("underline", o.underline, d.underline);
    if (o.hAlign != d.hAlign) attr("align", hAlignText(o.hAlign));
    if (o.vAlign != d.vAlign) attr("valign", vAlignText(o.vAlign));
    flag("wrap", o.wordWrap, d.wordWrap);
    if (o.frame != d.frame) attr("frame", frameText(o.frame));
    if (o.lineWidth != d.lineWidth) attr("line", num(o.lineWidth));
    if (o.color != d.color) attr("color", colorText(o.color));
    if (o.fill != d.fill) attr("fill", colorText(o.fill));
    if (o.symbology != d.symbology) attr("symbology", o.symbology);
    flag("showText", o.showText, d.showText);
    flag("keepAspect", o.keepAspect, d.keepAspect);
    // A picture's element content is taken by its Base64 data, so its text goes into the source
    // attribute. Other kinds keep their text as the content.
    if (o.kind == ObjectKind::Picture) {
        if (!o.text.isEmpty()) attr("source", o.text);
        if (!o.image.isEmpty()) w.writeCharacters(QString::fromLatin1(o.image.toBase64()));
    } else if (!o.text.isEmpty()) {
        w.writeCharacters(o.text);
    }
    w.writeEndElement();
}

bool fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

// The reader must stand on the object's start element and o.kind must be set already.
// readElementText at the end moves the reader to the matching end element, where the caller's loop
// goes on to the next sibling.
void readObject(QXmlStreamReader& r, ReportObject& o)
{
    const auto a = r.attributes();
    auto has = [&](const char* n) { return a.hasAttribute(QLatin1String(n)); };
    auto val = [&](const char* n) { return a.value(QLatin1String(n)); };
    // An absent flag keeps its default; a present one is true for "1" or "true" and false for
    // anything else.
    auto flag = [&](const char* n, bool& out) { if (has(n)) out = val(n) == u"1" || val(n) == u"true"; };
    o.name = val("name").toString();
    o.x = toNum(val("x"), 0);
    o.y = toNum(val("y"), 0);
    o.width = toNum(val("width"), 0);
    o.height = toNum(val("height"), 0);
    if (has("format")) o.format = val("format").toString();
    if (has("font")) o.fontFamily = val("font").toString();
    if (has("size")) o.fontSize = toNum(val("size"), o.fontSize);
    flag("bold", o.bold);
    flag("italic", o.italic);
    flag("underline", o.underline);
    if (has("align")) o.hAlign = val("align") == u"center" ? HAlign::Center : val("align") == u"right" ? HAlign::Right : HAlign::Left;
    if (has("valign")) o.vAlign = val("valign") == u"top" ? VAlign::Top : val("valign") == u"bottom" ? VAlign::Bottom : VAlign::Middle;
    flag("wrap", o.wordWrap);
    if (has("frame")) o.frame = frameFrom(val("frame"));
    if (has("line")) o.lineWidth = toNum(val("line"), o.lineWidth);
    // Absent and empty differ here: absent keeps the default black, while empty means an invalid
    // colour.
    if (has("color")) o.color = val("color").isEmpty() ? QColor() : QColor::fromString(val("color"));
    if (has("fill")) o.fill = val("fill").isEmpty() ? QColor() : QColor::fromString(val("fill"));
    if (has("symbology")) o.symbology = val("symbology").toString();
    flag("showText", o.showText);
    flag("keepAspect", o.keepAspect);
    if (o.kind == ObjectKind::Picture) {
        o.text = val("source").toString();
        o.image = QByteArray::fromBase64(r.readElementText().trimmed().toLatin1());
    } else {
        // A child element inside the text raises a reader error, which templateFromXml reports
        // after its loops.
        o.text = r.readElementText();
    }
}

}  // namespace

QString templateToXml(const Template& t)
{
    QString out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("report"));
    w.writeAttribute(QStringLiteral("format"), QString::number(kFormat));
    if (!t.name.isEmpty())
        w.writeAttribute(QStringLiteral("name"), t.name);

    const PageSetup& p = t.page;
    w.writeStartElement(QStringLiteral("page"));
    if (!p.paper.isEmpty())
        w.writeAttribute(QStringLiteral("paper"), p.paper);
    w.writeAttribute(QStringLiteral("width"), num(p.width));
    w.writeAttribute(QStringLiteral("height"), num(p.height));
    // The order is left, top, right, bottom, and the reader relies on it.
    w.writeAttribute(QStringLiteral("margins"), QStringList{num(p.marginLeft), num(p.marginTop), num(p.marginRight),
                                                            num(p.marginBottom)}.join(u' '));
    // Both numbers are written even if one is 0, because the reader takes the offset only as a
    // pair.
    if (p.offsetX != 0 || p.offsetY != 0)
        w.writeAttribute(QStringLiteral("offset"), num(p.offsetX) + u' ' + num(p.offsetY));
    w.writeEndElement();

    if (!t.variables.empty()) {
        w.writeStartElement(QStringLiteral("variables"));
        for (const auto& [name, value] : t.variables) {
            w.writeStartElement(QStringLiteral("variable"));
            w.writeAttribute(QStringLiteral("name"), name);
            w.writeCharacters(value);
            w.writeEndElement();
        }
        w.writeEndElement();
    }

    // Bands and their objects are written in the order they are held, and reading appends them in
    // file order, so the order survives a round trip.
    for (const Band& b : t.bands) {
        w.writeStartElement(QStringLiteral("band"));
        w.writeAttribute(QStringLiteral("kind"), bandName(b.kind));
        w.writeAttribute(QStringLiteral("height"), num(b.height));
        if (!b.dataset.isEmpty())
            w.writeAttribute(QStringLiteral("dataset"), b.dataset);
        if (b.rowsPerPage != 0)
            w.writeAttribute(QStringLiteral("rowsPerPage"), QString::number(b.rowsPerPage));
        if (b.columns != 1)
            w.writeAttribute(QStringLiteral("columns"), QString::number(b.columns));
        if (b.columnGap != 0)
            w.writeAttribute(QStringLiteral("columnGap"), num(b.columnGap));
        for (const ReportObject& o : b.objects)
            writeObject(w, o);
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

bool templateFromXml(const QString& xml, Template& t, QString* error)
{
    QXmlStreamReader r(xml);
    Template out;
    // Covers text that is not XML as well as XML with another root element.
    if (!r.readNextStartElement() || r.name() != u"report")
        return fail(error, QStringLiteral("不是报表模板"));
    out.name = r.attributes().value(QStringLiteral("name")).toString();

    while (r.readNextStartElement()) {
        const auto a = r.attributes();
        if (r.name() == u"page") {
            PageSetup& p = out.page;
            p.paper = a.value(QStringLiteral("paper")).toString();
            double w = p.width, h = p.height;
            // The named paper only supplies fallbacks, and explicit sizes win: "A5" without a
            // width gives 148. An unknown name leaves 210 x 297 as the fallback.
            paperSize(p.paper, w, h);
            p.width = toNum(a.value(QStringLiteral("width")), w);
            p.height = toNum(a.value(QStringLiteral("height")), h);
            const auto m = a.value(QStringLiteral("margins")).split(u' ', Qt::SkipEmptyParts);
            // All four margins or none: with any other count the defaults of 10 stay.
            if (m.size() == 4) {
                p.marginLeft = toNum(m[0], 10);
                p.marginTop = toNum(m[1], 10);
                p.marginRight = toNum(m[2], 10);
                p.marginBottom = toNum(m[3], 10);
            }
            const auto off = a.value(QStringLiteral("offset")).split(u' ', Qt::SkipEmptyParts);
            if (off.size() == 2) {
                p.offsetX = toNum(off[0], 0);
                p.offsetY = toNum(off[1], 0);
            }
            // Moves past the end of the page element. Without it the outer readNextStartElement
            // would meet that end tag, return false and drop everything that follows.
            r.skipCurrentElement();
        } else if (r.name() == u"variables") {
            while (r.readNextStartElement()) {
                if (r.name() == u"variable") {
                    const QString name = r.attributes().value(QStringLiteral("name")).toString();
                    // Repeated names are all kept; Report's lookups then use the first.
                    out.variables.emplace_back(name, r.readElementText());
                } else {
                    r.skipCurrentElement();
                }
            }
        } else if (r.name() == u"band") {
            Band b;
            // Skipping an unknown band would silently lose part of the report, so this stops the
            // load instead.
            if (!bandKind(a.value(QStringLiteral("kind")), b.kind))
                return fail(error, QStringLiteral("未知的报表区域：") + a.value(QStringLiteral("kind")).toString());
            b.height = toNum(a.value(QStringLiteral("height")), 0);
            b.dataset = a.value(QStringLiteral("dataset")).toString();
            // A missing or malformed count reads as 0, which prints as many rows as fit.
            b.rowsPerPage = a.value(QStringLiteral("rowsPerPage")).toInt();
            // At least one column: "0", a negative number or malformed text all become 1.
            if (a.hasAttribute(QStringLiteral("columns")))
                b.columns = qMax(1, a.value(QStringLiteral("columns")).toInt());
            b.columnGap = toNum(a.value(QStringLiteral("columnGap")), 0);
            while (r.readNextStartElement()) {
                ReportObject o;
                // The tag decides the kind, and readObject depends on it to tell a picture's
                // content from text.
                if (!objectKind(r.name(), o.kind)) {
                    r.skipCurrentElement();
                    continue;
                }
                readObject(r, o);
                b.objects.push_back(std::move(o));
            }
            out.bands.push_back(std::move(b));
        } else {
            r.skipCurrentElement();
        }
    }
    // Malformed XML makes readNextStartElement return false just as a normal end does, so the
    // loops above finish quietly and only this check tells the two apart.
    if (r.hasError())
        return fail(error, QStringLiteral("报表模板格式错误：") + r.errorString());
    t = std::move(out);
    return true;
}

bool loadTemplateFile(const QString& fileName, Template& t, QString* error)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("报表模板文件不存在：") + fileName);
    // Decodes the same encoding that saveTemplateFile writes, so both ends must change together.
    return templateFromXml(QString::fromUtf8(f.readAll()), t, error);
}

bool saveTemplateFile(const QString& fileName, const Template& t, QString* error)
{
    // The steps below stop at the first failure, so commit runs only after a successful write.
    // Without a commit QSaveFile discards what was written.
    QSaveFile f(fileName);
    // Written beside the old file and put in its place at the end, so a failure keeps it whole.
    if (!f.open(QIODevice::WriteOnly) || f.write(templateToXml(t).toUtf8()) < 0 || !f.commit())
        return fail(error, QStringLiteral("报表模板文件不能保存：") + fileName + QStringLiteral("（") + f.errorString() +
                               QStringLiteral("）"));
    return true;
}

}  // namespace report
