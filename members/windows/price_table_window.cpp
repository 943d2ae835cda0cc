/*
 * Runs a price adjustment dialog with two pages: products with the prices of the current one, and
 * a searchable history of price changes. Class choice, typed key and the two popup switches all
 * meet in one filter over the loaded products. When the current product changes, its price table
 * is built anew under the operator's name and read back. The constructor only builds and connects
 * widgets; showing the dialog resets the inputs and loads the data, and closing it clears the
 * filters and closes the datasets. The closing_ flag keeps row changes during that shutdown from
 * starting another rebuild.
 */
#include "members/windows/price_table_window.h"

#include "members/price_table.h"

#include "common/number_format.h"
#include "common/run_state.h"
#include "db/clock.h"
#include "db/data_module.h"
#include "db/dataset.h"
#include "db/search.h"
#include "masterdata/goods_classes.h"
#include "ui/class_tree.h"
#include "ui/data_grid.h"
#include "ui/dataset_tree.h"
#include "ui/documents/goods_picker.h"
#include "ui/form_font.h"
#include "ui/grid_export.h"
#include "ui/key_preview.h"
#include "ui/list_page.h"
#include "ui/messages.h"
#include "ui/printing/list_print.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <span>
#include <vector>

namespace members {

namespace {

// Decides the display format in gridColumns: Text gets none, Amount follows the run state, Rate
// has a fixed two decimals and Check becomes a check box.
enum class Kind { Text, Amount, Rate, Check };

// Holds just the constant part of a column. Formats that depend on the run state are added later,
// which lets the tables below stay constant.
struct Column {
    const char16_t* field;
    const char16_t* caption;
    Kind kind;
};

// FormActivate and showFooter address some of these columns by field name, such as g_jj and g_sn,
// so a renamed field must be changed there as well.
const Column kGoodsColumns[] = {
    {u"g_sn", u"商品编码", Kind::Text},      {u"g_name", u"商品名称", Kind::Text},   {u"gc_name", u"商品类别", Kind::Text},
    {u"dw_name", u"单位", Kind::Text},       {u"g_jj", u"预设进价", Kind::Amount},   {u"g_sj", u"预设售价", Kind::Amount},
    {u"gg_name", u"产品规格", Kind::Text},   {u"g_sccs", u"生产厂商", Kind::Text},   {u"g_zdkc", u"最低库存", Kind::Text},
    {u"g_tjsp", u"特价商品", Kind::Check},   {u"g_dxdz", u"单项打折", Kind::Check},  {u"g_hyj", u"会员价", Kind::Amount},
    {u"g_tj", u"特价", Kind::Amount},        {u"g_tjqx", u"特价期限", Kind::Check},  {u"g_ks", u"开始日期", Kind::Text},
    {u"g_js", u"结束日期", Kind::Text},      {u"g_jy", u"禁用", Kind::Check},        {u"g_sptm", u"商品条码", Kind::Text},
    {u"g_dzll", u"销售折扣", Kind::Text},    {u"g_bz", u"备注", Kind::Text},
};

// FormActivate hides sp_sj, sp_tj and sp_zzdj by name from operators who may not see sale prices.
const Column kPriceColumns[] = {
    {u"hl_name", u"顾客分类", Kind::Text}, {u"g_name", u"商品名称", Kind::Text},   {u"sp_sj", u"零售单价", Kind::Amount},
    {u"sp_dzll", u"商品折扣", Kind::Rate}, {u"sp_zk", u"顾客折扣", Kind::Rate},    {u"sp_dxdz", u"单项折扣", Kind::Text},
    {u"sp_zzzk", u"最终折扣", Kind::Rate}, {u"sp_tjsp", u"特价商品", Kind::Text},  {u"sp_tj", u"顾客特价", Kind::Amount},
    {u"sp_zzdj", u"最终单价", Kind::Amount},
};

// Turns a constant table into grid columns for the current settings. With amountDecimals at 3, an
// Amount column gets three decimals while a Rate column keeps its two.
QList<ui::GridColumn> gridColumns(std::span<const Column> columns, const common::RunState& state)
{
    QList<ui::GridColumn> out;
    for (const Column& c : columns) {
        ui::GridColumn g{QString::fromUtf16(c.field), QString::fromUtf16(c.caption)};
        switch (c.kind) {
        case Kind::Text: break;
        case Kind::Amount:
            g.format = common::amountEditFormat(state.amountDecimals, state.currencySymbol);
            g.decimals = state.amountDecimals;
            break;
        case Kind::Rate: g.format = QStringLiteral("0.00"); g.decimals = 2; break;
        case Kind::Check: g.check = true; break;
        }
        out << g;
    }
    return out;
}

// The columns for printing. The grid on the history page lists the same five fields separately in
// FormActivate, so a change to one list usually belongs in the other.
QList<ui::LineGridColumn> historyColumns()
{
    return {ui::textColumn("tj_rq", "调价时间"), ui::textColumn("g_sn", "商品编号"), ui::textColumn("g_name", "商品名称"),
            ui::textColumn("tj_nr", "调价内容"), ui::textColumn("a_name", "操作员")};
}

void openStatement(db::TF_DataModule& dm, db::Dataset& ds, const Statement& st)
{
    dm.openQuery(ds, st.sql, st.params);
}

}  // namespace

// Opens no product, price or history data; that waits for FormActivate. Handlers connected here
// can therefore run while the datasets are still closed, which is why applyFilter and currentCode
// test active() first.
TF_Sptj::TF_Sptj(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : QDialog(parent), dm_(dm), state_(state), classes_(dm.query(u"Q_SptjClass")), goods_(dm.query(u"Q_Sptj")),
      prices_(dm.query(u"Q_Sptjmx")), changes_(dm.query(u"Q_Sptjcx"))
{
    setObjectName(QStringLiteral("TF_Sptj"));
    setWindowTitle(QStringLiteral("商品调价"));
    pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("pages"));

    // "调价管理": classes on the left, products and their prices on the right.
    auto* manage = new QWidget(pages);
    auto* classBox = new QGroupBox(QStringLiteral("商品类别"), manage);
    auto* classLayout = new QVBoxLayout(classBox);
    auto* findRow = new QHBoxLayout;
    findRow->addWidget(new QLabel(QStringLiteral("类别名称："), classBox));
    tname = new QLineEdit(classBox);
    tname->setObjectName(QStringLiteral("tname"));
    findRow->addWidget(tname, 1);
    classLayout->addLayout(findRow);
    classTree = new ui::ClassTree(dm_, classes_, classBox);
    classLayout->addWidget(classTree, 1);

    auto* goodsBox = new QGroupBox(QStringLiteral("商品列表"), manage);
    auto* goodsLayout = new QVBoxLayout(goodsBox);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("输入商品相关信息进行查询(F6)："), goodsBox));
    tkey = new ui::SearchEdit(goodsBox);
    tkey->setObjectName(QStringLiteral("tkey"));
    tkey->setToolTip(QString::fromUtf16(ui::kGoodsSearchHint));
    searchRow->addWidget(tkey, 1);
    auto* btnTj = new QPushButton(QStringLiteral("商品调价(F2)"), goodsBox);
    btnTj->setObjectName(QStringLiteral("btnTj"));
    btnTj->setAutoDefault(false);
    auto* btnExit = new QPushButton(QStringLiteral("退出(Esc)"), goodsBox);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    btnExit->setAutoDefault(false);
    searchRow->addWidget(btnTj);
    searchRow->addWidget(btnExit);
    goodsLayout->addLayout(searchRow);
    goodsGrid = new ui::DataGrid(goodsBox);
    goodsGrid->setObjectName(QStringLiteral("cxGridGoods"));
    goodsLayout->addWidget(goodsGrid, 1);

    auto* priceBox = new QGroupBox(QStringLiteral("商品售价明细"), manage);
    auto* priceLayout = new QVBoxLayout(priceBox);
    priceGrid = new ui::DataGrid(priceBox);
    priceGrid->setObjectName(QStringLiteral("cxGridPrice"));
    priceLayout->addWidget(priceGrid);

    auto* right = new QSplitter(Qt::Vertical, manage);
    right->addWidget(goodsBox);
    right->addWidget(priceBox);
    right->setStretchFactor(0, 3);
    right->setStretchFactor(1, 2);
    auto* split = new QSplitter(manage);
    split->addWidget(classBox);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    split->setSizes({220, 880});
    (new QVBoxLayout(manage))->addWidget(split);
    pages->addTab(manage, QStringLiteral("调价管理"));

    // "调价查询": the history of changes.
    history = new ui::ListPage(pages);
    history->dateRange()->show();
    history->searchRow()->insertWidget(history->searchRow()->indexOf(history->dateRange()),
                                       new QLabel(QStringLiteral("查询日期："), history));
    history->searchLabel()->setText(QStringLiteral("商品名称或编号："));
    history->searchEdit()->setObjectName(QStringLiteral("tgkey"));
    history->searchButton()->setObjectName(QStringLiteral("btnSearch"));
    history->searchButton()->setText(QStringLiteral("查询(F2)"));
    QPushButton* print = history->addButton(QStringLiteral("btnPrin"), QStringLiteral("打印"));
    QPushButton* exportButton = history->addButton(QStringLiteral("btnExport"), QStringLiteral("导出"));
    QPushButton* exit2 = history->addButton(QStringLiteral("btnExit2"), QStringLiteral("退出"));
    pages->addTab(history, QStringLiteral("调价查询"));

    popup = new QMenu(this);
    miHistory = popup->addAction(QStringLiteral("该商品调价记录(&X)"), this, &TF_Sptj::historyClick);
    miSpecialOnly = popup->addAction(QStringLiteral("只显示特价商品(&Y)"));
    miSpecialOnly->setCheckable(true);
    miDisabledOnly = popup->addAction(QStringLiteral("只显示禁用商品(&Z)"));
    miDisabledOnly->setCheckable(true);
    // At most one of the two is pressed.
    connect(miSpecialOnly, &QAction::triggered, this, [this](bool on) {
        // triggered is emitted for a user's choice and not for setChecked, so releasing the other
        // switch does not filter a second time.
        if (on)
            miDisabledOnly->setChecked(false);
        applyFilter();
    });
    connect(miDisabledOnly, &QAction::triggered, this, [this](bool on) {
        if (on)
            miSpecialOnly->setChecked(false);
        applyFilter();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    resize(1180, 700);

    connect(btnTj, &QPushButton::clicked, this, &TF_Sptj::btnTjClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(exit2, &QPushButton::clicked, this, &QDialog::reject);
    connect(print, &QPushButton::clicked, this, &TF_Sptj::btnPrinClick);
    connect(exportButton, &QPushButton::clicked, this, &TF_Sptj::btnExportClick);
    connect(history->searchButton(), &QPushButton::clicked, this, &TF_Sptj::btnSearchClick);
    connect(history->dateRange(), &ui::DateRangeBar::rangeChosen, this, &TF_Sptj::btnSearchClick);
    connect(classTree, &ui::ClassTree::classClicked, this, &TF_Sptj::classClicked);
    connect(tname, &QLineEdit::textEdited, this, &TF_Sptj::findClass);
    // textChanged also fires when code alters the text, so the places that clear tkey block its
    // signals. The class field above uses textEdited, which reacts to typing alone.
    connect(tkey, &QLineEdit::textChanged, this, &TF_Sptj::applyFilter);
    connect(goodsGrid, &ui::DataGrid::rowClicked, this, &TF_Sptj::buildPriceTable);
    // Moving through the products with the keys (or a filter moving the current row) shows the
    // prices of the product moved to; closing the window rebuilds nothing.
    connect(&goods_, &db::Dataset::currentChanged, this, [this](int) {
        if (!closing_)
            buildPriceTable();
    });
    connect(goodsGrid, &ui::DataGrid::rowDoubleClicked, this, &TF_Sptj::btnTjClick);
    connect(goodsGrid, &ui::DataGrid::contextMenuRequested, this, [this](const QPoint& pos) { popup->popup(pos); });
    connect(pages, &QTabWidget::currentChanged, this, &TF_Sptj::pageShown);
    new ui::KeyPreview(this, [this](QKeyEvent& key) {
        switch (key.key()) {
        case Qt::Key_F6:
            // The search field is on the first page, so that page must be in front before the
            // field can take the focus.
            pages->setCurrentIndex(0);
            tkey->setFocus();
            tkey->selectAll();
            return true;
        case Qt::Key_F2:
            // The history's "查询(F2)" searches; on the first page F2 adjusts the product's price.
            if (pages->currentIndex() == 1)
                btnSearchClick();
            else
                btnTjClick();
            return true;
        case Qt::Key_Escape:
            reject();
            return true;
        default:
            return false;
        }
    });
}

// done() closes the datasets, so a dialog shown again has to load everything anew.
void TF_Sptj::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TF_Sptj::FormActivate()
{
    // done() leaves the flag set. Without this reset, moving through the products of a reopened
    // dialog would no longer renew the prices.
    closing_ = false;
    ui::applyFormFont(this, state_.formFontSize);
    {
        const QSignalBlocker block(pages);
        pages->setCurrentIndex(0);
    }
    miSpecialOnly->setChecked(false);
    miDisabledOnly->setChecked(false);
    {
        // Clearing the key would otherwise run applyFilter at once, with a class code that is
        // reset only further down.
        const QSignalBlocker block(tkey);
        tkey->clear();
    }
    // The steps build on one another, so the first failure ends the loading and is shown to the
    // user instead of escaping from the show event.
    try {
        classTree->open();
        classTree->selectRoot();
        // An empty code stands for all classes in the filter and so matches the root just
        // selected.
        classCode_.clear();
        goodsGrid->setDataset(goods_, gridColumns(kGoodsColumns, state_));
        // Visibility is set after setDataset because that call defines the columns. The purchase
        // price has its own permission; the sale, member and special prices share another.
        goodsGrid->setColumnVisible(u"g_jj", state_.canSeeCostPrice);
        for (const char16_t* f : {u"g_sj", u"g_hyj", u"g_tj"})
            goodsGrid->setColumnVisible(f, state_.canSeeSalePrice);
        priceGrid->setDataset(prices_, gridColumns(kPriceColumns, state_));
        for (const char16_t* f : {u"sp_sj", u"sp_tj", u"sp_zzdj"})
            priceGrid->setColumnVisible(f, state_.canSeeSalePrice);
        history->grid()->setDataset(changes_, {{QStringLiteral("tj_rq"), QStringLiteral("调价时间")},
                                               {QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                                               {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                                               {QStringLiteral("tj_nr"), QStringLiteral("调价内容")},
                                               {QStringLiteral("a_name"), QStringLiteral("操作员")}});
        loadGoods();
        // Called directly so that the price grid fits the freshly loaded list, including the case
        // where it has no products and the prices must be closed.
        buildPriceTable();
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

// The filter follows the opening because it looks up its field positions in the open dataset.
void TF_Sptj::loadGoods()
{
    openStatement(dm_, goods_, priceProductsStatement());
    applyFilter();
}

// Rebuilds the whole filter from the current inputs, so callers change their input first and then
// call this. The positions are looked up once here rather than for each row.
void TF_Sptj::applyFilter()
{
    if (!goods_.active())
        return;
    // The typed key looks through every product; without one the class decides.
    const QString key = db::searchKey(tkey->text());
    const QString classCode = classCode_;
    const int disabledAt = goods_.fieldIndex(u"g_jy");
    const int specialAt = goods_.fieldIndex(u"g_tjsp");
    const int classAt = goods_.fieldIndex(u"gc_sn");
    const bool disabledOnly = miDisabledOnly->isChecked();
    const bool specialOnly = miSpecialOnly->isChecked();
    static const char16_t* const kKeyFields[] = {u"g_jm", u"g_name", u"g_sn", u"gg_name", u"g_sptm", u"color_jm"};
    std::vector<int> keyAt;
    for (const char16_t* f : kKeyFields)
        keyAt.push_back(goods_.fieldIndex(f));
    // The dataset keeps this function after the method returns, so the inputs are captured by
    // value. A later change to them takes effect only through another call.
    goods_.setFilter([=](const db::RowRef& row) {
        // An inequality, so the switch selects one side: off leaves the enabled products, on
        // leaves the disabled ones, and the two are not mixed.
        if (row.value(disabledAt).toBool() != disabledOnly)
            return false;
        if (specialOnly && !row.value(specialAt).toBool())
            return false;
        // A typed key settles the matter here and the class is not looked at. One matching field
        // is enough, and a field absent from the result, with position -1, is passed over.
        if (!key.isEmpty())
            return std::any_of(keyAt.cbegin(), keyAt.cend(),
                               [&](int at) { return at >= 0 && db::containsKey(row.value(at).toText(), key); });
        // Compares by prefix, so a class brings in its subclasses: with "01" chosen, a product in
        // "0102" passes and one in "02" does not.
        return classCode.isEmpty() || row.value(classAt).toText().startsWith(classCode, Qt::CaseInsensitive);
    });
    showFooter();
}

// The footer is fixed text, so it has to be written again after filtering or rereading the
// products.
void TF_Sptj::showFooter()
{
    goodsGrid->setFooterText(u"g_sn", QStringLiteral("商品合计:"));
    goodsGrid->setFooterText(u"g_name", QString::number(goods_.recordCount()));
}

void TF_Sptj::classClicked()
{
    classCode_ = classTree->currentCode();
    {
        // A key left in place would override the class just chosen. The signals are blocked so
        // that the filter is applied once, below, and not also by the clearing.
        const QSignalBlocker block(tkey);
        tkey->clear();
    }
    applyFilter();
}

// Follows the typing: the text is resolved to a class name, the name to a tree item, and the item
// is then treated as if clicked. Empty text or no match leaves the selection and the filter as
// they are.
void TF_Sptj::findClass(const QString& text)
{
    const QString name = text.isEmpty() ? QString() : masterdata::findClassName(dm_, text);
    ui::DatasetTree* tree = classTree->tree();
    if (QTreeWidgetItem* item = name.isEmpty() ? nullptr : tree->findText(name)) {
        tree->selectKey(tree->keyOf(item));
        item->setExpanded(true);
        classClicked();
    }
}

// An empty string means there is no current product, whether the dataset is closed, empty or
// without a current row. Callers test for that before going on.
QString TF_Sptj::currentCode() const
{
    return goods_.active() && !goods_.isEmpty() && goods_.recNo() >= 0 ? goods_.fieldByName(u"g_sn").asString() : QString();
}

void TF_Sptj::buildPriceTable()
{
    try {
        const QString code = currentCode();
        if (code.isEmpty()) {
            // Closing the dataset keeps the prices of the previous product from staying on show.
            prices_.close();
            return;
        }
        // The namespace is spelled out because this method hides the free function of the same
        // name. The table is built under the operator's name and read back by it, so both calls
        // must get the same name.
        members::buildPriceTable(dm_, state_.curOperatorName, code);
        openStatement(dm_, prices_, priceTableStatement(state_.curOperatorName));
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void TF_Sptj::btnTjClick()
{
    const QString code = currentCode();
    // adjustPrice is a callback that may be unset; the command then does nothing.
    if (code.isEmpty() || !adjustPrice)
        return;
    adjustPrice(this, code);
    try {
        goods_.requery();
        // Rereading can move the current row, so the adjusted product is found again by the code
        // saved before the dialog opened.
        goods_.locate(u"g_sn", code);
        showFooter();
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    // Needed even when the same product is still current, since its prices may have changed. It
    // stands outside the try block and so also runs after a failed reread.
    buildPriceTable();
}

void TF_Sptj::historyClick()
{
    const QString code = currentCode();
    if (code.isEmpty())
        return;
    history->searchEdit()->setText(goods_.fieldByName(u"g_name").asString());
    // Must be set before the page changes, because pageShown would otherwise clear the product
    // name just entered.
    keepHistoryKey_ = true;
    // QTabWidget emits no currentChanged when the page is already in front, so the search is
    // started by a direct call in that case.
    if (pages->currentIndex() == 1)
        pageShown(1);
    else
        pages->setCurrentIndex(1);
}

// Entering the history starts a new search over today's date, and the first page needs nothing
// done.
void TF_Sptj::pageShown(int index)
{
    if (index != 1)
        return;
    if (!keepHistoryKey_)
        history->searchEdit()->clear();
    // Good for one visit only: the next time the page is opened by its tab, the search text starts
    // empty.
    keepHistoryKey_ = false;
    history->dateRange()->openOn(dm_.clock().today());
    btnSearchClick();
}

// Serves the button, F2, a newly chosen date range and the opening of the page, reading the dates
// and the text afresh on each call.
void TF_Sptj::btnSearchClick()
{
    try {
        openStatement(dm_, changes_, priceHistoryStatement(history->dateRange()->from(), history->dateRange()->to(),
                                                  history->searchEdit()->text()));
        history->grid()->setFooterText(u"tj_rq", QStringLiteral("记录数：") + QString::number(changes_.recordCount()));
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void TF_Sptj::btnExportClick()
{
    if (changes_.active() && !changes_.isEmpty())
        history->exportToExcel(QString::fromUtf16(ui::kXlsFilter));
}

// Prints the rows already loaded by the last search, without running a query for them. The
// bracketed names in the heading must match the two parameters given with it.
void TF_Sptj::btnPrinClick()
{
    if (!changes_.active() || changes_.isEmpty())
        return;
    const printing::ListHeading heading{QStringLiteral("查询日期：[date1]至[date2]"),
                                        {{QStringLiteral("date1"), db::dateText(history->dateRange()->from())},
                                         {QStringLiteral("date2"), db::dateText(history->dateRange()->to())}}};
    try {
        printing::previewLineList(dm_, state_, QStringLiteral("商品调价查询"), historyColumns(), changes_, this, heading);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void TF_Sptj::done(int r)
{
    // Set before the loop, because removing a filter or closing a dataset can move the current
    // product and would start a price rebuild in the middle of closing.
    closing_ = true;
    for (db::Dataset* ds : {&classes_, &goods_, &prices_, &changes_}) {
        // The datasets are references obtained from the data module, so a filter left on one could
        // outlast this dialog and hide rows at the next opening.
        ds->setFilter({});
        ds->close();
    }
    QDialog::done(r);
}

}  // namespace members
