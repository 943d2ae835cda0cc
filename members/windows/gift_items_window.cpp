/*
 * Keeps a list of gift items with their own stock, through a main window and two small input
 * dialogs. TF_Zpgl2 shows the items above and the movements of the current item below, and the
 * lower list follows whichever item is current. TF_Zpgl2_Add and TF_Zpgl2_Jh collect input and
 * hand it to saveGiftItem and receiveGiftItem, which answer with a refusal text; an empty text
 * means success and closes the dialog as accepted. The main window reads its lists again only when
 * a dialog was accepted or an item was deleted.
 */
#include "members/windows/gift_items_window.h"

#include "members/gift_items.h"
#include "members/texts.h"

#include "common/run_state.h"
#include "db/clock.h"
#include "db/data_module.h"
#include "db/dataset.h"
#include "ui/data_grid.h"
#include "ui/dialog_parts.h"
#include "ui/key_preview.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace members {

namespace {

QString msg(const char16_t* text) { return QString::fromUtf16(text); }
// The grids are bound once in the constructor, so a search reopens the same dataset object instead
// of making a new one.
void openStatement(db::TF_DataModule& dm, db::Dataset& ds, const Statement& st) { dm.openQuery(ds, st.sql, st.params); }

// The footer gets a finished text, not a live count, so this has to run again after the dataset is
// reopened.
void showCount(ui::ListPage* page, const char16_t* field)
{
    page->grid()->setFooterText(QStringView(field),
                                QStringLiteral("记录数：") + QString::number(page->grid()->dataset()->recordCount()));
}

}  // namespace

// The id decides the mode: without one the dialog starts blank, with one the stored row is loaded
// and part of it may be locked. The same id later tells saveGiftItem whether to add or change.
TF_Zpgl2_Add::TF_Zpgl2_Add(db::TF_DataModule& dm, std::optional<qint64> id, QWidget* parent)
    : QDialog(parent),
      tsn(new ui::SearchEdit(this)),
      tname(new ui::SearchEdit(this)),
      tsl(new QDoubleSpinBox(this)),
      tjf(new QSpinBox(this)),
      dm_(dm),
      id_(id)
{
    setWindowTitle(id ? QStringLiteral("修改赠品信息") : QStringLiteral("增加赠品信息"));
    tsn->setMaxLength(8);
    tname->setMaxLength(32);
    tsl->setDecimals(2);
    // The Qt defaults end at 99.99 here and at 99 for the points, and setValue clamps to the
    // range, so a stored stock of 250 would load as 99.99. The ranges must therefore be set before
    // the values are loaded below.
    tsl->setRange(-99999999, 99999999);
    tjf->setRange(-99999999, 99999999);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("赠品编号："), tsn);
    form->addRow(QStringLiteral("赠品名称："), tname);
    form->addRow(QStringLiteral("库存数量："), tsl);
    form->addRow(QStringLiteral("兑换积分："), tjf);
    layout->addLayout(form);
    layout->addLayout(ui::saveExitRow(this, [this] { btnOKClick(); }, QStringLiteral("确定(F5)"), true));
    // The button row has to be built first, because its exit button is looked up by object name.
    // If none is found, the captions stay as they are.
    if (auto* exit = findChild<QPushButton*>(QStringLiteral("btnExit")))
        exit->setText(QStringLiteral("取消(Esc)"));
    if (!id)
        return;
    // q is a reference to a query of the data module, so the four values are copied into the
    // inputs before it is closed.
    db::Dataset& q = dm.openSelectQuery(QStringLiteral("select * from jxc_zpxx where id=?"), {static_cast<long long>(*id)});
    tsn->setText(q.fieldByName(u"zp_sn").asString());
    tname->setText(q.fieldByName(u"zp_name").asString());
    tsl->setValue(q.fieldByName(u"zp_sl").asFloat());
    // The input holds whole points: a stored 12.7 is cut to 12, and btnOKClick then passes 12.0.
    tjf->setValue(int(q.fieldByName(u"zp_jf").asFloat()));
    q.close();
    // A received item keeps its code, name and stock.
    const bool received = giftItemHasReceipts(dm, tsn->text());
    // Only the points stay editable for such an item. A disabled input keeps its text or value, so
    // btnOKClick still passes the loaded code, name and stock along with the new points. The casts
    // give the list one element type.
    for (QWidget* w : {static_cast<QWidget*>(tsn), static_cast<QWidget*>(tname), static_cast<QWidget*>(tsl)})
        w->setEnabled(!received);
}

// A refusal leaves the dialog open with everything typed still in place, so the user can correct
// it and confirm again.
void TF_Zpgl2_Add::btnOKClick()
{
    if (const QString refusal = saveGiftItem(dm_, id_, {tsn->text(), tname->text(), tsl->value(), double(tjf->value())});
        !refusal.isEmpty()) {
        ui::notice(refusal, this);
        return;
    }
    accept();
}

// Name and stock are looked up once by the item code and shown as plain labels; only the quantity
// can be entered.
TF_Zpgl2_Jh::TF_Zpgl2_Jh(db::TF_DataModule& dm, const common::RunState& state, const QString& code, QWidget* parent)
    : QDialog(parent), tjhsl(new QSpinBox(this)), dm_(dm), state_(state), code_(code)
{
    setWindowTitle(QStringLiteral("赠品进货"));
    // The input accepts negative numbers as well, so any rule about the quantity has to come from
    // receiveGiftItem.
    tjhsl->setRange(-99999999, 99999999);
    db::Dataset& q = dm.openSelectQuery(QStringLiteral("select zp_name,zp_sl from jxc_zpxx where zp_sn=?"), {code});
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("赠品编号："), new QLabel(code, this));
    form->addRow(QStringLiteral("赠品名称："), new QLabel(q.fieldByName(u"zp_name").asString(), this));
    form->addRow(QStringLiteral("库存数量："), new QLabel(q.fieldByName(u"zp_sl").asString(), this));
    form->addRow(QStringLiteral("进货数量："), tjhsl);
    // The labels hold copies of the texts by now, so the query can be closed.
    q.close();
    layout->addLayout(form);
    layout->addLayout(ui::saveExitRow(this, [this] { btnOKClick(); }, QStringLiteral("确定(F5)"), true));
    if (auto* exit = findChild<QPushButton*>(QStringLiteral("btnExit")))
        exit->setText(QStringLiteral("取消(Esc)"));
}

// The quantity starts at 0, so confirming an untouched dialog passes 0 to receiveGiftItem. On a
// refusal the dialog stays open.
void TF_Zpgl2_Jh::btnOKClick()
{
    if (const QString refusal = receiveGiftItem(dm_, state_, code_, tjhsl->value()); !refusal.isEmpty()) {
        ui::notice(refusal, this);
        return;
    }
    accept();
}

// The first search is the last step, after the grids are bound and the signals connected.
// runDialog is a replaceable function that runs a dialog modally by default; the handlers open
// their dialogs through it.
TF_Zpgl2::TF_Zpgl2(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : QDialog(parent),
      items(new ui::ListPage(this)),
      movements(new ui::ListPage(this)),
      itemName(new QLabel(this)),
      runDialog([](QDialog& d) { return d.exec(); }),
      dm_(dm),
      state_(state),
      items_(dm.query(u"Q_Zpgl2")),
      movements_(dm.query(u"Q_Zpgl3"))
{
    setWindowTitle(QStringLiteral("赠品管理"));
    items->searchLabel()->setText(QStringLiteral("输入赠品相关信息进行查询赠品："));
    items->searchButton()->setText(QStringLiteral("查询(F2)"));
    connect(items->searchButton(), &QPushButton::clicked, this, &TF_Zpgl2::searchItems);
    // Captions are paired with member functions, so another action needs only one more entry here.
    const std::pair<const char16_t*, void (TF_Zpgl2::*)()> actions[] = {
        {u"进货", &TF_Zpgl2::receive}, {u"增加", &TF_Zpgl2::addItem}, {u"修改", &TF_Zpgl2::modifyItem},
        {u"删除", &TF_Zpgl2::deleteItem}};
    for (const auto& [caption, handler] : actions)
        connect(items->addButton(QString(), QString::fromUtf16(caption)), &QPushButton::clicked, this, handler);
    connect(items->addButton(QStringLiteral("btnExit"), QStringLiteral("退出")), &QPushButton::clicked, this, &QDialog::reject);
    items->grid()->setDataset(items_, {{QStringLiteral("zp_sn"), QStringLiteral("赠品编号")},
                                       {QStringLiteral("zp_name"), QStringLiteral("赠品名称")},
                                       {QStringLiteral("zp_jm"), QStringLiteral("简码")},
                                       {QStringLiteral("zp_sl"), QStringLiteral("库存数量"), false, QStringLiteral("0.##"), 2},
                                       {QStringLiteral("zp_jf"), QStringLiteral("兑换积分"), false, QStringLiteral("0"), 0}});
    // The row number is ignored because searchMovements reads the current record of the dataset.
    connect(items->grid(), &ui::DataGrid::rowClicked, this, [this](int) { searchMovements(); });
    // Moving through the items with the keys shows the movements of the item moved to.
    connect(&items_, &db::Dataset::currentChanged, this, [this](int) { searchMovements(); });

    // The lower page has no free text search: it is narrowed by item and period, and the name of
    // the current item takes the place of the search input.
    movements->dateRange()->show();
    movements->searchEdit()->hide();
    movements->searchLabel()->setText(QStringLiteral("单据的详细信息："));
    movements->searchRow()->insertWidget(1, itemName);
    movements->searchButton()->setText(QStringLiteral("查询(F3)"));
    connect(movements->searchButton(), &QPushButton::clicked, this, &TF_Zpgl2::searchMovements);
    connect(movements->dateRange(), &ui::DateRangeBar::rangeChosen, this, &TF_Zpgl2::searchMovements);
    movements->grid()->setDataset(movements_, {{QStringLiteral("zp_note"), QStringLiteral("业务类型")},
                                               {QStringLiteral("zp_jhrq"), QStringLiteral("业务日期")},
                                               {QStringLiteral("zp_sn"), QStringLiteral("赠品编号")},
                                               {QStringLiteral("zp_name"), QStringLiteral("赠品名称")},
                                               {QStringLiteral("zp_sl"), QStringLiteral("业务数量"), false, QStringLiteral("0.##"), 2},
                                               {QStringLiteral("a_name"), QStringLiteral("操作员")}});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(items, 1);
    layout->addWidget(movements, 1);
    resize(1000, 680);
    // The handler answers true for the three keys it acts on and false for the others.
    new ui::KeyPreview(this, [this](QKeyEvent& key) {
        switch (key.key()) {
        case Qt::Key_F2: searchItems(); return true;
        case Qt::Key_F3: searchMovements(); return true;
        case Qt::Key_Escape: reject(); return true;
        default: return false;
        }
    });
    const QDate today = dm.clock().today();
    // The period must be set before searchItems, which ends in searchMovements and so already
    // reads both dates.
    movements->dateRange()->openOn(today);
    searchItems();
}

// An empty list gives an empty code, so no record is read when there is none.
QString TF_Zpgl2::currentCode() const { return items_.isEmpty() ? QString() : items_.text(items_.recNo(), items_.fieldIndex(u"zp_sn")); }

void TF_Zpgl2::searchItems()
{
    openStatement(dm_, items_, giftItemsStatement(items->searchEdit()->text()));
    showCount(items, u"zp_sn");
    // Called directly so that an empty result also clears the lower list.
    searchMovements();
}

void TF_Zpgl2::searchMovements()
{
    // Without a current item the movements are closed and the name cleared; otherwise those of the
    // previous item would stay on screen.
    if (items_.isEmpty()) {
        movements_.close();
        itemName->clear();
        return;
    }
    itemName->setText(items_.fieldByName(u"zp_name").asString());
    // The dates are read from the bar on each run, so moving to another item keeps the chosen
    // period.
    openStatement(dm_, movements_, giftMovementsStatement(currentCode(), movements->dateRange()->from(), movements->dateRange()->to()));
    showCount(movements, u"zp_note");
}

// No id opens the dialog for a new item. The search afterwards uses the text still in the search
// input.
void TF_Zpgl2::addItem()
{
    TF_Zpgl2_Add d(dm_, std::nullopt, this);
    if (runDialog(d) == QDialog::Accepted)
        searchItems();
}

void TF_Zpgl2::modifyItem()
{
    if (items_.isEmpty())
        return;
    // Only the id is handed over; the dialog reads the row from the table itself, not from this
    // list.
    TF_Zpgl2_Add d(dm_, items_.fieldByName(u"id").asInteger(), this);
    if (runDialog(d) == QDialog::Accepted)
        searchItems();
}

// The refusal is checked before the question, so nobody is asked to confirm a deletion that would
// then be turned down.
void TF_Zpgl2::deleteItem()
{
    if (items_.isEmpty())
        return;
    if (const QString refusal = giftItemDeleteRefusal(dm_, currentCode()); !refusal.isEmpty()) {
        ui::notice(refusal, this);
        return;
    }
    if (!ui::confirm(msg(texts::kConfirmDeleteGiftItem), this))
        return;
    // The id is taken from the current row, so this must come before searchItems reopens the list.
    deleteGiftItem(dm_, items_.fieldByName(u"id").asInteger());
    searchItems();
}

void TF_Zpgl2::receive()
{
    if (items_.isEmpty())
        return;
    TF_Zpgl2_Jh d(dm_, state_, currentCode(), this);
    if (runDialog(d) == QDialog::Accepted) {
        // requery is used here and not searchItems, so the search input is not read again after a
        // receipt. The movements are then reopened for the current item.
        items_.requery();
        searchMovements();
    }
}

}  // namespace members
