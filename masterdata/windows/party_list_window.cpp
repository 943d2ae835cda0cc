/*
 * Shows the parties of one kind in a grid and runs the actions on them, with the kind's tables,
 * texts and dialogs coming from Setup and the subclass. FormActivate opens the dataset on every
 * show and then filters it in memory by the search text. The row actions take the current row of
 * that dataset, write to the database and call reopen(), which queries again and rebuilds the
 * quick filter. Closing the window clears the filter and closes the dataset, which the window only
 * holds by reference. The small dialogs merely collect input and answer accepted or rejected;
 * their callers do the writing.
 */
#include "masterdata/windows/party_list_window.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "masterdata/parties.h"
#include "masterdata/windows/named_list_dialog.h"
#include "report/windows/printer_output.h"
#include "ui/combo_fill.h"
#include "ui/data_grid.h"
#include "ui/dialog_parts.h"
#include "ui/form_font.h"
#include "ui/grid_export.h"
#include "ui/key_preview.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace masterdata {

// A push button inside a QDialog is auto-default unless told otherwise, and Enter in a text field
// would then click it.
QPushButton* dialogButton(const QString& objectName, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    b->setAutoDefault(false);
    return b;
}

QLineEdit* namedEdit(const QString& objectName, QWidget* parent, int maxLength)
{
    auto* e = new ui::SearchEdit(parent);
    e->setObjectName(objectName);
    e->setMaxLength(maxLength);
    return e;
}

// F5 does what the main button does, Esc leaves: the keys of the small dialogs.
QDateEdit* dateEdit(const QString& objectName, QWidget* parent)
{
    auto* d = new QDateEdit(parent);
    d->setObjectName(objectName);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    return d;
}

// F5 goes through click(), so a disabled main button ignores it just as it ignores the mouse. The
// handler keeps both raw pointers, so the button has to live as long as the dialog; being its
// child ensures that.
void mainKeys(QDialog* dialog, QPushButton* main)
{
    new ui::KeyPreview(dialog, [dialog, main](QKeyEvent& key) {
        return ui::mainKeyOrEscape(*dialog, key, [main] { main->click(); });
    });
}



// ---- short code -------------------------------------------------------------------------------

TF_Ghsgl_Jm::TF_Ghsgl_Jm(const QString& name, const QString& shortCode, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("修改简码"));
    lName = new QLabel(name, this);
    lName->setObjectName(QStringLiteral("lName"));
    tjm = namedEdit(QStringLiteral("tjm"), this, 20);
    // The limit of 20 is already in force, so QLineEdit cuts a longer stored code to its first 20
    // characters here, and saving would write back the shortened code.
    tjm->setText(shortCode);
    btnSave = dialogButton(QStringLiteral("btnSave"), QStringLiteral("保存(F5)"), this);
    btnExit = dialogButton(QStringLiteral("btnExit"), QStringLiteral("退出(Esc)"), this);
    auto* form = new QFormLayout;
    form->addRow(lName);
    form->addRow(QStringLiteral("简        码："), tjm);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ui::dialogButtonRow({btnSave, btnExit}));
    // Saving only accepts the dialog; btnRJmClick then reads tjm and stores the code.
    connect(btnSave, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    mainKeys(this, btnSave);
}

// ---- advanced search --------------------------------------------------------------------------

PartySearchDialog::PartySearchDialog(db::TF_DataModule& dm, Setup setup, QWidget* parent)
    : QDialog(parent), fields_(setup.fields)
{
    setWindowTitle(setup.caption);
    tname = namedEdit(QStringLiteral("tname"), this);
    tlxr = namedEdit(QStringLiteral("tlxr"), this);
    ttele = namedEdit(QStringLiteral("ttele"), this);
    taddress = namedEdit(QStringLiteral("taddress"), this);
    comType = new QComboBox(this);
    comType->setObjectName(QStringLiteral("comType"));
    comZone = new QComboBox(this);
    comZone->setObjectName(QStringLiteral("comZone"));
    // Both lists come from the database. The type table and column depend on the party kind, while
    // the regions are read from jxc_zone for either kind.
    guarded(this, [&] {
        ui::fillComboFromTable(comType, dm, QString::fromLatin1(setup.typeTable), QString::fromLatin1(setup.typeColumn),
                               QStringLiteral("id"), QStringLiteral("1"), QString());
        ui::fillComboFromTable(comZone, dm, QStringLiteral("jxc_zone"), QStringLiteral("z_name"), QStringLiteral("id"),
                               QStringLiteral("1"), QString());
    });
    btnOK = dialogButton(QStringLiteral("btnOK"), QStringLiteral("确定(F5)"), this);
    btnExit = dialogButton(QStringLiteral("btnExit"), setup.cancelCaption, this);
    auto* form = new QFormLayout;
    form->addRow(setup.nameLabel, tname);
    form->addRow(QStringLiteral("联系人："), tlxr);
    form->addRow(QStringLiteral("联系电话："), ttele);
    form->addRow(QStringLiteral("联系地址："), taddress);
    form->addRow(setup.typeLabel, comType);
    form->addRow(QStringLiteral("所属地区："), comZone);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ui::dialogButtonRow({btnOK, btnExit}));
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    mainKeys(this, btnOK);
}

// Pairs column names with box contents purely by position, so the order of typed must match the
// order of Setup::fields. Empty boxes are included with empty text; btn_SearchClick leaves it to
// partyFieldsFilter to deal with them.
std::vector<std::pair<QString, QString>> PartySearchDialog::values() const
{
    const QString typed[] = {tname->text(), tlxr->text(), ttele->text(), taddress->text(), comType->currentText(),
                             comZone->currentText()};
    std::vector<std::pair<QString, QString>> v;
    // Stops at the shorter of the two lists: four field names give pairs for name, contact, phone
    // and address only, and a seventh name would not read past the six typed texts.
    for (qsizetype i = 0; i < fields_.size() && i < 6; ++i)
        v.emplace_back(fields_[i], typed[i]);
    return v;
}

// ---- the list ---------------------------------------------------------------------------------

PartyListWindow::PartyListWindow(db::TF_DataModule& dm, common::RunState& state, Setup setup, QWidget* parent)
    : QDialog(parent),
      dm_(dm),
      state_(state),
      setup_(std::move(setup)),
      list_(dm.query(QString::fromUtf16(setup_.kind->listDataset))),
      page_(new ui::ListPage(this))
{
    // The initialisers above depend on the member order: setup_ is declared before list_, so its
    // kind can already name the dataset to fetch. Declaring list_ first would read setup_ before
    // it is built.
    setObjectName(setup_.objectName);
    setWindowTitle(setup_.caption);
    // These are the defaults for real use. They are set during construction, so whoever creates
    // the window can replace them afterwards.
    runDialog = [](QDialog& d) { return d.exec(); };
    printOutput = [](QWidget* p) { return std::make_unique<report::PreviewOutput>(p); };

    // Serves the buttons whose handler is a plain member function. Exit and import are built
    // separately because one goes to QDialog::reject and the other needs a lambda and a kept
    // pointer.
    const auto add = [this](const char* name, const QString& caption, void (PartyListWindow::*handler)()) {
        QPushButton* b = page_->addButton(QString::fromLatin1(name), caption);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    add("btn_Add", QStringLiteral("增加"), &PartyListWindow::btn_AddClick);
    add("btn_Modi", QStringLiteral("修改"), &PartyListWindow::btn_ModiClick);
    add("btn_Dele", QStringLiteral("删除"), &PartyListWindow::btn_DeleClick);
    QPushButton* exit = page_->addButton(QStringLiteral("btn_Exit"), QStringLiteral("退出"));
    exit->setAutoDefault(false);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    add("btn_Prin", QStringLiteral("打印"), &PartyListWindow::btnPrinClick);
    btnImport_ = page_->addButton(QStringLiteral("btn_Import"), QStringLiteral("导入"));
    btnImport_->setAutoDefault(false);
    // importParties is looked up at the click because it is assigned after construction. It
    // returns nothing, so the list is read again whether or not the import added anything.
    connect(btnImport_, &QPushButton::clicked, this, [this] {
        if (importParties) {
            importParties(this);
            reopen();
        }
    });
    add("btn_Search", QStringLiteral("查找"), &PartyListWindow::btn_SearchClick);
    add("btn_Export", QStringLiteral("导出"), &PartyListWindow::btnExportClick);

    // The choice hangs on the exact window caption: only "客户信息" gets the customer wording, and any
    // other caption gets the supplier wording.
    page_->searchLabel()->setText(setup_.caption == u"客户信息" ? QStringLiteral("请输入客户的相关信息进行查询：")
                                                                : QStringLiteral("请输入供货商的相关信息进行查询："));
    page_->searchButton()->setText(QStringLiteral("查询(F2)"));
    page_->searchButton()->setAutoDefault(false);
    page_->searchEdit()->setObjectName(QStringLiteral("tkey"));
    page_->searchRow()->addWidget(new QLabel(setup_.hint, page_));

    QList<ui::GridColumn> columns;
    for (const Column& col : setup_.columns) {
        ui::GridColumn c{QString::fromLatin1(col.field), QString::fromUtf16(col.caption)};
        // Only the balance column gets two decimals, so 12.5 shows as 12.50.
        if (c.field == setup_.balanceField) {
            c.format = QStringLiteral("0.00");
            c.decimals = 2;
        }
        // The kind's default and forbidden flags are marked as check columns instead of showing
        // their raw values.
        c.check = c.field == QLatin1String(setup_.kind->defaultColumn) || c.field == QLatin1String(setup_.kind->forbidColumn);
        columns.append(c);
    }
    page_->grid()->setDataset(list_, columns);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(page_);
    resize(1100, 600);

    popup_ = new QMenu(this);
    // The object names matter beyond styling: action() finds the items by them.
    const auto item = [this](const char* name, const QString& caption, void (PartyListWindow::*handler)()) {
        QAction* a = popup_->addAction(caption, this, handler);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    item("btnRAdd", QStringLiteral("增加(&S)"), &PartyListWindow::btn_AddClick);
    item("btnRModi", QStringLiteral("修改(&T)"), &PartyListWindow::btn_ModiClick);
    item("btnRDel", QStringLiteral("删除(&U)"), &PartyListWindow::btn_DeleClick);
    // Qt flips the tick of a checkable action before it emits triggered, so btnRForbidClick sees
    // the wanted state, not the old one.
    item("btnRForbid", QStringLiteral("禁用(&V)"), &PartyListWindow::btnRForbidClick)->setCheckable(true);
    popup_->addSeparator();
    item("btnRJm", QStringLiteral("修改简码(&W)"), &PartyListWindow::btnRJmClick);
    popup_->addSeparator();
    item("btnRSearch", QStringLiteral("查找(&X)"), &PartyListWindow::btn_SearchClick);
    item("btnRAll", QStringLiteral("全部(&Y)"), &PartyListWindow::btnRAllClick);
    item("btnRPrin", QStringLiteral("打印(&Z)"), &PartyListWindow::btnPrinClick);

    connect(page_->searchButton(), &QPushButton::clicked, this, &PartyListWindow::searchKeys);
    connect(page_->grid(), &ui::DataGrid::rowDoubleClicked, this, [this] { btn_ModiClick(); });
    // The tick has to be set first, because QMenu::popup shows the menu and returns at once.
    connect(page_->grid(), &ui::DataGrid::contextMenuRequested, this, [this](const QPoint& pos) {
        preparePopup();
        popup_->popup(pos);
    });
    // The footer count hangs on the dataset's reset signal, so the handlers that reload the list
    // need not refresh it themselves.
    connect(&list_, &db::Dataset::reset, this, &PartyListWindow::updateFooter);
    // F2 and Esc are consumed here; the false at the end lets other keys go on to the focused
    // widget. Esc uses reject(), which passes through done() and so releases the dataset.
    new ui::KeyPreview(this, [this](QKeyEvent& key) {
        if (key.key() == Qt::Key_F2) {
            searchKeys();
            return true;
        }
        if (key.key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        return false;
    });
}

// Returns null for an unknown name. preparePopup and btnRForbidClick use the result unchecked, so
// "btnRForbid" must keep its name both here and in the constructor.
QAction* PartyListWindow::action(const QString& objectName) const
{
    for (QAction* a : popup_->actions())
        if (a->objectName() == objectName)
            return a;
    return nullptr;
}

// Loading happens on show and not in the constructor, so importParties and the other hooks can be
// set in between, and a window shown again reads fresh data.
void PartyListWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

// Accepting, rejecting and the title bar's close button all end here. The dataset belongs to the
// data module and is fetched by name, so the filter is dropped and the data closed, or the next
// user of that dataset would start with this window's rows hidden.
void PartyListWindow::done(int r)
{
    list_.setFilter({});
    list_.close();
    QDialog::done(r);
}

// Applies the settings that may have changed since the last show, then opens the list. The quick
// filter comes last, since searchKeys does nothing on a closed list; text left in the search field
// from an earlier show therefore takes effect again.
void PartyListWindow::FormActivate()
{
    ui::applyFormFont(this, state_.formFontSize);
    btnImport_->setVisible(bool(importParties));
    // The warehouse column is useful only where parties are bound to warehouses, so the run state
    // decides on it at each show.
    page_->grid()->setColumnVisible(u"ck_name", state_.partyWarehouseBinding);
    guarded(this, [this] {
        const PartyListStatement s = partyListStatement(*setup_.kind, state_);
        dm_.openQuery(list_, s.sql, s.params);
        searchKeys();
    });
}

// Guards the handlers that need a current row or something to output. The active test comes first,
// so a closed list is never asked whether it is empty.
bool PartyListWindow::hasRows() const
{
    return list_.active() && !list_.isEmpty();
}

// The filter is rebuilt from the search field alone. After an advanced search, a save or delete
// therefore brings the list back to the quick search, not to the advanced result.
void PartyListWindow::reopen()
{
    guarded(this, [this] {
        auto filter = page_->searchEdit()->text();
        list_.requery();
        list_.setFilter(partyQuickFilter(list_, setup_.quickFields, filter));
    });
}

// Puts the label under the code column and the number under the name column. A closed list counts
// as 0 without being asked for its record count.
void PartyListWindow::updateFooter()
{
    page_->grid()->setFooterText(QString::fromLatin1(setup_.kind->codeColumn), QStringLiteral("记录数"));
    page_->grid()->setFooterText(QString::fromLatin1(setup_.kind->nameColumn),
                                 QString::number(list_.active() ? list_.recordCount() : 0));
}

// Works on the rows already loaded and runs no query. It does nothing while the list is closed,
// for example when opening it failed.
void PartyListWindow::searchKeys()
{
    if (list_.active())
        list_.setFilter(partyQuickFilter(list_, setup_.quickFields, page_->searchEdit()->text()));
}

// Setting the quick filter replaces whatever filter is in force, so this also ends an advanced
// search.
void PartyListWindow::btnRAllClick()
{
    page_->searchEdit()->clear();
    searchKeys();
}

void PartyListWindow::btn_AddClick()
{
    if (runAddDialog())
        reopen();
}

// Reached from the button, the popup menu and a double click on a row. The list is read again only
// when the dialog reports a save, so cancelling keeps the current filter, even an advanced one.
void PartyListWindow::btn_ModiClick()
{
    if (!hasRows())
        return;
    if (runModifyDialog(list_.fieldByName(u"id").asInteger()))
        reopen();
}

void PartyListWindow::btn_DeleClick()
{
    if (!hasRows())
        return;
    // Deleting works by party code, while modifying, disabling and the short code use the row id.
    // The code is copied up front, so it does not depend on the current row once the message boxes
    // and the delete run.
    const QString code = list_.fieldByName(QString::fromLatin1(setup_.kind->codeColumn)).asString();
    guarded(this, [&] {
        // The business check comes before the question, so the user is not asked to confirm a
        // delete that would then be refused. An empty refusal means the party may go.
        const QString refusal = partyDeleteRefusal(dm_, *setup_.kind, code);
        if (!refusal.isEmpty()) {
            ui::notice(refusal, this);
            return;
        }
        if (!ui::confirm(QString::fromUtf16(setup_.deleteQuestion), this))
            return;
        deleteParty(dm_, *setup_.kind, code);
        reopen();
    });
}

// Without rows the tick stays as it was; btnRForbidClick then returns before using it.
void PartyListWindow::preparePopup()
{
    if (hasRows())
        action(QStringLiteral("btnRForbid"))->setChecked(list_.fieldByName(QString::fromLatin1(setup_.kind->forbidColumn)).asBoolean());
}

void PartyListWindow::btnRForbidClick()
{
    if (!hasRows())
        return;
    // The tick already shows the new state. For a disabled party preparePopup set it, the click
    // cleared it, and disabled is false here, which enables the party again.
    const bool disabled = action(QStringLiteral("btnRForbid"))->isChecked();
    guarded(this, [&] {
        setPartyDisabled(dm_, *setup_.kind, list_.fieldByName(u"id").asInteger(), disabled);
        reopen();
    });
}

void PartyListWindow::btnRJmClick()
{
    if (!hasRows())
        return;
    // The dialog is a local that outlives its modal run, so its edit field can still be read below
    // after it has closed.
    TF_Ghsgl_Jm dialog(list_.fieldByName(QString::fromLatin1(setup_.kind->nameColumn)).asString(),
                       list_.fieldByName(QString::fromLatin1(setup_.kind->shortColumn)).asString(), this);
    if (runDialog(dialog) != QDialog::Accepted)
        return;
    guarded(this, [&] {
        setPartyShortCode(dm_, *setup_.kind, list_.fieldByName(u"id").asInteger(), dialog.tjm->text());
        reopen();
    });
}

void PartyListWindow::btn_SearchClick()
{
    const auto values = runSearchDialog();
    // No value means the search was cancelled, which leaves the present filter alone.
    if (!values || !list_.active())
        return;
    const db::Dataset::Filter filter = partyFieldsFilter(list_, *values);
    // A filter that tests false has nothing to match, so the search turns into "全部", which also
    // empties the quick search field.
    if (!filter) {
        btnRAllClick();
        return;
    }
    // Takes the place of the quick filter although its text stays in the field. It lasts until
    // searchKeys, reopen or a new search sets another.
    list_.setFilter(filter);
}

void PartyListWindow::btnPrinClick()
{
    if (!hasRows())
        return;
    // Each print gets a fresh output, owned here and alive until the kind's print() has returned.
    // Only a failed result produces a message.
    const auto output = printOutput(this);
    if (const common::PrintResult r = print(*output); !r.ok())
        ui::notice(r.message, this);
}

void PartyListWindow::btnExportClick()
{
    if (hasRows())
        page_->exportToExcel(QString::fromUtf16(ui::kXlsxOrXlsFilter));
}

// Inserts directly behind the import button, so later calls push earlier buttons to the right:
// adding A and then B gives import, B, A.
QPushButton* PartyListWindow::addListButton(const char* name, const QString& caption,
                                            const std::function<void()>& handler)
{
    auto* b = new QPushButton(caption, page_);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    page_->buttonRow()->insertWidget(page_->buttonRow()->indexOf(btnImport_) + 1, b);
    connect(b, &QPushButton::clicked, this, handler);
    return b;
}

}  // namespace masterdata
