/*
 * Sets up the QApplication with Chinese texts for Qt's dialogs and the program's font, and guards
 * event delivery: notify catches what a handler throws and passes it to handler_, if one is set.
 */
#include "ui/application.h"

#include "ui/date_parts.h"

#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <stdexcept>

namespace ui {

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    // Debian ships them in qt6-translations-l10n; without them Qt's dialogs stay English.
    if (qtTexts_.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(&qtTexts_);
    pickDatePartsOnClick(*this);
    setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 10));
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        if (handler_)
            handler_(e);
    } catch (...) {
        // handler_ takes a std::exception, so a thrown value of another type reaches it as a
        // runtime_error.
        if (handler_)
            handler_(std::runtime_error("unknown error"));
    }
    return false;
}

}  // namespace ui
