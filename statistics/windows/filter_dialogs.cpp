/*
 * Provides two filter dialogs, each configured by a variant: one picks warehouse, document kind,
 * staff and party, the other region and party type. The dialogs run no statistics; they keep the
 * choice in their widgets, and the calling window reads it after they close. Combos are filled
 * when a dialog is shown, not when it is built, so the getters are meaningful from then on. The
 * document filter works on the data module's shared supplier or customer list, which it opens on
 * showing and releases in its destructor.
 */
#include "statistics/windows/filter_dialogs.h"

#include "common/combo_sql.h"
#include "common/run_state.h"
#include "common/statistics/statistic.h"
#include "db/data_module.h"
#include "ui/combo_fill.h"
#include "ui/data_grid.h"
#include "ui/form_font.h"
#include "ui/list_page.h"
#include "ui/statistics/statistics_view.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace statistics {

namespace {

// No length is passed, so the text must end in a null character, as u"" literals do.
QString t(const char16_t* s)
{
    return QString::fromUtf16(s);
}

// Builds the bottom row shared by both dialogs and hands the buttons back through the reference
// parameters. Auto-default is off so that Enter does not press OK or Exit, even when one of them
// has the focus; F5 and Esc are handled in keyPressEvent.
void buttonsRow(QDialog* d, QVBoxLayout* layout, QPushButton*& ok, QPushButton*& quit)
{
    ok = new QPushButton(QStringLiteral("确定(F5)"), d);
    quit = new QPushButton(QStringLiteral("退出(Esc)"), d);
    ok->setObjectName(QStringLiteral("btnOK"));
    quit->setObjectName(QStringLiteral("btnExit"));
    ok->setAutoDefault(false);
    quit->setAutoDefault(false);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(quit);
    layout->addLayout(row);
}

}  // namespace

// The variant is a local static, built at the first call and kept until the program ends. That
// matters because TF_DocFilter stores a reference to it, not a copy; the other variant functions
// follow the same pattern.
const DocFilterVariant& salesDocFilter()
{
    // The values are matched to the fields of DocFilterVariant by position, so a field inserted in
    // the struct shifts them. Trailing fields left out here, the warehouse and kind labels, take
    // their defaults from the struct.
    static const DocFilterVariant v{t(u"TF_Spxstj_Cx"), t(u"过滤"), t(u"经 办 人："), t(u"u_xs"), t(u"所有员工"),
                                    {t(u"所有单据"), t(u"销售单"), t(u"退货单")}, false, t(u"客户名称："), false};
    return v;
}

const DocFilterVariant& purchaseDocFilter()
{
    static const DocFilterVariant v{t(u"TF_Spcgtj_Cx"), t(u"查找"), t(u"经 办 人："), t(u"u_cg"), t(u"所有业务员"),
                                    {t(u"所有单据"), t(u"进货单"), t(u"退货单")}, true, t(u"供 货 商："), false};
    return v;
}

const DocFilterVariant& salesmanPurchaseDocFilter()
{
    // The last value sets clearSupplierFilter, so FormActivate drops the filter of Q_Ghsxx before
    // it opens the list.
    static const DocFilterVariant v{t(u"TF_Ywycgtj_Cx"), t(u"查找"), t(u"业 务 员："), t(u"u_cg"), t(u"所有业务员"),
                                    {t(u"所有单据"), t(u"进货单"), t(u"退货单")}, true, t(u"供 货 商："), true};
    return v;
}

const DocFilterVariant& salesmanSalesDocFilter()
{
    // The three empty strings are the staff label, flag and first item; an empty flag leaves the
    // staff combo hidden and unfilled. The two closing values replace the default labels of the
    // warehouse and kind combos.
    static const DocFilterVariant v{t(u"TF_Ywyxstj_Cx"), t(u"查询"), QString(), QString(), QString(),
                                    {t(u"所有单据"), t(u"销售单"), t(u"退货单")}, false, t(u"客户名称："), false,
                                    t(u"仓库名称："), t(u"单据类型：")};
    return v;
}

TF_DocFilter::TF_DocFilter(db::TF_DataModule& dm, common::RunState& state, const DocFilterVariant& variant,
                           QWidget* parent)
    : QDialog(parent), comCk(new QComboBox(this)), comDj(new QComboBox(this)), comUser(new QComboBox(this)),
      tParty(new ui::SearchEdit(this)), btnParty(new QPushButton(QStringLiteral("..."), this)), btnOK(nullptr),
      btnExit(nullptr), picker(nullptr), dm_(dm), state_(state), variant_(variant)
{
    setObjectName(variant.objectName);
    setWindowTitle(variant.caption);
    comCk->setObjectName(QStringLiteral("comCk"));
    comDj->setObjectName(QStringLiteral("comDj"));
    comUser->setObjectName(QStringLiteral("comUser"));
    tParty->setObjectName(variant.supplier ? QStringLiteral("tGhs") : QStringLiteral("tKh"));
    btnParty->setObjectName(QStringLiteral("btnParty"));
    comDj->addItems(variant.kinds);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow(variant.warehouseLabel, comCk);
    form->addRow(variant.kindLabel, comDj);
    // The combo exists even without a staff flag, so a caller may still read comUser and gets an
    // empty text. It must be hidden because it is not in the form layout and would otherwise lie
    // loose in the dialog's corner.
    if (variant.staffFlag.isEmpty())
        comUser->hide();
    else
        form->addRow(variant.staffLabel, comUser);
    auto* partyRow = new QHBoxLayout;
    partyRow->addWidget(tParty);
    partyRow->addWidget(btnParty);
    form->addRow(variant.partyLabel, partyRow);
    layout->addLayout(form);
    const bool supplier = variant.supplier;
    // The list is the data module's own dataset, not a private one, so filtering it through the
    // picker is visible to other users of the dataset until the destructor clears it.
    db::Dataset& list = dm.query(supplier ? u"Q_Ghsxx" : u"Q_Khxx");
    const QString code = supplier ? QStringLiteral("ghs_sn") : QStringLiteral("kh_sn");
    const QString name = supplier ? QStringLiteral("ghs_name") : QStringLiteral("kh_name");
    const QString shortCode = supplier ? QStringLiteral("ghs_jm") : QStringLiteral("kh_jm");
    picker = new PartyPicker(list,
                             {Column{code, supplier ? t(u"编号") : t(u"客户编号")},
                              Column{name, supplier ? t(u"供货商名称") : t(u"客户名称")}},
                             QString(), code, name, {name, shortCode, code}, this);
    layout->addWidget(picker);
    buttonsRow(this, layout, btnOK, btnExit);
    resize(420, 220);
    // textEdited reports typing but not setText(), so writing the picked name in pick() or
    // clearing the box in FormActivate does not reopen the picker.
    connect(tParty, &QLineEdit::textEdited, this, [this](const QString& text) {
        picker->filterBy(text.trimmed());
        picker->show();
    });
    connect(btnParty, &QPushButton::clicked, picker, &QWidget::show);
    connect(picker, &PartyPicker::picked, this, &TF_DocFilter::pick);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

TF_DocFilter::~TF_DocFilter()
{
    // The list is the data module's; its in-memory filter must not outlive the dialog.
    db::Dataset& list = dm_.query(variant_.supplier ? u"Q_Ghsxx" : u"Q_Khxx");
    list.setFilter({});
    list.close();
}

void TF_DocFilter::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Restoring the window from the system must not wipe the choices, so a spontaneous event is
    // passed over.
    if (!event->spontaneous())
        FormActivate();
}

void TF_DocFilter::FormActivate()
{
    ui::applyFormFont(this, state_.formFontSize);
    // A party picked in an earlier showing must not count again; partyCode() stays empty until
    // pick() runs.
    partyCode_.clear();
    tParty->clear();
    fillStatWarehouseCombo(comCk, dm_, state_);
    if (!variant_.staffFlag.isEmpty()) {
        ui::fillStaffCombo(comUser, dm_, state_, variant_.staffFlag, variant_.staffFirst);
        if (comUser->count() > 0)
            comUser->setCurrentIndex(0);
    }
    comDj->setCurrentIndex(0);
    if (variant_.supplier) {
        // The filter is dropped before the list is opened, so the picker starts from the
        // unfiltered suppliers.
        if (variant_.clearSupplierFilter)
            dm_.query(u"Q_Ghsxx").setFilter({});
        common::openSupplierList(dm_, state_, QStringLiteral("0"));
        if (variant_.clearSupplierFilter)
            tParty->clear();
    } else {
        common::openCustomerList(dm_, state_, QStringLiteral("0"));
    }
    picker->hide();
    tParty->setFocus();
}

// Takes over the picker's current row. Without one nothing changes and the picker stays open. The
// name goes to the box for display, while the code is what partyCode() returns to the caller.
void TF_DocFilter::pick()
{
    if (picker->currentCode().isEmpty())
        return;
    tParty->setText(picker->currentName());
    partyCode_ = picker->currentCode();
    picker->hide();
}

QString TF_DocFilter::warehouseCode() const
{
    return comboWarehouseCode(comCk);
}

// The keys go through click(), so they take the same path as the mouse and do nothing while the
// button is disabled. Other keys keep the normal dialog handling.
void TF_DocFilter::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F5) {
        btnOK->click();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        btnExit->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

const PartyFilterVariant& supplierPartyFilter()
{
    // The closing false makes partyType() return the type's name; the customer variant below has
    // true there and returns the code.
    static const PartyFilterVariant v{t(u"TF_Spxstj_Ghs"), t(u"供货商类型："), t(u"jxc_ghstype"), t(u"gt_name"),
                                      t(u"gt_sn"), false};
    return v;
}

const PartyFilterVariant& customerPartyFilter()
{
    static const PartyFilterVariant v{t(u"TF_Spxstj_Kh"), t(u"客户类型："), t(u"jxc_khtype"), t(u"kt_name"),
                                      t(u"kt_sn"), true};
    return v;
}

// The combos stay empty here and are filled in showEvent. The variant is kept by reference and
// must outlive the dialog, which the static variants do.
TF_PartyFilter::TF_PartyFilter(db::TF_DataModule& dm, common::RunState& state, const PartyFilterVariant& variant,
                               QWidget* parent)
    : QDialog(parent), comDq(new QComboBox(this)), comLx(new QComboBox(this)), btnOK(nullptr), btnExit(nullptr),
      dm_(dm), state_(state), variant_(variant)
{
    setObjectName(variant.objectName);
    setWindowTitle(QStringLiteral("高级查询"));
    comDq->setObjectName(QStringLiteral("comDq"));
    comLx->setObjectName(QStringLiteral("comLx"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("选择查询条件"), this);
    auto* form = new QFormLayout(group);
    form->addRow(QStringLiteral("所属地区："), comDq);
    form->addRow(variant.typeLabel, comLx);
    layout->addWidget(group);
    buttonsRow(this, layout, btnOK, btnExit);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_PartyFilter::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    ui::applyFormFont(this, state_.formFontSize);
    // The lists are read again at each real showing, so changed types and regions appear, and both
    // combos go back to their first item.
    ui::fillCodeCombo(comLx, dm_, variant_.typeTable, variant_.typeName, variant_.typeCode, QStringLiteral("id"),
                      QStringLiteral("所有类型"));
    ui::fillCodeCombo(comDq, dm_, QStringLiteral("jxc_zone"), QStringLiteral("z_name"), QStringLiteral("z_sn"),
                      QStringLiteral("id"), QStringLiteral("所有地区"));
    comLx->setCurrentIndex(0);
    comDq->setCurrentIndex(0);
}

// The item for all regions becomes an empty string, which the caller stores as no region.
QString TF_PartyFilter::zoneName() const
{
    return unlessAll(comDq->currentText());
}

// No selection or the item for all types gives an empty string. Otherwise the variant decides:
// picking a customer type returns the code stored with the item, picking a supplier type returns
// the text shown.
QString TF_PartyFilter::partyType() const
{
    if (comLx->currentIndex() < 0 || unlessAll(comLx->currentText()).isEmpty())
        return {};
    return variant_.typeByCode ? ui::getComboCode(comLx, comLx->currentIndex()) : comLx->currentText();
}

void TF_PartyFilter::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F5) {
        btnOK->click();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        btnExit->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace statistics
