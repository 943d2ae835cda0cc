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
    return {textColumn("g_sn", "商品编号"),         textColumn("g_name", "商品名称"),   textColumn("gg_name", "规格型号"),
            textColumn("dw_name", "单位"),          textColumn("ck_name", "仓库名称"),  ui::moneyColumn("kc_cbj", "本库成本均价"),
            qtyColumn("kc_sl", "本库存量")};
}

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
    : QDialog(parent), dm_(dm), state_(state), list_(dm.query(u"Q_Spjj"))
{
    setObjectName(QStringLiteral("TF_Spjjxg"));
    setWindowTitle(QStringLiteral("商品均价修改"));
    page = new ui::ListPage(this);
    QPushButton* modify = page->addButton(QStringLiteral("btn_Modi"), QStringLiteral("修改均价"));
    QPushButton* exportButton = page->addButton(QStringLiteral("btn_Export"), QStringLiteral("导出"));
    QPushButton* print = page->addButton(QStringLiteral("btn_Prin"), QStringLiteral("打印"));
    QPushButton* exit = page->addButton(QStringLiteral("btn_Exit"), QStringLiteral("退出"));
    page->searchLabel()->setText(QStringLiteral("输入商品编号/名称："));
    page->searchEdit()->setObjectName(QStringLiteral("tName"));
    page->searchEdit()->setToolTip(QStringLiteral("回车键开始查询"));
    page->searchButton()->setObjectName(QStringLiteral("btnSearch1"));
    page->searchButton()->setText(QStringLiteral("查询(F2)"));
    comCk = new QComboBox(page);
    comCk->setObjectName(QStringLiteral("comCk"));
    chkZero = new QCheckBox(QStringLiteral("只显示成本均价为零的商品"), page);
    chkZero->setObjectName(QStringLiteral("chkZero"));
    // Warehouse and check box stand before the search button, the search field first.
    QHBoxLayout* row = page->searchRow();
    const int at = row->indexOf(page->searchButton());
    row->insertWidget(at, chkZero);
    row->insertWidget(at, comCk);
    row->insertWidget(at, new QLabel(QStringLiteral("请选择仓库："), page));
    page->grid()->setDataset(list_, gridColumns(state_));

    connect(modify, &QPushButton::clicked, this, &TF_Spjjxg::btn_ModiClick);
    connect(exportButton, &QPushButton::clicked, this, &TF_Spjjxg::btn_ExportClick);
    connect(print, &QPushButton::clicked, this, &TF_Spjjxg::btn_PrinClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(page->searchButton(), &QPushButton::clicked, this, &TF_Spjjxg::btnSearch1Click);
    connect(page->searchEdit(), &QLineEdit::returnPressed, this, &TF_Spjjxg::btnSearch1Click);
    connect(comCk, &QComboBox::currentIndexChanged, this, [this] {
        if (!activating_)
            btnSearch1Click();
    });
    connect(chkZero, &QCheckBox::clicked, this, &TF_Spjjxg::btnSearch1Click);
    connect(page->grid(), &ui::DataGrid::rowDoubleClicked, this, &TF_Spjjxg::btn_ModiClick);
    new ui::KeyPreview(this, [this](QKeyEvent& key) {
        if (key.key() == Qt::Key_F2) {
            btnSearch1Click();
            return true;
        }
        if (key.key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        // Enter searches in the search field and presses no button elsewhere.
        return ui::isEnterKey(key) && !page->searchEdit()->hasFocus();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(page);
    resize(1000, 600);
}

void TF_Spjjxg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TF_Spjjxg::FormActivate()
{
    ui::applyFormFont(this, state_.formFontSize);
    activating_ = true;
    try {
        ui::fillStockWarehouses(comCk, dm_, state_, true, false);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    activating_ = false;
    page->searchEdit()->clear();
    chkZero->setChecked(false);
    page->grid()->setDataset(list_, gridColumns(state_));
    btnSearch1Click();
}

void TF_Spjjxg::btnSearch1Click()
{
    try {
        const auto [sql, params] =
            averageCostQuery({page->searchEdit()->text(), codeOrAll(comCk), chkZero->isChecked()});
        dm_.openQuery(list_, sql, params);
    } catch (const std::exception& e) {
        ui::showError(e, this);
        return;
    }
    ui::DataGrid* g = page->grid();
    g->setFooterText(u"g_sn", QStringLiteral("记录数：") + QString::number(list_.recordCount()));
    g->setFooterText(u"kc_sl", common::formatNumber(list_.sum(u"kc_sl"), common::qtySummaryFormat(state_.quantityDecimals)));
}

void TF_Spjjxg::btn_ModiClick()
{
    if (!list_.active() || list_.isEmpty() || list_.recNo() < 0)
        return;
    {
        TF_Spjjxg_Modi modi(dm_, state_, list_.fieldByName(u"g_sn").asString(), list_.fieldByName(u"g_name").asString(),
                            list_.fieldByName(u"ck_sn").asString(), list_.fieldByName(u"ck_name").asString(),
                            list_.fieldByName(u"kc_cbj").asFloat(), this);
        if (modi.exec() != QDialog::Accepted)
            return;
    }
    try {
        list_.requery();   // the edited row keeps its place and shows the new cost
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
    if (!list_.active() || list_.isEmpty())
        return;
    const printing::ListHeading heading{QStringLiteral("操作员：[aName]"), {{QStringLiteral("aName"), state_.curOperatorName}}};
    try {
        printing::previewLineList(dm_, state_, QStringLiteral("商品均价信息"), listColumns(), list_, this, heading);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void TF_Spjjxg::done(int r)
{
    list_.close();
    QDialog::done(r);
}

}  // namespace stock
