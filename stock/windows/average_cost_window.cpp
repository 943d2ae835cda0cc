/*
 * Shows average cost and stock per product and warehouse, and opens a dialog to change the cost of
 * the selected row. Activation resets the filters and runs one search; the search button, the
 * warehouse combo and the check box lead to the same search. That search fills rows_, which the
 * grid, the row count, the footer, the edit dialog and the printout then read. After an accepted
 * edit the rows are queried again.
 */
#include "stock/windows/average_cost_window.h"

#include "common/number_format.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "stock/stock_repair.h"
#include "stock/windows/stock_repair_windows.h"
#include "stock/windows/stock_query_dialogs.h"
#include "stock/windows/window_parts.h"
#include "ui/combo_fill.h"
#include "ui/form_font.h"
#include "ui/grid_export.h"
#include "ui/key_preview.h"
#include "ui/list_page.h"
#include "ui/messages.h"
#include "ui/printing/list_print.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace stock {

namespace {

// The list's columns, on screen and on paper.
QList<ui::LineGridColumn> listColumns()
{
    // The field names must match the columns of the opened query, since both the grid and the
    // printout look up their values by them.
    return {textColumn("g_sn", "商品编号"),         textColumn("g_name", "商品名称"),   textColumn("gg_name", "规格型号"),
            textColumn("dw_name", "单位"),          textColumn("ck_name", "仓库名称"),  ui::moneyColumn("kc_cbj", "本库成本均价"),
            qtyColumn("kc_sl", "本库存量")};
}

// Builds the grid's columns from listColumns(), adding the number formats that depend on the
// operator's settings. With quantityDecimals 2, kc_sl gets the two-decimal quantity format, while
// text columns keep the defaults.
QList<ui::GridColumn> gridColumns(const common::RunState& state)
{
    QList<ui::GridColumn> columns;
    for (const ui::LineGridColumn& c : listColumns()) {
        ui::GridColumn g{c.field, c.caption};
        if (c.format == ui::ColumnFormat::Amount) {
            g.format = common::amountEditFormat(state.amountDecimals, state.currencySymbol);
            g.decimals = state.amountDecimals;
        } else if (c.format == ui::ColumnFormat::Qty) {
            g.format = common::qtyColumnFormat(state.quantityDecimals);
            g.decimals = state.quantityDecimals;
        }
        columns << g;
    }
    return columns;
}

}  // namespace

TF_Spjjxg::TF_Spjjxg(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : ListWindow(dm, state,
                 {.objectName = QStringLiteral("TF_Spjjxg"),
                  .caption = QStringLiteral("商品均价修改"),
                  .dataset = QStringLiteral("Q_Spjj"),
                  .size = {1000, 600},
                  .searchLabel = QStringLiteral("输入商品编号/名称："),
                  .searchEditName = QStringLiteral("tName"),
                  .searchButtonName = QStringLiteral("btnSearch1"),
                  .activateOnEveryShow = true},
                 parent)
{
    addButton(QStringLiteral("btn_Modi"), QStringLiteral("修改均价"), [this] { btn_ModiClick(); });
    addButton(QStringLiteral("btn_Export"), QStringLiteral("导出"), [this] { btn_ExportClick(); });
    addButton(QStringLiteral("btn_Prin"), QStringLiteral("打印"), [this] { btn_PrinClick(); });
    addButton(QStringLiteral("btn_Exit"), QStringLiteral("退出"), [this] { reject(); });
    page->searchEdit()->setToolTip(QStringLiteral("回车键开始查询"));
    comCk = new QComboBox(page);
    comCk->setObjectName(QStringLiteral("comCk"));
    chkZero = new QCheckBox(QStringLiteral("只显示成本均价为零的商品"), page);
    chkZero->setObjectName(QStringLiteral("chkZero"));
    // Warehouse and check box stand before the search button, the search field first.
    QHBoxLayout* row = page->searchRow();
    // All three inserts use this same index, so each pushes the earlier ones right and the last
    // inserted stands first. With the button at 1, the result is label 1, combo 2, check box 3,
    // button 4.
    const int at = row->indexOf(page->searchButton());
    row->insertWidget(at, chkZero);
    row->insertWidget(at, comCk);
    row->insertWidget(at, new QLabel(QStringLiteral("请选择仓库："), page));
    page->grid()->setDataset(rows_, gridColumns(state_));

    setSearch([this] { btnSearch1Click(); });
    connect(comCk, &QComboBox::currentIndexChanged, this, [this] {
        if (!activating_)
            btnSearch1Click();
    });
    // clicked comes only from the user, so the setChecked(false) in FormActivate starts no search;
    // toggled would.
    connect(chkZero, &QCheckBox::clicked, this, &TF_Spjjxg::btnSearch1Click);
    connect(page->grid(), &ui::DataGrid::rowDoubleClicked, this, &TF_Spjjxg::btn_ModiClick);
    // Enter searches in the search field and presses no button elsewhere.
    new ui::KeyPreview(this, [this](QKeyEvent& key) { return ui::isEnterKey(key) && !page->searchEdit()->hasFocus(); });
}

void TF_Spjjxg::FormActivate()
{
    ui::applyFormFont(this, state_.formFontSize);
    // Refilling the combo can change its index and so emit currentIndexChanged. The flag keeps
    // that from searching with filters that are not reset yet; the one search follows at the end.
    activating_ = true;
    fillWarehouseFilter(comCk, dm_, state_, this);
    activating_ = false;
    page->searchEdit()->clear();
    chkZero->setChecked(false);
    // The columns are built anew so that decimals or a currency symbol changed since the last
    // showing take effect.
    page->grid()->setDataset(rows_, gridColumns(state_));
    btnSearch1Click();
}

void TF_Spjjxg::btnSearch1Click()
{
    // When the query does not open, the row count and footer are left as they were.
    if (!openRows(averageCostQuery({page->searchEdit()->text(), codeOrAll(comCk), chkZero->isChecked()})))
        return;
    showRowCount(u"g_sn");
    page->grid()->setFooterText(
        u"kc_sl", common::formatNumber(rows_.sum(u"kc_sl"), common::qtySummaryFormat(state_.quantityDecimals)));
}

void TF_Spjjxg::btn_ModiClick()
{
    if (!hasCurrentRow())
        return;
    {
        // Cost is kept per product and warehouse, so both codes identify the row to edit. The
        // inner block destroys the dialog before the rows are read again.
        TF_Spjjxg_Modi modi(dm_, state_, rows_.fieldByName(u"g_sn").asString(), rows_.fieldByName(u"g_name").asString(),
                            rows_.fieldByName(u"ck_sn").asString(), rows_.fieldByName(u"ck_name").asString(),
                            rows_.fieldByName(u"kc_cbj").asFloat(), this);
        if (modi.exec() != QDialog::Accepted)
            return;
    }
    // An exception must not leave a slot called by Qt's event loop, so a failed query ends in a
    // message.
    try {
        rows_.requery();   // the edited row keeps its place and shows the new cost
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void TF_Spjjxg::btn_ExportClick()
{
    exportListRows(page, QString::fromUtf16(ui::kXlsxOrXlsFilter), this);
}

void TF_Spjjxg::btn_PrinClick()
{
    // Without an open list holding rows there is nothing to preview, so the button does nothing.
    if (!rows_.active() || rows_.isEmpty())
        return;
    const printing::ListHeading heading{QStringLiteral("操作员：[aName]"), {{QStringLiteral("aName"), state_.curOperatorName}}};
    try {
        printing::previewLineList(dm_, state_, QStringLiteral("商品均价信息"), listColumns(), rows_, this, heading);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

}  // namespace stock
