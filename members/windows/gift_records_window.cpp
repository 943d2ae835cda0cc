/*
 * Shows the lines of exchanges on one tab and sets up the products offered for points on the
 * other. The first tab is read when the window opens and by btnSearchClick; the second is read by
 * loadProducts when the user switches to it and after a change there. Writing is left to
 * undoExchangeLine, offerGiftProduct and withdrawGiftProduct, and the lists are read again
 * afterwards. The three datasets are named queries of the data module that this window only refers
 * to, so a filter set on one has to be removed when the window ends.
 */
#include "members/windows/gift_records_window.h"

#include "members/gift_exchange.h"
#include "members/gift_items.h"
#include "members/texts.h"
#include "members/windows/gift_exchange_window.h"

#include "common/printing/document_print.h"
#include "common/run_state.h"
#include "db/clock.h"
#include "db/data_module.h"
#include "report/engine/list_layout.h"
#include "report/windows/printer_output.h"
#include "ui/data_grid.h"
#include "ui/dialog_parts.h"
#include "ui/key_preview.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace members {

namespace {

QString msg(const char16_t* text) { return QString::fromUtf16(text); }
// Passes the SQL and its parameters on together, so the two cannot get out of step at the call
// sites.
void openStatement(db::TF_DataModule& dm, db::Dataset& ds, const Statement& st) { dm.openQuery(ds, st.sql, st.params); }

// Both product grids share these columns; only the list of offered products adds the points.
QList<ui::GridColumn> productColumns(bool withPoints)
{
    QList<ui::GridColumn> c{{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                            {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                            {QStringLiteral("dw_name"), QStringLiteral("单位")},
                            {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
                            {QStringLiteral("color_name"), QStringLiteral("注册证号")}};
    if (withPoints)
        c.append({QStringLiteral("g_zpjf"), QStringLiteral("所需积分"), false, QStringLiteral("0"), 0});
    return c;
}

// The footer text is fixed at the moment of the call, so it is written again after a query or a
// change of filter.
void showCount(ui::DataGrid* grid, const char16_t* field)
{
    grid->setFooterText(QStringView(field), QStringLiteral("记录数：") + QString::number(grid->dataset()->recordCount()));
}

}  // namespace

// The current row of goods is read here and only the product code is kept, so the dialog no longer
// depends on that dataset once built. The row may come from either product list, and the callers
// make sure that there is one.
TF_Zpgl_Sele::TF_Zpgl_Sele(db::TF_DataModule& dm, db::Dataset& goods, bool add, QWidget* parent)
    : QDialog(parent), tjf(new QSpinBox(this)), dm_(dm), goodsCode_(goods.fieldByName(u"g_sn").asString()), add_(add)
{
    setWindowTitle(QStringLiteral("赠品设置"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // These fields have to exist in both product queries, as the same dialog serves adding and
    // changing.
    const std::pair<const char16_t*, const char16_t*> shown[] = {
        {u"商品编号：", u"g_sn"}, {u"商品名称：", u"g_name"}, {u"规格型号：", u"gg_name"}, {u"单位：", u"dw_name"},
        {u"生产厂商：", u"g_sccs"}, {u"注册证号：", u"color_name"}, {u"库存：", u"g_kc"}, {u"备注：", u"g_bz"}};
    for (const auto& [caption, field] : shown)
        form->addRow(msg(caption), new QLabel(goods.fieldByName(QStringView(field)).asString(), this));
    layout->addLayout(form);
    // The range comes before the value, because the default upper limit of 99 would turn 500
    // points into 99.
    tjf->setRange(-99999999, 99999999);
    // Starts from the points the product has now, cut to a whole number.
    tjf->setValue(int(goods.fieldByName(u"g_zpjf").asFloat()));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("该商品赠送一件需"), this));
    row->addWidget(tjf);
    row->addWidget(new QLabel(QStringLiteral("分"), this));
    layout->addLayout(row);
    layout->addLayout(ui::saveExitRow(this, [this] { btnOKClick(); }, QStringLiteral("确定(F5)")));
}

// add_ tells offerGiftProduct whether the product is newly offered or only gets other points. A
// refusal is shown and the dialog stays open with the number typed.
void TF_Zpgl_Sele::btnOKClick()
{
    if (const QString refusal = offerGiftProduct(dm_, goodsCode_, tjf->value(), add_); !refusal.isEmpty()) {
        ui::notice(refusal, this);
        return;
    }
    accept();
}

// Builds both tabs, connects them and only then runs the first search. runDialog and printOutput
// are replaceable functions; by default they run a dialog modally and open a print preview.
TF_Zpgl::TF_Zpgl(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : QDialog(parent),
      pages(new QTabWidget(this)),
      records(new ui::ListPage(pages)),
      tgkey(new ui::SearchEdit(records)),
      available(new ui::DataGrid(this)),
      offered(new ui::DataGrid(this)),
      tKey3(new QLineEdit(this)),
      runDialog([](QDialog& d) { return d.exec(); }),
      printOutput([](QWidget* p) { return std::make_unique<report::PreviewOutput>(p); }),
      dm_(dm),
      state_(state),
      lines_(dm.query(u"Q_Zpgl")),
      available_(dm.query(u"Q_GoodsC")),
      offered_(dm.query(u"Q_Zp"))
{
    setWindowTitle(QStringLiteral("赠品管理"));
    records->dateRange()->show();
    // The page has one search input of its own, used here for the member. The gift input is put in
    // front of it, so the two can be combined in one search.
    records->searchRow()->insertWidget(0, new QLabel(QStringLiteral("赠品名称或编号："), records));
    records->searchRow()->insertWidget(1, tgkey);
    records->searchLabel()->setText(QStringLiteral("会员卡号或姓名："));
    records->searchButton()->setText(QStringLiteral("查询(F2)"));
    connect(records->searchButton(), &QPushButton::clicked, this, &TF_Zpgl::btnSearchClick);
    connect(records->dateRange(), &ui::DateRangeBar::rangeChosen, this, &TF_Zpgl::btnSearchClick);
    // Captions are paired with member functions. Export and exit are connected on their own below,
    // since export needs an argument and exit goes to the reject of QDialog.
    const std::pair<const char16_t*, void (TF_Zpgl::*)()> actions[] = {
        {u"兑换赠品", &TF_Zpgl::openExchange}, {u"删除", &TF_Zpgl::undoLine}, {u"打印", &TF_Zpgl::printList}};
    for (const auto& [caption, handler] : actions)
        connect(records->addButton(QString(), QString::fromUtf16(caption)), &QPushButton::clicked, this, handler);
    connect(records->addButton(QStringLiteral("btnExport"), QStringLiteral("导出")), &QPushButton::clicked, this,
            [this] { records->exportToExcel(QStringLiteral("(*.xlsx)|*.xlsx|(*.xls)|*.xls")); });
    connect(records->addButton(QStringLiteral("btnExit"), QStringLiteral("退出")), &QPushButton::clicked, this, &QDialog::reject);
    records->grid()->setDataset(lines_, {{QStringLiteral("gl_djh"), QStringLiteral("兑换单据号")},
                                         {QStringLiteral("hy_bh"), QStringLiteral("会员编号")},
                                         {QStringLiteral("hy_name"), QStringLiteral("会员姓名")},
                                         {QStringLiteral("g_sn"), QStringLiteral("赠品编号")},
                                         {QStringLiteral("g_name"), QStringLiteral("赠品名称")},
                                         {QStringLiteral("dh_sl"), QStringLiteral("数量"), false, QStringLiteral("0.##"), 2},
                                         {QStringLiteral("dh_jf"), QStringLiteral("兑换积分"), false, QStringLiteral("0"), 0},
                                         {QStringLiteral("dh_dhrq"), QStringLiteral("兑换日期")},
                                         {QStringLiteral("ck_name"), QStringLiteral("仓库名称")},
                                         {QStringLiteral("a_name"), QStringLiteral("操作员")}});
    pages->addTab(records, QStringLiteral("赠品管理"));

    auto* settings = new QWidget(pages);
    auto* h = new QHBoxLayout(settings);
    auto* left = new QGroupBox(QStringLiteral("当前可用商品"), settings);
    auto* l = new QVBoxLayout(left);
    auto* filter = new QHBoxLayout;
    filter->addWidget(new QLabel(QStringLiteral("编号或名称："), left));
    filter->addWidget(tKey3);
    auto* add = new QPushButton(QStringLiteral("添加"), left);
    filter->addWidget(add);
    l->addLayout(filter);
    available->setDataset(available_, productColumns(false));
    l->addWidget(available, 1);
    auto* right = new QGroupBox(QStringLiteral("已选赠品列表"), settings);
    auto* r = new QVBoxLayout(right);
    offered->setDataset(offered_, productColumns(true));
    r->addWidget(offered, 1);
    auto* modify = new QPushButton(QStringLiteral("修改"), right);
    auto* withdraw = new QPushButton(QStringLiteral("撤销赠品"), right);
    r->addLayout(ui::dialogButtonRow({modify, withdraw}));
    h->addWidget(left);
    h->addWidget(right);
    pages->addTab(settings, QStringLiteral("赠品设置"));
    connect(add, &QPushButton::clicked, this, &TF_Zpgl::addProduct);
    connect(modify, &QPushButton::clicked, this, &TF_Zpgl::modifyProduct);
    connect(withdraw, &QPushButton::clicked, this, &TF_Zpgl::withdrawProduct);
    connect(available, &ui::DataGrid::rowDoubleClicked, this, [this](int) { addProduct(); });
    connect(offered, &ui::DataGrid::rowDoubleClicked, this, [this](int) { modifyProduct(); });
    // Typing narrows the list of available products through a filter on the rows already loaded,
    // without a new query.
    connect(tKey3, &QLineEdit::textChanged, this, [this](const QString& typed) {
        const QString key = typed.trimmed();
        // An empty filter lets the rows through again, also when only spaces were typed.
        if (key.isEmpty())
            available_.setFilter({});
        else
            available_.setFilter([key](const db::RowRef& row) {
                // Key is captured by value because the filter stays in the dataset after this
                // handler has returned. Case is ignored for g_jm and the code but not for the
                // name: "ab" finds the code "AB12", but not a product where "AB" stands only in
                // the name.
                return row.text(u"g_jm").contains(key, Qt::CaseInsensitive) || row.text(u"g_name").contains(key) ||
                       row.text(u"g_sn").contains(key, Qt::CaseInsensitive);
            });
        showCount(available, u"g_sn");
    });
    // Index 1 is the settings tab because it was added second; a tab put before it would change
    // this number. The products are read at each switch to it, not when the window opens.
    connect(pages, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1)
            loadProducts();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    resize(1100, 640);
    new ui::KeyPreview(this, [this](QKeyEvent& key) {
        if (key.key() == Qt::Key_F2) {
            btnSearchClick();
            return true;
        }
        if (key.key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        return false;
    });
    const QDate today = dm.clock().today();
    // The period has to be set first, as the search reads both dates from the bar.
    records->dateRange()->openOn(today);
    btnSearchClick();
}

// The list of products not offered is shared: what was typed in its search ends with the window.
TF_Zpgl::~TF_Zpgl() { available_.setFilter({}); }

// Serves the button, F2 and a newly chosen period, and also runs after an undo. Period, member
// text and gift text are read from the inputs each time.
void TF_Zpgl::btnSearchClick()
{
    openStatement(dm_, lines_,
                  exchangeLinesStatement(records->dateRange()->from(), records->dateRange()->to(), records->searchEdit()->text(),
                                         tgkey->text()));
    showCount(records->grid(), u"gl_djh");
}

// The empty check stands first, so no question appears when there is no line to undo. After the
// undo the same search runs again, and the list shows what is then stored.
void TF_Zpgl::undoLine()
{
    if (lines_.isEmpty() || !ui::confirm(msg(texts::kConfirmUndoExchange), this))
        return;
    // Undoes the current line by its own id, not the whole document it belongs to.
    undoExchangeLine(dm_, state_, lines_.fieldByName(u"id").asInteger());
    btnSearchClick();
}

// The empty card number opens the exchange without a member loaded.
void TF_Zpgl::openExchange()
{
    TF_Dhzp d(dm_, state_, QString(), this);
    runDialog(d);
}

// Prints the lines already loaded in the grid, without a query of its own. The layout is described
// here and turned into a template by report::listTemplate.
void TF_Zpgl::printList()
{
    report::ListLayout list;
    list.name = QStringLiteral("兑换赠品信息");
    list.title = QStringLiteral("兑换赠品信息");
    // This name ties the parts together: the sum expression and the print call both take it from
    // list.dataset, so it is written only once.
    list.dataset = QStringLiteral("frxDBDataset1");
    // date1 and date2 are filled by the values passed to common::printList below, so the names
    // must agree in both places.
    list.header = {{QStringLiteral("统计日期：[date1]至[date2]"), QStringLiteral("打印日期：[DATE] [TIME]")}};
    list.columns = {{QStringLiteral("会员编号"), QStringLiteral("hy_bh"), 22},   {QStringLiteral("会员名称"), QStringLiteral("hy_name"), 22},
                    {QStringLiteral("赠品编号"), QStringLiteral("g_sn"), 24},    {QStringLiteral("赠品名称"), QStringLiteral("g_name"), 30},
                    {QStringLiteral("赠品数量"), QStringLiteral("dh_sl"), 18, QStringLiteral("number:0.##")},
                    {QStringLiteral("操作员"), QStringLiteral("a_name"), 18},   {QStringLiteral("兑换日期"), QStringLiteral("dh_dhrq"), 32},
                    {QStringLiteral("仓库名称"), QStringLiteral("ck_name"), 24}};
    // The cells are placed by column, counted from 0. Column 4 is dh_sl, so the sum stands under
    // the quantities; adding or moving a column above means adjusting these numbers. The record
    // count is put in as finished text.
    list.closing = {{0, 2, QStringLiteral("记录数：") + QString::number(lines_.recordCount())},
                    {3, 1, QStringLiteral("合计")},
                    {4, 1, report::sumExpression(list.dataset, QStringLiteral("dh_sl")), QStringLiteral("number:0.##")}};
    // The output is held here until the function ends, because printList only gets a reference to
    // it.
    const auto output = printOutput(this);
    const common::PrintResult result =
        common::printList(dm_, report::listTemplate(list), list.dataset, lines_,
                          {{QStringLiteral("date1"), db::dateText(records->dateRange()->from())},
                           {QStringLiteral("date2"), db::dateText(records->dateRange()->to())}},
                          *output);
    if (!result.ok())
        ui::notice(result.message, this);
}

// Both lists are read together, since a product that is offered or withdrawn changes from one to
// the other. The argument is false for products not offered and true for those offered.
void TF_Zpgl::loadProducts()
{
    openStatement(dm_, available_, giftProductsStatement(false));
    openStatement(dm_, offered_, giftProductsStatement(true));
    showCount(available, u"g_sn");
    showCount(offered, u"g_sn");
}

void TF_Zpgl::addProduct()
{
    if (available_.isEmpty())
        return;
    // true marks the product as newly offered. The dialog takes the current row of the left list.
    TF_Zpgl_Sele d(dm_, available_, true, this);
    if (runDialog(d) == QDialog::Accepted)
        loadProducts();
}

void TF_Zpgl::modifyProduct()
{
    if (offered_.isEmpty())
        return;
    // false means that the product is already offered and only its points change.
    TF_Zpgl_Sele d(dm_, offered_, false, this);
    if (runDialog(d) == QDialog::Accepted)
        loadProducts();
}

// Withdraws the current product by its code after a confirmation; with an empty list nothing is
// asked.
void TF_Zpgl::withdrawProduct()
{
    if (offered_.isEmpty() || !ui::confirm(msg(texts::kConfirmWithdrawGift), this))
        return;
    withdrawGiftProduct(dm_, offered_.fieldByName(u"g_sn").asString());
    loadProducts();
}

}  // namespace members
