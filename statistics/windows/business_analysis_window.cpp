/*
 * Builds a dialog of three pages: a period's key figures in linked sections, a table with chart by
 * day, and the same by month. Each page gives its tab a search function, and the buttons, keys and
 * page changes end in runSearch on that tab. The overview's results stay in overview_, which fills
 * the labels and is printed later, while the other two pages show datasets of the data module that
 * their charts read again. FormActivate sets the starting dates and the warehouse list before the
 * first search, because the search reads both.
 */
#include "statistics/windows/business_analysis_window.h"

#include "common/printing/document_print.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "statistics/sales_statistics.h"
#include "ui/data_grid.h"
#include "ui/form_font.h"
#include "ui/key_preview.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace statistics {

namespace {

// Without a length, fromUtf16 reads up to the terminating zero, so the argument has to be a
// zero-terminated string such as a u"" literal.
QString t(const char16_t* s)
{
    return QString::fromUtf16(s);
}

// The name serves twice: as the object name of the value label and as the key under which
// computeOverview finds that label for a computed text. It therefore has to be unique across the
// sections and match a name in the overview's results.
struct Figure {
    const char16_t* caption;
    const char* name;
};

// A section of the overview: its title, the window its title opens and its figures.
struct Section {
    const char16_t* title;
    const char* window;
    std::vector<Figure> figures;
    bool cost = false;   // shown with the cost right only
};

// Built once, on the first call. The order here is the order on screen, two sections to a row, and
// each window name becomes the link target that openLink receives.
const std::vector<Section>& sections()
{
    static const std::vector<Section> all = {
        {u"采购情况", "TF_Spcgtj",
         {{u"采购单数：", "cgds"}, {u"采购数量：", "cgsl"}, {u"采购金额：", "cgje"}, {u"退货单数：", "cgthds"},
          {u"退货数量：", "cgthsl"}, {u"退货金额：", "cgthje"}, {u"合计 总数量：", "cgzsl"}, {u"总金额：", "cgzje"}}},
        {u"销售情况", "TF_Spxstj",
         {{u"销售单数：", "xsds"}, {u"销售数量：", "xssl"}, {u"销售金额：", "xsje"}, {u"退货单数：", "xsthds"},
          {u"退货数量：", "xsthsl"}, {u"退货金额：", "xsthje"}, {u"合计 总数量：", "xszsl"}, {u"总金额：", "xszje"}}},
        {u"库存调拨情况", "TF_Kcdb", {{u"单据总数：", "djzs"}, {u"调出总量：", "dczl"}, {u"调入总量：", "drzl"}}},
        {u"报损报溢情况", "TF_Bsby",
         {{u"报损单数：", "bsds"}, {u"报损数量：", "bssl"}, {u"报损金额：", "bsje"}, {u"报溢单数：", "byds"},
          {u"报溢数量：", "bysl"}, {u"报溢金额：", "byje"}}},
        {u"库存状况", "TF_Kccx", {{u"库存总量：", "kczl"}, {u"库存总价：", "kczj"}}},
        {u"付款收款情况", "TF_Cwbb",
         {{u"向供货商付款单数：", "ghsds"}, {u"应付供货商：", "yfghs"}, {u"实付供货商：", "sfghs"},
          {u"向客户收款单数：", "khds"}, {u"应收客户：", "yskh"}, {u"实收客户：", "sskh"}}},
        {u"财务分析", "TF_Spxsph", {{u"销售成本：", "xscb"}, {u"销售毛利：", "xslr"}, {u"销售毛利率：", "xsmll"}}, true},
    };
    return all;
}

// Each entry pairs a caption in the chart's content choice with the dataset field it draws.
QList<TableChartPages::Content> dayContents()
{
    return {{t(u"销售金额"), QStringLiteral("xszje")}, {t(u"销售数量"), QStringLiteral("xssl")},
            {t(u"销售毛利"), QStringLiteral("xslr")}};
}

// The captions are those of the day chart, but the sales amount comes from xsje here and from
// xszje there, so the two lists cannot be merged.
QList<TableChartPages::Content> monthContents()
{
    return {{t(u"销售金额"), QStringLiteral("xsje")}, {t(u"销售数量"), QStringLiteral("xssl")},
            {t(u"销售毛利"), QStringLiteral("xslr")}};
}

}  // namespace

// The three tabs exist before the build functions run, since those pick their tab out of the
// array. The page-change signal is connected after the pages are added, so adding them does not
// start a search.
TF_Yyfx::TF_Yyfx(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : QDialog(parent), ctx(dm, state), cxPage(new QTabWidget(this))
{
    setObjectName(QStringLiteral("TF_Yyfx"));
    setWindowTitle(t(u"营业分析"));
    cxPage->setObjectName(QStringLiteral("cxPage"));
    for (int page = 0; page < 3; ++page)
        tabs[size_t(page)] = new StatisticsTab(ctx, cxPage);
    buildOverview();
    buildDays();
    buildMonths();
    // FormActivate also changes the page; the check on ctx.activating keeps such a change from
    // resetting the ranges and searching.
    connect(cxPage, &QTabWidget::currentChanged, this, [this](int page) {
        if (!ctx.activating)
            enterPage(page);
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cxPage);
    resize(1100, 680);
    searchAndCloseKeys(this, [this] { return tabs[size_t(cxPage->currentIndex())]; });
    // F3 belongs to the overview page alone. On the other pages the handler returns false and
    // leaves the key unused.
    new ui::KeyPreview(this, [this](QKeyEvent& key) {
        if (key.key() != Qt::Key_F3 || cxPage->currentIndex() != OverviewPage)
            return false;
        computeToday();
        return true;
    });
}

void TF_Yyfx::buildOverview()
{
    StatisticsTab* tab = tabs[OverviewPage];
    tab->addButton("btn_Exit1", t(u"退出"), [this] { reject(); });
    tab->addButton("btn_Prin1", t(u"打印"), [this] { printOverview(); });
    tab->addDates("tdate1", "tdate2", t(u"统计时间："));
    comCk = tab->addWarehouseCombo("comCk");
    tab->addSearchButton("btnSearch1")->setText(t(u"统计(F2)"));
    auto* today = new QPushButton(t(u"今日统计(F3)"), tab);
    today->setObjectName(QStringLiteral("btnSearch11"));
    today->setAutoDefault(false);
    // Inserting at count() - 1 puts the button before the last item of the row instead of after
    // it.
    tab->filterRow()->insertWidget(tab->filterRow()->count() - 1, today);
    connect(today, &QPushButton::clicked, this, [this] { computeToday(); });
    tab->search = [this] { computeOverview(); };

    // A figure takes two grid columns, caption and value, so figure column 2 lands in grid columns
    // 4 and 5. The value label is entered in figures_ under its name, which is how computeOverview
    // reaches it.
    const auto addFigure = [this](QGridLayout* grid, int row, int column, const QString& caption, const QString& name) {
        auto* label = new QLabel(caption, grid->parentWidget());
        auto* value = new QLabel(grid->parentWidget());
        value->setObjectName(name);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(label, row, column * 2, Qt::AlignRight);
        grid->addWidget(value, row, column * 2 + 1);
        figures_[name] = value;
        return std::pair<QLabel*, QLabel*>{label, value};
    };
    auto* header = new QWidget(tab);
    auto* headerGrid = new QGridLayout(header);
    addFigure(headerGrid, 0, 0, t(u"统计时间："), QStringLiteral("date1"));
    addFigure(headerGrid, 0, 1, t(u"至"), QStringLiteral("date2"));
    addFigure(headerGrid, 0, 2, t(u"当前时间："), QStringLiteral("date3"));
    addFigure(headerGrid, 0, 3, QString(), QStringLiteral("week"));
    tab->body()->addWidget(header);
    auto* columns = new QGridLayout;
    int at = 0;
    for (const Section& s : sections()) {
        auto* box = new QGroupBox(tab);
        auto* grid = new QGridLayout(box);
        // The link target is the window's class name itself; linkActivated passes it on to
        // openLink unchanged.
        auto* title = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>").arg(QLatin1String(s.window), t(s.title)), box);
        title->setObjectName(QStringLiteral("link_") + QLatin1String(s.window));
        title->setTextFormat(Qt::RichText);
        title->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        connect(title, &QLabel::linkActivated, this, &TF_Yyfx::openLink);
        // The title spans six grid columns, the width of three figures with two columns each.
        grid->addWidget(title, 0, 0, 1, 6);
        for (size_t i = 0; i < s.figures.size(); ++i) {
            // Three figures to a row, below the title in row 0. The eighth figure has i = 7, so it
            // goes to row 1 + 7 / 3 = 3 and figure column 7 % 3 = 1.
            const auto [label, value] = addFigure(grid, 1 + int(i / 3), int(i % 3), t(s.figures[i].caption),
                                                  QLatin1String(s.figures[i].name));
            // Caption and value are both remembered, so that FormActivate hides the pair together.
            // The section's title is not in the list and stays visible.
            if (s.cost) {
                costFigures_.push_back(label);
                costFigures_.push_back(value);
            }
        }
        // Two boxes to a row: the fifth section has at = 4 and goes to row 2, column 0.
        columns->addWidget(box, at / 2, at % 2);
        ++at;
    }
    tab->body()->addLayout(columns);
    tab->body()->addStretch(1);
    cxPage->addTab(tab, t(u"综合分析"));
}

// Table and chart share one dataset. The search fills it, and the chart is drawn from it when the
// chart page is opened, when a redraw is asked for, or after a search while the chart is showing.
void TF_Yyfx::buildDays()
{
    StatisticsTab* tab = tabs[DayPage];
    const Statistic& days = dailyAnalysis();
    tab->addButton("btn_Exit2", t(u"退出"), [this] { reject(); });
    tab->addButton("btn_Prin2", t(u"打印"), [this, tab] { tab->print(dailyAnalysis(), periodVariables(tab)); });
    tab->addButton("btn_Export2", t(u"导出"), [this, tab] {
        if (hasRows(ctx.dm, dailyAnalysis()))
            tab->exportGrid(dayPages->grid, exportFileTypes());
    });
    tab->addDates("tdate3", "tdate4");
    tab->addSearchButton("btnSearch2")->setText(t(u"统计(F2)"));
    tab->search = [this] { searchDays(); };
    dayPages = tab->addTableChart(days, t(u"表格显示"), t(u"图表显示"), dayContents(), false);
    tab->addExportMenu(dayPages->grid);
    const auto draw = [this] {
        if (!ctx.activating)
            drawChart(dayPages, dailyAnalysis(), QStringLiteral("gl_kdrq"), t(u"按日分析"));
    };
    connect(dayPages, &TableChartPages::drawAsked, this, draw);
    // Sub-page 1 is the chart. Drawing on entry is needed because a search made while the table is
    // showing leaves the chart alone.
    connect(dayPages, &QTabWidget::currentChanged, this, [draw](int sub) {
        if (sub == 1)
            draw();
    });
    cxPage->addTab(tab, t(u"按日分析"));
}

// Works like the day page, but the period is a range of months, so printing passes the captions of
// the first and last month instead of dates.
void TF_Yyfx::buildMonths()
{
    StatisticsTab* tab = tabs[MonthPage];
    tab->addButton("btn_Exit3", t(u"退出"), [this] { reject(); });
    tab->addButton("btn_Prin3", t(u"打印"), [this, tab] {
        tab->print(monthlyAnalysis(), {{QStringLiteral("date1"), months->firstCaption()},
                                       {QStringLiteral("date2"), months->lastCaption()}});
    });
    tab->addButton("btn_Export3", t(u"导出"), [this, tab] {
        if (hasRows(ctx.dm, monthlyAnalysis()))
            tab->exportGrid(monthPages->grid, exportFileTypes());
    });
    // The rebuild is a callback set from outside. The page searches again only if the callback is
    // set and reports that it ran, so that the table shows the new snapshots.
    btnCxjs = tab->addButton("btn_Cxjs", t(u"库存统计"), [this] {
        if (rebuildMonths && rebuildMonths(months->first(), months->last()))
            tabs[MonthPage]->runSearch();
    });
    months = tab->addMonths();
    tab->addSearchButton("btnSearch3")->setText(t(u"统计(F2)"));
    tab->search = [this] { searchMonths(); };
    monthPages = tab->addTableChart(monthlyAnalysis(), t(u"表格显示"), t(u"图表显示"), monthContents(), false);
    const auto draw = [this] {
        if (!ctx.activating)
            drawChart(monthPages, monthlyAnalysis(), QStringLiteral("js_rq"), t(u"按月分析"));
    };
    connect(monthPages, &TableChartPages::drawAsked, this, draw);
    connect(monthPages, &QTabWidget::currentChanged, this, [draw](int sub) {
        if (sub == 1)
            draw();
    });
    cxPage->addTab(tab, t(u"按月分析"));
}

// Looks the name up with find, so an unknown name gives nullptr and adds no entry to the map.
QLabel* TF_Yyfx::figure(const QString& name) const
{
    const auto it = figures_.find(name);
    return it == figures_.end() ? nullptr : it->second;
}

// Reads the range and warehouse from the page and keeps the whole result in overview_ for
// printing. Texts whose name has no label are skipped on screen but still reach the printout.
void TF_Yyfx::computeOverview()
{
    StatisticsTab* tab = tabs[OverviewPage];
    OverviewRequest r;
    r.from = tab->dates()->from();
    r.to = tab->dates()->to();
    r.warehouse = comboWarehouseCode(comCk);
    r.now = ctx.dm.clock().now();
    overview_ = businessOverview(ctx.dm, ctx.state, r);
    for (const auto& [name, text] : overview_)
        if (QLabel* label = figure(name))
            label->setText(text);
}

// Puts today at both ends of the range and then takes the ordinary search path, so the date boxes
// agree with the figures shown.
void TF_Yyfx::computeToday()
{
    const QDate today = ctx.dm.clock().today();
    tabs[OverviewPage]->dates()->setRange(today, today);
    tabs[OverviewPage]->runSearch();
}

// Redraws the chart only while it is showing; otherwise it is drawn when its page is opened.
void TF_Yyfx::searchDays()
{
    StatisticsTab* tab = tabs[DayPage];
    tab->show(dailyAnalysis(), dailyAnalysisQuery(tab->dates()->from(), tab->dates()->to()));
    if (dayPages->chartShown())
        drawChart(dayPages, dailyAnalysis(), QStringLiteral("gl_kdrq"), t(u"按日分析"));
}

void TF_Yyfx::searchMonths()
{
    tabs[MonthPage]->show(monthlyAnalysis(), monthlyAnalysisQuery(months->first(), months->last(), boundOperatorOf(ctx.state)));
    if (monthPages->chartShown())
        drawChart(monthPages, monthlyAnalysis(), QStringLiteral("js_rq"), t(u"按月分析"));
}

// Runs no query of its own but draws the rows the last search left in the dataset. With no rows
// the chart is cleared, so the bars of an earlier period do not remain.
void TF_Yyfx::drawChart(TableChartPages* pages, const Statistic& statistic, const QString& labelField, const QString& title)
{
    if (!hasRows(ctx.dm, statistic)) {
        pages->chart->clear();
        return;
    }
    pages->chart->drawBars(ctx.dm.query(statistic.dataset), labelField, pages->valueField(), title,
                           pages->content->currentText());
}

// Each entry sets the default range again, so a range chosen earlier is not kept. On 15 March the
// day page runs from 1 March to 15 March and the month page from January to December of that year.
// The overview returns early and keeps its figures.
void TF_Yyfx::enterPage(int page)
{
    const QDate today = ctx.dm.clock().today();
    if (page == DayPage) {
        tabs[DayPage]->dates()->setRange(QDate(today.year(), today.month(), 1), today);
        dayPages->reset();
    } else if (page == MonthPage) {
        months->setRange(today.year(), 1, today.year(), 12);
        monthPages->reset();
    } else {
        return;
    }
    tabs[size_t(page)]->runSearch();
}

// Without the openWindow callback a click does nothing. Only the stock link passes a caption of
// its own; the other sections pass an empty one.
void TF_Yyfx::openLink(const QString& link)
{
    if (!openWindow)
        return;
    // The transfers and the losses open on their documents awaiting approval.
    openWindow(link, link == u"TF_Kccx" ? t(u"库存商品变动查询") : QString(), link == u"TF_Kcdb" || link == u"TF_Bsby");
}

// Prints the texts of the last computation, not the current state of the date boxes. The figures
// travel as named variables, so the dataset handed to the template is an empty one that is never
// opened here.
void TF_Yyfx::printOverview()
{
    std::vector<std::pair<QString, QString>> variables(overview_.begin(), overview_.end());
    variables.emplace_back(QStringLiteral("aName"), ctx.state.curOperatorName);
    db::Dataset none(QStringLiteral("yyfx"), ctx.dm.ADOConn);
    const auto output = ctx.printOutput(this);
    const common::PrintResult result =
        common::printTemplateFile(ctx.dm, QStringLiteral("yyfx.fr3"), QString(), none, variables, *output);
    // A failure without a message ends silently.
    if (!result.ok() && !result.message.isEmpty())
        ui::notice(result.message, this);
}

// Spontaneous show events come from the window system, for example when a minimized window is
// restored. Skipping them keeps the dates and figures the user has on screen.
void TF_Yyfx::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormActivate();
}

void TF_Yyfx::FormActivate()
{
    ui::applyFormFont(this, ctx.state.formFontSize);
    const QDate today = ctx.dm.clock().today();
    if (!ctx.activate(this, [this, &today] {
            // The month page is left out because its period is a month range, which enterPage
            // sets.
            for (StatisticsTab* tab : {tabs[OverviewPage], tabs[DayPage]})
                tab->dates()->setToday(today);
            tabs[OverviewPage]->dates()->setRange(today, today);
            // The list has to be filled before the search below, which reads the warehouse code
            // from the current entry.
            fillStatWarehouseCombo(comCk, ctx.dm, ctx.state);
            if (comCk->count() > 0)
                comCk->setCurrentIndex(0);
            cxPage->setCurrentIndex(OverviewPage);
        }))
        return;
    tabs[OverviewPage]->runSearch();
    for (StatisticsTab* tab : tabs)
        tab->applyRights();
    // Set in both directions on each activation, so a change of the cost right takes effect the
    // next time the window is shown.
    for (QWidget* w : costFigures_)
        w->setVisible(ctx.state.canSeeCostPrice);
}

}  // namespace statistics
