/*
 * Runs a list of products short of stock with a detail panel of movements below it, and a small
 * dialog that stores a new minimum for one product. Searching fills the upper dataset, then the
 * detail query runs for whichever row is current, so a new list also renews the lower panel.
 * Warehouse choice and search text drive the upper query; the current product, the same warehouse
 * and the date range drive the lower one. Both datasets come from the data module, are shared by
 * the grids, printing and the handlers, and are closed when the window finishes. Database errors
 * are caught in the handlers and shown.
 */
#include "stock/windows/stock_alarm_window.h"

#include "common/number_format.h"
#include "common/printing/document_print.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "report/engine/list_layout.h"
#include "report/windows/printer_output.h"
#include "stock/texts.h"
#include "stock/windows/grid_columns.h"
#include "stock/windows/window_parts.h"
#include "stock/windows/stock_query_dialogs.h"
#include "ui/combo_fill.h"
#include "ui/dialog_parts.h"
#include "ui/documents/inputs.h"
#include "ui/form_font.h"
#include "ui/grid_export.h"
#include "ui/key_preview.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QSplitter>
#include <QVBoxLayout>

namespace stock {

using columns::numeric;
using columns::plain;
using texts::kAllWarehouses;

// ---- the minimum -------------------------------------------------------------------------------

TF_Kcbj_Modi::TF_Kcbj_Modi(db::TF_DataModule& dm, common::RunState& state, const QString& product, QWidget* parent)
    : QDialog(parent), tNum(new QLineEdit(this)), dm_(dm), product_(product)
{
    setObjectName(QStringLiteral("TF_Kcbj_Modi"));
    setWindowTitle(QStringLiteral("修改商品库存下限"));
    db::Dataset& goods = dm.openSelectQuery(
        QStringLiteral("select g_sn, g_name, gg_name, dw_name, color_name, g_kc, g_bz, g_zdkc from jxc_goods where g_sn=?"),
        {product});
    // An unknown product number leaves the result empty; each label is then blank and the dialog
    // still opens.
    const auto shown = [&goods](const char16_t* field) {
        return goods.isEmpty() ? QString() : goods.fieldByName(field).asString();
    };
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("商品编号："), new QLabel(shown(u"g_sn"), this));
    form->addRow(QStringLiteral("商品名称："), new QLabel(shown(u"g_name"), this));
    form->addRow(QStringLiteral("规格型号："), new QLabel(shown(u"gg_name"), this));
    form->addRow(QStringLiteral("单        位："), new QLabel(shown(u"dw_name"), this));
    form->addRow(QStringLiteral("注册证号："), new QLabel(shown(u"color_name"), this));
    form->addRow(QStringLiteral("当前库存："), new QLabel(shown(u"g_kc"), this));
    form->addRow(QStringLiteral("备        注："), new QLabel(shown(u"g_bz"), this));
    form->addRow(QStringLiteral("库存下限："), new QLabel(shown(u"g_zdkc"), this));
    // The labels hold their own copies of the texts, so the dataset can be closed before the
    // dialog is shown.
    goods.close();
    // A whole number of at most five digits, starting at 1 rather than at the minimum it has.
    tNum->setObjectName(QStringLiteral("tNum"));
    // The range 0 to 99999 matches the five-character limit below. On saving, toInt turns an
    // emptied field into 0, the same value as typing 0.
    tNum->setValidator(new QIntValidator(0, 99999, tNum));
    tNum->setMaxLength(5);
    tNum->setText(QStringLiteral("1"));
    QFont bold = tNum->font();
    bold.setBold(true);
    tNum->setFont(bold);
    tNum->setStyleSheet(QStringLiteral("color: red;"));
    form->addRow(QStringLiteral("新库存下限："), tNum);
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addLayout(ui::saveExitRow(this, [this] { btnOKClick(); }, QStringLiteral("确定(F5)")));
    ui::applyFormFont(this, state.formFontSize);
}

void TF_Kcbj_Modi::btnOKClick()
{
    // The dialog is accepted only after the minimum is stored. When storing throws, the error is
    // shown and the dialog stays open with the typed number, ready for another try.
    try {
        setMinimumStock(dm_, product_, tNum->text().toInt());
    } catch (const std::exception& e) {
        ui::showError(e, this);
        return;
    }
    accept();
}

// ---- the window --------------------------------------------------------------------------------

TF_Kcbj::TF_Kcbj(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : FormDialog(parent),
      comCk(new QComboBox(this)),
      alarmPage(new ui::ListPage(this)),
      splitter(new QSplitter(Qt::Vertical, this)),
      lowerPanel(new QWidget(this)),
      lName(new QLabel(this)),
      dates(new ui::DateRangeBar(this)),
      movementGrid(new ui::DataGrid(this)),
      dm_(dm),
      state_(state),
      alarms_(dm.query(u"Q_Goods5")),
      movements_(dm.query(u"Q_Jhxsmx"))
{
    // alarms_ and movements_ are references to datasets looked up by name in the data module,
    // which therefore has to outlive this window.
    setObjectName(QStringLiteral("TF_Kcbj"));
    setWindowTitle(QStringLiteral("库存报警查询"));
    printOutput = [](QWidget* p) { return std::make_unique<report::PreviewOutput>(p); };
    runDialog = [](QDialog& d) { return d.exec(); };

    QPushButton* modi = alarmPage->addButton(QStringLiteral("btnModi1"), QStringLiteral("修改数量"));
    QPushButton* batches = alarmPage->addButton(QStringLiteral("btn_Kcpc"), QStringLiteral("库存批次"));
    QPushButton* exportList = alarmPage->addButton(QStringLiteral("btn_Export"), QStringLiteral("导出"));
    QPushButton* print = alarmPage->addButton(QStringLiteral("btn_Prin"), QStringLiteral("打印"));
    QPushButton* exit = alarmPage->addButton(QStringLiteral("btnExit"), QStringLiteral("退出"));
    comCk->setObjectName(QStringLiteral("comCk"));
    // Both inserts go to position 0, so the label added second ends up to the left of the combo
    // box.
    alarmPage->searchRow()->insertWidget(0, comCk);
    alarmPage->searchRow()->insertWidget(0, new QLabel(QStringLiteral("当前仓库："), alarmPage));
    alarmPage->searchLabel()->setText(QStringLiteral("输入商品相关信息进行查询："));
    ui::refuseSpecialCharacters(alarmPage->searchEdit());
    alarmPage->searchButton()->setObjectName(QStringLiteral("btnCx"));
    alarmPage->searchButton()->setText(QStringLiteral("查询(F2)"));
    const QString qty = common::qtyColumnFormat(state_.quantityDecimals);
    const int q = state_.quantityDecimals;
    alarmPage->grid()->setDataset(
        alarms_, {plain("g_sn", "商品编号"), plain("g_name", "商品名称"), plain("dw_name", "单位"),
                  plain("gg_name", "商品规格"), numeric("kc", "当前库存", qty, q), numeric("g_zdkc", "最低库存", qty, q),
                  numeric("g_scjj", "最近进价", common::amountEditFormat(state_.amountDecimals, {}), state_.amountDecimals),
                  plain("g_sccs", "生产厂商"), plain("color_name", "注册证号", true)});

    // The lower panel: the product's receipts and issues of the period.
    lName->setObjectName(QStringLiteral("lName"));
    QPushButton* searchMovements = ui::namedButton(lowerPanel, "btnSearch1", QStringLiteral("查询"));
    // The action list is a copy taken before the separators go in, so indexes 3 and 5 still mean
    // the original fourth and sixth entries. Reading the list again between the two inserts would
    // shift the second separator by one. The menu must offer at least six entries.
    const QList<QAction*> ranges = dates->menu()->actions();
    dates->menu()->insertSeparator(ranges[3]);
    dates->menu()->insertSeparator(ranges[5]);
    auto* heading = new QHBoxLayout;
    heading->addWidget(new QLabel(QStringLiteral("进货销售明细："), lowerPanel));
    heading->addWidget(lName);
    heading->addStretch();
    heading->addWidget(new QLabel(QStringLiteral("查询日期："), lowerPanel));
    heading->addWidget(dates);
    heading->addWidget(searchMovements);
    movementGrid->setDataset(movements_, {plain("rq", "日期"), plain("djh", "单据号"), plain("dnote", "说明"),
                                          plain("ghskh", "供货商/客户"), numeric("rksl", "入库数", qty, q),
                                          numeric("cksl", "出库数", qty, q), plain("ck_name", "仓库"),
                                          plain("u_name", "经办人"), plain("a_name", "操作员")});
    auto* lower = new QVBoxLayout(lowerPanel);
    lower->setContentsMargins(0, 0, 0, 0);
    lower->addLayout(heading);
    lower->addWidget(movementGrid, 1);
    splitter->addWidget(alarmPage);
    splitter->addWidget(lowerPanel);
    // Neither panel can be dragged down to nothing, so the list and the movements both stay
    // reachable.
    splitter->setChildrenCollapsible(false);
    auto* v = new QVBoxLayout(this);
    v->addWidget(splitter);
    resize(1200, 680);

    connect(alarmPage->searchButton(), &QPushButton::clicked, this, &TF_Kcbj::btnCxClick);
    connect(alarmPage->searchEdit(), &QLineEdit::returnPressed, this, &TF_Kcbj::btnCxClick);
    // Filling the combo box also changes its index; the flag keeps that from running a query
    // before the search text and dates are reset.
    connect(comCk, &QComboBox::currentIndexChanged, this, [this](int) {
        if (!filling_)
            btnCxClick();
    });
    connect(alarmPage->grid(), &ui::DataGrid::rowClicked, this, [this](int) { btnSearch1Click(); });
    connect(searchMovements, &QPushButton::clicked, this, &TF_Kcbj::btnSearch1Click);
    connect(dates, &ui::DateRangeBar::rangeChosen, this, &TF_Kcbj::btnSearch1Click);
    connect(modi, &QPushButton::clicked, this, &TF_Kcbj::btnModi1Click);
    connect(batches, &QPushButton::clicked, this, &TF_Kcbj::btn_KcpcClick);
    connect(exportList, &QPushButton::clicked, this, &TF_Kcbj::btn_ExportClick);
    connect(print, &QPushButton::clicked, this, &TF_Kcbj::btn_PrinClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    ui::searchAndCloseKeys(this, [this] { btnCxClick(); });
}

void TF_Kcbj::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

void TF_Kcbj::FormResize()
{
    // Heights up to 650 give the lower panel a fixed 245 pixels; above that it gets half of what
    // remains after 260. The initial height of 680 gives (680 - 260) / 2 = 210, and 900 gives 320.
    const int lower = height() <= 650 ? 245 : (height() - 260) / 2;
    const int total = splitter->height();
    // With a splitter no taller than the lower share, the upper size would be zero or negative, so
    // the sizes are left as they are.
    if (total > lower)
        splitter->setSizes({total - lower, lower});
}

void TF_Kcbj::FormActivate()
{
    ui::applyFormFont(this, state_.formFontSize);
    // Everything the queries read is set before the single btnCxClick at the end: the warehouse,
    // the empty search text and the dates, which the movement query uses through btnSearch1Click.
    filling_ = true;
    fillWarehouseFilter(comCk, dm_, state_, this);
    filling_ = false;
    alarmPage->searchEdit()->clear();
    const QDate today = dm_.clock().today();
    dates->setToday(today);
    dates->openOn(today);
    // The purchase price column is shown only to users allowed to see cost prices.
    alarmPage->grid()->setColumnVisible(u"g_scjj", state_.canSeeCostPrice);
    btnCxClick();
}

bool TF_Kcbj::allWarehouses() const
{
    // The test compares the displayed text, not the code, so the entry's wording has to stay equal
    // to kAllWarehouses.
    return comCk->currentText() == QStringView(kAllWarehouses);
}

QString TF_Kcbj::currentProduct() const
{
    // An empty result means there is no usable current row; the callers take it as their signal to
    // do nothing or to clear the lower panel.
    if (!alarms_.active() || alarms_.isEmpty() || alarms_.recNo() < 0)
        return {};
    return alarms_.fieldByName(u"g_sn").asString();
}

void TF_Kcbj::btnCxClick()
{
    try {
        const auto [sql, params] = alarmQuery({codeOrAll(comCk), alarmPage->searchEdit()->text()});
        dm_.openQuery(alarms_, sql, params);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    ui::DataGrid* grid = alarmPage->grid();
    grid->clearFooter();
    grid->setFooterText(u"g_sn", QStringLiteral("商品合计："));
    // The count falls back to 0 when the query failed and left the dataset closed. The footer and
    // the movements are renewed after a failure too.
    grid->setFooterText(u"g_name", QString::number(alarms_.active() ? alarms_.recordCount() : 0));
    btnSearch1Click();
}

void TF_Kcbj::btnSearch1Click()
{
    const QString product = currentProduct();
    // The name is read only once a product was found, which guarantees an open dataset with a
    // current row.
    lName->setText(product.isEmpty() ? QString() : alarms_.fieldByName(u"g_name").asString());
    try {
        if (product.isEmpty()) {
            // Without a product the movements are closed, so rows of the previously selected one
            // don't stay on screen.
            movements_.close();
        } else {
            const auto [sql, params] = movementQuery({product, codeOrAll(comCk), dates->from(), dates->to()});
            dm_.openQuery(movements_, sql, params);
        }
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    movementGrid->clearFooter();
    // Totals need an open dataset; after closing or a failed query the footer just stays cleared.
    if (movements_.active())
        columns::setFooter(movementGrid, movements_, u"rq", {QStringLiteral("rksl"), QStringLiteral("cksl")},
                           common::qtySummaryFormat(state_.quantityDecimals));
}

void TF_Kcbj::btnModi1Click()
{
    const QString product = currentProduct();
    // The minimum is kept per product, not per warehouse, so it can be changed only while the list
    // covers all warehouses.
    if (!allWarehouses() || product.isEmpty())
        return;
    TF_Kcbj_Modi modi(dm_, state_, product, this);
    runDialog(modi);
    try {
        // The list is read again whatever the dialog returned. A changed minimum can move the
        // product out of the list, so the movements are then reloaded for the row that is current
        // now.
        alarms_.requery();
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    btnSearch1Click();
}

void TF_Kcbj::btn_KcpcClick()
{
    const QString product = currentProduct();
    if (product.isEmpty())
        return;
    // With nothing selected the combo box has index -1; no code is looked up then and the text
    // "-1" is passed instead.
    TF_Kccx_Pc batches(dm_, state_, product, comCk->currentIndex() >= 0 ? ui::getComboCode(comCk, comCk->currentIndex())
                                                                       : QStringLiteral("-1"),
                       comCk->currentText(), this);
    runDialog(batches);
}

void TF_Kcbj::btn_ExportClick()
{
    exportListRows(alarmPage, QString::fromUtf16(ui::kXlsxOrXlsFilter), this);
}

void TF_Kcbj::btn_PrinClick()
{
    if (!alarms_.active() || alarms_.isEmpty())
        return;
    report::ListLayout list;
    list.name = QStringLiteral("库存报警商品");
    // [ckName] is filled from the value handed to printRows below, so the two names must match.
    list.header = {{QStringLiteral("当前仓库：[ckName]"), QStringLiteral("打印日期：[DATE]")}};
    const QString qty = report::numberFormat(state_.quantityDecimals);
    // The second text of each column names a field of the alarm query. The purchase price is left
    // out, so it isn't printed even for users who see it on screen.
    list.columns = {{QStringLiteral("商品编号"), QStringLiteral("g_sn"), 22},
                    {QStringLiteral("商品名称"), QStringLiteral("g_name"), 42},
                    {QStringLiteral("单位"), QStringLiteral("dw_name"), 12},
                    {QStringLiteral("商品规格"), QStringLiteral("gg_name"), 26},
                    {QStringLiteral("生产厂商"), QStringLiteral("g_sccs"), 44},
                    {QStringLiteral("库存下限"), QStringLiteral("g_zdkc"), 22, qty},
                    {QStringLiteral("当前库存"), QStringLiteral("kc"), 22, qty}};
    printRows(dm_, list, alarms_, {{QStringLiteral("ckName"), comCk->currentText()}}, printOutput, this);
}

void TF_Kcbj::done(int result)
{
    // QDialog leads both accept and reject through done, so the datasets are closed whichever way
    // the window ends.
    alarms_.close();
    movements_.close();
    QDialog::done(result);
}

}  // namespace stock
