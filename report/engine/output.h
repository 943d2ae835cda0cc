#pragma once
// Where a prepared report goes: a PDF file here; the preview and the printer in report/windows.
// Print routines take an output, so the same sequence previews, prints or writes a file.

#include "report/engine/report.h"

#include <QString>

namespace report {

class ReportOutput {
public:
    virtual ~ReportOutput() = default;
    // False, with a message, when the report could not be shown or written.
    virtual bool deliver(const Report& report, QString* error) = 0;
};

class PdfOutput : public ReportOutput {
public:
    explicit PdfOutput(QString fileName) : fileName_(std::move(fileName)) {}
    bool deliver(const Report& report, QString* error) override { return report.exportPdf(fileName_, error); }
    const QString& fileName() const { return fileName_; }

private:
    QString fileName_;
};

}  // namespace report
