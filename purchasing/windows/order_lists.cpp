/*
 * Shows purchase orders either as documents with their lines below or as single lines, and uses
 * that list twice: in a query page that views orders and cancels approvals, and in a dialog that
 * imports an order into a receipt. OrderLists owns the filters and grids; its owners choose the
 * datasets, add their own buttons to the options row and must call enter() before use. Every
 * search fills the dataset of the view now shown, and in the document view the current order then
 * decides which lines are loaded below. The import passes the chosen order or line ids to the
 * database and afterwards refreshes the receipt window from the result.
 */
#include "purchasing/windows/order_lists.h"

#include "common/combo_sql.h"
#include "common/number_format.h"
#include "common/rights.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "purchasing/purchase_order.h"
#include "purchasing/texts.h"
#include "report/windows/printer_output.h"
#include "ui/combo_fill.h"
#include "ui/dialog_parts.h"
#include "ui/documents/document_window.h"
#include "ui/documents/line_grid.h"
#include "ui/documents/rows_below.h"
#include "ui/form_font.h"
#include "ui/grid_export.h"
#include "ui/key_preview.h"
#include "ui/list_page.h"
#include "ui/messages.h"
#include "ui/printing/document_print_window.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace purchasing {

using namespace common::documents;
using ui::LineGridColumn;

namespace {

// Shared by both line grids. The Discount mark ties the column to the discount flag that enter()
// passes to applyVisibility.
LineGridColumn discount()
{
    return {QStringLiteral("jh_dzl"), QStringLiteral("折扣"), ui::ColumnFormat::Text, ui::ColumnShow::Discount};
}

// "所有仓库" and every warehouse, or a bound operator's own warehouses only.
void fillOrderWarehouses(QComboBox* combo, db::TF_DataModule& dm, const common::RunState& state)
{
    const QString table = QStringLiteral("jxc_ckxx");
    // A bound operator who is not an administrator gets only his own warehouses and no entry for
    // all of them. With two warehouses of his own he sees two entries, while an unbound operator
    // in a firm with two sees three.
    if (state.operatorWarehouseBinding && state.curRoleCode != QStringView(common::kAdminRole))
        ui::fillCodeComboWhere(combo, dm, table, QStringLiteral("ck_name"), QStringLiteral("ck_sn"), QStringLiteral("id"),
                               QStringLiteral("where ") + common::warehouseHasOperatorSql(), {}, {state.curOperatorCode});
    else
        ui::fillCodeComboWhereFirst(combo, dm, table, QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                                    QStringLiteral("id"), QStringLiteral("where 1=1"), QStringLiteral("所有仓库"));
    // Starts on the first entry, which is the one for all warehouses or the operator's first own
    // one. An empty list gives -1, which search() turns into an empty warehouse code.
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}

}  // namespace

// ---- the lists -------------------------------------------------------------------------------

OrderLists::OrderLists(db::TF_DataModule& dm, common::RunState& state, OrderListDatasets datasets, QWidget* parent)
    : QWidget(parent),
      dm_(dm),
      state_(state),
      orders_(dm.query(datasets.orders)),
      orderLines_(dm.query(datasets.orderLines)),
      lines_(dm.query(datasets.lines))
{
    comCk = new QComboBox(this);
    comCk->setObjectName(QStringLiteral("comCk3"));
    tKey = new ui::SearchEdit(this);
    tKey->setObjectName(QStringLiteral("tKey3"));
    keyLabel = new QLabel(QStringLiteral("供货商/单据号："), this);
    dates = new ui::DateRangeBar(this);
    btnSearch = ui::namedButton(this, "btnSearch3", QStringLiteral("查询(F2)"));
    std::tie(rDjb, rMxb) = ui::documentsOrLines(this);
    // Checked before the toggled signal is connected, so building the widget does not start a
    // search; the first one comes from enter().
    rDjb->setChecked(true);
    detailLabel = new QLabel(this);

    ordersGrid = new ui::LineGrid(orders_,
                                  {ui::textColumn("ghs_name", "供货商名称"), ui::textColumn("gl_djh", "单据号"),
                                   ui::textColumn("j_jhrq", "开单日期"), ui::textColumn("ck_name", "入库仓库"),
                                   ui::costColumn("j_yfje", "订单金额", true), ui::checkColumn("j_qk", "已导入"),
                                   ui::textColumn("j_checker", "审核人"), ui::textColumn("j_chkrq", "审核时间"),
                                   ui::textColumn("u_name", "经办人"), ui::textColumn("a_name", "操作员"),
                                   ui::textColumn("j_note", "备注"), ui::textColumn("gl_djh2", "原始单号")},
                                  this);
    orderLinesGrid = new ui::LineGrid(orderLines_,
                                      {ui::textColumn("g_sn", "商品编号"), ui::textColumn("g_name", "商品名称"),
                                       ui::textColumn("dw_name", "单位"), ui::textColumn("gg_name", "产品规格"),
                                       ui::costColumn("jh_dj", "单价"), discount(), ui::qtyColumn("jh_rksl", "采购数量"),
                                       ui::qtyColumn("jh_sl", "订单数量"), ui::qtyColumn("dsl", "剩余数量"),
                                       ui::costColumn("jh_zje", "总金额", true), ui::textColumn("t_ph", "生产批号"),
                                       ui::textColumn("t_yxq", "有效期至"), ui::textColumn("jh_bz", "备注")},
                                      this);
    linesGrid = new ui::LineGrid(lines_,
                                 {ui::textColumn("gl_djh", "单据号"), ui::textColumn("j_jhrq", "日期"),
                                  ui::textColumn("g_sn", "商品编号"), ui::textColumn("g_name", "商品名称"),
                                  ui::textColumn("dw_name", "单位"), ui::textColumn("gg_name", "产品规格"),
                                  ui::qtyColumn("jh_rksl", "采购数量"), ui::qtyColumn("jh_sl", "订单数量"),
                                  ui::qtyColumn("dsl", "剩余数量"), ui::costColumn("jh_dj", "单价"), discount(),
                                  ui::costColumn("jh_zje", "总金额", true), ui::costColumn("jh_je", "金额", true),
                                  ui::costColumn("jh_taxje", "税额", true), ui::textColumn("ghs_name", "供货商"),
                                  ui::textColumn("ck_name", "仓库"), ui::textColumn("j_note", "备注")},
                                 this);
    for (ui::LineGrid* g : {ordersGrid, orderLinesGrid, linesGrid})
        g->view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Whole rows with Ctrl and Shift selection are what selectedLineIds() relies on, since
    // selectedRows() returns only rows that are selected across all columns.
    linesGrid->view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    linesGrid->view->setSelectionBehavior(QAbstractItemView::SelectRows);

    // The order in which pages are added matters: the radio buttons below switch to index 0 for
    // documents and 1 for lines.
    auto* views = new QStackedWidget(this);
    views->addWidget(
        ui::withRowsBelow(views, ordersGrid, detailLabel, orderLinesGrid, QStringLiteral("单据的详细信息：")));
    auto* linesPage = new QWidget(views);
    auto* linesLayout = new QVBoxLayout(linesPage);
    linesLayout->setContentsMargins(0, 0, 0, 0);
    linesLayout->addWidget(
        new QLabel(QStringLiteral("明细表可以按住[CTRL]或[Shift]键,用鼠标点击列表中的商品实现多选，"), linesPage));
    linesLayout->addWidget(linesGrid, 1);
    views->addWidget(linesPage);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("收货仓库："), this));
    top->addWidget(comCk);
    top->addWidget(keyLabel);
    top->addWidget(tKey, 1);
    top->addWidget(new QLabel(QStringLiteral("查询时间："), this));
    top->addWidget(dates);
    top->addWidget(btnSearch);
    // Kept as a member so that the query page and the import dialog can append their own controls
    // behind the two radio buttons.
    options = new QHBoxLayout;
    options->addWidget(rDjb);
    options->addWidget(rMxb);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addLayout(top);
    v->addLayout(options);
    v->addWidget(views, 1);

    connect(btnSearch, &QPushButton::clicked, this, &OrderLists::search);
    connect(dates, &ui::DateRangeBar::rangeChosen, this, &OrderLists::search);
    for (QRadioButton* r : {rDjb, rMxb})
        connect(r, &QRadioButton::toggled, this, [this, r, views](bool on) {
            // One click toggles both buttons, one off and one on. Acting only on the one turned on
            // gives a single search for each switch.
            if (!on)
                return;
            views->setCurrentIndex(r == rDjb ? 0 : 1);
            // enter() may itself switch back to the document view while it is still resetting the
            // filters. The flag holds back that search, and enter() runs one at its end.
            if (!entering_)
                search();
        });
    // The orders' dataset is the data module's, which other windows kept for the run open on
    // their own rows: only the lists that are shown follow it.
    connect(&orders_, &db::Dataset::currentChanged, this, [this](int) {
        if (isVisible())
            showOrderLines();
    });
    for (ui::LineGrid* g : {ordersGrid, linesGrid})
        connect(g->view, &QTableView::doubleClicked, this, &OrderLists::viewRequested);
}

// Puts the filters back to their starting state, applies the user's price rights and number
// formats, and searches. It runs on each opening, so changed settings or warehouses take effect
// without rebuilding the widget.
void OrderLists::enter()
{
    entering_ = true;
    fillOrderWarehouses(comCk, dm_, state_);
    dates->openOn(dm_.clock().today());
    tKey->clear();
    rDjb->setChecked(true);
    const bool prices = state_.canSeeCostPrice;
    // A discount is shown only when discounts are in use and the user may see cost prices.
    // Discounts switched on without the price right still leave the column hidden.
    const bool discounts = state_.discountEnabled && prices;
    for (ui::LineGrid* g : {ordersGrid, orderLinesGrid, linesGrid}) {
        g->applyVisibility({.price = prices, .tax = onWithPriceRight(state_, state_.taxEnabled, PriceScope::Cost),
                            .discount = discounts});
        g->setFormats(common::amountEditFormat(state_.amountDecimals, state_.currencySymbol),
                      common::qtyColumnFormat(state_.quantityDecimals), common::amountSummaryFormat(state_.totalDecimals),
                      common::qtySummaryFormat(state_.quantityDecimals));
    }
    // The original number is a column of the order grid alone, so it is handled here and not in
    // the loop over the three grids.
    ordersGrid->view->setColumnHidden(ordersGrid->model->columnOf(QStringLiteral("gl_djh2")), !state_.useOriginalDocNo);
    entering_ = false;
    search();
}

bool OrderLists::linesView() const
{
    return rMxb->isChecked();
}

// Rows and grid are both chosen by linesView(), so shownRows() and shownGrid() always belong
// together; exportShown() depends on that.
db::Dataset& OrderLists::shownRows() const
{
    return linesView() ? lines_ : orders_;
}

ui::LineGrid& OrderLists::shownGrid() const
{
    return linesView() ? *linesGrid : *ordersGrid;
}

// Turns the filter controls into a query for the current view and opens it on that view's dataset
// only. The other view keeps its old rows until it is switched to, which searches again.
void OrderLists::search()
{
    OrderSearch s;
    s.from = dates->from();
    s.to = dates->to();
    s.warehouse = comCk->currentIndex() < 0 ? QString() : ui::getComboCode(comCk, comCk->currentIndex());
    s.key = tKey->text().trimmed();
    s.lines = linesView();
    s.outstandingOnly = outstandingOnly;
    try {
        const auto [sql, params] = orderQuery(state_, kPurchaseOrders, s);
        dm_.openQuery(shownRows(), sql, params);
        // Loads the lines of the current order after an order search; in the line view the call
        // returns at once.
        showOrderLines();
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void OrderLists::showOrderLines()
{
    if (linesView())
        return;
    try {
        // Record numbers start at 0 and a negative one means no current row, so all three tests
        // must pass before a field is read.
        if (orders_.active() && !orders_.isEmpty() && orders_.recNo() >= 0) {
            const QString number = orders_.fieldByName(u"gl_djh").asString();
            detailLabel->setText(number + u' ' + orders_.fieldByName(u"ck_name").asString());
            const auto [sql, params] = orderLinesQuery(kPurchaseOrders, number);
            dm_.openQuery(orderLines_, sql, params);
        } else {
            detailLabel->clear();
            // Closing the dataset empties the lower grid; otherwise the lines of the order shown
            // before would remain under an empty list.
            orderLines_.close();
        }
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

// Works in both views, because orders and single lines both carry gl_djh. In the line view it
// gives the order of the current line, and an empty string means there is no current row.
QString OrderLists::selectedOrder() const
{
    db::Dataset& ds = shownRows();
    if (!ds.active() || ds.isEmpty() || ds.recNo() < 0)
        return {};
    return ds.fieldByName(u"gl_djh").asString();
}

std::vector<std::int64_t> OrderLists::selectedLineIds() const
{
    std::vector<std::int64_t> ids;
    if (!lines_.active() || lines_.isEmpty())
        return ids;
    QModelIndexList rows = linesGrid->view->selectionModel()->selectedRows();
    // The selection model does not promise grid order. Rows clicked as 5, 2, 3 are sorted to 2, 3,
    // 5, so the ids go out in the order the user sees.
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    // Reading an id means moving the dataset's current record, so the position is remembered and
    // restored after the loop. The row index is used directly as the record number, which requires
    // the grid to show the records in dataset order.
    const int keep = lines_.recNo();
    for (const QModelIndex& r : rows) {
        lines_.moveTo(r.row());
        ids.push_back(lines_.fieldByName(u"id").asString().toLongLong());
    }
    if (keep >= 0)
        lines_.moveTo(keep);
    return ids;
}

// Returns false both when there is nothing to export and when the export throws; only the second
// case shows an error.
bool OrderLists::exportShown(const QString& windowsFilter)
{
    db::Dataset& shown = shownRows();
    if (!shown.active() || shown.isEmpty())
        return false;
    try {
        return ui::exportGrid(*shownGrid().view, *shownGrid().model, this, windowsFilter);
    } catch (const std::exception& e) {
        ui::showError(e, this);
        return false;
    }
}

// ---- the order query page --------------------------------------------------------------------

OrderQueryPage::OrderQueryPage(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : QWidget(parent), dm_(dm), state_(state)
{
    setObjectName(QStringLiteral("cxTab3"));
    // These dataset names differ from those of the import dialog, so the query page and the dialog
    // do not overwrite each other's rows.
    lists = new OrderLists(dm, state, {u"Q_Cgd", u"Q_Cgsp", u"Q_Cgsp2"}, this);
    lists->keyLabel->setText(QStringLiteral("单号/供货商/备注："));
    btnView = ui::namedButton(this, "btnView", QStringLiteral("查看单据"));
    btnUnChk = ui::namedButton(this, "btnUnChk", QStringLiteral("取消审核"));
    btnExport = ui::namedButton(this, "btnExport3", QStringLiteral("导出"));
    for (QPushButton* b : {btnView, btnUnChk, btnExport})
        lists->options->addWidget(b);
    lists->options->addStretch(1);
    auto* v = new QVBoxLayout(this);
    v->addWidget(lists);
    connect(btnView, &QPushButton::clicked, this, &OrderQueryPage::viewDocument);
    connect(lists, &OrderLists::viewRequested, this, &OrderQueryPage::viewDocument);
    connect(btnUnChk, &QPushButton::clicked, this, &OrderQueryPage::cancelApproval);
    connect(btnExport, &QPushButton::clicked, this,
            [this] { lists->exportShown(QString::fromUtf16(ui::kXlsxOrXlsFilter)); });
}

void OrderQueryPage::enter()
{
    // The right is looked up on each entry and kept as the button's enabled state, which
    // cancelApproval() tests in turn. enter() therefore has to run before the page is used.
    btnUnChk->setEnabled(common::hasRight(dm_, state_, u"cggl", 15));
    lists->enter();
}

// Serves the button and a double click in either grid. From the line view it previews the whole
// order to which the current line belongs.
void OrderQueryPage::viewDocument()
{
    const QString number = lists->selectedOrder();
    if (number.isEmpty())
        return;
    report::PreviewOutput preview(this);
    printing::printStoredDocument(dm_, state_, number, name(kCD.printKey), preview, this);
}

void OrderQueryPage::cancelApproval()
{
    if (!btnUnChk->isEnabled())
        return;
    // An approval belongs to the whole order, so the line view gets a notice instead of acting on
    // the order behind the current line.
    if (lists->linesView()) {
        ui::notice(QString::fromUtf16(kOrderCancelOnlyDocuments), this);
        return;
    }
    const QString number = lists->selectedOrder();
    if (number.isEmpty() || !ui::confirm(QString::fromUtf16(kOrderCancelQuestion), this))
        return;
    try {
        cancelPurchaseOrderApproval(dm_, number);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    // Runs after a failure too, so the list shows the state that is really stored.
    lists->search();
}

// ---- the order import of the receipt ---------------------------------------------------------

TF_Cgjh_ImportDD::TF_Cgjh_ImportDD(db::TF_DataModule& dm, common::RunState& state, ui::DocumentWindow& receipt,
                                   QWidget* parent)
    : QDialog(parent), dm_(dm), state_(state), receipt_(receipt)
{
    setObjectName(QStringLiteral("TF_Cgjh_ImportDD"));
    setWindowTitle(QStringLiteral("导入采购订单"));
    lists = new OrderLists(dm, state, {u"Q_Cgd3", u"Q_Cgsp3", u"Q_Zjjh"}, this);
    chkDr = new QCheckBox(QStringLiteral("显示已完成单据"), this);
    chkDr->setObjectName(QStringLiteral("chkDr"));
    chkYs = new QCheckBox(QStringLiteral("导入单据的原始数量"), this);
    chkYs->setObjectName(QStringLiteral("chkYs"));
    btnOK = ui::namedButton(this, "btn_OK3", QStringLiteral("确定"));
    btnExport = ui::namedButton(this, "btn_Export3", QStringLiteral("导出"));
    btnExit = ui::namedButton(this, "btn_Exit3", QStringLiteral("退出"));
    lists->options->addWidget(chkDr);
    lists->options->addWidget(chkYs);
    lists->options->addStretch(1);
    for (QPushButton* b : {btnOK, btnExport, btnExit})
        lists->options->addWidget(b);
    auto* v = new QVBoxLayout(this);
    v->addWidget(lists);
    resize(1100, 640);

    auto* menu = new QMenu(this);
    QAction* addSelected = menu->addAction(QStringLiteral("添加选中商品(&Z)"));
    // Without this policy the view would not emit customContextMenuRequested. The position arrives
    // in viewport coordinates and is therefore mapped through the viewport, not the view.
    lists->linesGrid->view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lists->linesGrid->view, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& at) { menu->popup(lists->linesGrid->view->viewport()->mapToGlobal(at)); });
    // The menu entry closes the dialog only when lines were really taken, unlike the OK button in
    // the line view.
    connect(addSelected, &QAction::triggered, this, [this] {
        if (take())
            accept();
    });
    // The box and the flag are opposites: ticking it to show completed orders turns
    // outstandingOnly off. The flag must be set before the search that reads it.
    connect(chkDr, &QCheckBox::toggled, this, [this](bool on) {
        lists->outstandingOnly = !on;
        lists->search();
    });
    connect(btnOK, &QPushButton::clicked, this, [this] {
        // An empty order list keeps the dialog open; the line view closes it whatever it took.
        if (take() || lists->linesView())
            accept();
    });
    connect(btnExport, &QPushButton::clicked, this, [this] { lists->exportShown(QStringLiteral("(*.xls)|*.xls")); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // Returning true marks the key as handled; other keys go on to the focused control.
    new ui::KeyPreview(this, [this](QKeyEvent& key) {
        if (key.key() == Qt::Key_F2) {
            lists->search();
            return true;
        }
        if (key.key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        return false;
    });
}

void TF_Cgjh_ImportDD::FormActivate()
{
    ui::applyFormFont(this, state_.formFontSize);
    chkDr->setChecked(false);
    chkYs->setChecked(false);
    // Set explicitly because clearing a box that is already clear emits no toggled signal, so the
    // slot above cannot be relied on to set the flag.
    lists->outstandingOnly = true;
    lists->enter();
}

// Moves the chosen order or lines into the receipt's entry document and refreshes the receipt
// window. Returns false when nothing was chosen or an error was shown, and true once the window
// has been updated.
bool TF_Cgjh_ImportDD::take()
{
    OrderTakeOver t;
    t.number = receipt_.number();
    // Keeps the first ten characters, the length of a yyyy-MM-dd date, and so drops a time that
    // may follow.
    t.date = receipt_.documentDate().left(10);
    t.operatorName = state_.curOperatorName;
    t.orderedQty = chkYs->isChecked();
    t.movedFollowsQty = !state_.goodsReceiptEnabled;
    // Exactly one of order and lineIds is filled, depending on the view; the other stays empty. If
    // the chosen one is empty as well, nothing was selected and the database is not touched.
    const bool whole = !lists->linesView();
    if (whole)
        t.order = lists->selectedOrder();
    else
        t.lineIds = lists->selectedLineIds();
    if (t.order.isEmpty() && t.lineIds.empty())
        return false;
    try {
        const TakenOrder taken = takeOrderLines(dm_, kPurchaseOrders, t);
        // The header is read for the order that the take-over reports, because in the line view
        // only line ids were passed and no order number is known here.
        const OrderHeader h = readOrderHeader(dm_, kPurchaseOrders, taken.order);
        TakenHeader header;
        header.partyCode = h.header.party;
        header.partyName = h.partyName;
        header.warehouseName = h.warehouseName;
        header.handlerName = h.handlerName;
        header.accountName = h.header.trade.accountName;
        header.note = h.header.note;
        header.settleMode = h.header.trade.settleMode;
        header.originalNo = taken.order;
        header.whole = whole;
        // The window is touched only after both database calls have succeeded. The header goes in
        // first, then the lines are reloaded under the number the take-over returned, and
        // updateBottomJe() comes last, when the new lines are in place.
        receipt_.takeHeader(header);
        receipt_.reloadEntryLines(taken.number);
        receipt_.updateBottomJe();
    } catch (const std::exception& e) {
        ui::showError(e, this);
        return false;
    }
    return true;
}

}  // namespace purchasing
