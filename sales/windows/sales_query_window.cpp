/*
 * Runs the enquiry over sales and returns, showing it as documents with their lines, goods totals
 * with their entries, a flat detail list or a daily chart. The search row, the kind menu and the
 * advanced search all end in btnSearch2Click(), which gathers their state through search() and
 * opens the query of the current view. The datasets belong to the data module, so done() closes
 * them and drops the chart filter when the window ends. Each opening goes through FormActivate(),
 * which resets the dates, applies the rights and runs the first search. Actions on a document
 * start from the current row and search again when they may have changed the ledger.
 */
#include "sales/windows/sales_query_window.h"

#include "common/combo_sql.h"
#include "common/documents/doc_kind.h"
#include "common/number_format.h"
#include "common/printing/document_list.h"
#include "common/printing/document_print.h"
#include "common/rights.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "db/search.h"
#include "report/windows/printer_output.h"
#include "sales/texts.h"
#include "sales/windows/return_window.h"
#include "sales/windows/sales_family.h"
#include "ui/statistics/statistics_view.h"
#include "ui/advanced_search.h"
#include "ui/documents/contract_viewer.h"
#include "ui/documents/line_grid.h"
#include "ui/documents/rows_below.h"
#include "ui/documents/trade_panel.h"
#include "ui/documents/inputs.h"
#include "ui/grid_export.h"
#include "ui/list_page.h"
#include "ui/messages.h"
#include "ui/printing/document_print_window.h"
#include "ui/operator_prompts.h"

#include <QButtonGroup>
#include <cmath>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QShowEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace sales {

using ui::ColumnFormat;
using ui::ColumnShow;
using ui::LineGridColumn;

namespace {

// The cancelling routines ask through the window's message boxes.
LineGridColumn col(const char* field, const char16_t* caption)
{
    return {QString::fromLatin1(field), QString::fromUtf16(caption)};
}

// A sale's money: shown with the right to see sale prices.
LineGridColumn money(const char* field, const char16_t* caption, bool summed = false)
{
    return {QString::fromLatin1(field), QString::fromUtf16(caption), ColumnFormat::Amount, ColumnShow::SalePrice,
            std::nullopt, summed};
}

// Columns that need the right to see tax. The grids pass gl_je through here as well, so with tax
// hidden gl_zje is the line amount that remains.
LineGridColumn tax(const char* field, const char16_t* caption, bool summed = false)
{
    return {QString::fromLatin1(field), QString::fromUtf16(caption), ColumnFormat::Amount, ColumnShow::Tax,
            std::nullopt, summed};
}

LineGridColumn cost(const char* field, const char16_t* caption, bool summed = false)
{
    return {QString::fromLatin1(field), QString::fromUtf16(caption), ColumnFormat::Amount, ColumnShow::Cost,
            std::nullopt, summed};
}

// Quantities are shown whatever the rights are and are summed in the footer.
LineGridColumn qty(const char* field, const char16_t* caption)
{
    return {QString::fromLatin1(field), QString::fromUtf16(caption), ColumnFormat::Qty, ColumnShow::Always,
            std::nullopt, true};
}

LineGridColumn retail(const char* field)
{
    return {QString::fromLatin1(field), QStringLiteral("零售价"), ColumnFormat::Amount, ColumnShow::Retail};
}

// Builds the document grid from the shared table kDocumentColumns. A money column normally needs
// the sale price right, but hkje, ls_yf and ls_bzf are shown without it; applyRights() hides those
// by the collection and courier settings instead. All money columns are summed.
QList<LineGridColumn> documentColumns()
{
    QList<LineGridColumn> out;
    for (const QueryColumn& c : kDocumentColumns) {
        const QString field = QString::fromLatin1(c.field);
        if (!c.money)
            out << col(c.field, c.caption);
        else if (field == u"hkje" || field == u"ls_yf" || field == u"ls_bzf")
            out << LineGridColumn(field, QString::fromUtf16(c.caption), ColumnFormat::Amount, ColumnShow::Always,
                                  std::nullopt, true);
        else
            out << money(c.field, c.caption, true);
    }
    return out;
}

// The ledger columns the lower grids and the details share, in their order.
QList<LineGridColumn> batchColumns()
{
    return {col("color_name", u"注册证号"), col("t_ph", u"生产批号"), col("t_scrq", u"生产日期"),
            col("t_yxq", u"有效期至"), col("t_mjph", u"灭菌批号")};
}

// The two arrays run in parallel: the index chosen in comContent picks the caption here and the
// field below, so index 1 draws xssl. A caption holds at most seven characters, since the eighth
// place is needed for the terminator.
constexpr char16_t kChartContents[][8] = {u"销售总金额", u"销售总数量", u"销售总毛利"};
const char* const kChartFields[] = {"xsje", "xssl", "xslr"};

}  // namespace

// Builds the whole window once, without running a search; that waits for FormActivate().
// returnWindow may be null: it decides whether a whole return fills that window and closes this
// one, or opens a return window of its own. The base class receives the dataset and field names it
// needs to link the upper grids with the lower ones.
TF_Xsdjcx::TF_Xsdjcx(db::TF_DataModule& dm, common::RunState& state, TF_Xsth* returnWindow, QWidget* parent)
    : ui::LedgerQueryWindow(dm, state,
                            {.documents = u"Q_Lsxsd",
                             .documentRows = u"Q_Lsxssp2",
                             .summary = u"Q_GXsHZ",
                             .goodsRows = u"Q_GList",
                             .details = u"Q_GList2",
                             .numberField = u"gl_djh",
                             .partyField = u"kh_name"},
                            parent),
      returnWindow_(returnWindow),
      chartRows_(dm.query(u"Q_ChartXsdjcs")),
      chartGoods_(dm.query(u"Q_GoodsCX"))
{
    setObjectName(QStringLiteral("TF_Xsdjcx"));
    viewContract = [this](const QString& contract) { ui::showContract(dm_, contract, state_.formFontSize, this); };
    setWindowTitle(QStringLiteral("销售退货查询"));
    resize(1200, 700);
    page->searchLabel()->setText(QStringLiteral("按客户/单据号/单据备注查询："));
    page->searchEdit()->setObjectName(QStringLiteral("tkey"));
    // Push buttons in a QDialog are auto-default, so Enter in an input could press one of them. It
    // is switched off here and on the view buttons.
    page->searchButton()->setAutoDefault(false);
    // The date range leads the row, the views follow the search.
    page->searchRow()->removeWidget(page->dateRange());
    page->searchRow()->insertWidget(0, page->dateRange());
    // Inserted at 0 after the date range, so the label ends up to its left.
    page->searchRow()->insertWidget(0, new QLabel(QStringLiteral("查询日期："), this));
    struct ViewButton {
        const char16_t* caption;
        View view;
    };
    // The loop variable is captured by value, because the connection outlives the loop.
    for (const ViewButton& v : {ViewButton{u"汇总表", View::Summary}, ViewButton{u"明细表", View::Details},
                                ViewButton{u"单据表", View::Documents}, ViewButton{u"日销售统计图", View::Chart}}) {
        auto* b = new QPushButton(QString::fromUtf16(v.caption), this);
        b->setAutoDefault(false);
        page->searchRow()->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, v] {
            // The view has to change first: btnSearch2Click() chooses its query by the current
            // view, so the other order would refresh the view being left.
            showView(v.view);
            btnSearch2Click();
        });
    }

    // The button bar.
    rDesc = new QRadioButton(QStringLiteral("倒序"), this);
    rAsc = new QRadioButton(QStringLiteral("顺序"), this);
    rKdrq = new QRadioButton(QStringLiteral("开单日期"), this);
    rChkrq = new QRadioButton(QStringLiteral("审核日期"), this);
    auto* order = new QButtonGroup(this);
    order->addButton(rDesc);
    order->addButton(rAsc);
    auto* dateKind = new QButtonGroup(this);
    dateKind->addButton(rKdrq);
    dateKind->addButton(rChkrq);
    // Checked once in their groups: before, the four were one group of siblings.
    rDesc->setChecked(true);
    rKdrq->setChecked(true);
    QHBoxLayout* bar = page->buttonRow();
    int at = 0;
    // Inserting at a rising index keeps the listed order and puts these controls ahead of whatever
    // the button row already holds.
    for (QWidget* w : std::initializer_list<QWidget*>{new QLabel(QStringLiteral("日期排列："), this), rDesc, rAsc,
                                                      new QLabel(QStringLiteral("查询日期："), this), rKdrq, rChkrq})
        bar->insertWidget(at++, w);
    button("btnChaKan", "查看单据", &TF_Xsdjcx::btnChaKanClick);
    btnPrint = button("btnPrint", "打印", &TF_Xsdjcx::btnPrintClick);
    btnWholeReturn = button("btnWholeReturn", "整单退货", &TF_Xsdjcx::btnWholeReturnClick);
    btnExport = button("btnExport", "导出", &TF_Xsdjcx::btnExportClick);
    QPushButton* btnFilter = pageButton("btnFilter", "数据过滤");
    btnUnChk = button("btnUnChk", "取消审核", &TF_Xsdjcx::btnUnChkClick);
    btnCollect = button("btnCollect", "销售收款", &TF_Xsdjcx::btnCollectClick);
    btnWaybill = button("btnWaybill", "打快递单", &TF_Xsdjcx::btnWaybillClick);
    btnAdvanced = button("btnGjcx", "高级查询", &TF_Xsdjcx::btnAdvancedClick);
    btnUnChkAll = button("btnUnChkAll", "全部取消", &TF_Xsdjcx::btnUnChkAllClick);
    btnContinuous = button("btnContinuous", "连续打印", &TF_Xsdjcx::btnContinuousPrintClick);
    QPushButton* btnClose = pageButton("btnClose", "退出");
    // Both stay hidden until applyRights() finds the setting switched on and a handler installed.
    btnCollect->hide();
    btnWaybill->hide();
    kindMenu = new QMenu(this);
    struct KindItem {
        const char16_t* caption;
        QueryKind kind;
    };
    // Choosing a kind searches at once, and the choice stays in kind_ for later searches in every
    // view.
    for (const KindItem& k : {KindItem{u"所有单据(&W)", QueryKind::All}, KindItem{u"销售单(&X)", QueryKind::Sales},
                              KindItem{u"退货单(&Y)", QueryKind::Returns}, KindItem{u"欠款单据查询(&Z)", QueryKind::Arrears}})
        kindMenu->addAction(QString::fromUtf16(k.caption), this, [this, k] { setKindFilter(k.kind); });
    btnFilter->setMenu(kindMenu);

    buildGrids();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(page, 1);

    // One button of each pair is enough: in an exclusive pair, choosing either one toggles both.
    // Connecting all four would run the search twice for each change.
    for (QRadioButton* r : {rAsc, rChkrq})
        connect(r, &QRadioButton::toggled, this, [this] { btnSearch2Click(); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

// Creates the grids and stacks them into the view pages. The upper grids sit over the lower ones:
// cxGrid2 over the lines of its document in cxGrid3, cxGrid4 over the entries of its goods in
// cxGrid1. Columns are declared with the right they need, and applyRights() later turns that into
// visibility, so a new money column must use the helper that matches its sensitivity.
void TF_Xsdjcx::buildGrids()
{
    cxGrid2 = new ui::LineGrid(documents_, documentColumns(), this);
    cxGrid3 = new ui::LineGrid(documentRows_,
                               QList<LineGridColumn>{col("g_sn", u"商品编号"), col("g_name", u"商品名称"),
                                                     col("gg_name", u"规格型号"), col("dw_name", u"单位"),
                                                     cost("gl_cbj", u"成本价"), retail("gl_lsj"), money("gl_dj", u"单价"),
                                                     {QStringLiteral("gl_dzl"), QStringLiteral("打折率"),
                                                      ColumnFormat::Text, ColumnShow::Discount},
                                                     qty("gl_sl", u"数量"), cost("gl_zcb", u"总成本", true),
                                                     tax("gl_je", u"金额", true), tax("gl_tax", u"税率"),
                                                     tax("gl_taxdj", u"含税单价"), tax("gl_taxje", u"税额", true),
                                                     money("gl_zje", u"总金额", true)}
                                   + batchColumns()
                                   + QList<LineGridColumn>{col("a_name", u"操作员"), col("gl_bz", u"备注")},
                               this);
    cxGrid4 = new ui::LineGrid(summary_,
                               {col("g_sn", u"商品编号"), col("g_name", u"商品名称"), col("gc_name", u"商品类别"),
                                col("dw_name", u"单位"), qty("gl_sl", u"数量"), tax("gl_je", u"金额", true),
                                tax("gl_taxje", u"税额", true), money("gl_zje", u"总金额", true),
                                qty("g_kc", u"库存数量"), col("gg_name", u"规格型号"), col("color_name", u"注册证号"),
                                col("g_sccs", u"生产厂商"), col("g_bz", u"备注")},
                               this);
    cxGrid1 = new ui::LineGrid(goodsRows_,
                               QList<LineGridColumn>{col("ghs_name", u"客户名称"), col("gl_djh", u"单据号"),
                                                     col("gl_kdrq", u"开单日期"), retail("gl_lsj"), money("gl_dj", u"单价"),
                                                     qty("gl_sl", u"数量"), tax("gl_je", u"金额", true),
                                                     tax("gl_tax", u"税率"), tax("gl_taxdj", u"含税单价"),
                                                     tax("gl_taxje", u"税额", true), money("gl_zje", u"总金额", true),
                                                     col("dw_name", u"单位"), col("gg_name", u"规格型号"),
                                                     col("gc_name", u"商品类别")}
                                   + batchColumns(),
                               this);
    cxGrid5 = new ui::LineGrid(
        details_,
        QList<LineGridColumn>{col("gl_kdrq", u"开单日期"), col("gl_djh", u"单据号"), col("g_sn", u"商品编号"),
                              col("g_name", u"商品名称"), col("ghs_name", u"客户名称"), cost("gl_cbj", u"成本价"),
                              retail("gl_lsj"), money("gl_dj", u"单价"), qty("gl_sl", u"数量"),
                              cost("gl_zcb", u"总成本", true), tax("gl_je", u"金额", true), tax("gl_tax", u"税率"),
                              tax("gl_taxdj", u"含税单价"), tax("gl_taxje", u"税额", true),
                              money("gl_zje", u"总金额", true), cost("lr", u"毛利", true), cost("lrl", u"毛利率"),
                              col("dw_name", u"单位"), col("gg_name", u"规格型号"), col("color_name", u"注册证号"),
                              col("gc_name", u"商品类别"), col("ck_name", u"仓库"), col("t_ph", u"生产批号"),
                              col("t_scrq", u"生产日期"), col("t_yxq", u"有效期至"), col("t_mjph", u"灭菌批号"),
                              col("gl_djh2", u"原始单号"), col("gl_checker", u"审核人"), col("gl_chkrq", u"审核日期"),
                              col("u_name", u"经办人"), col("gl_bz", u"商品备注"), col("gl_note", u"单据备注"),
                              col("kh_lxr", u"客户联系人"), col("kh_address", u"客户地址"), col("kh_tele", u"联系电话")},
        this);
    cxGrid6 = new ui::LineGrid(chartGoods_,
                               {col("g_sn", u"商品编号"), col("g_name", u"商品名称"), col("gc_name", u"商品类别"),
                                col("dw_name", u"单位"), col("gg_name", u"规格型号"), col("color_name", u"注册证号"),
                                col("g_bz", u"备注")},
                               this);
    const std::pair<ui::LineGrid*, const char*> names[] = {{cxGrid2, "cxGrid2"}, {cxGrid3, "cxGrid3"},
                                                           {cxGrid4, "cxGrid4"}, {cxGrid1, "cxGrid1"},
                                                           {cxGrid5, "cxGrid5"}, {cxGrid6, "cxGrid6"}};
    for (const auto& [g, name] : names) {
        g->view->setObjectName(QString::fromLatin1(name));
        // The grids only display query results; without edit triggers a double click is free to
        // open the document.
        g->view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    // Colours single cells of the document list: the type in red for rows with ls_th "1", a
    // non-zero hkje in blue and a non-zero wfje in red. An invalid colour leaves the cell as it
    // is.
    cxGrid2->model->cellColour = [this](int row, const LineGridColumn& c) -> QColor {
        const auto nonZero = [&](QStringView field) {
            // Rounding to 8 places drops floating point residue: 0.1 + 0.2 - 0.3 gives about
            // 0.00000000000000006, which counts as zero here and stays uncoloured.
            return db::roundTo(documents_.value(row, documents_.fieldIndex(field)).toDouble(), 8) != 0;
        };
        if (c.field == u"gtype" && documents_.text(row, documents_.fieldIndex(u"ls_th")) == u"1")
            return Qt::red;
        if (c.field == u"hkje" && nonZero(u"hkje"))
            return Qt::blue;
        if (c.field == u"wfje" && nonZero(u"wfje"))
            return Qt::red;
        return {};
    };

    // Puts a lower grid with its label under an upper one. The stretch factors divide the height
    // about 3 to 2, so 500 pixels give the upper part some 300.
    const auto withLower = [this](ui::LineGrid* upper, QLabel* label, ui::LineGrid* lower) {
        QSplitter* split = ui::withRowsBelow(this, upper, label, lower, QStringLiteral("单据详细信息："));
        split->setStretchFactor(0, 3);
        split->setStretchFactor(1, 2);
        return split;
    };

    // The chart page: its controls, the chart, and the goods list floating over it.
    auto* chartPage = new QWidget(this);
    auto* cv = new QVBoxLayout(chartPage);
    auto* controls = new QHBoxLayout;
    tGoods = new ui::SearchEdit(chartPage);
    tGoods->setObjectName(QStringLiteral("tGoods"));
    comContent = new QComboBox(chartPage);
    for (const auto& c : kChartContents)
        comContent->addItem(QString::fromUtf16(c));
    // rLine and rBar share the parent chartPage and no button group, so Qt makes them exclusive by
    // themselves. Another radio button added to this page would join the same choice.
    rLine = new QRadioButton(QStringLiteral("以曲线图显示"), chartPage);
    rBar = new QRadioButton(QStringLiteral("以柱形图显示"), chartPage);
    auto* goodsButton = new QPushButton(QStringLiteral("..."), chartPage);
    goodsButton->setAutoDefault(false);
    controls->addWidget(new QLabel(QStringLiteral("统计商品："), chartPage));
    controls->addWidget(tGoods, 1);
    controls->addWidget(goodsButton);
    controls->addWidget(new QLabel(QStringLiteral("显示内容："), chartPage));
    controls->addWidget(comContent);
    controls->addWidget(rLine);
    controls->addWidget(rBar);
    controls->addStretch();
    cv->addLayout(controls);
    chartGoodsPanel_ = new QWidget(chartPage);
    auto* gv = new QVBoxLayout(chartGoodsPanel_);
    gv->setContentsMargins(0, 0, 0, 0);
    gv->addWidget(cxGrid6, 1);
    auto* gb = new QHBoxLayout;
    auto* btnTake = new QPushButton(QStringLiteral("确定(F5)"), chartGoodsPanel_);
    auto* btnHide = new QPushButton(QStringLiteral("退出(Esc)"), chartGoodsPanel_);
    for (QPushButton* b : {btnTake, btnHide})
        b->setAutoDefault(false);
    gb->addStretch();
    gb->addWidget(btnTake);
    gb->addWidget(btnHide);
    gv->addLayout(gb);
    chartGoodsPanel_->hide();
    chart = new statistics::StatChart(chartPage);
    // While shown, the goods panel takes about a third of the height and the chart the rest;
    // hidden, it leaves all of it to the chart.
    cv->addWidget(chartGoodsPanel_, 1);
    cv->addWidget(chart, 2);

    // The pages are added in the numeric order of View, because showView() uses the enum value as
    // the stack index. A page inserted or moved here needs the same change in View.
    views_ = new QStackedWidget(this);
    views_->addWidget(withLower(cxGrid2, lDocument, cxGrid3));
    views_->addWidget(withLower(cxGrid4, lGoods, cxGrid1));
    views_->addWidget(cxGrid5);
    views_->addWidget(chartPage);
    page->setBody(views_);

    // These grids list rows that carry gl_djh. cxGrid4 is left out because its rows are totals per
    // goods and name no single document.
    for (ui::LineGrid* g : {cxGrid2, cxGrid1, cxGrid5})
        connect(g->view, &QTableView::doubleClicked, this, [this] { btnChaKanClick(); });
    auto* rowMenu = new QMenu(this);
    rowMenu->addAction(QStringLiteral("取消审核(&W)"), this, &TF_Xsdjcx::btnUnChkClick);
    rowMenu->addAction(QStringLiteral("整单退货(&X)"), this, &TF_Xsdjcx::btnWholeReturnClick);
    QAction* collect = rowMenu->addAction(QStringLiteral("单据收款(&Y)"), this, &TF_Xsdjcx::btnCollectClick);
    QAction* contract = rowMenu->addAction(QStringLiteral("查看合同(&Z)"), this, &TF_Xsdjcx::btnContractClick);
    cxGrid2->view->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is built once and brought up to date at each opening from the state of the buttons,
    // so a right or setting is decided in applyRights() alone. Without rows no menu appears.
    connect(cxGrid2->view, &QWidget::customContextMenuRequested, this, [this, rowMenu, collect, contract](const QPoint& at) {
        if (!documents_.active() || documents_.isEmpty())
            return;
        collect->setVisible(btnCollect->isVisibleTo(this));
        contract->setVisible(state_.contractEnabled && bool(viewContract));
        // Items 0 and 1 are addressed by position, so an action added before them in rowMenu would
        // receive their state.
        rowMenu->actions()[0]->setEnabled(btnUnChk->isEnabled());
        rowMenu->actions()[1]->setEnabled(btnWholeReturn->isEnabled() && btnWholeReturn->isVisibleTo(this));
        rowMenu->popup(cxGrid2->view->viewport()->mapToGlobal(at));
    });
    // Changing the measure or the chart style only redraws: chartRows_ already holds the field of
    // each measure, so no query is needed.
    connect(comContent, &QComboBox::currentIndexChanged, this, [this] { drawChart(); });
    connect(rBar, &QRadioButton::toggled, this, [this] { drawChart(); });
    connect(goodsButton, &QPushButton::clicked, this, [this] {
        chartGoodsPanel_->setVisible(!chartGoodsPanel_->isVisible());
    });
    // textEdited fires for typing but not for setText() or clear(). With textChanged, taking a
    // goods row or starting a new search would filter the list and open the panel again.
    connect(tGoods, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString key = db::searchKey(text);
        db::Dataset::Filter filter;
        // An empty key leaves the filter empty, which shows the whole list again. Otherwise a row
        // stays when the key is found in g_jm, g_name or g_sn.
        if (!key.isEmpty())
            filter = [key](const db::RowRef& r) {
                return db::containsKey(r.text(u"g_jm"), key) || db::containsKey(r.text(u"g_name"), key)
                       || db::containsKey(r.text(u"g_sn"), key);
            };
        chartGoods_.setFilter(std::move(filter));
        chartGoodsPanel_->show();
    });
    // A header click sorts by running the query again in the new order instead of rearranging the
    // rows already loaded.
    cxGrid6->setSortHandler([this](const QString& field, Qt::SortOrder order) {
        open(chartGoods_, chartGoodsQuery(field, order == Qt::DescendingOrder));
    });
    connect(btnTake, &QPushButton::clicked, this, &TF_Xsdjcx::takeChartGoods);
    connect(cxGrid6->view, &QTableView::doubleClicked, this, [this] { takeChartGoods(); });
    connect(btnHide, &QPushButton::clicked, chartGoodsPanel_, &QWidget::hide);
}

void TF_Xsdjcx::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for instance when a minimised window is
    // restored. Skipping it keeps the operator's search and view.
    if (!event->spontaneous())
        FormActivate();
}

// Puts the window into its opening state: the LastMonth range, no advanced filters, the chart on
// quantity as bars, and the document view. The rights are applied before the first search, so that
// the grids fill with their final columns. The kind filter and the radio buttons for order and
// date kind are not touched here.
void TF_Xsdjcx::FormActivate()
{
    // Printing hands the focus back to the window; that is no new opening.
    if (continuousPrinting_)
        return;
    ui::applyFontSize(this, state_.formFontSize);
    const QDate today = dm_.clock().today();
    page->dateRange()->setToday(today);
    const auto [from, to] = ui::quickDateRange(ui::QuickRange::LastMonth, today);
    page->dateRange()->setRange(from, to);
    advWarehouseCode_.clear();
    advOperatorName_.clear();
    advClassPrefix_.clear();
    // This and the next line may trigger drawChart(), which returns early while chartRows_ is
    // closed.
    comContent->setCurrentIndex(1);
    rBar->setChecked(true);
    tGoods->clear();
    applyRights();
    showView(View::Documents);
    btnSearch2Click();
}

// Turns rights and settings into the state of buttons and columns. Several click handlers test
// that state again, because the row menu and double clicks reach them without the button. It runs
// at each opening, so changed settings take effect the next time the window is shown.
void TF_Xsdjcx::applyRights()
{
    const bool sale = common::hasRight(dm_, state_, u"xsgl", 11);
    const bool ret = common::hasRight(dm_, state_, u"xsgl", 12);
    // Either right allows cancelling a single document, but cancelling the whole list needs both,
    // since the list can mix sales with returns.
    cancelRight_ = sale || ret;
    btnUnChk->setEnabled(cancelRight_);
    btnUnChkAll->setEnabled(sale && ret);
    btnWholeReturn->setEnabled(common::hasRight(dm_, state_, u"xsgl", 2));
    // Without a given return window and without openReturnWindow there is nowhere to copy the
    // lines to. btnWholeReturnClick() relies on this visibility before it calls openReturnWindow.
    btnWholeReturn->setVisible(returnWindow_ || openReturnWindow);
    btnCollect->setVisible(state_.docCollectionEnabled && bool(collectDocument));
    btnWaybill->setVisible(state_.courierPrintEnabled && bool(printWaybill));
    // btnPrintClick() builds its lists from fixed columns without asking the column rights, so the
    // button itself requires both price rights.
    btnPrint->setEnabled(state_.canSeeCostPrice && state_.canSeeSalePrice);

    // The sales' lines and documents as the sale's own grids show them.
    const ui::ColumnRights rights = ui::documentColumnRights(state_, common::documents::PriceScope::Sale);
    for (ui::LineGrid* g : {cxGrid2, cxGrid3, cxGrid4, cxGrid1, cxGrid5, cxGrid6}) {
        g->applyVisibility(rights);
        g->setFormats(common::amountEditFormat(state_.amountDecimals, state_.currencySymbol),
                      common::qtyColumnFormat(state_.quantityDecimals), common::amountSummaryFormat(state_.totalDecimals),
                      common::qtySummaryFormat(state_.quantityDecimals));
    }
    // Only ever hides, never shows, and ignores fields the grid lacks. It must run after
    // applyVisibility() above; the other way round, that call could bring a column back.
    const auto hide = [](ui::LineGrid* g, const char* field, bool shown) {
        const int c = g->model->columnOf(QString::fromLatin1(field));
        if (c >= 0 && !shown)
            g->view->setColumnHidden(c, true);
    };
    // Profit needs both rights.
    hide(cxGrid5, "lr", rights.price && state_.canSeeCostPrice);
    hide(cxGrid5, "lrl", rights.price && state_.canSeeCostPrice);
    hide(cxGrid2, "hkje", state_.docCollectionEnabled);
    for (const char* f : {"ls_yf", "ls_bzf", "ls_yffs"})
        hide(cxGrid2, f, state_.courierPrintEnabled);
    hide(cxGrid2, "ht_sn", state_.contractEnabled);
    hide(cxGrid2, "gl_djh2", state_.useOriginalDocNo);
    hide(cxGrid5, "gl_djh2", state_.useOriginalDocNo);
    // With the discount shown the document lines scroll instead of fitting the width.
    cxGrid3->setFitColumns(!rights.discount);
    for (ui::LineGrid* g : {cxGrid2, cxGrid4, cxGrid5})
        g->updateFooter();
}

// Keeps the base class's idea of the view and the visible page in step. Both casts rely on View,
// ui::LedgerView and the stack order sharing the same numbers.
void TF_Xsdjcx::showView(View view)
{
    setLedgerView(ui::LedgerView(int(view)));
    views_->setCurrentIndex(int(view));
}

void TF_Xsdjcx::setKindFilter(QueryKind kind)
{
    kind_ = kind;
    btnSearch2Click();
}

// Takes a snapshot of all search inputs. The advanced values come from members rather than visible
// controls, so they go on narrowing ordinary searches until another advanced search or a new
// opening replaces them.
SalesQuerySearch TF_Xsdjcx::search() const
{
    SalesQuerySearch s;
    s.from = page->dateRange()->from();
    s.to = page->dateRange()->to();
    s.key = page->searchEdit()->text().trimmed();
    s.byApprovalDate = rChkrq->isChecked();
    s.descending = rDesc->isChecked();
    s.kind = kind_;
    s.warehouse = advWarehouseCode_;
    s.operatorName = advOperatorName_;
    s.classPrefix = advClassPrefix_;
    return s;
}

// Asks by number alone, so the lines of a document are not cut by the date range or by the filters
// of the list above.
Query TF_Xsdjcx::documentRowsQuery(const QString& number) const
{
    return documentLedgerQuery(number);
}

// Uses the same search as the summary, narrowed to one goods, so the entries below answer to the
// same dates and filters as the total above. Without a goods code, the same query fills the detail
// view.
Query TF_Xsdjcx::goodsRowsQuery(const QString& goods) const
{
    return detailQuery(state_, search(), goods);
}

// Only the dataset of the current view is opened; the others keep their earlier rows until their
// view is searched. In the document and summary views the follow call comes after the open,
// because the lower grid depends on the new current row. A database error is shown and leaves the
// window open.
void TF_Xsdjcx::btnSearch2Click()
{
    const SalesQuerySearch s = search();
    try {
        switch (view()) {
        case View::Documents:
            open(documents_, documentListQuery(state_, s));
            followDocument();
            cxGrid2->view->setFocus();
            break;
        case View::Summary:
            open(summary_, goodsSummaryQuery(state_, s));
            followGoods();
            cxGrid4->view->setFocus();
            break;
        case View::Details: open(details_, detailQuery(state_, s)); break;
        case View::Chart:
            open(chartRows_, chartQuery(state_, s));
            // The fresh chart covers all goods again, so the name and filter left from a single
            // goods are removed with it.
            tGoods->clear();
            chartGoods_.setFilter({});
            drawChart();
            open(chartGoods_, chartGoodsQuery());
            break;
        }
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void TF_Xsdjcx::drawChart()
{
    // A combo box without a selection reports -1; the clamp turns that into the first measure
    // instead of reading before the array.
    const int content = std::max(0, comContent->currentIndex());
    const QString field = QString::fromLatin1(kChartFields[content]);
    if (!chartRows_.active())
        return;
    if (rBar->isChecked())
        chart->drawBars(chartRows_, QStringLiteral("rq"), field, QString(), comContent->currentText());
    else
        chart->drawLine(chartRows_, QStringLiteral("rq"), field, QString());
}

// Redraws the chart for the current row of the goods list. Only the dates go into this query: the
// search text, the kind and the advanced filters do not apply to it. The next search returns the
// chart to all goods.
void TF_Xsdjcx::takeChartGoods()
{
    if (!chartGoods_.active() || chartGoods_.isEmpty() || chartGoods_.recNo() < 0)
        return;
    tGoods->setText(chartGoods_.fieldByName(u"g_name").asString());
    chartGoodsPanel_->hide();
    try {
        open(chartRows_, goodsChartQuery(chartGoods_.fieldByName(u"g_sn").asString(), page->dateRange()->from(),
                                         page->dateRange()->to()));
        drawChart();
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

// The number's prefix decides the template kind: one starting with "XS" prints as spxs, any other
// as xsth. btnContinuousPrintClick() repeats this rule, so both must change together.
void TF_Xsdjcx::viewDocument(const QString& number, bool preview)
{
    const QString kind = number.startsWith(u"XS") ? QStringLiteral("spxs") : QStringLiteral("xsth");
    std::unique_ptr<report::ReportOutput> out;
    if (preview)
        out = std::make_unique<report::PreviewOutput>(this);
    else
        out = std::make_unique<report::PrinterOutput>();
    printing::printStoredDocument(dm_, state_, number, kind, *out, this);
}

void TF_Xsdjcx::btnChaKanClick()
{
    const QString number = currentNumber();
    if (!number.isEmpty())
        viewDocument(number, true);
}

// cancelCurrent() receives the operation as a callback and hands it the prompts and the number, so
// the posting routine can ask the operator without knowing this window.
void TF_Xsdjcx::btnUnChkClick()
{
    cancelCurrent([this](posting::OperatorPrompts& prompts, const QString& number) {
        return cancelApproval(dm_, state_, prompts, number);
    });
}

void TF_Xsdjcx::btnUnChkAllClick()
{
    // Needs the right for one document as well as for all, and works from the document view only.
    // The tests come before the question, so the operator is not asked about something that cannot
    // run.
    if (!btnUnChk->isEnabled() || !btnUnChkAll->isEnabled() || !inDocuments(kCancelAllInDocumentsOnly))
        return;
    const QStringList numbers = confirmedNumbers(kCancelAllQuestion);
    if (numbers.isEmpty())
        return;
    ui::MessagePrompts prompts(this);
    CancelAllOutcome outcome;
    try {
        outcome = cancelApprovals(dm_, state_, prompts, numbers);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    // Searched again even after an error, since part of the list may already have been cancelled
    // by then.
    btnSearch2Click();
    ui::notice(outcome.summary(), this);
}

// Copies a whole sale into a return document. The refusal check comes first, so nothing is opened
// or copied for a document that cannot be returned. Then either the return window that was given
// is filled and this dialog closes, or another one is opened, filled and run on top of it.
void TF_Xsdjcx::btnWholeReturnClick()
{
    if (!btnWholeReturn->isEnabled() || !btnWholeReturn->isVisibleTo(this))
        return;
    if (view() == View::Chart) {
        ui::notice(QString::fromUtf16(kWholeReturnNotInChart), this);
        return;
    }
    const QString number = currentNumber();
    if (number.isEmpty())
        return;
    try {
        // An empty text means that the return may go ahead; otherwise the text is the reason to
        // show.
        const QString refusal = wholeReturnRefusal(dm_, number);
        if (!refusal.isEmpty()) {
            ui::notice(refusal, this);
            return;
        }
        TF_Xsth* target = returnWindow_ ? returnWindow_ : openReturnWindow();
        if (!target)
            return;
        // A window opened from here needs its new document before copyWholeSale(), which is given
        // target->number(). A given return window already has a document in progress, and
        // preparing a new one would replace it.
        if (!returnWindow_)
            target->prepareNewDocument();
        const std::optional<SaleForReturn> sale = copyWholeSale(dm_, state_, number, target->number());
        if (!sale)
            return;
        // Carries over the header only; the lines were handled by copyWholeSale() under the
        // target's number. sourceNo ties the return to the sale it came from.
        ui::DocumentWindow::TakenOver doc;
        doc.partyCode = sale->customerCode;
        doc.partyName = sale->customerName;
        doc.warehouseName = sale->warehouseName;
        doc.note = sale->note;
        doc.sourceNo = sale->number;
        doc.trade.due = sale->due;
        doc.trade.paid = sale->paid;
        doc.trade.invoiceNo = sale->invoiceNo;
        doc.trade.invoiceAmount = sale->invoiceAmount;
        doc.trade.handler = sale->handler;
        target->takeOver(doc);
        common::openCustomerQuery(dm_);
        // Closing with accept() returns control to the return window, which now holds the sale.
        if (returnWindow_) {
            accept();
            return;
        }
        // exec() blocks until the return window is closed; the search after it picks up a return
        // that was made there.
        target->exec();
        btnSearch2Click();
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void TF_Xsdjcx::btnWaybillClick()
{
    const QString number = currentNumber();
    if (number.isEmpty() || !printWaybill)
        return;
    try {
        printWaybill(number);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

// Asks for money on the current document. needsCollection() decides from the amounts and from
// whether dsort is "2", so a document with nothing open ends in a notice and the collection dialog
// is not called. The list is searched again only when collectDocument reports success.
void TF_Xsdjcx::btnCollectClick()
{
    if (!inDocuments(kCollectInDocumentsOnly))
        return;
    if (!documents_.active() || documents_.isEmpty() || documents_.recNo() < 0)
        return;
    const auto n = [this](QStringView f) { return documents_.fieldByName(f).asFloat(); };
    if (!needsCollection(documents_.fieldByName(u"dsort").asString() == u"2", n(u"yfje"), n(u"sfje"), n(u"yhje"),
                         n(u"hkje"))) {
        ui::notice(QString::fromUtf16(kNothingToCollect), this);
        return;
    }
    if (!collectDocument)
        return;
    try {
        if (collectDocument(documents_.fieldByName(u"gl_djh").asString()))
            btnSearch2Click();
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

// "高级查询" (TF_Xsth_Search) with its customer picker TF_Xsth_Search_KhSele.
namespace {

ui::AdvancedSearchShape customerSearch()
{
    // The sales windows' customer list, naming the code and type columns its own way and
    // proposing no customer.
    ui::PartyPanelShape customers = customerPanel();
    // Index 0 and index 5 are positions in the column list of customerPanel(), where they are
    // kh_sn and ktname. Reordering that list would change the wrong columns here.
    customers.columns[0].caption = QStringLiteral("客户编号");
    customers.columns[5].field = QStringLiteral("kt_name");
    customers.defaultCode = nullptr;
    customers.defaultName = nullptr;
    return {.objectName = QStringLiteral("TF_Xsth_Search"),
            .partyLabel = QStringLiteral("客户名称："),
            .partyBoxName = QStringLiteral("tkh"),
            .pickerName = QStringLiteral("TF_Xsth_Search_KhSele"),
            .party = customers};
}

}  // namespace

// Feeds the dialog's result back into the normal search: dates and customer text go into the
// visible inputs, the rest into the adv members that search() reads. Cancelling returns no value
// and leaves the previous filters in force. The chart view does not offer it.
void TF_Xsdjcx::btnAdvancedClick()
{
    if (view() == View::Chart)
        return;
    try {
        const auto search = ui::runAdvancedSearch(dm_, state_, customerSearch(), modifyCustomer, this);
        if (!search)
            return;
        page->dateRange()->setRange(search->from, search->to);
        page->searchEdit()->setText(search->partyText);
        advWarehouseCode_ = search->warehouse;
        advOperatorName_ = search->operatorName;
        advClassPrefix_ = search->classCode;
        btnSearch2Click();
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void TF_Xsdjcx::btnContractClick()
{
    if (!viewContract || !state_.contractEnabled || !documents_.active() || documents_.isEmpty() || documents_.recNo() < 0)
        return;
    // A document without a contract number does nothing, so viewContract is never called with an
    // empty one.
    if (const QString contract = documents_.fieldByName(u"ht_sn").asString(); !contract.isEmpty())
        viewContract(contract);
}

void TF_Xsdjcx::btnContinuousPrintClick()
{
    const QStringList numbers = numbersToPrint();
    if (numbers.isEmpty())
        return;
    // Keeps FormActivate() from resetting the search when the window is shown again during
    // printing. An early return between here and the reset would leave it blocked for later
    // openings too; the loop therefore leaves by break, and the catch lets errors reach the reset.
    continuousPrinting_ = true;
    try {
        // One output serves the whole run, so all documents go to the same printer object.
        report::PrinterOutput printer;
        for (const QString& number : numbers) {
            const QString kind = number.startsWith(u"XS") ? QStringLiteral("spxs") : QStringLiteral("xsth");
            const common::PrintResult result = common::printDocument(dm_, state_, number, kind, printer);
            // The first failure ends the run, and its number leads the message so the operator
            // knows where to resume.
            if (!result.ok()) {
                ui::notice(number + QStringLiteral("：") + result.message, this);
                break;
            }
        }
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    continuousPrinting_ = false;
}

// Previews what the current view holds, from the rows already loaded and without a new query. An
// unopened or empty list ends quietly, and the chart has no printed form. The dates, however, are
// read from the inputs at this moment.
void TF_Xsdjcx::btnPrintClick()
{
    if (!btnPrint->isEnabled())
        return;
    // The values carry their own single quotes, because they are passed as string literals for the
    // heading's [date1] and [date2]: 1 May 2024 becomes '2024-05-01', quotes included.
    const common::PrintVariables dates = {
        {QStringLiteral("date1"), QStringLiteral("'") + page->dateRange()->from().toString(u"yyyy-MM-dd") + u'\''},
        {QStringLiteral("date2"), QStringLiteral("'") + page->dateRange()->to().toString(u"yyyy-MM-dd") + u'\''}};
    const QString heading = QStringLiteral("查询日期：[date1]至[date2]");
    try {
        report::PreviewOutput preview(this);
        common::PrintResult result;
        switch (view()) {
        case View::Documents: {
            if (!documents_.active() || documents_.isEmpty())
                return;
            common::DocumentList list{QStringLiteral("商品销售单据表"),
                                      {{QStringLiteral("日期"), QStringLiteral("rq"), 22},
                                       {QStringLiteral("客户名称"), QStringLiteral("kh_name"), 34},
                                       {QStringLiteral("单据号"), QStringLiteral("gl_djh"), 28},
                                       {QStringLiteral("内容摘要"), QStringLiteral("gtype"), 18},
                                       {QStringLiteral("应付金额"), QStringLiteral("yfje"), 20, true},
                                       {QStringLiteral("实付金额"), QStringLiteral("sfje"), 20, true},
                                       {QStringLiteral("经办人"), QStringLiteral("u_name"), 16},
                                       {QStringLiteral("操作员"), QStringLiteral("a_name"), 16},
                                       {QStringLiteral("备注"), QStringLiteral("dnote"), 26}},
                                      heading};
            result = common::printDocumentList(dm_, list, documents_, preview, dates);
            break;
        }
        case View::Summary: {
            if (!summary_.active() || summary_.isEmpty())
                return;
            common::DocumentList list{QStringLiteral("商品销售总表"),
                                      {{QStringLiteral("商品编号"), QStringLiteral("g_sn"), 22},
                                       {QStringLiteral("商品名称"), QStringLiteral("g_name"), 40},
                                       {QStringLiteral("单位"), QStringLiteral("dw_name"), 12},
                                       {QStringLiteral("数量"), QStringLiteral("gl_sl"), 20, true},
                                       {QStringLiteral("总金额"), QStringLiteral("gl_zje"), 22, true},
                                       {QStringLiteral("库存数量"), QStringLiteral("g_kc"), 20, true},
                                       {QStringLiteral("规格型号"), QStringLiteral("gg_name"), 24},
                                       {QStringLiteral("注册证号"), QStringLiteral("color_name"), 30}},
                                      heading,
                                      true};
            result = common::printDocumentList(dm_, list, summary_, preview, dates);
            break;
        }
        case View::Details:
            if (!details_.active() || details_.isEmpty())
                return;
            // The detail view prints through a template file instead of a column list; its rows
            // are handed over under the name kLineDataset.
            result = common::printTemplateFile(dm_, QStringLiteral("xsthmxb.fr3"), QString::fromUtf16(common::kLineDataset), details_,
                                               dates, preview);
            break;
        case View::Chart: return;
        }
        if (!result.ok())
            ui::notice(result.message, this);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

// The detail view has one grid and exports at once; the two split views ask whether the upper or
// the lower grid is meant. Dismissing the menu gives a null action, which matches neither entry,
// so grid stays null and nothing is exported. The chart ends the same way.
void TF_Xsdjcx::btnExportClick()
{
    ui::LineGrid* grid = nullptr;
    if (view() == View::Details) {
        grid = cxGrid5;
    } else if (view() == View::Documents || view() == View::Summary) {
        QMenu menu(this);
        const bool docs = view() == View::Documents;
        QAction* first = menu.addAction(docs ? QStringLiteral("单据表(&Y)") : QStringLiteral("汇总表(&Y)"));
        QAction* second = menu.addAction(docs ? QStringLiteral("单据的详细信息(&Z)") : QStringLiteral("单据明细表(&Z)"));
        QAction* chosen = menu.exec(btnExport->mapToGlobal(QPoint(0, btnExport->height())));
        if (chosen == first)
            grid = docs ? cxGrid2 : cxGrid4;
        else if (chosen == second)
            grid = docs ? cxGrid3 : cxGrid1;
    }
    if (!grid || grid->model->dataset().isEmpty() || !grid->model->dataset().active())
        return;
    try {
        ui::exportGrid(*grid->view, *grid->model, this);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

// accept() and reject() both end here, as does closing the window by its frame, so the clean-up
// belongs here and not in the button handlers.
void TF_Xsdjcx::done(int result)
{
    // The chart's goods list is shared: the next window (the gift exchange among them) opens it unfiltered.
    chartGoods_.setFilter({});
    for (db::Dataset* ds : {&documents_, &documentRows_, &summary_, &goodsRows_, &chartGoods_, &chartRows_})
        ds->close();
    QDialog::done(result);
}

// F2 searches in every view. F5 and Escape serve the goods panel only while it is really on
// screen: isVisible() is also false when another view covers the chart page. Escape has to be
// caught before QDialog sees it, or it would close the whole window.
void TF_Xsdjcx::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F2) {
        btnSearch2Click();
        return;
    }
    if (chartGoodsPanel_->isVisible() && event->key() == Qt::Key_F5) {
        takeChartGoods();
        return;
    }
    if (chartGoodsPanel_->isVisible() && event->key() == Qt::Key_Escape) {
        chartGoodsPanel_->hide();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Tells whether the operator may open this window. The finer rights for cancelling and returning
// are checked separately in applyRights().
bool salesQueryAllowed(db::TF_DataModule& dm, const common::RunState& state)
{
    return common::hasRight(dm, state, u"xsgl", 4);
}

}  // namespace sales
