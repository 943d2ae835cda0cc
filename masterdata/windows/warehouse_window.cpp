/*
 * Manages the warehouses: a list with search, deletion and printing, and the dialogs that add,
 * change or look up one. The list window works on the data module's Q_Ckxx dataset; a search opens
 * it with a new statement, while adding, changing or deleting requeries it so that the search in
 * force stays. Buttons and popup menu lead to the same handlers. Saving and the check before a
 * deletion lie in functions that return a refusal text, empty when the step may go on. Rows are
 * read from the dataset's current record, so handlers that need one first check that there is one.
 */
#include "masterdata/windows/warehouse_window.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "masterdata/party_print.h"
#include "masterdata/party_texts.h"
#include "masterdata/warehouses.h"
#include "masterdata/windows/named_list_dialog.h"
#include "report/windows/printer_output.h"
#include "ui/check_tree.h"
#include "ui/data_grid.h"
#include "ui/dialog_parts.h"
#include "ui/form_font.h"
#include "ui/key_preview.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace masterdata {

namespace {

// The length also applies to text set by code: Qt cuts what is longer. A limit below the length of
// a stored value would therefore shorten it on loading, and the next save would write the short
// form.
QLineEdit* edit(const char* name, int maxLength, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(maxLength);
    return e;
}

// Without this, Qt makes buttons in a dialog auto-default and Enter could press one of them. In
// the warehouse dialog Enter is meant to move through the edits.
QPushButton* button(const char* name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

}  // namespace

// ---- add and modify -----------------------------------------------------------------------

WarehouseDialog::WarehouseDialog(db::TF_DataModule& dm, const common::RunState& state, std::optional<QString> code,
                                 QWidget* parent)
    : QDialog(parent), dm_(dm), state_(state), code_(std::move(code))
{
    // The presence of a code decides the mode for the whole dialog: without one it adds, with one
    // it changes that warehouse.
    setWindowTitle(code_ ? QStringLiteral("修改仓库") : QStringLiteral("增加仓库"));
    tname = edit("tname", 32, this);
    tfzr = edit("tfzr", 16, this);
    ttele = edit("ttele", 32, this);
    taddress = edit("taddress", 32, this);
    tnote = edit("tnote", 64, this);
    chkDefault = new QCheckBox(QStringLiteral("默认仓库"), this);
    chkDefault->setObjectName(QStringLiteral("chkDefault"));
    chkPos = new QCheckBox(QStringLiteral("默认POS仓库"), this);
    chkPos->setObjectName(QStringLiteral("chkPos"));
    chkTree = new ui::CheckTree(this);
    chkTree->setObjectName(QStringLiteral("chkTree"));
    btnSave = button("btnSave", QStringLiteral("保存(F5)"), this);
    btnExit = button("btnExit", QStringLiteral("退出(Esc)"), this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("仓库名称："), tname);
    form->addRow(QStringLiteral("负  责  人："), tfzr);
    form->addRow(QStringLiteral("联系电话："), ttele);
    form->addRow(QStringLiteral("仓库地址："), taddress);
    form->addRow(QStringLiteral("备注："), tnote);
    auto* flags = new QHBoxLayout;
    flags->addWidget(chkDefault);
    flags->addWidget(chkPos);
    form->addRow(flags);
    auto* columns = new QHBoxLayout;
    columns->addLayout(form, 3);
    columns->addWidget(chkTree, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(ui::dialogButtonRow({btnSave, btnExit}));
    resize(620, 320);

    connect(btnSave, &QPushButton::clicked, this, &WarehouseDialog::btnSaveClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    new ui::KeyPreview(this, [this](QKeyEvent& key) { return FormKeyDown(key); });
}

// The loading reads the database and therefore runs inside guarded. The focus is set outside it,
// after the fields are filled.
void WarehouseDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    guarded(this, [this] { FormActivate(); });
    tname->setFocus();
}

// Enter in a line edit moves on to the next field and is consumed, so it never saves halfway
// through the form. This test comes first, so the shared key handling sees only what is left, with
// btnSaveClick as its main action. With no focused widget the cast yields null and the key passes
// on.
bool WarehouseDialog::FormKeyDown(QKeyEvent& key)
{
    if (ui::isEnterKey(key) && qobject_cast<QLineEdit*>(focusWidget())) {
        focusNextChild();
        return true;
    }
    return ui::mainKeyOrEscape(*this, key, [this] { btnSaveClick(); });
}

// Fills the operator tree, and for an existing warehouse the fields as well. The tree needs its
// items before setChecked can mark any of them, and operators are matched by name, not by an id.
// When adding, the method stops after the tree and leaves the fields as they are.
void WarehouseDialog::FormActivate()
{
    ui::applyFormFont(this, state_.formFontSize);
    QStringList names;
    for (const OperatorEntry& op : warehouseOperators(dm_))
        names << op.name;
    chkTree->setItems(code_ ? QStringLiteral("选择负责人") : QStringLiteral("选择操作员"), names);
    if (!code_)
        return;
    // Reads the record anew by its code instead of taking it from the list, so the dialog shows
    // what is stored now.
    db::Dataset& r = dm_.openSelectQuery(QStringLiteral("select * from jxc_ckxx where ck_sn=?"), {*code_});
    tname->setText(r.fieldByName(u"ck_name").asString());
    tfzr->setText(r.fieldByName(u"ck_fzr").asString());
    ttele->setText(r.fieldByName(u"ck_tele").asString());
    taddress->setText(r.fieldByName(u"ck_address").asString());
    tnote->setText(r.fieldByName(u"ck_note").asString());
    chkDefault->setChecked(r.fieldByName(u"ck_default").asBoolean());
    chkPos->setChecked(r.fieldByName(u"ck_pos").asBoolean());
    // The bound operators are kept as one text in ck_aname; the names are taken out of it before
    // the dataset closes and ticked afterwards.
    const QStringList bound = boundOperatorNames(r.fieldByName(u"ck_aname").asString());
    r.close();
    chkTree->setChecked(bound);
}

// Hands the fields over as typed, without trimming or checking here. saveWarehouse receives the
// optional code and can tell a new warehouse from a changed one by it. A refusal keeps the dialog
// open with its input, while success accepts, which makes the list requery.
void WarehouseDialog::btnSaveClick()
{
    WarehouseForm form;
    form.name = tname->text();
    form.manager = tfzr->text();
    form.phone = ttele->text();
    form.address = taddress->text();
    form.note = tnote->text();
    form.isDefault = chkDefault->isChecked();
    form.pos = chkPos->isChecked();
    form.operators = chkTree->checkedTexts();
    guarded(this, [&] {
        const QString refusal = saveWarehouse(dm_, code_, form);
        if (!refusal.isEmpty()) {
            ui::notice(refusal, this);
            return;
        }
        accept();
    });
}

TF_Ckgl_Add::TF_Ckgl_Add(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent)
    : WarehouseDialog(dm, state, std::nullopt, parent)
{
}

TF_Ckgl_Modi::TF_Ckgl_Modi(db::TF_DataModule& dm, const common::RunState& state, const QString& code, QWidget* parent)
    : WarehouseDialog(dm, state, code, parent)
{
}

// ---- search -------------------------------------------------------------------------------

TF_Ckgl_Search::TF_Ckgl_Search(QWidget* parent) : QDialog(parent)
{
    // Collects four search texts and runs no query itself. After an accept the caller reads the
    // public edits, so the dialog object must still exist at that point.
    setWindowTitle(QStringLiteral("仓库查找"));
    tname = edit("tname", 32, this);
    tfzr = edit("tfzr", 16, this);
    ttele = edit("ttele", 32, this);
    taddress = edit("taddress", 32, this);
    btnOK = button("btnOK", QStringLiteral("查询(F5)"), this);
    btnExit = button("btnExit", QStringLiteral("退出(Esc)"), this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("仓库名称："), tname);
    form->addRow(QStringLiteral("负  责  人："), tfzr);
    form->addRow(QStringLiteral("联系电话："), ttele);
    form->addRow(QStringLiteral("仓库地址："), taddress);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ui::dialogButtonRow({btnOK, btnExit}));
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    new ui::KeyPreview(this, [this](QKeyEvent& key) { return ui::mainKeyOrEscape(*this, key, [this] { accept(); }); });
}

// ---- the list -----------------------------------------------------------------------------

TF_Ckgl::TF_Ckgl(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : QDialog(parent), dm_(dm), state_(state), list_(dm.query(u"Q_Ckxx")), page_(new ui::ListPage(this))
{
    setObjectName(QStringLiteral("F_Ckgl"));
    setWindowTitle(QStringLiteral("仓库管理"));
    // Both are held as function members, so that how a dialog runs and where a print goes can be
    // replaced without touching the handlers. The defaults open a modal dialog and a print
    // preview.
    runDialog = [](QDialog& d) { return d.exec(); };
    printOutput = [](QWidget* p) { return std::make_unique<report::PreviewOutput>(p); };

    // Takes handlers of this class only; the exit button is therefore built by hand below, as it
    // leads to QDialog::reject.
    const auto add = [this](const char* name, const QString& caption, void (TF_Ckgl::*handler)()) {
        QPushButton* b = page_->addButton(QString::fromLatin1(name), caption);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, handler);
    };
    add("btnAdd", QStringLiteral("增加"), &TF_Ckgl::btnAddClick);
    add("btnModi", QStringLiteral("修改"), &TF_Ckgl::btnModiClick);
    add("btnDele", QStringLiteral("删除"), &TF_Ckgl::btnDeleClick);
    add("btnSearch", QStringLiteral("查找"), &TF_Ckgl::btnSearchClick);
    add("btnPrin", QStringLiteral("打印"), &TF_Ckgl::btnPrinClick);
    QPushButton* exit = page_->addButton(QStringLiteral("btnExit"), QStringLiteral("退出"));
    exit->setAutoDefault(false);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    page_->searchLabel()->setText(QStringLiteral("关键字："));
    page_->searchButton()->setText(QStringLiteral("查询(F2)"));
    page_->searchButton()->setAutoDefault(false);
    page_->searchEdit()->setObjectName(QStringLiteral("tkey"));

    QList<ui::GridColumn> columns;
    const std::pair<const char*, const char16_t*> shown[] = {
        {"ck_name", u"仓库名称"}, {"ck_fzr", u"负责人"}, {"ck_aname", u"操作员"}, {"ck_tele", u"联系电话"},
        {"ck_address", u"仓库地址"}, {"ck_default", u"默认仓库"}, {"ck_pos", u"默认POS仓库"},
        {"ck_sn", u"仓库编号"}, {"ck_note", u"备注"},
    };
    for (const auto& [field, caption] : shown) {
        ui::GridColumn c{QString::fromLatin1(field), QString::fromUtf16(caption)};
        // The two flag columns are drawn as check boxes, the others as text. A further flag column
        // has to be named here as well.
        c.check = c.field == u"ck_default" || c.field == u"ck_pos";
        columns.append(c);
    }
    page_->grid()->setDataset(list_, columns);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(page_);
    resize(1000, 560);

    popup_ = new QMenu(this);
    const auto item = [this](const char* name, const QString& caption, void (TF_Ckgl::*handler)()) {
        popup_->addAction(caption, this, handler)->setObjectName(QString::fromLatin1(name));
    };
    item("miAdd", QStringLiteral("增加(&T)"), &TF_Ckgl::btnAddClick);
    item("miModi", QStringLiteral("修改(&V)"), &TF_Ckgl::btnModiClick);
    item("miDele", QStringLiteral("删除(&W)"), &TF_Ckgl::btnDeleClick);
    item("miSearch", QStringLiteral("查找(&X)"), &TF_Ckgl::btnSearchClick);
    item("miAll", QStringLiteral("全部(&Y)"), &TF_Ckgl::btnAllClick);
    item("miPrin", QStringLiteral("打印(&Z)"), &TF_Ckgl::btnPrinClick);

    connect(page_->searchButton(), &QPushButton::clicked, this, &TF_Ckgl::btnSearch2Click);
    connect(page_->grid(), &ui::DataGrid::rowDoubleClicked, this, [this] { btnModiClick(); });
    connect(page_->grid(), &ui::DataGrid::contextMenuRequested, this, [this](const QPoint& pos) { popup_->popup(pos); });
    // The count follows the dataset's reset signal, so handlers that open or requery the list need
    // not update the footer themselves.
    connect(&list_, &db::Dataset::reset, this, &TF_Ckgl::updateFooter);
    // F2 starts the keyword search and Escape closes the window. Returning true marks the key as
    // handled; others go on to the focused widget.
    new ui::KeyPreview(this, [this](QKeyEvent& key) {
        if (key.key() == Qt::Key_F2) {
            btnSearch2Click();
            return true;
        }
        if (key.key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        return false;
    });
}

void TF_Ckgl::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

// Accepting and rejecting a QDialog both end here, so the shared dataset is closed whether the
// window is left by button or by Escape.
void TF_Ckgl::done(int r)
{
    list_.close();
    QDialog::done(r);
}

// Each showing starts with an empty keyword and a fresh query. Clearing the edit alone would leave
// the list as it was, since no query hangs on its text.
void TF_Ckgl::FormActivate()
{
    ui::applyFormFont(this, state_.formFontSize);
    page_->searchEdit()->clear();
    btnSearch2Click();
}

// A closed dataset counts as having no rows. Handlers ask this before they read a field of the
// current record.
bool TF_Ckgl::hasRows() const
{
    return list_.active() && !list_.isEmpty();
}

// Shows the count under the warehouse name, such as "合计:12". A closed dataset is counted as 0
// without asking it for its records.
void TF_Ckgl::updateFooter()
{
    page_->grid()->setFooterText(u"ck_name", QStringLiteral("合计:") + QString::number(list_.active() ? list_.recordCount() : 0));
}

// Replaces whatever statement the list had, including one from the search dialog. The values
// travel as parameters beside the SQL text.
void TF_Ckgl::btnSearch2Click()
{
    guarded(this, [this] {
        const WarehouseStatement s = warehouseListStatement(page_->searchEdit()->text());
        dm_.openQuery(list_, s.sql, s.params);
    });
}

void TF_Ckgl::btnAllClick()
{
    page_->searchEdit()->clear();
    btnSearch2Click();
}

void TF_Ckgl::btnAddClick()
{
    TF_Ckgl_Add dialog(dm_, state_, this);
    // requery keeps the statement in force, so a new warehouse that does not match the current
    // search will not appear until the list is searched again.
    if (runDialog(dialog) == QDialog::Accepted)
        guarded(this, [this] { list_.requery(); });
}

void TF_Ckgl::btnModiClick()
{
    if (!hasRows())
        return;
    TF_Ckgl_Modi dialog(dm_, state_, list_.fieldByName(u"ck_sn").asString(), this);
    if (runDialog(dialog) == QDialog::Accepted)
        guarded(this, [this] { list_.requery(); });
}

// Deletes the current warehouse. The code is copied first, so the check, the question and the
// deletion all concern the row that was current at the click. The refusal comes before the
// question, so nobody is asked to confirm something that cannot be done. If deleteWarehouse
// throws, the requery is skipped.
void TF_Ckgl::btnDeleClick()
{
    if (!hasRows())
        return;
    const QString code = list_.fieldByName(u"ck_sn").asString();
    guarded(this, [&] {
        const QString refusal = warehouseDeleteRefusal(dm_, code);
        if (!refusal.isEmpty()) {
            ui::notice(refusal, this);
            return;
        }
        if (!ui::confirm(QString::fromUtf16(texts::kWarehouseDeleteQuestion), this))
            return;
        deleteWarehouse(dm_, code);
        list_.requery();
    });
}

void TF_Ckgl::btnSearchClick()
{
    TF_Ckgl_Search dialog(this);
    if (runDialog(dialog) != QDialog::Accepted)
        return;
    guarded(this, [&] {
        const WarehouseStatement s = warehouseSearchStatement(dialog.tname->text(), dialog.tfzr->text(),
                                                              dialog.ttele->text(), dialog.taddress->text());
        dm_.openQuery(list_, s.sql, s.params);
    });
    // The rows no longer come from the keyword, so it is cleared to avoid showing one that does
    // not apply. This starts no query. A cancelled dialog returns earlier and leaves both keyword
    // and list alone.
    page_->searchEdit()->clear();
}

// Prints the rows the list holds now, so an earlier search limits the printout too. An empty list
// prints nothing and opens no preview. The output object lives until the end of the method, past
// the call that writes to it, and a failed print is reported by its message.
void TF_Ckgl::btnPrinClick()
{
    if (!hasRows())
        return;
    const auto output = printOutput(this);
    if (const common::PrintResult r = printWarehouseList(dm_, list_, *output); !r.ok())
        ui::notice(r.message, this);
}

}  // namespace masterdata
