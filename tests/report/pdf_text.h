#pragma once
// Reads a PDF back as text with poppler's pdftotext, one entry per page.
//
// Noto Sans CJK draws several code points with one glyph (the radical ⻚ and 页, 戶 and 户),
// and Qt's PDF writer names such a glyph by the lowest of them in the text layer. The pages
// are folded back from radicals to ideographs by Unicode's radical table before tests read
// them; the few other shared forms (户, 角) are left out of what tests look for.

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace testing_support {

inline const QHash<char32_t, char32_t>& radicalIdeographs()
{
    static const QHash<char32_t, char32_t> map = [] {
        QHash<char32_t, char32_t> m;
        QFile f(QStringLiteral("/usr/share/unicode/CJKRadicals.txt"));
        if (f.open(QIODevice::ReadOnly)) {
            while (!f.atEnd()) {
                const QList<QByteArray> parts = f.readLine().split(';');
                if (parts.size() == 3 && !parts[0].startsWith('#') && !parts[1].trimmed().isEmpty())
                    m.insert(char32_t(parts[1].trimmed().toUInt(nullptr, 16)), char32_t(parts[2].trimmed().toUInt(nullptr, 16)));
            }
        }
        return m;
    }();
    return map;
}

inline QString foldRadicals(const QString& text)
{
    QString out;
    for (char32_t c : text.toUcs4()) {
        const char32_t ideograph = radicalIdeographs().value(c, c);
        out += QString::fromUcs4(&ideograph, 1);
    }
    return out;
}

inline QStringList pdfPages(const QString& fileName)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/pdftotext"), {QStringLiteral("-layout"), fileName, QStringLiteral("-")});
    p.waitForFinished(30000);
    QStringList pages = foldRadicals(QString::fromUtf8(p.readAllStandardOutput())).split(u'\f');
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty())
        pages.removeLast();   // pdftotext ends the last page with a form feed too
    return pages;
}

}  // namespace testing_support
