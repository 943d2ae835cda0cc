/*
 * Lets the operator change a pending document's date and remark, and hands the result to
 * applyDateChange. Each date picked goes through proposal_, which answers the number to show and
 * whether the date is refused. The number label is working state as well as display: the next
 * proposal and result() both read it back. Nothing is applied until the dialog has closed with a
 * save.
 */
#include "ui/documents/date_dialog.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "ui/dialog_parts.h"
#include "ui/documents/box_questions.h"
#include "ui/form_font.h"
#include "ui/messages.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

using namespace common::documents;

// The date is cut to its first ten characters, so "2024-03-05 14:20:00" becomes "2024-03-05", the
// form parsed below.
TF_ModiDate::TF_ModiDate(db::TF_DataModule& dm, common::RunState& state, const QString& number, const QString& date,
                         const QString& note, QWidget* parent)
    : QDialog(parent), dm_(dm), state_(state), proposal_(number, date.left(10))
{
    setObjectName(QStringLiteral("TF_ModiDate"));
    setWindowTitle(QStringLiteral("修改开单日期"));
    gldjh = new QLabel(number, this);
    gldjh->setObjectName(QStringLiteral("gldjh"));
    dateCg = new QDateEdit(this);
    dateCg->setObjectName(QStringLiteral("dateCg"));
    dateCg->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dateCg->setCalendarPopup(true);
    const QDate opened = QDate::fromString(proposal_.initialDate(), u"yyyy-MM-dd");
    // A date that does not parse falls back to the data module's today.
    dateCg->setDate(opened.isValid() ? opened : dm.clock().today());
    tnote = new QPlainTextEdit(note, this);
    tnote->setObjectName(QStringLiteral("tnote"));
    tnote->setTabChangesFocus(true);
    tnote->setFixedHeight(72);

    fields_ = new QFormLayout;
    fields_->addRow(QStringLiteral("单号："), gldjh);
    fields_->addRow(QStringLiteral("开单日期："), dateCg);
    fields_->addRow(QStringLiteral("单据备注："), tnote);
    auto* v = new QVBoxLayout(this);
    v->addLayout(fields_);
    v->addLayout(saveExitRow(this, [this] { btnSaveClick(); }));
    btnSave = findChild<QPushButton*>(QStringLiteral("btnSave"));
    btnExit = findChild<QPushButton*>(QStringLiteral("btnExit"));
    setMinimumWidth(360);
    applyFormFont(this, state_.formFontSize);
    // Connected last, so that setting the opening date above does not already ask for a new
    // number.
    connect(dateCg, &QDateEdit::dateChanged, this, [this](const QDate&) { dateCgChange(); });
}

QString TF_ModiDate::pickedDate() const
{
    return dateCg->date().toString(u"yyyy-MM-dd");
}

void TF_ModiDate::dateCgChange()
{
    // Set while a refused date is being put back; that change is not the operator's and must not
    // be proposed again.
    if (restoring_)
        return;
    BoxQuestions ask(this);
    try {
        const DateChangeProposal::Step step = proposal_.dateChanged(dm_, pickedDate(), gldjh->text(), ask);
        gldjh->setText(step.number);
        if (step.dateRefused) {
            // setDate emits dateChanged before it returns, so the flag has to surround the call.
            restoring_ = true;
            dateCg->setDate(QDate::fromString(proposal_.initialDate(), u"yyyy-MM-dd"));
            restoring_ = false;
        }
    } catch (const std::exception& e) {
        showError(e, this);
    }
}

void TF_ModiDate::btnSaveClick()
{
    // result() looks at this flag, not at the dialog's result code, so it must be set wherever the
    // dialog is accepted as a save.
    saved_ = true;
    accept();
}

std::optional<DateChange> TF_ModiDate::result() const
{
    if (!saved_)
        return std::nullopt;
    // Pairs the number the dialog opened with and the one now shown, so the caller can find the
    // document even if its number changes.
    return DateChange{proposal_.initialNumber(), gldjh->text(), pickedDate(), tnote->toPlainText()};
}

std::optional<QString> changePendingDate(db::TF_DataModule& dm, common::RunState& state, const DocStorage& kind,
                                         const QString& number, const QString& date, const QString& note,
                                         QWidget* parent)
{
    std::optional<DateChange> change;
    {
        TF_ModiDate dialog(dm, state, number, date, note, parent);
        dialog.exec();
        // Copied out before the dialog is destroyed at the end of this block, so it is gone when
        // the change is applied.
        change = dialog.result();
    }
    if (!change)
        return std::nullopt;
    return applyDateChange(dm, state, kind, *change);
}

}  // namespace ui
