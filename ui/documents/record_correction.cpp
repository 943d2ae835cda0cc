/*
 * Runs the life of a correction dialog around the two hooks load() and save(). The derived class
 * creates its fields and calls layOut(), which arranges them and then reads the record. Saving
 * closes the dialog only on success.
 */
#include "ui/documents/record_correction.h"

#include "common/run_state.h"
#include "ui/dialog_parts.h"
#include "ui/documents/inputs.h"
#include "ui/form_font.h"
#include "ui/messages.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QVBoxLayout>

namespace ui {

// Nothing is built or read here, because a base constructor cannot reach the derived class's
// load().
RecordCorrectionDialog::RecordCorrectionDialog(db::TF_DataModule& dm, const common::RunState& state, std::int64_t id,
                                               QWidget* parent)
    : QDialog(parent), dm_(dm), state_(state), id_(id)
{
}

void RecordCorrectionDialog::layOut(std::initializer_list<FormRow> rows, const QSize& size, bool fieldsKeepUp)
{
    auto* fields = new QFormLayout;
    for (const FormRow& row : rows)
        fields->addRow(QString::fromUtf16(row.caption), row.field);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    if (fieldsKeepUp)
        layout->addStretch(1);
    layout->addLayout(saveExitRow(this, [this] { btnOKClick(); }));
    resize(size);
    applyFormFont(this, state_.formFontSize);
    // Reading comes last, once the fields are laid out; a failure is shown and the dialog stays
    // usable for leaving.
    try {
        load();
    } catch (const std::exception& e) {
        showError(e, this);
    }
}

NumberEdit* RecordCorrectionDialog::quantityBox()
{
    auto* box = new NumberEdit(this);
    box->setObjectName(QStringLiteral("tsl"));
    box->setMaxLength(9);
    // The format's two parts are for positive and negative numbers, both with two decimals.
    box->setDisplayFormat(QStringLiteral("0.00;-0.00"));
    return box;
}

QDateEdit* RecordCorrectionDialog::dateBox()
{
    auto* box = new QDateEdit(this);
    box->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    box->setCalendarPopup(true);
    return box;
}

void RecordCorrectionDialog::btnOKClick()
{
    try {
        // A refusal text or an exception leaves the dialog open with the entries intact; only an
        // empty text passes on to accept().
        if (const QString refusal = save(); !refusal.isEmpty()) {
            notice(refusal, this);
            return;
        }
    } catch (const std::exception& e) {
        showError(e, this);
        return;
    }
    changed_ = true;
    accept();
}

}  // namespace ui
