/*
 * Builds and runs the supplier form in two shapes, a long one for adding or editing and a short
 * one for editing only. The Setup given by each subclass decides the fields, the layout and the
 * questions asked, and the constructor turns it into widgets kept in edits_ and dates_ under their
 * column names. Each show runs FormActivate(), which fills the combos and then either sets the
 * defaults of a new supplier or calls load() for the stored one. btnOKClick() walks the same two
 * maps to collect column values and hands them to saveSupplier(). Whether id_ holds a value
 * separates adding from modifying throughout.
 */
#include "masterdata/windows/supplier_dialogs.h"

#include "common/rights.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "masterdata/parties.h"
#include "masterdata/party_texts.h"
#include "masterdata/suppliers.h"
#include "masterdata/windows/named_list_dialog.h"
#include "masterdata/windows/party_list_window.h"
#include "ui/combo_fill.h"
#include "ui/dialog_parts.h"
#include "ui/form_font.h"
#include "ui/key_preview.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace masterdata {

namespace {

using K = SupplierFieldKind;

// The fields of "供货商设置" after name, type, region and the flags, in the form's order.
std::vector<SupplierField> fullFields()
{
    // Each entry is a column of jxc_ghsxx with its caption and text limit. The constructor, load()
    // and btnOKClick() all work from the column name, so adding an entry is enough to show, read
    // and save it, provided the table has that column. Dates carry 0 because the limit is applied
    // to text editors only.
    return {
        {"ghs_lxr", u"联系人：", 16},
        {"ghs_tele", u"联系电话：", 32},
        {"ghs_address", u"联系地址：", 128},
        {"ghs_fr", u"法人：", 32},
        {"ghs_frno", u"法人身份证号：", 32},
        {"ghs_khh", u"开户行：", 32},
        {"ghs_yhzh", u"银行账号：", 32},
        {"ghs_yyzzh", u"统一社会信用代码：", 32},
        {"ghs_yyrq", u"营业执照有效期：", 0, K::Date},
        {"ghs_zczj", u"注册资金：", 8},
        {"ghs_http", u"企业网址：", 64},
        {"ghs_zczh", u"注册证号：", 32},
        {"ghs_shr", u"审核人：", 16},
        {"ghs_zlrzqk", u"质量认证证书号：", 32},
        {"ghs_zlrzrq", u"质量认证有效期：", 0, K::Date},
        {"ghs_zlbzxy", u"质量保证协议号：", 32},
        {"ghs_zlrq", u"质量保证协议有效期：", 0, K::Date},
        {"ghs_xkzh", u"许可证号：", 32},
        {"ghs_xkrq", u"许可证有效期：", 0, K::Date},
        {"ghs_gsp", u"GSP证书编号：", 32},
        {"ghs_gsprq", u"GSP证书有效期：", 0, K::Date},
        {"ghs_gmp", u"GMP证书编号：", 32},
        {"ghs_gmprq", u"GMP证书有效期：", 0, K::Date},
        {"ghs_wtsh", u"委托书号：", 32},
        {"ghs_wtrq", u"委托书有效期：", 0, K::Date},
        {"ghs_ypjyxkz", u"药品经营许可证：", 64},
        {"ghs_ypjyxkzrq", u"药品经营许可证有效期：", 0, K::Date},
        {"ghs_spjyxkz", u"食品经营许可证：", 64},
        {"ghs_spjyxkzrq", u"食品经营许可证有效期：", 0, K::Date},
        {"ghs_ylqxxkz", u"医疗器械许可证：", 64},
        {"ghs_ylqxxkzrq", u"医疗器械许可证有效期：", 0, K::Date},
        {"ghs_elbapz", u"二类备案凭证：", 64},
        {"ghs_elbapzrq", u"二类备案凭证有效期：", 0, K::Date},
        {"ghs_wtr", u"委托人姓名：", 16},
        {"ghs_wtrrq1", u"委托起始时间：", 0, K::Date},
        {"ghs_wtrno", u"身份证号：", 32},
        {"ghs_wtrrq2", u"委托结束时间：", 0, K::Date},
        {"ghs_jyfw", u"经营范围：", 200},
        {"ghs_note", u"备        注：", 255},
    };
}

// The fields of "修改供货商".
std::vector<SupplierField> shortFields()
{
    // Same rules as in fullFields(). Columns left out of this list get no widget, so saving from
    // the short form does not pass them on.
    return {
        {"ghs_lxr", u"联系人：", 16},
        {"ghs_tele", u"联系电话：", 32},
        {"ghs_xkzh", u"经营许可证号：", 32},
        {"ghs_zczh", u"注册证号：", 32},
        {"ghs_xkrq", u"许可证有效期：", 0, K::Date},
        {"ghs_shr", u"审核人：", 16},
        {"ghs_jyfw", u"经营范围：", 200},
        {"ghs_address", u"联系地址：", 128},
        {"ghs_note", u"备        注：", 200},
    };
}

// Used for reading stored dates and for writing them, so both directions have to keep the same
// form.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// A picker shows the minimum date as blank: a stored date that is no date.
QDate blankDate()
{
    // Serves as both the picker's minimum and the marker for no date, so a real 1900-01-01 cannot
    // be entered: it would show as blank and be left out on saving.
    return QDate(1900, 1, 1);
}

QString col(const char* c)
{
    return QString::fromLatin1(c);
}

}  // namespace

// Only creates and connects the widgets; the data comes later, with the first show. The setup
// parameter is moved into setup_, so the body has to read the member and not the parameter.
SupplierDialog::SupplierDialog(db::TF_DataModule& dm, common::RunState& state, std::optional<qint64> id, Setup setup,
                               QWidget* parent)
    : QDialog(parent), dm_(dm), state_(state), id_(id), setup_(std::move(setup))
{
    setObjectName(setup_.objectName);
    setWindowTitle(setup_.caption);

    ghs_name = new QLineEdit(this);
    ghs_name->setObjectName(QStringLiteral("ghs_name"));
    ghs_name->setMaxLength(128);
    comType = new QComboBox(this);
    comType->setObjectName(QStringLiteral("comType"));
    btnType = new QPushButton(QStringLiteral("..."), this);
    btnType->setObjectName(QStringLiteral("btnType"));
    btnType->setAutoDefault(false);
    btnType->setFixedWidth(28);
    zone = new RegionField(dm, state, this);
    chkDefault = new QCheckBox(QStringLiteral("默认供货商"), this);
    chkDefault->setObjectName(QStringLiteral("chkDefault"));
    chkForbid = new QCheckBox(QStringLiteral("禁用"), this);
    chkForbid->setObjectName(QStringLiteral("chkForbid"));
    chkJy = new QCheckBox(QStringLiteral("过期后自动禁用该供货商"), this);
    // Never shown, but its value is still loaded for a stored supplier and saved for a new one.
    chkJy->hide();
    ghs_lwje = new QDoubleSpinBox(this);
    ghs_lwje->setObjectName(QStringLiteral("ghs_lwje"));
    // The range includes negative amounts, so an opening balance in the supplier's disfavour can
    // be entered too.
    ghs_lwje->setRange(-9999999.99, 9999999.99);
    ghs_lwje->setDecimals(2);
    ghs_lwje->setPrefix(QStringLiteral("￥"));
    ghs_lwje->setButtonSymbols(QAbstractSpinBox::NoButtons);
    comCk = new QComboBox(this);
    comCk->setObjectName(QStringLiteral("comCk"));
    chkPic = new QCheckBox(QStringLiteral("保存后设置图片"), this);
    chkPic->setObjectName(QStringLiteral("chkPic"));
    btnPic = new QPushButton(QStringLiteral("设置图片"), this);
    btnPic->setObjectName(QStringLiteral("btnPic"));
    btnPic->setAutoDefault(false);
    btnOK = new QPushButton(QStringLiteral("确定(F5)"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("取消(Esc)"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto* grid = new QGridLayout;
    int row = 0;
    int pair = 0;
    // Lays caption and widget pairs from left to right. With 3 columns, pair 2 puts its caption in
    // grid column 4 and its widget in column 5, then the count reaches 3 and the next pair starts
    // a new row. A wide widget first leaves a partly filled row, then spans 3 * 2 - 1 = 5 grid
    // columns beside its caption.
    const auto place = [&](const QString& caption, QWidget* w, bool wide = false) {
        if (wide && pair != 0) {
            ++row;
            pair = 0;
        }
        auto* label = new QLabel(caption, this);
        label->setBuddy(w);
        grid->addWidget(label, row, pair * 2, Qt::AlignRight);
        grid->addWidget(w, row, pair * 2 + 1, 1, wide ? setup_.columns * 2 - 1 : 1);
        if (wide || ++pair == setup_.columns) {
            ++row;
            pair = 0;
        }
    };
    auto* typeBox = new QWidget(this);
    auto* typeRow = new QHBoxLayout(typeBox);
    typeRow->setContentsMargins(0, 0, 0, 0);
    typeRow->addWidget(comType, 1);
    typeRow->addWidget(btnType);

    place(QStringLiteral("供货商名称："), ghs_name);
    place(QStringLiteral("供货商类型："), typeBox);
    place(QStringLiteral("所属地区："), zone);
    for (const SupplierField& f : setup_.fields) {
        const QString column = col(f.column);
        const QString caption = QString::fromUtf16(f.caption);
        // Long texts such as ghs_jyfw with limit 200 get a row of their own. ghs_address reaches
        // 128 as well but is kept in a normal cell.
        const bool wide = f.limit >= 128 && column != u"ghs_address";
        if (f.kind == K::Date) {
            auto* d = dateEdit(column, this);
            // Qt shows the special value text whenever the picker stands at its minimum. The text
            // is a space because an empty one would switch that feature off and show the date
            // itself.
            d->setMinimumDate(blankDate());
            d->setSpecialValueText(QStringLiteral(" "));
            dates_.insert(column, d);
            // The long-term box is created only for this column and only when the setup asks for
            // it, so the other methods test chkCq before using it.
            if (setup_.longTerm && column == u"ghs_yyrq") {
                chkCq = new QCheckBox(QStringLiteral("长期"), this);
                chkCq->setObjectName(QStringLiteral("chkCq"));
                auto* box = new QWidget(this);
                auto* boxRow = new QHBoxLayout(box);
                boxRow->setContentsMargins(0, 0, 0, 0);
                boxRow->addWidget(d, 1);
                boxRow->addWidget(chkCq);
                place(caption, box);
            } else {
                place(caption, d);
            }
        } else {
            auto* e = new QLineEdit(this);
            e->setObjectName(column);
            e->setMaxLength(f.limit);
            edits_.insert(column, e);
            place(caption, e, wide);
        }
    }
    auto* flags = new QWidget(this);
    auto* flagRow = new QHBoxLayout(flags);
    flagRow->setContentsMargins(0, 0, 0, 0);
    flagRow->addWidget(ghs_lwje, 1);
    flagRow->addWidget(chkDefault);
    flagRow->addWidget(chkForbid);
    place(QStringLiteral("期初应付："), flags);
    auto* ckLabel = new QLabel(QStringLiteral("绑定仓库："), this);
    ckLabel->setObjectName(QStringLiteral("lCk"));
    // The warehouse row is placed by hand from the left edge, since its label has to be kept in
    // ckLabel_ for hiding together with the combo. A partly filled row is closed first, so that
    // the two do not land on widgets already placed.
    if (pair != 0) {
        ++row;
        pair = 0;
    }
    grid->addWidget(ckLabel, row, 0, Qt::AlignRight);
    grid->addWidget(comCk, row, 1);
    ++row;
    // The stored text separates its lines with carriage returns, which are turned into line feeds
    // for the label.
    auto* hint = new QLabel(QString::fromUtf16(texts::kOpeningPayableLabel).replace(u'\r', u'\n'), this);
    hint->setWordWrap(true);
    grid->addWidget(hint, row, 0, 1, setup_.columns * 2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    auto* foot = ui::dialogButtonRow({btnPic, btnOK, btnCancel});
    foot->insertWidget(0, chkPic);
    layout->addLayout(foot);

    connect(btnPic, &QPushButton::clicked, this, &SupplierDialog::btnPicClick);
    connect(btnOK, &QPushButton::clicked, this, &SupplierDialog::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnType, &QPushButton::clicked, this, &SupplierDialog::btnTypeClick);
    new ui::KeyPreview(this, [this](QKeyEvent& key) { return FormKeyDown(key); });
    ckLabel_ = ckLabel;
}

// The activation fills the form on every show, so reopening the dialog discards earlier input. The
// focus is set afterwards, outside the guarded call.
void SupplierDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    guarded(this, [this] { FormActivate(); });
    ghs_name->setFocus();
}

bool SupplierDialog::FormKeyDown(QKeyEvent& key)
{
    // Enter moves to the next field, as Tab does. On a focused button it is not taken here and
    // goes on to the common key handling, whose main action is btnOKClick().
    if (ui::isEnterKey(key) && !qobject_cast<QPushButton*>(focusWidget())) {
        focusNextChild();
        return true;
    }
    return ui::mainKeyOrEscape(*this, key, [this] { btnOKClick(); });
}

// Refills the list from the table and then selects by exact name. A name that is not in the table
// gives index -1, so nothing is selected and the type is later saved as empty text.
void SupplierDialog::fillTypes(const QString& select)
{
    ui::fillComboFromTable(comType, dm_, QStringLiteral("jxc_ghstype"), QStringLiteral("gt_name"), QStringLiteral("id"),
                           QStringLiteral("1"), QString());
    comType->setCurrentIndex(comType->findText(select));
}

// An operator other than the administrator is offered only warehouses linked to them when operator
// binding is on; everyone else gets the full list. Without party binding the combo is hidden but
// still filled with its first entry selected, and btnOKClick() saves that selection like a visible
// one.
void fillBindingWarehouses(QComboBox* combo, QWidget* label, db::TF_DataModule& dm, const common::RunState& state)
{
    const QString all = QString::fromUtf16(texts::kAllWarehouses);
    if (state.operatorWarehouseBinding && state.curRoleCode != QStringView(common::kAdminRole))
        ui::fillCodeComboWhere(combo, dm, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                               QStringLiteral("id"), QStringLiteral("where ") + common::warehouseHasOperatorSql(), all,
                               {state.curOperatorCode});
    else
        ui::fillCodeCombo(combo, dm, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                          QStringLiteral("id"), all);
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
    combo->setVisible(state.partyWarehouseBinding);
    label->setVisible(state.partyWarehouseBinding);
}

void SupplierDialog::FormActivate()
{
    ui::applyFormFont(this, state_.formFontSize);
    // The types and warehouses must be filled before load() runs, because load() selects its
    // entries by text and would find nothing in an empty list.
    fillTypes({});
    fillBindingWarehouses(comCk, ckLabel_, dm_, state_);
    zone->open();
    zone->cxPanelZone->hide();
    // Undoes the lock that load() puts on the combo for the built-in supplier.
    comCk->setEnabled(true);
    chkPic->setChecked(false);
    // A new supplier has no code yet, so pictures can only be requested for after the save, with
    // the check box. A stored one gets the button instead. Neither is shown when takePhotos is
    // unset.
    chkPic->setVisible(!id_ && takePhotos);
    btnPic->setVisible(id_ && takePhotos);
    if (!id_) {
        const QDate today = dm_.clock().today();
        for (QLineEdit* e : std::as_const(edits_))
            e->clear();
        // The defaults may name columns that this form does not show. value() then returns a null
        // pointer and that date is skipped.
        for (const auto& [column, d] : newSupplierDates(today))
            if (QDateEdit* picker = dates_.value(column))
                picker->setDate(d);
        ghs_name->clear();
        zone->tZone->clear();
        chkDefault->setChecked(false);
        chkForbid->setChecked(false);
        chkJy->setChecked(false);
        if (chkCq)
            chkCq->setChecked(false);
        ghs_lwje->setValue(0);
        // A new supplier's opening balance can always be entered. The flag is set together with
        // the read-only state, since btnOKClick() passes it on to the save.
        openingEditable_ = true;
        ghs_lwje->setReadOnly(false);
        return;
    }
    load();
}

// Requires id_ to hold a value; FormActivate() calls it only then. It fills the same widgets that
// btnOKClick() reads, and sets code_, which btnPicClick() needs.
void SupplierDialog::load()
{
    db::Dataset& r = dm_.openSelectQuery(QStringLiteral("select * from jxc_ghsxx where id=?"),
                                         {db::Value(static_cast<long long>(*id_))});
    code_ = r.fieldByName(u"ghs_sn").asString();
    ghs_name->setText(r.fieldByName(u"ghs_name").asString());
    for (auto it = edits_.cbegin(); it != edits_.cend(); ++it)
        it.value()->setText(r.fieldByName(it.key()).asString());
    for (auto it = dates_.cbegin(); it != dates_.cend(); ++it) {
        // Only the first ten characters count, so "2025-06-30 00:00:00" becomes 30 June 2025. Text
        // that does not parse, empty text included, puts the picker on the blank date.
        const QDate d = QDate::fromString(r.fieldByName(it.key()).asString().left(10), kDateFormat);
        it.value()->setDate(d.isValid() ? d : blankDate());
    }
    fillTypes(r.fieldByName(u"gt_name").asString());
    zone->tZone->setText(r.fieldByName(u"z_name").asString());
    chkDefault->setChecked(r.fieldByName(u"ghs_default").asBoolean());
    chkForbid->setChecked(r.fieldByName(u"ghs_forbid").asBoolean());
    chkJy->setChecked(r.fieldByName(u"ghs_jy").asBoolean());
    ghs_lwje->setValue(r.fieldByName(u"ghs_lwje").asFloat());
    // Copied out before the dataset is closed, because the selection below comes after r.close().
    const QString warehouse = r.fieldByName(u"ck_name").asString();
    r.close();
    // A stored warehouse that is not in this operator's list gives index -1. btnOKClick() then
    // leaves both warehouse columns out of the save, so it does not replace the stored warehouse
    // with another one.
    comCk->setCurrentIndex(comCk->findText(warehouse));
    comCk->setEnabled(code_ != QStringView(kBuiltInParty));
    // Asks the database layer by supplier code whether the opening balance may still change. The
    // answer locks the field here and travels with the save as openingEditable.
    openingEditable_ = openingBalanceEditable(dm_, supplierKind(), code_);
    ghs_lwje->setReadOnly(!openingEditable_);
}

void SupplierDialog::btnTypeClick()
{
    TF_Ghsgl_Type types(dm_, state_, this);
    types.exec();
    // The combo is refilled only when a type was chosen, and the refill reads the table again, so
    // a type just created in the dialog can be selected.
    if (types.chosen())
        guarded(this, [&] { fillTypes(*types.chosen()); });
}

void SupplierDialog::btnPicClick()
{
    // The code is filled by load(), so the callback runs only for a stored supplier whose record
    // has been read.
    if (id_ && takePhotos && !code_.isEmpty())
        takePhotos(this, code_);
}

// Collects the form into one SupplierSave. Name, opening balance and default flag go in fields of
// their own, while the rest is a list of column and value pairs, so a column left out of the list
// is not passed for writing.
void SupplierDialog::btnOKClick()
{
    SupplierSave save;
    save.id = id_;
    save.name = ghs_name->text();
    save.zone = zone->tZone->text();
    save.isDefault = chkDefault->isChecked();
    save.opening = ghs_lwje->value();
    save.openingEditable = openingEditable_;
    save.shortCodeLimit = setup_.shortCodeLimit;
    save.duplicateQuestion = QString::fromUtf16(id_ ? setup_.duplicateModifyQuestion : setup_.duplicateAddQuestion);
    for (auto it = edits_.cbegin(); it != edits_.cend(); ++it)
        save.columns.emplace_back(it.key(), it.value()->text());
    for (auto it = dates_.cbegin(); it != dates_.cend(); ++it) {
        QString text = it.value()->date() == blankDate() ? QString() : it.value()->date().toString(kDateFormat);
        // With the long-term box ticked, a new supplier gets kLongTermDate for ghs_yyrq whatever
        // the picker shows, even blank. When modifying, the box is ignored and the picker's date
        // is used.
        if (!id_ && chkCq && chkCq->isChecked() && it.key() == u"ghs_yyrq")
            text = QString::fromUtf16(kLongTermDate);
        if (!text.isEmpty())   // a stored date that was no date stays as it was
            save.columns.emplace_back(it.key(), text);
    }
    save.columns.emplace_back(QStringLiteral("gt_name"), comType->currentText());
    save.columns.emplace_back(QStringLiteral("z_name"), zone->tZone->text());
    save.columns.emplace_back(QStringLiteral("ghs_forbid"), chkForbid->isChecked());
    // Passed only for a new supplier, so modifying one does not hand this flag on.
    if (!id_)
        save.columns.emplace_back(QStringLiteral("ghs_jy"), chkJy->isChecked());
    // Code and name are passed as a pair, so that they describe the same warehouse, or not at all
    // when nothing is selected.
    if (comCk->currentIndex() >= 0) {
        save.columns.emplace_back(QStringLiteral("ck_sn"), ui::getComboCode(comCk, comCk->currentIndex()));
        save.columns.emplace_back(QStringLiteral("ck_name"), comCk->currentText());
    }
    guarded(this, [&] {
        // The callback lets saveSupplier() put a question to the user in the middle of its work. A
        // refusal is shown and returns to the name field; a result that is neither refused nor
        // saved leaves the form open without a message.
        const PartySaved r = saveSupplier(dm_, state_, save, [this](const QString& q) { return ui::confirm(q, this); });
        if (!r.refusal.isEmpty()) {
            ui::notice(r.refusal, this);
            ghs_name->setFocus();
            return;
        }
        if (!r.saved)
            return;
        // Set before accept(), so the code is already in place when exec() returns to the caller.
        savedCode_ = r.code;
        accept();
    });
}

// The long form serves both cases: without an id it adds, with one it modifies, and each has its
// own question for duplicates.
TF_Ghsgl_Add::TF_Ghsgl_Add(db::TF_DataModule& dm, common::RunState& state, std::optional<qint64> id, QWidget* parent)
    : SupplierDialog(dm, state, id,
                     {QStringLiteral("F_Ghsgl_Add"), QStringLiteral("供货商设置"), fullFields(), true,
                      texts::kSupplierDuplicateAdd, texts::kSupplierDuplicateModify, 32, 3},
                     parent)
{
}

// Takes a plain id, so this form always modifies. That is why the same duplicate question is given
// for both cases.
TF_Ghsgl_Modi::TF_Ghsgl_Modi(db::TF_DataModule& dm, common::RunState& state, qint64 id, QWidget* parent)
    : SupplierDialog(dm, state, id,
                     {QStringLiteral("F_Ghsgl_Modi"), QStringLiteral("修改供货商"), shortFields(), false,
                      texts::kSupplierDuplicateShort, texts::kSupplierDuplicateShort, 128, 2},
                     parent)
{
}

// Runs the long form without an id. The result is true only if the supplier was saved, since the
// form accepts only after a successful save.
bool addSupplierFromPanel(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
{
    TF_Ghsgl_Add dialog(dm, state, {}, parent);
    return dialog.exec() == QDialog::Accepted;
}

// Edits the supplier on the current row of Q_Ghsxx and does nothing when that dataset is closed or
// empty. The outcome of the dialog is not reported to the caller.
void modifySupplierFromPanel(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
{
    db::Dataset& suppliers = dm.query(u"Q_Ghsxx");
    if (!suppliers.active() || suppliers.isEmpty())
        return;
    TF_Ghsgl_Modi dialog(dm, state, suppliers.fieldByName(u"id").asInteger(), parent);
    dialog.exec();
}

}  // namespace masterdata
