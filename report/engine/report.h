#pragma once
// A report: a template with the variables and datasets it prints, laid out into pages and
// painted onto any paged device (a PDF file here, a printer or the preview in report/windows).

#include "report/engine/expression.h"
#include "report/engine/layout.h"
#include "report/engine/row_source.h"
#include "report/engine/template.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <utility>
#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace report {

class Report {
public:
    Report();

    // Loading replaces the layout and the variables by the file's. A missing file or one that
    // is not a template leaves the report empty and says why.
    bool load(const QString& fileName, QString* error = nullptr);
    bool save(const QString& fileName, QString* error = nullptr) const;
    const QString& fileName() const { return fileName_; }
    bool isEmpty() const { return layout_.bands.empty(); }

    const Template& layout() const { return layout_; }
    Template& layout() { return layout_; }
    void setLayout(Template t);   // the variables become the template's

    // Variables: names with plain texts.
    void clearVariables() { variables_.clear(); }
    void setVariable(const QString& name, const QString& text);
    bool hasVariable(const QString& name) const;
    QString variable(const QString& name) const;   // "" when there is none
    const std::vector<std::pair<QString, QString>>& variables() const { return variables_; }

    // Datasets by the name the template uses; the report does not own them.
    void setDataset(const QString& name, const RowSource* rows);
    const RowSource* dataset(const QString& name) const;

    // Rows per page of the data band, overriding the template's; 0 keeps the template's.
    void setRowsPerPage(int rows) { rowsPerPage_ = rows; }
    int rowsPerPage() const { return rowsPerPage_; }

    void setNow(const QDateTime& now) { now_ = now; }
    const QDateTime& now() const { return now_; }
    void setNumberFormatter(NumberFormatter f) { formatter_ = std::move(f); }
    const NumberFormatter& numberFormatter() const { return formatter_; }

    // The rows of the data band's dataset (0 when there is none).
    int dataRowCount() const;
    Layout prepare() const;

    // Sets the device's page to the report's paper, then paints every page. False when the
    // device cannot be painted on.
    bool print(QPagedPaintDevice& device) const;
    // Paints the pages of a prepared layout onto a painter already begun on the device.
    void paintPages(QPainter& painter, QPagedPaintDevice& device, const Layout& layout) const;
    bool exportPdf(const QString& fileName, QString* error = nullptr) const;

private:
    QString fileName_;
    Template layout_;
    std::vector<std::pair<QString, QString>> variables_;
    QHash<QString, const RowSource*> datasets_;   // lower-case names
    int rowsPerPage_ = 0;
    QDateTime now_;
    NumberFormatter formatter_;
};

// The device's page set to the layout's paper, without margins.
void applyPageLayout(QPagedPaintDevice& device, const Layout& layout);

}  // namespace report
