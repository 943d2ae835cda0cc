/*
 * Runs a dialog of four report tabs, each fed by datasets taken from the data module. Showing the
 * window, or entering a tab after the first, starts a search that opens its SQL inside run(),
 * where errors become a message, and then shows the rows in a grid or chart. On the first two tabs
 * a change of the current row reloads the grid below. The operating statement, the balance sheet
 * and the pies write computed lines under the operator's name and read them back, and done()
 * clears the operator's scratch rows. opening_ keeps the ledger quiet while FormActivate() resets
 * the controls.
 */
#include "finance/windows/statements_window.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "db/schema/all_tables.h"
#include "finance/windows/list_parts.h"
#include "report/windows/printer_output.h"
#include "ui/data_grid.h"
#include "ui/form_font.h"
#include "ui/grid_export.h"
#include "ui/key_preview.h"
#include "ui/list_page.h"
#include "ui/messages.h"
#include "ui/statistics/statistics_view.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace finance {

namespace {

using namespace list_parts;

// Indexed by int(Chart), so the order must follow the enum: Income 0, Expense 1, Profit 2,
// MonthlyExpense 3. The tree on the chart page is filled from the same array, which lets a clicked
// item's position be cast back to Chart.
const QString kChartNames[] = {QStringLiteral("收入类饼图"), QStringLiteral("支出类饼图"), QStringLiteral("按月的利润图"),
                               QStringLiteral("按月的费用图")};

// Stacks the widgets without margins. Adding them to the layout makes w their parent, whatever
// parent they were created with, so w also deletes them.
QWidget* vertical(QWidget* parent, std::initializer_list<QWidget*> widgets)
{
    auto* w = new QWidget(parent);
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* x : widgets)
        layout->addWidget(x);
    return w;
}

// Push buttons inside a QDialog are auto-default unless told otherwise, and Enter in an edit could
// then click one of them. Turning that off leaves Enter to the field itself, such as the party
// search.
QPushButton* plainButton(const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    return b;
}

// The range also clamps setValue(), so the months handed to the chart query stay within 1 to 12
// and the years within 1900 to 2100.
QSpinBox* spin(int low, int high, QWidget* parent)
{
    auto* s = new QSpinBox(parent);
    s->setRange(low, high);
    return s;
}

}  // namespace

// The dataset members are references handed out by dm.query(), so dm has to outlive the window.
// The order in which the pages are built fixes the tab numbers 0 to 3 that pageEntered(),
// exportPage(), printPage() and FormKeyDown() rely on.
TF_Cwbb::TF_Cwbb(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : QDialog(parent),
      pages(new QTabWidget(this)),
      partyPage(new ui::ListPage(this)),
      ledgerPage(new ui::ListPage(this)),
      ledgerLabel(new QLabel(QStringLiteral("应收应付明细："), this)),
      comFilter(new QComboBox(this)),
      statementPage(new ui::ListPage(this)),
      detailGrid(new ui::DataGrid(this)),
      dateDay(new QDateEdit(this)),
      dayLabel(new QLabel(this)),
      sheetGrid(new ui::DataGrid(this)),
      chartTree(new QTreeWidget(this)),
      chartStack(new QStackedWidget(this)),
      pieChart(new statistics::StatChart(this)),
      monthChart(new statistics::StatChart(this)),
      year1(spin(1900, 2100, this)),
      month1(spin(1, 12, this)),
      year2(spin(1900, 2100, this)),
      month2(spin(1, 12, this)),
      rbBars(new QRadioButton(QStringLiteral("柱状图形"), this)),
      rbLine(new QRadioButton(QStringLiteral("曲线图形"), this)),
      dm_(dm),
      state_(state),
      parties_(dm.query(u"Q_Cwbb1")),
      ledger_(dm.query(u"Q_Cwbb2")),
      statement_(dm.query(u"Q_Cwbb3")),
      details_(dm.query(u"Q_Cwbb4")),
      sheet_(dm.query(u"Q_Cwbb5")),
      pie_(dm.query(u"Q_ChartCwbb")),
      monthly_(dm.query(u"Q_ChartCwbb2"))
{
    setObjectName(QStringLiteral("TF_Cwbb"));
    setWindowTitle(QStringLiteral("财务报表管理"));
    // Printing goes to a preview unless another function is assigned. It is called anew for each
    // print, so no output object is kept between two jobs.
    printOutput = [](QWidget* p) { return std::make_unique<report::PreviewOutput>(p); };

    auto* top = new QHBoxLayout;
    for (const auto& [name, caption, slot] :
         std::initializer_list<std::tuple<const char*, const char16_t*, void (TF_Cwbb::*)()>>{
             {"btnExport", u"导出", &TF_Cwbb::exportPage}, {"btnPrint", u"打印", &TF_Cwbb::printPage}}) {
        QPushButton* b = plainButton(QString::fromUtf16(caption), this);
        b->setObjectName(QLatin1String(name));
        connect(b, &QPushButton::clicked, this, slot);
        top->addWidget(b);
    }
    QPushButton* exit = plainButton(QStringLiteral("退出"), this);
    exit->setObjectName(QStringLiteral("btnExit"));
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    top->addWidget(exit);
    top->addStretch(1);

    buildPartyPage();
    buildStatementPage();
    buildSheetPage();
    buildChartPage();
    // Connected after the pages exist: adding the first tab to an empty QTabWidget emits
    // currentChanged, which would otherwise run pageEntered() during construction.
    connect(pages, &QTabWidget::currentChanged, this, &TF_Cwbb::pageEntered);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(pages, 1);
    resize(1100, 680);
    new ui::KeyPreview(this, [this](QKeyEvent& key) { return FormKeyDown(key); });
}

TF_Cwbb::~TF_Cwbb() = default;

void TF_Cwbb::buildPartyPage()
{
    partyPage->searchLabel()->setText(QStringLiteral("输入单位相关信息进行查找："));
    partyPage->searchButton()->setText(QStringLiteral("查询"));
    partyPage->searchButton()->setAutoDefault(false);
    connect(partyPage->searchButton(), &QPushButton::clicked, this, &TF_Cwbb::searchParties);
    connect(partyPage->searchEdit(), &QLineEdit::returnPressed, this, &TF_Cwbb::searchParties);
    partyPage->grid()->setDataset(parties_, {col("dwname", u"往来单位"), col("dwlx", u"单位类型"),
                                             col("ysje", u"我方应收金额", true), col("yfje", u"我方应付金额", true)});
    // While FormActivate() resets the window, row changes are ignored; the search that ends the
    // reset loads the ledger itself.
    connect(&parties_, &db::Dataset::currentChanged, this, [this](int) {
        if (!opening_)
            showLedger();
    });

    ledgerPage->dateRange()->show();
    ledgerPage->searchLabel()->setText(QStringLiteral("单据过滤："));
    ledgerPage->searchEdit()->hide();
    // Filled before the signal is connected, since the first entry moves the index from -1 to 0
    // and would trigger showLedger(). The position is later cast to PartyDocuments, so the order
    // of the entries has to match that enum.
    comFilter->addItems({QStringLiteral("所有单据"), QStringLiteral("仅欠款单据"), QStringLiteral("不欠款的单据")});
    ledgerPage->searchRow()->insertWidget(1, comFilter);
    ledgerPage->searchButton()->setText(QStringLiteral("查询"));
    ledgerPage->searchButton()->setAutoDefault(false);
    QPushButton* printLines = plainButton(QStringLiteral("打印明细"), this);
    printLines->setObjectName(QStringLiteral("btnPrintLedger"));
    ledgerPage->searchRow()->addWidget(printLines);
    ledgerPage->buttonRow()->insertWidget(0, ledgerLabel);
    connect(ledgerPage->searchButton(), &QPushButton::clicked, this, &TF_Cwbb::showLedger);
    connect(printLines, &QPushButton::clicked, this, &TF_Cwbb::printLedger);
    connect(comFilter, &QComboBox::currentIndexChanged, this, [this] {
        if (!opening_)
            showLedger();
    });
    // The party query takes no dates. A new period matters to the ledger only, which
    // searchParties() reloads as its last step.
    connect(ledgerPage->dateRange(), &ui::DateRangeBar::rangeChosen, this, [this] {
        searchParties();
    });
    ledgerPage->grid()->setDataset(
        ledger_, {col("rq", u"日期"), col("djh", u"单据号"), col("zflx", u"内容摘要"), col("yfje", u"应付金额", true),
                  col("sfje", u"实付金额", true), col("wfje", u"欠款金额", true, true), col("a_name", u"操作员"),
                  col("u_name", u"经办人"), col("dnote", u"备注")});

    auto* split = new QSplitter(Qt::Vertical, this);
    auto* upper = vertical(split, {new QLabel(QStringLiteral("应收应付汇总表"), this), partyPage});
    split->addWidget(upper);
    split->addWidget(ledgerPage);
    pages->addTab(split, QStringLiteral("应收应付表"));
}

void TF_Cwbb::buildStatementPage()
{
    statementPage->dateRange()->show();
    statementPage->searchLabel()->hide();
    statementPage->searchEdit()->hide();
    statementPage->searchButton()->setText(QStringLiteral("查询(F2)"));
    statementPage->searchButton()->setAutoDefault(false);
    connect(statementPage->searchButton(), &QPushButton::clicked, this, &TF_Cwbb::searchStatement);
    connect(statementPage->dateRange(), &ui::DateRangeBar::rangeChosen, this, &TF_Cwbb::searchStatement);
    statementPage->grid()->setDataset(statement_, {col("ts_note", u"科目名称"), col("ts_dj", u"发生金额", true),
                                                   col("ts_zje", u"累计金额", true), col("g_sn", u"g_sn", false, true)});
    // A change of the current line asks for its detail rows; showDetails() itself deals with an
    // empty statement and with group lines.
    connect(&statement_, &db::Dataset::currentChanged, this, [this](int) { showDetails(); });
    detailGrid->setDataset(details_, {col("rq", u"日期"), col("lx", u"说明"), col("je", u"金额", true),
                                      col("gl_djh", u"单据号"), col("u_name", u"经办人"), col("dnote", u"备注")});
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(vertical(split, {new QLabel(QStringLiteral("经营情况汇总表"), this), statementPage}));
    split->addWidget(vertical(split, {new QLabel(QStringLiteral("经营情况明细表"), this), detailGrid}));
    pages->addTab(split, QStringLiteral("经营情况表"));
}

// The date edit is not connected to a query: a newly entered day takes effect with the button or
// F2, and pageEntered() has to search by itself after setting the date.
void TF_Cwbb::buildSheetPage()
{
    auto* page = new QWidget(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("资产负债日："), page));
    row->addWidget(dayLabel);
    dateDay->setCalendarPopup(true);
    dateDay->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    row->addWidget(dateDay);
    QPushButton* search = plainButton(QStringLiteral("查询(F2)"), page);
    search->setObjectName(QStringLiteral("btnSearchSheet"));
    connect(search, &QPushButton::clicked, this, &TF_Cwbb::searchSheet);
    row->addWidget(search);
    row->addStretch(1);
    sheetGrid->setDataset(sheet_, {col("ts_note", u"科目名称"), col("ts_zje", u"期末金额", true)});
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(row);
    layout->addWidget(sheetGrid, 1);
    pages->addTab(page, QStringLiteral("资产负债表"));
}

void TF_Cwbb::buildChartPage()
{
    auto* page = new QWidget(this);
    chartTree->setHeaderHidden(true);
    for (const QString& name : kChartNames)
        chartTree->addTopLevelItem(new QTreeWidgetItem(QStringList{name}));
    chartTree->setMaximumWidth(180);
    // The tree holds top-level items only, so the index lies between 0 and 3 and the cast gives a
    // valid Chart.
    connect(chartTree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { drawChart(Chart(chartTree->indexOfTopLevelItem(item))); });

    auto* monthly = new QWidget(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("统计月份："), monthly));
    for (QWidget* w : {static_cast<QWidget*>(year1), static_cast<QWidget*>(month1)})
        row->addWidget(w);
    row->addWidget(new QLabel(QStringLiteral("至"), monthly));
    for (QWidget* w : {static_cast<QWidget*>(year2), static_cast<QWidget*>(month2)})
        row->addWidget(w);
    QPushButton* draw = plainButton(QStringLiteral("统计(F2)"), monthly);
    draw->setObjectName(QStringLiteral("btnDrawMonthly"));
    connect(draw, &QPushButton::clicked, this, &TF_Cwbb::drawMonthly);
    row->addWidget(draw);
    row->addWidget(rbBars);
    row->addWidget(rbLine);
    row->addStretch(1);
    // Checked before the connection below, so that building the page draws nothing.
    rbBars->setChecked(true);
    // The two radio buttons exclude each other, so rbBars toggles whichever of them is chosen and
    // one connection covers both.
    connect(rbBars, &QRadioButton::toggled, this, [this] { redrawMonthly(); });
    auto* monthlyLayout = new QVBoxLayout(monthly);
    monthlyLayout->setContentsMargins(0, 0, 0, 0);
    monthlyLayout->addLayout(row);
    monthlyLayout->addWidget(monthChart, 1);
    // Stack index 0 is the pie and 1 the monthly chart with its controls; drawChart() selects them
    // by these numbers.
    chartStack->addWidget(pieChart);
    chartStack->addWidget(monthly);

    auto* layout = new QHBoxLayout(page);
    layout->addWidget(chartTree);
    layout->addWidget(chartStack, 1);
    pages->addTab(page, QStringLiteral("财务图表"));
}

// A spontaneous show event comes from the window system, for example when a minimized window is
// restored. Skipping it keeps the user's filters and current tab.
void TF_Cwbb::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormActivate();
}

// Resets the party search and the dates, returns to the first tab and loads the parties by one of
// two ways. Coming from tab 2, setCurrentIndex(0) emits currentChanged, and pageEntered(0) finds
// opening_ set and searches. If tab 0 was already current no signal comes, and wasFirst starts the
// search instead.
void TF_Cwbb::FormActivate()
{
    opening_ = true;
    ui::applyFormFont(this, state_.formFontSize);
    partyPage->searchEdit()->clear();
    const QDate today = dm_.clock().today();
    ledgerPage->dateRange()->setToday(today);
    ledgerPage->dateRange()->openOn(today);
    statementPage->dateRange()->setToday(today);
    const bool wasFirst = pages->currentIndex() == 0;
    pages->setCurrentIndex(0);
    opening_ = false;
    if (wasFirst)
        searchParties();
}

// Entering tabs 1 to 3 starts them afresh: their date controls are set again from today and the
// query runs anew, so earlier entries there are dropped.
void TF_Cwbb::pageEntered(int index)
{
    const QDate today = dm_.clock().today();
    switch (index) {
    case 0:
        // Only a reset by FormActivate() searches here; coming back by hand leaves the parties and
        // the ledger as they were. The flag is dropped first so that row changes reach the ledger
        // again.
        if (opening_) {
            opening_ = false;
            searchParties();
        }
        break;
    case 1:
        statementPage->dateRange()->openOn(today);
        searchStatement();
        break;
    case 2:
        dateDay->setDate(today);
        searchSheet();
        break;
    case 3:
        // setCurrentItem() moves the highlight but does not emit itemClicked, so the chart has to
        // be drawn explicitly.
        chartTree->setCurrentItem(chartTree->topLevelItem(0));
        drawChart(Chart::Income);
        break;
    default:
        break;
    }
}

// Turns a std::exception from the action into a message and returns normally. The rest of the
// action is skipped, but the caller's next lines still run, with whatever the dataset then holds.
void TF_Cwbb::run(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

// Reloads the parties that match the search text, then their totals and the ledger. The closing
// showLedger() does not rely on the query having moved the current row; with an empty list it
// resets the caption.
void TF_Cwbb::searchParties()
{
    run([this] {
        const auto [sql, params] = partyBalancesQuery(partyPage->searchEdit()->text());
        dm_.openQuery(parties_, sql, params);
    });
    footer(partyPage->grid(), parties_, {QStringLiteral("ysje"), QStringLiteral("yfje")}, u"dwname");
    showLedger();
}

// Loads the documents of the current party, found by its dwlx and dwsn, within the ledger's own
// dates and the combo's filter. A recNo() below 0 means that no row is current, so there is no key
// to query with.
void TF_Cwbb::showLedger()
{
    if (parties_.isEmpty() || parties_.recNo() < 0) {
        ledgerLabel->setText(QStringLiteral("应收应付明细："));
        return;
    }
    const int r = parties_.recNo();
    ledgerLabel->setText(QStringLiteral("应收应付明细：") + parties_.text(r, parties_.fieldIndex(u"dwname")));
    // A combo without a selection reports -1, which is raised to 0, the position of 所有单据.
    const auto which = PartyDocuments(std::max(0, comFilter->currentIndex()));
    run([&] {
        const auto [sql, params] =
            partyLedgerQuery(parties_.text(r, parties_.fieldIndex(u"dwlx")), parties_.text(r, parties_.fieldIndex(u"dwsn")),
                             ledgerPage->dateRange()->from(), ledgerPage->dateRange()->to(), which);
        dm_.openQuery(ledger_, sql, params);
    });
    footer(ledgerPage->grid(), ledger_, {QStringLiteral("yfje"), QStringLiteral("sfje"), QStringLiteral("wfje")}, u"rq");
}

// Works by operator name, the same key that writeStatementLines() is given.
void TF_Cwbb::clearScratch()
{
    db::schema::clearOperatorTempRows(dm_, state_.curOperatorName);
}

// Computes the statement of the period, stores its lines under the operator's name and opens them
// from there. The three steps share one run(), so when the calculation or the writing throws, the
// query is not opened.
void TF_Cwbb::searchStatement()
{
    const QDate from = statementPage->dateRange()->from();
    const QDate to = statementPage->dateRange()->to();
    run([&] {
        writeStatementLines(dm_, state_.curOperatorName, operatingStatement(dm_, from, to));
        const auto [sql, params] = statementLinesQuery(state_.curOperatorName);
        dm_.openQuery(statement_, sql, params);
    });
    // Called directly as well, because opening the query may leave the current row where it was.
    showDetails();
}

// The current line's g_sn and ts_note, together with the period, pick the query for the rows
// behind it. Without a current line there is nothing to pick from.
void TF_Cwbb::showDetails()
{
    if (statement_.isEmpty() || statement_.recNo() < 0)
        return;
    const int r = statement_.recNo();
    const auto q = statementDetailQuery(statement_.text(r, statement_.fieldIndex(u"g_sn")),
                                        statement_.text(r, statement_.fieldIndex(u"ts_note")),
                                        statementPage->dateRange()->from(), statementPage->dateRange()->to());
    // A group line leaves the rows below as they were.
    if (!q)
        return;
    run([&] { dm_.openQuery(details_, q->first, q->second); });
    footer(detailGrid, details_, {QStringLiteral("je")}, u"rq");
}

// Takes the same write-then-read path as searchStatement(), under the same operator name, but
// opens the lines in sheet_. The sheet has neither footer nor detail grid, so nothing follows the
// query.
void TF_Cwbb::searchSheet()
{
    const QDate day = dateDay->date();
    dayLabel->setText(ui::rangeEndText(day));
    run([&] {
        writeStatementLines(dm_, state_.curOperatorName, balanceSheet(dm_, day));
        const auto [sql, params] = statementLinesQuery(state_.curOperatorName);
        dm_.openQuery(sheet_, sql, params);
    });
}

// The pies take no dates and are computed at once. The monthly charts first have their controls
// put back to the whole current year: in 2025, Profit starts as bars from 2025/1 to 2025/12.
void TF_Cwbb::drawChart(Chart chart)
{
    if (chart == Chart::Income || chart == Chart::Expense) {
        chartStack->setCurrentIndex(0);
        run([&] {
            writeStatementLines(dm_, state_.curOperatorName, chart == Chart::Income ? incomePie(dm_) : expensePie(dm_));
            const auto [sql, params] = statementLinesQuery(state_.curOperatorName);
            dm_.openQuery(pie_, sql, params);
        });
        pieChart->drawValuePie(pie_, QStringLiteral("ts_note"), QStringLiteral("ts_zje"), kChartNames[int(chart)]);
        return;
    }
    chartStack->setCurrentIndex(1);
    // Stored before the controls change, because checking rbBars can already call redrawMonthly(),
    // which takes its title from here. That early drawing still uses the former rows and is
    // replaced once drawMonthly() has queried.
    monthlyKind_ = chart;
    const int year = dm_.clock().today().year();
    year1->setValue(year);
    year2->setValue(year);
    month1->setValue(1);
    month2->setValue(12);
    rbBars->setChecked(true);
    drawMonthly();
}

// Builds the two limits from the spin boxes: for 2025/3 to 2025/8, monthText() gets 2025 with "3"
// and 2025 with "8", without a leading zero. monthlyKind_ only ever holds Profit or
// MonthlyExpense, so the two-way choice covers it.
void TF_Cwbb::drawMonthly()
{
    const QString first = monthText(year1->value(), QString::number(month1->value()));
    const QString last = monthText(year2->value(), QString::number(month2->value()));
    run([&] {
        const auto [sql, params] = monthlyChartQuery(
            monthlyKind_ == Chart::Profit ? MonthlyChart::Profit : MonthlyChart::Expense, first, last);
        dm_.openQuery(monthly_, sql, params);
    });
    redrawMonthly();
}

// Draws from the rows already in monthly_, so switching between bars and line needs no new query.
void TF_Cwbb::redrawMonthly()
{
    const QString title = kChartNames[int(monthlyKind_)];
    if (rbBars->isChecked())
        monthChart->drawBars(monthly_, QStringLiteral("js_rq"), QStringLiteral("xslr"), title, {});
    else
        monthChart->drawLine(monthly_, QStringLiteral("js_rq"), QStringLiteral("xslr"), title);
}

// The upper grid is exported on the first two tabs, not the ledger or the detail rows. On the
// chart tab both pointers are null, and testing grid first keeps rows from being dereferenced.
void TF_Cwbb::exportPage()
{
    const int p = pages->currentIndex();
    ui::DataGrid* grid = p == 0 ? partyPage->grid() : p == 1 ? statementPage->grid() : p == 2 ? sheetGrid : nullptr;
    db::Dataset* rows = p == 0 ? &parties_ : p == 1 ? &statement_ : p == 2 ? &sheet_ : nullptr;
    if (grid && !rows->isEmpty())
        ui::exportGrid(*grid, this);
}

// Leaves before an output is created when the chart tab is current or the list is empty.
void TF_Cwbb::printPage()
{
    const int p = pages->currentIndex();
    db::Dataset* rows = p == 0 ? &parties_ : p == 1 ? &statement_ : p == 2 ? &sheet_ : nullptr;
    if (!rows || rows->isEmpty())
        return;
    const auto output = printOutput(this);
    common::PrintResult r;
    if (p == 0)
        r = printPartyBalances(dm_, parties_, *output);
    else if (p == 1)
        r = printOperatingStatement(dm_, statement_, statementPage->dateRange()->from(), statementPage->dateRange()->to(),
                                    *output);
    else
        r = printBalanceSheet(dm_, sheet_, dateDay->date(), *output);
    if (!r.ok())
        ui::notice(r.message, this);
}

// Needs a current party as well as ledger rows, because the printout is given the party's name.
void TF_Cwbb::printLedger()
{
    if (ledger_.isEmpty() || parties_.isEmpty() || parties_.recNo() < 0)
        return;
    const auto output = printOutput(this);
    const common::PrintResult r =
        printPartyLedger(dm_, ledger_, parties_.text(parties_.recNo(), parties_.fieldIndex(u"dwname")),
                         ledgerPage->dateRange()->from(), ledgerPage->dateRange()->to(), *output);
    if (!r.ok())
        ui::notice(r.message, this);
}

// Returns true for a key that was dealt with here. F2 repeats the search of the statement or the
// balance sheet with the dates as entered.
bool TF_Cwbb::FormKeyDown(QKeyEvent& key)
{
    if (key.key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (key.key() == Qt::Key_F2) {
        if (pages->currentIndex() == 1)
            searchStatement();
        else if (pages->currentIndex() == 2)
            searchSheet();
        else
            return false;
        return true;
    }
    return false;
}

// The exit button and Escape call reject(), and QDialog turns the title bar's close into reject()
// too, so they all arrive here. run() catches a failed cleanup, so the dialog still closes after
// the message.
void TF_Cwbb::done(int result)
{
    // The operator's scratch lines go with the window.
    run([this] { clearScratch(); });
    QDialog::done(result);
}

}  // namespace finance
