/*
 * Shows receipts or issues, depending on the side given, as a daily and a monthly page with totals
 * above and the ledger rows behind the current total below. A search fills the totals and then
 * showRows; moving to another total line runs showRows again through the dataset's currentChanged
 * signal. Both pages share one party picker, but each keeps its own picked code, which has to be
 * stored before the search because filter() reads it. The datasets belong to the data module and
 * outlive the window, so done() closes them and removes the picker's filter.
 */
#include "statistics/windows/daily_report_window.h"

#include "common/combo_sql.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "statistics/sales_statistics.h"
#include "ui/data_grid.h"
#include "ui/form_font.h"
#include "ui/list_page.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace statistics {

namespace {

QString t(const char16_t* s)
{
    return QString::fromUtf16(s);
}

}  // namespace

DailyReportWindow::DailyReportWindow(ReportSide s, db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : QDialog(parent), side(s), ctx(dm, state), cxPage(new QTabWidget(this))
{
    const bool receipts = side == ReportSide::Receipts;
    setObjectName(receipts ? QStringLiteral("TF_Rkrbyb") : QStringLiteral("TF_Ckrbyb"));
    setWindowTitle(receipts ? t(u"入库日报月报") : t(u"出库日报月报"));
    cxPage->setObjectName(QStringLiteral("cxPage"));
    const ReportSideInfo& info = reportSide(side);
    // The two party lists use the same field names apart from this prefix, so the number is ghs_sn
    // for receipts and kh_sn for issues.
    const QString p = receipts ? QStringLiteral("ghs_") : QStringLiteral("kh_");
    picker = new PartyPicker(dm.query(info.partyList),
                             {Column{p + QStringLiteral("sn"), t(u"编号")}, Column{p + QStringLiteral("name"), info.partyNameCaption},
                              Column{p + QStringLiteral("lxr"), t(u"联系人")}, Column{p + QStringLiteral("tele"), t(u"联系电话")},
                              Column{p + QStringLiteral("address"), t(u"联系地址")}},
                             t(u"查询全部"), p + QStringLiteral("sn"), p + QStringLiteral("name"),
                             {p + QStringLiteral("name"), p + QStringLiteral("jm"), p + QStringLiteral("sn")}, this);
    // A party is always one party here: there is no "all".
    picker->allBox()->hide();
    picker->setObjectName(QStringLiteral("partyPicker"));
    // The picker is shared, so the pick goes to the page that is showing. The code is stored
    // before the search, which reads it. setText does not emit textEdited, so filling the box does
    // not clear the code just stored.
    connect(picker, &PartyPicker::picked, this, [this] {
        const int page = cxPage->currentIndex();
        pickedCode_[size_t(page)] = picker->currentCode();
        picker->hide();
        tParty[page]->setText(picker->currentName());
        tabs[page]->runSearch();
    });
    buildPage(DailyPage, receipts ? t(u"入库日报") : t(u"出库日报"));
    buildPage(MonthlyPage, receipts ? t(u"入库月报") : t(u"出库月报"));
    // The monthly page searches each time it is entered, while the daily page keeps its last
    // result. The connection comes after both pages are built, so adding them triggers nothing.
    connect(cxPage, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == MonthlyPage)
            tabs[MonthlyPage]->runSearch();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cxPage);
    resize(1200, 700);
    searchAndCloseKeys(this, [this] { return tabs[cxPage->currentIndex()]; }, {picker});
}

// Builds either page from the same steps. The pages differ in the period control, in the
// statistics chosen by period(page) and in the object names.
void DailyReportWindow::buildPage(int page, const QString& caption)
{
    auto* tab = new StatisticsTab(ctx, cxPage);
    tabs[page] = tab;
    const QString n = page == DailyPage ? QString() : QStringLiteral("2");
    // The monthly page's controls get the suffix 2: btn_Exit on the daily page becomes btn_Exit2.
    // The result is a temporary byte array, so constData() may be used only within the call it is
    // passed to.
    const auto name = [&n](const char* stem) { return (QLatin1String(stem) + n).toLatin1(); };
    // The export button keeps this reference after buildPage has returned, so reportSums has to
    // hand out an object that lives as long as the window.
    const Statistic& sums = reportSums(side, period(page));
    tab->addButton(name("btn_Exit").constData(), t(u"退出"), [this] { reject(); });
    btnPrin[page] = tab->addButton(name("btn_Prin").constData(), t(u"打印"), [this, page] { print(page); });
    tab->addButton(name("btn_Export").constData(), t(u"导出"), [this, page, &sums] {
        if (hasRows(ctx.dm, sums))
            tabs[page]->exportGrid(sumsGrid[page], exportFileTypes());
    });
    if (page == DailyPage)
        tab->addDates("tdate1", "tdate2", t(u"往来时间："));
    else
        months = tab->addMonths();
    tParty[page] = tab->addKeyEdit(reportSide(side).partyCaption, name("tGhs").constData());
    auto* pick = new QPushButton(QStringLiteral("..."), tab);
    pick->setObjectName(QLatin1String(name("btnPick")));
    pick->setAutoDefault(false);
    pick->setMaximumWidth(32);
    // Inserting at count() - 1 keeps the row's last item last; the label and key box below follow
    // in the same way, which gives the order party, button, label, key.
    tab->filterRow()->insertWidget(tab->filterRow()->count() - 1, pick);
    // The key takes any character.
    tKey[page] = new QLineEdit(tab);
    tKey[page]->setObjectName(QLatin1String(name("tName")));
    tab->filterRow()->insertWidget(tab->filterRow()->count() - 1, new QLabel(t(u"商品信息："), tab));
    tab->filterRow()->insertWidget(tab->filterRow()->count() - 1, tKey[page]);
    connect(tKey[page], &QLineEdit::returnPressed, tab, &StatisticsTab::runSearch);
    tab->addSearchButton(name("btnSearch").constData());
    tab->search = [this, page] { btnSearchClick(page); };

    sumsGrid[page] = tab->makeGrid(sums, tab);
    tab->body()->addWidget(sumsGrid[page], 1);
    rowsLabel[page] = new QLabel(tab);
    rowsLabel[page]->setObjectName(QLatin1String(name("lblRows")));
    tab->body()->addWidget(rowsLabel[page]);
    rowsGrid[page] = tab->makeGrid(reportRows(side, period(page)), tab);
    tab->body()->addWidget(rowsGrid[page]);
    // Keeps the lower grid on the current total line. The handler ignores signals while the window
    // is being set up and for the page that is not showing, so no row query runs for a grid nobody
    // sees.
    connect(&ctx.dm.query(sums.dataset), &db::Dataset::currentChanged, this, [this, page](int) {
        if (!ctx.activating && cxPage->currentIndex() == page)
            ctx.run(this, [this, page] { showRows(page); });
    });

    // Editing the box drops the pick, so the box and the filter always agree.
    ui::SearchEdit* edit = tParty[page];
    // textEdited fires for typing but not for setText, so only the user's own changes drop the
    // pick and open the picker.
    connect(edit, &QLineEdit::textEdited, this, [this, edit, page](const QString& text) {
        pickedCode_[size_t(page)].clear();
        picker->filterBy(text.trimmed());
        // The picker is placed in the dialog's coordinates, directly under the box: a box at (300,
        // 40) with height 24 puts it at (300, 64). It overlaps other controls, hence the raise()
        // below.
        picker->move(edit->mapTo(this, QPoint(0, edit->height())));
        picker->show();
        picker->raise();
    });
    // Opens the picker with an empty filter and leaves the earlier pick in force until another
    // party is chosen or the box is edited.
    connect(pick, &QPushButton::clicked, this, [this, edit] {
        picker->filterBy(QString());
        picker->move(edit->mapTo(this, QPoint(0, edit->height())));
        picker->show();
        picker->raise();
    });
    cxPage->addTab(tab, caption);
}

// Gathers the conditions of one page. The daily page fills the dates and the monthly page the
// months; the other pair keeps its default.
DailyReportFilter DailyReportWindow::filter(int page) const
{
    DailyReportFilter f;
    if (page == DailyPage) {
        f.from = tabs[page]->dates()->from();
        f.to = tabs[page]->dates()->to();
    } else {
        f.firstMonth = months->first();
        f.lastMonth = months->last();
    }
    // The page's own pick counts only while its box shows a party.
    f.partyText = tParty[page]->text();
    if (!f.partyText.trimmed().isEmpty())
        f.partyCode = pickedCode_[size_t(page)];
    f.key = tKey[page]->text();
    f.boundOperator = boundOperatorOf(ctx.state);
    return f;
}

void DailyReportWindow::btnSearchClick(int page)
{
    picker->hide();
    tabs[page]->show(reportSums(side, period(page)), reportSumsQuery(side, period(page), filter(page)));
    // Called directly as well, because the currentChanged handler skips a page that is not showing
    // and does nothing during activation.
    showRows(page);
    // Focus moves to the totals only if their page is showing, so the arrow keys can step through
    // the lines at once.
    if (cxPage->currentIndex() == page)
        sumsGrid[page]->view()->setFocus();
}

// Loads the ledger rows behind the current total line, identified by its date or month, its party
// and its goods.
void DailyReportWindow::showRows(int page)
{
    const Statistic& sums = reportSums(side, period(page));
    const Statistic& rows = reportRows(side, period(page));
    // Without totals there is no line to explain, so the label, the rows and the footer are
    // emptied and nothing of the previous search remains.
    if (!hasRows(ctx.dm, sums)) {
        rowsLabel[page]->clear();
        ctx.dm.query(rows.dataset).close();
        rowsGrid[page]->clearFooter();
        return;
    }
    const auto field = [&](const char16_t* name) { return currentValue(ctx.dm, sums.dataset, name); };
    rowsLabel[page]->setText(reportSide(side).rowsLabel + field(u"ghs_name"));
    // The day is read from gl_kdrq and the month from tjrq. The party fields are called ghs_ in
    // the totals of both sides, unlike in the party lists.
    const ReportLine line{page == DailyPage ? field(u"gl_kdrq") : field(u"tjrq"), field(u"ghs_sn"), field(u"g_sn")};
    tabs[page]->show(rows, reportRowsQuery(side, period(page), line, boundOperatorOf(ctx.state)));
}

// The daily page passes its dates and the monthly page the captions of its first and last month
// under the names date1 and date2.
void DailyReportWindow::print(int page)
{
    const Statistic& sums = reportSums(side, period(page));
    std::vector<std::pair<QString, QString>> vars =
        page == DailyPage ? periodVariables(tabs[page])
                          : std::vector<std::pair<QString, QString>>{{QStringLiteral("date1"), months->firstCaption()},
                                                                     {QStringLiteral("date2"), months->lastCaption()}};
    tabs[page]->print(sums, vars);
}

// Show events from the window system, such as a restore after minimizing, are left out, since
// activation would clear the filters the user has entered.
void DailyReportWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormActivate();
}

// Fixes the height of the lower grids; the totals grid has the stretch and takes what remains. A
// height of 700 gives (700 - 260) / 2 = 220 and a grid of 184, and a height of 650 or less gives
// 245 - 36 = 209. Both pages are set, so the hidden one fits when it is opened.
void DailyReportWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const int h = event->size().height();
    const int lower = h <= 650 ? 245 : (h - 260) / 2;
    for (ui::DataGrid* grid : rowsGrid)
        grid->setFixedHeight(lower - 36);
}

void DailyReportWindow::FormActivate()
{
    ui::applyFormFont(this, ctx.state.formFontSize);
    const QDate today = ctx.dm.clock().today();
    if (!ctx.activate(this, [this, &today] {
            picker->hide();
            for (int page : {DailyPage, MonthlyPage}) {
                tParty[page]->clear();
                tKey[page]->clear();
                pickedCode_[size_t(page)].clear();
            }
            tabs[DailyPage]->dates()->openOn(today);
            // The same month at both ends, so the monthly page starts with the current month
            // alone.
            months->setRange(today.year(), today.month(), today.year(), today.month());
            cxPage->setCurrentIndex(DailyPage);
            // The picker reads the party list from the data module, so the list of the window's
            // side is opened here, and done() closes it again.
            if (side == ReportSide::Receipts)
                common::openSupplierList(ctx.dm, ctx.state, QStringLiteral("0"));
            else
                common::openCustomerList(ctx.dm, ctx.state, QStringLiteral("0"));
        }))
        return;
    // Only the daily page is searched now; the monthly page runs its search when it is entered.
    tabs[DailyPage]->runSearch();
    for (StatisticsTab* tab : tabs)
        tab->applyRights();
    const ColumnRights rights = columnRights(ctx.state);
    // The right to print differs by side: receipts need the cost right, issues the one
    // maySalesPrint derives. It is set after applyRights, so this result is the one that stands
    // for the print buttons.
    const bool may = side == ReportSide::Receipts ? rights.cost : maySalesPrint(rights);
    for (QPushButton* b : btnPrin)
        b->setEnabled(may);
}

// accept() and reject() both end in done(), and closing a dialog by its title bar goes through
// reject(), so the cleanup runs on each of these ways out.
void DailyReportWindow::done(int result)
{
    for (int page : {DailyPage, MonthlyPage}) {
        ctx.dm.query(reportSums(side, period(page)).dataset).close();
        ctx.dm.query(reportRows(side, period(page)).dataset).close();
    }
    // The party list is the data module's: a key typed and not picked ends with the window.
    ctx.dm.query(reportSide(side).partyList).setFilter({});
    ctx.dm.query(reportSide(side).partyList).close();
    QDialog::done(result);
}

}  // namespace statistics
