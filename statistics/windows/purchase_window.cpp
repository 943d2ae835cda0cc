/*
 * Builds two dialogs of purchase statistics, one by goods and one by purchaser, each around a
 * single StatisticsTab. A search collects the controls and the extra choices of a filter dialog
 * into a PurchaseFilter, makes the query for the page in front and lets the tab show it. The rows
 * land in named datasets of the data module, and the chart, the document lines and the document
 * viewer read them from there, so they depend on a search having run. Showing a window resets its
 * controls through FormActivate before the first search, and done closes the datasets again.
 */
#include "statistics/windows/purchase_window.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "statistics/sales_statistics.h"
#include "statistics/windows/filter_dialogs.h"
#include "ui/combo_fill.h"
#include "ui/data_grid.h"
#include "ui/form_font.h"
#include "ui/key_preview.h"
#include "ui/list_page.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace statistics {

namespace {

QString t(const char16_t* s)
{
    return QString::fromUtf16(s);
}

// Both windows hand this one list to viewDocument, so a change here reaches the view button and
// the double-clicks of each.
const QStringList kPurchaseDocuments = {QStringLiteral("CJ"), QStringLiteral("CT")};

}  // namespace

// ---- goods purchase statistics -----------------------------------------------------------

TF_Spcgtj::TF_Spcgtj(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : QDialog(parent), ctx(dm, state), classPanel(new ClassPanel(dm, this)), tab(new StatisticsTab(ctx, this))
{
    setObjectName(QStringLiteral("TF_Spcgtj"));
    setWindowTitle(t(u"商品采购统计"));
    // The button lambdas look up the page when clicked, which is why they can be added before the
    // pages exist.
    tab->addButton("btn_ChaKan", t(u"查看单据"), [this] {
        // Only the detail rows carry a document number, gl_djh; on the other pages the button does
        // nothing.
        if (page() == PurchasePage::Detail)
            tab->viewDocument(currentValue(ctx.dm, QStringLiteral("Q_GList10"), u"gl_djh"), kPurchaseDocuments);
    });
    tab->addButton("btn_Exit", t(u"退出"), [this] { reject(); });
    btnPrin = tab->addButton("btn_Prin", t(u"打印"), [this] {
        // The index is tested here because page() cannot tell the chart (3) from the class totals
        // (2). Printing covers 0 to 2, while the export below leaves out just the chart and so
        // includes the prices at 4.
        if (tab->pages()->currentIndex() < 3)
            tab->print(purchaseStatistic(page()), periodVariables(tab), StatisticsTab::EmptyPrint::Captions);
    });
    tab->addButton("btn_Export", t(u"导出"), [this] {
        if (tab->pages()->currentIndex() != 3)
            tab->exportGrid(tab->gridOf(purchaseStatistic(page())), exportFileTypes());
    });
    // Mind the names: the member btnSearch1 holds this button that opens the dialog, while the
    // object name btnSearch1 belongs to the plain search button added further down. The handlers
    // btn_Search1Click and btnSearch1Click follow the object names.
    btnSearch1 = tab->addButton("btn_Search1", t(u"高级查找"), [this] { btn_Search1Click(); });
    tab->addDates("tdate1", "tdate2", t(u"采购时间："));
    tName = tab->addKeyEdit(t(u"商品名称或编号："), "tName");
    tsplb = tab->addClassEdit("tsplb", *classPanel);
    tab->addSearchButton("btnSearch1")->setText(t(u"统计(F2)"));

    // The order in which the pages are added fixes their indexes: detail 0, goods 1, classes 2,
    // chart 3, prices 4. page(), the button lambdas and the search handlers test these numbers, so
    // a page moved or inserted here means changing them too.
    ui::DataGrid* detail = tab->addGridPage(t(u"商品采购明细表"), purchaseStatistic(PurchasePage::Detail));
    tab->addExportMenu(detail);
    tab->addExportMenu(tab->addGridPage(t(u"商品采购汇总表"), purchaseStatistic(PurchasePage::PerGoods)));
    tab->addExportMenu(tab->addGridPage(t(u"商品采购分类统计表"), purchaseStatistic(PurchasePage::PerClass)));
    auto* controls = new QWidget(tab);
    auto* row = new QHBoxLayout(controls);
    rbBar = new QRadioButton(t(u"柱状显示"), controls);
    rbPie = new QRadioButton(t(u"饼状显示"), controls);
    rbBar->setChecked(true);
    row->addWidget(rbBar);
    row->addWidget(rbPie);
    row->addStretch();
    chart = tab->addChartPage(t(u"商品采购额分类图表显示"), controls);
    tab->addGridPage(t(u"商品进货比价"), purchaseStatistic(PurchasePage::PriceComparison));
    tab->pages()->setObjectName(QStringLiteral("cxPage"));
    // clicked is emitted for the user's clicks but not for setChecked, so FormActivate can go back
    // to bars without causing a drawing.
    connect(rbBar, &QRadioButton::clicked, this, [this] { drawChart(); });
    connect(rbPie, &QRadioButton::clicked, this, [this] { drawChart(); });
    connect(detail, &ui::DataGrid::rowDoubleClicked, this, [this](int) {
        tab->viewDocument(currentValue(ctx.dm, QStringLiteral("Q_GList10"), u"gl_djh"), kPurchaseDocuments);
    });
    // The search dialog narrows the lines and their goods; the classes, the chart and the
    // prices take none of its choices.
    connect(tab->pages(), &QTabWidget::currentChanged, this, [this](int index) { btnSearch1->setEnabled(index < 2); });
    tab->search = [this] { btnSearch1Click(); };
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tab);
    resize(1280, 700);
    searchAndCloseKeys(this, [this] { return tab; });
}

// Maps the tab in front to the statistic behind it. Index 3 gives PerClass like index 2, so a
// search started on the chart fetches the class totals that the chart is drawn from. Index 4 falls
// to the default.
PurchasePage TF_Spcgtj::page() const
{
    switch (tab->pages()->currentIndex()) {
    case 0: return PurchasePage::Detail;
    case 1: return PurchasePage::PerGoods;
    case 2:
    case 3: return PurchasePage::PerClass;
    default: return PurchasePage::PriceComparison;
    }
}

// Takes a snapshot of the controls, the dialog's stored choices and the operator limit from the
// run state. It changes nothing; clearing the choices is left to btnSearch1Click.
PurchaseFilter TF_Spcgtj::filter() const
{
    PurchaseFilter f;
    f.from = tab->dates()->from();
    f.to = tab->dates()->to();
    f.classCode = tsplb->classCode();
    f.key = tName->text();
    f.supplierNo = filterSupplierNo;
    f.supplierText = filterSupplierText;
    f.handlerName = filterHandlerName;
    f.docKind = filterDocKind;
    f.warehouseCode = filterWarehouseCode;
    f.boundOperator = boundOperatorOf(ctx.state);
    return f;
}

// Runs after each search has taken its filter and again when the window is activated, so a later
// plain search does not inherit a supplier, handler, kind or warehouse.
void TF_Spcgtj::clearDialogChoices()
{
    filterSupplierNo.clear();
    filterSupplierText.clear();
    filterHandlerName.clear();
    filterDocKind.clear();
    filterWarehouseCode.clear();
}

void TF_Spcgtj::btnSearch1Click()
{
    const PurchasePage p = page();
    // The filter is a copy and has to be taken before the choices are cleared; in the other order
    // the dialog's own search would run without them.
    const PurchaseFilter f = filter();
    // The dialog's choices serve the one search they start, whether it succeeds or not.
    clearDialogChoices();
    tab->show(purchaseStatistic(p), purchaseQuery(p, f));
    // drawChart reads the dataset that show has just refilled, so the drawing comes after it.
    if (tab->pages()->currentIndex() == 3)
        drawChart();
}

// Draws the class totals held in Q_GHZ2 without querying, so switching between bars and pie costs
// no search. With the dataset closed it returns and leaves the chart as it is.
void TF_Spcgtj::drawChart()
{
    const db::Dataset& rows = ctx.dm.query(u"Q_GHZ2");
    if (!rows.active())
        return;
    const QString title = t(u"分类采购额(") + tab->dates()->from().toString(QStringLiteral("yyyy-MM-dd")) + t(u"至") +
                          tab->dates()->to().toString(QStringLiteral("yyyy-MM-dd")) + u')';
    if (rbPie->isChecked())
        chart->drawPie(rows, QStringLiteral("gcname"), QStringLiteral("zje"), title, true, false);
    else
        chart->drawBars(rows, QStringLiteral("gcname"), QStringLiteral("zje"), title, t(u"采购额(元)"));
}

// Opens the filter dialog and, when it is accepted, stores its choices in the members and starts a
// search, which uses them up at once. The index test repeats the limit that the tab change puts on
// the button: pages 0 and 1 take these choices, pages 2 to 4 do not.
void TF_Spcgtj::btn_Search1Click()
{
    if (tab->pages()->currentIndex() >= 2)
        return;
    TF_DocFilter dialog(ctx.dm, ctx.state, purchaseDocFilter(), this);
    const int answer = ctx.exec(dialog);
    // The dialog forgets the pick on opening, so leaving it drops the supplier too.
    filterSupplierNo = dialog.partyCode();
    if (answer != QDialog::Accepted)
        return;
    filterSupplierText = dialog.tParty->text().trimmed();
    filterHandlerName = unlessAll(dialog.comUser->currentText());
    filterDocKind = unlessAll(dialog.comDj->currentText());
    filterWarehouseCode = dialog.warehouseCode();
    tab->runSearch();
}

// A spontaneous show event comes from the window system, for instance when a minimised window is
// restored. Skipping it keeps the user's filters and results; a show made by the program resets
// the window.
void TF_Spcgtj::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormActivate();
}

// Resets the controls inside ctx.activate and goes on only if that returns true, so a failed
// activation starts no search and touches no rights.
void TF_Spcgtj::FormActivate()
{
    ui::applyFormFont(this, ctx.state.formFontSize);
    if (!ctx.activate(this, [this] {
            clearDialogChoices();
            classPanel->hide();
            // If another page was in front, this emits currentChanged, which also enables the
            // filter dialog's button again.
            tab->pages()->setCurrentIndex(0);
            tab->dates()->openOn(ctx.dm.clock().today());
            tName->clear();
            tsplb->reset();
            rbBar->setChecked(true);
            classPanel->reopen();
        }))
        return;
    tab->runSearch();
    tab->applyRights();
    // Set after applyRights, so that for printing the right to see cost prices has the last word.
    btnPrin->setEnabled(ctx.state.canSeeCostPrice);
}

// accept() and reject() both end here, so leaving by the exit button also closes the datasets.
// They are closed before the base call hides the dialog and emits finished.
void TF_Spcgtj::done(int result)
{
    closeDatasets(ctx.dm, {u"Q_GClass5", u"Q_GList10", u"Q_GHZ", u"Q_GHZ2", u"Q_Cwbb5"});
    QDialog::done(result);
}

// ---- purchases by salesman ---------------------------------------------------------------

TF_Ywycgtj::TF_Ywycgtj(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : QDialog(parent), ctx(dm, state), tab(new StatisticsTab(ctx, this))
{
    setObjectName(QStringLiteral("TF_Ywycgtj"));
    setWindowTitle(t(u"业务员采购统计"));
    tab->addButton("btn_ChaKan", t(u"查看单据"), [this] { viewDocument(); });
    tab->addButton("btn_Exit", t(u"退出"), [this] { reject(); });
    btnPrin = tab->addButton("btn_Prin", t(u"打印"), [this] { tab->print(pageStatistic(), periodVariables(tab)); });
    tab->addButton("btn_Export", t(u"导出"), [this] { tab->exportGrid(tab->gridOf(pageStatistic()), exportFileTypes()); });
    tab->addButton("btn_Search1", t(u"查找"), [this] { btn_Search1Click(); });
    tab->addDates("tdate1", "tdate2", t(u"采购时间："));
    comUser = new QComboBox(tab);
    comUser->setObjectName(QStringLiteral("comUser"));
    // Inserting at count() - 1 keeps the row's last item last. With five items the label takes
    // index 4, the count becomes 6, and the combo goes to index 5, right after its label and
    // before the old last item.
    tab->filterRow()->insertWidget(tab->filterRow()->count() - 1, new QLabel(t(u"业务员名称："), tab));
    tab->filterRow()->insertWidget(tab->filterRow()->count() - 1, comUser);
    tab->addSearchButton("btnSearch1")->setText(t(u"统计(F2)"));
    // This signal also fires when code changes the index, which is why btn_Search1Click blocks it
    // while copying the dialog's choice.
    connect(comUser, &QComboBox::currentIndexChanged, this, [this](int) { tab->runSearch(); });

    // Page 0 holds two grids: the documents above, and below them the lines of the current
    // document under a label that names it.
    QVBoxLayout* documents = tab->addPage(t(u"业务员采购单据表"));
    documentGrid = tab->makeGrid(purchaserDocuments(), tab);
    documents->addWidget(documentGrid, 1);
    auto* detailRow = new QHBoxLayout;
    detailRow->addWidget(new QLabel(t(u"单据的详细信息："), tab));
    documentLabel = new QLabel(tab);
    documentLabel->setObjectName(QStringLiteral("documentLabel"));
    detailRow->addWidget(documentLabel);
    detailRow->addStretch();
    documents->addLayout(detailRow);
    documents->addWidget(tab->makeGrid(purchaserDocumentLines(), tab), 1);
    tab->addExportMenu(documentGrid);
    connect(documentGrid, &ui::DataGrid::rowDoubleClicked, this, [this](int) { viewDocument(); });
    // A click or a key that moves the current document shows its lines.
    connect(&ctx.dm.query(u"Q_Ywytj"), &db::Dataset::currentChanged, this, [this](int) {
        // The signal comes from the data module's dataset and not from the grid, so it can arrive
        // while the window is being reset or another page is in front. No lines are fetched then.
        if (!ctx.activating && tab->pages()->currentIndex() == 0)
            ctx.run(this, [this] { setYwyDetailList(); });
    });
    ui::DataGrid* lines = tab->addGridPage(t(u"商品明细表"), purchaserLines());
    tab->addExportMenu(lines);
    connect(lines, &ui::DataGrid::rowDoubleClicked, this, [this](int) { viewDocument(); });
    tab->addExportMenu(tab->addGridPage(t(u"商品汇总表"), purchaserGoods()));
    tab->search = [this] { btnSearch1Click(); };
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tab);
    resize(1280, 700);
    searchAndCloseKeys(this, [this] { return tab; });
}

// Names the statistic that printing and export work on. For page 0 that is the document list, not
// the lines shown beneath it.
const Statistic& TF_Ywycgtj::pageStatistic() const
{
    switch (tab->pages()->currentIndex()) {
    case 0: return purchaserDocuments();
    case 1: return purchaserLines();
    default: return purchaserGoods();
    }
}

// Joins three sources with different lifetimes: the dates and staff member shown on the window,
// the supplier kept in a member, and handler, kind and warehouse kept in the run state. The last
// three stay from search to search, and FormActivate does not clear them.
PurchaseFilter TF_Ywycgtj::filter() const
{
    const common::RunState::PurchaserSearch& kept = ctx.state.purchaserSearch;
    PurchaseFilter f;
    f.from = tab->dates()->from();
    f.to = tab->dates()->to();
    f.staffName = unlessAll(comUser->currentText());
    f.supplierNo = filterSupplierNo;
    f.handlerName = kept.handlerName;
    f.docKind = kept.docKind;
    f.warehouseCode = kept.warehouseCode;
    f.boundOperator = boundOperatorOf(ctx.state);
    return f;
}

void TF_Ywycgtj::btnSearch1Click()
{
    // A supplier picked for one page does not narrow the next.
    const int page = tab->pages()->currentIndex();
    // After a search on page 0 with a supplier, a search on page 1 finds 1 != 0 and drops the
    // supplier; going back to page 0 does not bring it back.
    if (page != searchedPage_)
        filterSupplierNo.clear();
    searchedPage_ = page;
    const PurchaseFilter f = filter();
    switch (page) {
    case 0:
        tab->show(purchaserDocuments(), purchaserDocumentsQuery(f));
        // Fills the lower grid for the document that is current after the search, or empties it if
        // there is none, without relying on currentChanged having fired.
        setYwyDetailList();
        // Puts the keyboard on the document list, so that the arrow keys move the current document
        // and with it the lines below.
        documentGrid->view()->setFocus();
        break;
    case 1: tab->show(purchaserLines(), purchaserLinesQuery(f)); break;
    default: tab->show(purchaserGoods(), purchaserGoodsQuery(f)); break;
    }
}

// Brings the label and the lower grid in line with the current row of Q_Ywytj. Its djh is the key
// for the lines query.
void TF_Ywycgtj::setYwyDetailList()
{
    db::Dataset& documents = ctx.dm.query(u"Q_Ywytj");
    if (!documents.active() || documents.isEmpty()) {
        documentLabel->clear();
        ctx.dm.query(u"Q_Ywytj1").close();
        // The footer is cleared as well, so the totals of an earlier document do not stay under an
        // empty grid.
        if (ui::DataGrid* grid = tab->gridOf(purchaserDocumentLines()))
            grid->clearFooter();
        return;
    }
    const QString number = currentValue(ctx.dm, QStringLiteral("Q_Ywytj"), u"djh");
    documentLabel->setText(number + QStringLiteral("  ") + currentValue(ctx.dm, QStringLiteral("Q_Ywytj"), u"u_name") +
                           QStringLiteral("  ") + currentValue(ctx.dm, QStringLiteral("Q_Ywytj"), u"ghs_name"));
    tab->show(purchaserDocumentLines(), purchaserDocumentLinesQuery(number));
}

void TF_Ywycgtj::btn_Search1Click()
{
    TF_DocFilter dialog(ctx.dm, ctx.state, salesmanPurchaseDocFilter(), this);
    const int answer = ctx.exec(dialog);
    filterSupplierNo = dialog.partyCode();
    if (answer == QDialog::Accepted) {
        // A reference, so the choices go straight into the run state, where filter() picks them
        // up. A cancelled dialog leaves them as they were.
        common::RunState::PurchaserSearch& kept = ctx.state.purchaserSearch;
        kept.handlerName = unlessAll(dialog.comUser->currentText());
        kept.docKind = unlessAll(dialog.comDj->currentText());
        kept.warehouseCode = dialog.warehouseCode();
        const int staff = dialog.comUser->currentIndex();
        // The index is carried over by position, so both combos must list the staff in the same
        // order. An index beyond this combo, say 7 of 5 entries, leaves its selection alone.
        if (staff >= 0 && staff < comUser->count()) {
            // Without the blocker the new index would start a search through currentIndexChanged,
            // and the call below would start a second one.
            const QSignalBlocker quiet(comUser);
            comUser->setCurrentIndex(staff);
        }
        tab->runSearch();
    }
}

// Serves the button and the double-clicks in both grids. Each page has its own dataset and number
// field; the totals on page 2 belong to no single document, so nothing opens there.
void TF_Ywycgtj::viewDocument()
{
    switch (tab->pages()->currentIndex()) {
    case 0: tab->viewDocument(currentValue(ctx.dm, QStringLiteral("Q_Ywytj"), u"djh"), kPurchaseDocuments); break;
    case 1: tab->viewDocument(currentValue(ctx.dm, QStringLiteral("Q_Ywytj2"), u"gl_djh"), kPurchaseDocuments); break;
    default: break;
    }
}

void TF_Ywycgtj::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormActivate();
}

void TF_Ywycgtj::FormActivate()
{
    ui::applyFormFont(this, ctx.state.formFontSize);
    if (!ctx.activate(this, [this] {
            filterSupplierNo.clear();
            documentLabel->clear();
            tab->dates()->openOn(ctx.dm.clock().today());
            ui::fillStaffCombo(comUser, ctx.dm, ctx.state, QStringLiteral("u_cg"), QStringLiteral("所有业务员"));
            // findText gives -1 for a name that is not listed, and max(0, -1) then selects the
            // first entry; a name found at 3 selects 3. The combo must be filled before the
            // lookup.
            const int handed = handedStaff_.isEmpty() ? -1 : comUser->findText(handedStaff_);
            if (comUser->count() > 0)
                comUser->setCurrentIndex(std::max(0, handed));
            // The handed name counts for one showing; the next one starts on the first entry
            // unless handStaff is called again.
            handedStaff_.clear();
            tab->pages()->setCurrentIndex(0);
        }))
        return;
    tab->runSearch();
    tab->applyRights();
    btnPrin->setEnabled(ctx.state.canSeeCostPrice);
}

void TF_Ywycgtj::done(int result)
{
    // Q_GHZ is also on the goods window's list, so the two windows share that dataset and closing
    // either one closes it.
    closeDatasets(ctx.dm, {u"Q_Ywytj", u"Q_Ywytj1", u"Q_Ywytj2", u"Q_GHZ"});
    QDialog::done(result);
}

}  // namespace statistics
