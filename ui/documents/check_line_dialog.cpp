/*
 * Lays out a line dialog from a spec: info labels on the left, the chosen inputs on the right,
 * main and exit buttons below. The base constructor only builds the widgets and picks the document
 * context; a derived constructor must call showLine() as its last step to fill them through
 * load(). What is typed is written by the derived btnOKClick().
 */
#include "ui/documents/check_line_dialog.h"

#include "common/run_state.h"
#include "ui/dialog_parts.h"
#include "ui/documents/inputs.h"
#include "ui/form_font.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

// A pending line works on the pending document; every other target works on the document being
// entered.
CheckLineDialog::CheckLineDialog(db::TF_DataModule& dm, common::RunState& state,
                                 const common::documents::DocumentHost& host, common::documents::LineTarget target,
                                 std::int64_t id, const CheckLineSpec& spec, QWidget* parent)
    : QDialog(parent),
      tsl(new NumberEdit(this)),
      tjhrq(new QDateEdit(this)),
      tzlzk(new QLineEdit(this)),
      tccbg(new QLineEdit(this)),
      tysjl(new QLineEdit(this)),
      tysrq(new QDateEdit(this)),
      comYsr(new QComboBox(this)),
      tbz(new QLineEdit(this)),
      btnOK(namedButton(this, spec.okName, QStringLiteral("确定(F5)"))),
      dm_(dm),
      state_(state),
      doc_(host.context(target == common::documents::LineTarget::PendingLine ? common::documents::DocTarget::Pending
                                                                             : common::documents::DocTarget::Entry)),
      target_(target),
      id_(id)
{
    setObjectName(spec.objectName);
    setWindowTitle(spec.title);
    tsl->setObjectName(QStringLiteral("tsl"));
    // A length of 0 means no limit is set here, so the field keeps its own default.
    if (spec.quantityMaxLength > 0)
        tsl->setMaxLength(spec.quantityMaxLength);
    for (QDateEdit* d : {tjhrq, tysrq}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    if (spec.recordMaxLength > 0)
        for (QLineEdit* e : {tzlzk, tccbg, tysjl})
            e->setMaxLength(spec.recordMaxLength);
    tbz->setMaxLength(64);

    auto* infoRows = new QFormLayout;
    for (const QString& caption : spec.infoCaptions) {
        // The labels are stored in caption order, so info(0) is the value beside the first
        // caption. A derived load() therefore depends on the order of infoCaptions.
        info_.push_back(new QLabel(this));
        infoRows->addRow(caption, info_.back());
    }
    auto* inputRows = new QFormLayout;
    for (const auto& [input, caption] : spec.inputs) {
        // Each enum value maps to one fixed member, so the spec decides captions and order while
        // derived classes keep using the members by name. A new CheckInput value needs its own
        // case, or field stays null.
        QWidget* field = nullptr;
        switch (input) {
        case CheckInput::Quantity: field = tsl; break;
        case CheckInput::DeliveryDate: field = tjhrq; break;
        case CheckInput::Quality: field = tzlzk; break;
        case CheckInput::Report: field = tccbg; break;
        case CheckInput::Conclusion: field = tysjl; break;
        case CheckInput::CheckDate: field = tysrq; break;
        case CheckInput::Checker: field = comYsr; break;
        case CheckInput::Note: field = tbz; break;
        }
        inputRows->addRow(caption, field);
    }
    auto* body = new QHBoxLayout;
    body->addLayout(infoRows, 1);
    body->addLayout(inputRows, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    QPushButton* exit = namedButton(this, spec.exitName, spec.exitCaption);
    // The virtual call happens on the click, when the derived object is complete, so the derived
    // version runs.
    layout->addLayout(mainExitRow(this, btnOK, exit, [this] { btnOKClick(); }, spec.enterMovesOn));
    if (!spec.size.isEmpty())
        resize(spec.size);
}

// Cannot move into the base constructor: load() is pure virtual, and the derived part does not
// exist yet at that point. When load() throws, the error is shown and the remaining steps still
// run.
void CheckLineDialog::showLine()
{
    try {
        load();
    } catch (const std::exception& e) {
        showError(e, this);
    }
    applyFormFont(this, state_.formFontSize);
    tsl->setFocus();
    // With the loaded quantity selected, the first digit typed replaces it instead of being added
    // to it.
    tsl->selectAll();
}

}  // namespace ui
