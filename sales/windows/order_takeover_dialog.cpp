/*
 * Lets the user find sales orders and take one, or chosen lines of several, over into the open
 * sale. A search fills either the order list with the current order's lines below it, or a flat
 * list of lines, depending on the two radio buttons. OK hands the choice to takeOverOrder() or
 * takeOverOrderLines(), and afterTakeOver() then puts the returned header and lines into the sale
 * window and closes the dialog. The three datasets belong to the data module, not to the dialog,
 * which closes them when it is destroyed.
 */
#include "sales/windows/order_takeover_dialog.h"

#include "common/number_format.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "sales/sales_order.h"
#include "sales/windows/order_window.h"
#include "ui/documents/document_window.h"
#include "ui/documents/inputs.h"
#include "ui/documents/line_grid.h"
#include "ui/documents/rows_below.h"
#include "ui/documents/trade_panel.h"
#include "ui/grid_export.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QButtonGroup>
#include <algorithm>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <tuple>

namespace sales {

using namespace common::documents;
using ui::LineGridColumn;

namespace {

// Makes a column that is tied to the discount visibility set in the constructor and shows its
// value as text, without the amount format.
LineGridColumn discount(const char* field, const char* caption)
{
    return {QString::fromLatin1(field), QString::fromUtf8(caption), ui::ColumnFormat::Text, ui::ColumnShow::Discount};
}

// "所有时间(&A)" of this dialog reaches back to 2010 only.
const QDate kAllTimeFrom(2010, 1, 1);

}  // namespace

TF_Spxs_ImportDD::TF_Spxs_ImportDD(db::TF_DataModule& dm, common::RunState& state, ui::DocumentWindow& sale,
                                   QWidget* parent)
    : QDialog(parent),
      dm_(dm),
      state_(state),
      sale_(sale),
      orders_(dm.query(u"Q_Cgd")),
      orderLines_(dm.query(u"Q_Cgsp2")),
      lines_(dm.query(u"Q_Zjjh"))
{
    setObjectName(QStringLiteral("TF_Spxs_ImportDD"));
    setWindowTitle(QStringLiteral("导入销售订单"));
    tkey = new ui::SearchEdit(this);
    tkey->setObjectName(QStringLiteral("tkey"));
    dates = new ui::DateRangeBar(this);
    btnSearch = new QPushButton(QStringLiteral("查询(F2)"), this);
    chkFinished = new QCheckBox(QStringLiteral("显示已完成单据"), this);
    chkFinished->setObjectName(QStringLiteral("chkFinished"));
    std::tie(rDjb, rMxb) = ui::documentsOrLines(this);
    chkOriginal = new QCheckBox(QStringLiteral("导入单据的原始数量"), this);
    chkOriginal->setObjectName(QStringLiteral("chkOriginal"));
    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnExport = new QPushButton(QStringLiteral("导出"), this);
    auto* btnExit = new QPushButton(QStringLiteral("退出"), this);
    // Buttons in a QDialog are auto-default, so Enter in the search box would also press one of
    // them. Enter there is meant to run the search and nothing else.
    for (QPushButton* b : {btnSearch, btnOK, btnExport, btnExit})
        b->setAutoDefault(false);

    gridOrders = new ui::LineGrid(orders_,
                                  {ui::textColumn("gl_djh", "单据号"), ui::textColumn("ls_xsrq", "开单日期"),
                                   ui::textColumn("kh_name", "客户名称"), ui::textColumn("ck_name", "仓库名称"),
                                   ui::costColumn("ls_yfje", "应收金额", true), ui::checkColumn("ls_qk", "已导入"),
                                   ui::textColumn("u_name", "经办人"), ui::textColumn("a_name", "操作员"),
                                   ui::textColumn("gl_djh2", "原始单号"), ui::textColumn("ls_note", "备注")},
                                  this);
    gridOrderLines = new ui::LineGrid(orderLines_,
                                      {ui::textColumn("g_sn", "商品编号"), ui::textColumn("g_name", "商品名称"),
                                       ui::textColumn("gg_name", "规格型号"), ui::textColumn("dw_name", "单位"),
                                       ui::costColumn("ls_dj", "单价"), discount("ls_dzl", "打折率"),
                                       ui::qtyColumn("ls_cksl", "销售数量"), ui::qtyColumn("ls_sl", "订单数量"),
                                       ui::qtyColumn("dsl", "剩余数量"), ui::costColumn("ls_zje", "总金额", true)},
                                      this);
    gridLines = new ui::LineGrid(lines_,
                                 {ui::textColumn("gl_djh", "单据号"), ui::textColumn("ls_xsrq", "日期"),
                                  ui::textColumn("g_sn", "商品编号"), ui::textColumn("g_name", "商品名称"),
                                  ui::textColumn("dw_name", "单位"), ui::textColumn("gg_name", "产品规格"),
                                  ui::qtyColumn("ls_cksl", "销售数量"), ui::qtyColumn("ls_sl", "订单数量"),
                                  ui::qtyColumn("dsl", "剩余数量"), ui::costColumn("ls_dj", "单价"),
                                  discount("ls_dzl", "折扣"), ui::costColumn("ls_zje", "总金额", true),
                                  ui::textColumn("kh_name", "客户名称"), ui::textColumn("ck_name", "仓库")},
                                 this);
    gridOrders->view->setObjectName(QStringLiteral("cxGridOrders"));
    gridLines->view->setObjectName(QStringLiteral("cxGridLines"));
    for (ui::LineGrid* g : {gridOrders, gridOrderLines, gridLines})
        g->view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Whole-row selection matters to addChosenLines(): selectedRows() returns just those rows in
    // which every column is selected, so picking single cells would yield nothing.
    gridLines->view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    gridLines->view->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Without this policy Qt does not emit customContextMenuRequested, and the menu below would
    // not open.
    gridLines->view->setContextMenuPolicy(Qt::CustomContextMenu);
    lOrder = new QLabel(this);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("客户/单据号："), this));
    top->addWidget(tkey);
    top->addWidget(new QLabel(QStringLiteral("查询时间："), this));
    top->addWidget(dates);
    top->addWidget(btnSearch);
    top->addWidget(chkFinished);
    top->addWidget(rDjb);
    top->addWidget(rMxb);
    top->addStretch(1);

    views_ = new QStackedWidget(this);
    // The order of these two calls fixes the indexes btnSearchClick() switches between: 0 for the
    // orders with their lines, 1 for the flat line list.
    views_->addWidget(ui::withRowsBelow(this, gridOrders, lOrder, gridOrderLines));
    views_->addWidget(gridLines);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(chkOriginal);
    bottom->addStretch(1);
    for (QPushButton* b : {btnOK, btnExport, btnExit})
        bottom->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(views_, 1);
    layout->addLayout(bottom);
    resize(1000, 620);

    auto* menu = new QMenu(this);
    menu->addAction(QStringLiteral("添加选中商品(&Z)"), this, &TF_Spxs_ImportDD::addChosenLines);
    // A scrolling view reports the position relative to its viewport, so it is mapped from there
    // and not from the view, which would shift the menu by the header's size.
    connect(gridLines->view, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& at) { menu->popup(gridLines->view->viewport()->mapToGlobal(at)); });
    connect(btnSearch, &QPushButton::clicked, this, &TF_Spxs_ImportDD::btnSearchClick);
    connect(tkey, &QLineEdit::returnPressed, this, &TF_Spxs_ImportDD::btnSearchClick);
    // The shared bar's "all time" choice is recognised by its start date, which is then replaced
    // by 2010-01-01 while the end date stays. The empty date passed for today assumes that this
    // start does not depend on the current day.
    connect(dates, &ui::DateRangeBar::rangeChosen, this, [this] {
        if (dates->from() == ui::quickDateRange(ui::QuickRange::AllTime, {}).first)
            dates->setRange(kAllTimeFrom, dates->to());
        btnSearchClick();
    });
    connect(chkFinished, &QCheckBox::toggled, this, [this](bool) { btnSearchClick(); });
    // One connection serves both radio buttons: they exclude each other, so choosing either
    // toggles rDjb. Connecting rMxb too would run each search twice.
    connect(rDjb, &QRadioButton::toggled, this, [this](bool) { btnSearchClick(); });
    connect(btnOK, &QPushButton::clicked, this, &TF_Spxs_ImportDD::btnOKClick);
    connect(btnExport, &QPushButton::clicked, this, &TF_Spxs_ImportDD::btnExportClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // Keeps the lower grid in step as the user moves through the orders.
    connect(&orders_, &db::Dataset::currentChanged, this, [this](int) { showOrderLines(); });

    // Activation.
    ui::applyFontSize(this, state_.formFontSize);
    // The dates are set before the radio button, because checking it can emit toggled and so start
    // a search that already reads the range.
    dates->openOn(dm_.clock().today());
    rDjb->setChecked(true);
    const bool prices = state_.canSeeSalePrice;
    for (ui::LineGrid* g : {gridOrders, gridOrderLines, gridLines}) {
        // Discounts need both the right to see sale prices and the discount setting. With
        // discounts enabled but no price right, the discount columns are hidden as well, since a
        // rate beside an amount would hint at the price.
        g->applyVisibility({.price = prices, .discount = prices && state_.discountEnabled, .salePrice = prices});
        g->setFormats(common::amountEditFormat(state_.amountDecimals, state_.currencySymbol),
                      common::qtyColumnFormat(state_.quantityDecimals), common::amountSummaryFormat(state_.totalDecimals),
                      common::qtySummaryFormat(state_.quantityDecimals));
    }
    gridOrders->view->setColumnHidden(gridOrders->model->columnOf(QStringLiteral("gl_djh2")), !state_.useOriginalDocNo);
    btnSearchClick();
}

// The datasets outlive the dialog, so they are closed here; otherwise their result sets would stay
// open in the data module.
TF_Spxs_ImportDD::~TF_Spxs_ImportDD()
{
    for (db::Dataset* d : {&orders_, &orderLines_, &lines_})
        d->close();
}

// Handles plain F2 alone, as the search button's caption promises. Everything else goes to
// QDialog, which among other things closes the dialog on Escape.
void TF_Spxs_ImportDD::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F2 && event->modifiers() == Qt::NoModifier) {
        btnSearchClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Switches the view first and then opens the dataset behind it. The other dataset is left as it
// was. A failed query is shown to the user and the dialog stays open.
void TF_Spxs_ImportDD::btnSearchClick()
{
    const bool documents = rDjb->isChecked();
    views_->setCurrentIndex(documents ? 0 : 1);
    const OrderTakeOverSearch search{dates->from(), dates->to(), tkey->text(), chkFinished->isChecked()};
    try {
        const Query q = documents ? takeOverOrdersQuery(search) : takeOverLinesQuery(search);
        dm_.openQuery(documents ? orders_ : lines_, q.first, q.second);
        (documents ? gridOrders : gridLines)->updateFooter();
        // Called directly so that the lower grid and label match the new result without relying on
        // a currentChanged signal, in particular when nothing was found.
        if (documents)
            showOrderLines();
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void TF_Spxs_ImportDD::showOrderLines()
{
    // An empty number means there is no current order. The label is cleared then, and the
    // customer's name is not read from a row that does not exist.
    const QString number = showSalesOrderLines(dm_, orders_, orderLines_, *gridOrderLines);
    if (number.isEmpty())
        lOrder->clear();
    else
        lOrder->setText(QStringLiteral("单据号：") + number + QStringLiteral("    客户名称：")
                        + orders_.fieldByName(u"kh_name").asString());
}

void TF_Spxs_ImportDD::btnOKClick()
{
    if (rDjb->isChecked())
        takeOverWhole();
    else
        addChosenLines();
}

void TF_Spxs_ImportDD::takeOverWhole()
{
    if (!orders_.active() || orders_.isEmpty())
        return;
    try {
        // Takes over the current order into the sale identified by its number, with the date cut
        // to its 10-character day: "2024-05-06 10:30:00" becomes "2024-05-06". The check box
        // decides whether the order's original quantities are used. If this throws, accept() is
        // not reached and the user can choose again.
        afterTakeOver(takeOverOrder(dm_, state_, {sale_.number(), sale_.documentDate().left(10), state_.curOperatorName},
                                    orders_.fieldByName(u"gl_djh").asString(), chkOriginal->isChecked()));
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void TF_Spxs_ImportDD::addChosenLines()
{
    // Needed although OK leads here as well: the context menu can be opened with no rows loaded or
    // none selected.
    if (!lines_.active() || lines_.isEmpty() || !gridLines->view->selectionModel()->hasSelection())
        return;
    std::vector<std::int64_t> ids;
    const QModelIndexList rows = gridLines->view->selectionModel()->selectedRows();
    QList<int> ordered;
    for (const QModelIndex& i : rows)
        ordered << i.row();
    // Qt does not promise the order of selected rows. Sorting makes the lines arrive as listed:
    // rows clicked as 7, 2, 5 are taken as 2, 5, 7.
    std::sort(ordered.begin(), ordered.end());
    for (int row : ordered) {
        // The view's row number is used directly as the dataset position, so this holds only while
        // the grid shows the rows in dataset order. Sorting the view through a proxy would pick
        // the wrong ids. The dataset's cursor is left on the last chosen row.
        lines_.moveTo(row);
        ids.push_back(lines_.fieldByName(u"id").asInteger());
    }
    try {
        afterTakeOver(takeOverOrderLines(dm_, state_, {sale_.number(), sale_.documentDate().left(10), state_.curOperatorName},
                                         ids, chkOriginal->isChecked()));
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

// Works on a copy of the returned header, because its trade part may be replaced before the sale
// window shows it. Both ways of taking over end here, inside the caller's try block.
void TF_Spxs_ImportDD::afterTakeOver(const TakenOrder& t)
{
    DocHeader h = t.header;
    // The order gives handler, settlement and account; the rest of what the sale shows stays,
    // and its amounts follow the lines the window reads back.
    if (ui::TradePanel* trade = sale_.tradePanel()) {
        // Starts from what the panel shows and overwrites three fields, so values the user has
        // already typed into the sale survive. Without a trade panel the returned trade values are
        // passed on unchanged.
        TradeHeader kept = trade->value();
        kept.handler = h.trade.handler;
        kept.settleMode = h.trade.settleMode;
        kept.accountName = h.trade.accountName;
        h.trade = kept;
    }
    sale_.applyHeader(h, t.partyName);
    // Reads the lines under the number the take-over returned, after the header is in place.
    // accept() comes last, so the dialog closes once the sale has been refreshed.
    sale_.reloadEntryLines(t.number);
    accept();
}

void TF_Spxs_ImportDD::btnExportClick()
{
    if (!orders_.active() || orders_.isEmpty())
        return;
    try {
        ui::exportGrid(*gridOrders->view, *gridOrders->model, this, QString::fromUtf16(ui::kXlsFilter));
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

}  // namespace sales
