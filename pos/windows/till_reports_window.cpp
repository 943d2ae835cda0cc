/*
 * Builds the till's report windows and the dialog that enters cash in or out from the office. In
 * the reports, a search callback reads the filter widgets, turns them into a query and shows the
 * rows in the grid of the matching statistic. Showing a window leads through showEvent to
 * FormActivate, which resets the filters and runs the first search. The rows live in datasets of
 * the data module, not in the windows, so done() closes them. Views of a document take its number
 * from the dataset's current row, which therefore has to be open and positioned first.
 */
#include "pos/windows/till_reports_window.h"

#include "common/combo_sql.h"
#include "common/doc_numbers.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "pos/texts.h"
#include "statistics/sales_statistics.h"
#include "ui/combo_fill.h"
#include "ui/data_grid.h"
#include "ui/form_font.h"
#include "ui/key_preview.h"
#include "ui/list_page.h"
#include "ui/messages.h"
#include "ui/printing/document_print_window.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace pos {

using statistics::StatisticsTab;

namespace {

QString t(const char16_t* s)
{
    return QString::fromUtf16(s);
}

const QString kBothTypes = QStringLiteral("(*.xlsx)|*.xlsx|(*.xls)|*.xls");
// For the member sales and the cash entries; the other reports here export with kBothTypes.
const QString kXlsOnly = QStringLiteral("(*.xls)|*.xls");

// Inserting at count() - 1 keeps the row's last item last. With 5 items the label goes to index 4;
// the row then has 6, so the combo goes to index 5, right after its label. The order of calls is
// thus the order on screen.
QComboBox* labelledCombo(StatisticsTab* tab, const QString& label, const char* name)
{
    auto* combo = new QComboBox(tab);
    combo->setObjectName(QLatin1String(name));
    tab->filterRow()->insertWidget(tab->filterRow()->count() - 1, new QLabel(label, tab));
    tab->filterRow()->insertWidget(tab->filterRow()->count() - 1, combo);
    return combo;
}

// The text of the chosen item, "" for the "all" item.
QString chosenName(const QComboBox* combo)
{
    // The "all" item is known by its code and not by its caption, since the captions differ from
    // combo to combo. A combo with nothing chosen has index -1 and counts as "all" too.
    if (combo->currentIndex() < 0 || ui::getComboCode(combo, combo->currentIndex()) == QString::fromUtf16(common::kAllItemCode))
        return {};
    return combo->currentText();
}

// Same rule as chosenName, for filters that compare codes: the journal's staff and the members'
// class use this one, the cashiers go by name.
QString chosenCode(const QComboBox* combo)
{
    if (combo->currentIndex() < 0)
        return {};
    const QString code = ui::getComboCode(combo, combo->currentIndex());
    return code == QString::fromUtf16(common::kAllItemCode) ? QString() : code;
}

void fillCashiers(QComboBox* combo, const statistics::StatisticsContext& ctx, const QString& all)
{
    ui::fillOperatorCombo(combo, ctx.dm, ctx.state, all);
    // An empty list stays at index -1, which chosenName turns into "".
    if (combo->count() > 0)
        combo->setCurrentIndex(0);
}

std::vector<std::pair<QString, QString>> periodVariables(const ui::DateRangeBar* dates)
{
    // The single quotes are part of the value: 5 March 2024 becomes '2024-03-05' with its quotes.
    // The names date1 and date2 are what the printed report is given, so they must match what it
    // expects.
    const auto quoted = [](const QDate& d) { return u'\'' + d.toString(QStringLiteral("yyyy-MM-dd")) + u'\''; };
    return {{QStringLiteral("date1"), quoted(dates->from())}, {QStringLiteral("date2"), quoted(dates->to())}};
}

// The number in a statistic's current row, "" without one.
QString currentNumber(db::TF_DataModule& dm, const statistics::Statistic& s)
{
    // The dataset is closed before the first search and after done(), so it is tested before a
    // field is read. Statistics passed here need a gl_djh column in their query.
    db::Dataset& rows = dm.query(s.dataset);
    if (!rows.active() || rows.isEmpty())
        return {};
    return rows.fieldByName(u"gl_djh").asString();
}

void previewTillDocument(const statistics::StatisticsContext& ctx, const QString& number, QWidget* parent)
{
    // Viewing with no row under the cursor, as on an empty grid, opens nothing.
    if (number.isEmpty())
        return;
    // The output belongs to this function and is released on return; the report only borrows the
    // raw pointer.
    const auto output = ctx.printOutput(parent);
    printing::showPosDocReport(ctx.dm, number, parent, output.get());
}

// Esc closes, F2 searches the tab shown.
void searchOnF2(QDialog* window, const std::function<StatisticsTab*()>& shown)
{
    // The tab is asked for at each key press and not fixed here, so a window with several pages
    // searches the one in front. Returning true tells the preview that the key is used up.
    new ui::KeyPreview(window, [window, shown](QKeyEvent& key) {
        if (key.key() == Qt::Key_F2) {
            shown()->runSearch();
            return true;
        }
        if (key.key() == Qt::Key_Escape) {
            window->reject();
            return true;
        }
        return false;
    });
}

void finishWindow(QDialog* window, const char* name, const char16_t* caption, QWidget* body, int width)
{
    window->setObjectName(QLatin1String(name));
    window->setWindowTitle(t(caption));
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(body);
    window->resize(width, 620);
}

}  // namespace

// ---- TF_Posxs_Lsz -------------------------------------------------------------------------

TF_Posxs_Lsz::TF_Posxs_Lsz(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : QDialog(parent), ctx(dm, state), cxPage(new QTabWidget(this))
{
    // Page 0 lists documents and page 1 their goods lines. The handlers below tell the pages apart
    // by these indexes, so the order of the two addTab calls matters.
    documentsTab = new StatisticsTab(ctx, cxPage);
    documentsTab->addButton("btn_Chakan", t(u"查看单据"), [this] { viewDocument(); });
    documentsTab->addButton("btn_Exit", t(u"退出"), [this] { reject(); });
    documentsTab->addButton("btn_Prin", t(u"打印"), [this] {
        documentsTab->print(tillJournalDocuments(), periodVariables(documentsTab->dates()));
    });
    documentsTab->addButton("btn_Export", t(u"导出"), [this] {
        documentsTab->exportGrid(documentsTab->gridOf(tillJournalDocuments()), kBothTypes);
    });
    documentsTab->addDates("tdate1", "tdate2");
    comAdmin = labelledCombo(documentsTab, t(u"收银员："), "comAdmin");
    comUser = labelledCombo(documentsTab, t(u"经办人："), "comUser");
    documentsTab->addSearchButton("btnSearch1");
    ui::DataGrid* documents = documentsTab->makeGrid(tillJournalDocuments(), documentsTab);
    documentsTab->body()->addWidget(documents, 1);
    // The filter is built from the widgets each time the callback runs, so a changed date or
    // cashier takes effect with the next search and not before.
    documentsTab->search = [this] {
        documentsTab->show(tillJournalDocuments(), tillJournalDocumentsQuery(documentsFilter()));
    };
    connect(documents, &ui::DataGrid::rowDoubleClicked, this, [this](int) { viewDocument(); });
    cxPage->addTab(documentsTab, t(u"单据流水表"));

    linesTab = new StatisticsTab(ctx, cxPage);
    linesTab->addButton("btn_Exit2", t(u"退出"), [this] { reject(); });
    btnPrin2 = linesTab->addButton("btn_Prin2", t(u"打印"), [this] {
        linesTab->print(tillJournalLines(), periodVariables(linesTab->dates()));
    });
    linesTab->addButton("btn_Export2", t(u"导出"), [this] {
        linesTab->exportGrid(linesTab->gridOf(tillJournalLines()), kBothTypes);
    });
    linesTab->addButton("btn_Chakan2", t(u"查看单据"), [this] { viewDocument(); });
    linesTab->addDates("tdate3", "tdate4");
    tkey = linesTab->addKeyEdit(t(u"单据号/会员编号姓名/商品名称编号："), "tkey");
    linesTab->addSearchButton("btnSearch2");
    ui::DataGrid* lines = linesTab->makeGrid(tillJournalLines(), linesTab);
    linesTab->body()->addWidget(lines, 1);
    linesTab->search = [this] { linesTab->show(tillJournalLines(), tillJournalLinesQuery(linesFilter())); };
    connect(lines, &ui::DataGrid::rowDoubleClicked, this, [this](int) { viewDocument(); });
    cxPage->addTab(linesTab, t(u"商品明细表"));

    finishWindow(this, "TF_Posxs_Lsz", u"POS销售流水账", cxPage, 1280);
    // Turning to the lines loads them; turning back to the documents keeps the rows already there.
    // Nothing is loaded while ctx.activating is set.
    connect(cxPage, &QTabWidget::currentChanged, this, [this](int page) {
        if (!ctx.activating && page == 1)
            linesTab->runSearch();
    });
    searchOnF2(this, [this] { return cxPage->currentIndex() == 0 ? documentsTab : linesTab; });
}

// The cashier is filtered by name and the staff member by code. boundOperator comes from the run
// state and not from a widget, so no choice in the window changes it.
TillReportFilter TF_Posxs_Lsz::documentsFilter() const
{
    TillReportFilter f;
    f.from = documentsTab->dates()->from();
    f.to = documentsTab->dates()->to();
    f.cashier = chosenName(comAdmin);
    f.staffCode = chosenCode(comUser);
    f.boundOperator = statistics::boundOperatorOf(ctx.state);
    return f;
}

// This page has no combos; its one key box takes a document number, a member or goods, as its
// label says.
TillReportFilter TF_Posxs_Lsz::linesFilter() const
{
    TillReportFilter f;
    f.from = linesTab->dates()->from();
    f.to = linesTab->dates()->to();
    f.key = tkey->text();
    f.boundOperator = statistics::boundOperatorOf(ctx.state);
    return f;
}

void TF_Posxs_Lsz::viewDocument()
{
    // Serves both pages, so the buttons and double clicks need not say where they came from.
    const bool onLines = cxPage->currentIndex() == 1;
    previewTillDocument(ctx, currentNumber(ctx.dm, onLines ? tillJournalLines() : tillJournalDocuments()), this);
}

void TF_Posxs_Lsz::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for instance when a minimised window is
    // restored. Activating on those would wipe the filters the user has set.
    if (!event->spontaneous())
        FormActivate();
}

void TF_Posxs_Lsz::FormActivate()
{
    ui::applyFormFont(this, ctx.state.formFontSize);
    // When activate returns false, neither the rights nor the first search follow.
    if (!ctx.activate(this, [this] {
            // The date is read once, so both pages open on the same day even around midnight.
            const QDate today = ctx.dm.clock().today();
            documentsTab->dates()->openOn(today);
            linesTab->dates()->openOn(today);
            tkey->clear();
            cxPage->setCurrentIndex(0);
            ui::fillStaffCombo(comUser, ctx.dm, ctx.state, QStringLiteral("u_xs"), t(u"所有经办人"));
            if (comUser->count() > 0)
                comUser->setCurrentIndex(0);
            fillCashiers(comAdmin, ctx, t(u"所有收银员"));
        }))
        return;
    documentsTab->applyRights();
    linesTab->applyRights();
    // Comes after applyRights, so canSeeSalePrice has the last word on printing the lines.
    btnPrin2->setEnabled(ctx.state.canSeeSalePrice);
    // Only the page in front is searched; the lines wait until their page is chosen.
    documentsTab->runSearch();
}

void TF_Posxs_Lsz::done(int result)
{
    // accept() and reject() both end in done(), so this one place covers Esc, the exit button and
    // the title bar. The datasets belong to the data module and would otherwise stay open after
    // the window.
    ctx.dm.query(tillJournalDocuments().dataset).close();
    ctx.dm.query(tillJournalLines().dataset).close();
    QDialog::done(result);
}

// ---- TF_Posxs_Tj ---------------------------------------------------------------------------

TF_Posxs_Tj::TF_Posxs_Tj(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : QDialog(parent), ctx(dm, state), tab(new StatisticsTab(ctx, this))
{
    tab->addButton("btn_Exit", t(u"退出"), [this] { reject(); });
    btnPrin = tab->addButton("btn_Prin", t(u"打印"), [this] { tab->print(tillGoodsSales(), periodVariables(tab->dates())); });
    tab->addButton("btn_Mx", t(u"查看明细"), [this] { showDetail(); });
    tab->addButton("btn_Export", t(u"导出"), [this] { tab->exportGrid(tab->gridOf(tillGoodsSales()), kBothTypes); });
    tab->addDates("tdate1", "tdate2");
    tkey = tab->addKeyEdit(t(u"商品信息："), "tkey");
    tab->addSearchButton("btnSearch");
    ui::DataGrid* grid = tab->makeGrid(tillGoodsSales(), tab);
    tab->body()->addWidget(grid, 1);
    tab->search = [this] { tab->show(tillGoodsSales(), tillGoodsSalesQuery(filter())); };
    // A row here stands for goods and not for a document, so a double click opens the goods'
    // detail window.
    connect(grid, &ui::DataGrid::rowDoubleClicked, this, [this](int) { showDetail(); });
    finishWindow(this, "TF_Posxs_Tj", u"POS 商品销售统计", tab, 900);
    searchOnF2(this, [this] { return tab; });
}

TillReportFilter TF_Posxs_Tj::filter() const
{
    TillReportFilter f;
    f.from = tab->dates()->from();
    f.to = tab->dates()->to();
    f.key = tkey->text();
    f.boundOperator = statistics::boundOperatorOf(ctx.state);
    return f;
}

void TF_Posxs_Tj::showDetail()
{
    // Without a current row there are no goods to show, and reading the fields would have nothing
    // to read from.
    db::Dataset& rows = ctx.dm.query(tillGoodsSales().dataset);
    if (!rows.active() || rows.isEmpty())
        return;
    TF_Posxs_Tjmx detail(ctx.dm, ctx.state, rows.fieldByName(u"g_sn").asString(), rows.fieldByName(u"gname").asString(), this);
    // The detail window builds a context of its own, so the print output set on this one has to be
    // handed over before it runs, or its previews would not use it.
    detail.ctx.printOutput = ctx.printOutput;
    ctx.exec(detail);
}

void TF_Posxs_Tj::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormActivate();
}

void TF_Posxs_Tj::FormActivate()
{
    ui::applyFormFont(this, ctx.state.formFontSize);
    // This window has no combos to fill, so it sets the flag by hand around the resets. It is
    // cleared again before the search.
    ctx.activating = true;
    tab->dates()->openOn(ctx.dm.clock().today());
    tkey->clear();
    ctx.activating = false;
    tab->applyRights();
    btnPrin->setEnabled(ctx.state.canSeeSalePrice);
    tab->runSearch();
}

void TF_Posxs_Tj::done(int result)
{
    // Closes the statistic's rows only. The detail window shows another statistic and closes that
    // itself.
    ctx.dm.query(tillGoodsSales().dataset).close();
    QDialog::done(result);
}

// ---- TF_Posxs_Tjmx ------------------------------------------------------------------------

TF_Posxs_Tjmx::TF_Posxs_Tjmx(db::TF_DataModule& dm, common::RunState& state, QString goodsNo, const QString& name,
                             QWidget* parent)
    : QDialog(parent), ctx(dm, state), tab(new StatisticsTab(ctx, this)), goodsName(new QLabel(name, tab)),
      goodsNo_(std::move(goodsNo))
{
    // The initialiser list gives goodsName the tab as its parent and the tab the context. Members
    // are initialised in the order the class declares them, so ctx has to be declared before tab,
    // and tab before goodsName.
    tab->addButton("btn_Chakan", t(u"查看单据"), [this] {
        previewTillDocument(ctx, currentNumber(ctx.dm, tillGoodsLines()), this);
    });
    tab->addButton("btn_Exit", t(u"退出"), [this] { reject(); });
    tab->addButton("btn_Export", t(u"导出"), [this] { tab->exportGrid(tab->gridOf(tillGoodsLines()), kBothTypes); });
    // Fixed indexes 0 and 1 put the goods' name at the front of the row.
    tab->filterRow()->insertWidget(0, new QLabel(t(u"商品名称："), tab));
    tab->filterRow()->insertWidget(1, goodsName);
    tab->addDates("tdate1", "tdate2");
    comAdmin = labelledCombo(tab, t(u"收银员："), "comAdmin");
    tab->addSearchButton("btnSearch");
    ui::DataGrid* grid = tab->makeGrid(tillGoodsLines(), tab);
    tab->body()->addWidget(grid, 1);
    // The goods number is set at construction and passed beside the filter, so a search can change
    // the period and the cashier but not the goods.
    tab->search = [this] { tab->show(tillGoodsLines(), tillGoodsLinesQuery(filter(), goodsNo_)); };
    connect(grid, &ui::DataGrid::rowDoubleClicked, this,
            [this](int) { previewTillDocument(ctx, currentNumber(ctx.dm, tillGoodsLines()), this); });
    finishWindow(this, "TF_Posxs_Tjmx", u"商品销售明细", tab, 1100);
    searchOnF2(this, [this] { return tab; });
}

// The filter's key stays empty, because the goods are named by goodsNo_ and not searched for.
TillReportFilter TF_Posxs_Tjmx::filter() const
{
    TillReportFilter f;
    f.from = tab->dates()->from();
    f.to = tab->dates()->to();
    f.cashier = chosenName(comAdmin);
    f.boundOperator = statistics::boundOperatorOf(ctx.state);
    return f;
}

void TF_Posxs_Tjmx::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormActivate();
}

void TF_Posxs_Tjmx::FormActivate()
{
    ui::applyFormFont(this, ctx.state.formFontSize);
    // The constructor receives no dates, so the detail opens on today whatever period the calling
    // window shows.
    if (!ctx.activate(this, [this] {
            tab->dates()->openOn(ctx.dm.clock().today());
            fillCashiers(comAdmin, ctx, t(u"所有收银员"));
        }))
        return;
    tab->applyRights();
    tab->runSearch();
}

void TF_Posxs_Tjmx::done(int result)
{
    ctx.dm.query(tillGoodsLines().dataset).close();
    QDialog::done(result);
}

// ---- TF_Posxs_Hy ---------------------------------------------------------------------------

TF_Posxs_Hy::TF_Posxs_Hy(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : QDialog(parent), ctx(dm, state), tab(new StatisticsTab(ctx, this))
{
    // Kept as a member because viewDocument asks it whether viewing is allowed.
    btnChakan = tab->addButton("btn_Chakan", t(u"查看单据"), [this] { viewDocument(); });
    tab->addButton("btn_Exit", t(u"退出"), [this] { reject(); });
    tab->addButton("btn_Export", t(u"导出"), [this] {
        // The grid exported is the one of the page in front.
        tab->exportGrid(tab->gridOf(tab->pages()->currentIndex() == 0 ? memberDocuments() : memberLedgerLines()), kXlsOnly);
    });
    // The button has no handler of its own; a click opens the menu attached below.
    QPushButton* filterButton = tab->addButton("btn_Filter", t(u"数据过滤"), {});
    auto* kinds = new QMenu(filterButton);
    // "XS" selects sales, "XT" returns and the empty code both. A choice is stored in `kind` and
    // stays in force for later searches until another is made.
    for (const auto& [caption, code] : {std::pair{u"所有单据(&X)", ""}, std::pair{u"商品销售单(&Y)", "XS"},
                                        std::pair{u"销售退货单(&Z)", "XT"}}) {
        // The code is copied into the lambda as a QString, so the action does not depend on the
        // loop variable, which is gone by the time it is triggered.
        connect(kinds->addAction(t(caption)), &QAction::triggered, this, [this, code = QString::fromLatin1(code)] {
            kind = code;
            tab->runSearch();
        });
    }
    filterButton->setMenu(kinds);
    tab->addDates("tdate1", "tdate2");
    tchkKey = tab->addKeyEdit(t(u"会员编号/名称/手机："), "tchkKey");
    comLb = labelledCombo(tab, t(u"会员级别："), "comLb");
    tab->addSearchButton("btnSearch");

    // Page 0 holds the documents with the current one's lines beneath, page 1 the goods lines of
    // the ledger. Search, export and viewing rely on these indexes.
    QVBoxLayout* documents = tab->addPage(t(u"销售单据表"));
    ui::DataGrid* documentGrid = tab->makeGrid(memberDocuments(), tab);
    documents->addWidget(documentGrid, 2);
    auto* detailRow = new QHBoxLayout;
    detailRow->addWidget(new QLabel(t(u"单据的详细信息："), tab));
    documentLabel = new QLabel(tab);
    detailRow->addWidget(documentLabel);
    detailRow->addStretch();
    documents->addLayout(detailRow);
    documents->addWidget(tab->makeGrid(memberDocumentLines(), tab), 1);
    ui::DataGrid* ledger = tab->addGridPage(t(u"销售商品汇总"), memberLedgerLines());
    tab->search = [this] {
        if (tab->pages()->currentIndex() == 1) {
            tab->show(memberLedgerLines(), memberLedgerLinesQuery(filter()));
            return;
        }
        tab->show(memberDocuments(), memberDocumentsQuery(filter()));
        // Needed after a search without results as well: it then clears the label and lines of the
        // document shown before.
        showDocumentLines();
    };
    // Moving to another document reloads the lines below it. The signal belongs to a dataset that
    // outlives the window; giving `this` as the context object ends the connection when the window
    // is destroyed.
    connect(&ctx.dm.query(memberDocuments().dataset), &db::Dataset::currentChanged, this, [this](int) {
        if (!ctx.activating && tab->pages()->currentIndex() == 0)
            ctx.run(this, [this] { showDocumentLines(); });
    });
    // Here a turn to either page searches again, so both follow the current filter. It is
    // connected after the pages are added, because a QTabWidget already emits this signal for its
    // first page.
    connect(tab->pages(), &QTabWidget::currentChanged, this, [this](int) { tab->runSearch(); });
    connect(documentGrid, &ui::DataGrid::rowDoubleClicked, this, [this](int) { viewDocument(); });
    connect(ledger, &ui::DataGrid::rowDoubleClicked, this, [this](int) { viewDocument(); });
    finishWindow(this, "TF_Posxs_Hy", u"会员消费统计", tab, 1280);
    searchOnF2(this, [this] { return tab; });
}

// `kind` comes from the filter menu and the rest from the widgets and the run state; the class
// goes by code.
MemberSalesFilter TF_Posxs_Hy::filter() const
{
    MemberSalesFilter f;
    f.from = tab->dates()->from();
    f.to = tab->dates()->to();
    f.key = tchkKey->text();
    f.classCode = chosenCode(comLb);
    f.kind = kind;
    f.boundOperator = statistics::boundOperatorOf(ctx.state);
    return f;
}

void TF_Posxs_Hy::showDocumentLines()
{
    const QString number = currentNumber(ctx.dm, memberDocuments());
    // With no current document the old lines must go, or they would seem to belong to nothing on
    // screen.
    if (number.isEmpty()) {
        documentLabel->clear();
        ctx.dm.query(memberDocumentLines().dataset).close();
        return;
    }
    // The label reads as the number, a space and the row's dlx text.
    documentLabel->setText(number + u' ' + ctx.dm.query(memberDocuments().dataset).fieldByName(u"dlx").asString());
    tab->show(memberDocumentLines(), memberDocumentLinesQuery(number));
}

void TF_Posxs_Hy::viewDocument()
{
    // A double click does not pass through the button, so its enabled state is checked here and
    // both ways obey the same right.
    if (!btnChakan->isEnabled())
        return;
    previewTillDocument(
        ctx, currentNumber(ctx.dm, tab->pages()->currentIndex() == 0 ? memberDocuments() : memberLedgerLines()), this);
}

void TF_Posxs_Hy::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormActivate();
}

void TF_Posxs_Hy::FormActivate()
{
    ui::applyFormFont(this, ctx.state.formFontSize);
    if (!ctx.activate(this, [this] {
            // Page, key, dates and member class are reset here; `kind` is not among them.
            tab->pages()->setCurrentIndex(0);
            tchkKey->clear();
            tab->dates()->openOn(ctx.dm.clock().today());
            ui::fillCodeCombo(comLb, ctx.dm, QStringLiteral("jxc_hyfl"), QStringLiteral("hl_name"), QStringLiteral("hl_sn"),
                              QStringLiteral("id"), t(u"所有级别"));
            comLb->setCurrentIndex(0);
        }))
        return;
    tab->applyRights();
    // Set after applyRights, so this right decides in the end. Through the check in viewDocument
    // it governs double clicks on both pages too.
    btnChakan->setEnabled(ctx.state.canSeeSalePrice);
    tab->runSearch();
}

void TF_Posxs_Hy::done(int result)
{
    // All three are closed whichever page was used, since either may have been filled during the
    // window's life.
    for (const statistics::Statistic* s : {&memberDocuments(), &memberDocumentLines(), &memberLedgerLines()})
        ctx.dm.query(s->dataset).close();
    QDialog::done(result);
}

// ---- TF_Posxs_Sytj ------------------------------------------------------------------------

TF_Posxs_Sytj::TF_Posxs_Sytj(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : QDialog(parent), ctx(dm, state), tab(new StatisticsTab(ctx, this)), panels(new QStackedWidget(tab))
{
    tab->addButton("btn_Exit", t(u"退出"), [this] { reject(); });
    tab->addButton("btn_Export", t(u"导出"), [this] {
        // rbDetail decides everywhere which view is meant: checked for the single takings,
        // otherwise the totals per cashier.
        tab->exportGrid(tab->gridOf(rbDetail->isChecked() ? takingsLines() : takingsPerCashier()), kBothTypes);
    });
    tab->addButton("btn_Prin", t(u"打印"), [this] { tab->print(rbDetail->isChecked() ? takingsLines() : takingsPerCashier(), {}); });
    tab->addButton("btn_Chakan", t(u"查看单据"), [this] { viewDocument(); });
    tab->addDates("tdate1", "tdate2");
    // The times go beside their dates; the quick ranges set the dates only.
    ttime1 = new QTimeEdit(tab);
    ttime1->setObjectName(QStringLiteral("ttime1"));
    ttime1->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    ttime2 = new QTimeEdit(tab);
    ttime2->setObjectName(QStringLiteral("ttime2"));
    ttime2->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    // Each insertion lands before the row's last item, so label and time appear in the order of
    // these calls, after the dates and before the cashier.
    tab->filterRow()->insertWidget(tab->filterRow()->count() - 1, new QLabel(t(u"时间："), tab));
    tab->filterRow()->insertWidget(tab->filterRow()->count() - 1, ttime1);
    tab->filterRow()->insertWidget(tab->filterRow()->count() - 1, new QLabel(t(u"至："), tab));
    tab->filterRow()->insertWidget(tab->filterRow()->count() - 1, ttime2);
    comAdmin = labelledCombo(tab, t(u"收银员："), "comAdmin");
    tab->addSearchButton("btnSearch");
    rbDetail = new QRadioButton(t(u"明细表"), tab);
    rbSummary = new QRadioButton(t(u"汇总表"), tab);
    tab->filterRow()->insertWidget(tab->filterRow()->count() - 1, rbDetail);
    tab->filterRow()->insertWidget(tab->filterRow()->count() - 1, rbSummary);

    // The detail grid has to be added first: the radio button's handler takes index 0 for detail
    // and 1 for the summary.
    ui::DataGrid* detail = tab->makeGrid(takingsLines(), panels);
    panels->addWidget(detail);
    auto* summary = new QWidget(panels);
    auto* split = new QHBoxLayout(summary);
    split->setContentsMargins(0, 0, 0, 0);
    ui::DataGrid* cashiers = tab->makeGrid(takingsPerCashier(), summary);
    // The cashiers get 2 parts of the width and their documents 5.
    split->addWidget(cashiers, 2);
    auto* right = new QVBoxLayout;
    cashierLabel = new QLabel(t(u"收银员收银明细："), summary);
    right->addWidget(cashierLabel);
    ui::DataGrid* documents = tab->makeGrid(cashierDocuments(), summary);
    right->addWidget(documents, 1);
    split->addLayout(right, 5);
    panels->addWidget(summary);
    tab->body()->addWidget(panels, 1);
    tab->search = [this] { search(); };

    // The two radio buttons exclude each other, so rbDetail toggles whichever of them is clicked
    // and one connection is enough. The panel is switched even during activation; only the search
    // is held back.
    connect(rbDetail, &QRadioButton::toggled, this, [this](bool on) {
        panels->setCurrentIndex(on ? 0 : 1);
        if (!ctx.activating)
            tab->runSearch();
    });
    // Choosing another cashier reloads the documents on the right, but only while the summary is
    // the view in use.
    connect(&ctx.dm.query(takingsPerCashier().dataset), &db::Dataset::currentChanged, this, [this](int) {
        if (!ctx.activating && rbSummary->isChecked())
            ctx.run(this, [this] { showCashierDocuments(); });
    });
    connect(detail, &ui::DataGrid::rowDoubleClicked, this, [this](int) { viewDocument(); });
    connect(documents, &ui::DataGrid::rowDoubleClicked, this, [this](int) { viewDocument(); });
    finishWindow(this, "TF_Posxs_Sytj", u"收银员收银统计", tab, 1280);
    searchOnF2(this, [this] { return tab; });
}

TillReportFilter TF_Posxs_Sytj::filter() const
{
    TillReportFilter f;
    // Each time is joined to its own date, so the two ends form one span: 20:00:00 on one day to
    // 02:00:00 on the next is a single night. This report fills start and end and leaves from and
    // to unset.
    f.start = db::dateText(tab->dates()->from()) + u' ' + ttime1->time().toString(QStringLiteral("HH:mm:ss"));
    f.end = db::dateText(tab->dates()->to()) + u' ' + ttime2->time().toString(QStringLiteral("HH:mm:ss"));
    f.cashier = chosenName(comAdmin);
    f.boundOperator = statistics::boundOperatorOf(ctx.state);
    return f;
}

void TF_Posxs_Sytj::search()
{
    // The summary takes two steps in a fixed order: the cashiers' totals first, then the documents
    // of the cashier that is current in them.
    if (rbDetail->isChecked()) {
        tab->show(takingsLines(), takingsLinesQuery(filter()));
        return;
    }
    tab->show(takingsPerCashier(), takingsPerCashierQuery(filter()));
    showCashierDocuments();
}

void TF_Posxs_Sytj::showCashierDocuments()
{
    db::Dataset& cashiers = ctx.dm.query(takingsPerCashier().dataset);
    // The name is read only from an open dataset with rows; otherwise it is empty, and the branch
    // below closes the documents on the right.
    const QString cashier = cashiers.active() && !cashiers.isEmpty() ? cashiers.fieldByName(u"a_name").asString() : QString();
    cashierLabel->setText(t(u"收银员收银明细：") + cashier);
    if (cashier.isEmpty()) {
        ctx.dm.query(cashierDocuments().dataset).close();
        return;
    }
    // The span comes from the filter again, and the cashier's name from the current row goes
    // beside it.
    tab->show(cashierDocuments(), cashierDocumentsQuery(filter(), cashier));
}

void TF_Posxs_Sytj::viewDocument()
{
    // In the summary the document comes from the grid on the right, as a row on the left is a
    // cashier and has no number.
    previewTillDocument(ctx, currentNumber(ctx.dm, rbDetail->isChecked() ? takingsLines() : cashierDocuments()), this);
}

void TF_Posxs_Sytj::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormActivate();
}

void TF_Posxs_Sytj::FormActivate()
{
    ui::applyFormFont(this, ctx.state.formFontSize);
    if (!ctx.activate(this, [this] {
            tab->dates()->openOn(ctx.dm.clock().today());
            ttime1->setTime(QTime(0, 0, 0));
            // The defaults 00:00:00 and 23:59:59 take in the whole day to the second.
            ttime2->setTime(QTime(23, 59, 59));
            rbDetail->setChecked(true);
            // setChecked emits nothing if the button was already checked, so the panel is set
            // explicitly as well.
            panels->setCurrentIndex(0);
            fillCashiers(comAdmin, ctx, t(u"所有收银员"));
        }))
        return;
    tab->applyRights();
    // The rate column is shown only where discounts are enabled. gridOf may return null, hence the
    // test.
    if (ui::DataGrid* grid = tab->gridOf(takingsLines()))
        grid->setColumnVisible(QStringLiteral("pos_dzl"), ctx.state.discountEnabled);
    tab->runSearch();
}

void TF_Posxs_Sytj::done(int result)
{
    for (const statistics::Statistic* s : {&takingsLines(), &takingsPerCashier(), &cashierDocuments()})
        ctx.dm.query(s->dataset).close();
    QDialog::done(result);
}

// ---- TF_Posxs_Crk_Add ---------------------------------------------------------------------

TF_Posxs_Crk_Add::TF_Posxs_Crk_Add(db::TF_DataModule& dm, common::RunState& state, CashEntry kind, QWidget* parent)
    : QDialog(parent), number(new QLabel(this)), tje(new QDoubleSpinBox(this)), comAdmin(new QComboBox(this)), dm_(dm),
      kind_(kind)
{
    // Everything is set up in the constructor, so unlike the report windows this dialog has no
    // activation step and is built anew for each entry.
    setObjectName(QStringLiteral("TF_Posxs_Crk_Add"));
    setWindowTitle(kind == CashEntry::In ? t(u"入款") : t(u"出款"));
    ui::applyFormFont(this, state.formFontSize);
    // The number shown is provisional. It appears in the confirmation, but it is not passed to the
    // save, which settles the number itself.
    number->setText(common::getNextDocNo(dm, QStringLiteral("jxc_crk"), QStringLiteral("gl_djh"), cashEntryPrefix(kind)));
    tje->setObjectName(QStringLiteral("tje"));
    // Negative amounts can be entered, down to -999999.99; only zero is refused, in btnOKClick.
    tje->setRange(-999999.99, 999999.99);
    tje->setDecimals(2);
    tje->setPrefix(QStringLiteral("￥"));
    tje->setGroupSeparatorShown(true);
    comAdmin->setObjectName(QStringLiteral("comAdmin"));
    ui::fillOperatorCombo(comAdmin, dm, state, QString());
    if (comAdmin->count() > 0)
        comAdmin->setCurrentIndex(0);
    auto* form = new QFormLayout(this);
    form->addRow(t(u"单据号："), number);
    form->addRow(t(u"金额："), tje);
    form->addRow(t(u"收银员："), comAdmin);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(t(u"确定(F5)"), this);
    auto* cancel = new QPushButton(t(u"取消(Esc)"), this);
    // Without this, Enter in the amount box would press a button, as QDialog does with
    // auto-default buttons. Booking takes F5 or a deliberate press of the button.
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    form->addRow(buttons);
    connect(ok, &QPushButton::clicked, this, &TF_Posxs_Crk_Add::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    new ui::KeyPreview(this, [this](QKeyEvent& key) {
        if (key.key() == Qt::Key_F5) {
            btnOKClick();
            return true;
        }
        if (key.key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        return false;
    });
    tje->setFocus();
}

void TF_Posxs_Crk_Add::btnOKClick()
{
    // The box keeps two decimals, so the smallest amount other than zero is 0.01 and an exact
    // comparison with 0 is enough.
    const double amount = db::roundTo(tje->value(), 8);
    if (amount == 0) {
        ui::notice(t(kCashAmountZero), this);
        tje->setFocus();
        return;
    }
    const QString question = t(kind_ == CashEntry::In ? kCashInQuestion : kCashOutQuestion).arg(number->text());
    if (!ui::confirm(question, this))
        return;
    bool written = false;
    try {
        // Another till or office may have used the number meanwhile: the next free one is taken.
        saved = saveOfficeCashEntry(dm_, kind_, amount, comAdmin->currentText());
        written = true;
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    // The dialog closes only once the entry is written. After an error it stays open with the
    // amount and cashier as entered, so the user can try again or cancel.
    if (written)
        accept();
}

// ---- TF_Posxs_Crk -------------------------------------------------------------------------

TF_Posxs_Crk::TF_Posxs_Crk(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : QDialog(parent), ctx(dm, state), tab(new StatisticsTab(ctx, this))
{
    // Both buttons lead to the same dialog; the kind passed decides its title, number prefix and
    // question.
    tab->addButton("btn_Rk", t(u"入款"), [this] { addEntry(CashEntry::In); });
    tab->addButton("btn_Ck", t(u"出款"), [this] { addEntry(CashEntry::Out); });
    tab->addButton("btn_Exit", t(u"退出"), [this] { reject(); });
    tab->addButton("btn_Prin", t(u"打印"), [this] { tab->print(cashEntries(), periodVariables(tab->dates())); });
    tab->addButton("btn_Export", t(u"导出"), [this] { tab->exportGrid(tab->gridOf(cashEntries()), kXlsOnly); });
    tab->addDates("tdate1", "tdate2");
    comAdmin = labelledCombo(tab, t(u"收银员："), "comAdmin");
    tab->addSearchButton("btnSearch");
    tab->body()->addWidget(tab->makeGrid(cashEntries(), tab), 1);
    tab->search = [this] { tab->show(cashEntries(), cashEntriesQuery(filter())); };
    finishWindow(this, "TF_Posxs_Crk", u"POS 出入款管理", tab, 980);
    searchOnF2(this, [this] { return tab; });
}

// Cash entries are narrowed by period and cashier name alone; there is no key box here.
TillReportFilter TF_Posxs_Crk::filter() const
{
    TillReportFilter f;
    f.from = tab->dates()->from();
    f.to = tab->dates()->to();
    f.cashier = chosenName(comAdmin);
    return f;
}

void TF_Posxs_Crk::addEntry(CashEntry kind)
{
    TF_Posxs_Crk_Add entry(ctx.dm, ctx.state, kind, this);
    // A cancelled entry has written nothing, so the list is left as it is. After an accepted one
    // the search runs with the filter as set, and an entry outside it will not appear.
    if (ctx.exec(entry) == QDialog::Accepted)
        tab->runSearch();
}

void TF_Posxs_Crk::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormActivate();
}

void TF_Posxs_Crk::FormActivate()
{
    ui::applyFormFont(this, ctx.state.formFontSize);
    if (!ctx.activate(this, [this] {
            tab->dates()->openOn(ctx.dm.clock().today());
            fillCashiers(comAdmin, ctx, t(u"所有收银员"));
        }))
        return;
    // Searches as soon as the defaults stand, so the window opens with the current entries listed.
    tab->runSearch();
}

void TF_Posxs_Crk::done(int result)
{
    ctx.dm.query(cashEntries().dataset).close();
    QDialog::done(result);
}

}  // namespace pos
