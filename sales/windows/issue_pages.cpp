#include "sales/windows/issue_pages.h"

#include "common/combo_sql.h"
#include "common/number_format.h"
#include "common/printing/document_print.h"
#include "common/rights.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "report/windows/printer_output.h"
#include "sales/texts.h"
#include "ui/combo_fill.h"
#include "ui/dialog_parts.h"
#include "ui/grid_export.h"
#include "ui/list_page.h"
#include "ui/messages.h"
#include "ui/printing/document_print_window.h"
#include "ui/printing/list_print.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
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

LineGridColumn col(const char* field, const char* caption)
{
    return {QString::fromLatin1(field), QString::fromUtf8(caption)};
}

LineGridColumn qty(const char* field, const char* caption)
{
    return {QString::fromLatin1(field), QString::fromUtf8(caption), ColumnFormat::Qty, ColumnShow::Always, std::nullopt,
            true};
}

LineGridColumn money(const char* field, const char* caption, bool summed)
{
    return {QString::fromLatin1(field), QString::fromUtf8(caption), ColumnFormat::Amount, ColumnShow::SalePrice,
            std::nullopt, summed};
}

void formatGrids(const common::RunState& state, std::initializer_list<ui::LineGrid*> grids)
{
    for (ui::LineGrid* g : grids) {
        g->view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->applyVisibility(state.canSeeCostPrice, false, false, state.canSeeSalePrice);
        g->setFormats(common::amountEditFormat(state.amountDecimals, state.currencySymbol),
                      common::qtyColumnFormat(state.quantityDecimals), common::amountSummaryFormat(state.totalDecimals),
                      common::qtySummaryFormat(state.quantityDecimals));
    }
}

bool hasRows(const db::Dataset& ds)
{
    return ds.active() && !ds.isEmpty();
}

QString current(db::Dataset& ds, QStringView field)
{
    if (!hasRows(ds) || ds.recNo() < 0)
        return {};
    return ds.fieldByName(field).asString();
}

void exportGrid(ui::LineGrid& grid, const db::Dataset& rows, QWidget* parent)
{
    if (!hasRows(rows))
        return;
    try {
        ui::exportGrid(*grid.view, *grid.model, parent);
    } catch (const std::exception& e) {
        ui::showError(e, parent);
    }
}

}  // namespace

// ---- "出库查询" ----------------------------------------------------------------------------------

IssueQueryPage::IssueQueryPage(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : QWidget(parent),
      dm_(dm),
      state_(state),
      documents_(dm.query(u"Q_Rkd")),
      documentLines_(dm.query(u"Q_Rksp2")),
      summary_(dm.query(u"Q_Rkhz")),
      goodsLines_(dm.query(u"Q_Rkhz2")),
      details_(dm.query(u"Q_Rklist"))
{
    setObjectName(QStringLiteral("cxTab3"));
    dates = new ui::DateRangeBar(this);
    comCk3 = new QComboBox(this);
    comCk3->setObjectName(QStringLiteral("comCk3"));
    tKey = new ui::SearchEdit(this);
    tKey3 = new ui::SearchEdit(this);
    goodsLabel = new QLabel(QStringLiteral("商品名称/编号/简码："), this);
    rDjb = new QRadioButton(QStringLiteral("单据表"), this);
    rHzb = new QRadioButton(QStringLiteral("汇总表"), this);
    rMxb = new QRadioButton(QStringLiteral("明细表"), this);
    rDjb->setChecked(true);
    QPushButton* find = ui::namedButton(this, "btnSearch3", QStringLiteral("查询(F2)"));
    QPushButton* view = ui::namedButton(this, "btn_Chakan3", QStringLiteral("查看单据"));
    QPushButton* print = ui::namedButton(this, "btn_Prin3", QStringLiteral("打印"));
    QPushButton* exportButton = ui::namedButton(this, "btn_Export3", QStringLiteral("导出"));
    btnUnChk = ui::namedButton(this, "btn_UnChk", QStringLiteral("取消审核"));
    btnUnChkAll = ui::namedButton(this, "btn_UnChkAll", QStringLiteral("全部取消"));
    btnYsjl = ui::namedButton(this, "btnYsjl", QStringLiteral("验收记录"));
    QPushButton* exit = ui::namedButton(this, "btn_Exit3", QStringLiteral("退出"));
    lowerLabel = new QLabel(this);

    QList<LineGridColumn> documentLines = issueLineColumns();
    for (LineGridColumn& c : documentLines)
        if (c.field == u"gg_name")
            c.caption = QStringLiteral("产品规格");
    documentsGrid = new ui::LineGrid(documents_,
                                     {col("gl_djh", "单据号"), col("ck_rq", "开单日期"), col("ck_name", "出库仓库"),
                                      qty("ck_zsl", "出库数量"), col("kh_name", "客户名称"), col("ck_checker", "审核人"),
                                      col("ck_chkrq", "审核时间"), col("u_name", "经办人"), col("a_name", "操作员"),
                                      col("ck_note", "备注")},
                                     this);
    documentLinesGrid = new ui::LineGrid(documentLines_, documentLines, this);
    summaryGrid = new ui::LineGrid(summary_,
                                   {col("g_sn", "商品编号"), col("g_name", "商品名称"), col("dw_name", "单位"),
                                    col("gg_name", "规格型号"), col("color_name", "注册证号"), qty("g_kc", "总库存数"),
                                    qty("cksl", "出库数量"), qty("lssl", "销售数量"), col("g_bz", "备注")},
                                   this);
    goodsLinesGrid = new ui::LineGrid(goodsLines_,
                                      {col("gl_djh", "单据号"), col("g_sn", "商品编号"), col("g_name", "商品名称"),
                                       col("dw_name", "单位"), col("gg_name", "规格名称"), col("color_name", "注册证号"),
                                       qty("ck_sl", "出库数量"), qty("ls_sl", "销售数量"), col("t_ph", "生产批号"),
                                       col("t_scrq", "生产日期"), col("t_yxq", "有效期至"), col("t_mjph", "灭菌批号"),
                                       col("gl_djh2", "销售单号"), col("t_jhrq", "交货日期")},
                                      this);
    detailsGrid = new ui::LineGrid(details_,
                                   {col("gl_djh", "单据号"),     col("ck_rq", "开单日期"),    col("g_sn", "商品编号"),
                                    col("g_name", "商品名称"),   col("dw_name", "单位"),      col("gg_name", "规格型号"),
                                    col("color_name", "注册证号"), qty("ck_sl", "出库数量"),  qty("ls_sl", "销售数量"),
                                    col("gl_djh2", "销售单号"),  col("t_ph", "生产批号"),     col("t_scrq", "生产日期"),
                                    col("t_yxq", "有效期至"),    col("t_mjph", "灭菌批号"),   col("kh_name", "客户名称"),
                                    col("h_name", "操作员"),     col("ck_checker", "审核人"), col("ck_chkrq", "审核日期"),
                                    col("t_jhrq", "交货日期"),   col("ck_note", "单据备注"),  col("g_sccs", "产地"),
                                    col("t_zlzk", "外观质量"),   col("t_ysjl", "验收结论"),   col("t_ysr", "复核员"),
                                    col("t_ysrq", "验收日期"),   col("t_ccbg", "出厂检验报告"), col("t_bz", "备注")},
                                   this);

    auto* views = new QStackedWidget(this);
    for (const auto& [upper, lower] : {std::pair{documentsGrid, documentLinesGrid}, std::pair{summaryGrid, goodsLinesGrid}}) {
        auto* split = new QSplitter(Qt::Vertical, views);
        split->addWidget(upper);
        split->addWidget(lower);
        views->addWidget(split);
    }
    views->addWidget(detailsGrid);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("查询时间："), this));
    top->addWidget(dates);
    top->addWidget(new QLabel(QStringLiteral("出货仓库："), this));
    top->addWidget(comCk3);
    top->addWidget(new QLabel(QStringLiteral("客户/单据号："), this));
    top->addWidget(tKey, 1);
    for (QRadioButton* r : {rDjb, rHzb, rMxb})
        top->addWidget(r);
    top->addWidget(find);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(goodsLabel);
    buttons->addWidget(tKey3, 1);
    for (QPushButton* b : {view, print, exportButton, btnUnChk, btnUnChkAll, btnYsjl, exit})
        buttons->addWidget(b);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addLayout(buttons);
    v->addWidget(lowerLabel);
    v->addWidget(views, 1);

    connect(find, &QPushButton::clicked, this, &IssueQueryPage::search);
    connect(dates, &ui::DateRangeBar::rangeChosen, this, &IssueQueryPage::search);
    for (QRadioButton* r : {rDjb, rHzb, rMxb})
        connect(r, &QRadioButton::toggled, this, [this, r, views](bool on) {
            if (!on)
                return;
            views->setCurrentIndex(r == rDjb ? 0 : r == rHzb ? 1 : 2);
            goodsLabel->setVisible(r != rDjb);
            tKey3->setVisible(r != rDjb);
            btnYsjl->setVisible(r == rMxb);
            if (!entering_)
                search();
        });
    connect(&documents_, &db::Dataset::currentChanged, this, [this](int) { showLower(); });
    connect(&summary_, &db::Dataset::currentChanged, this, [this](int) { showLower(); });
    connect(view, &QPushButton::clicked, this, &IssueQueryPage::viewDocument);
    for (ui::LineGrid* g : {documentsGrid, goodsLinesGrid, detailsGrid})
        connect(g->view, &QTableView::doubleClicked, this, [this] { viewDocument(); });
    connect(btnUnChk, &QPushButton::clicked, this, &IssueQueryPage::cancelApproval);
    connect(btnUnChkAll, &QPushButton::clicked, this, &IssueQueryPage::cancelAll);
    connect(print, &QPushButton::clicked, this, &IssueQueryPage::printView);
    connect(btnYsjl, &QPushButton::clicked, this, &IssueQueryPage::printCheckRecord);
    connect(exportButton, &QPushButton::clicked, this, &IssueQueryPage::exportView);
    connect(exit, &QPushButton::clicked, this, [this] { window()->close(); });
}

void IssueQueryPage::enter()
{
    entering_ = true;
    dates->openOn(dm_.clock().today());
    const bool boundOperator = state_.operatorWarehouseBinding && state_.curRoleCode != QStringView(common::kAdminRole);
    if (boundOperator)
        ui::fillCodeComboWhere(comCk3, dm_, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                               QStringLiteral("id"), QStringLiteral("where ") + common::warehouseHasOperatorSql(), {},
                               {state_.curOperatorCode});
    else
        ui::fillCodeCombo(comCk3, dm_, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                          QStringLiteral("id"), QStringLiteral("所有仓库"));
    comCk3->setCurrentIndex(comCk3->count() > 0 ? 0 : -1);
    rDjb->setChecked(true);
    goodsLabel->hide();
    tKey3->hide();
    btnYsjl->hide();
    btnUnChk->setEnabled(common::hasRight(dm_, state_, u"xsgl", 13));
    btnUnChkAll->setEnabled(btnUnChk->isEnabled());
    formatGrids(state_, {documentsGrid, documentLinesGrid, summaryGrid, goodsLinesGrid, detailsGrid});
    entering_ = false;
    search();
}

IssueSearch IssueQueryPage::currentSearch() const
{
    IssueSearch s;
    s.view = rDjb->isChecked() ? IssueView::Documents : rHzb->isChecked() ? IssueView::Summary : IssueView::Details;
    s.from = db::dateText(dates->from());
    s.to = db::dateText(dates->to());
    const QString code = comCk3->currentIndex() >= 0 ? ui::getComboCode(comCk3, comCk3->currentIndex()) : QString();
    s.warehouse = code == QStringView(common::kAllItemCode) ? QString() : code;
    s.key = tKey->text();
    s.goodsKey = tKey3->text();
    return s;
}

db::Dataset& IssueQueryPage::rows() const
{
    return rDjb->isChecked() ? documents_ : rHzb->isChecked() ? summary_ : details_;
}

ui::LineGrid& IssueQueryPage::shownGrid() const
{
    return rDjb->isChecked() ? *documentsGrid : rHzb->isChecked() ? *summaryGrid : *detailsGrid;
}

void IssueQueryPage::search()
{
    try {
        const auto [sql, params] = issueQuery(state_, currentSearch());
        dm_.openQuery(rows(), sql, params);
        showLower();
        shownGrid().view->setFocus();
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void IssueQueryPage::showLower()
{
    try {
        if (rDjb->isChecked()) {
            const QString number = current(documents_, u"gl_djh");
            lowerLabel->setText(number.isEmpty() ? QString()
                                                 : QStringLiteral("单据的详细信息：") + number + u' '
                                                       + documents_.fieldByName(u"ck_name").asString());
            if (number.isEmpty()) {
                documentLines_.close();
                return;
            }
            const auto [sql, params] = issueDocumentLinesQuery(number);
            dm_.openQuery(documentLines_, sql, params);
        } else if (rHzb->isChecked()) {
            const QString product = current(summary_, u"g_sn");
            lowerLabel->setText(product.isEmpty() ? QString()
                                                  : QStringLiteral("单据详细信息：") + summary_.fieldByName(u"g_name").asString());
            if (product.isEmpty()) {
                goodsLines_.close();
                return;
            }
            const auto [sql, params] = issueGoodsLinesQuery(state_, currentSearch(), product);
            dm_.openQuery(goodsLines_, sql, params);
        } else {
            lowerLabel->clear();
        }
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

QString IssueQueryPage::selectedNumber() const
{
    return current(rDjb->isChecked() ? documents_ : rHzb->isChecked() ? goodsLines_ : details_, u"gl_djh");
}

void IssueQueryPage::viewDocument()
{
    const QString number = selectedNumber();
    if (number.isEmpty())
        return;
    report::PreviewOutput preview(this);
    printing::printStoredDocument(dm_, state_, number, QStringLiteral("spck"), preview, this);
}

void IssueQueryPage::cancelApproval()
{
    if (!btnUnChk->isEnabled())
        return;
    if (!rDjb->isChecked()) {
        ui::notice(QString::fromUtf16(kCancelAllInDocumentsOnly), this);
        return;
    }
    const QString number = selectedNumber();
    if (number.isEmpty())
        return;
    try {
        if (const QString refusal = goodsIssueCancelRefusal(dm_, state_, number); !refusal.isEmpty()) {
            ui::notice(refusal, this);
            return;
        }
        if (!ui::confirm(QString::fromUtf16(kIssueCancelQuestion), this))
            return;
        if (const QString refusal = unCheckGoodsIssue(dm_, state_, number); !refusal.isEmpty())
            ui::notice(refusal, this);
        search();
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void IssueQueryPage::cancelAll()
{
    if (!btnUnChkAll->isEnabled())
        return;
    if (!rDjb->isChecked()) {
        ui::notice(QString::fromUtf16(kCancelAllInDocumentsOnly), this);
        return;
    }
    if (!hasRows(documents_) || !ui::confirm(QString::fromUtf16(kCancelAllQuestion), this))
        return;
    QStringList numbers;
    for (int row = 0; row < documents_.recordCount(); ++row)
        numbers << documents_.text(row, documents_.fieldIndex(u"gl_djh"));
    try {
        const CancelAllOutcome out = unCheckGoodsIssues(dm_, state_, numbers);
        search();
        ui::notice(out.summary(), this);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void IssueQueryPage::printView()
{
    db::Dataset& shown = rows();
    if (!hasRows(shown))
        return;
    const QString title = rDjb->isChecked()   ? QStringLiteral("出库单据清单")
                          : rHzb->isChecked() ? QStringLiteral("复核出库汇总表")
                                              : QStringLiteral("复核出库明细表");
    const printing::ListHeading heading{
        QStringLiteral("查询日期：[date1]至[date2]"),
        {{QStringLiteral("date1"), db::dateText(dates->from())}, {QStringLiteral("date2"), db::dateText(dates->to())}}};
    try {
        printing::previewLineList(dm_, state_, title, shownGrid().shownColumns(), shown, this, heading);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void IssueQueryPage::printCheckRecord()
{
    if (!rMxb->isChecked() || !hasRows(details_))
        return;
    try {
        report::PreviewOutput preview(this);
        const common::PrintResult result = common::printTemplateFile(
            dm_, QStringLiteral("spckysjl.fr3"), QStringLiteral("spckysjl"), details_,
            {{QStringLiteral("date1"), db::dateText(dates->from())}, {QStringLiteral("date2"), db::dateText(dates->to())},
             {QStringLiteral("comName"), state_.companyName}},
            preview);
        if (!result.ok())
            ui::notice(result.message, this);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void IssueQueryPage::exportView()
{
    exportGrid(shownGrid(), rows(), this);
}

// ---- "待出库单据查询" -----------------------------------------------------------------------------

OpenSalesPage::OpenSalesPage(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : QWidget(parent), dm_(dm), state_(state), sales_(dm.query(u"Q_Lsxsd")), lines_(dm.query(u"Q_Lsxssp2"))
{
    setObjectName(QStringLiteral("cxTab4"));
    dates = new ui::DateRangeBar(this);
    tKey4 = new ui::SearchEdit(this);
    QPushButton* find = ui::namedButton(this, "btnSearch4", QStringLiteral("查询(F2)"));
    btnZdrk4 = ui::namedButton(this, "btn_Zdrk4", QStringLiteral("整单出库"));
    btnQxck = ui::namedButton(this, "btn_Qxck", QStringLiteral("取消出库"));
    QPushButton* exportButton = ui::namedButton(this, "btn_Export4", QStringLiteral("导出"));
    QPushButton* exit = ui::namedButton(this, "btn_Exit4", QStringLiteral("退出"));
    ghsname4 = new QLabel(this);
    salesGrid = new ui::LineGrid(sales_,
                                 {col("gl_djh", "单据号"), col("ls_xsrq", "开单日期"), money("ls_yfje", "应收金额", true),
                                  money("ls_sfje", "实收金额", true), col("ck_name", "仓库名称"), col("kh_name", "客户商名称"),
                                  col("u_name", "经办人"), col("a_name", "操作员"), col("ls_checker", "审核人"),
                                  col("ls_chkrq", "审核日期"), col("ls_note", "备注")},
                                 this);
    linesGrid = new ui::LineGrid(lines_,
                                 {col("gl_djh", "单据号"), col("g_sn", "商品编号"), col("g_name", "商品名称"),
                                  col("dw_name", "单位"), col("gg_name", "规格型号"), col("color_name", "注册证号"),
                                  qty("ls_cksl", "出库数量"), qty("ls_sl", "销售数量"), qty("dsl", "待出库数量"),
                                  money("ls_taxdj", "单价", false), money("ls_zje", "总金额", true)},
                                 this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("开单日期："), this));
    top->addWidget(dates);
    top->addWidget(new QLabel(QStringLiteral("按客户/单据号/单据备注查询："), this));
    top->addWidget(tKey4, 1);
    for (QPushButton* b : {find, btnZdrk4, btnQxck, exportButton, exit})
        top->addWidget(b);
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(salesGrid);
    auto* lower = new QWidget(split);
    auto* lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QHBoxLayout;
    caption->addWidget(new QLabel(QStringLiteral("单据的详细信息："), lower));
    caption->addWidget(ghsname4, 1);
    lowerLayout->addLayout(caption);
    lowerLayout->addWidget(linesGrid, 1);
    split->addWidget(lower);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(split, 1);

    connect(find, &QPushButton::clicked, this, &OpenSalesPage::search);
    connect(dates, &ui::DateRangeBar::rangeChosen, this, &OpenSalesPage::search);
    connect(&sales_, &db::Dataset::currentChanged, this, [this](int) { showLines(); });
    connect(btnZdrk4, &QPushButton::clicked, this, &OpenSalesPage::issueWhole);
    connect(btnQxck, &QPushButton::clicked, this, &OpenSalesPage::cancelRest);
    connect(exportButton, &QPushButton::clicked, this, &OpenSalesPage::exportList);
    connect(exit, &QPushButton::clicked, this, [this] { window()->close(); });
}

void OpenSalesPage::enter()
{
    dates->openOn(dm_.clock().today());
    formatGrids(state_, {salesGrid, linesGrid});
    search();
}

void OpenSalesPage::search()
{
    try {
        const auto [sql, params] =
            openSalesQuery(state_, {db::dateText(dates->from()), db::dateText(dates->to()), tKey4->text()});
        dm_.openQuery(sales_, sql, params);
        showLines();
        salesGrid->view->setFocus();
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

QString OpenSalesPage::selectedSale() const
{
    return current(sales_, u"gl_djh");
}

void OpenSalesPage::showLines()
{
    try {
        const QString number = selectedSale();
        ghsname4->setText(number.isEmpty() ? QString() : number + u' ' + sales_.fieldByName(u"kh_name").asString());
        if (number.isEmpty()) {
            lines_.close();
            return;
        }
        const auto [sql, params] = openSaleLinesQuery(number);
        dm_.openQuery(lines_, sql, params);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void OpenSalesPage::issueWhole()
{
    const QString number = selectedSale();
    if (number.isEmpty() || !wholeIssue)
        return;
    wholeIssue(number);
}

void OpenSalesPage::cancelRest()
{
    const QString number = selectedSale();
    if (number.isEmpty() || !ui::confirm(QString::fromUtf16(kCancelRestQuestion), this))
        return;
    try {
        const RestCancelOutcome out = cancelUnissuedRest(dm_, state_, number);
        if (!out.refusal.isEmpty())
            ui::notice(out.refusal, this);
        search();
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void OpenSalesPage::exportList()
{
    exportGrid(*salesGrid, sales_, this);
}

}  // namespace sales
