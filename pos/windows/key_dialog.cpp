/*
 * Shows the key assigned to each till function in a read-only edit and stores a new one when a key
 * is released there. Every showing loads the labels from the database and disables the edits; the
 * start button enables them. Key events of the edits pass through eventFilter, which turns a
 * release into a key code and hands it to saveValue, and the edit shows the new label once the key
 * is stored.
 */
#include "pos/windows/key_dialog.h"

#include "common/run_state.h"
#include "pos/texts.h"
#include "ui/dialog_parts.h"
#include "ui/error_rule.h"
#include "ui/form_font.h"
#include "ui/key_preview.h"
#include "ui/messages.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos {

TF_PosKey::TF_PosKey(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent)
    : QDialog(parent),
      btnStart(ui::namedButton(this, "btnStart", QString::fromUtf16(kKeyDialogStart))),
      btnSave(ui::namedButton(this, "btnSave", QStringLiteral("确定"))),
      btnExit(ui::namedButton(this, "btnExit", QStringLiteral("退出"))),
      dm_(dm),
      state_(state)
{
    setWindowTitle(QString::fromUtf16(kKeyDialogCaption));
    auto* grid = new QGridLayout;
    for (const FunctionInfo& f : kFunctions) {
        // The position comes from the function's own value, not from the loop, so edits stays
        // indexed by TillFunction. Two functions share a row: value 5 gives row 2, with the
        // caption in column 2 and the edit in column 3.
        const int i = int(f.function);
        auto* edit = new QLineEdit(this);
        edit->setReadOnly(true);
        edit->installEventFilter(this);
        edits[size_t(i)] = edit;
        grid->addWidget(new QLabel(QString::fromUtf16(f.caption), this), i / 2, (i % 2) * 2);
        grid->addWidget(edit, i / 2, (i % 2) * 2 + 1);
    }
    auto* hint = new QLabel(QString::fromUtf16(kKeyDialogHint), this);
    hint->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(hint);
    layout->addLayout(ui::dialogButtonRow({btnStart, btnSave, btnExit}));
    connect(btnStart, &QPushButton::clicked, this, &TF_PosKey::btnStartClick);
    connect(btnSave, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_PosKey::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TF_PosKey::FormActivate()
{
    ui::applyFormFontSize(this, state_.formFontSize);
    // One error ends the whole loop, and the edits not reached keep their text. The disabling
    // below runs either way.
    ui::catchErrors([this] {
        for (const FunctionInfo& f : kFunctions)
            edits[size_t(f.function)]->setText(getFunctionKeyLabel(dm_, QString::fromUtf16(f.name)));
    });
    setKeyValkue(false);
}

void TF_PosKey::btnStartClick()
{
    // Enabling comes first, as a disabled edit cannot take the focus.
    setKeyValkue(true);
    edits[0]->setFocus();
}

void TF_PosKey::setKeyValkue(bool enabled)
{
    for (QLineEdit* edit : edits)
        edit->setEnabled(enabled);
}

void TF_PosKey::saveValue(TillFunction function, int code)
{
    // Starts as Ignored, so an exception leaves the edit's text alone. The text of the result has
    // two uses: the message for a refused key, and the new label for a stored one.
    KeyAssignment result{KeyAssignment::Outcome::Ignored, {}};
    ui::catchErrors([&] { result = pos::saveValue(dm_, functionName(function), code); });
    if (result.outcome == KeyAssignment::Outcome::Refused)
        ui::notice(result.text, this);
    else if (result.outcome == KeyAssignment::Outcome::Stored)
        edits[size_t(function)]->setText(result.text);
}

bool TF_PosKey::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyRelease && event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto& key = static_cast<QKeyEvent&>(*event);
    // Escape closes on the press, and its release is swallowed, so it never reaches saveValue. Tab
    // and Backtab go on to the base class and keep moving the focus, so they cannot be assigned
    // either.
    if (key.key() == Qt::Key_Escape) {
        if (event->type() == QEvent::KeyPress)
            reject();
        return true;
    }
    if (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab)
        return QDialog::eventFilter(watched, event);
    // Auto-repeat releases are skipped: a key held down is saved once, when it is let go.
    if (event->type() == QEvent::KeyRelease && !key.isAutoRepeat()) {
        for (size_t i = 0; i < edits.size(); ++i)
            if (edits[i] == watched)
                saveValue(TillFunction(i), virtualKeyCode(key.key(), key.modifiers()));
    }
    // Nothing typed lands in an edit: it shows the key's name only.
    return true;
}

}  // namespace pos
