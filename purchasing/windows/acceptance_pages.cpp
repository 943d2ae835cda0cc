#include "purchasing/windows/acceptance_pages.h"

#include "common/approval_hooks.h"
#include "common/combo_sql.h"
#include "common/number_format.h"
#include "common/printing/document_print.h"
#include "common/rights.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "purchasing/windows/acceptance_window.h"
#include "report/windows/printer_output.h"
#include "ui/combo_fill.h"
#include "ui/dialog_parts.h"
#include "ui/documents/line_grid.h"
#include "ui/grid_export.h"
#include "ui/list_page.h"
#include "ui/messages.h"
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

namespace purchasing {

using ui::ColumnFormat;
using ui::ColumnShow;
using ui::LineGridColumn;
using ui::qtyColumn;
using ui::textColumn;

namespace {

LineGridColumn col(const char* field, const char* caption)
{
    return textColumn(field, caption);
}

LineGridColumn qty(const char* field, const char* caption)
{
    return qtyColumn(field, caption);
}

LineGridColumn cost(const char* field, const char* caption, bool summed = false)
{
    return {QString::fromLatin1(field), QString::fromUtf8(caption), ColumnFormat::Amount, ColumnShow::Price,
            std::nullopt, summed};
}

void setUp(ui::LineGrid* g, const common::RunState& state)
{
    g->view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->applyVisibility(state.canSeeCostPrice, false, false, state.canSeeSalePrice);
    g->setFormats(common::amountEditFormat(state.amountDecimals, state.currencySymbol),
                  common::qtyColumnFormat(state.quantityDecimals), common::amountSummaryFormat(state.totalDecimals),
                  common::qtySummaryFormat(state.quantityDecimals));
}

bool hasRows(const db::Dataset& ds)
{
    return ds.active() && !ds.isEmpty() && ds.recNo() >= 0;
}

QSplitter* split(QWidget* parent, QWidget* upper, QWidget* lower)
{
    auto* s = new QSplitter(Qt::Vertical, parent);
    s->addWidget(upper);
    s->addWidget(lower);
    return s;
}

}  // namespace

QList<LineGridColumn> acceptanceLineColumns()
{
    return {col("g_sn", "商品编号"),  col("g_name", "商品名称"), col("dw_name", "单位"),     col("gg_name", "产品规格"),
            col("g_yjlx", "器械类型"), col("color_name", "注册证号"), qty("rk_sl", "入库数量"), col("t_ph", "生产批号"),
            col("t_scrq", "生产日期"), col("t_yxq", "有效期至"),  col("t_mjph", "灭菌批号"), col("j_sn", "进货单号"),
            col("t_jhrq", "交货日期"), col("t_zlzk", "外观质量"), col("t_ysjl", "验收结论"), col("t_ysr", "验收员"),
            col("t_ysrq", "验收日期"), col("t_ccbg", "出厂检验报告"), col("t_bz", "备注")};
}

// ---- 入库查询 ----------------------------------------------------------------------------------

AcceptanceQueryPage::AcceptanceQueryPage(db::TF_DataModule& dm, common::RunState& state, TF_Cgrk& window,
                                         QWidget* parent)
    : QWidget(parent),
      dm_(dm),
      state_(state),
      window_(window),
      documents_(dm.query(u"Q_Rkd")),
      documentLines_(dm.query(u"Q_Rksp2")),
      summary_(dm.query(u"Q_Rkhz")),
      goodsLines_(dm.query(u"Q_Rkhz2")),
      details_(dm.query(u"Q_Rklist"))
{
    setObjectName(QStringLiteral("cxTab3"));
    dates = new ui::DateRangeBar(this);
    comCk = new QComboBox(this);
    tkey = new ui::SearchEdit(this);
    tgoods = new ui::SearchEdit(this);
    goodsLabel = new QLabel(QStringLiteral("商品名称/编号/简码："), this);
    rDjb = new QRadioButton(QStringLiteral("单据表"), this);
    rHzb = new QRadioButton(QStringLiteral("汇总表"), this);
    rMxb = new QRadioButton(QStringLiteral("明细表"), this);
    rDjb->setChecked(true);
    QPushButton* find = ui::namedButton(this, "btnSearch3", QStringLiteral("查询(F2)"));
    QPushButton* view = ui::namedButton(this, "btnView3", QStringLiteral("查看单据"));
    QPushButton* exit = ui::namedButton(this, "btnExit3", QStringLiteral("退出"));
    QPushButton* print = ui::namedButton(this, "btnPrin3", QStringLiteral("打印"));
    QPushButton* exportButton = ui::namedButton(this, "btnExport3", QStringLiteral("导出"));
    btnUnChk = ui::namedButton(this, "btnUnChk", QStringLiteral("取消审核"));
    btnUnChkAll = ui::namedButton(this, "btnUnChkAll", QStringLiteral("全部取消"));
    btnRecord = ui::namedButton(this, "btnYsjl", QStringLiteral("验收记录"));

    const QList<LineGridColumn> lines = acceptanceLineColumns();
    documentsGrid = new ui::LineGrid(documents_,
                                     {col("ghs_name", "供货商名称"), col("gl_djh", "单据号"), col("rk_rq", "开单日期"),
                                      col("ck_name", "入库仓库"), qty("rk_zsl", "入库数量"), col("rk_checker", "审核人"),
                                      col("rk_chkrq", "审核时间"), col("u_name", "经办人"), col("a_name", "操作员"),
                                      col("rk_note", "备注")},
                                     this);
    documentLinesGrid = new ui::LineGrid(documentLines_, lines, this);
    summaryGrid = new ui::LineGrid(summary_,
                                   {col("g_sn", "商品编号"), col("g_name", "商品名称"), col("dw_name", "单位"),
                                    col("gg_name", "规格型号"), col("color_name", "注册证号"),
                                    {QStringLiteral("g_kc"), QStringLiteral("总库存数"), ColumnFormat::Qty},
                                    qty("jh_sl", "进货数量"), qty("rk_sl", "入库数量"), col("g_bz", "备注")},
                                   this);
    goodsLinesGrid = new ui::LineGrid(goodsLines_,
                                      {col("gl_djh", "单据号"), col("g_sn", "商品编号"), col("g_name", "商品名称"),
                                       col("dw_name", "单位"), col("gg_name", "规格名称"), col("color_name", "注册证号"),
                                       col("g_yjlx", "器械类型"), qty("jh_sl", "进货数量"), qty("rk_sl", "入库数量"),
                                       col("t_ph", "生产批号"), col("t_scrq", "生产日期"), col("t_yxq", "有效期至"),
                                       col("t_mjph", "灭菌批号"), col("a_name", "操作员"), col("j_sn", "进货单号"),
                                       col("t_jhrq", "交货日期")},
                                      this);
    detailsGrid = new ui::LineGrid(
        details_,
        {col("gl_djh", "单据号"),    col("rk_rq", "入库日期"),   col("g_sn", "商品编号"),    col("g_name", "商品名称"),
         col("dw_name", "单位"),     col("gg_name", "产品规格"), col("color_name", "注册证号"), col("g_yjlx", "器械类型"),
         qty("rk_sl", "入库数量"),   qty("jh_sl", "进货数量"),   col("j_sn", "进货单号"),    col("t_ph", "生产批号"),
         col("t_scrq", "生产日期"),  col("t_yxq", "有效期至"),   col("t_mjph", "灭菌批号"),  col("ghs_name", "供货商名称"),
         col("a_name", "操作员"),    col("rk_checker", "审核人"), col("rk_chkrq", "审核日期"), col("t_jhrq", "交货日期"),
         col("rk_note", "单据备注"), col("g_sccs", "产地"),      col("t_zlzk", "外观质量"),  col("t_ysjl", "验收结论"),
         col("t_ysr", "验收员"),     col("t_ysrq", "验收日期"),  col("t_ccbg", "出厂检验报告"), col("t_bz", "备注")},
        this);
    for (ui::LineGrid* g : {documentsGrid, documentLinesGrid, summaryGrid, goodsLinesGrid, detailsGrid})
        g->view->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto* views = new QStackedWidget(this);
    views->setObjectName(QStringLiteral("views"));
    views->addWidget(split(views, documentsGrid, documentLinesGrid));
    views->addWidget(split(views, summaryGrid, goodsLinesGrid));
    views->addWidget(detailsGrid);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("查询时间："), this));
    top->addWidget(dates);
    top->addWidget(new QLabel(QStringLiteral("收货仓库："), this));
    top->addWidget(comCk);
    top->addWidget(new QLabel(QStringLiteral("供货商/单据号："), this));
    top->addWidget(tkey, 1);
    top->addWidget(goodsLabel);
    top->addWidget(tgoods, 1);
    top->addWidget(find);
    auto* buttons = new QHBoxLayout;
    for (QRadioButton* r : {rDjb, rHzb, rMxb})
        buttons->addWidget(r);
    for (QPushButton* b : {view, print, exportButton, btnUnChk, btnUnChkAll, btnRecord, exit})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addLayout(buttons);
    v->addWidget(views, 1);

    connect(find, &QPushButton::clicked, this, &AcceptanceQueryPage::search);
    connect(dates, &ui::DateRangeBar::rangeChosen, this, &AcceptanceQueryPage::search);
    for (QRadioButton* r : {rDjb, rHzb, rMxb})
        connect(r, &QRadioButton::toggled, this, [this, r, views](bool on) {
            if (!on)
                return;
            views->setCurrentIndex(r == rDjb ? 0 : r == rHzb ? 1 : 2);
            showView();
            if (!entering_)
                search();
        });
    connect(&documents_, &db::Dataset::currentChanged, this, [this](int) { showLower(); });
    connect(&summary_, &db::Dataset::currentChanged, this, [this](int) { showLower(); });
    connect(view, &QPushButton::clicked, this, &AcceptanceQueryPage::viewDocument);
    for (ui::LineGrid* g : {documentsGrid, goodsLinesGrid, detailsGrid})
        connect(g->view, &QTableView::doubleClicked, this, [this] { viewDocument(); });
    connect(btnUnChk, &QPushButton::clicked, this, &AcceptanceQueryPage::cancelOne);
    connect(btnUnChkAll, &QPushButton::clicked, this, &AcceptanceQueryPage::cancelAll);
    connect(exportButton, &QPushButton::clicked, this, &AcceptanceQueryPage::exportView);
    connect(print, &QPushButton::clicked, this, &AcceptanceQueryPage::printView);
    connect(btnRecord, &QPushButton::clicked, this, &AcceptanceQueryPage::printRecord);
    connect(exit, &QPushButton::clicked, &window_, &QDialog::reject);
    showView();
}

void AcceptanceQueryPage::showView()
{
    const bool documents = rDjb->isChecked();
    goodsLabel->setVisible(!documents);
    tgoods->setVisible(!documents);
    btnRecord->setVisible(rMxb->isChecked());
}

void AcceptanceQueryPage::enter()
{
    entering_ = true;
    dates->openOn(dm_.clock().today());
    const bool bound = state_.operatorWarehouseBinding && state_.curRoleCode != QStringView(common::kAdminRole);
    if (bound)
        ui::fillCodeComboWhere(comCk, dm_, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                               QStringLiteral("id"), QStringLiteral("where ") + common::warehouseHasOperatorSql(), {},
                               {state_.curOperatorCode});
    else
        ui::fillCodeComboWhereFirst(comCk, dm_, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"),
                                    QStringLiteral("ck_sn"), QStringLiteral("id"), {}, QStringLiteral("所有仓库"));
    comCk->setCurrentIndex(comCk->count() > 0 ? 0 : -1);
    rDjb->setChecked(true);
    showView();
    const bool cancels = common::hasRight(dm_, state_, u"cggl", 12);
    btnUnChk->setEnabled(cancels);
    btnUnChkAll->setEnabled(cancels);
    for (ui::LineGrid* g : {documentsGrid, documentLinesGrid, summaryGrid, goodsLinesGrid, detailsGrid})
        setUp(g, state_);
    entering_ = false;
    search();
}

AcceptanceSearch AcceptanceQueryPage::currentSearch() const
{
    AcceptanceSearch s;
    s.view = rDjb->isChecked() ? AcceptanceView::Documents : rHzb->isChecked() ? AcceptanceView::Summary : AcceptanceView::Details;
    s.from = db::dateText(dates->from());
    s.to = db::dateText(dates->to());
    s.key = tkey->text();
    s.goodsKey = rDjb->isChecked() ? QString() : tgoods->text();
    s.warehouse = comCk->currentIndex() >= 0 ? ui::getComboCode(comCk, comCk->currentIndex()) : QString();
    return s;
}

db::Dataset& AcceptanceQueryPage::rows() const
{
    return rDjb->isChecked() ? documents_ : rHzb->isChecked() ? summary_ : details_;
}

ui::LineGrid& AcceptanceQueryPage::shownGrid() const
{
    return rDjb->isChecked() ? *documentsGrid : rHzb->isChecked() ? *summaryGrid : *detailsGrid;
}

void AcceptanceQueryPage::search()
{
    try {
        const auto [sql, params] = acceptanceQuery(state_, currentSearch());
        dm_.openQuery(rows(), sql, params);
        showLower();
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void AcceptanceQueryPage::showLower()
{
    try {
        if (rDjb->isChecked()) {
            if (hasRows(documents_)) {
                const auto [sql, params] = acceptanceLinesQuery(selectedNumber());
                dm_.openQuery(documentLines_, sql, params);
            } else {
                documentLines_.close();
            }
        } else if (rHzb->isChecked()) {
            if (hasRows(summary_)) {
                AcceptanceSearch s = currentSearch();
                s.goodsKey.clear();
                const auto [sql, params] = acceptedGoodsLinesQuery(state_, s, summary_.fieldByName(u"g_sn").asString());
                dm_.openQuery(goodsLines_, sql, params);
            } else {
                goodsLines_.close();
            }
        }
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

QString AcceptanceQueryPage::selectedNumber() const
{
    db::Dataset& ds = rDjb->isChecked() ? documents_ : rHzb->isChecked() ? goodsLines_ : details_;
    return hasRows(ds) ? ds.fieldByName(u"gl_djh").asString() : QString();
}

void AcceptanceQueryPage::viewDocument()
{
    const QString number = selectedNumber();
    if (!number.isEmpty() && window_.dialogs.view)
        window_.dialogs.view(number);
}

void AcceptanceQueryPage::cancelOne()
{
    if (!btnUnChk->isEnabled() || !hasRows(rows()))
        return;
    if (!rDjb->isChecked()) {
        ui::notice(QString::fromUtf16(kCancelOnlyInDocuments), this);
        return;
    }
    const QString number = selectedNumber();
    try {
        const QString allowed = common::canUnCheckDj(number);
        if (allowed != u"ok") {
            ui::notice(allowed, this);
            return;
        }
        const QString refusal = acceptanceCancelRefusal(dm_, state_, number);
        if (!refusal.isEmpty()) {
            ui::notice(refusal, this);
            return;
        }
        if (!ui::confirm(QString::fromUtf16(kCancelOneQuestion), this))
            return;
        cancelAcceptance(dm_, state_, number);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    search();
}

void AcceptanceQueryPage::cancelAll()
{
    if (!btnUnChkAll->isEnabled())
        return;
    if (!rDjb->isChecked()) {
        ui::notice(QString::fromUtf16(kCancelOnlyInDocuments), this);
        return;
    }
    if (!hasRows(documents_) || !ui::confirm(QString::fromUtf16(kCancelAllQuestion), this))
        return;
    QStringList numbers;
    for (int row = 0; row < documents_.recordCount(); ++row) {
        documents_.moveTo(row);
        numbers << documents_.fieldByName(u"gl_djh").asString();
    }
    int cancelled = 0;
    try {
        for (const QString& number : numbers) {
            if (common::canUnCheckDj(number) != u"ok" || !acceptanceCancelRefusal(dm_, state_, number).isEmpty())
                continue;
            if (cancelAcceptance(dm_, state_, number))
                ++cancelled;
        }
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    search();
    ui::notice(QStringLiteral("取消审核完成，共 ") + QString::number(numbers.size()) + QStringLiteral(" 个单据，\r\n\r\n取消审核 ")
                   + QString::number(cancelled)
                   + QStringLiteral(" 个单据，\r\n\r\n如果有未取消审核的单据，\r\n\r\n请单独取消审核！"),
               this);
}

void AcceptanceQueryPage::printView()
{
    db::Dataset& shown = rows();
    if (!hasRows(shown))
        return;
    const QString title = rDjb->isChecked()   ? QStringLiteral("入库单据清单")
                          : rHzb->isChecked() ? QStringLiteral("验收入库汇总表")
                                              : QStringLiteral("验收入库明细表");
    const printing::ListHeading heading{
        QStringLiteral("查询日期：[date1]至[date2]"),
        {{QStringLiteral("date1"), db::dateText(dates->from())}, {QStringLiteral("date2"), db::dateText(dates->to())}}};
    try {
        printing::previewLineList(dm_, state_, title, shownGrid().shownColumns(), shown, this, heading);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void AcceptanceQueryPage::exportView()
{
    if (!hasRows(rows()))
        return;
    try {
        ui::exportGrid(*shownGrid().view, *shownGrid().model, this);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void AcceptanceQueryPage::printRecord()
{
    if (!rMxb->isChecked() || !hasRows(details_))
        return;
    try {
        report::PreviewOutput preview(this);
        const common::PrintResult result = common::printTemplateFile(
            dm_, QStringLiteral("cgrkysjl.fr3"), QStringLiteral("cgrkysjl"), details_,
            {{QStringLiteral("date1"), db::dateText(dates->from())}, {QStringLiteral("date2"), db::dateText(dates->to())}},
            preview);
        if (!result.ok())
            ui::notice(result.message, this);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

// ---- 待入库单据查询 ----------------------------------------------------------------------------

AwaitingReceiptsPage::AwaitingReceiptsPage(db::TF_DataModule& dm, common::RunState& state, TF_Cgrk& window,
                                           QWidget* parent)
    : QWidget(parent),
      dm_(dm),
      state_(state),
      window_(window),
      receipts_(dm.query(u"Q_Jhd")),
      lines_(dm.query(u"Q_Jhsp2"))
{
    setObjectName(QStringLiteral("cxTab4"));
    dates = new ui::DateRangeBar(this);
    tkey = new ui::SearchEdit(this);
    QPushButton* find = ui::namedButton(this, "btnSearch4", QStringLiteral("查询(F2)"));
    btnWhole = ui::namedButton(this, "btnZdrk", QStringLiteral("整单入库"));
    btnCancel = ui::namedButton(this, "btnQxck", QStringLiteral("取消入库"));
    QPushButton* exportButton = ui::namedButton(this, "btnExport4", QStringLiteral("导出"));
    QPushButton* exit = ui::namedButton(this, "btnExit4", QStringLiteral("退出"));
    receiptsGrid = new ui::LineGrid(receipts_,
                                    {col("j_sn", "单据号"), col("j_jhrq", "开单日期"), cost("j_yfje", "应付金额"),
                                     cost("j_sfje", "实付金额"), col("ck_name", "仓库名称"), col("ghs_name", "供货商名称"),
                                     col("u_name", "经办人"), col("a_name", "操作员"), col("j_checker", "审核人"),
                                     col("j_chkrq", "审核日期"), col("j_note", "备注")},
                                    this);
    linesGrid = new ui::LineGrid(lines_,
                                 {col("j_sn", "单据号"), col("g_sn", "商品编号"), col("g_name", "商品名称"),
                                  col("dw_name", "单位"), col("gg_name", "规格型号"), col("color_name", "注册证号"),
                                  qty("jh_rksl", "入库数量"), qty("jh_sl", "进货数量"), qty("dsl", "待入库数量"),
                                  cost("jh_dj", "单价"), cost("jh_zje", "总金额", true)},
                                 this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("开单日期："), this));
    top->addWidget(dates);
    top->addWidget(new QLabel(QStringLiteral("按供货商/单据号/单据备注查询："), this));
    top->addWidget(tkey, 1);
    top->addWidget(find);
    for (QPushButton* b : {btnWhole, btnCancel, exportButton, exit})
        top->addWidget(b);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(split(this, receiptsGrid, linesGrid), 1);
    connect(find, &QPushButton::clicked, this, &AwaitingReceiptsPage::search);
    connect(dates, &ui::DateRangeBar::rangeChosen, this, &AwaitingReceiptsPage::search);
    connect(&receipts_, &db::Dataset::currentChanged, this, [this](int) { showLines(); });
    connect(btnWhole, &QPushButton::clicked, this, &AwaitingReceiptsPage::takeWhole);
    connect(btnCancel, &QPushButton::clicked, this, &AwaitingReceiptsPage::cancelRest);
    connect(exportButton, &QPushButton::clicked, this, &AwaitingReceiptsPage::exportList);
    connect(exit, &QPushButton::clicked, &window_, &QDialog::reject);
}

void AwaitingReceiptsPage::enter()
{
    dates->openOn(dm_.clock().today());
    for (ui::LineGrid* g : {receiptsGrid, linesGrid})
        setUp(g, state_);
    search();
}

void AwaitingReceiptsPage::search()
{
    try {
        const auto [sql, params] =
            awaitingReceiptsQuery(state_, {db::dateText(dates->from()), db::dateText(dates->to()), tkey->text()});
        dm_.openQuery(receipts_, sql, params);
        showLines();
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void AwaitingReceiptsPage::showLines()
{
    try {
        if (!hasRows(receipts_)) {
            lines_.close();
            return;
        }
        const auto [sql, params] = openReceiptLinesQuery(selectedReceipt());
        dm_.openQuery(lines_, sql, params);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

QString AwaitingReceiptsPage::selectedReceipt() const
{
    return hasRows(receipts_) ? receipts_.fieldByName(u"j_sn").asString() : QString();
}

void AwaitingReceiptsPage::takeWhole()
{
    const QString receipt = selectedReceipt();
    if (!receipt.isEmpty())
        window_.takeWholeReceipt(receipt);
}

void AwaitingReceiptsPage::cancelRest()
{
    const QString receipt = selectedReceipt();
    if (receipt.isEmpty() || !ui::confirm(QString::fromUtf16(kCancelRestQuestion), this))
        return;
    try {
        cancelReceiptRest(dm_, state_, receipt);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    search();
}

void AwaitingReceiptsPage::exportList()
{
    if (!hasRows(receipts_))
        return;
    try {
        ui::exportGrid(*receiptsGrid->view, *receiptsGrid->model, this);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

}  // namespace purchasing
