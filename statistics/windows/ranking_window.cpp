/*
 * Ranks sales in two dialogs, one with five tabs for goods and customers and one with three tabs
 * for the till. Each tab is a StatisticsTab of its own, and its number is the index into the
 * arrays of controls as well as the key to its ranking. A search builds a RankingFilter from that
 * tab's controls, shows the query's rows in the grid and redraws the chart if the chart is open.
 * Charts query nothing themselves; they draw what the last search left in the dataset.
 * FormActivate prepares and searches the first tab, and the others get today's dates and a search
 * when they are entered.
 */
#include "statistics/windows/ranking_window.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "statistics/sales_statistics.h"
#include "ui/combo_fill.h"
#include "ui/data_grid.h"
#include "ui/dataset_tree.h"
#include "ui/form_font.h"
#include "ui/list_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace statistics {

namespace {

QString t(const char16_t* s)
{
    return QString::fromUtf16(s);
}

// Pairs each caption in the content combo with the field it plots, so the two must be edited
// together. The caption also becomes the chart's title. The static list is built at the first call
// and lives on, which makes returning a reference possible.
const QList<TableChartPages::Content>& saleContents()
{
    static const QList<TableChartPages::Content> c = {{t(u"销售金额"), QStringLiteral("xsje")},
                                                      {t(u"销售数量"), QStringLiteral("xssl")},
                                                      {t(u"销售毛利"), QStringLiteral("xslr")}};
    return c;
}

// The till's datasets name their value fields differently, so the list for sales cannot be reused;
// this one also offers the margin rate.
const QList<TableChartPages::Content>& tillContents()
{
    static const QList<TableChartPages::Content> c = {{t(u"总销售额"), QStringLiteral("zje")},
                                                      {t(u"销售数量"), QStringLiteral("sl")},
                                                      {t(u"销售毛利"), QStringLiteral("lr")},
                                                      {t(u"销售毛利率"), QStringLiteral("lrl")}};
    return c;
}

// The rankings that page 3's sub-pages show, in their order.
constexpr Ranking kOneGoods[] = {Ranking::CustomerTypes, Ranking::Regions, Ranking::Customers};

// Draws the chosen value field as bars unless pies are chosen. For pies, valuePie picks the style:
// the till's charts pass true, the goods ranking passes false.
void drawChosen(TableChartPages* pages, const db::Dataset& rows, const QString& labelField, bool valuePie)
{
    const QString what = pages->content->currentText();
    if (!pages->piesChosen())
        pages->chart->drawBars(rows, labelField, pages->valueField(), what, what);
    else if (valuePie)
        pages->chart->drawValuePie(rows, labelField, pages->valueField(), what);
    else
        pages->chart->drawPie(rows, labelField, pages->valueField(), what, false, true);
}

}  // namespace

// ---- sales rankings ----------------------------------------------------------------------

TF_Spxsph::TF_Spxsph(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : QDialog(parent), ctx(dm, state), cxPage(new QTabWidget(this))
{
    setObjectName(QStringLiteral("TF_Spxsph"));
    setWindowTitle(t(u"商品销售排行"));
    cxPage->setObjectName(QStringLiteral("cxPage"));
    // One picker serves all five tabs. It belongs to the dialog, not to a tab, and is moved under
    // whichever edit asks for it; btnOkClick then reads the current row of its dataset, Q_Goods6.
    goodsPicker = new PartyPicker(dm.query(u"Q_Goods6"),
                                  {Column{QStringLiteral("g_sn"), t(u"商品编号")}, Column{QStringLiteral("g_name"), t(u"商品名称")},
                                   Column{QStringLiteral("gc_name"), t(u"商品类别")}, Column{QStringLiteral("dw_name"), t(u"单位")},
                                   Column{QStringLiteral("gg_name"), t(u"规格型号")},
                                   Column{QStringLiteral("color_name"), t(u"注册证号")}, Column{QStringLiteral("g_bz"), t(u"备注")}},
                                  t(u"查询全部商品"), QStringLiteral("g_sn"), QStringLiteral("g_name"),
                                  {QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"), QStringLiteral("gg_name")},
                                  this);
    // A goods is always picked: there is no "all" here.
    goodsPicker->allBox()->hide();
    goodsPicker->setObjectName(QStringLiteral("goodsPicker"));
    connect(goodsPicker, &PartyPicker::picked, this, [this] { ctx.run(this, [this] { btnOkClick(); }); });

    // buildTab fills tabs[...] and adds the page to cxPage, so it has to run before that slot is
    // used. The calls must follow the order of the tab constants, because cxPage's current index
    // is used as the tab number.
    comCk = buildTab(GoodsTab, t(u"商品基本排行"), t(u"商品名称："), "comCk");
    cxPage1 = tabs[GoodsTab]->addTableChart(statistics::ranking(Ranking::Goods), t(u"表格显示"), t(u"图表显示"),
                                            saleContents(), true);

    comCk2 = buildTab(ClassTab, t(u"商品分类排行"), t(u"商品名称："), "comCk2");
    auto* split = new QHBoxLayout;
    auto* classBox = new QGroupBox(t(u"商品类别"), tabs[ClassTab]);
    classTree = new ui::DatasetTree(classBox);
    classTree->setObjectName(QStringLiteral("DBTreeView"));
    (new QVBoxLayout(classBox))->addWidget(classTree);
    auto* rankBox = new QGroupBox(t(u"商品排行"), tabs[ClassTab]);
    (new QVBoxLayout(rankBox))->addWidget(tabs[ClassTab]->makeGrid(statistics::ranking(Ranking::ClassGoods), rankBox));
    split->addWidget(classBox, 1);
    split->addWidget(rankBox, 3);
    tabs[ClassTab]->body()->addLayout(split, 1);
    // The key that comes with the signal is not used: filter() reads the class from the current
    // record of Q_GClass5.
    connect(classTree, &ui::DatasetTree::currentKeyChanged, this, [this](qint64) { tabs[ClassTab]->runSearch(); });

    // A null warehouse name builds the tab without a warehouse combo. warehouseOf must return null
    // for the same tabs.
    buildTab(OneGoodsTab, t(u"商品明细排行"), t(u"商品编号名称："), nullptr);
    auto* goodsBox = new QGroupBox(t(u"商品信息"), tabs[OneGoodsTab]);
    auto* goodsForm = new QHBoxLayout(goodsBox);
    // Adds a caption and an empty value label to the box and returns the value label, which
    // btnOkClick fills later.
    const auto goodsLabel = [&](const char16_t* caption, const char* name) {
        auto* value = new QLabel(goodsBox);
        value->setObjectName(QLatin1String(name));
        value->setMinimumWidth(120);
        goodsForm->addWidget(new QLabel(t(caption), goodsBox));
        goodsForm->addWidget(value);
        return value;
    };
    goodsSn = goodsLabel(u"商品编号：", "lblGoodsSn");
    goodsName = goodsLabel(u"商品名称：", "lblGoodsName");
    goodsUnit = goodsLabel(u"单位：", "lblGoodsUnit");
    goodsSpec = goodsLabel(u"规格型号：", "lblGoodsSpec");
    goodsForm->addStretch();
    tabs[OneGoodsTab]->body()->addWidget(goodsBox);
    // These three pages must stay in the order of kOneGoods, since rankingOf uses the sub-page's
    // index to look up the ranking.
    tabs[OneGoodsTab]->addGridPage(t(u"该商品按客户类型排行"), statistics::ranking(Ranking::CustomerTypes));
    tabs[OneGoodsTab]->addGridPage(t(u"该商品按客户地区排行"), statistics::ranking(Ranking::Regions));
    tabs[OneGoodsTab]->addGridPage(t(u"该商品按客户名称排行"), statistics::ranking(Ranking::Customers));

    buildTab(CustomersTab, t(u"商品销售客户排行"), t(u"商品名称："), nullptr);
    cxPage4 = tabs[CustomersTab]->addTableChart(statistics::ranking(Ranking::GoodsCustomers), t(u"表格显示"),
                                                t(u"图表显示"), saleContents(), false);

    comCk5 = buildTab(SlowTab, t(u"滞销商品排行"), t(u"商品名称："), "comCk5");
    tabs[SlowTab]->body()->addWidget(tabs[SlowTab]->makeGrid(statistics::ranking(Ranking::SlowMovers), tabs[SlowTab]), 1);

    connect(cxPage1, &TableChartPages::drawAsked, this, [this] { setTab1Chart(); });
    // Page 1 is the chart. Opening it calls chooseFirst before drawing, whereas the customers'
    // chart below leaves the chosen content alone.
    connect(cxPage1, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 1) {
            cxPage1->chooseFirst();
            setTab1Chart();
        }
    });
    connect(cxPage4, &TableChartPages::drawAsked, this, [this] { setTab4Chart(); });
    connect(cxPage4, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 1)
            setTab4Chart();
    });
    // Connected after the tabs are built, because adding the first page to an empty QTabWidget
    // already emits currentChanged. The guard keeps the tab change made by FormActivate from
    // starting a search of its own.
    connect(cxPage, &QTabWidget::currentChanged, this, [this](int tab) {
        if (!ctx.activating)
            enterTab(tab);
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cxPage);
    resize(1280, 700);
    // The lambda is evaluated at each use, so the keys act on the tab that is in front at that
    // moment.
    searchAndCloseKeys(this, [this] { return tabs[cxPage->currentIndex()]; }, {goodsPicker});
}

// Builds the parts the five tabs have in common and returns the warehouse combo, or null if no
// name was given for one. The lambdas copy the tab number, since they run long after this call has
// ended.
QComboBox* TF_Spxsph::buildTab(int tab, const QString& caption, const QString& goodsLabel, const char* warehouseName)
{
    auto* page = new StatisticsTab(ctx, cxPage);
    tabs[tab] = page;
    const QString n = QString::number(tab + 1);
    // The first tab's names have no number and the others count from 2: btn_Export, btn_Export2 up
    // to btn_Export5. tName and btnGoodsSele are numbered from 1 instead. The result is a
    // temporary, so constData() is valid just until the end of the statement it is used in.
    const auto name = [&n](const char* stem) { return (QLatin1String(stem) + (n == u"1" ? QString() : n)).toLatin1(); };
    page->addButton(name("btn_Export").constData(), t(u"导出"), [this, tab] {
        // rankingOf is asked at the click, so on the tab for a single goods the sub-page then open
        // is exported.
        tabs[tab]->exportGrid(tabs[tab]->gridOf(statistics::ranking(rankingOf(tab))), exportFileTypes());
    });
    btnPrin[tab] = page->addButton(name("btn_Prin").constData(), t(u"打印"), [this, tab] { print(tab); });
    page->addButton(name("btn_Exit").constData(), t(u"退出"), [this] { reject(); });
    page->addDates(name("tdate1").constData(), name("tdate2").constData());
    tName[tab] = page->addKeyEdit(goodsLabel, (QStringLiteral("tName") + QString::number(tab + 1)).toLatin1().constData());
    auto* pick = new QPushButton(QStringLiteral("..."), page);
    pick->setObjectName(QStringLiteral("btnGoodsSele") + QString::number(tab + 1));
    // Push buttons in a QDialog are auto-default, so without this the Enter key could press the
    // button and open the picker.
    pick->setAutoDefault(false);
    pick->setMaximumWidth(32);
    page->filterRow()->insertWidget(page->filterRow()->count() - 1, pick);
    QComboBox* warehouse = warehouseName ? page->addWarehouseCombo(warehouseName) : nullptr;
    page->addSearchButton(name("btnSearch").constData());
    page->search = [this, tab] { btnSearchClick(tab); };
    ui::SearchEdit* edit = tName[tab];
    const auto showPicker = [this, edit] {
        // The point under the edit is converted to the dialog's coordinates because the picker is
        // the dialog's child. An edit 24 high at (300, 40) puts it at (300, 64). raise() is needed
        // to bring it above the tabs.
        goodsPicker->move(edit->mapTo(this, QPoint(0, edit->height())));
        goodsPicker->show();
        goodsPicker->raise();
    };
    // textEdited reports typing but not setText or clear, so taking over a picked name or entering
    // a tab does not make the list pop up again.
    connect(edit, &QLineEdit::textEdited, this, [this, showPicker](const QString& text) {
        goodsPicker->filterBy(text.trimmed());
        showPicker();
    });
    connect(pick, &QPushButton::clicked, this, showPicker);
    cxPage->addTab(page, caption);
    return warehouse;
}

// Finds the ranking for a tab. The tab for a single goods has three, picked by its sub-page: index
// 2 gives Customers. An index of -1, which QTabWidget reports when it has no page, is raised to 0.
Ranking TF_Spxsph::rankingOf(int tab) const
{
    switch (tab) {
    case GoodsTab: return Ranking::Goods;
    case ClassTab: return Ranking::ClassGoods;
    case OneGoodsTab: return kOneGoods[std::max(0, tabs[OneGoodsTab]->pages()->currentIndex())];
    case CustomersTab: return Ranking::GoodsCustomers;
    default: return Ranking::SlowMovers;
    }
}

// Gives null for the two tabs that were built without a warehouse combo, so callers have to test
// the result.
QComboBox* TF_Spxsph::warehouseOf(int tab) const
{
    return tab == GoodsTab ? comCk : tab == ClassTab ? comCk2 : tab == SlowTab ? comCk5 : nullptr;
}

RankingFilter TF_Spxsph::filter(int tab) const
{
    RankingFilter f;
    f.from = tabs[tab]->dates()->from();
    f.to = tabs[tab]->dates()->to();
    f.goodsText = tName[tab]->text();
    const QComboBox* warehouse = warehouseOf(tab);
    // A tab narrows by warehouse or by operator, not by both: where there is a combo,
    // boundOperator keeps its default value.
    if (warehouse)
        f.warehouseCode = comboWarehouseCode(warehouse);
    else
        f.boundOperator = boundOperatorOf(ctx.state);
    if (tab == ClassTab)
        f.classCode = currentValue(ctx.dm, QStringLiteral("Q_GClass5"), u"gc_sn");
    return f;
}

void TF_Spxsph::btnSearchClick(int tab)
{
    // This tab ranks the buyers of one goods, so without a goods there is nothing to ask for.
    // Blank text, spaces included, empties the four labels and runs no query.
    if (tab == OneGoodsTab && tName[tab]->text().trimmed().isEmpty()) {
        for (QLabel* label : {goodsSn, goodsName, goodsUnit, goodsSpec})
            label->clear();
        return;
    }
    const Ranking r = rankingOf(tab);
    tabs[tab]->show(statistics::ranking(r), rankingQuery(r, filter(tab)));
    // The chart reads the dataset that show has just refilled, so it is redrawn afterwards, and
    // only while it is open. Opening it later draws it through currentChanged.
    if (tab == GoodsTab && cxPage1->chartShown())
        setTab1Chart();
    if (tab == CustomersTab && cxPage4->chartShown())
        setTab4Chart();
}

// Takes over the picker's current goods for the tab in front. It runs after a pick and also when
// enterTab opens the tab for a single goods, where hiding the picker has no effect if it is not
// showing.
void TF_Spxsph::btnOkClick()
{
    goodsPicker->hide();
    const int tab = cxPage->currentIndex();
    if (tab == OneGoodsTab) {
        goodsSn->setText(currentValue(ctx.dm, QStringLiteral("Q_Goods6"), u"g_sn"));
        goodsName->setText(currentValue(ctx.dm, QStringLiteral("Q_Goods6"), u"g_name"));
        goodsUnit->setText(currentValue(ctx.dm, QStringLiteral("Q_Goods6"), u"dw_name"));
        goodsSpec->setText(currentValue(ctx.dm, QStringLiteral("Q_Goods6"), u"gg_name"));
    }
    // The name must be in the edit before the search, because filter() reads it from there.
    // setText starts nothing by itself, hence the direct call.
    tName[tab]->setText(goodsPicker->currentName());
    btnSearchClick(tab);
}

// Does nothing while Q_Xsph1 is closed, so a request to draw that comes before the first search is
// harmless.
void TF_Spxsph::setTab1Chart()
{
    const db::Dataset& rows = ctx.dm.query(u"Q_Xsph1");
    if (rows.active())
        drawChosen(cxPage1, rows, QStringLiteral("g_name"), false);
}

// Goes past drawChosen, so the choice between bars and pies is not consulted. The label field here
// is gname, not g_name as in the goods ranking.
void TF_Spxsph::setTab4Chart()
{
    // Always a pie.
    const db::Dataset& rows = ctx.dm.query(u"Q_Xsph6");
    const QString what = cxPage4->content->currentText();
    if (rows.active())
        cxPage4->chart->drawPie(rows, QStringLiteral("gname"), cxPage4->valueField(), what, false, true);
}

// Gives a tab a fresh start each time it comes to the front: today's dates, no old text, a new
// search. The goods tab is left out and keeps its filter and rows, as FormActivate has prepared
// it.
void TF_Spxsph::enterTab(int tab)
{
    if (tab == GoodsTab)
        return;
    tabs[tab]->dates()->openOn(ctx.dm.clock().today());
    if (tab == OneGoodsTab) {
        {
            // Blocks the tab widget's own signal while it goes back to the first sub-page, so
            // nobody reacts to the change; the page still switches, because the inner tab bar is
            // not blocked. The braces end the block before the search starts.
            const QSignalBlocker quiet(tabs[tab]->pages());
            tabs[tab]->pages()->setCurrentIndex(0);
        }
        // Uses the current row of the goods list, so the tab opens with a goods filled in and its
        // ranking searched.
        ctx.run(this, [this] { btnOkClick(); });
        return;
    }
    tName[tab]->clear();
    if (tab == CustomersTab)
        cxPage4->reset();
    tabs[tab]->runSearch();
}

// Collects the named values for the printout. The period is common to the tabs, ckName is added
// where there is a warehouse combo, and the four goods fields come from the labels on the tab for
// a single goods.
void TF_Spxsph::print(int tab)
{
    std::vector<std::pair<QString, QString>> vars = periodVariables(tabs[tab]);
    const QComboBox* warehouse = warehouseOf(tab);
    if (warehouse)
        vars.emplace_back(QStringLiteral("ckName"), warehouse->currentText());
    const Ranking r = rankingOf(tab);
    if (tab == OneGoodsTab) {
        vars.emplace_back(QStringLiteral("gSn"), goodsSn->text());
        vars.emplace_back(QStringLiteral("gName"), goodsName->text());
        vars.emplace_back(QStringLiteral("dwName"), goodsUnit->text());
        vars.emplace_back(QStringLiteral("ggName"), goodsSpec->text());
        // Title and column heading are passed for two of the three rankings. With Regions open,
        // types is false and both take the region wording; with Customers open neither variable is
        // set.
        if (r != Ranking::Customers) {
            const bool types = r == Ranking::CustomerTypes;
            vars.emplace_back(QStringLiteral("title"), types ? t(u"按客户类型统计") : t(u"按所属地区统计"));
            vars.emplace_back(QStringLiteral("Lanmu"), types ? t(u"客户类型") : t(u"所属地区"));
        }
    }
    tabs[tab]->print(statistics::ranking(r), vars, StatisticsTab::EmptyPrint::Captions);
}

void TF_Spxsph::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormActivate();
}

// Prepares the window for a new showing. Lists and combos are refilled inside ctx.activate, and
// the search and the rights follow only if that succeeds. Of the five tabs just the first is
// searched here.
void TF_Spxsph::FormActivate()
{
    ui::applyFormFont(this, ctx.state.formFontSize);
    if (!ctx.activate(this, [this] {
            goodsPicker->hide();
            tabs[GoodsTab]->dates()->openOn(ctx.dm.clock().today());
            for (QComboBox* combo : {comCk, comCk2, comCk5})
                fillStatWarehouseCombo(combo, ctx.dm, ctx.state);
            tName[GoodsTab]->clear();
            const Query goods = rankingGoodsListQuery();
            // done closes the goods list, so it is opened again for each showing. It has to be
            // there before enterTab or a pick reads its current row.
            ctx.dm.openQuery(ctx.dm.query(u"Q_Goods6"), goods.sql, goods.params);
            ui::reopenClassTree(ctx.dm, *classTree);
            cxPage->setCurrentIndex(GoodsTab);
            cxPage1->reset();
            cxPage4->reset();
        }))
        return;
    tabs[GoodsTab]->runSearch();
    for (StatisticsTab* tab : tabs)
        tab->applyRights();
    const bool may = maySalesPrint(columnRights(ctx.state));
    // Runs after applyRights to add the sales printing right. The loop stops before SlowTab, whose
    // print button stays as applyRights left it.
    for (int tab = GoodsTab; tab < SlowTab; ++tab)
        btnPrin[tab]->setEnabled(may);
}

void TF_Spxsph::done(int result)
{
    // The goods list is the data module's: a key typed and not picked ends with the window.
    ctx.dm.query(u"Q_Goods6").setFilter({});
    // Lists the datasets of all seven rankings, whether or not their tabs were entered. Q_GClass5
    // is also closed by the purchase window for goods, so the two share it.
    closeDatasets(ctx.dm, {u"Q_Goods6", u"Q_GClass5", u"Q_Xsph1", u"Q_Xsph2", u"Q_Xsph3", u"Q_Xsph4", u"Q_Xsph5",
                           u"Q_Xsph6", u"Q_Xsph7"});
    QDialog::done(result);
}

// ---- the till's rankings -----------------------------------------------------------------

TF_Posxs_Ph::TF_Posxs_Ph(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : QDialog(parent), ctx(dm, state), cxPage(new QTabWidget(this)), classPanel(new ClassPanel(dm, this))
{
    setObjectName(QStringLiteral("TF_Posxs_Ph"));
    setWindowTitle(t(u"POS 销售排行"));
    cxPage->setObjectName(QStringLiteral("cxPage"));
    const char16_t* captions[] = {u"商品销售排行", u"收银员销售排行", u"商品类别销售排行"};
    // The loop number is at once the page index, the TillRanking value and the index into
    // captions, the label fields in setChartValue and the member arrays. A changed order has to be
    // made in all of them.
    for (int tab = 0; tab < 3; ++tab) {
        auto* page = new StatisticsTab(ctx, cxPage);
        tabs[tab] = page;
        const QString n = tab == 0 ? QString() : QString::number(tab + 1);
        const auto name = [&n](const char* stem) { return (QLatin1String(stem) + n).toLatin1(); };
        // The lambdas below keep this reference after the loop has ended, so tillRanking must
        // return an object that outlives the window.
        const Statistic& statistic = tillRanking(TillRanking(tab));
        page->addButton(name("btn_Export").constData(), t(u"导出"), [this, tab, &statistic] {
            // Export is skipped when the ranking has no rows; printing makes no such test here.
            if (hasRows(ctx.dm, statistic))
                tabs[tab]->exportGrid(pages[tab]->grid, exportFileTypes());
        });
        btnPrin[tab] = page->addButton(name("btn_Prin").constData(), t(u"打印"),
                                       [this, tab, &statistic] { tabs[tab]->print(statistic, periodVariables(tabs[tab])); });
        page->addButton(name("btn_Exit").constData(), t(u"退出"), [this] { reject(); });
        page->addDates(name("tdate1").constData(), name("tdate2").constData(), t(u"查询时间："))->endLastMonthYesterday();
        // Besides the dates each tab has one filter control of its own: a goods key, a cashier or
        // a class. filter() reads the same three by tab number.
        if (tab == 0) {
            tKey = page->addKeyEdit(t(u"商品名称："), "tKey");
        } else if (tab == 1) {
            comAdmin = new QComboBox(page);
            comAdmin->setObjectName(QStringLiteral("comAdmin"));
            page->filterRow()->insertWidget(page->filterRow()->count() - 1, new QLabel(t(u"收银员名称："), page));
            page->filterRow()->insertWidget(page->filterRow()->count() - 1, comAdmin);
        } else {
            tsplb = page->addClassEdit("tsplb", *classPanel, t(u"类别名称："));
        }
        page->addSearchButton(name("btnSearch").constData());
        page->search = [this, tab] { btnSearchClick(tab); };
        pages[tab] = page->addTableChart(statistic, t(u"表格显示"), t(u"图形显示"), tillContents(), true);
        // Resetting the pages in FormActivate may ask for a drawing. The guard, here and in the
        // next handler, holds it back until the new search has run.
        connect(pages[tab], &TableChartPages::drawAsked, this, [this, tab] {
            if (!ctx.activating)
                setChartValue(tab);
        });
        connect(pages[tab], &QTabWidget::currentChanged, this, [this, tab](int sub) {
            if (sub == 1 && !ctx.activating)
                setChartValue(tab);
        });
        cxPage->addTab(page, t(captions[tab]));
    }
    // Tab 0 keeps its rows when the user returns to it. The others go back to today's dates and
    // are searched again, but their chosen cashier or class stays.
    connect(cxPage, &QTabWidget::currentChanged, this, [this](int tab) {
        if (ctx.activating || tab == 0)
            return;
        tabs[tab]->dates()->openOn(ctx.dm.clock().today());
        pages[tab]->reset();
        tabs[tab]->runSearch();
    });
    auto* note = new QLabel(t(u"说明：查询显示的总金额不包括优惠金额"), this);
    note->setObjectName(QStringLiteral("noteLabel"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cxPage, 1);
    layout->addWidget(note);
    resize(1100, 680);
    searchAndCloseKeys(this, [this] { return tabs[cxPage->currentIndex()]; });
}

// The operator limit applies on all three tabs, and each adds just its own control, so a class
// chosen on the third does not narrow the first.
RankingFilter TF_Posxs_Ph::filter(int tab) const
{
    RankingFilter f;
    f.from = tabs[tab]->dates()->from();
    f.to = tabs[tab]->dates()->to();
    f.boundOperator = boundOperatorOf(ctx.state);
    if (tab == 0)
        f.goodsText = tKey->text();
    // The index is tested first, because with nothing selected there is no code to look up. An
    // entry with code -1 leaves cashier empty; otherwise the name shown is passed, not the code.
    if (tab == 1 && comAdmin->currentIndex() >= 0 && ui::getComboCode(comAdmin, comAdmin->currentIndex()) != u"-1")
        f.cashier = comAdmin->currentText();
    if (tab == 2)
        f.classCode = tsplb->classCode();
    return f;
}

void TF_Posxs_Ph::btnSearchClick(int tab)
{
    const TillRanking r = TillRanking(tab);
    tabs[tab]->show(tillRanking(r), tillRankingQuery(r, filter(tab)));
    if (pages[tab]->chartShown())
        setChartValue(tab);
}

// Draws the ranking of one tab from the dataset its statistic names, with the label field picked
// by tab number: gname for 0, a_name for 1, gcname for 2.
void TF_Posxs_Ph::setChartValue(int tab)
{
    static const char* const labels[] = {"gname", "a_name", "gcname"};
    const Statistic& statistic = tillRanking(TillRanking(tab));
    // Nothing is drawn for an empty grid.
    if (!hasRows(ctx.dm, statistic)) {
        // Clearing matters here, since returning alone would leave the chart of an earlier search
        // beside an empty grid.
        pages[tab]->chart->clear();
        return;
    }
    drawChosen(pages[tab], ctx.dm.query(statistic.dataset), QLatin1String(labels[tab]), true);
}

void TF_Posxs_Ph::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormActivate();
}

// Works like the sales window: reset inside ctx.activate, then search the first tab, then set the
// rights.
void TF_Posxs_Ph::FormActivate()
{
    ui::applyFormFont(this, ctx.state.formFontSize);
    if (!ctx.activate(this, [this] {
            classPanel->hide();
            tabs[0]->dates()->openOn(ctx.dm.clock().today());
            // No signal of this combo is connected, so filling it and choosing the first entry
            // starts no search, unlike the staff combo of the salesman window.
            ui::fillOperatorCombo(comAdmin, ctx.dm, ctx.state, t(u"所有收银员"));
            if (comAdmin->count() > 0)
                comAdmin->setCurrentIndex(0);
            cxPage->setCurrentIndex(0);
            for (TableChartPages* p : pages)
                p->reset();
            tKey->clear();
            tsplb->reset();
            classPanel->reopen();
        }))
        return;
    tabs[0]->runSearch();
    for (StatisticsTab* tab : tabs)
        tab->applyRights();
    const bool may = maySalesPrint(columnRights(ctx.state));
    // All three tabs share one printing right, set after applyRights so that it decides.
    for (QPushButton* b : btnPrin)
        b->setEnabled(may);
}

void TF_Posxs_Ph::done(int result)
{
    // Closing the three rankings here means that each showing starts from a new search.
    closeDatasets(ctx.dm, {u"Q_Posxsph1", u"Q_Posxsph2", u"Q_Posxsph3"});
    QDialog::done(result);
}

}  // namespace statistics
