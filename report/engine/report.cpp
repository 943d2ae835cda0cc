/*
 * Keeps a template with its variables and datasets and takes them to paper. After load or
 * setLayout, callers set variables and datasets; exportPdf then calls print, which lays out the
 * pages, sets the paper, begins a painter and runs paintPages. Datasets are plain pointers, so
 * they must stay alive while the report reads them.
 */
#include "report/engine/report.h"

#include "report/engine/render.h"
#include "report/engine/template_xml.h"
#include "report/texts.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

namespace report {

Report::Report() : now_(QDateTime::currentDateTime()) {}

bool Report::load(const QString& fileName, QString* error)
{
    // Set before loading, so the name stays even when the load fails and the layout is emptied.
    fileName_ = fileName;
    Template t;
    if (!loadTemplateFile(fileName, t, error)) {
        setLayout(Template{});
        return false;
    }
    setLayout(std::move(t));
    return true;
}

bool Report::save(const QString& fileName, QString* error) const
{
    return saveTemplateFile(fileName, layout_, error);
}

void Report::setLayout(Template t)
{
    layout_ = std::move(t);
    // A copy: setVariable changes only this one, and save still writes the template's own texts.
    variables_ = layout_.variables;
}

void Report::setVariable(const QString& name, const QString& text)
{
    // Names match without regard to case, and a replaced text keeps its place in the list.
    for (auto& [n, v] : variables_) {
        if (n.compare(name, Qt::CaseInsensitive) == 0) {
            v = text;
            return;
        }
    }
    variables_.emplace_back(name, text);
}

bool Report::hasVariable(const QString& name) const
{
    for (const auto& [n, v] : variables_)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString Report::variable(const QString& name) const
{
    for (const auto& [n, v] : variables_)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

void Report::setDataset(const QString& name, const RowSource* rows)
{
    if (rows)
        datasets_.insert(name.toLower(), rows);
    else
        datasets_.remove(name.toLower());
}

const RowSource* Report::dataset(const QString& name) const
{
    return datasets_.value(name.toLower());
}

int Report::dataRowCount() const
{
    const Band* data = layout_.band(BandKind::MasterData);
    const RowSource* rows = data ? dataset(data->dataset) : nullptr;
    return rows ? rows->rowCount() : 0;
}

Layout Report::prepare() const
{
    return layOut(layout_, dataRowCount(), rowsPerPage_);
}

void applyPageLayout(QPagedPaintDevice& device, const Layout& layout)
{
    QSizeF size(layout.pageWidth, layout.pageHeight);
    auto orientation = QPageLayout::Portrait;
    // QPageLayout takes the upright size plus an orientation, so 297 x 210 is passed as 210 x 297
    // with Landscape.
    if (size.width() > size.height()) {
        orientation = QPageLayout::Landscape;
        size.transpose();
    }
    // ExactMatch keeps an odd size from being swapped for a similar standard one.
    const QPageSize pageSize(size, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    device.setPageLayout(QPageLayout(pageSize, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
}

void Report::paintPages(QPainter& painter, QPagedPaintDevice& device, const Layout& layout) const
{
    // Dots per inch over 25.4 mm: 600 dpi gives about 23.6 units per millimetre.
    PageRenderer renderer(*this, layout, painter, device.logicalDpiX() / 25.4);
    for (int i = 0; i < int(layout.pages.size()); ++i) {
        // The painter's begin already opened the first page.
        if (i > 0)
            device.newPage();
        renderer.paint(i);
    }
}

bool Report::print(QPagedPaintDevice& device) const
{
    const Layout l = prepare();
    // Has to come before begin, so that the first page already has this paper.
    applyPageLayout(device, l);
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    paintPages(painter, device, l);
    return painter.end();
}

bool Report::exportPdf(const QString& fileName, QString* error) const
{
    QPdfWriter writer(fileName);
    writer.setResolution(600);
    writer.setCreator(QStringLiteral("corvane"));
    writer.setTitle(layout_.name);
    if (!print(writer)) {
        if (error)
            *error = QString::fromUtf16(kCannotWriteFile) + fileName;
        return false;
    }
    return true;
}

}  // namespace report
