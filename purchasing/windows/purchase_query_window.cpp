/*
 * Lets the user browse approved purchase receipts and returns and act on the selected one. Each
 * show runs FormActivate, which sets rights and defaults, attaches the five datasets to their
 * grids and ends in a first query. After that the view buttons, combo boxes, filter menu, F2 and
 * advanced search all lead to btnSearch2Click, which copies the controls into filter_ and loads
 * just the view on display. The actions take their document from currentNumber or the current row
 * of documents_, and those that change data query again afterwards. Callbacks such as returnWhole
 * and payDocument must be set before the window is shown, because button visibility is decided
 * then.
 */
#include "purchasing/windows/purchase_query_window.h"

#include "common/combo_sql.h"
#include "common/number_format.h"
#include "common/printing/document_list.h"
#include "common/printing/document_print.h"
#include "common/rights.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "posting/uncheck.h"
#include "purchasing/texts.h"
#include "purchasing/windows/photo_dialog.h"
#include "purchasing/windows/receipt_window.h"
#include "report/windows/printer_output.h"
#include "ui/advanced_search.h"
#include "ui/data_grid.h"
#include "ui/documents/contract_viewer.h"
#include "ui/documents/rows_below.h"
#include "ui/form_font.h"
#include "ui/grid_export.h"
#include "ui/key_preview.h"
#include "ui/list_page.h"
#include "ui/messages.h"
#include "ui/printing/document_print_window.h"
#include "ui/operator_prompts.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace purchasing {

namespace {

// The message service answers the cancelling routines.
ui::GridColumn text(const char* field, const char* caption)
{
    // Field names are read as Latin-1 and so must stay plain ASCII; captions hold Chinese text and
    // need UTF-8 decoding.
    return {QString::fromLatin1(field), QString::fromUtf8(caption)};
}

// Leaving out nonZero passes an invalid QColor, so the column asks for no special colour.
ui::GridColumn number(const char* field, const char* caption, const QString& format, int decimals,
                      QColor nonZero = {})
{
    ui::GridColumn c{QString::fromLatin1(field), QString::fromUtf8(caption)};
    c.format = format;
    c.decimals = decimals;
    c.nonZeroColor = nonZero;
    return c;
}

// One column set serves the document rows, the goods rows and the detail view, so a change here
// shows in all three grids. Formats are built from the state when FormActivate runs.
QList<ui::GridColumn> ledgerColumns(const common::RunState& s)
{
    const QString amount = common::amountSummaryFormat(s.totalDecimals);
    const QString qty = common::qtyColumnFormat(s.quantityDecimals);
    return {
        text("gl_djh", "单据号"), text("gl_kdrq", "开单日期"), text("g_sn", "商品编号"), text("g_name", "商品名称"),
        text("gg_name", "规格型号"), text("dw_name", "单位"), number("gl_dj", "单价", amount, s.amountDecimals),
        number("gl_sl", "数量", qty, s.quantityDecimals), number("gl_zje", "总金额", amount, s.totalDecimals),
        text("ghs_name", "供货商"), text("ck_name", "仓库"), text("t_ph", "生产批号"), text("t_yxq", "有效期至"),
        text("gl_chkrq", "审核日期"), text("a_name", "操作员"), text("gl_note", "备注"),
    };
}

void showSums(ui::DataGrid& grid, db::Dataset& ds, const QString& countField, std::initializer_list<const char16_t*> sums,
              const QString& format)
{
    // Cleared before the active check, so a closed dataset leaves an empty footer and not the
    // totals of an earlier query.
    grid.clearFooter();
    if (!ds.active())
        return;
    grid.setFooterText(countField, QStringLiteral("记录数：") + QString::number(ds.recordCount()));
    for (const char16_t* field : sums) {
        const int index = ds.fieldIndex(field);
        // A result without this column just gets no total; the remaining sums are still shown.
        if (index < 0)
            continue;
        double sum = 0;
        for (int row = 0; row < ds.recordCount(); ++row)
            sum += ds.text(row, index).toDouble();
        grid.setFooterText(QStringView(field), common::formatNumber(sum, format));
    }
}

// The amounts are listed here whatever the operator may see. Operators without the cost price
// right are kept out by btn_PrinClick, which does nothing while the print button is disabled.
common::DocumentList documentsList()
{
    return {QStringLiteral("采购单据表"),
            {{QStringLiteral("单据号"), QStringLiteral("djh"), 26},
             {QStringLiteral("开单日期"), QStringLiteral("rq"), 20},
             {QStringLiteral("单据类型"), QStringLiteral("gtype"), 18},
             {QStringLiteral("供货商"), QStringLiteral("ghs_name"), 30},
             {QStringLiteral("仓库"), QStringLiteral("ck_name"), 18},
             {QStringLiteral("应付金额"), QStringLiteral("yfje"), 18, true},
             {QStringLiteral("实付金额"), QStringLiteral("sfje"), 18, true},
             {QStringLiteral("欠款金额"), QStringLiteral("wfje"), 18, true},
             {QStringLiteral("经办人"), QStringLiteral("u_name"), 14}}};
}

common::DocumentList summaryList()
{
    return {QStringLiteral("采购汇总表"),
            {{QStringLiteral("商品编号"), QStringLiteral("g_sn"), 22},
             {QStringLiteral("商品名称"), QStringLiteral("g_name"), 40},
             {QStringLiteral("规格型号"), QStringLiteral("gg_name"), 24},
             {QStringLiteral("单位"), QStringLiteral("dw_name"), 12},
             {QStringLiteral("数量"), QStringLiteral("sl"), 18, true},
             {QStringLiteral("总金额"), QStringLiteral("zje"), 20, true}}};
}

// "高级查询" (TF_Cgth_Zdth_Search) with its supplier picker.
ui::AdvancedSearchShape supplierSearch()
{
    return {.objectName = QStringLiteral("TF_Cgth_Zdth_Search"),
            .partyLabel = QStringLiteral("供  货  商："),
            .partyBoxName = QStringLiteral("tghs"),
            .pickerName = QStringLiteral("TF_Cgth_Zdth_Search_GhsSele"),
            .party = supplierPanel()};
}

QString printKind(const QString& number)
{
    // Only the CT prefix selects the return's print kind: "CT0001" gives cgth, while "CJ0001" and
    // any other number fall back to cgjh.
    return number.startsWith(u"CT") ? QStringLiteral("cgth") : QStringLiteral("cgjh");
}

}  // namespace

TF_Jthcx::TF_Jthcx(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : ui::LedgerQueryWindow(dm, state,
                            {.documents = u"Q_Jhd",
                             .documentRows = u"Q_Jhsp2",
                             .summary = u"Q_GoodsHZ",
                             .goodsRows = u"Q_GoodsList",
                             .details = u"Q_GoodsList",
                             .numberField = u"djh",
                             .partyField = u"ghs_name"},
                            parent)
{
    setObjectName(QStringLiteral("TF_Jthcx"));
    // A default viewer is installed here, so the contract menu item works without further wiring;
    // a caller may assign its own afterwards. The font size is read when the viewer opens, not
    // now.
    viewContract = [this](const QString& contract) { ui::showContract(dm_, contract, state_.formFontSize, this); };
    setWindowTitle(QStringLiteral("进退货查询"));
    // Creates the widgets only. The grids get their datasets in FormActivate, so no query runs
    // during construction.
    build();
    resize(1280, 720);
}

void TF_Jthcx::build()
{
    QPushButton* filterButton = pageButton("btn_GuoLv", "数据过滤");
    auto* filterMenu = new QMenu(this);
    // The menu action captures k by value, since it fires long after this helper has returned.
    const auto kind = [this, filterMenu](const char* caption, BrowseFilter::Kind k) {
        filterMenu->addAction(QString::fromUtf8(caption), this, [this, k] { setKind(k); });
    };
    kind("所有单据(&W)", BrowseFilter::Kind::All);
    kind("进货单(&X)", BrowseFilter::Kind::Receipts);
    kind("退货单(&Y)", BrowseFilter::Kind::Returns);
    kind("欠款单据查询(&Z)", BrowseFilter::Kind::Owed);
    filterButton->setMenu(filterMenu);
    button("btn_ChaKan", "查看单据", &TF_Jthcx::btn_ChaKanClick);
    button("btn_Lxdy", "连续打印", &TF_Jthcx::btn_LxdyClick);
    btnUnChk = button("btn_UnChk", "取消审核", &TF_Jthcx::btn_UnChkClick);
    btnUnChkAll = button("btn_UnChkAll", "全部取消", &TF_Jthcx::btn_UnChkAllClick);
    btnZdth = button("btn_Zdth", "整单退货", &TF_Jthcx::btn_ZdthClick);
    btnFukuan = button("btn_Fukuan", "采购付款", &TF_Jthcx::btn_FukuanClick);
    button("btn_ChaZhao", "高级查询", &TF_Jthcx::btn_ChaZhaoClick);
    btnPrin = button("btn_Prin", "打印", &TF_Jthcx::btn_PrinClick);
    button("btn_Export", "导出", &TF_Jthcx::btn_ExportClick);
    QPushButton* exit = pageButton("btn_Exit", "退出");
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);

    page->searchLabel()->setText(QStringLiteral("按供货商/单据号/单据备注查询："));
    page->searchEdit()->setObjectName(QStringLiteral("tchkKey"));
    page->searchButton()->setObjectName(QStringLiteral("btnSearch2"));
    comRq = new QComboBox(page);
    comRq->setObjectName(QStringLiteral("comRq"));
    // The item order is a contract with readFilter, which takes index 1 as the approval date.
    comRq->addItems({QStringLiteral("开单日期"), QStringLiteral("审核日期")});
    comSort = new QComboBox(page);
    comSort->setObjectName(QStringLiteral("comSort"));
    // readFilter takes index 0 as descending, so the window starts with that order unless the user
    // picks the other.
    comSort->addItems({QStringLiteral("倒序"), QStringLiteral("顺序")});
    rDjb = new QRadioButton(QStringLiteral("单据表"), page);
    rHzb = new QRadioButton(QStringLiteral("汇总表"), page);
    rMxb = new QRadioButton(QStringLiteral("明细表"), page);
    // The three radio buttons share a parent, which makes Qt keep just one of them checked without
    // a button group.
    rDjb->setChecked(true);
    for (QWidget* w : std::initializer_list<QWidget*>{comRq, comSort, rDjb, rHzb, rMxb})
        page->searchRow()->addWidget(w);
    // The list page brings its own grid; it is hidden because the stack of views built below takes
    // its place.
    page->grid()->hide();

    const auto grid = [this](const char* name) {
        auto* g = new ui::DataGrid(this);
        g->setObjectName(QString::fromLatin1(name));
        return g;
    };
    gridDocuments = grid("cxGrid2");
    gridDocumentRows = grid("cxGrid3");
    gridSummary = grid("cxGrid4");
    gridGoodsRows = grid("cxGrid1");
    gridDetail = grid("cxGrid5");
    views_ = new QStackedWidget(page);
    // Pages must be added in the order of the View enum, Documents 0, Summary 1 and Detail 2,
    // because setView uses the enum value as the page index.
    views_->addWidget(ui::withRowsBelow(this, gridDocuments, lDocument, gridDocumentRows));
    views_->addWidget(ui::withRowsBelow(this, gridSummary, lGoods, gridGoodsRows));
    views_->addWidget(gridDetail);
    // The cast relies on the page's layout being a QVBoxLayout; another layout type there would
    // make this undefined behaviour. The stretch of 1 gives the views the spare height.
    static_cast<QVBoxLayout*>(page->layout())->addWidget(views_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(page);

    documentMenu = new QMenu(this);
    documentMenu->addAction(QStringLiteral("取消审核(&W)"), this, &TF_Jthcx::btn_UnChkClick);
    documentMenu->addAction(QStringLiteral("整单退货(&X)"), this, &TF_Jthcx::btn_ZdthClick);
    QAction* photos = documentMenu->addAction(QStringLiteral("查看照片(&P)"), this, &TF_Jthcx::btnRPzClick);
    photos->setObjectName(QStringLiteral("btnRPz"));
    QAction* pay = documentMenu->addAction(QStringLiteral("单据付款(&Y)"), this, &TF_Jthcx::btn_FukuanClick);
    QAction* contract = documentMenu->addAction(QStringLiteral("查看合同(&Z)"), this, &TF_Jthcx::btnRHtClick);
    // Item visibility is worked out at each popup, so it follows the current settings. An empty
    // list opens no menu, as there would be no document to act on.
    connect(gridDocuments, &ui::DataGrid::contextMenuRequested, this, [this, photos, pay, contract](const QPoint& at) {
        if (!documents_.active() || documents_.isEmpty())
            return;
        photos->setVisible(state_.purchasePhotoEnabled);
        pay->setVisible(btnFukuan->isVisible());
        contract->setVisible(state_.contractEnabled && bool(viewContract));
        documentMenu->popup(at);
    });

    // The activated signal comes only from the user's choice, so setting an index from code starts
    // no query. Choosing the same entry again does repeat it.
    connect(comRq, &QComboBox::activated, this, [this](int) { btnSearch2Click(); });
    connect(comSort, &QComboBox::activated, this, [this](int) { btnSearch2Click(); });
    connect(rDjb, &QRadioButton::clicked, this, [this] { setView(View::Documents); });
    connect(rHzb, &QRadioButton::clicked, this, [this] { setView(View::Summary); });
    connect(rMxb, &QRadioButton::clicked, this, [this] { setView(View::Detail); });
    // The summary grid is left out because its rows are products, not documents that could be
    // viewed.
    for (ui::DataGrid* g : {gridDocuments, gridDocumentRows, gridGoodsRows, gridDetail})
        connect(g, &ui::DataGrid::rowDoubleClicked, this, [this](int) { btn_ChaKanClick(); });
    new ui::KeyPreview(this, [this](QKeyEvent& key) {
        if (key.key() != Qt::Key_F2)
            return false;
        btnSearch2Click();
        return true;
    });
}

bool TF_Jthcx::hasRight(int position) const
{
    // Positions count within the cggl rights. This window asks for 2 for the whole return and for
    // 10 and 11 for cancelling approvals.
    return common::hasRight(dm_, state_, u"cggl", position);
}

void TF_Jthcx::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Runs on every show event, not just the first, so a reopened window starts again with the
    // default period, all document kinds and the documents view.
    FormActivate();
}

void TF_Jthcx::FormActivate()
{
    ui::applyFormFont(this, state_.formFontSize);
    filter_.kind = BrowseFilter::Kind::All;
    const QDate today = dm_.clock().today();
    page->dateRange()->setToday(today);
    // Covers the whole previous month up to today: on 2024-03-15 it runs from 2024-02-01 to
    // 2024-03-15, and on 2024-01-10 it starts at 2023-12-01. Going to the first of the month
    // before stepping back avoids the shortening addMonths applies to days such as the 31st.
    page->dateRange()->setRange(QDate(today.year(), today.month(), 1).addMonths(-1), today);
    // Either right is enough to cancel a single approval; cancelling the whole list requires both,
    // since it may hold documents of both kinds.
    const bool cancels = hasRight(10) || hasRight(11);
    btnUnChk->setEnabled(cancels);
    btnUnChkAll->setEnabled(hasRight(10) && hasRight(11));
    // Read once per activation: assigning returnWhole while the window is open does not bring the
    // button up.
    btnZdth->setVisible(bool(returnWhole));
    btnZdth->setEnabled(hasRight(2));
    btnPrin->setEnabled(state_.canSeeCostPrice);
    btnFukuan->setVisible(state_.docPaymentEnabled && bool(payDocument));
    const QString amount = common::amountSummaryFormat(state_.totalDecimals);
    const QColor red(Qt::red);
    gridDocuments->setDataset(
        documents_, {text("djh", "单据号"), text("rq", "开单日期"), text("gtype", "单据类型"), text("ghs_name", "供货商"),
                     text("ck_name", "仓库"), number("yfje", "应付金额", amount, state_.totalDecimals),
                     number("sfje", "实付金额", amount, state_.totalDecimals),
                     number("wfje", "欠款金额", amount, state_.totalDecimals, red),
                     number("yhje", "优惠金额", amount, state_.totalDecimals),
                     number("hkje", "付款金额", amount, state_.totalDecimals, QColor(Qt::blue)), text("u_name", "经办人"),
                     text("a_name", "操作员"), text("checker", "审核人"), text("chkrq", "审核日期"),
                     text("j_sn2", "原始单号"), text("ht_sn", "合同编号"), text("dnote", "备注")});
    for (const char16_t* f : {u"yfje", u"sfje", u"wfje", u"yhje", u"hkje"})
        gridDocuments->setColumnVisible(f, state_.canSeeCostPrice);
    // Must follow the loop above, which shows this column to everyone with the cost price right;
    // here it also depends on single-document payment being on.
    gridDocuments->setColumnVisible(u"hkje", state_.canSeeCostPrice && state_.docPaymentEnabled);
    gridDocuments->setColumnVisible(u"j_sn2", state_.useOriginalDocNo);
    gridDocuments->setColumnVisible(u"ht_sn", state_.contractEnabled);
    // A receipt returned whole shows in red.
    gridDocuments->model()->rowColour = [this](int row) {
        // The index is looked up on each call because the dataset is reopened by every query. A
        // result without j_th gives a negative index and the rows keep their normal colour, which
        // is what the invalid QColor stands for.
        const int field = documents_.fieldIndex(u"j_th");
        return field >= 0 && documents_.text(row, field) == u"1" ? QColor(Qt::red) : QColor();
    };
    gridDocumentRows->setDataset(documentRows_, ledgerColumns(state_));
    gridSummary->setDataset(
        summary_, {text("g_sn", "商品编号"), text("g_name", "商品名称"), text("gg_name", "规格型号"), text("dw_name", "单位"),
                   number("sl", "数量", common::qtyColumnFormat(state_.quantityDecimals), state_.quantityDecimals),
                   number("je", "金额", amount, state_.totalDecimals), number("taxje", "税额", amount, state_.totalDecimals),
                   number("zje", "总金额", amount, state_.totalDecimals), text("gc_name", "商品类别"),
                   text("g_sccs", "生产厂商")});
    gridGoodsRows->setDataset(goodsRows_, ledgerColumns(state_));
    gridDetail->setDataset(details_, ledgerColumns(state_));
    // Checking a button from code emits no clicked signal, so the setView call below is what
    // really switches the view and runs the first query.
    rDjb->setChecked(true);
    setView(View::Documents);
}

// Fills only the parts of filter_ that have a control on the page. The kind, warehouse, operator
// and class are left as setKind and applyAdvancedSearch set them.
void TF_Jthcx::readFilter()
{
    filter_.from = page->dateRange()->from();
    filter_.to = page->dateRange()->to();
    filter_.byApprovalDate = comRq->currentIndex() == 1;
    filter_.descending = comSort->currentIndex() == 0;
    filter_.key = page->searchEdit()->text().trimmed();
}

void TF_Jthcx::setView(View view)
{
    // The view is converted through int in both directions, so View and ui::LedgerView must list
    // their values in the same order. It has to be set before the query, which branches on view().
    // The radio buttons are not touched here.
    setLedgerView(ui::LedgerView(int(view)));
    views_->setCurrentIndex(int(view));
    btnSearch2Click();
}

void TF_Jthcx::setKind(BrowseFilter::Kind kind)
{
    filter_.kind = kind;
    btnSearch2Click();
}

// Loads the visible view alone; the other two keep their old rows until setView switches to them
// and queries again. Errors end in a message here, because Qt does not support exceptions leaving
// a slot.
void TF_Jthcx::btnSearch2Click()
{
    readFilter();
    try {
        const QString amount = common::amountSummaryFormat(state_.totalDecimals);
        switch (view()) {
        case View::Documents:
            open(documents_, browseDocuments(state_, filter_));
            showSums(*gridDocuments, documents_, QStringLiteral("djh"), {u"yfje", u"sfje", u"wfje", u"yhje"}, amount);
            // Comes after the list is open, since the rows below belong to the document now
            // current in it.
            followDocument();
            break;
        case View::Summary:
            open(summary_, browseSummary(state_, filter_));
            showSums(*gridSummary, summary_, QStringLiteral("g_sn"), {u"sl", u"zje"}, amount);
            followGoods();
            break;
        case View::Detail:
            open(details_, browseDetail(state_, filter_));
            showSums(*gridDetail, details_, QStringLiteral("gl_djh"), {u"gl_sl", u"gl_zje"}, amount);
            break;
        }
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

common::documents::Query TF_Jthcx::documentRowsQuery(const QString& number) const
{
    // Only the number counts here, not the filter, so the lower grid asks for the document's rows
    // whatever search found it.
    return documentLedgerRows(number);
}

common::documents::Query TF_Jthcx::goodsRowsQuery(const QString& goods) const
{
    // Uses the same filter_ as the summary, so a product's rows answer to the same conditions as
    // its summary line. Text typed since the last query has no effect yet, as readFilter has not
    // run.
    return goodsLedgerRows(state_, filter_, goods);
}

void TF_Jthcx::btn_ChaKanClick()
{
    const QString n = currentNumber();
    if (n.isEmpty())
        return;
    report::PreviewOutput preview(this);
    printing::printStoredDocument(dm_, state_, n, printKind(n), preview, this);
}

// Sends the documents to the printer without a preview.
void TF_Jthcx::btn_LxdyClick()
{
    const QStringList numbers = numbersToPrint();
    if (numbers.isEmpty())
        return;
    report::PrinterOutput printer;
    for (const QString& n : numbers) {
        // Each document is a call of its own because the list can mix receipts and returns, which
        // need different print kinds. The first failure ends the run: if the third of five fails,
        // two have been printed and the last two are not tried.
        const common::PrintResult r = common::printDocuments(dm_, state_, {n}, printKind(n), printer);
        if (!r.ok()) {
            ui::notice(r.message, this);
            return;
        }
    }
}

void TF_Jthcx::btn_PrinClick()
{
    // The method is public and can be called without the button, so the cost price right is
    // checked again through the button's state.
    if (!btnPrin->isEnabled())
        return;
    report::PreviewOutput preview(this);
    common::PrintResult r;
    switch (view()) {
    case View::Documents: r = common::printDocumentList(dm_, documentsList(), documents_, preview); break;
    case View::Summary: r = common::printDocumentList(dm_, summaryList(), summary_, preview); break;
    case View::Detail: {
        if (!details_.active() || details_.isEmpty())
            return;
        // The quotes are part of the values, so the template receives '2024-02-01' with its quote
        // marks. The dates come from filter_ and therefore match the rows loaded, even if the date
        // fields were edited since.
        const common::PrintVariables dates = {
            {QStringLiteral("date1"), QStringLiteral("'") + filter_.from.toString(u"yyyy-MM-dd") + u'\''},
            {QStringLiteral("date2"), QStringLiteral("'") + filter_.to.toString(u"yyyy-MM-dd") + u'\''}};
        r = common::printTemplateFile(dm_, QStringLiteral("jthmxb.fr3"), QString::fromUtf16(common::kLineDataset),
                                      details_, dates, preview);
        break;
    }
    }
    if (!r.ok())
        ui::notice(r.message, this);
}

void TF_Jthcx::btn_ExportClick()
{
    // The grid and the dataset are chosen by the same test on view() and must stay in step,
    // because the emptiness check on one guards the export of the other.
    ui::DataGrid* grid = view() == View::Documents ? gridDocuments : view() == View::Summary ? gridSummary : gridDetail;
    db::Dataset& ds = view() == View::Documents ? documents_ : view() == View::Summary ? summary_ : details_;
    if (!ds.active() || ds.isEmpty())
        return;
    try {
        ui::exportGrid(*grid, this);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void TF_Jthcx::btn_UnChkClick()
{
    // cancelCurrent supplies the prompts and the document number; this window adds only the
    // posting routine to run on them.
    cancelCurrent([this](posting::OperatorPrompts& prompts, const QString& number) {
        return posting::unCheckDocument(dm_, state_, prompts, number);
    });
}

void TF_Jthcx::btn_UnChkAllClick()
{
    if (!btnUnChk->isEnabled())
        return;
    if (!btnUnChkAll->isEnabled()) {
        ui::notice(QString::fromUtf16(kCancelOnlyInDocuments), this);
        return;
    }
    if (!inDocuments(kCancelOnlyInDocuments))
        return;
    // An empty list means there is nothing to cancel, so no prompts are set up and no query is
    // repeated.
    const QStringList numbers = confirmedNumbers(kCancelAllQuestion);
    if (numbers.isEmpty())
        return;
    ui::MessagePrompts prompts(this);
    try {
        const CancelAllResult r = cancelAllApprovals(dm_, state_, prompts, numbers);
        // The list is reloaded before the summary appears, so the user reads the result over
        // up-to-date rows.
        btnSearch2Click();
        ui::notice(r.summary(), this);
    } catch (const std::exception& e) {
        ui::showError(e, this);
        // Needed after an error too, since documents handled before it may already have lost their
        // approval.
        btnSearch2Click();
    }
}

void TF_Jthcx::btn_ZdthClick()
{
    // The context menu offers this action without checking callback or right, so both are tested
    // here and not only on the button.
    if (!returnWhole || !hasRight(2))
        return;
    const QString n = currentNumber();
    if (n.isEmpty())
        return;
    try {
        // A non-empty text is the reason the receipt cannot be returned whole. It is shown and the
        // method ends without a new query, as nothing has changed.
        if (const QString refusal = wholeReturnRefusal(dm_, n); !refusal.isEmpty()) {
            ui::notice(refusal, this);
            return;
        }
        returnWhole(n);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    // Reached after success and after an error alike, so the list shows whatever state the attempt
    // left behind.
    btnSearch2Click();
}

void TF_Jthcx::btnRPzClick()
{
    const QString n = currentNumber();
    // Photos exist here for CJ numbers only; choosing the menu item on a return such as "CT0001"
    // does nothing.
    if (!state_.purchasePhotoEnabled || !n.startsWith(u"CJ"))
        return;
    TF_Cgjh_PicView photos(dm_, state_, n, this);
    photos.exec();
}

void TF_Jthcx::btn_ChaZhaoClick()
{
    try {
        // A cancelled dialog gives an empty result, which leaves the controls and the filter as
        // they were.
        if (const auto search = ui::runAdvancedSearch(dm_, state_, supplierSearch(), modifySupplier, this))
            applyAdvancedSearch(*search);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

// The period and party text go through the page's controls because the query calls readFilter,
// which would overwrite them if they were put straight into filter_. The other three have no
// control on the page and are therefore set directly.
void TF_Jthcx::applyAdvancedSearch(const ui::AdvancedSearch& search)
{
    // The warehouse, operator and class stay in force for the run, until the next confirmed query.
    page->dateRange()->setRange(search.from, search.to);
    page->searchEdit()->setText(search.partyText);
    filter_.warehouse = search.warehouse;
    filter_.operatorName = search.operatorName;
    filter_.classCode = search.classCode;
    btnSearch2Click();
}

void TF_Jthcx::btn_FukuanClick()
{
    // The button's visibility stands for two conditions tested in FormActivate: single-document
    // payment is on and payDocument is set. That is why the callback is called below without
    // another test.
    if (!btnFukuan->isVisible() || !inDocuments(kPayInDocumentsOnly))
        return;
    const QString n = currentNumber();
    if (n.isEmpty())
        return;
    // Reads from the current row of documents_, so the amounts are those of the last query; the
    // checks above make sure that a document is selected first.
    const auto amount = [this](const char16_t* field) { return documents_.fieldByName(field).asFloat(); };
    if (!needsPayment(n, amount(u"yfje"), amount(u"sfje"), amount(u"yhje"), amount(u"hkje"))) {
        ui::notice(QString::fromUtf16(kNothingToPay), this);
        return;
    }
    try {
        // A false answer means nothing was paid, so the list and the selected row are left alone.
        if (payDocument(n))
            btnSearch2Click();
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void TF_Jthcx::btnRHtClick()
{
    // The contract number is read from the current row of documents_, so the documents view must
    // be showing and have a current document. A document without a contract number is passed over
    // silently.
    if (!viewContract || !state_.contractEnabled || view() != View::Documents || currentNumber().isEmpty())
        return;
    if (const QString contract = documents_.fieldByName(u"ht_sn").asString(); !contract.isEmpty())
        viewContract(contract);
}

// Accepting, rejecting and closing the dialog all pass through here, so the datasets are closed on
// each of these ways out. The next show opens the documents again through FormActivate.
void TF_Jthcx::done(int r)
{
    for (db::Dataset* ds : {&documents_, &documentRows_, &summary_, &goodsRows_, &details_})
        ds->close();
    QDialog::done(r);
}

}  // namespace purchasing
