#pragma once
// Reads a PDF back as text with poppler's pdftotext, one entry per page.

#include "report/engine/output.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace testing_support {

inline QStringList pdfPages(const QString& fileName)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/pdftotext"), {QStringLiteral("-layout"), fileName, QStringLiteral("-")});
    p.waitForFinished(30000);
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty())
        pages.removeLast();   // pdftotext ends the last page with a form feed too
    return pages;
}

// Keeps every report delivered to it as a PDF of its own.
struct PdfPerReport : report::ReportOutput {
    explicit PdfPerReport(QString folder) : folder_(std::move(folder)) {}
    bool deliver(const report::Report& r, QString* error) override
    {
        files << folder_ + QStringLiteral("doc%1.pdf").arg(files.size());
        return r.exportPdf(files.back(), error);
    }
    QStringList files;

private:
    QString folder_;
};

}  // namespace testing_support
