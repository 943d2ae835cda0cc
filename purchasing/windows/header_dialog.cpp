#include "purchasing/windows/header_dialog.h"

#include "common/documents/doc_numbering.h"
#include "common/rights.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "purchasing/header_change.h"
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

namespace purchasing {

using namespace common::documents;

namespace {

// Selects the item of that code; a code the list does not offer is shown as it is stored.
void selectStored(QComboBox* combo, const QString& code, const QString& storedName)
{
    for (int i = 0; i < combo->count(); ++i)
        if (ui::getComboCode(combo, i) == code) {
            combo->setCurrentIndex(i);
            return;
        }
    if (code.isEmpty()) {
        combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
        return;
    }
    combo->addItem(storedName.isEmpty() ? code : storedName, QVariant::fromValue(ui::TMyObject{code}));
    combo->setCurrentIndex(combo->count() - 1);
}

QString code(const QComboBox* combo)
{
    return combo->currentIndex() < 0 ? QString() : ui::getComboCode(combo, combo->currentIndex());
}

}  // namespace

TF_ModiDateJh::TF_ModiDateJh(db::TF_DataModule& dm, common::RunState& state, const DocStorage& kind,
                             db::Dataset& row, QWidget* parent)
    : ui::TF_ModiDate(dm, state, row.fieldByName(name(kind.number)).asString(), row.fieldByName(name(kind.date)).asString(),
                      row.fieldByName(headerColumn(kind, "note")).asString(), parent),
      comCk2(new QComboBox(this)),
      comGhs(new QComboBox(this)),
      tyf(new ui::NumberEdit(this)),
      tbzf(new ui::NumberEdit(this)),
      chkYf(new QCheckBox(QStringLiteral("我方付费"), this)),
      tfpno(new QLineEdit(this)),
      tfpje(new ui::NumberEdit(this)),
      comUser(new QComboBox(this)),
      dm_(dm),
      state_(state),
      kind_(kind)
{
    setObjectName(QStringLiteral("TF_ModiDateJh"));
    comCk2->setObjectName(QStringLiteral("comCk2"));
    comGhs->setObjectName(QStringLiteral("comGhs"));
    comUser->setObjectName(QStringLiteral("comUser"));
    tfpno->setObjectName(QStringLiteral("tfpno"));
    tfpje->setObjectName(QStringLiteral("tfpje"));
    const bool receipt = &kind == &kCJ;
    const auto field = [&row](const QString& column) { return row.fieldByName(column).asString(); };

    ui::fillWarehouseCombo(comCk2, dm, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                           QStringLiteral("id"),
                           state.operatorWarehouseBinding && state.curRoleCode != QStringView(common::kAdminRole)
                               ? QStringLiteral("where ck_sn<>'-1' and ") + common::warehouseHasOperatorSql()
                               : QStringLiteral("where ck_sn<>'-1'"),
                           {}, state.operatorWarehouseBinding ? db::Params{state.curOperatorCode} : db::Params{});
    selectStored(comCk2, field(QStringLiteral("ck_sn")), field(QStringLiteral("ck_name")));
    ui::fillCodeComboWhere(comGhs, dm, QStringLiteral("jxc_ghsxx"), QStringLiteral("ghs_name"), QStringLiteral("ghs_sn"),
                           QStringLiteral("id"), QStringLiteral("where coalesce(ghs_forbid,0)=0"), {});
    selectStored(comGhs, field(QStringLiteral("ghs_sn")), field(QStringLiteral("ghs_name")));
    ui::fillStaffCombo(comUser, dm, state, QStringLiteral("u_cg"), {});
    comUser->setCurrentIndex(-1);
    for (int i = 0; i < comUser->count(); ++i)
        if (ui::getComboCode(comUser, i) == field(QStringLiteral("u_sn")))
            comUser->setCurrentIndex(i);
    // An order carries no invoice.
    const bool invoice = state.invoiceEnabled && &kind != &kCD;
    if (invoice) {
        tfpno->setText(field(headerColumn(kind, "fpno")));
        tfpje->setValue(row.fieldByName(headerColumn(kind, "fpje")).asFloat());
    }
    if (receipt) {
        tyf->setValue(row.fieldByName(u"j_yf").asFloat());
        tbzf->setValue(row.fieldByName(u"j_bzf").asFloat());
        chkYf->setChecked(field(QStringLiteral("j_yffs")) == u"我方付运费");
    }

    int at = 2;   // before the remark
    const auto insert = [&](const char* caption, QWidget* w) {
        fields_->insertRow(at++, QString::fromUtf8(caption), w);
    };
    insert("进货仓库：", comCk2);
    insert("供货商名称：", comGhs);
    const bool freight = receipt && state.courierPrintEnabled;
    if (freight) {
        insert("运费：", tyf);
        insert("包装费：", tbzf);
        fields_->insertRow(at++, QString(), chkYf);
    }
    if (invoice) {
        insert("发票号码：", tfpno);
        insert("发票金额：", tfpje);
    }
    insert("经办人：", comUser);
    for (QWidget* w : std::initializer_list<QWidget*>{tyf, tbzf, chkYf})
        w->setVisible(freight);
    tfpno->setVisible(invoice);
    tfpje->setVisible(invoice);
    ui::applyFormFont(this, state.formFontSize);
}

void TF_ModiDateJh::btnSaveClick()
{
    if (comUser->currentIndex() < 0) {
        ui::notice(QStringLiteral("请选择经办人！"), this);
        return;
    }
    PurchaseHeaderChange c;
    c.dated = {initialNumber(), gldjh->text(), pickedDate(), tnote->toPlainText()};
    c.supplier = code(comGhs);
    c.warehouse = code(comCk2);
    c.handler = code(comUser);
    c.invoiceNo = tfpno->text();
    c.invoiceAmount = tfpje->value();
    c.freight = tyf->value();
    c.packing = tbzf->value();
    c.wePayFreight = chkYf->isChecked();
    try {
        if (const QString refusal = headerChangeRefusal(dm_, kind_, c); !refusal.isEmpty()) {
            ui::notice(refusal, this);
            return;
        }
        ui::BoxQuestions ask(this);
        if (!confirmHeaderChange(dm_, state_, kind_, c, ask)) {
            reject();
            return;
        }
        savedNumber_ = applyHeaderChange(dm_, state_, kind_, c);
    } catch (const std::exception& e) {
        ui::showError(e, this);
        return;
    }
    saved_ = true;
    accept();
}

bool changePurchaseHeader(ui::DocumentWindow& window, db::TF_DataModule& dm, common::RunState& state)
{
    ui::PendingPage* page = window.pendingPage();
    if (!page || !page->list().active() || page->list().isEmpty())
        return false;
    QString moved;
    {
        TF_ModiDateJh dialog(dm, state, window.kind().stored(), page->list(), &window);
        dialog.exec();
        moved = dialog.savedNumber();
    }
    if (moved.isEmpty())
        return false;
    // The entry page keeps its number unless the document just took it.
    if (moved == window.number())
        window.reloadEntryLines(provisionalNumber(dm, window.kind(), window.documentDate()));
    return true;
}

}  // namespace purchasing
