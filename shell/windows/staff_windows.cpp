/*
 * Lets the operator maintain the staff list and pick one person from it for a document. Both lists
 * work alike: showing the window opens a dataset, a filter narrows it in memory, and a successful
 * add or modify reloads it and applies the search text again. The add and modify dialogs share one
 * base, which collects the fields into a StaffForm and leaves loading and saving to the subclass.
 * The modify dialog reads the current row of the dataset it is handed, so callers check first that
 * there is one. Closing either list window closes its dataset.
 */
#include "shell/windows/staff_windows.h"

#include "common/number_format.h"
#include "common/rights.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "db/search.h"
#include "report/windows/printer_output.h"
#include "shell/texts.h"
#include "shell/windows/typed_characters.h"
#include "ui/combo_fill.h"
#include "ui/data_grid.h"
#include "ui/dialog_parts.h"
#include "ui/documents/inputs.h"
#include "ui/error_rule.h"
#include "ui/form_font.h"
#include "ui/key_preview.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace shell {

namespace {

// The grids show the rate with a percent sign, while the modify dialog puts the same field u_tc
// into its edit without one.
const QString kRateFormat = QStringLiteral("0.00%");

// The limit holds for text set by code as well as for typing: a stored note of 120 characters
// would appear in a 100-character edit as its first 100.
QLineEdit* limitedEdit(int length, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setMaxLength(length);
    return e;
}

int defaultRunner(QDialog& d)
{
    return d.exec();
}

ui::GridColumn textColumn(const char16_t* field, const char16_t* caption)
{
    return {QString::fromUtf16(field), QString::fromUtf16(caption)};
}

ui::GridColumn rateColumn()
{
    ui::GridColumn c = textColumn(u"u_tc", u"提成比例");
    c.format = kRateFormat;
    c.decimals = 2;
    return c;
}

// A closed list counts as 0 and is not asked for its records, so the footer can be refreshed at
// any time, even after a failed load.
QString countText(const db::Dataset& list)
{
    return QStringLiteral("合计人数：") + QString::number(list.active() ? list.recordCount() : 0);
}

}  // namespace

// ---- the add and modify dialogs ---------------------------------------------------------

StaffDialog::StaffDialog(db::TF_DataModule& dm, const common::RunState& state, const QString& caption,
                         QWidget* parent)
    : QDialog(parent),
      tname(limitedEdit(16, this)),
      tduty(limitedEdit(16, this)),
      ttc(limitedEdit(12, this)),
      comTcfs(new QComboBox(this)),
      tzdlr(new ui::NumberEdit(this)),
      ttele(limitedEdit(32, this)),
      taddress(limitedEdit(64, this)),
      tnote(limitedEdit(100, this)),
      chkCg(new QCheckBox(QStringLiteral("进货管理"), this)),
      chkXs(new QCheckBox(QStringLiteral("销售管理"), this)),
      chkKc(new QCheckBox(QStringLiteral("库存管理"), this)),
      chkJy(new QCheckBox(QStringLiteral("禁用"), this)),
      lCk(new QLabel(QStringLiteral("绑定仓库："), this)),
      comCk(new QComboBox(this)),
      btnOK(new QPushButton(QStringLiteral("确定(F5)"), this)),
      btnCancel(new QPushButton(QStringLiteral("取消(Esc)"), this)),
      dm_(dm),
      state_(state)
{
    setWindowTitle(caption);
    tname->setObjectName(QStringLiteral("tname"));
    ttc->setObjectName(QStringLiteral("ttc"));
    comTcfs->setObjectName(QStringLiteral("comTcfs"));
    tzdlr->setObjectName(QStringLiteral("tzdlr"));
    comCk->setObjectName(QStringLiteral("comCk"));
    // The order of the two items matters: the index is what form() stores as the basis, and index
    // 1, by profit, is the one that uses the threshold.
    comTcfs->addItems({QString::fromUtf16(kBasisBySales), QString::fromUtf16(kBasisByProfit)});
    tzdlr->setDisplayFormat(QStringLiteral("0.00"));

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("员工姓名："), tname);
    fields->addRow(QStringLiteral("所任职务："), tduty);
    auto* rate = new QHBoxLayout;
    rate->addWidget(ttc);
    rate->addWidget(new QLabel(QStringLiteral("(例如,输入5表示提成5%)"), this));
    fields->addRow(QStringLiteral("提成比例："), rate);
    fields->addRow(QStringLiteral("提成方式："), comTcfs);
    auto* threshold = new QHBoxLayout;
    threshold->addWidget(new QLabel(QStringLiteral("单个商品毛利超过"), this));
    threshold->addWidget(tzdlr);
    threshold->addWidget(new QLabel(QStringLiteral("元开始提成"), this));
    fields->addRow(QString(), threshold);
    fields->addRow(QStringLiteral("联系电话："), ttele);
    fields->addRow(QStringLiteral("联系地址："), taddress);
    fields->addRow(QStringLiteral("备注："), tnote);
    auto* rights = new QHBoxLayout;
    for (QCheckBox* c : {chkCg, chkXs, chkKc, chkJy})
        rights->addWidget(c);
    rights->addStretch();
    fields->addRow(QStringLiteral("业务权限："), rights);
    fields->addRow(lCk, comCk);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(ui::dialogButtonRow({btnOK, btnCancel}));

    // The threshold can be edited only for index 1. addItems has already made index 0 current
    // before this connection exists, and setting an index that is already current emits nothing,
    // so each FormActivate also sets the enabled state itself.
    connect(comTcfs, &QComboBox::currentIndexChanged, this, [this](int index) { tzdlr->setEnabled(index == 1); });
    connect(btnOK, &QPushButton::clicked, this, &StaffDialog::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    new ui::KeyPreview(this, [this](QKeyEvent& key) { return FormKeyDown(key); });
}

// The fields are loaded on showing, not in the constructor, because FormActivate is virtual and
// belongs to the subclass. The warehouse row is shown or hidden after the guarded load, so this
// happens even when loading fails.
void StaffDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ui::catchErrors([this] { FormActivate(); });
    const bool shown = state_.partyWarehouseBinding;
    lCk->setVisible(shown);
    comCk->setVisible(shown);
    tname->setFocus();
}

// With operator binding on, anyone but the administrator is offered only the warehouses tied to
// their own operator code, which is passed as the parameter of the where clause. Everybody else
// gets the full table. Both cases pass the text for "all warehouses" too, and the first entry ends
// up selected, or none if the combo is empty.
void StaffDialog::fillWarehouses()
{
    if (state_.operatorWarehouseBinding && state_.curRoleCode != QStringView(common::kAdminRole)) {
        ui::fillCodeComboWhere(comCk, dm_, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"),
                               QStringLiteral("ck_sn"), QStringLiteral("id"),
                               QStringLiteral("where ") + common::warehouseHasOperatorSql(), QString::fromUtf16(kAllWarehouses),
                               {state_.curOperatorCode});
    } else {
        ui::fillCodeCombo(comCk, dm_, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                          QStringLiteral("id"), QString::fromUtf16(kAllWarehouses));
    }
    comCk->setCurrentIndex(comCk->count() > 0 ? 0 : -1);
}

bool StaffDialog::FormKeyDown(QKeyEvent& key)
{
    // Enter is taken before the shared key handling and reported as handled, so it moves on to the
    // next field and does not save.
    if (ui::isEnterKey(key)) {
        focusNextChild();
        return true;
    }
    return ui::mainKeyOrEscape(*this, key, [this] { btnOKClick(); });
}

// Collects the values as they stand, without checking them; the rate stays text, so judging it is
// left to the save step. The warehouse is read even when its row is hidden, because showEvent
// changes only the visibility and the combo is filled regardless.
StaffForm StaffDialog::form() const
{
    StaffForm f;
    f.name = tname->text();
    f.duty = tduty->text();
    f.rate = ttc->text();
    // An index of -1, meaning no selection, becomes 0, the basis by sales.
    f.basis = std::max(0, comTcfs->currentIndex());
    f.threshold = tzdlr->value();
    f.tele = ttele->text();
    f.address = taddress->text();
    f.note = tnote->text();
    f.purchase = chkCg->isChecked();
    f.sales = chkXs->isChecked();
    f.stock = chkKc->isChecked();
    f.disabled = chkJy->isChecked();
    // Without a selection the warehouse code and name keep the defaults of StaffForm.
    if (comCk->currentIndex() >= 0) {
        f.warehouseCode = ui::getComboCode(comCk, comCk->currentIndex());
        f.warehouseName = comCk->currentText();
    }
    return f;
}

void StaffDialog::btnOKClick()
{
    // save() is the subclass's, so the same button inserts in one dialog and updates in the other.
    // The form is read anew on each attempt, which lets the operator correct a refused entry and
    // press again.
    ui::acceptWhenSaved(*this, [this] { return save(form()); });
}

TF_User_Add::TF_User_Add(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent)
    : StaffDialog(dm, state, QStringLiteral("增加员工"), parent)
{
}

// A new person starts with the three business rights ticked, not disabled, with a rate of 0.00 and
// the basis by sales. Since this runs on showing, values put into the fields before the dialog is
// shown are overwritten.
void TF_User_Add::FormActivate()
{
    for (QLineEdit* e : {tname, tduty, ttele, taddress, tnote})
        e->clear();
    ttc->setText(QStringLiteral("0.00"));
    comTcfs->setCurrentIndex(0);
    tzdlr->setValue(0);
    // Needed even after setCurrentIndex(0): on a fresh dialog the index is already 0, so no signal
    // comes to disable the threshold.
    tzdlr->setEnabled(false);
    for (QCheckBox* c : {chkCg, chkXs, chkKc})
        c->setChecked(true);
    chkJy->setChecked(false);
    fillWarehouses();
}

QString TF_User_Add::save(const StaffForm& form)
{
    return addStaff(dm_, form);
}

TF_User_Modi::TF_User_Modi(db::TF_DataModule& dm, const common::RunState& state, db::Dataset& list, QWidget* parent)
    : StaffDialog(dm, state, QStringLiteral("修改员工"), parent), list_(list)
{
}

void TF_User_Modi::FormActivate()
{
    // The combo has to be filled first, because filling selects entry 0 and would undo the choice
    // made on the next line. The stored warehouse is looked up by its name; findText answers -1
    // for a name that is not offered, which leaves nothing selected.
    fillWarehouses();
    comCk->setCurrentIndex(comCk->findText(list_.fieldByName(u"ck_name").asString()));
    // The id is kept from the moment of loading, so save() addresses this person without reading
    // the list's current row again.
    id_ = list_.fieldByName(u"id").asInteger();
    tname->setText(list_.fieldByName(u"u_name").asString());
    tduty->setText(list_.fieldByName(u"u_duty").asString());
    ttc->setText(common::formatNumber(list_.fieldByName(u"u_tc").asFloat(), QStringLiteral("0.00")));
    // Only a stored 1 means the basis by profit; 0 or an unexpected value such as 7 is shown as by
    // sales.
    const int basis = list_.fieldByName(u"u_tcfs").asInteger() == 1 ? 1 : 0;
    comTcfs->setCurrentIndex(basis);
    tzdlr->setValue(list_.fieldByName(u"u_zdlr").asFloat());
    tzdlr->setEnabled(basis == 1);
    ttele->setText(list_.fieldByName(u"u_tele").asString());
    taddress->setText(list_.fieldByName(u"u_address").asString());
    tnote->setText(list_.fieldByName(u"u_note").asString());
    chkCg->setChecked(list_.fieldByName(u"u_cg").asBoolean());
    chkXs->setChecked(list_.fieldByName(u"u_xs").asBoolean());
    chkKc->setChecked(list_.fieldByName(u"u_kc").asBoolean());
    chkJy->setChecked(list_.fieldByName(u"u_jy").asBoolean());
    // The built-in staff member's warehouse is displayed but cannot be changed.
    comCk->setEnabled(list_.fieldByName(u"u_sn").asString() != QString::fromUtf16(kBuiltinStaffCode));
}

QString TF_User_Modi::save(const StaffForm& form)
{
    return modifyStaff(dm_, id_, form);
}

// ---- the search dialog -------------------------------------------------------------------

TF_User_Search::TF_User_Search(QWidget* parent)
    : QDialog(parent),
      tname(limitedEdit(16, this)),
      tduty(limitedEdit(16, this)),
      ttele(limitedEdit(32, this)),
      taddress(limitedEdit(64, this)),
      btnOK(new QPushButton(QStringLiteral("确定(F5)"), this))
{
    setWindowTitle(QStringLiteral("员工查询"));
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("员工姓名："), tname);
    fields->addRow(QStringLiteral("所任职务："), tduty);
    fields->addRow(QStringLiteral("联系电话："), ttele);
    fields->addRow(QStringLiteral("联系地址："), taddress);
    auto* cancel = new QPushButton(QStringLiteral("取消(Esc)"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(ui::dialogButtonRow({btnOK, cancel}));
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    new ui::KeyPreview(this, [this](QKeyEvent& key) { return ui::mainKeyOrEscape(*this, key, [this] { accept(); }); });
}

StaffSearch TF_User_Search::search() const
{
    // The values are matched by position, so their order must follow the members of StaffSearch.
    // Blanks around the text are trimmed here, before the caller asks whether the search is empty.
    return {common::trimBlanks(tname->text()), common::trimBlanks(tduty->text()), common::trimBlanks(ttele->text()),
            common::trimBlanks(taddress->text())};
}

// ---- the list ---------------------------------------------------------------------------

TF_User::TF_User(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent)
    : QDialog(parent),
      PopupMenu1(new QMenu(this)),
      dm_(dm),
      state_(state),
      list_(dm.query(u"Q_User")),
      page_(new ui::ListPage(this))
{
    setWindowTitle(QStringLiteral("员工信息"));
    // Both hooks can be replaced after construction, so the click handlers can run without a modal
    // dialog or a print preview.
    runDialog = defaultRunner;
    printOutput = [](QWidget* p) { return std::make_unique<report::PreviewOutput>(p); };

    const std::pair<const char16_t*, void (TF_User::*)()> buttons[] = {
        {u"增加", &TF_User::btnAddClick},   {u"修改", &TF_User::btnModiClick}, {u"删除", &TF_User::btnDelClick},
        {u"查找", &TF_User::btnFindClick},  {u"全部", &TF_User::btnAllClick},  {u"打印", &TF_User::btnPrinClick},
    };
    // Runs parallel to the buttons table: names[i] belongs to buttons[i]. The loop counts by the
    // buttons, so a button added there needs its name at the same place here, otherwise the loop
    // reads past the end of this array.
    const char16_t* names[] = {u"btnAdd", u"btnModi", u"btnDel", u"btnFind", u"btnAll", u"btnPrin"};
    for (size_t i = 0; i < std::size(buttons); ++i)
        connect(page_->addButton(QString::fromUtf16(names[i]), QString::fromUtf16(buttons[i].first)),
                &QPushButton::clicked, this, buttons[i].second);
    connect(page_->addButton(QStringLiteral("btnExit"), QStringLiteral("退出")), &QPushButton::clicked, this,
            &QDialog::reject);
    page_->searchLabel()->setText(QStringLiteral("查询内容："));
    page_->searchButton()->setText(QStringLiteral("查询(F2)"));
    page_->searchEdit()->setObjectName(QStringLiteral("tkey"));
    page_->grid()->setDataset(list_, {
                                         textColumn(u"u_name", u"员工姓名"),
                                         textColumn(u"u_duty", u"所任职务"),
                                         rateColumn(),
                                         textColumn(u"u_tctxt", u"提成方式"),
                                         {QStringLiteral("u_zdlr"), QStringLiteral("最低提成毛利"), false,
                                          QStringLiteral("0.00"), 2},
                                         textColumn(u"u_tele", u"联系电话"),
                                         textColumn(u"u_address", u"联系地址"),
                                         {QStringLiteral("u_jy"), QStringLiteral("禁用"), false, {}, -1, true},
                                         textColumn(u"u_note", u"备注"),
                                         textColumn(u"ck_name", u"所属仓库"),
                                     });
    auto* note = new QLabel(QStringLiteral("(被“禁用”的员工，做业务时将不再显示)"), this);

    PopupMenu1->addAction(QStringLiteral("增加(&T)"), this, &TF_User::btnAddClick);
    PopupMenu1->addAction(QStringLiteral("修改(&U)"), this, &TF_User::btnModiClick);
    PopupMenu1->addAction(QStringLiteral("删除(&V)"), this, &TF_User::btnDelClick);
    actJy = PopupMenu1->addAction(QStringLiteral("禁用(&W)"), this, &TF_User::actJyClick);
    // Qt flips a checkable action before it emits triggered, so actJyClick reads the state that is
    // wanted, not the old one.
    actJy->setCheckable(true);
    PopupMenu1->addAction(QStringLiteral("查找(&X)"), this, &TF_User::btnFindClick);
    PopupMenu1->addAction(QStringLiteral("全部(&Y)"), this, &TF_User::btnAllClick);
    PopupMenu1->addAction(QStringLiteral("打印(&Z)"), this, &TF_User::btnPrinClick);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(page_);
    layout->addWidget(note);
    resize(960, 560);

    connect(page_->searchButton(), &QPushButton::clicked, this, &TF_User::btnSearchClick);
    connect(page_->searchEdit(), &QLineEdit::returnPressed, this, &TF_User::btnSearchClick);
    connect(page_->grid(), &ui::DataGrid::rowDoubleClicked, this, [this] { btnModiClick(); });
    connect(page_->grid(), &ui::DataGrid::contextMenuRequested, this, [this](const QPoint& at) {
        // The tick is set from the current row just before the menu opens. For a row that is not
        // disabled it starts off, the click turns it on, and actJyClick then saves true. Without
        // rows the tick may be left over from earlier, but actJyClick then does nothing.
        if (hasRows())
            actJy->setChecked(list_.fieldByName(u"u_jy").asBoolean());
        PopupMenu1->popup(at);
    });
    connect(&list_, &db::Dataset::reset, this, &TF_User::updateFooter);
    new ui::KeyPreview(this, [this](QKeyEvent& key) {
        // The main key of this window is F2 and runs the search; the dialogs use F5.
        return ui::mainKeyOrEscape(*this, key, [this] { btnSearchClick(); }, Qt::Key_F2);
    });
}

void TF_User::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

// The search box is emptied before the reload because reload() filters by its text, so the window
// opens with the whole list. Only the loading is guarded: if it fails, the window stays open.
void TF_User::FormActivate()
{
    ui::applyFormFont(this, state_.formFontSize);
    page_->searchEdit()->clear();
    page_->grid()->setColumnVisible(u"ck_name", state_.partyWarehouseBinding);
    ui::catchErrors([this] { reload(); });
}

// Reopening is followed by the filter from the search box. After a save this replaces a filter set
// by the find dialog, so the list returns to what the box says.
void TF_User::reload()
{
    openStaffList(dm_, state_);
    btnSearchClick();
}

bool TF_User::hasRows() const
{
    return list_.active() && !list_.isEmpty();
}

void TF_User::updateFooter()
{
    page_->grid()->setFooterText(u"u_name", countText(list_));
}

// Filters the rows already loaded, without a new query. A text that searchKey reduces to nothing
// removes the filter instead of matching against an empty key.
void TF_User::btnSearchClick()
{
    const QString key = page_->searchEdit()->text();
    if (db::searchKey(key).isEmpty())
        list_.setFilter({});
    else
        list_.setFilter([key](const db::RowRef& row) { return matchesStaffKey(row, key); });
    updateFooter();
}

void TF_User::btnAllClick()
{
    page_->searchEdit()->clear();
    btnSearchClick();
}

// The filter from the dialog replaces the one from the search box; the two are not combined.
// Leaving the dialog changes nothing, while accepting it with all fields empty shows everybody.
void TF_User::btnFindClick()
{
    TF_User_Search dialog(this);
    if (runDialog(dialog) != QDialog::Accepted)
        return;
    const StaffSearch search = dialog.search();
    if (search.isEmpty())
        list_.setFilter({});
    else
        list_.setFilter([search](const db::RowRef& row) { return matchesStaffSearch(row, search); });
    updateFooter();
}

void TF_User::btnAddClick()
{
    TF_User_Add dialog(dm_, state_, this);
    if (runDialog(dialog) == QDialog::Accepted)
        ui::catchErrors([this] { reload(); });
}

void TF_User::btnModiClick()
{
    // The dialog loads its fields from the current row, so an empty or closed list must stop here.
    if (!hasRows())
        return;
    TF_User_Modi dialog(dm_, state_, list_, this);
    if (runDialog(dialog) == QDialog::Accepted)
        ui::catchErrors([this] { reload(); });
}

void TF_User::btnDelClick()
{
    if (!hasRows())
        return;
    // The code, name and id are read before any message opens, so the check, the question and the
    // deletion all concern the same person.
    const QString code = list_.fieldByName(u"u_sn").asString();
    const QString name = list_.fieldByName(u"u_name").asString();
    const std::int64_t id = list_.fieldByName(u"id").asInteger();
    ui::catchErrors([&] {
        // A refusal comes before the question, so the operator is not asked to confirm a deletion
        // that cannot be done. If an error is thrown in between, the remaining steps are skipped,
        // the reload included.
        if (const QString refusal = staffDeleteRefusal(dm_, code, name); !refusal.isEmpty()) {
            ui::notice(refusal, this);
            return;
        }
        if (!ui::confirm(QString::fromUtf16(kDeleteStaffQuestion), this))
            return;
        deleteStaff(dm_, id);
        reload();
    });
}

void TF_User::actJyClick()
{
    if (!hasRows())
        return;
    const bool disabled = actJy->isChecked();
    ui::catchErrors([&] {
        // The reload afterwards fetches the row again, so the grid's disabled column shows what
        // was stored.
        setStaffDisabled(dm_, list_.fieldByName(u"id").asInteger(), disabled);
        reload();
    });
}

void TF_User::btnPrinClick()
{
    if (!hasRows())
        return;
    const auto output = printOutput(this);
    // A failed print is reported, and the search is reset just as after a successful one.
    if (const common::PrintResult r = printStaffList(dm_, list_, *output); !r.ok())
        ui::notice(r.message, this);
    // The list shows everybody again after a print.
    btnAllClick();
}

// QDialog sends accept, reject and closing the window through done(), so the clean-up belongs here
// and not in a button handler. The filter is removed while the list is still open.
void TF_User::done(int result)
{
    // The list is the data module's (业务员管理 reads it too): the search ends with the window.
    list_.setFilter({});
    list_.close();
    QDialog::done(result);
}

// ---- the picker -------------------------------------------------------------------------

TF_User2::TF_User2(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent)
    : QDialog(parent),
      tkey(new ui::SearchEdit(this)),
      cxGrid1(new ui::DataGrid(this)),
      btnOK(new QPushButton(QStringLiteral("确定(F5)"), this)),
      btnCancel(new QPushButton(QStringLiteral("取消(Esc)"), this)),
      btnAdd(new QPushButton(QStringLiteral("添加(F8)"), this)),
      btnModi(new QPushButton(QStringLiteral("修改(F9)"), this)),
      dm_(dm),
      state_(state),
      list_(std::make_unique<db::Dataset>(QStringLiteral("Q_User2"), dm.ADOConn)),
      lCount_(new QLabel(this))
{
    setWindowTitle(QStringLiteral("选择经办人"));
    runDialog = defaultRunner;
    tkey->setObjectName(QStringLiteral("tkey"));
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnModi->setObjectName(QStringLiteral("btnModi"));
    // The grid shows only some of the fields. The modify dialog reads more from the same row, such
    // as u_tcfs, u_cg and ck_name, so the query behind this list has to supply those too.
    cxGrid1->setDataset(*list_, {
                                   textColumn(u"u_name", u"员工姓名"),
                                   textColumn(u"u_duty", u"所任职务"),
                                   rateColumn(),
                                   textColumn(u"u_tele", u"联系电话"),
                                   textColumn(u"u_address", u"联系地址"),
                                   textColumn(u"u_note", u"备注"),
                               });
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("查询内容："), this));
    search->addWidget(tkey, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(cxGrid1, 1);
    layout->addWidget(lCount_);
    auto* row = ui::dialogButtonRow({btnAdd, btnModi, btnOK, btnCancel});
    layout->addLayout(row);
    resize(760, 460);

    // Here the list narrows with every change of the text, while the staff window waits for Enter,
    // F2 or the button.
    connect(tkey, &QLineEdit::textChanged, this, &TF_User2::filter);
    connect(cxGrid1, &ui::DataGrid::rowDoubleClicked, this, [this] { btnOKClick(); });
    connect(btnOK, &QPushButton::clicked, this, &TF_User2::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnAdd, &QPushButton::clicked, this, &TF_User2::btnAddClick);
    connect(btnModi, &QPushButton::clicked, this, &TF_User2::btnModiClick);
    connect(list_.get(), &db::Dataset::reset, this, &TF_User2::updateFooter);
    new ui::KeyPreview(this, [this](QKeyEvent& key) {
        // The keys arrive even while the two buttons are hidden, so the check of the right is made
        // in the click methods.
        if (key.key() == Qt::Key_F8) {
            btnAddClick();
            return true;
        }
        if (key.key() == Qt::Key_F9) {
            btnModiClick();
            return true;
        }
        return ui::mainKeyOrEscape(*this, key, [this] { btnOKClick(); });
    });
}

// As a child widget the grid would be deleted by the QWidget base, which runs only after the
// member list_ is gone, leaving it with a destroyed dataset in the meantime. Deleting it here also
// removes it from the window's children, so it is not deleted twice.
TF_User2::~TF_User2()
{
    // The grid goes before the list it shows.
    delete cxGrid1;
}

void TF_User2::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TF_User2::FormActivate()
{
    ui::applyFormFont(this, state_.formFontSize);
    // The right is withdrawn before it is looked up, so if the lookup throws, the buttons stay
    // hidden and F8 and F9 do nothing.
    mayEdit_ = false;
    ui::catchErrors([this] {
        mayEdit_ = common::hasRight(dm_, state_, u"qtcz", 4);
        reload();
    });
    btnAdd->setVisible(mayEdit_);
    btnModi->setVisible(mayEdit_);
    tkey->setFocus();
}

// Opens the active staff in the picker's own dataset. The search text is kept, so after an add or
// a modify the list is narrowed as before, and a new person who does not match it stays out of
// sight.
void TF_User2::reload()
{
    openActiveStaffList(dm_, state_, *list_);
    filter();
}

void TF_User2::filter()
{
    const QString key = tkey->text();
    if (db::searchKey(key).isEmpty())
        list_->setFilter({});
    else
        list_->setFilter([key](const db::RowRef& row) { return matchesStaffKey(row, key); });
    updateFooter();
}

void TF_User2::updateFooter()
{
    lCount_->setText(countText(*list_));
}

void TF_User2::btnOKClick()
{
    // The name is copied before accept(), because done() closes the list. Without a row, or with
    // an empty name, the picker stays open.
    picked_ = list_->active() && !list_->isEmpty() ? list_->fieldByName(u"u_name").asString() : QString();
    if (picked_.isEmpty())
        return;
    accept();
}

void TF_User2::btnAddClick()
{
    if (!mayEdit_)
        return;
    TF_User_Add dialog(dm_, state_, this);
    if (runDialog(dialog) == QDialog::Accepted)
        ui::catchErrors([this] { reload(); });
}

void TF_User2::btnModiClick()
{
    // Beyond the right, a current row is needed. The dialog gets the picker's own list, so it
    // loads the person marked here and not the one in the staff window.
    if (!mayEdit_ || !list_->active() || list_->isEmpty())
        return;
    TF_User_Modi dialog(dm_, state_, *list_, this);
    if (runDialog(dialog) == QDialog::Accepted)
        ui::catchErrors([this] { reload(); });
}

void TF_User2::done(int result)
{
    list_->close();
    QDialog::done(result);
}

// Runs the picker modally and returns a copy of the name, which outlives the dialog. A returned
// name is never empty, because btnOKClick does not accept without one; callers only have to handle
// nullopt.
std::optional<QString> pickStaff(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent)
{
    TF_User2 picker(dm, state, parent);
    if (picker.exec() != QDialog::Accepted)
        return std::nullopt;
    return picker.pickedName();
}

}  // namespace shell
