/*
 * Both wrappers run a caller's function and hand any std::exception it throws to
 * ApplicationEvents1Exception(), which picks the message by the error's type.
 */
#include "ui/error_rule.h"

#include "db/errors.h"
#include "db/texts.h"
#include "ui/messages.h"

#include <QDialog>

namespace ui {

bool ApplicationEvents1Exception(const std::exception& e)
{
    if (dynamic_cast<const db::OpenError*>(&e)) {
        notice(QString::fromUtf16(db::kUnknownDatabaseFormat));
        return true;
    }
    showError(e);
    return false;
}

void catchErrors(const std::function<void()>& work)
{
    try {
        work();
    } catch (const std::exception& e) {
        ApplicationEvents1Exception(e);
    }
}

void acceptWhenSaved(QDialog& dialog, const std::function<QString()>& save)
{
    QString refusal;
    try {
        refusal = save();
    } catch (const std::exception& e) {
        ApplicationEvents1Exception(e);
        // Leaving before accept() keeps the dialog open with what was typed, just as after a
        // refusal.
        return;
    }
    if (!refusal.isEmpty()) {
        notice(refusal, &dialog);
        return;
    }
    dialog.accept();
}

}  // namespace ui
