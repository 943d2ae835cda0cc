/*
 * Builds and drives the dealings dialog for one side, customer or supplier, taking wording, fields
 * and datasets from that side. A showing by the program runs FormActivate, which resets the
 * filters, applies settings and rights and ends in search. search reads the controls, opens the
 * document list or the fee summary and then calls loadLines, which also runs when the current
 * document changes. One party panel serves the document page and the figures pages, and partyTaken
 * sends the pick to the tab in front. The datasets come from the data module, so their contents
 * and filters are not private to this window.
 */
#include "finance/windows/dealings_window.h"

#include "common/run_state.h"
#include "common/settings.h"
#include "db/data_module.h"
#include "finance/party_ledger.h"
#include "finance/windows/dealings_pages_window.h"
#include "finance/windows/list_parts.h"
#include "finance/windows/party_shape.h"
#include "finance/windows/settle_dialog.h"
#include "report/windows/printer_output.h"
#include "ui/data_grid.h"
#include "ui/documents/inputs.h"
#include "ui/documents/party_panel.h"
#include "ui/form_font.h"
#include "ui/grid_export.h"
#include "ui/key_preview.h"
#include "ui/list_page.h"
#include "ui/messages.h"
#include "ui/printing/document_print_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace finance {

namespace {

using namespace list_parts;

ui::GridColumn column(const char* field, const QString& caption, bool money = false, QColor nonZero = {})
{
    ui::GridColumn c = col(field, u"", money);
    c.caption = caption;
    c.nonZeroColor = nonZero;
    return c;
}

// The two sides name the party and payment type fields differently; the rest share field names and
// differ at most in caption. FormActivate shows and hides some of these columns by field name, so
// a renamed field must change there too.
QList<ui::GridColumn> documentColumns(const DealingsSide& side)
{
    const bool c = side.customer;
    return {column(c ? "kh_name" : "ghs_name", c ? QStringLiteral("客户名称") : QStringLiteral("供货商名称")),
            column("rq", QStringLiteral("日期")),
            column("djh", QStringLiteral("单据号")),
            column(c ? "fktype" : "zflx", c ? QStringLiteral("付款类型") : QStringLiteral("支付类型")),
            column("yfje", c ? QStringLiteral("应收金额") : QStringLiteral("应付金额"), true),
            column("sfje", c ? QStringLiteral("实收金额") : QStringLiteral("实付金额"), true),
            column("wfje", QStringLiteral("欠款金额"), true, Qt::red),
            column("hkje", c ? QStringLiteral("回款金额") : QStringLiteral("付款金额"), true, Qt::blue),
            column("yhje", QStringLiteral("优惠金额"), true),
            column("yf", QStringLiteral("运费"), true),
            column("bzf", QStringLiteral("包装费"), true),
            column("yffs", QStringLiteral("付费方式")),
            column("checker", QStringLiteral("审核人")),
            column("chkrq", QStringLiteral("审核日期")),
            column("u_name", QStringLiteral("经办人")),
            column("a_name", QStringLiteral("操作员")),
            column("dnote", QStringLiteral("备注"))};
}

QList<ui::GridColumn> lineColumns()
{
    return {column("g_sn", QStringLiteral("商品编号")),     column("g_name", QStringLiteral("商品名称")),
            column("dw_name", QStringLiteral("单位")),      column("gl_dj", QStringLiteral("单价"), true),
            column("sl", QStringLiteral("数量"), true),      column("gl_je", QStringLiteral("金额"), true),
            column("gl_tax", QStringLiteral("税率"), true),  column("gl_taxdj", QStringLiteral("含税单价"), true),
            column("gl_taxje", QStringLiteral("税额"), true), column("zje", QStringLiteral("总金额"), true),
            column("gg_name", QStringLiteral("商品规格")),   column("color_name", QStringLiteral("注册证号")),
            column("t_ph", QStringLiteral("生产批号")),      column("t_scrq", QStringLiteral("生产日期")),
            column("t_yxq", QStringLiteral("有效期至")),     column("t_mjph", QStringLiteral("灭菌批号"))};
}

// The party a further page starts with: the default customer, or the default supplier.
std::pair<QString, QString> defaultParty(db::TF_DataModule& dm, bool customer)
{
    if (customer)
        return {common::getDefaultCustomerCode(dm), common::getDefaultCustomerName(dm)};
    // Forbidden suppliers are left out, flagged ones sort first and the lowest id breaks ties.
    // With ids 3 (ghs_default 0) and 7 (ghs_default 1) the answer is 7; with neither flagged it is
    // 3. A null ghs_default falls to the else branch and counts as not flagged.
    db::Statement q(dm.ADOConn, QStringLiteral("select ghs_sn, ghs_name from jxc_ghsxx where ghs_forbid=0 order by "
                                               "case when ghs_default<>0 then 0 else 1 end, id limit 1"));
    if (q.step())
        return {q.value(0).toText(), q.value(1).toText()};
    return {};
}

}  // namespace

// The three datasets are references into the data module, picked by side, and the side descriptor
// is kept by reference as well, so the module, the run state and the descriptor must all outlive
// the window. The constructor starts no search itself; FormActivate does that at the first
// showing.
DealingsWindow::DealingsWindow(db::TF_DataModule& dm, common::RunState& state, const DealingsSide& side,
                               QWidget* parent)
    : QDialog(parent),
      pages(new QTabWidget(this)),
      page(new ui::ListPage(this)),
      feeGrid(new ui::DataGrid(this)),
      linesGrid(new ui::DataGrid(this)),
      lineLabel(new QLabel(this)),
      partyPanel(new ui::PartyPanel(dm, state, partyPanelShape(side.customer), this)),
      partyEdit(new QLineEdit(this)),
      rbDocuments(new QRadioButton(QStringLiteral("单据表"), this)),
      rbFees(new QRadioButton(QStringLiteral("费用汇总表"), this)),
      comOrder(new QComboBox(this)),
      btnSettle(nullptr),
      filterMenu(new QMenu(this)),
      figures(nullptr),
      analysis(nullptr),
      productSales(nullptr),
      dm_(dm),
      state_(state),
      side_(side),
      documents_(dm.query(side.customer ? u"Q_KhDj" : u"Q_GhsDJ")),
      fees_(dm.query(u"Q_KhQk")),
      lines_(dm.query(side.customer ? u"Q_KhDjList" : u"Q_GoodsList"))
{
    setObjectName(side.customer ? QStringLiteral("TF_WlzwKh") : QStringLiteral("TF_WlzwGhs"));
    setWindowTitle(side.customer ? QStringLiteral("往来账务(客户)") : QStringLiteral("往来账务(供货商)"));
    runDialog = [](QDialog& d) { return d.exec(); };
    printOutput = [](QWidget* p) { return std::make_unique<report::PreviewOutput>(p); };
    settleDocument = [this](const QString& number) {
        return side_.customer ? TF_Yskgl_Sk(dm_, state_, number, this, runDialog)
                              : TF_Yfkgl_Fk(dm_, state_, number, this, runDialog);
    };
    buildButtons();
    buildFilters();
    page->grid()->setDataset(documents_, documentColumns(side));
    feeGrid->setDataset(fees_, {column(side.customer ? "kh_name" : "ghs_name",
                                       side.customer ? QStringLiteral("客户名称") : QStringLiteral("供货商名称")),
                                column("yfje", QStringLiteral("消费金额"), true), column("sl", QStringLiteral("消费数量"), true),
                                column("yf", QStringLiteral("运费"), true), column("bzf", QStringLiteral("包装费"), true),
                                column("yffs", QStringLiteral("付费方式"))});
    linesGrid->setDataset(lines_, lineColumns());
    if (auto* layout = qobject_cast<QVBoxLayout*>(page->layout())) {
        layout->addWidget(feeGrid, 1);
        layout->addWidget(new QLabel(QStringLiteral("单据的详细信息："), this));
        layout->addWidget(lineLabel);
        layout->addWidget(linesGrid, 1);
    }
    feeGrid->hide();
    pages->addTab(page, side.customer ? QStringLiteral("客户所有单据") : QStringLiteral("供货商所有单据"));
    figures = new DealingsFiguresPage(dm, state, side.customer ? consumptionShape() : supplyShape(), this);
    wireFigures(figures);
    pages->addTab(figures, side.customer ? consumptionShape().tab : supplyShape().tab);
    if (side.customer) {
        analysis = new CustomerAnalysisPage(dm, state, this);
        analysis->printOutput = [this](QWidget* p) { return printOutput(p); };
        connect(analysis, &CustomerAnalysisPage::quit, this, &QDialog::reject);
        pages->addTab(analysis, QStringLiteral("客户消费分析"));
    } else {
        productSales = new DealingsFiguresPage(dm, state, supplierSalesShape(), this);
        wireFigures(productSales);
        pages->addTab(productSales, supplierSalesShape().tab);
    }
    // Connected after the tabs are added: the first tab added becomes current and emits
    // currentChanged, which would run pageEntered, and its lookup of the default party, during
    // construction.
    connect(pages, &QTabWidget::currentChanged, this, &DealingsWindow::pageEntered);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    resize(1200, 700);

    // Null marks the supplier side, and the pick button handlers test for it. They were connected
    // earlier but read the pointer at the click, when it is set.
    chkAllCustomers = nullptr;
    if (side.customer) {
        chkAllCustomers = new QCheckBox(QStringLiteral("查询全部客户"), partyPanel);
        chkAllCustomers->setObjectName(QStringLiteral("chkAllCustomers"));
        partyPanel->addControl(chkAllCustomers);
        // setChecked does not emit clicked, so the setChecked(false) calls of the pick buttons do
        // not come back here.
        connect(chkAllCustomers, &QCheckBox::clicked, this, [this](bool on) {
            if (on)
                allCustomersChosen();
        });
    }
    partyPanel->btnAdd->hide();
    partyPanel->btnModi->hide();
    partyPanel->comSx->hide();
    partyPanel->setGeometry(10, 90, 640, 300);
    partyPanel->hide();

    connect(&documents_, &db::Dataset::currentChanged, this, [this](int) { loadLines(); });
    connect(page->grid(), &ui::DataGrid::rowDoubleClicked, this, [this](int) { viewDocument(); });
    auto* menu = new QMenu(this);
    menu->addAction(QStringLiteral("查看单据(&X)"), this, &DealingsWindow::viewDocument);
    QAction* settleItem = menu->addAction(side.customer ? QStringLiteral("单据收款(&Y)") : QStringLiteral("单据付款(&Y)"),
                                          this, &DealingsWindow::settle);
    QMenu* sub = menu->addMenu(QStringLiteral("单据过滤(&Z)"));
    const auto filterItem = [this](QMenu* m, const QString& caption, DealingsFilter f) {
        m->addAction(caption, this, [this, f] { applyFilter(f); });
    };
    filterItem(sub, QStringLiteral("所有单据(&W)"), DealingsFilter::All);
    filterItem(sub, side.customer ? QStringLiteral("销售单(&X)") : QStringLiteral("进货单(&X)"), DealingsFilter::Out);
    filterItem(sub, QStringLiteral("退货单(&Y)"), DealingsFilter::Back);
    if (side.customer)
        filterItem(sub, QStringLiteral("欠款单(&Y)"), DealingsFilter::Open);
    filterItem(sub, QStringLiteral("优惠单(&Z)"), DealingsFilter::Discounted);
    menu->addAction(QStringLiteral("导出为Excel(&E)"), this, &DealingsWindow::exportGrid);
    // The settle item follows the button, which FormActivate shows by the settlement setting.
    // isVisibleTo(this) asks about the button within this window, so the setting needs no second
    // test here.
    connect(page->grid(), &ui::DataGrid::contextMenuRequested, this, [this, menu, settleItem](const QPoint& at) {
        if (documents_.isEmpty())
            return;
        settleItem->setEnabled(btnSettle->isVisibleTo(this));
        menu->popup(at);
    });

    filterItem(filterMenu, side.customer ? QStringLiteral("所有单据(&U)") : QStringLiteral("所有单据(&V)"), DealingsFilter::All);
    filterItem(filterMenu, side.customer ? QStringLiteral("销售单(&V)") : QStringLiteral("进货单(&W)"), DealingsFilter::Out);
    filterItem(filterMenu, side.customer ? QStringLiteral("退货单(&W)") : QStringLiteral("退货单(&X)"), DealingsFilter::Back);
    filterMenu->addSeparator();
    filterItem(filterMenu, QStringLiteral("欠款单据查询(&Y)"), DealingsFilter::Open);
    filterItem(filterMenu, QStringLiteral("优惠单据查询(&Z)"), DealingsFilter::Discounted);
    new ui::KeyPreview(this, [this](QKeyEvent& key) { return FormKeyDown(key); });
}

// The figures pages get forwarding lambdas instead of copies of runDialog and printOutput, so
// replacing these on the window also reaches the pages. It must run before a page is used, as the
// page's party lookup and its way to the party panel are set here.
void DealingsWindow::wireFigures(DealingsFiguresPage* p)
{
    p->runDialog = [this](QDialog& d) { return runDialog(d); };
    p->printOutput = [this](QWidget* parent) { return printOutput(parent); };
    // The typed text is resolved against the page's own pick, not the window's pickedCode_, so
    // each tab keeps its own party.
    p->partyOf = [this, p](const QString& typed) {
        return partyFilterCode(dm_, side_.customer ? receivableSide() : payableSide(), p->pickedCode, p->pickedName, typed);
    };
    connect(p, &DealingsFiguresPage::pickParty, this, [this](const QString& typed) { partyPanel->showFiltered(typed); });
    connect(p->pickButton, &QPushButton::clicked, this, [this] {
        if (chkAllCustomers)
            chkAllCustomers->setChecked(false);
    });
    connect(p, &DealingsFiguresPage::quit, this, &QDialog::reject);
}

// Hands the default party to a figures tab each time it is entered. Tab 2 is the analysis page for
// customers and the product sales page for suppliers; the other side's pointer is null, and that
// decides which branch runs. Tab 0 changes nothing here, as the document page keeps its own state.
void DealingsWindow::pageEntered(int index)
{
    const auto [code, name] = defaultParty(dm_, side_.customer);
    if (index == 1) {
        figures->pickedName = name;
        figures->enter(code, name, !side_.customer);
    } else if (index == 2 && analysis) {
        analysis->enter();
    } else if (index == 2 && productSales) {
        productSales->productFilter.clear();
        productSales->pickedName = name;
        productSales->enter(code, name, false);
    }
}

void DealingsWindow::buildButtons()
{
    const auto add = [&](const char* name, const char16_t* caption, auto slot) { return button(page, name, caption, slot); };
    add("btnView", u"查看单据", [this] { viewDocument(); });
    // The slot is empty since the real handler needs the button itself, to open the menu at its
    // lower left corner. The fee summary has no such filters, so nothing opens in that mode.
    QPushButton* filter = add("btnFilter", u"数据过滤", [] {});
    connect(filter, &QPushButton::clicked, this, [this, filter] {
        if (!feeMode())
            filterMenu->popup(filter->mapToGlobal(QPoint(0, filter->height())));
    });
    btnSettle = add("btnSettle", side_.customer ? u"销售收款" : u"采购付款", [this] { settle(); });
    add("btnExport", u"导出", [this] { exportGrid(); });
    add("btnPrint", u"打印", [this] { print(); });
    add("btnExit", u"退出", [this] { reject(); });
    page->buttonRow()->addWidget(new QLabel(QStringLiteral("日期排列："), this));
    comOrder->addItems({QStringLiteral("顺序"), QStringLiteral("倒序")});
    page->buttonRow()->addWidget(comOrder);
    // Connected after addItems, as filling an empty combo box moves the index from -1 to 0 and
    // would start a search in the middle of construction.
    connect(comOrder, &QComboBox::currentIndexChanged, this, [this](int) { search(); });
}

void DealingsWindow::buildFilters()
{
    page->dateRange()->show();
    connect(page->dateRange(), &ui::DateRangeBar::rangeChosen, this, &DealingsWindow::search);
    QHBoxLayout* row = page->searchRow();
    auto* pick = new QPushButton(QStringLiteral("..."), this);
    // An autoDefault button in a dialog can be pressed by Enter; in the edits Enter must start a
    // search through returnPressed and not open the picker as well.
    pick->setAutoDefault(false);
    pick->setFixedWidth(28);
    if (side_.customer)
        partyEdit->setPlaceholderText(QStringLiteral("回车键开始查询"));
    ui::refuseSpecialCharacters(partyEdit);
    row->insertWidget(0, new QLabel(side_.customer ? QStringLiteral("客户名称：") : QStringLiteral("供货商名称："), this));
    row->insertWidget(1, partyEdit, 1);
    row->insertWidget(2, pick);
    page->searchLabel()->setText(QStringLiteral("单据号："));
    page->searchButton()->setText(QStringLiteral("查询(F2)"));
    page->searchButton()->setAutoDefault(false);
    row->addWidget(rbDocuments);
    row->addWidget(rbFees);
    connect(page->searchButton(), &QPushButton::clicked, this, &DealingsWindow::search);
    connect(page->searchEdit(), &QLineEdit::returnPressed, this, &DealingsWindow::search);
    connect(partyEdit, &QLineEdit::returnPressed, this, &DealingsWindow::search);
    // textEdited reports typing and not setText, so the texts set in partyTaken,
    // allCustomersChosen and FormActivate do not open the panel again.
    connect(partyEdit, &QLineEdit::textEdited, this, [this](const QString& t) { partyPanel->showFiltered(t.trimmed()); });
    connect(pick, &QPushButton::clicked, this, [this] {
        if (chkAllCustomers)
            chkAllCustomers->setChecked(false);
        partyPanel->showFiltered({});
    });
    connect(partyPanel, &ui::PartyPanel::taken, this, &DealingsWindow::partyTaken);
    // clicked, not toggled: the setChecked in FormActivate starts no search, and a change from one
    // button to the other starts one instead of two.
    connect(rbDocuments, &QRadioButton::clicked, this, &DealingsWindow::search);
    connect(rbFees, &QRadioButton::clicked, this, &DealingsWindow::search);
}

// Spontaneous show events come from the window system, for instance after minimising. They must
// not run FormActivate, which would reset the tab, the dates and the document number the user had
// entered.
void DealingsWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormActivate();
}

// The document list is shared (the daily reports and the gift rules read other rows into it):
// its filter is set at each search and taken off when the window is closed.
void DealingsWindow::hideEvent(QHideEvent* event)
{
    // Being minimised is spontaneous too, and keeps the filter. filter_ itself is untouched, so
    // the next document search sets the same filter again.
    if (!event->spontaneous())
        documents_.setFilter({});
    QDialog::hideEvent(event);
}

// Puts the window into its opening state: first tab, document list, date range opened on today, no
// document number, then visibility by settings and rights, then one search. The party box is not
// cleared, so the last party stays unless another was handed over.
void DealingsWindow::FormActivate()
{
    ui::applyFormFont(this, state_.formFontSize);
    {
        // The signal is blocked so that returning to the first tab does not run pageEntered; the
        // tab itself still changes.
        const QSignalBlocker quiet(pages);
        pages->setCurrentIndex(0);
    }
    // The customer's product filter lasts until the window is shown again.
    if (side_.customer)
        figures->productFilter.clear();
    rbDocuments->setChecked(true);
    page->searchEdit()->clear();
    const QDate today = dm_.clock().today();
    page->dateRange()->openOn(today);
    if (handed_ && !handed_->second.isEmpty()) {
        partyEdit->setText(handed_->second);
        // The card hands over the party it shows: that party is the one picked.
        pickedCode_ = handed_->first;
        pickedName_ = handed_->second;
    }
    partyPanel->reload();
    rbDocuments->setVisible(state_.courierPrintEnabled);
    rbFees->setVisible(state_.courierPrintEnabled);
    for (const char16_t* f : {u"yf", u"bzf", u"yffs"})
        page->grid()->setColumnVisible(f, state_.courierPrintEnabled);
    const bool settling = side_.customer ? state_.docCollectionEnabled : state_.docPaymentEnabled;
    btnSettle->setVisible(settling);
    page->grid()->setColumnVisible(u"hkje", settling);
    // Customer amounts are governed by the sale price right and supplier amounts by the cost price
    // right, so each side asks for its own.
    const bool amounts = side_.customer ? state_.canSeeSalePrice : state_.canSeeCostPrice;
    for (const char16_t* f : {u"yfje", u"sfje", u"wfje", u"yhje"})
        page->grid()->setColumnVisible(f, amounts);
    const bool tax = state_.taxEnabled && amounts;
    for (const char16_t* f : {u"gl_tax", u"gl_taxdj", u"gl_je", u"gl_taxje"})
        linesGrid->setColumnVisible(f, tax);
    // The supplier statement shows purchase amounts: it needs the cost-price right, as the
    // customer statement needs both price rights.
    page->findChild<QPushButton*>(QStringLiteral("btnPrint"))
        ->setEnabled(side_.customer ? state_.canSeeCostPrice && state_.canSeeSalePrice : state_.canSeeCostPrice);
    // The further pages print their figures with the rights their amounts need.
    const bool both = state_.canSeeCostPrice && state_.canSeeSalePrice;
    figures->btnPrint->setEnabled(side_.customer ? both : state_.canSeeCostPrice);
    figures->applyColumnRights();
    if (productSales) {
        productSales->btnPrint->setEnabled(both);
        productSales->applyColumnRights();
    }
    if (analysis)
        analysis->applyColumnRights();
    if (analysis)
        for (auto* b : analysis->findChildren<QPushButton*>(QStringLiteral("btnPrintAnalysis")))
            b->setEnabled(both);
    // Last, so that it reads the dates, party and mode set above. handed_ is dropped afterwards,
    // or the next showing would bring the same party back.
    search();
    handed_.reset();
}

void DealingsWindow::handParty(const QString& code, const QString& name)
{
    handed_.emplace(code, name);
}

bool DealingsWindow::feeMode() const
{
    return rbFees->isChecked();
}

// The two fixed texts of the name box are tested before the lookup, so they are not taken for a
// customer's name. Other text is resolved from the picked pair and the typed text together, for
// receivables or payables by side.
std::optional<QString> DealingsWindow::partyFilter() const
{
    const QString typed = partyEdit->text().trimmed();
    if (side_.customer && (typed == u"全部客户" || typed == u"当前客户"))
        return std::nullopt;
    return partyFilterCode(dm_, side_.customer ? receivableSide() : payableSide(), pickedCode_, pickedName_, typed);
}

// Collects the controls into one DealingsSearch and opens one of the two datasets with it. An
// exception from the query is shown and the window stays open, with loadLines still run so that
// the lines follow whatever document is current.
void DealingsWindow::search()
{
    DealingsSearch s;
    s.from = page->dateRange()->from();
    s.to = page->dateRange()->to();
    s.party = partyFilter();
    s.number = page->searchEdit()->text();
    s.descending = comOrder->currentIndex() == 1;
    const bool fee = feeMode();
    page->grid()->setVisible(!fee);
    feeGrid->setVisible(fee);
    try {
        if (fee) {
            const auto [sql, params] = dealingsFeeQuery(side_, state_, s);
            dm_.openQuery(fees_, sql, params);
            footer(feeGrid, fees_,
                   {QStringLiteral("yfje"), QStringLiteral("sl"), QStringLiteral("yf"), QStringLiteral("bzf")},
                   side_.customer ? u"kh_name" : u"ghs_name");
        } else {
            const auto [sql, params] = dealingsDocumentQuery(side_, state_, s);
            // Set before the open, so the new rows come in under this window's filter; hideEvent
            // took it off the shared list at the last closing.
            documents_.setFilter(dealingsFilter(side_, filter_));
            dm_.openQuery(documents_, sql, params);
            footer(page->grid(), documents_,
                   {QStringLiteral("yfje"), QStringLiteral("sfje"), QStringLiteral("yhje"), QStringLiteral("wfje"),
                    QStringLiteral("hkje"), QStringLiteral("bzf"), QStringLiteral("yf")},
                   side_.customer ? u"kh_name" : u"ghs_name");
        }
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    loadLines();
}

// Narrows the rows already read without a new query, and keeps the choice in filter_ for later
// searches. In fee mode, or before a list is open, the call is ignored and filter_ keeps its old
// value.
void DealingsWindow::applyFilter(DealingsFilter filter)
{
    if (feeMode() || !documents_.active())
        return;
    filter_ = filter;
    documents_.setFilter(dealingsFilter(side_, filter_));
    loadLines();
}

// Shows the lines of the current document. It runs on row changes, searches and filter changes, so
// it has to cope with a closed list, an empty one and no current row.
void DealingsWindow::loadLines()
{
    lineLabel->clear();
    // The order of the tests matters: a closed dataset is caught before its rows are asked for.
    // Closing lines_ keeps the former document's lines from staying under an empty label.
    if (!documents_.active() || documents_.isEmpty() || documents_.recNo() < 0) {
        lines_.close();
        return;
    }
    const int r = documents_.recNo();
    const QString number = documents_.text(r, documents_.fieldIndex(u"djh"));
    const QString warehouse = documents_.text(r, documents_.fieldIndex(u"ck_name"));
    QString label = number + u' ' + documents_.text(r, documents_.fieldIndex(side_.partyNameField));
    // The number's prefix decides the wording, 出货仓库 or 入货仓库; a number with neither prefix shows no
    // warehouse.
    if (number.startsWith(side_.outPrefix))
        label += QStringLiteral("  出货仓库：") + warehouse;
    else if (number.startsWith(side_.backPrefix))
        label += QStringLiteral("  入货仓库：") + warehouse;
    lineLabel->setText(label);
    try {
        const auto [sql, params] = dealingsLinesQuery(side_, number);
        dm_.openQuery(lines_, sql, params);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    footer(linesGrid, lines_, {QStringLiteral("sl"), QStringLiteral("zje"), QStringLiteral("gl_je"), QStringLiteral("gl_taxje")},
           u"g_sn");
}

void DealingsWindow::viewDocument()
{
    if (feeMode() || documents_.isEmpty() || documents_.recNo() < 0)
        return;
    const QString number = documents_.text(documents_.recNo(), documents_.fieldIndex(u"djh"));
    const QString kind = dealingsPrintKind(side_, number);
    if (kind.isEmpty())
        return;
    const auto output = printOutput(this);
    printing::printStoredDocument(dm_, state_, number, kind, *output, this);
}

void DealingsWindow::settle()
{
    if (feeMode()) {
        ui::notice(side_.settleInFeeMode, this);
        return;
    }
    if (documents_.isEmpty() || documents_.recNo() < 0)
        return;
    const QString number = documents_.text(documents_.recNo(), documents_.fieldIndex(u"djh"));
    // A non-empty answer is the amount settled, so the list is read again to show the new
    // balances. When nothing was settled, the list and its current row stay as they are.
    if (!settleDocument(number).isEmpty())
        search();
}

void DealingsWindow::exportGrid()
{
    const bool fee = feeMode();
    if ((fee ? fees_ : documents_).isEmpty())
        return;
    ui::exportGrid(fee ? *feeGrid : *page->grid(), this, QString::fromUtf16(ui::kXlsxOrXlsFilter));
}

// Prints the fee summary or the statement from the rows already read, with the dates now in the
// date bar. Both results come back in r, so a failure of either is reported at one place.
void DealingsWindow::print()
{
    const QDate from = page->dateRange()->from();
    const QDate to = page->dateRange()->to();
    common::PrintResult r;
    if (feeMode()) {
        if (fees_.isEmpty())
            return;
        const auto output = printOutput(this);
        r = printDealingsFees(dm_, side_, fees_, from, to, *output);
    } else {
        if (documents_.isEmpty())
            return;
        const auto vars = statementVariables(dm_, side_, partyEdit->text(), partyFilter(), from, to);
        const auto output = printOutput(this);
        // The rows as the grid shows them, its filter included.
        r = printStatement(dm_, side_, documents_, vars, *output);
    }
    if (!r.ok())
        ui::notice(r.message, this);
}

// The panel is shared, so the tab in front decides who gets the pick. The cast fails for the
// document page and for the analysis page, and both then fall to the document list's own fields.
void DealingsWindow::partyTaken(const QString& code, const QString& name)
{
    if (auto* p = qobject_cast<DealingsFiguresPage*>(pages->currentWidget())) {
        p->partyEdit->setText(name);
        p->pickedCode = code;
        p->pickedName = name;
        partyPanel->hide();
        p->search();
        return;
    }
    partyEdit->setText(name);
    pickedCode_ = code;
    pickedName_ = name;
    partyPanel->hide();
    search();
}

// "查询全部客户": every customer on the page shown, as the name box's "全部客户" says.
void DealingsWindow::allCustomersChosen()
{
    // The text must stay exactly this: partyFilter compares the trimmed box text with it.
    const QString all = QStringLiteral("全部客户");
    partyPanel->hide();
    if (auto* p = qobject_cast<DealingsFiguresPage*>(pages->currentWidget())) {
        p->partyEdit->setText(all);
        p->pickedName.clear();
        p->search();
        return;
    }
    partyEdit->setText(all);
    pickedName_.clear();
    search();
}

// The key rules lie in listWindowKey; this gives it what to refresh. On the customer analysis tab
// neither branch applies and the callback does nothing.
bool DealingsWindow::FormKeyDown(QKeyEvent& key)
{
    return listWindowKey(*this, partyPanel, key, [this] {
        if (auto* p = qobject_cast<DealingsFiguresPage*>(pages->currentWidget()))
            p->search();
        else if (pages->currentIndex() == 0)
            search();
    });
}

std::unique_ptr<QDialog> makeDealingsWindow(db::TF_DataModule& dm, common::RunState& state, bool customer,
                                            QWidget* parent)
{
    return std::make_unique<DealingsWindow>(dm, state, customer ? customerDealings() : supplierDealings(), parent);
}

}  // namespace finance
