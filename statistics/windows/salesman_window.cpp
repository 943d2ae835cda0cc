/*
 * Builds two dialogs that show what salesmen sold and earned in commission over a period. In the
 * larger one, each tab's search callback gathers its widgets into a filter or request; the sales
 * page passes a query to show(), and a row change in a master dataset reloads the detail table
 * below it. The commission page and the till dialog hand their request to a builder instead and
 * then update the grid footer themselves. Activation sets the period and the staff list before the
 * first search. The datasets belong to the data module and are shared by name, so each dialog
 * closes its own when it ends.
 */
#include "statistics/windows/salesman_window.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "statistics/sales_statistics.h"
#include "statistics/windows/filter_dialogs.h"
#include "ui/combo_fill.h"
#include "ui/data_grid.h"
#include "ui/form_font.h"
#include "ui/key_preview.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace statistics {

namespace {

QString t(const char16_t* s)
{
    return QString::fromUtf16(s);
}

// Gives an empty string when the dataset is closed, has no rows or lacks the field, so callers can
// build labels and query arguments without testing first.
QString currentText(db::TF_DataModule& dm, const QString& dataset, QStringView field)
{
    db::Dataset& rows = dm.query(dataset);
    if (!rows.active() || rows.isEmpty() || !rows.hasField(field))
        return {};
    return rows.fieldByName(field).asString();
}

// Pairs of description and pattern separated by bars, with xlsx as the first choice.
const QString kBothTypes = QStringLiteral("(*.xlsx)|*.xlsx|(*.xls)|*.xls");

// Both widgets go in at count() - 1, just before the row's last item. With 5 items the label lands
// at index 4, the combo then at 5, and the former last item moves to 6; inserting the combo first
// would put it in front of its label.
QComboBox* labelledCombo(StatisticsTab* tab, const QString& label, const char* name)
{
    auto* combo = new QComboBox(tab);
    combo->setObjectName(QLatin1String(name));
    tab->filterRow()->insertWidget(tab->filterRow()->count() - 1, new QLabel(label, tab));
    tab->filterRow()->insertWidget(tab->filterRow()->count() - 1, combo);
    return combo;
}

void thisMonth(StatisticsTab* tab, const QDate& today)
{
    tab->dates()->openOn(today);
}

}  // namespace

void fillSalesmanStaffCombo(QComboBox* combo, db::TF_DataModule& dm, const common::RunState& state)
{
    ui::fillStaffCombo(combo, dm, state, QStringLiteral("u_xs"), QStringLiteral("所有员工"));
    // An empty combo stays at index -1, which the commission requests turn into the salesman code
    // "-1".
    if (combo->count() > 0)
        combo->setCurrentIndex(0);
}

// Derives the till's definition from a copy, so the shared commissionSummary() keeps its columns
// and template. The static is built once, and the grid, the export and the footer all refer to
// that same object.
const Statistic& tillCommissionSummary()
{
    static const Statistic s = [] {
        Statistic till = commissionSummary();
        // The or keeps columns hidden that the summary already hides; the three named fields are
        // added to them.
        for (Column& c : till.columns)
            c.hidden = c.hidden || c.field == u"hz_rksl" || c.field == u"hz_rkzje" || c.field == u"hz_glkc";
        till.templateName.clear();
        return till;
    }();
    return s;
}

TF_Ywyxstj::TF_Ywyxstj(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : QDialog(parent), ctx(dm, state), cxPage(new QTabWidget(this))
{
    setObjectName(QStringLiteral("TF_Ywyxstj"));
    setWindowTitle(t(u"业务员销售统计"));
    buildSalesPage();
    buildCommissionPage();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cxPage);
    resize(1280, 700);
    // Connected after both pages are built, so adding them cannot start a commission search. Page
    // 0 is prepared by FormActivate(), page 1 on each entry, unless the window is just being
    // activated.
    connect(cxPage, &QTabWidget::currentChanged, this, [this](int page) {
        if (!ctx.activating && page == 1)
            enterCommissionPage();
    });
    new ui::KeyPreview(this, [this](QKeyEvent& key) { return FormKeyDown(key); });
}

// Lays out the first page with three sub-pages: 0 documents, 1 goods, 2 lines. The export,
// viewDocument(), print() and btnSearch1Click() all choose by that index, so adding or reordering
// a sub-page means changing each of them as well.
void TF_Ywyxstj::buildSalesPage()
{
    salesTab = new StatisticsTab(ctx, cxPage);
    StatisticsTab* tab = salesTab;
    tab->addButton("btn_Search1", t(u"查询"), [this] { btn_Search1Click(); });
    tab->addButton("btn_Export", t(u"导出"), [this] {
        static const Statistic* const pages[] = {&salesmanDocuments(), &salesmanGoods(), &salesmanLines()};
        salesTab->exportGrid(salesTab->gridOf(*pages[salesTab->pages()->currentIndex()]), kBothTypes);
    });
    btnPrin = tab->addButton("btn_Prin", t(u"打印"), [this] { print(); });
    tab->addButton("btn_ChaKan", t(u"查看单据"), [this] { viewDocument(); });
    tab->addButton("btn_Exit", t(u"退出"), [this] { reject(); });
    tab->addDates("tdate1", "tdate2");
    comUser = labelledCombo(tab, t(u"业务员名称："), "comUser");
    tkey = tab->addKeyEdit(t(u"商品相关信息："), "tkey");
    keyLabel = tab->findChild<QLabel*>(QStringLiteral("tkeyLabel"));
    QPushButton* search = tab->addSearchButton("btnSearch1");
    search->setText(t(u"统计(F2)"));
    // The signal comes for changes made by code too, such as FormActivate() selecting a
    // handed-over name, not only for the user's choice.
    connect(comUser, &QComboBox::currentIndexChanged, this, [this](int) { salesTab->runSearch(); });

    QVBoxLayout* documents = tab->addPage(t(u"销售单据表"));
    ui::DataGrid* documentGrid = tab->makeGrid(salesmanDocuments(), tab);
    documents->addWidget(documentGrid, 1);
    auto* detailRow = new QHBoxLayout;
    detailRow->addWidget(new QLabel(t(u"单据的详细信息："), tab));
    documentLabel = new QLabel(tab);
    detailRow->addWidget(documentLabel);
    detailRow->addStretch();
    documents->addLayout(detailRow);
    documents->addWidget(tab->makeGrid(salesmanDocumentLines(), tab), 1);
    connect(documentGrid, &ui::DataGrid::rowDoubleClicked, this, [this](int) { viewDocument(); });
    // Listens to the dataset, so the detail follows the current row however it was moved. With the
    // dialog as context object the connection ends with the dialog, although the dataset lives on.
    // The page test keeps Q_Xstj1 from being reloaded while another sub-page is in front.
    connect(&ctx.dm.query(u"Q_Xstj"), &db::Dataset::currentChanged, this, [this](int) {
        if (!ctx.activating && salesTab->pages()->currentIndex() == 0)
            ctx.run(this, [this] { setYwyDetailList(); });
    });

    QVBoxLayout* goods = tab->addPage(t(u"销售商品汇总"));
    goods->addWidget(tab->makeGrid(salesmanGoods(), tab), 1);
    auto* goodsRow = new QHBoxLayout;
    goodsRow->addWidget(new QLabel(t(u"商品销售明细："), tab));
    goodsLabel = new QLabel(tab);
    goodsRow->addWidget(goodsLabel);
    goodsRow->addStretch();
    goods->addLayout(goodsRow);
    ui::DataGrid* goodsRows = tab->makeGrid(salesmanGoodsRows(), tab);
    goods->addWidget(goodsRows, 1);
    auto* menu = new QMenu(this);
    menu->addAction(t(u"导出为Excel(&E)"), this, [this, goodsRows] {
        if (!ctx.dm.query(u"Q_Xstj3").isEmpty())
            salesTab->exportGrid(goodsRows, kBothTypes);
    });
    connect(goodsRows, &ui::DataGrid::contextMenuRequested, this, [menu](const QPoint& at) { menu->popup(at); });
    // The same arrangement for the goods sub-page: a new current row in Q_Xstj2 reloads the ledger
    // rows in Q_Xstj3.
    connect(&ctx.dm.query(u"Q_Xstj2"), &db::Dataset::currentChanged, this, [this](int) {
        if (!ctx.activating && salesTab->pages()->currentIndex() == 1)
            ctx.run(this, [this] { setYwyDetailList2(); });
    });

    tab->addGridPage(t(u"销售商品明细"), salesmanLines());
    // The goods key is offered on the lines sub-page alone. Hiding the box leaves its text in
    // place, and salesFilter() reads that text on every sub-page.
    connect(tab->pages(), &QTabWidget::currentChanged, this, [this](int page) {
        tkey->setVisible(page == 2);
        keyLabel->setVisible(page == 2);
    });
    tab->search = [this] { btnSearch1Click(); };
    cxPage->addTab(tab, t(u"业务员销售明细"));
}

// Joins two sources: period, salesman and key are read from the widgets at the moment of the call,
// while customer, warehouse and document kind come from the members last set by the "查询" dialog.
SalesmanFilter TF_Ywyxstj::salesFilter() const
{
    SalesmanFilter f;
    f.from = salesTab->dates()->from();
    f.to = salesTab->dates()->to();
    f.salesmanName = unlessAll(comUser->currentText());
    f.customerNo = filterCustomerNo;
    f.warehouseName = filterWarehouseName;
    f.docKind = filterDocKind;
    f.key = tkey->text();
    f.boundOperator = boundOperatorOf(ctx.state);
    return f;
}

// Queries only the sub-page in front. For documents and goods the detail table is then filled by
// an explicit call, so it matches the new master rows without depending on a row-change signal.
void TF_Ywyxstj::btnSearch1Click()
{
    const SalesmanFilter f = salesFilter();
    switch (salesTab->pages()->currentIndex()) {
    case 0:
        salesTab->show(salesmanDocuments(), salesmanDocumentsQuery(f));
        setYwyDetailList();
        break;
    case 1:
        salesTab->show(salesmanGoods(), salesmanGoodsQuery(f));
        setYwyDetailList2();
        break;
    default: salesTab->show(salesmanLines(), salesmanLinesQuery(f)); break;
    }
}

// Shows the lines of the current document, found by its number in djh. Called after a search and
// on row changes of Q_Xstj.
void TF_Ywyxstj::setYwyDetailList()
{
    db::Dataset& documents = ctx.dm.query(u"Q_Xstj");
    // With no current document the label and the detail dataset are emptied, otherwise the lines
    // of an earlier document would stay on screen.
    if (!documents.active() || documents.isEmpty()) {
        documentLabel->clear();
        ctx.dm.query(u"Q_Xstj1").close();
        return;
    }
    // Number, salesman and customer are joined by two spaces: djh "XS01", uname "A" and khname "B"
    // give "XS01  A  B". A missing field leaves only its spaces.
    documentLabel->setText(currentText(ctx.dm, QStringLiteral("Q_Xstj"), u"djh") + QStringLiteral("  ") +
                           currentText(ctx.dm, QStringLiteral("Q_Xstj"), u"uname") + QStringLiteral("  ") +
                           currentText(ctx.dm, QStringLiteral("Q_Xstj"), u"khname"));
    salesTab->show(salesmanDocumentLines(),
                   salesmanDocumentLinesQuery(currentText(ctx.dm, QStringLiteral("Q_Xstj"), u"djh")));
}

// Unlike the document lines, which need only a number, the rows of a goods item are restricted by
// the whole sales filter as well, so that they cover the period and salesman chosen above. The
// filter is read anew on each row change.
void TF_Ywyxstj::setYwyDetailList2()
{
    goodsLabel->clear();
    db::Dataset& goods = ctx.dm.query(u"Q_Xstj2");
    if (!goods.active() || goods.isEmpty()) {
        ctx.dm.query(u"Q_Xstj3").close();
        return;
    }
    goodsLabel->setText(currentText(ctx.dm, QStringLiteral("Q_Xstj2"), u"g_name"));
    salesTab->show(salesmanGoodsRows(),
                   salesmanGoodsRowsQuery(currentText(ctx.dm, QStringLiteral("Q_Xstj2"), u"g_sn"), salesFilter()));
}

void TF_Ywyxstj::btn_Search1Click()
{
    // The goods sub-page does not offer the extra filters, so the button does nothing there.
    if (salesTab->pages()->currentIndex() == 1)
        return;
    TF_DocFilter dialog(ctx.dm, ctx.state, salesmanSalesDocFilter(), this);
    const int answer = ctx.exec(dialog);
    // The customer is taken over whatever the answer, while warehouse and document kind change
    // only on acceptance. After a cancel no search runs; the customer code the dialog returned
    // then takes effect with the next search.
    filterCustomerNo = dialog.partyCode();
    if (answer == QDialog::Accepted) {
        filterWarehouseName = unlessAll(dialog.comCk->currentText());
        filterDocKind = unlessAll(dialog.comDj->currentText());
        salesTab->runSearch();
    }
}

void TF_Ywyxstj::viewDocument()
{
    if (cxPage->currentIndex() == 1) {
        // "查看单据" of the commission page leads to the documents of the first page.
        cxPage->setCurrentIndex(0);
        salesTab->pages()->setCurrentIndex(0);
        return;
    }
    // One entry for each sub-page, giving the dataset and field that hold the document number. The
    // goods sub-page uses its lower table Q_Xstj3, because a goods total does not belong to a
    // single document. Without a current row the number passed on is empty.
    static const std::pair<const char16_t*, const char16_t*> numbers[] = {
        {u"Q_Xstj", u"djh"}, {u"Q_Xstj3", u"gl_djh"}, {u"Q_Xstj4", u"gl_djh"}};
    const auto& [dataset, field] = numbers[salesTab->pages()->currentIndex()];
    salesTab->viewDocument(currentText(ctx.dm, QString::fromUtf16(dataset), field),
                           {QStringLiteral("XS"), QStringLiteral("XT")});
}

void TF_Ywyxstj::print()
{
    // Holds functions rather than statistics, so only the chosen definition is fetched. The
    // printed title is the combo's text followed by the table name: "所有员工" on sub-page 0 gives
    // "所有员工销售明细单据表".
    static const std::pair<const Statistic& (*)(), const char16_t*> pages[] = {
        {&salesmanDocuments, u"销售明细单据表"}, {&salesmanGoods, u"商品销售汇总表"}, {&salesmanLines, u"商品销售明细表"}};
    const auto& [statistic, title] = pages[salesTab->pages()->currentIndex()];
    auto vars = periodVariables(salesTab);
    vars.emplace_back(QStringLiteral("title"), comUser->currentText() + QString::fromUtf16(title));
    salesTab->print(statistic(), vars);
}

// Lays out the second page, where summary and detail share one set of filters and one grid area.
// In the stack the summary is index 0 and the detail index 1, and the radio buttons must agree
// with that.
void TF_Ywyxstj::buildCommissionPage()
{
    commissionTab = new StatisticsTab(ctx, cxPage);
    StatisticsTab* tab = commissionTab;
    // Evaluated on each click, so export and print follow the radio button checked at that time,
    // not the one checked while building.
    const auto current = [this]() -> const Statistic& {
        return rbSummary->isChecked() ? commissionSummary() : commissionDetail();
    };
    tab->addButton("btn_Chakan2", t(u"查看单据"), [this] { viewDocument(); });
    tab->addButton("btn_Export2", t(u"导出"), [this, current] {
        commissionTab->exportGrid(commissionTab->gridOf(current()), kBothTypes);
    });
    tab->addButton("btn_Prin2", t(u"打印"), [this, current] { commissionTab->print(current(), periodVariables(commissionTab)); });
    tab->addButton("btn_Exit2", t(u"退出"), [this] { reject(); });
    chkZp = new QCheckBox(t(u"赠品不参与提成"), tab);
    chkZp->setObjectName(QStringLiteral("chkZp"));
    tab->buttonRow()->insertWidget(tab->buttonRow()->count() - 1, chkZp);
    tab->addDates("tdate3", "tdate4");
    comUser1 = labelledCombo(tab, t(u"业务员名称："), "comUser1");
    comTcfs = new QComboBox(tab);
    comTcfs->setObjectName(QStringLiteral("comTcfs"));
    comTcfs->addItems(commissionKindEntries());
    tab->filterRow()->insertWidget(tab->filterRow()->count() - 1, comTcfs);
    rbSummary = new QRadioButton(t(u"汇总表"), tab);
    rbDetail = new QRadioButton(t(u"明细表"), tab);
    rbSummary->setChecked(true);
    tab->filterRow()->insertWidget(tab->filterRow()->count() - 1, rbSummary);
    tab->filterRow()->insertWidget(tab->filterRow()->count() - 1, rbDetail);
    tab->addSearchButton("btnSearch2")->setText(t(u"统计(F2)"));
    commissionGrids = new QStackedWidget(tab);
    commissionGrids->addWidget(tab->makeGrid(commissionSummary(), commissionGrids));
    commissionGrids->addWidget(tab->makeGrid(commissionDetail(), commissionGrids));
    tab->body()->addWidget(commissionGrids, 1);
    // Runs on clicked, which Qt emits for user actions but not for setChecked(). That lets
    // enterCommissionPage() check rbSummary without starting a search, and is why it must also set
    // the stack index itself.
    const auto show = [this] {
        commissionGrids->setCurrentIndex(rbSummary->isChecked() ? 0 : 1);
        commissionTab->runSearch();
    };
    connect(rbSummary, &QRadioButton::clicked, this, show);
    connect(rbDetail, &QRadioButton::clicked, this, show);
    connect(chkZp, &QCheckBox::clicked, this, show);
    tab->search = [this] { btnSearch2Click(); };
    cxPage->addTab(tab, t(u"业务员业绩统计"));
}

// Turns the widgets into a request for either builder. With nothing selected the salesman code is
// "-1", and a kind index of -1 is raised to 0, the first entry.
CommissionRequest TF_Ywyxstj::commissionRequest() const
{
    CommissionRequest r;
    r.from = commissionTab->dates()->from();
    r.to = commissionTab->dates()->to();
    r.salesmanCode = comUser1->currentIndex() >= 0 ? ui::getComboCode(comUser1, comUser1->currentIndex()) : QStringLiteral("-1");
    r.kindIndex = std::max(0, comTcfs->currentIndex());
    r.excludeGifts = chkZp->isChecked();
    r.boundOperator = boundOperatorOf(ctx.state);
    r.operatorName = ctx.state.curOperatorName;
    return r;
}

// The builders do not go through the tab's show(), so the footer has to be updated here, after the
// rows are there. gridOf() may give null, hence the test.
void TF_Ywyxstj::btnSearch2Click()
{
    const CommissionRequest r = commissionRequest();
    if (rbSummary->isChecked())
        buildCommissionSummary(ctx.dm, r);
    else
        listCommissionDetail(ctx.dm, r);
    if (ui::DataGrid* grid = commissionTab->gridOf(rbSummary->isChecked() ? commissionSummary() : commissionDetail()))
        updateFooter(*grid, ctx, rbSummary->isChecked() ? commissionSummary() : commissionDetail());
}

// Runs whenever the user turns to the commission page: it puts back the period, the staff list and
// the summary, then searches. If activate() returns false the search is left out. The commission
// kind and the gifts box keep what the user last set.
void TF_Ywyxstj::enterCommissionPage()
{
    if (!ctx.activate(this, [this] {
            thisMonth(commissionTab, ctx.dm.clock().today());
            fillSalesmanStaffCombo(comUser1, ctx.dm, ctx.state);
            rbSummary->setChecked(true);
            commissionGrids->setCurrentIndex(0);
        }))
        return;
    commissionTab->runSearch();
}

void TF_Ywyxstj::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored; resetting then would throw away the user's filters.
    if (!event->spontaneous())
        FormActivate();
}

// Resets the window for a new showing and runs the first search. The staff combo must be filled
// before the handed-over name is looked up in it; a name that is not listed gives -1 and leaves
// the first entry selected.
void TF_Ywyxstj::FormActivate()
{
    ui::applyFormFont(this, ctx.state.formFontSize);
    if (!ctx.activate(this, [this] {
            filterCustomerNo.clear();
            documentLabel->clear();
            thisMonth(salesTab, ctx.dm.clock().today());
            fillSalesmanStaffCombo(comUser, ctx.dm, ctx.state);
            const int handed = comUser->findText(handedStaff_);
            if (!handedStaff_.isEmpty() && handed >= 0)
                comUser->setCurrentIndex(handed);
            cxPage->setCurrentIndex(0);
            salesTab->pages()->setCurrentIndex(0);
            tkey->clear();
            // Hidden explicitly, because the sub-page signal that normally does it is not emitted
            // when the index is already 0.
            tkey->hide();
            keyLabel->hide();
        }))
        return;
    salesTab->runSearch();
    // Used once: a later showing without handStaff() starts on the first entry. If the activation
    // was refused above, the name is kept for the next try.
    handedStaff_.clear();
    salesTab->applyRights();
    commissionTab->applyRights();
    btnPrin->setEnabled(maySalesPrint(columnRights(ctx.state)));
}

// Returns true for the keys it has dealt with. The cast relies on every page of cxPage being a
// StatisticsTab, so a page of another kind would need its own branch.
bool TF_Ywyxstj::FormKeyDown(QKeyEvent& key)
{
    if (key.key() == Qt::Key_F2) {
        static_cast<StatisticsTab*>(cxPage->currentWidget())->runSearch();
        return true;
    }
    if (key.key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return false;
}

// reject() ends here too, so the exit buttons, Escape and the title bar's close button all release
// the datasets. The names cover both pages, whichever of them was used.
void TF_Ywyxstj::done(int result)
{
    for (const char16_t* name : {u"Q_Xstj", u"Q_Xstj1", u"Q_Xstj2", u"Q_Xstj3", u"Q_Xstj4", u"Q_Xstj5", u"Q_Xstj6",
                                 u"Q_Ckjth1", u"Q_Ckjth2"})
        ctx.dm.query(QString::fromUtf16(name)).close();
    QDialog::done(result);
}

// ---- the till's commission ---------------------------------------------------------------

TF_Posxs_Tc::TF_Posxs_Tc(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : QDialog(parent), ctx(dm, state), tab(new StatisticsTab(ctx, this))
{
    setObjectName(QStringLiteral("TF_Posxs_Tc"));
    setWindowTitle(t(u"POS销售提成"));
    tab->addButton("btn_Export2", t(u"导出"), [this] { tab->exportGrid(tab->gridOf(tillCommissionSummary()), kBothTypes); });
    tab->addButton("btn_Exit", t(u"退出"), [this] { reject(); });
    tab->addDates("tdate3", "tdate4");
    comUser1 = labelledCombo(tab, t(u"业务员名称："), "comUser1");
    comTcfs = new QComboBox(tab);
    comTcfs->setObjectName(QStringLiteral("comTcfs"));
    comTcfs->addItems(commissionKindEntries());
    tab->filterRow()->insertWidget(tab->filterRow()->count() - 1, comTcfs);
    tab->addSearchButton("btnSearch2")->setText(t(u"统计(F2)"));
    // The grid is registered under the till's own statistic; export and footer must ask gridOf()
    // with that one, not with commissionSummary().
    tab->body()->addWidget(tab->makeGrid(tillCommissionSummary(), tab), 1);
    tab->search = [this] { btnSearch2Click(); };
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tab);
    resize(980, 560);
    new ui::KeyPreview(this, [this](QKeyEvent& key) {
        if (key.key() == Qt::Key_F2) {
            tab->runSearch();
            return true;
        }
        if (key.key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        return false;
    });
}

// Uses the same summary builder as the salesman window, with till set to tell the two apart. The
// fallbacks are the same: code "-1" without a salesman, kind 0 without a kind. There is no gifts
// box here, so excludeGifts keeps its default.
void TF_Posxs_Tc::btnSearch2Click()
{
    CommissionRequest r;
    r.from = tab->dates()->from();
    r.to = tab->dates()->to();
    r.salesmanCode = comUser1->currentIndex() >= 0 ? ui::getComboCode(comUser1, comUser1->currentIndex()) : QStringLiteral("-1");
    r.kindIndex = std::max(0, comTcfs->currentIndex());
    r.boundOperator = boundOperatorOf(ctx.state);
    r.operatorName = ctx.state.curOperatorName;
    r.till = true;
    buildCommissionSummary(ctx.dm, r);
    if (ui::DataGrid* grid = tab->gridOf(tillCommissionSummary()))
        updateFooter(*grid, ctx, tillCommissionSummary());
}

void TF_Posxs_Tc::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormActivate();
}

// Sets the period and staff list first, since the search at the end reads both. The commission
// kind is not reset.
void TF_Posxs_Tc::FormActivate()
{
    ui::applyFormFont(this, ctx.state.formFontSize);
    if (!ctx.activate(this, [this] {
            thisMonth(tab, ctx.dm.clock().today());
            fillSalesmanStaffCombo(comUser1, ctx.dm, ctx.state);
        }))
        return;
    tab->runSearch();
}

void TF_Posxs_Tc::done(int result)
{
    ctx.dm.query(u"Q_Xstj5").close();
    QDialog::done(result);
}

}  // namespace statistics
