#include "ui/dialog_parts.h"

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
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    return row;
}

void makePasswordField(QLineEdit* edit)
{
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
}

bool mainKeyOrEscape(QDialog& dialog, const QKeyEvent& key, const std::function<void()>& mainButton, Qt::Key mainKey)
{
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
