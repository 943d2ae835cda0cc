#pragma once
// Changing a template in the designer: what it names, the object chosen, the changes that may be
// made to texts, positions, bands and the page, and saving. No widgets; the designer window
// (report/windows/designer_window.h) shows it and hands it the user's input.
//
// The designer changes what a layout already has: bands are neither added nor removed, and a
// template's scripts, which this engine has none of, do not arise.

#include "report/engine/output.h"
#include "report/engine/row_source.h"
#include "report/engine/template.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace report {

// What the expressions of a template name, each once, in the order met.
struct TemplateNames {
    std::vector<std::pair<QString, QStringList>> fields;   // dataset, its fields
    QStringList variables;
    // Every name as the expression that prints it: `[ds."field"]` and `[name]`.
    QStringList expressions() const;
};
TemplateNames namesIn(const Template& t);

// The template with a sample: one row for every dataset it names, each field reading its own
// name, and every variable its name in brackets. What "预览" shows without real rows.
class SampleReport {
public:
    explicit SampleReport(const Template& t);
    const Report& report() const { return *report_; }

private:
    std::unique_ptr<Report> report_;
    std::vector<std::unique_ptr<TableRows>> rows_;
};

// The name the designer shows for a band ("页眉").
QString bandCaption(BandKind kind);

// The band's objects and the band itself chosen by index into Template::bands.
struct ObjectRef {
    int band = -1;
    int object = -1;
    bool valid() const { return band >= 0 && object >= 0; }
    friend bool operator==(const ObjectRef&, const ObjectRef&) = default;
};

class TemplateDesign {
public:
    // A file that does not exist gives the empty report (a title and a data band over the line
    // dataset), so a missing template can be made anew. False, with the reason, for a file that
    // is there but is no template.
    bool open(const QString& fileName, QString* error = nullptr);
    const QString& fileName() const { return fileName_; }
    const Template& layout() const { return layout_; }
    // Changed since it was opened or last saved.
    bool modified() const { return layout_ != saved_; }
    // Written whole or not at all: a failure keeps the old file and says why.
    bool save(QString* error = nullptr);

    ObjectRef selected() const { return selected_; }
    void select(ObjectRef ref);
    const ReportObject* selectedObject() const;
    const ReportObject* object(ObjectRef ref) const;
    // The band of the chosen object, or the band chosen without an object; -1 when none.
    int selectedBand() const { return selected_.band; }
    void selectBand(int band);

    // Changes to the chosen object; nothing without one.
    void change(const std::function<void(ReportObject&)>& edit);
    // Moved by millimetres, kept on its band's left and top edge.
    void moveBy(double dx, double dy);
    void setGeometry(double x, double y, double width, double height);
    void deleteSelected();
    // A new text on the band, at its top-left corner, chosen.
    void addText(int band);

    void changeBand(int band, const std::function<void(Band&)>& edit);
    void changePage(const std::function<void(PageSetup&)>& edit);
    // The paper by its name; its sizes follow where the name is known.
    void setPaper(const QString& paper);

private:
    QString fileName_;
    Template layout_;
    Template saved_;
    ObjectRef selected_;
};

// The template previewed with its sample through `output`.
bool previewSample(const Template& t, ReportOutput& output, QString* error = nullptr);

}  // namespace report
