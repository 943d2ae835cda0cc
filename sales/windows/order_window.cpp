/*
 * Builds the sales order window as data plus a query page. salesOrderLayout() describes the entry
 * and pending pages for the shared document window, and the TF_Spdd constructor then adds
 * printing, header change, line import and export, and the query page. That page searches into
 * datasets obtained by name from the data module: its documents view lists orders and reloads the
 * lines below as the current row changes, while its lines view fills one flat grid. Showing the
 * window resets the filters and applies the operator's rights before the page is used. Cancelling
 * an approval ends in a new search, so the list is read again from the database.
 */
#include "sales/windows/order_window.h"

#include "common/number_format.h"
#include "common/printing/document_list.h"
#include "common/rights.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "report/windows/printer_output.h"
#include "sales/sale.h"
#include "sales/sale_import.h"
#include "sales/sales_order.h"
#include "sales/texts.h"
#include "sales/windows/header_dialogs.h"
#include "sales/windows/sale_dialogs.h"
#include "sales/windows/sales_family.h"
#include "ui/combo_fill.h"
#include "ui/documents/line_grid.h"
#include "ui/documents/line_import_wizard.h"
#include "ui/documents/trading_layouts.h"
#include "ui/documents/rows_below.h"
#include "ui/documents/trade_panel.h"
#include "ui/grid_export.h"
#include "ui/list_page.h"
#include "ui/messages.h"
#include "ui/printing/document_print_window.h"

#include <QButtonGroup>
#include <QShowEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <tuple>

namespace sales {

using namespace common::documents;
using ui::ColumnFormat;
using ui::ColumnShow;
using ui::LineGridColumn;

namespace {

const QString kPrintKey = QStringLiteral("spdd");


// A money column carries no footer sum unless the caller asks for one. Its `show` class decides
// which flag in applyRights() hides it. Captions go through fromUtf8 because Latin-1, enough for
// field names, would garble the Chinese text.
LineGridColumn money(const char* field, const char* caption, ColumnShow show = ColumnShow::Price, bool summed = false)
{
    return {QString::fromLatin1(field), QString::fromUtf8(caption), ColumnFormat::Amount, show, std::nullopt, summed};
}


// Rates are Text columns, not Amount, since a percentage or discount should not take the money
// format with its currency symbol.
LineGridColumn rate(const char* field, const char* caption, ColumnShow show)
{
    return {QString::fromLatin1(field), QString::fromUtf8(caption), ColumnFormat::Text, show};
}

// The order's lines from its line shape.
using enum ui::LineField;
// Entry, pending and query grids take their columns from this one line shape, so a field name
// changed there reaches all three.
const ui::LineShapeColumns kLines(kXD.line);

// The batch columns every line grid ends with, before its operator and remark.
QList<LineGridColumn> batchColumns()
{
    return {kLines(BatchNo, "生产批号"), kLines(Produced, "生产日期"), kLines(Expiry, "有效期至"),
            kLines(SterileNo, "灭菌批号")};
}

// Amount and tax amount pass through unsummed(), which leaves the total as the money column whose
// footer setting stays as the line shape gives it.
QList<LineGridColumn> entryColumns()
{
    const ui::LineShapeColumns& c = kLines;
    return {ui::textColumn("g_sn", "商品编号"), ui::textColumn("g_name", "商品名称"), c(Unit, "单位"),
            ui::textColumn("gg_name", "产品规格"), ui::textColumn("g_yjlx", "器械类型"),
            c.extra("retail", "零售价", ColumnFormat::Amount, ColumnShow::Retail), c(Price, "单价"), c(Discount, "折扣"),
            c(Qty, "订单数量"), unsummed(c(Amount, "金额")), c(TaxRate, "税率"), c(TaxPrice, "含税单价"),
            unsummed(c(TaxAmount, "税额")), c(Total, "总金额"), ui::textColumn("color_name", "注册证号"), c(Produced, "生产日期"),
            c(BatchNo, "生产批号"), c(Expiry, "有效期至"), c(SterileNo, "灭菌批号"), ui::textColumn("g_sccs", "生产厂商"),
            c(Remark, "备注")};
}

// The line grids of the pending and query pages: goods, prices, quantities, money, batch.
QList<LineGridColumn> documentLineColumns(const QList<LineGridColumn>& quantities)
{
    const ui::LineShapeColumns& c = kLines;
    QList<LineGridColumn> columns{
        ui::textColumn("g_sn", "商品编号"),
        ui::textColumn("g_name", "商品名称"),
        c(Unit, "单位"),
        ui::textColumn("gg_name", "规格型号"),
        ui::textColumn("g_yjlx", "器械类型"),
        c(Discount, "打折率"),
        c.extra("unitCost", "成本价", ColumnFormat::Amount, ColumnShow::Cost),
        c.extra("retail", "零售价", ColumnFormat::Amount, ColumnShow::Retail),
        c(Price, "单价"),
    };
    // The caller's quantities land between the unit price and the money totals. The pending page
    // passes the ordered quantity alone; the query page passes sold, ordered and remaining.
    columns << quantities;
    columns << c.extra("totalCost", "总成本", ColumnFormat::Amount, ColumnShow::Cost, true) << c(Amount, "金额")
            << c(TaxRate, "税率") << c(TaxPrice, "含税单价") << c(TaxAmount, "税额") << c(Total, "总金额");
    columns << batchColumns() << ui::textColumn("a_name", "操作员") << c(Remark, "备注");
    return columns;
}

ui::PendingLayout pendingLayout()
{
    ui::PendingLayout l;
    setCustomerPending(l);
    // Assignment replaces any list columns setCustomerPending() may have left, so it has to come
    // after that call; the order's own columns are then appended to the trading head.
    l.listColumns = ui::tradingPendingHead(kXD, "应收金额", "实收金额");
    l.listColumns += {
        // The column of the settlement shows the account received on.
        ui::textColumn("ls_kmmc", "结算方式"),
        ui::textColumn("gl_djh2", "原始单号"),
        ui::textColumn("u_name", "经办人"),
        ui::textColumn("a_name", "操作员"),
        ui::textColumn("ls_note", "备注"),
    };
    l.lineColumns = documentLineColumns({kLines(Qty, "订单数量")});
    l.approveOneQuestion = QString::fromUtf16(kOrderApproveOneQuestion);
    // Approving is right 16, while entering and deleting use 15 and cancelling an approval uses 17
    // in applyRights(), so the steps can be granted to different operators.
    l.approveRight = {QStringLiteral("xsgl"), 16};
    // Changing and deleting pending orders belongs to those who enter them.
    l.addLinesRight = {QStringLiteral("xsgl"), 15};
    l.deleteRight = {QStringLiteral("xsgl"), 15};
    return l;
}

}  // namespace

ui::EntryLayout salesOrderLayout()
{
    ui::EntryLayout l;
    l.objectName = QStringLiteral("TF_Spdd");
    // Called before the texts, columns and trade settings below are assigned, so that the order's
    // own values have the last word over the general customer ones.
    setCustomerEntry(l);
    l.texts.warehouseLabel = QStringLiteral("出货仓库：");
    l.texts.dateLabel = QStringLiteral("开单日期：");
    l.texts.addButton = QStringLiteral("商品添加(F2)");
    l.texts.addLineItem = QStringLiteral("增加商品(&V)");
    l.texts.importItem = QStringLiteral("从Excel导入商品销售单(&E)");
    l.texts.exportItem = QStringLiteral("导出商品销售单到Excel(&X)");
    l.columns = entryColumns();
    l.linesDataset = QStringLiteral("Q_Lsxssp");
    // These are the names under which OrderQueryPage fetches its datasets from the data module. A
    // renamed or added dataset has to be changed in both places.
    l.closedDatasets << QStringLiteral("Q_Cgd") << QStringLiteral("Q_Cgsp") << QStringLiteral("Q_Cgsp2");

    // emplace() returns a reference to the value now held in l.trade. Keep `t` a reference: with a
    // copy, switching off freight and invoice would not reach the layout.
    ui::TradeLayout& t = l.trade.emplace(ui::tradeLayout(ui::MoneyWay::Received));
    t.freight = false;
    t.invoice = false;

    l.pending = pendingLayout();
    l.dialogs = orderDialogs();
    return l;
}

TF_Spdd::TF_Spdd(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : ui::DocumentWindow(dm, state, salesOrderKind(), salesOrderRules(), salesOrderLayout(), parent)
{
    // Saved orders print on save and preview from the pending page; there is no list print.
    printing::setSavedDocumentPrints(*this, dm_, state_, {});
    // Has to follow setSavedDocumentPrints(), which could otherwise set the per-document print
    // again.
    dialogs.printEach = nullptr;
    // The variables are collected inside a callback, so header, party, warehouse and handler are
    // read when it is called and not when the window is constructed.
    setEntryPrint(*this, dm_, state_, kPrintKey, [this] {
        auto variables =
            saleEntryPrintVariables(dm_, state_, header(), {partyName(), warehouseName(), tradePanel()->handlerName()});
        // An order owes nothing yet: the balance is the customer's as it stands.
        QString balance;
        // Two passes, because the balance must be known before it is copied and the order of the
        // variables is not relied on. With khqk at 500 and ljqkje at 800, both come out as 500.
        // Without a khqk entry, ljqkje becomes empty.
        for (const auto& [name, value] : variables)
            if (name == u"khqk")
                balance = value;
        for (auto& [name, value] : variables)
            if (name == u"ljqkje")
                value = balance;
        return variables;
    });
    offerHeaderChange<TF_Spdd_Modi>(*this, dm_, state_);
    ui::offerLineImport(*this, dm_, state_, salesOrderLineImport(),
                        {QStringLiteral("TF_Spdd_Import"), QStringLiteral("销售订单数据导入"),
                         QString::fromUtf16(kSalesOrderImportTemplate), QStringLiteral("选择要导入的商品"),
                         QStringLiteral("规格型号")});
    ui::offerLineExport(*this);
    query_ = new OrderQueryPage(dm_, state_, *this);
    addPage(query_, QStringLiteral("销售订单查询"), [this] { query_->btnSearch3Click(); });
}

void TF_Spdd::showEvent(QShowEvent* event)
{
    // A spontaneous show event comes from the window system, for instance when a minimized window
    // is restored. Skipping it keeps the operator's filters and chosen view; a show made by the
    // program starts afresh.
    ui::DocumentWindow::showEvent(event);
    if (!event->spontaneous())
        query_->setUp();
}

// ---- the query page ----------------------------------------------------------------------

OrderQueryPage::OrderQueryPage(db::TF_DataModule& dm, common::RunState& state, ui::DocumentWindow& window)
    : QWidget(&window),
      dm_(dm),
      state_(state),
      window_(window),
      orders_(dm.query(u"Q_Cgd")),
      lines_(dm.query(u"Q_Cgsp")),
      allLines_(dm.query(u"Q_Cgsp2"))
{
    setObjectName(QStringLiteral("cxTab3"));
    page = new ui::ListPage(this);
    btnView = page->addButton(QStringLiteral("btnView3"), QStringLiteral("查看单据"));
    btnExport = page->addButton(QStringLiteral("btnExport3"), QStringLiteral("导出"));
    btnUnCheck = page->addButton(QStringLiteral("btnUnCheck"), QStringLiteral("取消审核"));
    QPushButton* btnExit = page->addButton(QStringLiteral("btnExit3"), QStringLiteral("退出"));

    page->dateRange()->show();
    page->dateRange()->fromEdit()->setObjectName(QStringLiteral("tdate31"));
    page->dateRange()->toEdit()->setObjectName(QStringLiteral("tdate32"));
    // The date range is taken out and put back at position 0, then its label is inserted at 0 and
    // pushes it to 1. The warehouse label and combo therefore go to 2 and 3, ahead of the key
    // search. Changing one insert shifts the positions the later ones count on.
    page->searchRow()->removeWidget(page->dateRange());
    page->searchRow()->insertWidget(0, page->dateRange());
    page->searchRow()->insertWidget(0, new QLabel(QStringLiteral("查询时间："), this));
    comCk3 = new QComboBox(this);
    comCk3->setObjectName(QStringLiteral("comCk3"));
    page->searchRow()->insertWidget(2, new QLabel(QStringLiteral("收货仓库："), this));
    page->searchRow()->insertWidget(3, comCk3);
    page->searchLabel()->setText(QStringLiteral("单据号/备注/客户信息："));
    page->searchEdit()->setObjectName(QStringLiteral("tKey3"));
    page->searchButton()->setText(QStringLiteral("查询(F2)"));
    // Inside a dialog, Enter can press an auto-default button. The key box already starts the
    // search on Enter, so leaving this on could run the search twice.
    page->searchButton()->setAutoDefault(false);
    std::tie(rDjb, rMxb) = ui::documentsOrLines(this);
    rDjb->setChecked(true);
    page->searchRow()->addWidget(rDjb);
    page->searchRow()->addWidget(rMxb);

    cxGrid31 = new ui::LineGrid(orders_,
                                {ui::textColumn("gl_djh", "单据号"), ui::textColumn("ls_xsrq", "开单日期"),
                                 ui::textColumn("kh_name", "客户名称"), ui::textColumn("ck_name", "仓库名称"),
                                 money("ls_yfje", "应收金额", ColumnShow::Price, true),
                                 money("ls_sfje", "实收金额", ColumnShow::Price, true),
                                 ui::textColumn("ls_checker", "审核人"), ui::textColumn("ls_chkrq", "审核日期"),
                                 ui::textColumn("gl_djh2", "原始单号"), ui::textColumn("a_name", "操作员"),
                                 ui::textColumn("u_name", "经办人"), ui::textColumn("ls_note", "备注")},
                                this);
    cxGrid31->view->setObjectName(QStringLiteral("cxGrid31"));
    // Shared by the lines of the current order and the flat list, so both show the same quantities
    // in the same order.
    const QList<LineGridColumn> delivered{kLines(MovedQty, "销售数量"), kLines(Qty, "订单数量"), ui::qtyColumn("dsl", "剩余数量")};
    cxGrid32 = new ui::LineGrid(lines_, documentLineColumns(delivered), this);
    cxGrid32->view->setObjectName(QStringLiteral("cxGrid32"));
    // Each row repeats its order's number, customer and warehouse, because no order list is
    // visible beside this grid. btnViewClick() also needs gl_djh in these rows to open the order.
    cxGrid33 = new ui::LineGrid(
        allLines_,
        QList<LineGridColumn>{ui::textColumn("ls_xsrq", "开单日期"), ui::textColumn("gl_djh", "单据号"),
                              ui::textColumn("g_sn", "商品编号"), ui::textColumn("g_name", "商品名称"), money("ls_dj", "单价"),
                              rate("ls_dzl", "折扣", ColumnShow::Discount), rate("ls_tax", "税率", ColumnShow::Tax),
                              money("ls_taxdj", "含税单价", ColumnShow::Tax), money("ls_je", "金额", ColumnShow::Tax, true),
                              money("ls_taxje", "税额", ColumnShow::Tax, true)}
            + delivered
            + QList<LineGridColumn>{money("ls_zje", "总金额", ColumnShow::Price, true), ui::textColumn("dw_name", "单位"),
                                    ui::textColumn("gg_name", "规格型号"), ui::textColumn("kh_name", "客户名称"),
                                    ui::textColumn("ck_name", "仓库名称"), ui::textColumn("u_name", "经办人"),
                                    ui::textColumn("ls_checker", "审核人"), ui::textColumn("ls_chkrq", "审核日期"),
                                    ui::textColumn("ls_note", "备注")},
        this);
    cxGrid33->view->setObjectName(QStringLiteral("cxGrid33"));
    // The grids display query results, so double-clicking or typing must not open a cell editor; a
    // double click is used to view the order instead.
    for (ui::LineGrid* g : {cxGrid31, cxGrid32, cxGrid33})
        g->view->setEditTriggers(QAbstractItemView::NoEditTriggers);

    LMsg = new QLabel(this);
    LMsg->setObjectName(QStringLiteral("LMsg"));
    QSplitter* documents = ui::withRowsBelow(this, cxGrid31, LMsg, cxGrid32, QStringLiteral("单据的详细信息："));
    documents->setObjectName(QStringLiteral("RzPanel_Djb"));
    views_ = new QStackedWidget(this);
    // Page 0 is the documents view and page 1 the flat lines. setUp() and btnSearch3Click() switch
    // by these numbers, so the order of the two addWidget() calls matters.
    views_->addWidget(documents);
    cxGrid33->setObjectName(QStringLiteral("RzPanel_Mxb"));
    views_->addWidget(cxGrid33);
    page->setBody(views_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page, 1);

    connect(page->searchButton(), &QPushButton::clicked, this, &OrderQueryPage::btnSearch3Click);
    connect(page->searchEdit(), &QLineEdit::returnPressed, this, &OrderQueryPage::btnSearch3Click);
    connect(page->dateRange(), &ui::DateRangeBar::rangeChosen, this, &OrderQueryPage::btnSearch3Click);
    // The two radio buttons exclude each other, so watching one catches a switch in either
    // direction; connecting both would search twice. The initial setChecked() above comes before
    // this connection and so starts no search.
    connect(rDjb, &QRadioButton::toggled, this, [this](bool) { btnSearch3Click(); });
    connect(btnView, &QPushButton::clicked, this, &OrderQueryPage::btnViewClick);
    connect(btnExport, &QPushButton::clicked, this, &OrderQueryPage::btnExportClick);
    connect(btnUnCheck, &QPushButton::clicked, this, &OrderQueryPage::btnUnCheckClick);
    connect(btnExit, &QPushButton::clicked, &window_, &QDialog::reject);
    // The orders' dataset is the data module's, which other windows kept for the run open on
    // their own rows: only the page that is shown follows it.
    connect(&orders_, &db::Dataset::currentChanged, this, [this](int) {
        if (isVisible())
            showLines();
    });
    // cxGrid32 is left out, since btnViewClick() takes the order number from the order list or the
    // flat list.
    for (ui::LineGrid* g : {cxGrid31, cxGrid33})
        connect(g->view, &QTableView::doubleClicked, this, [this](const QModelIndex&) { btnViewClick(); });
}

void OrderQueryPage::setUp()
{
    const QDate today = dm_.clock().today();
    page->dateRange()->openOn(today);
    page->searchEdit()->clear();
    ui::fillStockWarehouses(comCk3, dm_, state_, true, false);
    {
        // If the lines view was chosen last time, checking rDjb would emit toggled and run a
        // search in the middle of the set-up. As the blocked signal also means no search switches
        // the stack, the page index is set by hand below.
        const QSignalBlocker quiet(rDjb);
        rDjb->setChecked(true);
    }
    views_->setCurrentIndex(0);
    applyRights();
}

void OrderQueryPage::applyRights()
{
    // btnUnCheckClick() tests this enabled state, so it stands for the right itself and not just
    // for the button's look.
    btnUnCheck->setEnabled(common::hasRight(dm_, state_, u"xsgl", 17));
    const bool prices = state_.canSeeSalePrice;
    const bool taxes = onWithPriceRight(state_, state_.taxEnabled, PriceScope::Sale);
    for (ui::LineGrid* g : {cxGrid31, cxGrid32, cxGrid33}) {
        // The price flags follow the operator's right to see sale prices, cost has a right of its
        // own, and discount and retail follow the general settings. An operator may thus see
        // prices while the cost columns stay hidden.
        g->applyVisibility({.price = prices, .tax = taxes, .discount = state_.discountEnabled, .salePrice = prices,
                            .retail = state_.retailPriceEnabled, .cost = state_.canSeeCostPrice});
        // Cells and footers have separate decimals for money: with amountDecimals 4 and
        // totalDecimals 2, the cells use four places and their sum two. Quantities use the same
        // setting for both.
        g->setFormats(common::amountEditFormat(state_.amountDecimals, state_.currencySymbol),
                      common::qtyColumnFormat(state_.quantityDecimals), common::amountSummaryFormat(state_.totalDecimals),
                      common::qtySummaryFormat(state_.quantityDecimals));
    }
    // Looked up by field name, so the column can be moved in the list without touching this. The
    // original number is a plain text column, governed by its own setting and not by the price
    // flags above.
    const int original = cxGrid31->model->columnOf(QStringLiteral("gl_djh2"));
    cxGrid31->view->setColumnHidden(original, !state_.useOriginalDocNo);
}

bool OrderQueryPage::documentsView() const
{
    return rDjb->isChecked();
}

void OrderQueryPage::btnSearch3Click()
{
    // Switched before the query runs, so the visible grid matches the radio button even if the
    // search fails.
    views_->setCurrentIndex(documentsView() ? 0 : 1);
    SalesOrderSearch s;
    s.from = page->dateRange()->from();
    s.to = page->dateRange()->to();
    // An empty combo has index -1; no code is then looked up and the search receives an empty
    // warehouse.
    s.warehouse = comCk3->currentIndex() >= 0 ? ui::getComboCode(comCk3, comCk3->currentIndex()) : QString();
    s.key = page->searchEdit()->text();
    s.lines = !documentsView();
    // Building and opening the query can throw. The error is shown here because an exception must
    // not escape from a slot into Qt's event loop.
    try {
        const Query q = salesOrderQuery(state_, s);
        db::Dataset& target = s.lines ? allLines_ : orders_;
        dm_.openQuery(target, q.first, q.second);
        (s.lines ? cxGrid33 : cxGrid31)->updateFooter();
        // Called directly and not left to currentChanged, whose handler does nothing while the
        // page is hidden. For an empty result it also closes the line dataset and clears the
        // customer label.
        if (!s.lines)
            showLines();
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

QString showSalesOrderLines(db::TF_DataModule& dm, db::Dataset& orders, db::Dataset& lines, ui::LineGrid& grid)
{
    // Closing the lines keeps those of a previously current order from staying on screen under an
    // empty list. The empty string returned tells the caller that nothing is shown.
    if (!orders.active() || orders.isEmpty()) {
        lines.close();
        return {};
    }
    const QString number = orders.fieldByName(u"gl_djh").asString();
    const Query q = salesOrderLinesQuery(number);
    dm.openQuery(lines, q.first, q.second);
    grid.updateFooter();
    return number;
}

void OrderQueryPage::showLines()
{
    // The returned number serves as the flag: the customer's name is read from the orders only
    // when there is a current row, and the label is cleared otherwise.
    const bool shown = !showSalesOrderLines(dm_, orders_, lines_, *cxGrid32).isEmpty();
    LMsg->setText(shown ? orders_.fieldByName(u"kh_name").asString() : QString());
}

void OrderQueryPage::btnUnCheckClick()
{
    // The slot is public, so a direct call must meet the same right as a click on the button.
    if (!btnUnCheck->isEnabled())
        return;
    // The number to cancel comes from the current row of orders_, which is not visible in the
    // lines view; without this check the operator could cancel an order other than the one in
    // sight.
    if (!documentsView()) {
        ui::notice(QString::fromUtf16(kCancelInDocumentsOnly), this);
        return;
    }
    if (!orders_.active() || orders_.isEmpty())
        return;
    if (!ui::confirm(QString::fromUtf16(kOrderCancelQuestion), this))
        return;
    try {
        cancelSalesOrderApproval(dm_, orders_.fieldByName(u"gl_djh").asString());
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    // Runs after a failure as well as a success, since a refused cancellation may mean the listed
    // order has changed in the meantime.
    btnSearch3Click();
}

void OrderQueryPage::btnViewClick()
{
    // The order is taken from the dataset behind the visible view; both supply gl_djh. The view
    // callback is tested too, because a window may have none set.
    db::Dataset& rows = documentsView() ? orders_ : allLines_;
    if (!rows.active() || rows.isEmpty() || !window_.dialogs.view)
        return;
    window_.dialogs.view(rows.fieldByName(u"gl_djh").asString());
}

void OrderQueryPage::btnExportClick()
{
    // Exports the list in view: the orders or the flat lines. The lines below the current order
    // are not exported from here.
    ui::LineGrid* grid = documentsView() ? cxGrid31 : cxGrid33;
    if (!grid->model->dataset().active() || grid->model->dataset().isEmpty())
        return;
    try {
        ui::exportGrid(*grid->view, *grid->model, this);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

}  // namespace sales
