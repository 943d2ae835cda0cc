#pragma once
// Reads a PDF back as text with poppler's pdftotext, one entry per page.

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

}  // namespace testing_support
