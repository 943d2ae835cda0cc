/*
 * Keeps a report template under edit and works out the names it uses for a sample preview.
 * TemplateDesign changes layout_ through the current selection and holds saved_ as the state last
 * opened or saved. namesIn collects fields and variables from the object texts, and SampleReport
 * gives each name back as its own value, so previewSample can deliver a report without real data.
 */
#include "report/engine/design.h"

#include "report/engine/list_layout.h"
#include "report/engine/template_xml.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace report {
namespace {

// Matches only brackets with no bracket inside, so "[a[b]]" yields "b".
const QRegularExpression& expressionPattern()
{
    static const QRegularExpression re(QStringLiteral(R"re(\[([^\[\]]*)\])re"));
    return re;
}

// Captures dataset and field from text such as frxDBDataset1."g_name". It is not anchored, so a
// field inside a larger expression is found too. The Unicode option lets \w accept Chinese
// letters.
const QRegularExpression& fieldInside()
{
    static const QRegularExpression re(QStringLiteral(R"re((\w+)\."([^"]*)")re"),
                                       QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

// Anchored at both ends: an expression with operators or spaces, such as "a+b", is not a variable
// name.
const QRegularExpression& variableName()
{
    static const QRegularExpression re(QStringLiteral(R"re(^\w+$)re"), QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

bool builtIn(const QString& name)
{
    return name == u"DATE" || name == u"TIME";
}

// Names are compared without regard to case and the first spelling met is kept; an unknown dataset
// is added at the end.
void addField(TemplateNames& names, const QString& dataset, const QString& field)
{
    for (auto& [ds, fields] : names.fields) {
        if (ds.compare(dataset, Qt::CaseInsensitive) == 0) {
            if (!fields.contains(field, Qt::CaseInsensitive))
                fields << field;
            return;
        }
    }
    names.fields.emplace_back(dataset, QStringList{field});
}

// Millimetres kept to a thousandth, as the shipped templates write them, so that steps of half
// a millimetre add up exactly.
double mm(double v)
{
    return std::round(v * 1000) / 1000;
}

// A typed value that shows what is there already leaves it as it is, finer than the box shows.
double typed(double now, double value)
{
    // With three decimals shown, 12.3456 appears as 12.346; typing that back differs by 0.0004, so
    // the finer value stays.
    return std::abs(now - value) < 0.0005 ? now : mm(value);
}

// The starting point for a file that does not exist yet: a title band and a data band, both
// without objects.
Template emptyReport()
{
    Template t;
    Band title;
    title.kind = BandKind::ReportTitle;
    title.height = 20;
    Band data;
    data.kind = BandKind::MasterData;
    data.height = 6;
    data.dataset = QStringLiteral("frxDBDataset1");
    t.bands = {title, data};
    return t;
}

}  // namespace

QStringList TemplateNames::expressions() const
{
    QStringList out;
    for (const auto& [ds, list] : fields)
        for (const QString& f : list)
            out << fieldExpression(ds, f);
    for (const QString& v : variables)
        out << u'[' + v + u']';
    return out;
}

TemplateNames namesIn(const Template& t)
{
    TemplateNames names;
    // The data bands' datasets come first, so a dataset without a field yet is offered too.
    for (const Band& b : t.bands)
        if (!b.dataset.isEmpty())
            names.fields.emplace_back(b.dataset, QStringList{});
    for (const Band& b : t.bands) {
        for (const ReportObject& o : b.objects) {
            if (o.kind == ObjectKind::Line || o.kind == ObjectKind::Rect)
                continue;
            auto it = expressionPattern().globalMatch(o.text);
            while (it.hasNext()) {
                const QString expr = it.next().captured(1).trimmed();
                // A text can hold several bracketed expressions, but each yields at most its first
                // field. One that is neither a field nor a plain name is passed over.
                if (const auto f = fieldInside().match(expr); f.hasMatch())
                    addField(names, f.captured(1), f.captured(2));
                else if (variableName().match(expr).hasMatch() && !builtIn(expr) &&
                         !names.variables.contains(expr, Qt::CaseInsensitive))
                    names.variables << expr;
            }
        }
    }
    // Variables declared in the template but used in no text come last, so they are offered as
    // well.
    for (const auto& [name, text] : t.variables)
        if (!names.variables.contains(name, Qt::CaseInsensitive))
            names.variables << name;
    return names;
}

// Each dataset gets a single row whose values are its own field names. The report is handed plain
// pointers, so rows_ must own the rows as long as it is used; holding them by unique_ptr keeps
// their addresses fixed while the vector grows.
SampleReport::SampleReport(const Template& t) : report_(std::make_unique<Report>())
{
    report_->setLayout(t);
    const TemplateNames names = namesIn(t);
    for (const QString& v : names.variables)
        report_->setVariable(v, u'[' + v + u']');
    for (const auto& [ds, fields] : names.fields) {
        rows_.push_back(std::make_unique<TableRows>(fields, std::vector<QStringList>{fields}));
        report_->setDataset(ds, rows_.back().get());
    }
}

QString bandCaption(BandKind kind)
{
    switch (kind) {
    case BandKind::ReportTitle: return QStringLiteral("报表标题");
    case BandKind::PageHeader: return QStringLiteral("页眉");
    case BandKind::ColumnHeader: return QStringLiteral("列头");
    case BandKind::MasterData: return QStringLiteral("主数据");
    case BandKind::ColumnFooter: return QStringLiteral("列脚");
    case BandKind::Summary: return QStringLiteral("报表合计");
    case BandKind::PageFooter: return QStringLiteral("页脚");
    }
    return {};
}

// A missing file is no error: it opens as an empty report named after the file, and nothing is
// written to disk until save().
bool TemplateDesign::open(const QString& fileName, QString* error)
{
    fileName_ = fileName;
    selected_ = {};
    Template t;
    if (!QFileInfo::exists(fileName)) {
        t = emptyReport();
        t.name = QFileInfo(fileName).completeBaseName();
    } else if (!loadTemplateFile(fileName, t, error)) {
        return false;
    }
    layout_ = t;
    saved_ = std::move(t);
    return true;
}

bool TemplateDesign::save(QString* error)
{
    if (!saveTemplateFile(fileName_, layout_, error))
        return false;
    // Updated only after the file was written, so a failed save leaves the changes still counted
    // against the old state.
    saved_ = layout_;
    return true;
}

// The range check behind select() and selectedObject(). An object index of -1, used when only a
// band is selected, gives null.
const ReportObject* TemplateDesign::object(ObjectRef ref) const
{
    if (ref.band < 0 || ref.band >= int(layout_.bands.size()))
        return nullptr;
    const auto& objects = layout_.bands[size_t(ref.band)].objects;
    return ref.object >= 0 && ref.object < int(objects.size()) ? &objects[size_t(ref.object)] : nullptr;
}

// A reference that points to no object clears the selection instead of being kept.
void TemplateDesign::select(ObjectRef ref)
{
    selected_ = object(ref) ? ref : ObjectRef{};
}

// Object -1 marks the band itself as selected, so edits made through change() then do nothing.
void TemplateDesign::selectBand(int band)
{
    selected_ = band >= 0 && band < int(layout_.bands.size()) ? ObjectRef{band, -1} : ObjectRef{};
}

const ReportObject* TemplateDesign::selectedObject() const
{
    return object(selected_);
}

void TemplateDesign::change(const std::function<void(ReportObject&)>& edit)
{
    if (selectedObject())
        edit(layout_.bands[size_t(selected_.band)].objects[size_t(selected_.object)]);
}

// An axis with no movement is left alone, which spares its value the rounding. Positions stop at
// 0: x = 1 moved by -2.5 becomes 0; there is no limit to the right or below.
void TemplateDesign::moveBy(double dx, double dy)
{
    change([&](ReportObject& o) {
        if (dx != 0)
            o.x = mm(std::max(0.0, o.x + dx));
        if (dy != 0)
            o.y = mm(std::max(0.0, o.y + dy));
    });
}

// Only the position is held at 0 or above; width and height are taken as given.
void TemplateDesign::setGeometry(double x, double y, double width, double height)
{
    change([&](ReportObject& o) {
        o.x = typed(o.x, std::max(0.0, x));
        o.y = typed(o.y, std::max(0.0, y));
        o.width = typed(o.width, width);
        o.height = typed(o.height, height);
    });
}

void TemplateDesign::deleteSelected()
{
    if (!selectedObject())
        return;
    auto& objects = layout_.bands[size_t(selected_.band)].objects;
    objects.erase(objects.begin() + selected_.object);
    // The selection falls back to the band, so a second delete does nothing. Later objects in the
    // band move down by one index, and an ObjectRef kept elsewhere may then point to another
    // object.
    selected_.object = -1;
}

void TemplateDesign::addText(int band)
{
    if (band < 0 || band >= int(layout_.bands.size()))
        return;
    Band& b = layout_.bands[size_t(band)];
    ReportObject o;
    o.kind = ObjectKind::Text;
    o.text = QStringLiteral("文本");
    o.width = 30;
    // The height follows the band between 1 and 6: a band of 4 gives 4, one of 20 gives 6 and one
    // of 0 gives 1.
    o.height = std::min(6.0, std::max(b.height, 1.0));
    b.objects.push_back(o);
    selected_ = {band, int(b.objects.size()) - 1};
}

void TemplateDesign::changeBand(int band, const std::function<void(Band&)>& edit)
{
    if (band >= 0 && band < int(layout_.bands.size()))
        edit(layout_.bands[size_t(band)]);
}

void TemplateDesign::changePage(const std::function<void(PageSetup&)>& edit)
{
    edit(layout_.page);
}

// An unknown paper name is stored, but the page keeps its present width and height.
void TemplateDesign::setPaper(const QString& paper)
{
    layout_.page.paper = paper;
    double w = 0, h = 0;
    if (paperSize(paper, w, h)) {
        layout_.page.width = w;
        layout_.page.height = h;
    }
}

bool previewSample(const Template& t, ReportOutput& output, QString* error)
{
    // The sample must stay alive until deliver returns, because it owns the report and the rows
    // the report points to.
    const SampleReport sample(t);
    return output.deliver(sample.report(), error);
}

}  // namespace report
