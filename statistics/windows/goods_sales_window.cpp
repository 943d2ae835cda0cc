/*
 * Shows the sales statistics in three tabs, by goods, by supplier and by customer, and the
 * analysis dialog for a single article. A search builds a SalesFilter from the widgets of its tab
 * and lets StatisticsTab load the result into datasets of the data module; on the supplier and
 * customer tabs a lower grid follows the current row of the upper one. The goods tab keeps its
 * state while the window is open, whereas entering another tab resets and reloads it. Region and
 * party type are shared by the supplier and customer tabs. ctx.activating mutes the signal
 * handlers while widgets are reset, and done() releases the datasets.
 */
#include "statistics/windows/goods_sales_window.h"

#include "common/combo_sql.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "statistics/single_goods.h"
#include "statistics/windows/filter_dialogs.h"
#include "ui/data_grid.h"
#include "ui/form_font.h"
#include "ui/key_preview.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace statistics {

namespace {

// The text must be null-terminated, as no length is passed.
QString t(const char16_t* s)
{
    return QString::fromUtf16(s);
}

// The value of a field of a dataset's current row, "" when it has none.
QString currentText(db::TF_DataModule& dm, const QString& dataset, QStringView field)
{
    // A closed or empty dataset and an unknown field all give an empty string, so button handlers
    // can call this without checking for a current row first.
    db::Dataset& rows = dm.query(dataset);
    if (!rows.active() || rows.isEmpty() || !rows.hasField(field))
        return {};
    return rows.fieldByName(field).asString();
}

void resetDates(StatisticsTab* tab, const QDate& today)
{
    tab->dates()->openOn(today);
}

const QStringList kSalesDocuments = {QStringLiteral("XS"), QStringLiteral("XT")};

}  // namespace

// The tab widget and the class panel are created in the initializer list because the three build
// methods use them. The datasets are divided so: Q_Sptj1 sales lines, Q_Sptj2 sums per goods,
// Q_Sptj3 sums per class, Q_Sptj5 and Q_Sptj6 supplier totals and detail, Q_Sptj4 customer totals,
// Q_Sptj7 and Q_Sptj8 customer detail and sums per goods.
TF_Spxstj::TF_Spxstj(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : QDialog(parent), ctx(dm, state), cxPage1(new QTabWidget(this)), classPanel(new ClassPanel(dm, this))
{
    setObjectName(QStringLiteral("TF_Spxstj"));
    setWindowTitle(QStringLiteral("商品销售统计"));
    buildGoodsTab();
    buildSupplierTab();
    buildCustomerTab();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cxPage1);
    resize(1280, 700);
    // Tabs 1 and 2 start afresh at each entry, while going back to tab 0 reloads nothing and
    // leaves its last result in place.
    connect(cxPage1, &QTabWidget::currentChanged, this, [this](int tab) {
        if (ctx.activating)
            return;
        if (tab == 1)
            enterSupplierTab();
        else if (tab == 2)
            enterCustomerTab();
    });
    // The hook keeps analyse() free of the dialog class, so another action can be put in its
    // place. The dialog lives on the stack, which suffices because ctx.exec returns after it is
    // closed.
    openAnalysis = [this](const QString& goodsNo, const QString& goodsName) {
        TF_Spxstj_Fx analysis(ctx.dm, ctx.state, goodsNo, this);
        analysis.spmc->setText(goodsName);
        ctx.exec(analysis);
    };
    new ui::KeyPreview(this, [this](QKeyEvent& key) { return FormKeyDown(key); });
}

// ---- goods tab ---------------------------------------------------------------------------

void TF_Spxstj::buildGoodsTab()
{
    // Builds the goods tab: pages 0 to 2 are the grids for lines, goods and classes, page 3 is the
    // chart. Other methods rely on these indexes, so the order of the addGridPage and addChartPage
    // calls must stay.
    goodsTab = new StatisticsTab(ctx, cxPage1);
    StatisticsTab* tab = goodsTab;
    tab->addButton("btn_ChaKan", t(u"查看单据"), [this] {
        // Rows of the detail page carry a document number; the summed pages have no single
        // document to open.
        if (goodsPage() == GoodsPage::Detail)
            goodsTab->viewDocument(currentText(ctx.dm, QStringLiteral("Q_Sptj1"), u"gl_djh"), kSalesDocuments);
    });
    tab->addButton("btn_Exit", t(u"退出"), [this] { reject(); });
    btnPrin1 = tab->addButton("btn_Prin", t(u"打印"), [this] {
        // goodsPage() reports the chart page as PerClass, so without this test the button would
        // print the class table while the chart is on screen.
        if (goodsTab->pages()->currentIndex() < 3)
            printVariables(goodsTab, goodsStatistic(goodsPage()), true);
    });
    tab->addButton("btn_Export", t(u"导出"), [this] {
        if (goodsTab->pages()->currentIndex() < 3)
            goodsTab->exportGrid(goodsTab->gridOf(goodsStatistic(goodsPage())), t(u"(*.xlsx)|*.xlsx|(*.xls)|*.xls"));
    });
    tab->addButton("btn_Search1", t(u"过滤"), [this] { btn_Search1Click(); });
    tab->addButton("btn_Fx", t(u"单品分析"), [this] { btn_FxClick(); });
    tab->addDates("tdate11", "tdate12");
    tsplb1 = tab->addClassEdit("tsplb1", *classPanel);
    comCk = tab->addWarehouseCombo("comCk");
    tName = tab->addKeyEdit(t(u"商品名称或编号："), "tName");
    tab->addSearchButton("btnSearch1");
    ui::DataGrid* detail = tab->addGridPage(t(u"销售商品明细表"), goodsStatistic(GoodsPage::Detail));
    ui::DataGrid* perGoods = tab->addGridPage(t(u"销售商品汇总表"), goodsStatistic(GoodsPage::PerGoods));
    tab->addGridPage(t(u"销售商品分类统计表"), goodsStatistic(GoodsPage::PerClass));
    auto* controls = new QWidget(tab);
    auto* row = new QHBoxLayout(controls);
    rbBar = new QRadioButton(t(u"柱状显示"), controls);
    rbPie = new QRadioButton(t(u"饼状显示"), controls);
    rbBar->setChecked(true);
    row->addWidget(rbBar);
    row->addWidget(rbPie);
    row->addStretch();
    chart1 = tab->addChartPage(t(u"分类销售额图表显示"), controls);
    tab->pages()->setObjectName(QStringLiteral("cxPage2"));
    // Switching the chart type redraws the rows already loaded and runs no query.
    connect(rbBar, &QRadioButton::clicked, this, [this] { drawGoodsChart(); });
    connect(rbPie, &QRadioButton::clicked, this, [this] { drawGoodsChart(); });
    tab->search = [this] { btnSearch1Click(); };
    auto* menu = new QMenu(this);
    menu->addAction(t(u"单品分析(&Y)"), this, &TF_Spxstj::btn_FxClick);
    menu->addAction(t(u"查看单据(&Z)"), this, [this] {
        if (goodsPage() == GoodsPage::Detail)
            goodsTab->viewDocument(currentText(ctx.dm, QStringLiteral("Q_Sptj1"), u"gl_djh"), kSalesDocuments);
    });
    // No page test is needed here, since the menu is opened from the grids of pages 0 and 1 and
    // not from the chart.
    menu->addAction(t(u"导出Excel(&E)"), this, [this] {
        goodsTab->exportGrid(goodsTab->gridOf(goodsStatistic(goodsPage())), t(u"(*.xlsx)|*.xlsx|(*.xls)|*.xls"));
    });
    // The class grid is left out because its rows are sums over a class and name no single article
    // to analyse.
    for (ui::DataGrid* g : {detail, perGoods}) {
        connect(g, &ui::DataGrid::contextMenuRequested, this, [menu](const QPoint& at) { menu->popup(at); });
        connect(g, &ui::DataGrid::rowDoubleClicked, this, [this](int) { btn_FxClick(); });
    }
    cxPage1->addTab(tab, t(u"商品销售统计表"));
}

GoodsPage TF_Spxstj::goodsPage() const
{
    // The default covers page 2 and also the chart on page 3. A search on the chart page therefore
    // loads the class totals into Q_Sptj3, the rows the chart is drawn from.
    switch (goodsTab->pages()->currentIndex()) {
    case 0: return GoodsPage::Detail;
    case 1: return GoodsPage::PerGoods;
    default: return GoodsPage::PerClass;
    }
}

// Joins two sources: the filter row of the tab and the values kept from the filter dialog. The
// warehouse combo and the dialog's warehouse travel in separate fields. unlessAll turns the item
// for all warehouses into an empty name.
SalesFilter TF_Spxstj::goodsFilter() const
{
    SalesFilter f;
    f.from = goodsTab->dates()->from();
    f.to = goodsTab->dates()->to();
    f.classCode = tsplb1->classCode();
    f.key = tName->text();
    f.warehouseName = unlessAll(comCk->currentText());
    f.customerNo = filterCustomerNo;
    f.filterWarehouseName = filterWarehouseName;
    f.filterHandlerName = filterHandlerName;
    f.filterDocKind = filterDocKind;
    f.boundOperator = boundOperatorOf(ctx.state);
    return f;
}

void TF_Spxstj::btnSearch1Click()
{
    const GoodsPage page = goodsPage();
    goodsTab->show(goodsStatistic(page), goodsQuery(page, goodsFilter()));
    // The chart is drawn after show(), so it uses the rows just loaded; index 3 is the chart page.
    if (goodsTab->pages()->currentIndex() == 3)
        drawGoodsChart();
}

void TF_Spxstj::drawGoodsChart()
{
    const db::Dataset& rows = ctx.dm.query(u"Q_Sptj3");
    // The chart can be asked for before a class search has run; then there are no rows to draw and
    // the old picture stays.
    if (!rows.active())
        return;
    const QString title = t(u"分类销售额(") + goodsTab->dates()->from().toString(QStringLiteral("yyyy-MM-dd")) + t(u"至") +
                          goodsTab->dates()->to().toString(QStringLiteral("yyyy-MM-dd")) + t(u") 统计仓库：") +
                          comCk->currentText();
    if (rbPie->isChecked())
        chart1->drawPie(rows, QStringLiteral("gcname"), QStringLiteral("zje"), title, true, false);
    else
        chart1->drawBars(rows, QStringLiteral("gcname"), QStringLiteral("zje"), title, t(u"销售额(元)"));
}

void TF_Spxstj::btn_Search1Click()
{
    TF_DocFilter dialog(ctx.dm, ctx.state, salesDocFilter(), this);
    const int answer = ctx.exec(dialog);
    // The customer is taken whichever button closed the dialog, so cancelling without a pick drops
    // the earlier customer. Warehouse, kind and staff change on OK alone, and the search at the
    // end runs in both cases.
    filterCustomerNo = dialog.partyCode();
    if (answer == QDialog::Accepted) {
        filterWarehouseName = unlessAll(dialog.comCk->currentText());
        filterDocKind = unlessAll(dialog.comDj->currentText());
        filterHandlerName = unlessAll(dialog.comUser->currentText());
        // Both warehouse combos are filled by fillStatWarehouseCombo, so an index means the same
        // item in each: item 2 chosen in the dialog selects item 2 here. The range test covers no
        // selection, which is -1, and lists of different length. Signals are blocked because the
        // search below follows anyway.
        const int item = dialog.comCk->currentIndex();
        if (item >= 0 && item < comCk->count()) {
            const QSignalBlocker quiet(comCk);
            comCk->setCurrentIndex(item);
        }
    }
    goodsTab->runSearch();
}

// Gate in front of the hook for the buttons, menus and double-clicks. An empty number is what
// currentText gives without a current row, and it ends here quietly.
void TF_Spxstj::analyse(const QString& goodsNo, const QString& goodsName)
{
    if (goodsNo.isEmpty() || goodsNo == u"00000000" || !openAnalysis)
        return;
    openAnalysis(goodsNo, goodsName);
}

// The name is in g_name for the lines but in gname for the sums per goods. Mixing them up would
// not fail, as currentText returns an empty string for an unknown field, but the analysis would
// open without a name. The class and chart pages do nothing.
void TF_Spxstj::btn_FxClick()
{
    switch (goodsTab->pages()->currentIndex()) {
    case 0:
        analyse(currentText(ctx.dm, QStringLiteral("Q_Sptj1"), u"g_sn"), currentText(ctx.dm, QStringLiteral("Q_Sptj1"), u"g_name"));
        break;
    case 1:
        analyse(currentText(ctx.dm, QStringLiteral("Q_Sptj2"), u"g_sn"), currentText(ctx.dm, QStringLiteral("Q_Sptj2"), u"gname"));
        break;
    default: break;
    }
}

// Hands the period of the given tab to the report as date1 and date2. ckName is added for the
// goods tab alone, because comCk belongs to that tab.
void TF_Spxstj::printVariables(StatisticsTab* tab, const Statistic& s, bool withWarehouse)
{
    std::vector<std::pair<QString, QString>> vars = {
        {QStringLiteral("date1"), tab->dates()->from().toString(QStringLiteral("yyyy-MM-dd"))},
        {QStringLiteral("date2"), tab->dates()->to().toString(QStringLiteral("yyyy-MM-dd"))}};
    if (withWarehouse)
        vars.emplace_back(QStringLiteral("ckName"), comCk->currentText().trimmed());
    tab->print(s, vars);
}

// ---- supplier tab ------------------------------------------------------------------------

void TF_Spxstj::buildSupplierTab()
{
    // Builds the supplier tab: totals from Q_Sptj5 above, the sales lines of the current supplier
    // from Q_Sptj6 below. Viewing a document and the analysis work on the lower grid, printing and
    // the export button on the upper one.
    supplierTab = new StatisticsTab(ctx, cxPage1);
    StatisticsTab* tab = supplierTab;
    tab->addButton("btn_ChaKan2", t(u"查看单据"), [this] {
        supplierTab->viewDocument(currentText(ctx.dm, QStringLiteral("Q_Sptj6"), u"gl_djh"), kSalesDocuments);
    });
    tab->addButton("btn_Exit2", t(u"退出"), [this] { reject(); });
    btnPrin2 = tab->addButton("btn_Prin2", t(u"打印"), [this] { printVariables(supplierTab, supplierTotals(), false); });
    tab->addButton("btn_Export2", t(u"导出"), [this] {
        supplierTab->exportGrid(supplierTab->gridOf(supplierTotals()), t(u"(*.xlsx)|*.xlsx|(*.xls)|*.xls"));
    });
    tab->addDates("tdate21", "tdate22");
    tghs = tab->addKeyEdit(t(u"供货商名称："), "tghs");
    auto* pickButton = new QPushButton(QStringLiteral("..."), tab);
    pickButton->setObjectName(QStringLiteral("btnGhs"));
    // Inserting at count() - 1 puts the button before the row's last item: with 5 items it takes
    // index 4 and the old last item moves to 5.
    tab->filterRow()->insertWidget(tab->filterRow()->count() - 1, pickButton);
    tsplb2 = tab->addClassEdit("tsplb2", *classPanel);
    tab->addSearchButton("btnSearch2");
    auto* advanced = new QPushButton(t(u"高级查询"), tab);
    advanced->setObjectName(QStringLiteral("btnGjcx"));
    tab->filterRow()->insertWidget(tab->filterRow()->count() - 1, advanced);
    connect(advanced, &QPushButton::clicked, this, &TF_Spxstj::btnGjcxClick);

    ui::DataGrid* totals = tab->makeGrid(supplierTotals(), tab);
    tab->body()->addWidget(totals, 1);
    tab->body()->addWidget(new QLabel(t(u"说明：若某商品从多个供货商处进货，统计时，最后一次采购的供货商，将作为该商品的供货商。"), tab));
    auto* lowerRow = new QHBoxLayout;
    lowerRow->addWidget(new QLabel(t(u"供货商商品销售明细："), tab));
    supplierName = new QLabel(tab);
    lowerRow->addWidget(supplierName);
    lowerRow->addStretch();
    auto* exportDetail = new QPushButton(t(u"导出Excel"), tab);
    exportDetail->setObjectName(QStringLiteral("btnExport22"));
    lowerRow->addWidget(exportDetail);
    tab->body()->addLayout(lowerRow);
    supplierDetailGrid = tab->makeGrid(supplierDetail(), tab);
    tab->body()->addWidget(supplierDetailGrid, 1);
    connect(exportDetail, &QPushButton::clicked, this, [this] {
        // Without detail rows the button does nothing, so no empty workbook is written.
        if (!ctx.dm.query(u"Q_Sptj6").isEmpty())
            supplierTab->exportGrid(supplierDetailGrid, t(u"(*.xls)|*.xls"));
    });
    connect(supplierDetailGrid, &ui::DataGrid::rowDoubleClicked, this, [this](int) {
        analyse(currentText(ctx.dm, QStringLiteral("Q_Sptj6"), u"g_sn"), currentText(ctx.dm, QStringLiteral("Q_Sptj6"), u"g_name"));
    });
    auto* menu = new QMenu(this);
    menu->addAction(t(u"导出Excel(&E)"), this, [this, totals] { supplierTab->exportGrid(totals, t(u"(*.xlsx)|*.xlsx|(*.xls)|*.xls")); });
    connect(totals, &ui::DataGrid::contextMenuRequested, this, [menu](const QPoint& at) { menu->popup(at); });
    // A new current supplier reloads the detail grid. The dataset is shared through the data
    // module, so changes that come while this tab is hidden or being reset are passed over.
    connect(&ctx.dm.query(u"Q_Sptj5"), &db::Dataset::currentChanged, this, [this](int) {
        if (!ctx.activating && supplierTab->isVisible())
            ctx.run(this, [this] { setDjList(); });
    });

    // The picker works directly on Q_Ghsxx, and its position matters beyond display:
    // supplierFilter() reads the current row of this dataset as the chosen supplier.
    supplierPicker = new PartyPicker(ctx.dm.query(u"Q_Ghsxx"),
                                     {Column{QStringLiteral("ghs_sn"), t(u"编号")}, Column{QStringLiteral("ghs_name"), t(u"供货商名称")},
                                      Column{QStringLiteral("ghs_lxr"), t(u"联系人")}, Column{QStringLiteral("ghs_tele"), t(u"联系电话")},
                                      Column{QStringLiteral("ghs_address"), t(u"联系地址")}},
                                     t(u"查询全部供货商"), QStringLiteral("ghs_sn"), QStringLiteral("ghs_name"),
                                     {QStringLiteral("ghs_name"), QStringLiteral("ghs_jm")}, tab);
    // Typing narrows the picker and opens it right below the box. The picker is a child of the
    // tab, so the box's lower left corner is converted to tab coordinates: a box at 80,40 with
    // height 24 puts it at 80,64. raise() lifts it above the grids, which are its siblings.
    connect(tghs, &QLineEdit::textEdited, this, [this](const QString& text) {
        supplierPicker->allBox()->setChecked(false);
        supplierPicker->filterBy(text.trimmed());
        supplierPicker->move(tghs->mapTo(supplierTab, QPoint(0, tghs->height())));
        supplierPicker->show();
        supplierPicker->raise();
    });
    connect(pickButton, &QPushButton::clicked, this, [this] {
        supplierPicker->allBox()->setChecked(false);
        // The empty text removes what was typed before, so the button offers the whole list.
        supplierPicker->filterBy(QString());
        supplierPicker->show();
        supplierPicker->raise();
    });
    // setText() does not emit textEdited, so writing the name does not open the picker again.
    connect(supplierPicker, &PartyPicker::picked, this, [this] {
        tghs->setText(supplierPicker->currentName());
        supplierPicker->hide();
        supplierTab->runSearch();
    });
    connect(supplierPicker, &PartyPicker::allChosen, this, [this] {
        // This text is also the mark for no supplier filter: supplierFilter() compares the box
        // with it literally, so the wording must be changed in both places and in
        // enterSupplierTab().
        tghs->setText(t(u"全部供货商"));
        supplierPicker->hide();
        supplierTab->runSearch();
    });
    tab->search = [this] { btnSearch2Click(); };
    cxPage1->addTab(tab, t(u"按供货商统计"));
}

// Reads the widgets at the moment of the call and serves totals and detail alike, so both queries
// are built from the same conditions. The party type is the type's name here, while the customer
// tab holds a code in the same member.
SalesFilter TF_Spxstj::supplierFilter() const
{
    SalesFilter f;
    f.from = supplierTab->dates()->from();
    f.to = supplierTab->dates()->to();
    f.classCode = tsplb2->classCode();
    f.boundOperator = boundOperatorOf(ctx.state);
    f.zoneName = filterZoneName;
    f.partyType = filterPartyType;
    // The picker's current row is the party filter, unless the edit asks for all of them.
    if (tghs->text() != u"全部供货商")
        f.supplierNo = currentText(ctx.dm, QStringLiteral("Q_Ghsxx"), u"ghs_sn");
    return f;
}

void TF_Spxstj::btnSearch2Click()
{
    supplierTab->show(supplierTotals(), supplierTotalsQuery(supplierFilter()));
    // Loads the detail for the current row of the new totals, without depending on currentChanged
    // arriving.
    setDjList();
}

// Follows the current row of Q_Sptj5. Without one, supplier number and name are both empty, so the
// label is cleared too instead of keeping the previous supplier.
void TF_Spxstj::setDjList()
{
    const QString supplier = currentText(ctx.dm, QStringLiteral("Q_Sptj5"), u"ghs_sn");
    supplierName->setText(currentText(ctx.dm, QStringLiteral("Q_Sptj5"), u"ghs_name"));
    supplierTab->show(supplierDetail(), supplierDetailQuery(supplier, supplierFilter()));
}

// The choice is read whichever button closed the dialog, and the search runs again in either case.
// These two members are shared with the customer tab.
void TF_Spxstj::btnGjcxClick()
{
    TF_PartyFilter dialog(ctx.dm, ctx.state, supplierPartyFilter(), this);
    ctx.exec(dialog);
    filterZoneName = dialog.zoneName();
    filterPartyType = dialog.partyType();
    supplierTab->runSearch();
}

// Resets the tab and then searches once. Setting ctx.activating first keeps the handlers quiet
// while the widgets change; it must be cleared before ctx.run, or later row changes would not load
// any detail.
void TF_Spxstj::enterSupplierTab()
{
    ctx.activating = true;
    // Region and type may stem from the customer tab, where the type is a code and not a name, so
    // they must not reach a supplier query.
    filterZoneName.clear();
    filterPartyType.clear();
    resetDates(supplierTab, ctx.dm.clock().today());
    tsplb2->reset();
    tghs->setText(t(u"全部供货商"));
    ctx.activating = false;
    ctx.run(this, [this] {
        // The list has to be open before the picker is used, since typing filters its rows and a
        // pick is read from its current row.
        common::openSupplierList(ctx.dm, ctx.state, QStringLiteral("0"));
        supplierPicker->allBox()->setChecked(false);
        btnSearch2Click();
    });
}

// ---- customer tab ------------------------------------------------------------------------

void TF_Spxstj::buildCustomerTab()
{
    // Builds the customer tab from two nested stacks. customerMode shows the customer view at 0
    // and the class sums at 1; within the customer view customerLower shows lines at 0, sums per
    // goods at 1 and the chart at 2. The radio handlers use these indexes, so pages must be added
    // in this order.
    customerTab = new StatisticsTab(ctx, cxPage1);
    StatisticsTab* tab = customerTab;
    // The radio buttons are created further down. That works because the lambda holds this and
    // reads them when clicked, not now.
    const auto customerDetailShown = [this] { return rbPerCustomer->isChecked() && rbDetail->isChecked(); };
    tab->addButton("btn_ChaKan3", t(u"查看单据"), [this, customerDetailShown] {
        if (customerDetailShown())
            customerTab->viewDocument(currentText(ctx.dm, QStringLiteral("Q_Sptj7"), u"gl_djh"), kSalesDocuments);
    });
    tab->addButton("btn_Exit3", t(u"退出"), [this] { reject(); });
    btnPrin3 = tab->addButton("btn_Prin3", t(u"打印"), [this] {
        // Prints the grid of the current mode; the lower grid is not part of it.
        printVariables(customerTab, rbPerCustomer->isChecked() ? customerTotals() : customerPerClass(), false);
    });
    tab->addButton("btn_Export3", t(u"导出"), [this] {
        customerTab->exportGrid(customerTab->gridOf(rbPerCustomer->isChecked() ? customerTotals() : customerPerClass()),
                                t(u"(*.xlsx)|*.xlsx|(*.xls)|*.xls"));
    });
    tab->addButton("btn_Fx3", t(u"单品分析"), [this] {
        // In the class mode the rows are sums over a class, so there is no article to pass on.
        if (!rbPerCustomer->isChecked())
            return;
        if (rbDetail->isChecked())
            analyse(currentText(ctx.dm, QStringLiteral("Q_Sptj7"), u"g_sn"), currentText(ctx.dm, QStringLiteral("Q_Sptj7"), u"g_name"));
        else if (rbSummary->isChecked())
            analyse(currentText(ctx.dm, QStringLiteral("Q_Sptj8"), u"g_sn"), currentText(ctx.dm, QStringLiteral("Q_Sptj8"), u"gname"));
        // On the chart no row is current: nothing to analyse.
    });
    // Radio buttons with the same parent exclude one another. These two belong to the tab and the
    // three for the lower part to perCustomer, so choosing a mode leaves the choice of lower view
    // alone.
    rbPerClass = new QRadioButton(t(u"按商品分类统计"), tab);
    rbPerCustomer = new QRadioButton(t(u"按客户统计"), tab);
    rbPerCustomer->setChecked(true);
    tab->buttonRow()->insertWidget(tab->buttonRow()->count() - 1, rbPerClass);
    tab->buttonRow()->insertWidget(tab->buttonRow()->count() - 1, rbPerCustomer);
    tab->addDates("tdate31", "tdate32");
    tkh = tab->addKeyEdit(t(u"客户名称："), "tkh");
    auto* pickButton = new QPushButton(QStringLiteral("..."), tab);
    pickButton->setObjectName(QStringLiteral("btnKh"));
    tab->filterRow()->insertWidget(tab->filterRow()->count() - 1, pickButton);
    tsplb3 = tab->addClassEdit("tsplb3", *classPanel);
    tab->addSearchButton("btnSearch3");
    auto* advanced = new QPushButton(t(u"高级查询"), tab);
    advanced->setObjectName(QStringLiteral("btnGjcx3"));
    tab->filterRow()->insertWidget(tab->filterRow()->count() - 1, advanced);
    connect(advanced, &QPushButton::clicked, this, &TF_Spxstj::btnGjcx3Click);

    customerMode = new QStackedWidget(tab);
    auto* perCustomer = new QWidget(customerMode);
    auto* perCustomerLayout = new QVBoxLayout(perCustomer);
    ui::DataGrid* totals = tab->makeGrid(customerTotals(), perCustomer);
    perCustomerLayout->addWidget(totals, 1);
    auto* lowerRow = new QHBoxLayout;
    lowerRow->addWidget(new QLabel(t(u"客户销售商品："), perCustomer));
    customerName = new QLabel(perCustomer);
    lowerRow->addWidget(customerName);
    rbDetail = new QRadioButton(t(u"明细表"), perCustomer);
    rbSummary = new QRadioButton(t(u"汇总表"), perCustomer);
    rbChart = new QRadioButton(t(u"图表"), perCustomer);
    rbDetail->setChecked(true);
    lowerRow->addWidget(rbDetail);
    lowerRow->addWidget(rbSummary);
    lowerRow->addWidget(rbChart);
    lowerRow->addStretch();
    perCustomerLayout->addLayout(lowerRow);
    customerLower = new QStackedWidget(perCustomer);
    customerLower->addWidget(tab->makeGrid(customerDetail(), customerLower));
    customerLower->addWidget(tab->makeGrid(customerPerGoods(), customerLower));
    auto* chartPage = new QWidget(customerLower);
    auto* chartLayout = new QVBoxLayout(chartPage);
    auto* showRow = new QHBoxLayout;
    showRow->addWidget(new QLabel(t(u"显示内容："), chartPage));
    comShow = new QComboBox(chartPage);
    comShow->setObjectName(QStringLiteral("comShow"));
    // The order must match kValues in drawCustomerChart(), which picks the field by the index of
    // this combo.
    comShow->addItems({t(u"销售金额"), t(u"销售数量"), t(u"销售毛利")});
    showRow->addWidget(comShow);
    showRow->addStretch();
    chartLayout->addLayout(showRow);
    chart3 = new StatChart(chartPage);
    chartLayout->addWidget(chart3, 1);
    customerLower->addWidget(chartPage);
    perCustomerLayout->addWidget(customerLower, 1);
    customerMode->addWidget(perCustomer);
    customerMode->addWidget(tab->makeGrid(customerPerClass(), customerMode));
    tab->body()->addWidget(customerMode, 1);

    // Shared by the three radio buttons: turns to the page first, then loads it. When clicked
    // arrives, the button is already checked, so setSubList() sees the new choice.
    const auto lower = [this](int page) {
        customerLower->setCurrentIndex(page);
        if (!ctx.activating)
            ctx.run(this, [this] { setSubList(); });
    };
    connect(rbDetail, &QRadioButton::clicked, this, [lower] { lower(0); });
    connect(rbSummary, &QRadioButton::clicked, this, [lower] { lower(1); });
    connect(rbChart, &QRadioButton::clicked, this, [lower] { lower(2); });
    connect(comShow, &QComboBox::currentIndexChanged, this, [this](int) { drawCustomerChart(); });
    // One handler serves both buttons and asks which is checked. The new mode shows a different
    // statistic, so turning the page must be followed by a search.
    const auto mode = [this] {
        customerMode->setCurrentIndex(rbPerCustomer->isChecked() ? 0 : 1);
        customerTab->runSearch();
    };
    connect(rbPerClass, &QRadioButton::clicked, this, mode);
    connect(rbPerCustomer, &QRadioButton::clicked, this, mode);
    // Same rule as on the supplier tab: a new current customer reloads the lower part while this
    // tab is visible and not being reset.
    connect(&ctx.dm.query(u"Q_Sptj4"), &db::Dataset::currentChanged, this, [this](int) {
        if (!ctx.activating && customerTab->isVisible())
            ctx.run(this, [this] { setSubList(); });
    });
    auto* menu = new QMenu(this);
    menu->addAction(t(u"导出Excel(&E)"), this, [this, totals] { customerTab->exportGrid(totals, t(u"(*.xlsx)|*.xlsx|(*.xls)|*.xls")); });
    connect(totals, &ui::DataGrid::contextMenuRequested, this, [menu](const QPoint& at) { menu->popup(at); });

    // Works on the shared Q_Khxx, whose current row customerFilter() takes as the chosen customer.
    customerPicker = new PartyPicker(ctx.dm.query(u"Q_Khxx"),
                                     {Column{QStringLiteral("kh_sn"), t(u"编号")}, Column{QStringLiteral("kh_name"), t(u"客户名称")},
                                      Column{QStringLiteral("kh_lxr"), t(u"联系人")}, Column{QStringLiteral("kh_tele"), t(u"联系电话")},
                                      Column{QStringLiteral("kh_address"), t(u"联系地址")}},
                                     t(u"查询全部客户"), QStringLiteral("kh_sn"), QStringLiteral("kh_name"),
                                     {QStringLiteral("kh_name"), QStringLiteral("kh_jm")}, tab);
    // As with the suppliers, typing unchecks the box for all customers, narrows the list and opens
    // the picker under the edit.
    connect(tkh, &QLineEdit::textEdited, this, [this](const QString& text) {
        customerPicker->allBox()->setChecked(false);
        customerPicker->filterBy(text.trimmed());
        customerPicker->move(tkh->mapTo(customerTab, QPoint(0, tkh->height())));
        customerPicker->show();
        customerPicker->raise();
    });
    connect(pickButton, &QPushButton::clicked, this, [this] {
        customerPicker->allBox()->setChecked(false);
        customerPicker->filterBy(QString());
        customerPicker->show();
        customerPicker->raise();
    });
    connect(customerPicker, &PartyPicker::picked, this, [this] {
        tkh->setText(customerPicker->currentName());
        customerPicker->hide();
        customerTab->runSearch();
    });
    connect(customerPicker, &PartyPicker::allChosen, this, [this] {
        // customerFilter() compares the box with this exact text to leave the customer out of the
        // filter, so both must stay the same.
        tkh->setText(t(u"全部客户"));
        customerPicker->hide();
        customerTab->runSearch();
    });
    tab->search = [this] { btnSearch3Click(); };
    cxPage1->addTab(tab, t(u"按客户统计"));
}

// Used for the totals, the lower grids and the class sums, so they share dates, class, region and
// type. The party type is a code on this tab, as customerPartyFilter() asks for typeByCode.
SalesFilter TF_Spxstj::customerFilter() const
{
    SalesFilter f;
    f.from = customerTab->dates()->from();
    f.to = customerTab->dates()->to();
    f.classCode = tsplb3->classCode();
    f.boundOperator = boundOperatorOf(ctx.state);
    f.zoneName = filterZoneName;
    f.partyType = filterPartyType;
    // The customer tab keeps its own customer: one picked here does not narrow the goods tab.
    if (tkh->text() != u"全部客户")
        f.customerNo = currentText(ctx.dm, QStringLiteral("Q_Khxx"), u"kh_sn");
    return f;
}

void TF_Spxstj::btnSearch3Click()
{
    // Just the customer mode has a lower part, so setSubList() is not called for the class sums.
    if (rbPerCustomer->isChecked()) {
        customerTab->show(customerTotals(), customerTotalsQuery(customerFilter()));
        setSubList();
    } else {
        customerTab->show(customerPerClass(), customerPerClassQuery(customerFilter()));
    }
}

void TF_Spxstj::setSubList()
{
    // In the customer totals the customer's number is in the field ghs_sn, although the same name
    // means a supplier in Q_Sptj5.
    const QString customer = currentText(ctx.dm, QStringLiteral("Q_Sptj4"), u"ghs_sn");
    customerName->setText(currentText(ctx.dm, QStringLiteral("Q_Sptj4"), u"khname"));
    if (rbDetail->isChecked()) {
        customerTab->show(customerDetail(), customerDetailQuery(customer, customerFilter()));
        return;
    }
    // The chart has no query of its own. It draws the sums per goods from Q_Sptj8, so these are
    // loaded for the summary and the chart alike, and drawing comes after loading.
    customerTab->show(customerPerGoods(), customerPerGoodsQuery(customer, customerFilter()));
    if (rbChart->isChecked())
        drawCustomerChart();
}

void TF_Spxstj::drawCustomerChart()
{
    const db::Dataset& rows = ctx.dm.query(u"Q_Sptj8");
    // comShow can change while another view is shown; then nothing is drawn until the chart is
    // chosen.
    if (!rows.active() || !rbChart->isChecked())
        return;
    static const QString kValues[] = {QStringLiteral("xsje"), QStringLiteral("xssl"), QStringLiteral("xslr")};
    // Maps the combo to a field: index 1, the quantity, gives xssl. An empty selection is -1 and
    // becomes 0, the amount in xsje, which keeps the array access in range.
    const int shown = std::max(0, comShow->currentIndex());
    chart3->drawPie(rows, QStringLiteral("gname"), kValues[shown], comShow->currentText(), true, true);
}

void TF_Spxstj::btnGjcx3Click()
{
    TF_PartyFilter dialog(ctx.dm, ctx.state, customerPartyFilter(), this);
    // The result of the dialog is not tested: region and type are taken over and the search runs
    // however it was closed.
    ctx.exec(dialog);
    filterZoneName = dialog.zoneName();
    filterPartyType = dialog.partyType();
    customerTab->runSearch();
}

// Counterpart of enterSupplierTab(), with the same order: mute, reset, unmute, then load once. The
// mode by customer or by class is left as it was, while the lower part goes back to the lines.
void TF_Spxstj::enterCustomerTab()
{
    ctx.activating = true;
    filterZoneName.clear();
    filterPartyType.clear();
    resetDates(customerTab, ctx.dm.clock().today());
    tsplb3->reset();
    tkh->setText(t(u"全部客户"));
    rbDetail->setChecked(true);
    // setChecked() does not emit clicked, so the page handler does not run and the stack has to be
    // turned by hand to match the button.
    customerLower->setCurrentIndex(0);
    ctx.activating = false;
    ctx.run(this, [this] {
        // Opens the list behind the picker before the search, so that a customer can be picked
        // from it as soon as the tab is loaded.
        common::openCustomerList(ctx.dm, ctx.state, QStringLiteral("0"));
        customerPicker->allBox()->setChecked(false);
        btnSearch3Click();
    });
}

// ---- the window --------------------------------------------------------------------------

void TF_Spxstj::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Events sent by the window system, as on restoring the window, must not reset the filters and
    // search again.
    if (!event->spontaneous())
        FormActivate();
}

// Brings the goods tab to its starting state inside ctx.activate and then runs one search. If
// activate returns false, neither the search nor the rights are applied. The other two tabs get
// their dates and lists when they are entered.
void TF_Spxstj::FormActivate()
{
    ui::applyFormFont(this, ctx.state.formFontSize);
    if (!ctx.activate(this, [this] {
            filterCustomerNo.clear();
            tsplb1->reset();
            tName->clear();
            resetDates(goodsTab, ctx.dm.clock().today());
            classPanel->reopen();
            fillStatWarehouseCombo(comCk, ctx.dm, ctx.state);
            cxPage1->setCurrentIndex(0);
            goodsTab->pages()->setCurrentIndex(0);
            // Setting the button from code emits no clicked signal, so the mode page is turned
            // separately in the next step.
            rbPerCustomer->setChecked(true);
            customerMode->setCurrentIndex(0);
        }))
        return;
    goodsTab->runSearch();
    applyRights();
}

void TF_Spxstj::applyRights()
{
    for (StatisticsTab* tab : {goodsTab, supplierTab, customerTab})
        tab->applyRights();
    // The print buttons are set after the tabs have applied their own rights, so maySalesPrint has
    // the last word on them.
    const bool may = maySalesPrint(columnRights(ctx.state));
    for (QPushButton* b : {btnPrin1, btnPrin2, btnPrin3})
        b->setEnabled(may);
}

bool TF_Spxstj::FormKeyDown(QKeyEvent& key)
{
    // The pickers sit on different tabs and a widget on a hidden page is not visible, so at most
    // one is found here.
    PartyPicker* picker = supplierPicker->isVisible() ? supplierPicker : customerPicker->isVisible() ? customerPicker : nullptr;
    // An open picker gets F5 and Esc before the window does: the first Esc hides the picker, the
    // next one closes the window. F5 emits the picker's own signal and so runs the same handler as
    // a pick by mouse.
    if (picker && (key.key() == Qt::Key_F5 || key.key() == Qt::Key_Escape)) {
        if (key.key() == Qt::Key_F5)
            Q_EMIT picker->picked();
        else
            picker->hide();
        return true;
    }
    if (key.key() == Qt::Key_F2) {
        // The cast relies on cxPage1 holding nothing but StatisticsTab pages, as the three build
        // methods ensure; a page of another type would break it.
        static_cast<StatisticsTab*>(cxPage1->currentWidget())->runSearch();
        return true;
    }
    if (key.key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return false;
}

void TF_Spxstj::done(int result)
{
    // The datasets belong to the data module and outlive the window. A filter left on one, such as
    // the text typed into a picker, would hide rows from the next window that opens it.
    for (const char16_t* name : {u"Q_GClass5", u"Q_Sptj1", u"Q_Sptj2", u"Q_Sptj3", u"Q_Sptj4", u"Q_Sptj5", u"Q_Sptj6",
                                 u"Q_Sptj7", u"Q_Sptj8", u"Q_Ghsxx", u"Q_Khxx", u"Q_GoodsPrice"}) {
        db::Dataset& rows = ctx.dm.query(QString::fromUtf16(name));
        rows.setFilter({});
        rows.close();
    }
    QDialog::done(result);
}

// ---- the single-goods analysis -----------------------------------------------------------

TF_Spxstj_Fx::TF_Spxstj_Fx(db::TF_DataModule& dm, common::RunState& state, const QString& goodsNo, QWidget* parent)
    : QDialog(parent), spmc(new QLabel(this)), pages(new QTabWidget(this)), grid(new ui::DataGrid(this)),
      rbMonth(new QRadioButton(t(u"按月分析"), this)), rbDay(new QRadioButton(t(u"按日分析"), this)),
      days(new ui::DateRangeBar(this)), year1(new QSpinBox(this)), month1(new QSpinBox(this)), year2(new QSpinBox(this)),
      month2(new QSpinBox(this)), btnDayQuery(new QPushButton(t(u"查询"), this)),
      btnMonthQuery(new QPushButton(t(u"查询"), this)), chart(new StatChart(this)), ctx_(dm, state), goodsNo_(goodsNo),
      dayPanel_(new QWidget(this)), monthPanel_(new QWidget(this))
{
    // Lays out the two pages of the analysis: the table at 0, the line chart at 1. The chart page
    // holds one panel for a range of days and one for a range of months, and showDays() and
    // showMonths() see to it that one of them is visible.
    setObjectName(QStringLiteral("TF_Spxstj_Fx"));
    setWindowTitle(t(u"单品分析"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(t(u"商品名称："), this));
    top->addWidget(spmc);
    top->addStretch();
    auto* quit = new QPushButton(t(u"退出"), this);
    quit->setObjectName(QStringLiteral("btnExit"));
    top->addWidget(quit);
    layout->addLayout(top);
    // The column titles tell what the fields carry here, not their names: ts_dj the total of the
    // year, ts_sl that of the month and ts_zje that of the day.
    grid->setDataset(dm.query(u"Q_Tjfx"), {ui::GridColumn{QStringLiteral("ts_note"), t(u"分析项目")},
                                           ui::GridColumn{QStringLiteral("ts_dj"), t(u"全年合计"), false, {}, 2},
                                           ui::GridColumn{QStringLiteral("ts_sl"), t(u"当月合计"), false, {}, 2},
                                           ui::GridColumn{QStringLiteral("ts_zje"), t(u"当日合计"), false, {}, 2}});
    pages->addTab(grid, t(u"表格显示"));
    auto* chartPage = new QWidget(pages);
    auto* chartLayout = new QVBoxLayout(chartPage);
    auto* radios = new QHBoxLayout;
    radios->addWidget(rbMonth);
    radios->addWidget(rbDay);
    radios->addStretch();
    chartLayout->addLayout(radios);
    auto* dayRow = new QHBoxLayout(dayPanel_);
    dayRow->addWidget(new QLabel(t(u"查询日期："), dayPanel_));
    days->setParent(dayPanel_);
    dayRow->addWidget(days);
    btnDayQuery->setParent(dayPanel_);
    btnDayQuery->setObjectName(QStringLiteral("btnDayQuery"));
    dayRow->addWidget(btnDayQuery);
    dayRow->addStretch();
    auto* monthRow = new QHBoxLayout(monthPanel_);
    monthRow->addWidget(new QLabel(t(u"统计月份："), monthPanel_));
    for (QSpinBox* y : {year1, year2})
        y->setRange(1900, 2100);
    // Limiting the boxes to 1 to 12 means monthQuery() can pass their values on without checking
    // them.
    for (QSpinBox* m : {month1, month2})
        m->setRange(1, 12);
    // The boxes were created as children of the dialog, so they are moved to the month panel;
    // hiding the panel then hides them as well.
    const auto add = [&](QWidget* w) {
        w->setParent(monthPanel_);
        monthRow->addWidget(w);
    };
    add(year1);
    monthRow->addWidget(new QLabel(t(u"年"), monthPanel_));
    add(month1);
    monthRow->addWidget(new QLabel(t(u"月"), monthPanel_));
    monthRow->addWidget(new QLabel(t(u"至"), monthPanel_));
    add(year2);
    monthRow->addWidget(new QLabel(t(u"年"), monthPanel_));
    add(month2);
    monthRow->addWidget(new QLabel(t(u"月"), monthPanel_));
    btnMonthQuery->setObjectName(QStringLiteral("btnMonthQuery"));
    add(btnMonthQuery);
    monthRow->addStretch();
    chartLayout->addWidget(dayPanel_);
    chartLayout->addWidget(monthPanel_);
    chartLayout->addWidget(chart, 1);
    pages->addTab(chartPage, t(u"图表显示"));
    layout->addWidget(pages, 1);
    resize(760, 520);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    // Turning to the chart opens it by days, even if months were shown before.
    connect(pages, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 1)
            showDays();
    });
    connect(rbDay, &QRadioButton::clicked, this, &TF_Spxstj_Fx::showDays);
    connect(rbMonth, &QRadioButton::clicked, this, &TF_Spxstj_Fx::showMonths);
    // The query buttons keep the range the user has set, whereas the radio buttons go through
    // showDays() and showMonths(), which put the default range back first.
    connect(btnDayQuery, &QPushButton::clicked, this, [this] { ctx_.run(this, [this] { dayQuery(); }); });
    connect(btnMonthQuery, &QPushButton::clicked, this, [this] { ctx_.run(this, [this] { monthQuery(); }); });
}

void TF_Spxstj_Fx::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormActivate();
}

void TF_Spxstj_Fx::FormActivate()
{
    ui::applyFormFont(this, ctx_.state.formFontSize);
    // Builds the table under the current operator's name. done() clears it with the same name, so
    // the two calls must agree on it.
    ctx_.run(this, [this] {
        buildSingleGoodsAnalysis(ctx_.dm, ctx_.state.curOperatorName, goodsNo_, ctx_.dm.clock().today());
    });
    const QSignalBlocker quiet(pages);
    pages->setCurrentIndex(0);
}

void TF_Spxstj_Fx::showDays()
{
    dayPanel_->show();
    monthPanel_->hide();
    const QDate today = ctx_.dm.clock().today();
    days->openOn(today);
    // Turning to the chart page gets here without a click on the button, so it is checked from
    // code. That emits no clicked signal and does not call this method again.
    rbDay->setChecked(true);
    ctx_.run(this, [this] { dayQuery(); });
}

void TF_Spxstj_Fx::showMonths()
{
    dayPanel_->hide();
    monthPanel_->show();
    // The default range is the whole current year, from month 1 to month 12 of the same year,
    // including months still to come.
    const int year = ctx_.dm.clock().today().year();
    year1->setValue(year);
    year2->setValue(year);
    month1->setValue(1);
    month2->setValue(12);
    ctx_.run(this, [this] { monthQuery(); });
}

void TF_Spxstj_Fx::dayQuery()
{
    // Opening must come first, as the chart draws what is in Q_ChartDpfx1. The date field is
    // gl_kdrq here but kdrq in the monthly dataset.
    openDailySales(ctx_.dm, goodsNo_, days->from(), days->to());
    chart->drawLine(ctx_.dm.query(u"Q_ChartDpfx1"), QStringLiteral("gl_kdrq"), QStringLiteral("sl"), t(u"按日分析"));
}

void TF_Spxstj_Fx::monthQuery()
{
    // The range goes over as four separate numbers, first year and month, then last year and
    // month.
    openMonthlySales(ctx_.dm, goodsNo_, year1->value(), month1->value(), year2->value(), month2->value());
    chart->drawLine(ctx_.dm.query(u"Q_ChartDpfx2"), QStringLiteral("kdrq"), QStringLiteral("sl"), t(u"按月分析"));
}

void TF_Spxstj_Fx::done(int result)
{
    // Removes the rows built for this operator in FormActivate, then closes the datasets. It runs
    // for every way of leaving the dialog that ends in done(), including the exit button.
    ctx_.run(this, [this] { clearSingleGoodsAnalysis(ctx_.dm, ctx_.state.curOperatorName); });
    for (const char16_t* name : {u"Q_Tjfx", u"Q_ChartDpfx1", u"Q_ChartDpfx2"})
        ctx_.dm.query(QString::fromUtf16(name)).close();
    QDialog::done(result);
}

}  // namespace statistics
