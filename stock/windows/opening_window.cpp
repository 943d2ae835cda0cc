/*
 * Enters the opening stock of a warehouse: products on the left, the batches already stocked on
 * the right. Both lists are datasets read for the chosen warehouse and then narrowed in memory by
 * their search boxes. Adding and modifying go through editBatch(), which asks a refusal function
 * first, runs the one-batch dialog and then reloads and returns to the row worked on. Bulk opening
 * and bulk deletion collect their input here and leave the stock changes to the opening stock
 * functions. exec() must load the warehouses before anything else, because the SQL of both lists
 * is bound to the selected code.
 */
#include "stock/windows/opening_window.h"

#include "common/number_format.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "stock/opening_stock.h"
#include "stock/texts.h"
#include "ui/combo_fill.h"
#include "ui/documents/inputs.h"
#include "ui/documents/line_grid.h"
#include "ui/messages.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QSignalBlocker>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace stock {

using ui::ColumnFormat;

namespace {

// The message texts are UTF-16 constants, which the Qt widgets take as QString.
QString text(const char16_t* s)
{
    return QString::fromUtf16(s);
}

QPushButton* button(const QString& caption, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Push buttons in a QDialog are auto-default, so Enter in an input would otherwise click one
    // of them.
    b->setAutoDefault(false);
    return b;
}

// The stock list's columns that come from the batch row or the class; the others are the product's.
const QStringList kStockSortColumns = {QStringLiteral("t.t_sl"),   QStringLiteral("t.t_dj"),  QStringLiteral("t.t_ph"),
                                       QStringLiteral("t.t_scrq"), QStringLiteral("t.t_yxq"), QStringLiteral("t.t_mjph"),
                                       QStringLiteral("c.gc_name")};
// The product list's and the stock list's own fields, the only ones a caption can sort by.
const QStringList kSortable = {QStringLiteral("g_sn"),  QStringLiteral("g_name"), QStringLiteral("dw_name"),
                               QStringLiteral("gg_name"), QStringLiteral("g_sccs"), QStringLiteral("gc_name"),
                               QStringLiteral("t_sl"),  QStringLiteral("t_dj"),   QStringLiteral("t_ph"),
                               QStringLiteral("t_scrq"), QStringLiteral("t_yxq"), QStringLiteral("t_mjph")};

// The "order by" of a caption's field qualified by its table; "" for the list's own order.
QString sortedBy(const QString& field, Qt::SortOrder order, const QStringList& fromOtherTables)
{
    // The field name becomes part of the SQL text and cannot be bound like a value, so only listed
    // names pass. Any other gives "", which makes the caller use the list's own order.
    if (!kSortable.contains(field))
        return {};
    // The product table is assumed first and replaced if the field is listed for another table.
    // mid(2) drops the prefix "t." or "c.": t_sl descending starts as "g.t_sl", matches "t.t_sl"
    // and gives "t.t_sl desc", while g_name stays "g.g_name".
    QString column = QStringLiteral("g.") + field;
    for (const QString& other : fromOtherTables)
        if (other.mid(2) == field)
            column = other;
    return column + (order == Qt::DescendingOrder ? QStringLiteral(" desc") : QString());
}

// For work started by a signal: an exception must not travel through Qt's event loop, so it ends
// here as a message.
template <typename Fn>
void runAndShow(QWidget* parent, Fn fn)
{
    try {
        fn();
    } catch (const std::exception& e) {
        ui::showError(e, parent);
    }
}

}  // namespace

TF_Qcjz::TF_Qcjz(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : QDialog(parent), dm_(dm), state_(state), goods_(dm.query(u"Q_Goods1")), stock_(dm.query(u"Q_Kcsp"))
{
    setObjectName(QStringLiteral("TF_Qcjz"));
    setWindowTitle(QStringLiteral("库存商品期初建帐"));
    comCkxx = new QComboBox(this);
    comCkxx->setObjectName(QStringLiteral("comCkxx"));
    tKey = new QLineEdit(this);
    tkey2 = new QLineEdit(this);
    for (QLineEdit* e : {tKey, tkey2})
        ui::refuseSpecialCharacters(e);
    btnAdd = button(QStringLiteral("增加到仓库(F2)"), QStringLiteral("btnAdd"), this);
    btnPlAdd = button(QStringLiteral("批量建账"), QStringLiteral("btnPlAdd"), this);
    btnModi = button(QStringLiteral("修改数量或成本价(F3)"), QStringLiteral("btnModi"), this);
    btnDele = button(QStringLiteral("删除所选商品"), QStringLiteral("btnDele"), this);
    btnExit = button(QStringLiteral("退出(Esc)"), QStringLiteral("btnExit"), this);
    cxGridGoods1 = new ui::LineGrid(goods_,
                                    {{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                                     {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                                     {QStringLiteral("dw_name"), QStringLiteral("单位")},
                                     {QStringLiteral("gg_name"), QStringLiteral("产品规格")},
                                     {QStringLiteral("g_sccs"), QStringLiteral("生产厂商")}},
                                    this);
    cxGrid = new ui::LineGrid(stock_,
                              {{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                               {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                               {QStringLiteral("gc_name"), QStringLiteral("类别")},
                               {QStringLiteral("dw_name"), QStringLiteral("单位")},
                               {QStringLiteral("gg_name"), QStringLiteral("产品规格")},
                               {QStringLiteral("t_sl"), QStringLiteral("库存数量"), ColumnFormat::Qty,
                                ui::ColumnShow::Always, std::nullopt, true},
                               {QStringLiteral("t_dj"), QStringLiteral("成本价"), ColumnFormat::Amount},
                               {QStringLiteral("t_ph"), QStringLiteral("生产批号")},
                               {QStringLiteral("t_scrq"), QStringLiteral("生产日期")},
                               {QStringLiteral("t_yxq"), QStringLiteral("有效期")},
                               {QStringLiteral("t_mjph"), QStringLiteral("灭菌批号")}},
                              this);
    cxGrid->view->setToolTip(QStringLiteral("文字为绿色的商品，表示已经发生过业务。"));
    // Several rows can be marked for btnDeleClick(), while modifying works on the dataset's
    // current record.
    cxGrid->view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    cxGrid->view->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Cells are not edited in place; the double clicks connected below open the batch dialog
    // instead.
    for (ui::LineGrid* g : {cxGridGoods1, cxGrid})
        g->view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Products already stocked in the warehouse in red, batches of products with business in green.
    const auto marked = [](db::Dataset& ds, const char16_t* field, QColor colour) {
        // The returned function keeps a reference to the dataset and looks the field up at each
        // call, so it also copes with a dataset that lacks the field at that moment. An invalid
        // QColor leaves the row unmarked.
        return [&ds, field, colour](int row) {
            const int f = ds.fieldIndex(field);
            return f >= 0 && !ds.text(row, f).isEmpty() ? colour : QColor();
        };
    };
    // gsn and ggsn are not stored fields but subselects in reloadGoods() and seleGoods(). Renaming
    // one there without changing it here would silently remove the colour.
    cxGridGoods1->model->rowColour = marked(goods_, u"gsn", QColor(Qt::red));
    cxGrid->model->rowColour = marked(stock_, u"ggsn", QColor(0, 128, 0));
    cxGridGoods1->setSortHandler([this](const QString& field, Qt::SortOrder order) {
        // The order is kept in a member, so later reloads, for example after adding a batch, keep
        // the sorting.
        goodsOrder_ = sortedBy(field, order, {});
        runAndShow(this, [this] { reloadGoods(); });
    });
    cxGrid->setSortHandler([this](const QString& field, Qt::SortOrder order) {
        // Sorting the stock reads just this list again; the product list keeps its position.
        stockOrder_ = sortedBy(field, order, kStockSortColumns);
        runAndShow(this, [this] { seleGoods(); });
    });

    auto* left = new QGroupBox(QStringLiteral("未建账商品信息"), this);
    auto* leftTop = new QHBoxLayout;
    leftTop->addWidget(new QLabel(QStringLiteral("商品编号或名称："), left));
    leftTop->addWidget(tKey, 1);
    leftTop->addWidget(btnAdd);
    leftTop->addWidget(btnPlAdd);
    auto* leftBox = new QVBoxLayout(left);
    leftBox->addLayout(leftTop);
    leftBox->addWidget(cxGridGoods1, 1);

    auto* right = new QGroupBox(QStringLiteral("库存商品"), this);
    auto* rightTop = new QHBoxLayout;
    rightTop->addWidget(new QLabel(QStringLiteral("选择仓库："), right));
    rightTop->addWidget(comCkxx);
    rightTop->addWidget(new QLabel(QStringLiteral("商品相关信息："), right));
    rightTop->addWidget(tkey2, 1);
    auto* rightButtons = new QHBoxLayout;
    rightButtons->addWidget(btnModi);
    rightButtons->addWidget(btnDele);
    rightButtons->addStretch(1);
    rightButtons->addWidget(btnExit);
    auto* rightBox = new QVBoxLayout(right);
    rightBox->addLayout(rightTop);
    rightBox->addWidget(cxGrid, 1);
    rightBox->addLayout(rightButtons);

    auto* h = new QHBoxLayout(this);
    h->addWidget(left, 1);
    h->addWidget(right, 1);
    resize(1280, 680);

    connect(btnAdd, &QPushButton::clicked, this, &TF_Qcjz::btnAddClick);
    connect(btnPlAdd, &QPushButton::clicked, this, &TF_Qcjz::btnPlAddClick);
    connect(btnModi, &QPushButton::clicked, this, &TF_Qcjz::btnModiClick);
    connect(btnDele, &QPushButton::clicked, this, &TF_Qcjz::btnDeleClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(cxGridGoods1->view, &QTableView::doubleClicked, this, [this] { btnAddClick(); });
    connect(cxGrid->view, &QTableView::doubleClicked, this, [this] { btnModiClick(); });
    // Typing filters the rows already read and runs no new SQL.
    connect(tKey, &QLineEdit::textChanged, this, [this](const QString& key) { filter(goods_, key); });
    connect(tkey2, &QLineEdit::textChanged, this, [this](const QString& key) { filter(stock_, key); });
    // activated is sent for a choice by the user only. Filling the list and setting its index in
    // exec() therefore do not cause an extra load.
    connect(comCkxx, &QComboBox::activated, this, [this](int) { reloadGoods(); });

    auto* menu = new QMenu(this);
    connect(menu->addAction(QStringLiteral("修改数量或成本价(&W)")), &QAction::triggered, this, &TF_Qcjz::btnModiClick);
    connect(menu->addAction(QStringLiteral("显示该类别商品(&X)")), &QAction::triggered, this, [this] { showClass(true); });
    connect(menu->addAction(QStringLiteral("显示所有商品(&Z)")), &QAction::triggered, this, [this] { showClass(false); });
    connect(menu->addAction(QStringLiteral("删除所选商品(&Y)")), &QAction::triggered, this, &TF_Qcjz::btnDeleClick);
    cxGrid->view->setContextMenuPolicy(Qt::CustomContextMenu);
    // A table view reports this position relative to its viewport, so it is the viewport that maps
    // it to the screen.
    connect(cxGrid->view, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& at) { menu->popup(cxGrid->view->viewport()->mapToGlobal(at)); });
}

// Narrows the stock list to the class of the current row, or shows it whole when selectedClass is
// false or there is no current row with a class.
void TF_Qcjz::showClass(bool selectedClass)
{
    // The class of the selected row and its subclasses, whose codes begin with it.
    const QString cls = selectedClass && stock_.active() && stock_.recNo() >= 0
                            ? stock_.fieldByName(u"gc_sn").asString()
                            : QString();
    // The class filter and the search filter replace each other in the dataset. The box is emptied
    // so that it shows no key that is not in effect, and silently so that clearing it does not set
    // a filter of its own.
    const QSignalBlocker quiet(tkey2);
    tkey2->clear();
    if (cls.isEmpty())
        stock_.setFilter({});
    else
        stock_.setFilter([cls](const db::RowRef& r) { return r.text(u"gc_sn").contains(cls); });
}

// Loads the warehouses and both lists before showing the window. Without a warehouse there is
// nothing to bind the lists to, so it offers the warehouse window, if one is set, and returns
// Rejected without opening.
int TF_Qcjz::exec()
{
    ui::fillCodeCombo(comCkxx, dm_, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                      QStringLiteral("id"), {});
    if (comCkxx->count() == 0) {
        ui::notice(text(texts::kNoWarehouse), this);
        if (openWarehouses)
            openWarehouses();
        return QDialog::Rejected;
    }
    comCkxx->setCurrentIndex(0);
    // A failed first load is reported, but the window still opens.
    try {
        reloadGoods();
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    const int result = QDialog::exec();
    // The datasets come from the data module and outlive this call, so they are closed once the
    // window is done.
    goods_.close();
    stock_.close();
    return result;
}

QString TF_Qcjz::warehouse() const
{
    // Without a selected warehouse the code is empty, and the lists are then queried with that
    // empty code.
    return comCkxx->currentIndex() >= 0 ? ui::getComboCode(comCkxx, comCkxx->currentIndex()) : QString();
}

// Keeps the rows in which at least one of five fields contains the key, ignoring case and outer
// blanks: " ab " becomes "AB" and finds "xAb1". An empty key removes the filter, including one set
// by showClass().
void TF_Qcjz::filter(db::Dataset& ds, const QString& key)
{
    const QString k = key.trimmed().toUpper();
    if (k.isEmpty()) {
        ds.setFilter({});
        return;
    }
    ds.setFilter([k](const db::RowRef& r) {
        // The stock query has to keep selecting these fields, even those without a column in its
        // grid, such as g_jm and g_sptm.
        for (const char16_t* f : {u"g_name", u"g_jm", u"g_sn", u"g_sptm", u"gg_name"})
            if (r.text(f).toUpper().contains(k))
                return true;
        return false;
    });
}

void TF_Qcjz::reloadGoods()
{
    // max() makes the subselect give one value per product: its code if the warehouse has a stock
    // row for it, otherwise null, which leaves it uncoloured. The "order by" is appended as text,
    // while the warehouse is bound.
    dm_.openQuery(goods_, QStringLiteral(R"(
        select g.*, (select max(k.g_sn) from jxc_kcsp k where k.g_sn=g.g_sn and k.ck_sn=?) as gsn
        from jxc_goods g where ifnull(g.g_jy,0)=0 and g.g_sn<>'00000000' order by )")
                      + (goodsOrder_.isEmpty() ? QStringLiteral("g.g_sn") : goodsOrder_),
                  {warehouse()});
    // The stock list is read again too, so both sides show the same warehouse.
    seleGoods();
    // The key still in the box is applied to the newly read rows, so list and box agree.
    filter(goods_, tKey->text());
}

void TF_Qcjz::seleGoods()
{
    // The joins go through the smallest matching id, so duplicate products, stock rows or classes
    // do not repeat a batch. A batch without its product or stock row is left out, but one without
    // a class stays. ggsn is filled when the warehouse has a line of the product with a non-empty
    // gl_djh. Appending t.id to a chosen order keeps batches with equal values in a fixed
    // sequence.
    dm_.openQuery(stock_, QStringLiteral(R"(
        select t.id, g.gc_sn, c.gc_name, g.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_jm, g.g_bzq,
               g.g_sccs, g.g_jj, g.g_sptm, k.kc_sl, k.kc_cbj, t.t_scrq, t.t_yxq, t.t_ph, t.t_mjph, t.t_sl, t.t_dj,
               (select max(l.g_sn) from jxc_goodslist l where l.g_sn=t.g_sn and l.ck_sn=t.ck_sn
                  and ifnull(l.gl_djh,'')<>'') as ggsn
        from jxc_tkc t join jxc_goods g on g.id=(select min(id) from jxc_goods where g_sn=t.g_sn)
        join jxc_kcsp k on k.id=(select min(id) from jxc_kcsp where g_sn=t.g_sn and ck_sn=t.ck_sn)
        left join jxc_goodsclass c on c.id=(select min(id) from jxc_goodsclass where gc_sn=g.gc_sn)
        where t.ck_sn=? and ifnull(g.g_jy,0)=0 and g.g_sn<>'00000000'
        order by )") + (stockOrder_.isEmpty() ? QStringLiteral("g.gc_sn, g.g_sn, t.id") : stockOrder_ + QStringLiteral(", t.id")),
                  {warehouse()});
    filter(stock_, tkey2->text());
}

void TF_Qcjz::btnAddClick()
{
    if (!goods_.active() || goods_.isEmpty() || goods_.recNo() < 0)
        return;
    // Copied before the dialog, because the reload replaces the rows and the code is needed to
    // find the product again.
    const QString product = goods_.fieldByName(u"g_sn").asString();
    // Row 0 tells the dialog to add a batch. Adding can turn the product red on the left, so both
    // lists are reloaded.
    editBatch(product, 0, openingAddRefusal, [this, product] {
        reloadGoods();
        goods_.locate(u"g_sn", db::Value(product));
    });
}

void TF_Qcjz::btnModiClick()
{
    if (!stock_.active() || stock_.isEmpty() || stock_.recNo() < 0)
        return;
    const QString product = stock_.fieldByName(u"g_sn").asString();
    // The batch is remembered by id, since one product can have several batches in the list.
    const std::int64_t row = stock_.fieldByName(u"id").asInteger();
    editBatch(product, row, openingChangeRefusal, [this, row] {
        seleGoods();
        stock_.locate(u"id", db::Value(qint64(row)));
    });
}

// Shared path of adding and modifying. The refusal is asked before the dialog is built, so nobody
// types values that cannot be saved, and an exception from the check, the dialog's construction or
// the reload ends as a message.
void TF_Qcjz::editBatch(const QString& product, std::int64_t row, const OpeningRefusal& refusalOf,
                        const std::function<void()>& reload)
{
    try {
        const QString refusal = refusalOf(dm_, product, warehouse());
        if (!refusal.isEmpty()) {
            ui::notice(refusal, this);
            return;
        }
        TF_Qcjz_Add dialog(dm_, state_, warehouse(), product, row, this);
        dialog.exec();
        // Runs after a cancelled dialog as well, so the lists also pick up changes made elsewhere
        // in the meantime.
        reload();
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void TF_Qcjz::btnPlAddClick()
{
    if (!goods_.active() || goods_.isEmpty() || goods_.recNo() < 0)
        return;
    // The current product serves only to supply the class for the first choice of the range.
    const QString classCode = goods_.fieldByName(u"gc_sn").asString();
    QDialog d(this);
    d.setObjectName(QStringLiteral("TF_Qcjz_Pl"));
    d.setWindowTitle(QStringLiteral("批量建账"));
    auto* range = new QComboBox(&d);
    range->setObjectName(QStringLiteral("comFw"));
    range->addItems({QStringLiteral("当前类别"), QStringLiteral("全部商品")});
    auto* qty = new ui::NumberEdit(&d);
    qty->setObjectName(QStringLiteral("tsl"));
    qty->setValue(1);
    auto* batch = new QLineEdit(&d);
    auto* sterile = new QLineEdit(&d);
    batch->setMaxLength(32);
    sterile->setMaxLength(32);
    const QDate today = dm_.clock().today();
    // Proposes an expiry 24 months ahead: on 2024-05-10 it is built from 2026-05-10, and
    // expiryToDay decides how the text is written.
    auto* expiry = new QLineEdit(expiryText(today.addMonths(24), state_.expiryToDay), &d);
    auto* ok = button(QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), &d);
    auto* form = new QFormLayout(&d);
    form->addRow(QStringLiteral("当前类别："),
                 new QLabel(dm_.getSqlValue(QStringLiteral("select gc_name from jxc_goodsclass where gc_sn=? limit 1"),
                                            {classCode}),
                            &d));
    form->addRow(QStringLiteral("存入仓库："), new QLabel(comCkxx->currentText(), &d));
    form->addRow(QStringLiteral("建账范围："), range);
    form->addRow(QStringLiteral("期初数量："), qty);
    form->addRow(QStringLiteral("产品批号："), batch);
    form->addRow(QStringLiteral("灭菌批号："), sterile);
    form->addRow(QStringLiteral("有效期至："), expiry);
    form->addRow(new QLabel(QStringLiteral("成本价=预设进价"), &d));
    form->addRow(new QLabel(QString::fromUtf16(texts::kBulkOpeningPatience), &d));
    form->addRow(ok);
    connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
    // Closing the dialog any other way than by the button changes nothing.
    if (d.exec() != QDialog::Accepted)
        return;
    BulkOpening run;
    run.warehouse = warehouse();
    // Index 0 is the current class. For the other choice the class code is left empty, so the
    // order of the two items above must not change.
    run.classCode = range->currentIndex() == 0 ? classCode : QString();
    run.quantity = qty->value();
    // There is no input for the production date: the batches of one run get today's.
    run.production = db::dateText(today);
    run.batch = common::safeText(batch->text().trimmed());
    run.sterile = common::safeText(sterile->text().trimmed());
    run.expiry = expiry->text().trimmed();
    try {
        // When the run reports nothing opened, the lists are left alone and keep their position.
        if (bulkOpen(dm_, state_, run) > 0)
            reloadGoods();
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void TF_Qcjz::btnDeleClick()
{
    if (!stock_.active() || stock_.isEmpty())
        return;
    std::vector<ChosenProduct> chosen;
    // Taken from the grid's selection, because the dataset itself knows just one current record.
    const QModelIndexList rows = cxGrid->view->selectionModel()->selectedRows();
    for (const QModelIndex& index : rows) {
        // Fields are read from the current record, so the dataset is moved to each selected row in
        // turn. A product is noted by code and name, not by batch id, so two selected batches of
        // one product give two entries.
        stock_.moveTo(index.row());
        chosen.push_back({stock_.fieldByName(u"g_sn").asString(), stock_.fieldByName(u"g_name").asString()});
    }
    // With no row marked, the current record counts as the choice.
    if (chosen.empty() && stock_.recNo() >= 0)
        chosen.push_back({stock_.fieldByName(u"g_sn").asString(), stock_.fieldByName(u"g_name").asString()});
    if (!ui::confirm(text(texts::kBulkDeleteQuestion), this))
        return;
    try {
        const BulkDeleteResult r = bulkDeleteOpening(dm_, state_, warehouse(), chosen);
        // The lists are refreshed before the messages, so they already show the result behind
        // them. Notes come together in one message, followed by the summary.
        reloadGoods();
        if (!r.notes.isEmpty())
            ui::notice(r.notes.join(QStringLiteral("\r\n")), this);
        ui::notice(r.summary(), this);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void TF_Qcjz::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F2: btnAddClick(); return;
    case Qt::Key_F3: btnModiClick(); return;
    case Qt::Key_F4: tkey2->setFocus(); return;
    // Remaining keys go to QDialog, which is what makes Esc close the window.
    default: QDialog::keyPressEvent(event);
    }
}

// ---- one batch -------------------------------------------------------------------------------

TF_Qcjz_Add::TF_Qcjz_Add(db::TF_DataModule& dm, common::RunState& state, const QString& warehouse,
                         const QString& product, std::int64_t rowId, QWidget* parent)
    : QDialog(parent),
      tcbj(new ui::NumberEdit(this)),
      tsl(new ui::NumberEdit(this)),
      tph(new QLineEdit(this)),
      tmjph(new QLineEdit(this)),
      tdate1(new QLineEdit(this)),
      tyxq(new QLineEdit(this)),
      btnOK(button(QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), this)),
      dm_(dm),
      state_(state),
      warehouse_(warehouse),
      product_(product),
      rowId_(rowId)
{
    setObjectName(QStringLiteral("TF_Qcjz_Add"));
    setWindowTitle(QStringLiteral("库存商品期初建帐"));
    tcbj->setObjectName(QStringLiteral("tcbj"));
    tsl->setObjectName(QStringLiteral("tsl"));
    tph->setObjectName(QStringLiteral("tph"));
    tmjph->setObjectName(QStringLiteral("tmjph"));
    tdate1->setObjectName(QStringLiteral("tdate1"));
    tyxq->setObjectName(QStringLiteral("tyxq"));
    tph->setMaxLength(32);
    tmjph->setMaxLength(32);
    tdate1->setMaxLength(10);
    // The decimals and the currency sign follow the run state, so the inputs look like the amounts
    // and quantities set up there.
    tcbj->setDisplayFormat(common::amountEditFormat(state.amountDecimals, state.currencySymbol));
    tsl->setDisplayFormat(common::qtyColumnFormat(state.quantityDecimals));
    auto* cancel = button(QStringLiteral("取消(Esc)"), QStringLiteral("btnCancel"), this);
    auto* form = new QFormLayout(this);
    const QString name = dm.getSqlValue(QStringLiteral("select g_name from jxc_goods where g_sn=? limit 1"), {product});
    form->addRow(QStringLiteral("商品编号："), new QLabel(product, this));
    form->addRow(QStringLiteral("商品名称："), new QLabel(name, this));
    form->addRow(QStringLiteral("存入仓库："),
                 new QLabel(dm.getSqlValue(QStringLiteral("select ck_name from jxc_ckxx where ck_sn=? limit 1"), {warehouse}),
                            this));
    form->addRow(QStringLiteral("成本价(元)："), tcbj);
    form->addRow(QStringLiteral("期初数量："), tsl);
    form->addRow(QStringLiteral("产品批号："), tph);
    form->addRow(QStringLiteral("有效期至："), tyxq);
    form->addRow(QStringLiteral("生产日期："), tdate1);
    form->addRow(QStringLiteral("灭菌批号："), tmjph);
    form->addRow(new QLabel(QString::fromUtf16(texts::kOpeningCostNote), this));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(cancel);
    form->addRow(buttons);
    connect(btnOK, &QPushButton::clicked, this, [this] { saveValue(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // editingFinished is sent when the user presses Enter or leaves the box, not by setText().
    // Filling the dialog below therefore does not overwrite a saved expiry with a proposal.
    connect(tdate1, &QLineEdit::editingFinished, this, &TF_Qcjz_Add::tdate1Exit);

    // Needed by tdate1Exit() to propose an expiry. Empty text or text that is no whole number
    // gives 0.
    shelfLife_ = dm.getSqlValue(QStringLiteral("select g_bzq from jxc_goods where g_sn=? limit 1"), {product}).toInt();
    const QDate today = dm.clock().today();
    // A new batch starts with the product's g_jj as cost and today as production date. The expiry
    // starts from today as well, until leaving the production date replaces it.
    if (rowId == 0) {
        tcbj->setValue(dm.getSqlValue(QStringLiteral("select g_jj from jxc_goods where g_sn=? limit 1"), {product}).toDouble());
        tdate1->setText(db::dateText(today));
        tyxq->setText(expiryText(today, state.expiryToDay));
        return;
    }
    db::Statement st(dm.ADOConn, QStringLiteral("select t_dj, t_sl, t_ph, t_mjph, t_scrq, t_yxq from jxc_tkc where id=?"));
    st.bind({qint64(rowId)});
    // If the batch no longer exists, the inputs stay at their initial values.
    if (st.step()) {
        tcbj->setValue(st.value(0).toDouble());
        tsl->setValue(st.value(1).toDouble());
        tph->setText(st.value(2).toText());
        tmjph->setText(st.value(3).toText());
        tdate1->setText(st.value(4).toText());
        const QString expiry = st.value(5).toText();
        // "0000-00" is stored for a batch without expiry and is shown as an empty box.
        tyxq->setText(expiry == u"0000-00" ? QString() : expiry);
    }
}

// Works out the expiry from the production date and the shelf life read in the constructor. A date
// that yields no proposal brings a message and leaves the expiry as it is; otherwise the proposal
// replaces what the box held, even if typed by hand.
void TF_Qcjz_Add::tdate1Exit()
{
    const std::optional<QDate> expiry =
        proposedExpiry(tdate1->text(), shelfLife_, dm_.clock().today(), state_.expiryToDay);
    if (!expiry) {
        ui::notice(text(texts::kProductionDateMessage), this);
        return;
    }
    tyxq->setText(expiryText(*expiry, state_.expiryToDay));
}

// Returns true only after the batch is stored and the dialog accepted. After a refusal or an error
// the dialog stays open with its values, so they can be corrected and saved again.
bool TF_Qcjz_Add::saveValue()
{
    OpeningBatch e;
    e.product = product_;
    e.warehouse = warehouse_;
    e.quantity = tsl->value();
    e.price = tcbj->value();
    e.production = tdate1->text().trimmed();
    e.batch = common::safeText(tph->text().trimmed());
    e.sterile = common::safeText(tmjph->text().trimmed());
    e.expiry = tyxq->text().trimmed();
    try {
        // Adding can answer with a refusal text, where empty means done. Changing reports trouble
        // here through exceptions alone.
        if (rowId_ == 0) {
            const QString refusal = addOpeningBatch(dm_, state_, e);
            if (!refusal.isEmpty()) {
                ui::notice(refusal, this);
                return false;
            }
        } else {
            changeOpeningBatch(dm_, state_, rowId_, e);
        }
    } catch (const std::exception& ex) {
        ui::showError(ex, this);
        return false;
    }
    accept();
    return true;
}

void TF_Qcjz_Add::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F5: saveValue(); return;
    // Enter moves to the next input, so a batch can be typed without the mouse. Saving needs F5 or
    // the button.
    case Qt::Key_Return:
    case Qt::Key_Enter: focusNextChild(); return;
    default: QDialog::keyPressEvent(event);
    }
}

}  // namespace stock
