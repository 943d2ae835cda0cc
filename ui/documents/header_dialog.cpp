/*
 * Lets an operator change the header of a pending document: date, number, remark, party,
 * warehouse, handler and, for kinds that have them, freight and invoice. The constructor copies
 * the stored row into the inputs; btnSaveClick gathers them into one HeaderChange, which passes
 * the refusal check, then the questions, then the write. The number left in savedNumber_ is the
 * sign of success: it stays empty when the operator cancels or nothing was written.
 * changePendingHeader runs the dialog over the pending page's current row and reads that number to
 * decide whether the entry page must move to another one.
 */
#include "ui/documents/header_dialog.h"

#include "common/documents/doc_numbering.h"
#include "common/rights.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "ui/combo_fill.h"
#include "ui/documents/box_questions.h"
#include "ui/documents/document_window.h"
#include "ui/documents/inputs.h"
#include "ui/documents/pending_page.h"
#include "ui/form_font.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace ui {

using namespace common::documents;

namespace {

// Selects the item of that code; a code the list does not offer is shown as it is stored.
void selectStored(QComboBox* combo, const QString& code, const QString& storedName)
{
    for (int i = 0; i < combo->count(); ++i)
        if (getComboCode(combo, i) == code) {
            combo->setCurrentIndex(i);
            return;
        }
    // A document without a code takes the first entry, or no selection when the list is empty. An
    // entry whose own code is empty was already matched by the loop above.
    if (code.isEmpty()) {
        combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
        return;
    }
    // The added item carries the stored code, so saving without touching the combo writes the same
    // code back. For example, code "07" with no stored name shows as "07" and still reads as "07".
    combo->addItem(storedName.isEmpty() ? code : storedName, QVariant::fromValue(TMyObject{code}));
    combo->setCurrentIndex(combo->count() - 1);
}

QString code(const QComboBox* combo)
{
    return combo->currentIndex() < 0 ? QString() : getComboCode(combo, combo->currentIndex());
}

}  // namespace

// The row is read only while the dialog is built, whereas dm, state and change are kept by
// reference and must outlive the dialog.
HeaderChangeDialog::HeaderChangeDialog(db::TF_DataModule& dm, common::RunState& state, const DocKind& kind,
                                       const HeaderChangeKind& change, const HeaderDialogLayout& layout,
                                       db::Dataset& row, QWidget* parent)
    : TF_ModiDate(dm, state, row.fieldByName(name(kind.stored().number)).asString(),
                  row.fieldByName(name(kind.stored().date)).asString(),
                  row.fieldByName(headerColumn(kind.stored(), "note")).asString(), parent),
      comCk2(new QComboBox(this)),
      comParty(new QComboBox(this)),
      tyf(new NumberEdit(this)),
      tbzf(new NumberEdit(this)),
      chkYf(new QCheckBox(QStringLiteral("我方付费"), this)),
      tfpno(new QLineEdit(this)),
      tfpje(new NumberEdit(this)),
      comUser(new QComboBox(this)),
      dm_(dm),
      state_(state),
      change_(change)
{
    setObjectName(layout.objectName);
    comCk2->setObjectName(QStringLiteral("comCk2"));
    comParty->setObjectName(layout.partyObjectName);
    comUser->setObjectName(QStringLiteral("comUser"));
    tfpno->setObjectName(QStringLiteral("tfpno"));
    tfpno->setMaxLength(32);
    tfpje->setObjectName(QStringLiteral("tfpje"));
    tyf->setObjectName(QStringLiteral("tyf"));
    tbzf->setObjectName(QStringLiteral("tbzf"));
    chkYf->setObjectName(QStringLiteral("chkYf"));
    const DocStorage& stored = kind.stored();
    const auto field = [&row](const QString& column) { return row.fieldByName(column).asString(); };

    // With warehouse binding on, operators outside the admin role are offered only the warehouses
    // tied to them. The operator code is passed just in that case, because the other condition has
    // no parameter to fill.
    const bool bound = state.operatorWarehouseBinding && state.curRoleCode != QStringView(common::kAdminRole);
    fillWarehouseCombo(comCk2, dm, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                       QStringLiteral("id"),
                       bound ? QStringLiteral("where ck_sn<>'-1' and ") + common::warehouseHasOperatorSql()
                             : QStringLiteral("where ck_sn<>'-1'"),
                       {}, bound ? db::Params{state.curOperatorCode} : db::Params{});
    // Runs after the fill, so a stored warehouse that the condition left out is added back and not
    // silently replaced by another.
    selectStored(comCk2, field(QStringLiteral("ck_sn")), field(QStringLiteral("ck_name")));
    const PartyTable parties = partyTable(stored.partyKind);
    fillCodeComboWhere(comParty, dm, name(parties.table), name(parties.name), name(parties.code), QStringLiteral("id"),
                       QStringLiteral("where coalesce(%1,0)=0").arg(name(parties.forbid)), {});
    selectStored(comParty, field(name(stored.party)), field(name(parties.name)));
    fillStaffCombo(comUser, dm, state, kind.staffFlag, {});
    // Clears whatever the fill selected, so that a stored handler who is no longer listed leaves
    // the combo empty and btnSaveClick asks for a choice.
    comUser->setCurrentIndex(-1);
    for (int i = 0; i < comUser->count(); ++i)
        if (getComboCode(comUser, i) == field(QStringLiteral("u_sn")))
            comUser->setCurrentIndex(i);
    // Hidden fields keep what is stored: the save writes them back as they were.
    if (change.invoice) {
        // Loading depends on the kind alone, not on the invoice setting. With invoices switched
        // off the inputs are hidden but still hold the stored values for the save.
        tfpno->setText(field(headerColumn(stored, "fpno")));
        tfpje->setValue(row.fieldByName(headerColumn(stored, "fpje")).asFloat());
    }
    if (change.freight) {
        tyf->setValue(row.fieldByName(headerColumn(stored, "yf")).asFloat());
        tbzf->setValue(row.fieldByName(headerColumn(stored, "bzf")).asFloat());
        chkYf->setChecked(field(headerColumn(stored, "yffs")) == u"我方付运费");
    }

    // The counter grows with each inserted row, so the order of the calls is the order on screen.
    // With freight but no invoice, party and warehouse take rows 2 and 3, freight 4 to 6 and the
    // handler 7, and the remark moves down below them.
    int at = 2;   // before the remark
    const auto insert = [&](const QString& caption, QWidget* w) { fields_->insertRow(at++, caption, w); };
    if (layout.partyFirst)
        insert(layout.partyLabel, comParty);
    insert(layout.warehouseLabel, comCk2);
    if (!layout.partyFirst)
        insert(layout.partyLabel, comParty);
    const bool freight = change.freight && state.courierPrintEnabled;
    if (freight) {
        insert(QStringLiteral("运费："), tyf);
        insert(QStringLiteral("包装费："), tbzf);
        insert(QString(), chkYf);
    }
    const bool invoice = change.invoice && state.invoiceEnabled;
    if (invoice) {
        insert(QStringLiteral("发票号码："), tfpno);
        insert(QStringLiteral("发票金额："), tfpje);
    }
    insert(QStringLiteral("经办人："), comUser);
    // Inputs that got no form row are still children of the dialog and would appear loose on top
    // of it if they were not hidden explicitly.
    for (QWidget* w : std::initializer_list<QWidget*>{tyf, tbzf, chkYf})
        w->setVisible(freight);
    tfpno->setVisible(invoice);
    tfpje->setVisible(invoice);
    applyFormFont(this, state.formFontSize);
}

void HeaderChangeDialog::btnSaveClick()
{
    if (comUser->currentIndex() < 0) {
        notice(QString::fromUtf16(kNoHandlerRefusal), this);
        return;
    }
    HeaderChange c;
    // Carries both the number the dialog opened with and the one now in the number box, since the
    // number itself may be changed here.
    c.dated = {initialNumber(), gldjh->text(), pickedDate(), tnote->toPlainText()};
    c.party = code(comParty);
    c.warehouse = code(comCk2);
    c.handler = code(comUser);
    c.invoiceNo = tfpno->text();
    c.invoiceAmount = tfpje->value();
    c.freight = tyf->value();
    c.packing = tbzf->value();
    c.wePayFreight = chkYf->isChecked();
    try {
        // A refusal or an error keeps the dialog open with the input intact, so the operator can
        // correct it; declining a question below closes it unsaved.
        if (const QString refusal = headerChangeRefusal(dm_, change_, c); !refusal.isEmpty()) {
            notice(refusal, this);
            return;
        }
        BoxQuestions ask(this);
        if (!confirmHeaderChange(dm_, state_, change_, c, ask)) {
            reject();
            return;
        }
        savedNumber_ = applyHeaderChange(dm_, state_, change_, c);
    } catch (const std::exception& e) {
        showError(e, this);
        return;
    }
    if (savedNumber_.isEmpty()) {
        // Approved by another operator while the dialog was open: nothing was changed.
        notice(QString::fromUtf16(kApprovedNoModify), this);
        reject();
        return;
    }
    saved_ = true;
    accept();
}

bool changePendingHeader(DocumentWindow& window, db::TF_DataModule& dm, const HeaderDialogFactory& make)
{
    PendingPage* page = window.pendingPage();
    // The dialog reads its inputs from the current row, so without an open list that has rows
    // there is nothing to build it from.
    if (!page || !page->list().active() || page->list().isEmpty())
        return false;
    QString moved;
    {
        const std::unique_ptr<HeaderChangeDialog> dialog = make(page->list(), &window);
        dialog->exec();
        // Copied out while the dialog still exists. The dialog is destroyed at the end of this
        // block, before the window is updated.
        moved = dialog->savedNumber();
    }
    if (moved.isEmpty())
        return false;
    // The changed document now holds the number the entry page was showing, so the entry lines are
    // reloaded under a new provisional number to keep the two apart.
    if (moved == window.number())
        window.reloadEntryLines(provisionalNumber(dm, window.kind(), window.documentDate()));
    return true;
}

}  // namespace ui
