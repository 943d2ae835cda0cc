/*
 * Shows the current stock, its batches and the stock at a chosen date on three tabs, and starts
 * the actions on them, such as checks, the cost price change, printing and export. Each search
 * reads its own page's controls, builds a query and goes through openPage, which opens the rows
 * and sets the footer. The datasets are the data module's, and their current record tells the
 * actions which product is meant. While filling_ is set, changes to combos, check boxes and tabs
 * start no search, so code that sets several controls raises it and searches once afterwards.
 */
#include "stock/windows/stock_query_window.h"

#include "common/number_format.h"
#include "common/rights.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "stock/stock_query.h"
#include "stock/texts.h"
#include "stock/windows/grid_columns.h"
#include "stock/windows/window_parts.h"
#include "stock/windows/stock_query_dialogs.h"
#include "stock/windows/stock_repair_windows.h"
#include "common/printing/document_print.h"
#include "report/engine/list_layout.h"
#include "report/windows/printer_output.h"
#include "ui/grid_layout.h"
#include "ui/combo_fill.h"
#include "ui/data_grid.h"
#include "ui/dataset_tree.h"
#include "ui/dialog_parts.h"
#include "ui/form_font.h"
#include "ui/grid_export.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace stock {

using columns::numeric;
using columns::plain;
using columns::setFooter;

namespace {

// Serves both as the text shown and as the mark for no class filter: classCode() compares against
// it, so a class field is reset by writing this text into it.
constexpr char16_t kAllClasses[] = u"所有类别";

// Gives the warehouse in the form the list filters take. No selection and the code '-1' for all
// warehouses both become an empty string; another code, such as '03', is passed through.
QString chosen(const QComboBox* combo)
{
    if (combo->currentIndex() < 0)
        return {};
    const QString code = ui::getComboCode(combo, combo->currentIndex());
    return code == u"-1" ? QString() : code;
}

}  // namespace

TF_Kccx::TF_Kccx(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : FormDialog(parent),
      dm_(dm),
      state_(state),
      stock_(dm.query(u"Q_Kccx1")),
      batches_(dm.query(u"Q_Tkc")),
      dated_(dm.query(u"Q_Kccx2")),
      classes_(dm.query(u"Q_GClass5"))
{
    setObjectName(QStringLiteral("TF_Kccx"));
    setWindowTitle(QStringLiteral("当前库存查询"));
    // Makes a new preview for each print. Both print methods go through this member, so replacing
    // it redirects both.
    printOutput = [](QWidget* p) { return std::make_unique<report::PreviewOutput>(p); };
    build();
    resize(1300, 700);
}

TF_Kccx::~TF_Kccx() = default;

// Creates the pages and their grids first and connects the search signals last, so the tabs,
// combos and check boxes made on the way cannot start a query while the window is half built.
void TF_Kccx::build()
{
    cxPage = new QTabWidget(this);
    stockPage = new ui::ListPage(cxPage);
    batchPage = new ui::ListPage(cxPage);
    datePage = new ui::ListPage(cxPage);
    cxPage->addTab(stockPage, QStringLiteral("库存变动情况"));
    cxPage->addTab(batchPage, QStringLiteral("库存商品明细"));
    cxPage->addTab(datePage, QStringLiteral("历史库存查询"));
    // The field is read-only, so its text changes only through pickClass or a reset to
    // kAllClasses. The button passes its own field along, and pickClass tells from it which page
    // to search.
    const auto classField = [this](ui::ListPage* page) {
        auto* field = new QLineEdit(page);
        field->setReadOnly(true);
        field->setText(QString::fromUtf16(kAllClasses));
        auto* pick = new QToolButton(page);
        pick->setText(QStringLiteral("…"));
        connect(pick, &QToolButton::clicked, this, [this, field] { pickClass(field); });
        page->searchRow()->addWidget(new QLabel(QStringLiteral("商品类别："), page));
        page->searchRow()->addWidget(field);
        page->searchRow()->addWidget(pick);
        return field;
    };
    const auto warehouseCombo = [](ui::ListPage* page) {
        auto* c = new QComboBox(page);
        page->searchRow()->addWidget(new QLabel(QStringLiteral("仓库："), page));
        page->searchRow()->addWidget(c);
        return c;
    };

    // The stock page.
    stockPage->searchLabel()->setText(QStringLiteral("商品编号名称或规格："));
    stockPage->searchButton()->setText(QStringLiteral("查询(F2)"));
    comCk1 = warehouseCombo(stockPage);
    tClass1 = classField(stockPage);
    chkZero = new QCheckBox(QStringLiteral("不显示库存为零的商品"), stockPage);
    chkDisabled = new QCheckBox(QStringLiteral("显示禁用商品"), stockPage);
    stockPage->searchRow()->addWidget(chkZero);
    stockPage->searchRow()->addWidget(chkDisabled);
    QPushButton* all = stockPage->addButton(QStringLiteral("btn_All"), QStringLiteral("全部"));
    btnPrin = stockPage->addButton(QStringLiteral("btn_Prin"), QStringLiteral("打印"));
    QPushButton* find = stockPage->addButton(QStringLiteral("btn_Cz"), QStringLiteral("查找"));
    QPushButton* exportStock = stockPage->addButton(QStringLiteral("btn_Export"), QStringLiteral("导出"));
    btnCkmx = stockPage->addButton(QStringLiteral("btn_Ckmx"), QStringLiteral("查看明细"));
    QPushButton* toBatches = stockPage->addButton(QStringLiteral("btn_Kcpc"), QStringLiteral("库存批次"));
    btnKchd = stockPage->addButton(QStringLiteral("btnKchd"), QStringLiteral("库存核对"));
    btnXgjj = stockPage->addButton(QStringLiteral("btn_Xgjj"), QStringLiteral("修改均价"));
    QPushButton* exit1 = stockPage->addButton(QStringLiteral("btnExit"), QStringLiteral("退出"));
    const QString amount = common::amountEditFormat(state_.amountDecimals, {});
    const QString qty = common::qtyColumnFormat(state_.quantityDecimals);
    const int a = state_.amountDecimals;
    const int q = state_.quantityDecimals;
    // The flags are negated in the column lists because the last argument of plain() and numeric()
    // says whether the column is hidden: with the cost right, !cost is false and the column shows.
    const bool cost = state_.canSeeCostPrice;
    const bool sale = state_.canSeeSalePrice;
    const bool units2 = state_.showFirstUnitQty;
    // A column hidden here by a right or a setting also has to be listed in hideWithheldColumns,
    // because the saved layout restored later could bring it back.
    stockPage->grid()->setDataset(
        stock_, {plain("g_sn", "商品编号"), plain("g_name", "商品名称"), plain("gc_name", "商品类别"),
                 plain("gg_name", "规格型号"), plain("color_name", "注册证号"), plain("dw_name", "单位"),
                 numeric("kcsl", "当前库存", qty, q), numeric("kczsl", "帐面库存", qty, q, !comparesBookStock(state_)),
                 numeric("xssl", "销售总数", qty, q), numeric("g_scjj", "上次进价", amount, a, !cost),
                 numeric("cbjj", "成本均价", amount, a, !cost), numeric("kczje", "库存总值", amount, a, !cost),
                 numeric("g_sj", "预设售价", amount, a, !sale), numeric("xszje", "售价总值", amount, a, !sale),
                 plain("dw_name2", "单位2", !units2), numeric("fzkc", "单位2库存", qty, q, !units2),
                 numeric("g_zhxs", "转换系数", {}, 4, !units2), plain("hj_name", "所在库位", !state_.shelfLocationEnabled),
                 plain("g_sccs", "生产厂商"), plain("g_bz", "备注")});
    stockPage->grid()->view()->setToolTip(QStringLiteral("红色代表当前库存小于最低库存"));
    // Below the minimum stock in red.
    stockPage->grid()->model()->rowColour = [this](int row) {
        // g_zdkc is not a column of the grid, so the stock query has to select it for this
        // comparison. Stock equal to the minimum is not marked: 4 against a minimum of 5 turns
        // red, 5 against 5 does not. An invalid QColor stands for no special colour.
        const double stock = stock_.value(row, stock_.fieldIndex(u"kcsl")).toDouble();
        const double minimum = stock_.value(row, stock_.fieldIndex(u"g_zdkc")).toDouble();
        return stock < minimum ? QColor(Qt::red) : QColor();
    };

    // The batch page.
    batchPage->searchLabel()->setText(QStringLiteral("商品名称或编号："));
    batchPage->searchButton()->setText(QStringLiteral("查询(F2)"));
    comCk2 = warehouseCombo(batchPage);
    tClass2 = classField(batchPage);
    QPushButton* dele0 = batchPage->addButton(QStringLiteral("btnDele0"), QStringLiteral("删除库存为0 的数据"));
    QPushButton* printBatches = batchPage->addButton(QStringLiteral("btnPrin1"), QStringLiteral("打印"));
    QPushButton* exportBatches = batchPage->addButton(QStringLiteral("btnExport1"), QStringLiteral("导出"));
    btnDphd = batchPage->addButton(QStringLiteral("btnDphd"), QStringLiteral("单品核对"));
    QPushButton* exit2 = batchPage->addButton(QStringLiteral("btnExit1"), QStringLiteral("退出"));
    batchPage->grid()->setDataset(
        batches_, {plain("g_sn", "商品编号"), plain("g_name", "商品名称"), plain("gc_name", "商品类别"),
                   plain("gg_name", "商品规格"), plain("dw_name", "单位"), plain("t_ph", "生产批号"),
                   plain("t_scrq", "生产日期"), plain("t_yxq", "有效期"), plain("t_mjph", "灭菌批号"),
                   plain("g_sccs", "生产厂商"), plain("ck_name", "所在仓库"),
                   plain("hj_name", "所在库位", !state_.shelfLocationEnabled), numeric("t_sl", "库存数量", qty, q),
                   numeric("kc_cbj", "单价", amount, a, !cost), numeric("zje", "总值", amount, a, !cost)});

    // The stock at a date.
    datePage->searchLabel()->setText(QStringLiteral("商品名称或编号："));
    datePage->searchButton()->setText(QStringLiteral("查询(F2)"));
    dateEnd = new QDateEdit(datePage);
    dateEnd->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dateEnd->setCalendarPopup(true);
    // Both widgets are inserted at position 0, so the label, inserted second, ends up to the left
    // of the date.
    datePage->searchRow()->insertWidget(0, dateEnd);
    datePage->searchRow()->insertWidget(0, new QLabel(QStringLiteral("截止时间："), datePage));
    comCk3 = warehouseCombo(datePage);
    tClass3 = classField(datePage);
    QPushButton* exportDated = datePage->addButton(QStringLiteral("btnExport3"), QStringLiteral("导出"));
    QPushButton* exit3 = datePage->addButton(QStringLiteral("btnExit3"), QStringLiteral("退出"));
    datePage->grid()->setDataset(
        dated_, {plain("g_sn", "商品编号"), plain("g_name", "商品名称"), plain("gc_name", "商品类别"),
                 plain("gg_name", "规格型号"), plain("color_name", "注册证号"), plain("dw_name", "单位"),
                 plain("ck_name", "仓库名称"), numeric("gl_kc", "库存数量", qty, q),
                 numeric("gl_pjjj", "商品均价", amount, a, !cost), numeric("gl_kczje", "库存总值", amount, a, !cost)});

    auto* v = new QVBoxLayout(this);
    v->addWidget(cxPage);

    connect(stockPage->searchButton(), &QPushButton::clicked, this, &TF_Kccx::btnCx1Click);
    connect(stockPage->searchEdit(), &QLineEdit::returnPressed, this, &TF_Kccx::btnCx1Click);
    connect(batchPage->searchButton(), &QPushButton::clicked, this, &TF_Kccx::btnSearch1Click);
    connect(datePage->searchButton(), &QPushButton::clicked, this, &TF_Kccx::btnSearch3Click);
    connect(all, &QPushButton::clicked, this, &TF_Kccx::btn_AllClick);
    connect(btnPrin, &QPushButton::clicked, this, &TF_Kccx::btn_PrinClick);
    connect(find, &QPushButton::clicked, this, &TF_Kccx::btn_CzClick);
    connect(btnCkmx, &QPushButton::clicked, this, &TF_Kccx::btn_CkmxClick);
    // The row number is dropped because btn_CkmxClick works on the current record of stock_.
    connect(stockPage->grid(), &ui::DataGrid::rowDoubleClicked, this, [this](int) { btn_CkmxClick(); });
    connect(printBatches, &QPushButton::clicked, this, &TF_Kccx::btnPrin1Click);
    connect(toBatches, &QPushButton::clicked, this, &TF_Kccx::btn_KcpcClick);
    connect(btnKchd, &QPushButton::clicked, this, &TF_Kccx::btnKchdClick);
    connect(btnXgjj, &QPushButton::clicked, this, &TF_Kccx::btn_XgjjClick);
    connect(dele0, &QPushButton::clicked, this, &TF_Kccx::btnDele0Click);
    connect(btnDphd, &QPushButton::clicked, this, &TF_Kccx::btnDphdClick);
    connect(exportStock, &QPushButton::clicked, this,
            [this] { exportList(stockPage, QString::fromUtf16(ui::kXlsxOrXlsFilter)); });
    connect(exportBatches, &QPushButton::clicked, this,
            [this] { exportList(batchPage, QString::fromUtf16(ui::kXlsFilter)); });
    connect(exportDated, &QPushButton::clicked, this,
            [this] { exportList(datePage, QString::fromUtf16(ui::kXlsxOrXlsFilter)); });
    for (QPushButton* b : {exit1, exit2, exit3})
        connect(b, &QPushButton::clicked, this, &QDialog::reject);
    // Both boxes are part of currentFilter(), so a change searches the stock page at once, except
    // while the window sets its controls itself.
    for (QCheckBox* c : {chkZero, chkDisabled})
        connect(c, &QCheckBox::toggled, this, [this](bool) {
            if (!filling_)
                btnCx1Click();
        });
    // Each page's warehouse runs that page's search, unless the window sets it itself.
    const std::pair<QComboBox*, void (TF_Kccx::*)()> warehouseSearches[] = {
        {comCk1, &TF_Kccx::btnCx1Click}, {comCk2, &TF_Kccx::btnSearch1Click}, {comCk3, &TF_Kccx::btnSearch3Click}};
    // The lambda copies the member pointer, so it does not depend on the local array once build()
    // has returned.
    for (const auto& [combo, search] : warehouseSearches)
        connect(combo, &QComboBox::currentIndexChanged, this, [this, search](int) {
            if (!filling_)
                (this->*search)();
        });
    // The batch and date pages are searched each time they are chosen, so they need no loading
    // when the window opens. Going back to the stock page runs nothing and keeps its rows.
    connect(cxPage, &QTabWidget::currentChanged, this, [this](int) {
        if (filling_)
            return;
        if (cxPage->currentWidget() == batchPage)
            btnSearch1Click();
        else if (cxPage->currentWidget() == datePage)
            btnSearch3Click();
    });

    // The first two entries call the same methods as the buttons. Those methods test whether their
    // button is enabled, so a right withheld from the button is withheld from the menu as well.
    auto* menu = new QMenu(this);
    connect(menu->addAction(QStringLiteral("修改成本均价(&W)")), &QAction::triggered, this, &TF_Kccx::btn_XgjjClick);
    connect(menu->addAction(QStringLiteral("查看该商品变动情况(&X)")), &QAction::triggered, this, &TF_Kccx::btn_CkmxClick);
    connect(menu->addAction(QStringLiteral("复制商品名称(&Y)")), &QAction::triggered, this, [this] {
        // recNo() is below zero when there is no current record to read from; the same test stands
        // in front of the other actions on a row.
        if (stock_.active() && stock_.recNo() >= 0)
            QApplication::clipboard()->setText(stock_.fieldByName(u"g_name").asString());
    });
    connect(menu->addAction(QStringLiteral("复制商品编号(&Z)")), &QAction::triggered, this, [this] {
        if (stock_.active() && stock_.recNo() >= 0)
            QApplication::clipboard()->setText(stock_.fieldByName(u"g_sn").asString());
    });
    connect(menu->addAction(QStringLiteral("导出为Excel(&E)")), &QAction::triggered, this,
            [this] { exportList(stockPage, QString::fromUtf16(ui::kXlsxOrXlsFilter)); });
    // Only the stock page's grid has a saved layout. It is bound here and restored on each
    // activation, while the other two grids keep the columns given above.
    layout_ = new ui::GridLayoutBinding(dm_, state_, QStringLiteral("kccx"), *stockPage->grid(), showLayoutHint, this);
    layoutItem = layout_->addTo(menu);
    connect(stockPage->grid(), &ui::DataGrid::contextMenuRequested, menu, [menu](const QPoint& at) { menu->popup(at); });
}

// Puts the window into its starting state, applies the rights and then searches the stock page
// once. The order matters: the controls are filled first, the layout is restored next, and the
// withheld columns are hidden after that.
void TF_Kccx::FormActivate()
{
    ui::applyFormFont(this, state_.formFontSize);
    // Without the flag, the tab change and each filled combo would start a search of its own. An
    // exception derived from std::exception is handled inside this method, so the flag is lowered
    // again after a failure too; left set, it would keep the combos and tabs from searching.
    filling_ = true;
    try {
        cxPage->setCurrentWidget(stockPage);
        ui::fillStockWarehouses(comCk1, dm_, state_, true, true);
        ui::fillStockWarehouses(comCk2, dm_, state_, true, false);
        ui::fillStockWarehouses(comCk3, dm_, state_, false, false);
        for (QLineEdit* c : {tClass1, tClass2, tClass3})
            c->setText(QString::fromUtf16(kAllClasses));
        stockPage->searchEdit()->clear();
        dateEnd->setDate(dm_.clock().today());
        // pickClass builds its tree from these rows and classCode reads the class code from them,
        // so the list stays open while the window is in use.
        dm_.openQuery(classes_, QStringLiteral("select * from jxc_goodsclass order by gc_key"));
        btnKchd->setEnabled(common::hasRight(dm_, state_, u"kcgl", 17));
        // Both check buttons go by the same right.
        btnDphd->setEnabled(btnKchd->isEnabled());
        btnXgjj->setEnabled(common::hasRight(dm_, state_, u"kcgl", 18));
        btnCkmx->setEnabled(common::hasRight(dm_, state_, u"tjgl", 13));
        // Both price rights are needed: with only one of them the button is hidden, and
        // btn_PrinClick then returns without printing.
        btnPrin->setVisible(state_.canSeeCostPrice && state_.canSeeSalePrice);
        layout_->restore();
        // The layout file is the machine's, saved by whoever: what the rights or settings keep
        // out stays out.
        hideWithheldColumns();
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    filling_ = false;
    btnCx1Click();
}

// Only hides and never shows, so an allowed column that the operator has switched off in the
// layout stays off. It has to run after layout_->restore(), which could otherwise undo it.
void TF_Kccx::hideWithheldColumns()
{
    const std::pair<const char16_t*, bool> shown[] = {
        {u"g_scjj", state_.canSeeCostPrice},       {u"cbjj", state_.canSeeCostPrice},
        {u"kczje", state_.canSeeCostPrice},        {u"g_sj", state_.canSeeSalePrice},
        {u"xszje", state_.canSeeSalePrice},        {u"kczsl", comparesBookStock(state_)},
        {u"dw_name2", state_.showFirstUnitQty},    {u"fzkc", state_.showFirstUnitQty},
        {u"g_zhxs", state_.showFirstUnitQty},      {u"hj_name", state_.shelfLocationEnabled}};
    for (const auto& [field, allowed] : shown)
        if (!allowed)
            stockPage->grid()->setColumnVisible(field, false);
}

// Returns an empty code, meaning no class filter, while the field shows kAllClasses, and also when
// the class list is closed or has no current record.
QString TF_Kccx::classCode(const QLineEdit* field) const
{
    if (field->text() == QStringView(kAllClasses) || !classes_.active() || classes_.recNo() < 0)
        return {};
    return classes_.fieldByName(u"gc_sn").asString();
}

// Lets the operator choose a class from the tree, writes its name into the field and searches the
// page the field belongs to. The choice comes back as the current record of classes_, so
// cancelling, or accepting with no current record, leaves the field and the rows as they are.
void TF_Kccx::pickClass(QLineEdit* field)
{
    // A local dialog: the tree, buttons and layout are its children and are deleted with it when
    // the method returns.
    QDialog panel(this);
    panel.setWindowTitle(QStringLiteral("商品类别"));
    auto* tree = new ui::DatasetTree(&panel);
    tree->bind(classes_, QStringLiteral("gc_key"), QStringLiteral("gc_pid"), QStringLiteral("gc_name"));
    tree->reload();
    auto* v = new QVBoxLayout(&panel);
    v->addWidget(tree, 1);
    QPushButton* ok = ui::namedButton(&panel, "btnOk2", QStringLiteral("确定"));
    QPushButton* exit = ui::namedButton(&panel, "btnExit2", QStringLiteral("退出"));
    v->addLayout(ui::dialogButtonRow({ok, exit}));
    connect(ok, &QPushButton::clicked, &panel, &QDialog::accept);
    connect(exit, &QPushButton::clicked, &panel, &QDialog::reject);
    // A double click on a class accepts the panel just as the confirm button does.
    connect(tree, &QTreeWidget::itemDoubleClicked, &panel, &QDialog::accept);
    panel.resize(300, 420);
    if (panel.exec() != QDialog::Accepted || classes_.recNo() < 0)
        return;
    field->setText(classes_.fieldByName(u"gc_name").asString());
    if (field == tClass1)
        btnCx1Click();
    else if (field == tClass2)
        btnSearch1Click();
    else
        btnSearch3Click();
}

// Collects the conditions that have a control on the stock page. The supplier and the stock
// condition of the find dialog have none and keep their defaults, so the next ordinary search
// drops what an earlier find had added.
StockListFilter TF_Kccx::currentFilter() const
{
    StockListFilter f;
    f.warehouse = chosen(comCk1);
    f.classCode = classCode(tClass1);
    f.key = stockPage->searchEdit()->text();
    f.hideZero = chkZero->isChecked();
    f.showDisabled = chkDisabled->isChecked();
    return f;
}

void TF_Kccx::btnCx1Click()
{
    runStockQuery(currentFilter());
}

// Takes the query as a function so that building it happens inside the try, and an error there is
// shown like one from the database. The footer is set only after the rows have opened, since it is
// worked out from them; when opening fails, it is left alone.
void TF_Kccx::openPage(ui::ListPage* page, db::Dataset& rows, const std::function<common::documents::Query()>& query,
                       const QStringList& sums)
{
    try {
        const auto [sql, params] = query();
        dm_.openQuery(rows, sql, params);
        setFooter(page->grid(), rows, u"g_sn", sums);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

// The filter is a parameter, not read from the page, so that btn_CzClick can search with
// conditions the page cannot show.
void TF_Kccx::runStockQuery(const StockListFilter& f)
{
    openPage(stockPage, stock_, [&] { return stockListQuery(state_, f); },
             {QStringLiteral("kcsl"), QStringLiteral("xssl"), QStringLiteral("xszje"), QStringLiteral("kczje"),
              QStringLiteral("kczsl"), QStringLiteral("fzkc")});
}

void TF_Kccx::btnSearch1Click()
{
    openPage(
        batchPage, batches_,
        [this] {
            return batchListQuery(state_, {chosen(comCk2),
                                           classes_.active() && classes_.recNo() >= 0
                                               ? classes_.fieldByName(u"gc_sn").asString()
                                               : QString(),
                                           batchPage->searchEdit()->text()});
        },
        {QStringLiteral("t_sl"), QStringLiteral("zje")});
}

void TF_Kccx::btnSearch3Click()
{
    // The warehouse code is passed to the query as it stands, so with nothing selected there is no
    // search and the earlier rows stay.
    if (comCk3->currentIndex() < 0)
        return;
    openPage(
        datePage, dated_,
        [this] {
            return stockAtDateQuery({ui::getComboCode(comCk3, comCk3->currentIndex()),
                                     dateEnd->date().toString(u"yyyy-MM-dd"), classCode(tClass3),
                                     datePage->searchEdit()->text()});
        },
        {QStringLiteral("gl_kc"), QStringLiteral("gl_kczje")});
}

// Clears the warehouse, class and search text and searches again. The two check boxes are not
// touched, so products without stock stay hidden if that was chosen.
void TF_Kccx::btn_AllClick()
{
    // Setting the combos below would otherwise start a search of the stock page and one of the
    // batch page before the class and text are cleared.
    filling_ = true;
    // Index 0 is selected only if the combo has entries; an empty one gets -1, Qt's value for no
    // selection.
    for (QComboBox* c : {comCk1, comCk2})
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
    tClass1->setText(QString::fromUtf16(kAllClasses));
    stockPage->searchEdit()->clear();
    btnKchd->setEnabled(common::hasRight(dm_, state_, u"kcgl", 17));
    filling_ = false;
    btnCx1Click();
}

void TF_Kccx::btn_KcpcClick()
{
    if (!stock_.active() || stock_.isEmpty() || stock_.recNo() < 0)
        return;
    // The product code has to be in the search field before the page changes: the tab's
    // currentChanged handler starts the batch search, and in the other order it would search with
    // the old text.
    batchPage->searchEdit()->setText(stock_.fieldByName(u"g_sn").asString());
    cxPage->setCurrentWidget(batchPage);
}

void TF_Kccx::btnKchdClick()
{
    if (!btnKchd->isEnabled())
        return;
    TF_kccx_Hd hd(dm_, state_, this);
    // The dialog's result is not looked at, so the stock list is read again however it was closed.
    hd.exec();
    btnCx1Click();
}

void TF_Kccx::btn_XgjjClick()
{
    if (!btnXgjj->isEnabled() || !stock_.active() || stock_.isEmpty() || stock_.recNo() < 0)
        return;
    // Copied before the search below reopens stock_, because the current record is then no longer
    // this product.
    const QString product = stock_.fieldByName(u"g_sn").asString();
    // The dialog gets the combo's own code with '-1' for all warehouses, not the empty string that
    // chosen() would make of it.
    const QString warehouse = comCk1->currentIndex() >= 0 ? ui::getComboCode(comCk1, comCk1->currentIndex())
                                                          : QStringLiteral("-1");
    TF_Kccx_Jj jj(dm_, state_, product, stock_.fieldByName(u"g_name").asString(), warehouse, comCk1->currentText(),
                  stock_.fieldByName(u"cbjj").asFloat(), this);
    jj.exec();
    btnCx1Click();
    // Reopening the list loses the position, so the cursor is put back on the product just edited.
    // If it is no longer in the list, there is nothing to return to.
    stock_.locate(u"g_sn", db::Value(product));
}

// Deletes the batch rows without stock after asking the operator. The warehouse selected, the
// class and the search text do not narrow the deletion: the codes come from all entries of the
// combo, and the rows on screen only decide whether the action starts at all.
void TF_Kccx::btnDele0Click()
{
    if (!batches_.active() || batches_.isEmpty())
        return;
    if (!ui::confirm(QString::fromUtf16(texts::kDeleteZeroBatches), this))
        return;
    try {
        // Only in the warehouses this page offers the operator.
        QStringList codes;
        for (int i = 0; i < comCk2->count(); ++i)
            codes << ui::getComboCode(comCk2, i);
        deleteEmptyStockRows(dm_, codes);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    // Runs after a failed deletion too, so the page shows what the database holds now.
    btnSearch1Click();
}

void TF_Kccx::btnDphdClick()
{
    if (!btnDphd->isEnabled() || !batches_.active() || batches_.isEmpty() || batches_.recNo() < 0)
        return;
    // The dialog receives the dataset itself, not values copied from it, which is why an open
    // dataset with a current record is required first.
    TF_Kccx_Dphd dphd(dm_, state_, batches_, this);
    dphd.exec();
    btnSearch1Click();
}

// Adds the find dialog's conditions to those already on the page and searches with both. Closing
// the dialog without accepting changes nothing.
void TF_Kccx::btn_CzClick()
{
    TF_Kccx_Cx find(dm_, state_, this);
    if (find.exec() != QDialog::Accepted)
        return;
    // The page's conditions come first and the dialog's are written over them, so its warehouse
    // wins, while the class and search text of the page still count.
    StockListFilter f = currentFilter();
    find.applyTo(f);
    // Moves the page's combo to the warehouse chosen in the dialog so that both agree. Without the
    // flag this would start btnCx1Click, which searches without the supplier and the stock
    // condition.
    filling_ = true;
    for (int i = 0; i < comCk1->count(); ++i)
        if (ui::getComboCode(comCk1, i) == find.warehouse())
            comCk1->setCurrentIndex(i);
    filling_ = false;
    runStockQuery(f);
}

void TF_Kccx::btn_CkmxClick()
{
    // openStockDetail is set from outside this class; while it is empty the action does nothing,
    // as calling an empty function would throw.
    if (!btnCkmx->isEnabled() || !openStockDetail || !stock_.active() || stock_.isEmpty() || stock_.recNo() < 0)
        return;
    try {
        // The title carries the product name in brackets, and the code is passed separately to
        // select the product.
        openStockDetail(QStringLiteral("商品库存明细表(") + stock_.fieldByName(u"g_name").asString() + u')',
                        stock_.fieldByName(u"g_sn").asString());
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    // The detail can work on the same data module and leave the class list closed. The class
    // fields of this window need it, so it is opened again with the statement FormActivate uses.
    if (!classes_.active())
        dm_.openQuery(classes_, QStringLiteral("select * from jxc_goodsclass order by gc_key"));
}

void TF_Kccx::btn_PrinClick()
{
    if (!btnPrin->isVisible() || !stock_.active() || stock_.isEmpty())
        return;
    // Held in a local until the method ends, because printTemplateFile works on the output it
    // points to.
    const auto output = printOutput(this);
    // Prints the rows already open in stock_ and runs no new search; the warehouse name is the
    // text the combo shows at this moment.
    const common::PrintResult r =
        common::printTemplateFile(dm_, QStringLiteral("kccx.fr3"), QString::fromUtf16(common::kLineDataset), stock_,
                                  {{QStringLiteral("ckName"), comCk1->currentText()}}, *output);
    if (!r.ok())
        ui::notice(r.message, this);
}

// Prints the batch rows from a layout built here in code, where btn_PrinClick uses a template
// file. The names in square brackets in the header, ckName and gcname, are filled from the
// variables passed to printRows.
void TF_Kccx::btnPrin1Click()
{
    if (!batches_.active() || batches_.isEmpty())
        return;
    report::ListLayout list;
    list.name = QStringLiteral("库存商品明细表");
    list.header = {{QStringLiteral("仓库名称：[ckName]    商品类别：[gcname]"), QStringLiteral("打印日期：[DATE] [TIME]")}};
    // The column widths below add up to exactly 190 (8+16+26+14+16+8+16+16+14+20+16+20), so
    // widening one column means narrowing another by the same amount. The running number has no
    // field, and the quantity alone carries this format.
    const QString qty = report::numberFormat(state_.quantityDecimals);
    // An A4 page in portrait holds 190 mm.
    list.columns = {{QStringLiteral("序号"), {}, 8},
                    {QStringLiteral("商品编号"), QStringLiteral("g_sn"), 16},
                    {QStringLiteral("商品名称"), QStringLiteral("g_name"), 26},
                    {QStringLiteral("商品类别"), QStringLiteral("gc_name"), 14},
                    {QStringLiteral("商品规格"), QStringLiteral("gg_name"), 16},
                    {QStringLiteral("单位"), QStringLiteral("dw_name"), 8},
                    {QStringLiteral("生产批号"), QStringLiteral("t_ph"), 16},
                    {QStringLiteral("生产日期"), QStringLiteral("t_scrq"), 16},
                    {QStringLiteral("有效期"), QStringLiteral("t_yxq"), 14},
                    {QStringLiteral("生产厂商"), QStringLiteral("g_sccs"), 20},
                    {QStringLiteral("所在仓库"), QStringLiteral("ck_name"), 16},
                    {QStringLiteral("库存数量"), QStringLiteral("t_sl"), 20, qty}};
    // An empty class field is printed as all classes, so the header line never ends in a blank.
    const QString classText = tClass2->text().isEmpty() ? QString::fromUtf16(kAllClasses) : tClass2->text();
    printRows(dm_, list, batches_, {{QStringLiteral("gcname"), classText}, {QStringLiteral("ckName"), comCk2->currentText()}},
              printOutput, this);
}

void TF_Kccx::exportList(ui::ListPage* page, const QString& filter)
{
    exportListRows(page, filter, this);
}

// F2 searches the page in front and goes no further. Other keys are passed to QDialog, which among
// other things closes the window on Esc.
void TF_Kccx::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F2) {
        if (cxPage->currentWidget() == stockPage)
            btnCx1Click();
        else if (cxPage->currentWidget() == batchPage)
            btnSearch1Click();
        else
            btnSearch3Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace stock
