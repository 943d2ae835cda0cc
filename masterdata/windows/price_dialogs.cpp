/*
 * Edits the prices of one product in a dialog: sale price, discount, disabled flag and an optional
 * special offer with a period. The constructor builds the fields and then loads the record for the
 * given code over a set of defaults. The check boxes decide which offer fields are enabled. Saving
 * gathers the fields into a PriceRecord, asks for a refusal, writes the record and closes only
 * when nothing failed.
 */
#include "masterdata/windows/price_dialogs.h"

#include "common/number_format.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "ui/dialog_parts.h"
#include "ui/documents/inputs.h"
#include "ui/form_font.h"
#include "ui/key_preview.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace masterdata {

namespace {

ui::NumberEdit* numberEdit(QWidget* parent, const char* objectName, const QString& format)
{
    auto* e = new ui::NumberEdit(parent);
    e->setObjectName(QString::fromLatin1(objectName));
    e->setDisplayFormat(format);
    return e;
}

// Works for any edit with setDisplayFormat, here QDateEdit and QTimeEdit; the date and time halves
// of a limit are separate widgets that entered() joins again.
template <class Edit>
Edit* picker(QWidget* parent, const char* objectName, const QString& format)
{
    auto* e = new Edit(parent);
    e->setObjectName(QString::fromLatin1(objectName));
    e->setDisplayFormat(format);
    return e;
}

// The row is created without a parent; the form layout takes ownership when it is added.
QHBoxLayout* pair(QWidget* date, QWidget* time)
{
    auto* row = new QHBoxLayout;
    row->addWidget(date);
    row->addWidget(time);
    return row;
}

}  // namespace

// ---- the price adjustment --------------------------------------------------------------

TF_Spxxgl_Tj::TF_Spxxgl_Tj(db::TF_DataModule& dm, common::RunState& state, const QString& code, QWidget* parent)
    : QDialog(parent), dm_(dm), state_(state), code_(code)
{
    setObjectName(QStringLiteral("F_Spxxgl_Tj"));
    setWindowTitle(QStringLiteral("调价管理"));
    const QString amount = common::amountEditFormat(state_.amountDecimals, state_.currencySymbol);
    g_sn = new QLineEdit(this);
    g_sn->setObjectName(QStringLiteral("g_sn"));
    g_sn->setReadOnly(true);
    g_name = new QLineEdit(this);
    g_name->setObjectName(QStringLiteral("g_name"));
    g_name->setReadOnly(true);
    g_jj = numberEdit(this, "g_jj", amount);
    // Code, name and purchase price are for display only, yet entered() reads them back, so they
    // travel unchanged into the saved record.
    g_jj->setReadOnly(true);
    g_sj = numberEdit(this, "g_sj", amount);
    g_dzll = numberEdit(this, "g_dzll", QStringLiteral("0.00"));
    auto* discountRow = new QHBoxLayout;
    discountRow->addWidget(g_dzll);
    discountRow->addWidget(new QLabel(QStringLiteral("0.9为9折,1为不打折"), this));
    chkJy = new QCheckBox(QStringLiteral("该商品停止使用"), this);
    chkJy->setObjectName(QStringLiteral("chkJy"));

    auto* special = new QGroupBox(this);
    chkTjsp = new QCheckBox(QStringLiteral("该商品是特价商品"), special);
    chkTjsp->setObjectName(QStringLiteral("chkTjsp"));
    g_tj = numberEdit(special, "g_tj", amount);
    g_hyj = numberEdit(special, "g_hyj", amount);
    chkTjqx = new QCheckBox(QStringLiteral("该商品有特价期限"), special);
    chkTjqx->setObjectName(QStringLiteral("chkTjqx"));
    g_ks = picker<QDateEdit>(special, "g_ks", QStringLiteral("yyyy-MM-dd"));
    g_kstime = picker<QTimeEdit>(special, "g_kstime", QStringLiteral("HH:mm"));
    g_js = picker<QDateEdit>(special, "g_js", QStringLiteral("yyyy-MM-dd"));
    g_jstime = picker<QTimeEdit>(special, "g_jstime", QStringLiteral("HH:mm"));
    auto* specialForm = new QFormLayout(special);
    specialForm->addRow(chkTjsp);
    specialForm->addRow(QStringLiteral("商品特价"), g_tj);
    specialForm->addRow(QStringLiteral("会员特价"), g_hyj);
    specialForm->addRow(chkTjqx);
    specialForm->addRow(QStringLiteral("期限从"), pair(g_ks, g_kstime));
    specialForm->addRow(QStringLiteral("至"), pair(g_js, g_jstime));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("商品编号"), g_sn);
    form->addRow(QStringLiteral("商品名称"), g_name);
    form->addRow(QStringLiteral("商品进价"), g_jj);
    form->addRow(QStringLiteral("商品售价"), g_sj);
    form->addRow(QStringLiteral("商品折扣"), discountRow);
    form->addRow(chkJy);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(special);
    layout->addLayout(ui::saveExitRow(this, [this] { btnSaveClick(); }));

    // clicked fires for the user only, not for setChecked. With toggled, loading a record would
    // run the price proposal as if the user had ticked the box.
    connect(chkTjsp, &QCheckBox::clicked, this, &TF_Spxxgl_Tj::chkTjspCheckBoxClick);
    connect(chkTjqx, &QCheckBox::clicked, this, &TF_Spxxgl_Tj::chkTjqxClick);
    ui::applyFormFont(this, state_.formFontSize);
    // Comes last because it writes to the widgets built above. The record is thus read once, at
    // construction, and not on each show.
    FormActivate();
}

// Sets the defaults for the offer first and lays the stored record over them, so parts the record
// lacks still hold usable values.
void TF_Spxxgl_Tj::FormActivate()
{
    const QDate today = dm_.clock().today();
    chkTjsp->setChecked(false);
    chkTjqx->setChecked(false);
    g_tj->setValue(0);
    g_hyj->setValue(0);
    for (QDateEdit* d : {g_ks, g_js})
        d->setDate(today);
    // The default period is the whole of today, from 00:00 to 23:59.
    g_kstime->setTime(QTime(0, 0));
    g_jstime->setTime(QTime(23, 59));
    // If no record is found, the code field stays empty, and btnSaveClick takes that as having
    // nothing to write.
    if (const std::optional<PriceRecord> r = readPriceRecord(dm_, code_)) {
        g_sn->setText(r->code);
        g_name->setText(r->name);
        g_jj->setValue(r->purchasePrice);
        g_sj->setValue(r->salePrice);
        g_dzll->setValue(r->discount);
        chkJy->setChecked(r->disabled);
        // Offer prices and period are taken over only from a product marked special; otherwise the
        // zeros and today's dates remain.
        if (r->special) {
            chkTjsp->setChecked(true);
            g_tj->setValue(r->specialPrice);
            g_hyj->setValue(r->memberPrice);
            if (r->period) {
                chkTjqx->setChecked(true);
                // Each limit is checked separately. With a stored start of 08:30 and no valid end,
                // the start is shown as stored and the end stays today at 23:59.
                if (r->from.isValid()) {
                    g_ks->setDate(r->from.date());
                    g_kstime->setTime(r->from.time());
                }
                if (r->to.isValid()) {
                    g_js->setDate(r->to.date());
                    g_jstime->setTime(r->to.time());
                }
            }
        }
    }
    // Needed explicitly, since the setChecked calls above do not emit clicked.
    enableSpecialFields();
}

void TF_Spxxgl_Tj::enableSpecialFields()
{
    const bool special = chkTjsp->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(g_tj), static_cast<QWidget*>(g_hyj), static_cast<QWidget*>(chkTjqx)})
        w->setEnabled(special);
    // The period box keeps its tick while it is disabled, so both boxes have to be tested before
    // the dates open up.
    const bool period = special && chkTjqx->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(g_ks), static_cast<QWidget*>(g_kstime), static_cast<QWidget*>(g_js),
                       static_cast<QWidget*>(g_jstime)})
        w->setEnabled(period);
}

// Overwrites both prices at every click. With a sale price of 12.50, ticking puts 12.50 in both
// fields and unticking puts 0; ticking again proposes the sale price, not a special price typed
// earlier. Later changes to the sale price are not carried over.
void TF_Spxxgl_Tj::chkTjspCheckBoxClick()
{
    // A product made special starts from its sale price; one made ordinary has no special prices.
    const double proposed = chkTjsp->isChecked() ? g_sj->value() : 0;
    g_tj->setValue(proposed);
    g_hyj->setValue(proposed);
    enableSpecialFields();
}

void TF_Spxxgl_Tj::chkTjqxClick()
{
    enableSpecialFields();
}

PriceRecord TF_Spxxgl_Tj::entered() const
{
    PriceRecord r;
    r.code = g_sn->text();
    r.name = g_name->text();
    r.purchasePrice = g_jj->value();
    r.salePrice = g_sj->value();
    r.discount = g_dzll->value();
    r.disabled = chkJy->isChecked();
    r.special = chkTjsp->isChecked();
    r.specialPrice = g_tj->value();
    r.memberPrice = g_hyj->value();
    r.period = chkTjqx->isChecked();
    // Rebuilt from hour and minute, the parts the field shows, so hidden seconds from the stored
    // value are dropped: 18:30:45 becomes 18:30:00.
    r.from = QDateTime(g_ks->date(), QTime(g_kstime->time().hour(), g_kstime->time().minute()));
    r.to = QDateTime(g_js->date(), QTime(g_jstime->time().hour(), g_jstime->time().minute()));
    return r;
}

void TF_Spxxgl_Tj::btnSaveClick()
{
    const PriceRecord r = entered();
    // The check runs before anything is written, and a refusal keeps the dialog open with the
    // entries intact.
    if (const QString refusal = priceAdjustmentRefusal(r); !refusal.isEmpty()) {
        ui::notice(refusal, this);
        return;
    }
    try {
        // With no product loaded the write is skipped, but the dialog still closes as accepted.
        if (!r.code.isEmpty())
            savePriceAdjustment(dm_, state_, r);
    } catch (const std::exception& e) {
        // Returning without accept() keeps the dialog open after a failed write, so the user can
        // try again without retyping.
        ui::showError(e, this);
        return;
    }
    accept();
}

}  // namespace masterdata
