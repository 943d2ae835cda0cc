/*
 * Lists the signed asset entries of jxc_gdzc and holds the dialog that adds or changes one. The
 * list window keeps the conditions of the last search in searched_: search() rebuilds them from
 * the inputs, and showRows() turns them into a query that fills rows_. add() and modify() run the
 * dialog, add the entry's id to searched_.alsoShown and call showRows() directly, because going
 * through search() would drop that id again. The dialog moves data between its widgets and an
 * AssetEntry with show() and entry(), and writes through saveAsset() inside commit().
 */
#include "finance/windows/assets_window.h"

#include "common/printing/document_print.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "finance/cash_journal.h"
#include "finance/texts.h"
#include "finance/windows/list_parts.h"
#include "finance/windows/party_shape.h"
#include "finance/windows/voucher_dialog.h"
#include "report/windows/printer_output.h"
#include "ui/combo_fill.h"
#include "ui/data_grid.h"
#include "ui/dialog_parts.h"
#include "ui/documents/inputs.h"
#include "ui/form_font.h"
#include "ui/grid_export.h"
#include "ui/grid_layout.h"
#include "ui/key_preview.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace finance {

namespace {

using namespace list_parts;

// Builds the plain text inputs of the dialog. The amount field is not made here, since it gets a
// validator of its own.
QLineEdit* field(QWidget* parent, int length)
{
    auto* e = new QLineEdit(parent);
    e->setMaxLength(length);
    ui::refuseSpecialCharacters(e);
    return e;
}

}  // namespace

// The order matters: the user list is filled before show() runs, because show() picks the handler
// by looking the name up in that list. An id that finds no row opens the form with just today's
// date filled in.
TF_Gdzc_Zj::TF_Gdzc_Zj(db::TF_DataModule& dm, common::RunState& state, std::int64_t id, QWidget* parent)
    : EntryDialog(parent),
      tbh(field(this, kAssetNumberLength)),
      tmc(field(this, 32)),
      tlx(field(this, 32)),
      tdw(field(this, 32)),
      tje(new QLineEdit(this)),
      tbm(field(this, 32)),
      tzjys(field(this, 4)),
      tggxh(field(this, 32)),
      tnbfl(field(this, 32)),
      tghs(field(this, 32)),
      tnote(field(this, 100)),
      dateRq(new QDateEdit(this)),
      comUser(new QComboBox(this)),
      btnOK(new QPushButton(QStringLiteral("增加(F5)"), this)),
      btnCancel(new QPushButton(QStringLiteral("退出(Esc)"), this)),
      dm_(dm),
      state_(state),
      id_(id)
{
    setObjectName(QStringLiteral("TF_Gdzc_Zj"));
    setWindowTitle(QStringLiteral("资产信息"));
    tje->setMaxLength(10);
    // Admits an optional minus, digits and at most two decimals: -12.50 can be typed, 12.505
    // cannot. The limit of ten characters counts sign and point, so the lowest amount that fits
    // with two decimals is -999999.99. An empty field and a lone minus match too, which entry()
    // has to allow for.
    tje->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral(R"(-?\d*(\.\d{0,2})?)")), tje));
    dateRq->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dateRq->setCalendarPopup(true);
    // Offers users with u_jy=0 and a name that is not blank. A stored handler outside this set
    // cannot be selected by show().
    ui::fillCodeComboWhere(comUser, dm, QStringLiteral("jxc_user"), QStringLiteral("u_name"), QStringLiteral("u_sn"),
                           QStringLiteral("id"), QStringLiteral("where u_jy=0 and coalesce(u_name,'')<>''"), {});
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("资产编号："), tbh);
    form->addRow(QStringLiteral("资产名称："), tmc);
    form->addRow(QStringLiteral("资产类别："), tlx);
    form->addRow(QStringLiteral("发生日期："), dateRq);
    form->addRow(QStringLiteral("单位："), tdw);
    auto* amount = new QHBoxLayout;
    amount->addWidget(tje, 1);
    amount->addWidget(new QLabel(QStringLiteral("正数代表资产增加\n负数代表资产减少"), this));
    form->addRow(QStringLiteral("金额："), amount);
    form->addRow(QStringLiteral("使用部门："), tbm);
    form->addRow(QStringLiteral("折旧月数："), tzjys);
    form->addRow(QStringLiteral("规格型号："), tggxh);
    form->addRow(QStringLiteral("内部分类："), tnbfl);
    form->addRow(QStringLiteral("供应商："), tghs);
    form->addRow(QStringLiteral("经办人："), comUser);
    form->addRow(QStringLiteral("附加说明："), tnote);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ui::dialogButtonRow({btnOK, btnCancel}));
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Routes the number field's events through eventFilter(), which is what makes leaving the
    // field look the number up.
    tbh->installEventFilter(this);
    ui::applyFormFont(this, state.formFontSize);

    // The entry starts with today's date. An existing row then overwrites it, while a new entry
    // also takes the first user of the list as its handler.
    AssetEntry e;
    e.date = db::dateText(dm.clock().today());
    if (id != 0) {
        db::Dataset& r = dm.openSelectQuery(QStringLiteral("select * from jxc_gdzc where id=?"), {static_cast<long long>(id)});
        if (!r.isEmpty()) {
            r.first();
            e.number = r.fieldByName(u"zc_bh").asString();
            e.name = r.fieldByName(u"zc_mc").asString();
            e.kind = r.fieldByName(u"zc_lx").asString();
            e.date = r.fieldByName(u"zc_rq").asString();
            e.unit = r.fieldByName(u"zc_dw").asString();
            e.amount = r.fieldByName(u"zc_je").asFloat();
            e.department = r.fieldByName(u"zc_bm").asString();
            e.months = r.fieldByName(u"zc_zjys").asString();
            e.model = r.fieldByName(u"zc_ggxh").asString();
            e.innerClass = r.fieldByName(u"zc_nbfl").asString();
            e.supplier = r.fieldByName(u"zc_ghs").asString();
            e.handler = r.fieldByName(u"u_name").asString();
            e.note = r.fieldByName(u"zc_note").asString();
        }
        // The values were copied into e above, so the dataset can be closed before the form is
        // filled.
        r.close();
    } else if (comUser->count() > 0) {
        e.handler = comUser->itemText(0);
    }
    show(e);
    tbh->setFocus();
}

// Replaces the content of all the inputs, so it serves both the first filling and the look-up by
// number. entry() is its counterpart; a field added to one has to be added to the other.
void TF_Gdzc_Zj::show(const AssetEntry& e)
{
    tbh->setText(e.number);
    tmc->setText(e.name);
    tlx->setText(e.kind);
    // Only the first ten characters count, so 2024-03-05 08:30:00 is read as 2024-03-05. If they
    // form no valid date, QDateEdit ignores the call and keeps the date it had.
    dateRq->setDate(QDate::fromString(e.date.left(10), u"yyyy-MM-dd"));
    tdw->setText(e.unit);
    tje->setText(db::realText(e.amount));
    tbm->setText(e.department);
    tzjys->setText(e.months);
    tggxh->setText(e.model);
    tnbfl->setText(e.innerClass);
    tghs->setText(e.supplier);
    // findText() gives -1 for a name not in the list, which leaves the box without a selection;
    // entry() reads that back as an empty handler.
    comUser->setCurrentIndex(comUser->findText(e.handler));
    tnote->setText(e.note);
}

AssetEntry TF_Gdzc_Zj::entry() const
{
    AssetEntry e;
    e.number = tbh->text();
    e.name = tmc->text();
    e.kind = tlx->text();
    e.date = db::dateText(dateRq->date());
    e.unit = tdw->text();
    // Covers what the validator lets through but parseAmount refuses: such an amount is saved as
    // 0.
    if (!parseAmount(tje->text(), e.amount))
        e.amount = 0;
    e.department = tbm->text();
    e.months = tzjys->text();
    e.model = tggxh->text();
    e.innerClass = tnbfl->text();
    e.supplier = tghs->text();
    e.handler = comUser->currentIndex() >= 0 ? comUser->currentText() : QString();
    e.note = tnote->text();
    return e;
}

// The form is touched only when the look-up succeeds, so an unknown number leaves what was typed
// so far as it is.
void TF_Gdzc_Zj::numberLeft()
{
    AssetEntry e;
    if (lookUpAsset(dm_, tbh->text(), e))
        show(e);
}

// Reacts whenever the number field loses focus, be it by Tab, by a click or because another window
// became active. The event is still handed to the base class, as swallowing it would keep the line
// edit from finishing its own focus handling.
bool TF_Gdzc_Zj::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == tbh && event->type() == QEvent::FocusOut)
        numberLeft();
    return EntryDialog::eventFilter(watched, event);
}

// The inputs are read once, before commit(), and that snapshot is what gets saved. F5 and the
// button both end here, since save() forwards to this method.
bool TF_Gdzc_Zj::btnOKClick()
{
    const AssetEntry e = entry();
    return commit([&] {
        const QString refusal = saveAsset(dm_, state_, id_, e);
        // A changed entry keeps its id; a new one takes the id of the last insert. This relies on
        // the asset row being the last thing saveAsset() inserts, and on no other insert coming
        // between. After a refusal saved_ is left alone.
        if (refusal.isEmpty())
            saved_ = id_ != 0 ? id_ : dm_.ADOConn.lastInsertId();
        return refusal;
    });
}

// Sets up buttons, search row, grid and menu but loads nothing; the first rows arrive through
// FormActivate() when the window is shown.
TF_Gdzc::TF_Gdzc(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : QDialog(parent), page(new ui::ListPage(this)), comType(new QComboBox(this)), dm_(dm), state_(state),
      rows_(dm.query(u"Q_Gdzc"))
{
    setObjectName(QStringLiteral("TF_Gdzc"));
    setWindowTitle(QStringLiteral("固定资产台帐"));
    runDialog = [](QDialog& d) { return d.exec(); };
    printOutput = [](QWidget* p) { return std::make_unique<report::PreviewOutput>(p); };
    const auto addButton = [&](const char* name, const char16_t* caption, auto slot) {
        return button(page, name, caption, slot);
    };
    addButton("btnAdd", u"增加", [this] { add(); });
    addButton("btnModi", u"修改", [this] { modify(); });
    addButton("btnDel", u"删除", [this] { remove(); });
    addButton("btnExport", u"导出", [this] {
        if (!rows_.isEmpty())
            page->exportToExcel(QString::fromUtf16(ui::kXlsxOrXlsFilter));
    });
    addButton("btnPrint", u"打印", [this] { print(); });
    addButton("btnExit", u"退出", [this] { reject(); });
    page->dateRange()->show();
    page->searchLabel()->setText(QStringLiteral("资产编号/名称/类别/规格/附加说明："));
    page->searchEdit()->setMaxLength(100);
    page->searchButton()->setText(QStringLiteral("查询(F2)"));
    // search() goes by position in this list: 1 is increase, 2 is decrease, anything else is all.
    // Reordering the items means changing it as well.
    comType->addItems({QStringLiteral("全部"), QStringLiteral("增加"), QStringLiteral("减少")});
    page->searchRow()->addWidget(new QLabel(QStringLiteral("资产类型："), this));
    page->searchRow()->addWidget(comType);
    connect(page->searchButton(), &QPushButton::clicked, this, &TF_Gdzc::search);
    connect(page->dateRange(), &ui::DateRangeBar::rangeChosen, this, &TF_Gdzc::search);
    page->grid()->setDataset(
        rows_, {col("zc_bh", u"资产编号"), col("zc_mc", u"资产名称"), col("zc_rq", u"发生日期"), col("zc_lx", u"资产类别"),
                col("zc_dw", u"单位"), col("zc_ggxh", u"规格型号"), col("zc_je", u"金额", true), col("zc_bm", u"使用部门"),
                col("zc_zjys", u"折旧月数"), col("zc_nbfl", u"内部分类"), col("zc_ghs", u"供应商"), col("u_name", u"经办人"),
                col("zc_note", u"附加说明"), col("id", u"id", false, true)});
    auto* menu = new QMenu(this);
    menu->addAction(QStringLiteral("显示增加资产(&X)"), this, &TF_Gdzc::search);
    menu->addAction(QStringLiteral("显示减少资产(&Y)"), this, &TF_Gdzc::search);
    menu->addAction(QStringLiteral("显示所有(&Z)"), this, &TF_Gdzc::search);
    // Has to exist before the window is first shown, because FormActivate() calls restore() on it
    // without a check. The name gdzc is the key given for this grid's layout.
    layout_ = new ui::GridLayoutBinding(dm_, state_, QStringLiteral("gdzc"), *page->grid(), showLayoutHint, this);
    layout_->addTo(menu);
    connect(page->grid(), &ui::DataGrid::contextMenuRequested, this, [menu](const QPoint& at) { menu->popup(at); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(page);
    resize(1100, 620);
    new ui::KeyPreview(this, [this](QKeyEvent& key) { return listWindowKey(*this, nullptr, key, [this] { search(); }); });
}

// Spontaneous show events come from the window system, for instance when a minimised window is
// restored. Skipping them keeps the user's search, which FormActivate() would reset.
void TF_Gdzc::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormActivate();
}

// Puts the inputs back to their starting state before searching, so a window that is shown again
// does not open on old conditions. The font is applied again because the setting may have changed
// while the window was hidden.
void TF_Gdzc::FormActivate()
{
    ui::applyFormFont(this, state_.formFontSize);
    const QDate today = dm_.clock().today();
    page->dateRange()->openOn(today);
    page->searchEdit()->clear();
    comType->setCurrentIndex(0);
    layout_->restore();
    search();
}

void TF_Gdzc::search()
{
    // Clearing the whole structure also empties alsoShown, so entries kept in view since the last
    // search must now meet the conditions themselves.
    searched_ = {};
    searched_.from = page->dateRange()->from();
    searched_.to = page->dateRange()->to();
    searched_.key = page->searchEdit()->text();
    searched_.filter = comType->currentIndex() == 1 ? AssetFilter::Increase
                       : comType->currentIndex() == 2 ? AssetFilter::Decrease
                                                      : AssetFilter::All;
    showRows();
}

// Runs the stored search and not the inputs, so text typed but not yet searched for has no effect.
// A current of 0 asks for no particular row; any other id is located after the query, since
// reopening the dataset loses the position. The footer is renewed even if the query failed.
void TF_Gdzc::showRows(std::int64_t current)
{
    try {
        const auto [sql, params] = assetQuery(searched_);
        dm_.openQuery(rows_, sql, params);
        if (current != 0)
            rows_.locate(u"id", static_cast<long long>(current));
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    footer(page->grid(), rows_, {QStringLiteral("zc_je")}, u"zc_bh");
}

// An entry added or changed stays listed, in its place by id, until the next search, whatever
// the conditions of the search shown.
void TF_Gdzc::add()
{
    TF_Gdzc_Zj dialog(dm_, state_, 0, this);
    // Besides a cancelled dialog this also stops when no id is known, because 0 would mean no row
    // to showRows().
    if (runDialog(dialog) != QDialog::Accepted || dialog.savedId() == 0)
        return;
    searched_.alsoShown.push_back(dialog.savedId());
    showRows(dialog.savedId());
}

void TF_Gdzc::modify()
{
    if (rows_.isEmpty() || rows_.recNo() < 0)
        return;
    const std::int64_t id = rows_.value(rows_.recNo(), rows_.fieldIndex(u"id")).toInteger();
    TF_Gdzc_Zj dialog(dm_, state_, id, this);
    if (runDialog(dialog) != QDialog::Accepted)
        return;
    // Changing the same entry twice puts its id in the list twice, so the query built from it has
    // to tolerate repeats.
    searched_.alsoShown.push_back(id);
    showRows(id);
}

void TF_Gdzc::remove()
{
    // The tests run from left to right, so the question appears only when there is a row to
    // delete.
    if (rows_.isEmpty() || rows_.recNo() < 0 || !ui::confirm(QString::fromUtf16(texts::kDeleteAssetQuestion), this))
        return;
    try {
        deleteAsset(dm_, rows_.value(rows_.recNo(), rows_.fieldIndex(u"id")).toInteger());
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    showRows();
}

void TF_Gdzc::print()
{
    if (rows_.isEmpty())
        return;
    // The output object is owned here and lives until the template has been printed to it.
    const auto output = printOutput(this);
    const common::PrintResult r = printListTemplate(dm_, QStringLiteral("gdzc.fr3"), rows_, page->dateRange()->from(),
                                                    page->dateRange()->to(), *output);
    if (!r.ok())
        ui::notice(r.message, this);
}

}  // namespace finance
