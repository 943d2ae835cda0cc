/*
 * Chooses the family that paints a template's font, swapping the default font for the bundled copy
 * when that loaded. The first call registers the fonts and its result, failure included, holds for
 * the run, so it must come after the application object exists.
 */
#include "report/engine/fonts.h"

#include "report/engine/template.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>

namespace report {
namespace {

constexpr char16_t kExactTextFamily[] = u"Corvane Sans SC";

// Loaded once per run from the fonts folder beside the executable.
bool loadExactTextFont()
{
    static const bool loaded = [] {
        const QDir dir(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
        bool found = false;
        for (const QString& name : dir.entryList({QStringLiteral("*.otf")}, QDir::Files)) {
            const int id = QFontDatabase::addApplicationFont(dir.filePath(name));
            if (id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(QString::fromUtf16(kExactTextFamily)))
                found = true;
        }
        return found;
    }();
    return loaded;
}

}  // namespace

bool exactTextFontInstalled()
{
    return loadExactTextFont();
}

QString paintFamily(const QString& templateFamily)
{
    // The family is compared first, so other fonts never trigger loading.
    if (templateFamily.compare(QString::fromUtf16(kDefaultFont), Qt::CaseInsensitive) == 0 && loadExactTextFont())
        return QString::fromUtf16(kExactTextFamily);
    return templateFamily;
}

}  // namespace report
