/*
 * Builds the buttons, edits and foot rows of small dialogs and ties their keys to the same
 * actions. saveExitRow() creates its two buttons and hands them to mainExitRow(), which connects
 * them, installs the key preview and lays them out through dialogButtonRow().
 */
#include "ui/dialog_parts.h"

#include "ui/key_preview.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace ui {

QHBoxLayout* dialogButtonRow(std::initializer_list<QPushButton*> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : buttons) {
        // Qt makes push buttons in a dialog auto-default, and Enter would then press one.
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    return row;
}

QPushButton* namedButton(QWidget* parent, const char* objectName, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(objectName));
    b->setAutoDefault(false);
    return b;
}

QLineEdit* namedEdit(QWidget* parent, const char* objectName, int maxLength)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(objectName));
    e->setMaxLength(maxLength);
    return e;
}

QHBoxLayout* saveExitRow(QDialog* dialog, const std::function<void()>& save, const QString& saveCaption, bool enterMovesOn)
{
    QPushButton* ok = namedButton(dialog, "btnSave", saveCaption.isEmpty() ? QStringLiteral("保存(F5)") : saveCaption);
    QPushButton* exit = namedButton(dialog, "btnExit", QStringLiteral("退出(Esc)"));
    return mainExitRow(dialog, ok, exit, save, enterMovesOn);
}

QHBoxLayout* mainExitRow(QDialog* dialog, QPushButton* ok, QPushButton* exit, const std::function<void()>& save,
                         bool enterMovesOn)
{
    QObject::connect(ok, &QPushButton::clicked, dialog, save);
    QObject::connect(exit, &QPushButton::clicked, dialog, &QDialog::reject);
    // The lambda outlives this call, so it holds its own copy of save.
    new KeyPreview(dialog, [dialog, save, enterMovesOn](QKeyEvent& key) {
        if (mainKeyOrEscape(*dialog, key, save))
            return true;
        if (enterMovesOn && isEnterKey(key)) {
            // Enter is swallowed and a Tab press is sent to the dialog in its place, so focus
            // follows the normal tab order.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(dialog, &tab);
            return true;
        }
        return false;
    });
    return dialogButtonRow({ok, exit});
}

void makePasswordField(QLineEdit* edit)
{
    edit->setEchoMode(QLineEdit::Password);
    // 42 is the character code of "*".
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
}

bool mainKeyOrEscape(QDialog& dialog, const QKeyEvent& key, const std::function<void()>& mainButton, Qt::Key mainKey)
{
    // Modifiers are not looked at, so Ctrl+F5 counts as F5 unless the caller sorts it out
    // beforehand.
    if (key.key() == mainKey) {
        mainButton();
        return true;
    }
    if (key.key() == Qt::Key_Escape) {
        dialog.reject();
        return true;
    }
    return false;
}

}  // namespace ui
