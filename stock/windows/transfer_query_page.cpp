#include "stock/windows/transfer_query_page.h"

#include "common/combo_sql.h"
#include "common/number_format.h"
#include "common/rights.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "posting/uncheck.h"
#include "report/windows/printer_output.h"
#include "stock/texts.h"
#include "stock/windows/window_parts.h"
#include "stock/windows/stock_query_dialogs.h"
#include "ui/combo_fill.h"
#include "ui/dialog_parts.h"
#include "ui/documents/line_grid.h"
#include "ui/grid_export.h"
#include "ui/key_preview.h"
#include "ui/messages.h"
#include "ui/printing/document_print_window.h"
#include "ui/printing/list_print.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace stock {

using ui::ColumnFormat;
using ui::ColumnShow;
using ui::LineGridColumn;

// ---- the advanced filter ---------------------------------------------------------------------

TF_Kcdb_Cx::TF_Kcdb_Cx(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : QDialog(parent), comCkOut(new QComboBox(this)), comCkIn(new QComboBox(this)), comUser(new QComboBox(this))
{
    setObjectName(QStringLiteral("TF_Kcdb_Cx"));
    setWindowTitle(QStringLiteral("库存调拨高级查询"));
    for (QComboBox* c : {comCkOut, comCkIn}) {
        fillStockWarehouses(c, dm, state, true, false);
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
    }
    ui::fillStaffCombo(comUser, dm, state, QStringLiteral("u_kc"), QStringLiteral("所有经办人"));
    comUser->setCurrentIndex(comUser->count() > 0 ? 0 : -1);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("调出仓库："), comCkOut);
    form->addRow(QStringLiteral("调入仓库："), comCkIn);
    form->addRow(QStringLiteral("经 办 人："), comUser);
    QPushButton* ok = ui::namedButton(this, "btnOk", QStringLiteral("确定(F5)"));
    QPushButton* exit = ui::namedButton(this, "btnExit", QStringLiteral("退出(Esc)"));
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addLayout(ui::dialogButtonRow({ok, exit}));
    connect(ok, &QPushButton::clicked, this, [this, &state] {
        state.args.searchFlag = QStringLiteral("1");
        accept();
    });
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    new ui::KeyPreview(this, [this, ok](QKeyEvent& key) { return ui::mainKeyOrEscape(*this, key, [ok] { ok->click(); }); });
}

QString TF_Kcdb_Cx::outWarehouse() const
{
    return codeOrAll(comCkOut);
}

QString TF_Kcdb_Cx::inWarehouse() const
{
    return codeOrAll(comCkIn);
}

QString TF_Kcdb_Cx::staff() const
{
    return codeOrAll(comUser);
}

// ---- the page --------------------------------------------------------------------------------

TransferQueryPage::TransferQueryPage(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : ui::ListPage(parent),
      dm_(dm),
      state_(state),
      documents_(dm.query(u"Q_Dbdjb")),
      documentLines_(dm.query(u"Q_Dbdjb1")),
      summary_(dm.query(u"Q_Dbhzb")),
      goodsLines_(dm.query(u"Q_Dbhzb1")),
      details_(dm.query(u"Q_Dbmxb"))
{
    setObjectName(QStringLiteral("cxTab3"));
    searchLabel()->setText(QStringLiteral("查询日期："));
    searchEdit()->hide();
    searchButton()->setObjectName(QStringLiteral("btnSearch3"));
    searchButton()->setText(QStringLiteral("查询(F2)"));
    dateRange()->show();
    searchRow()->removeWidget(dateRange());
    searchRow()->insertWidget(1, dateRange());
    rDjb = new QRadioButton(QStringLiteral("单据表"), this);
    rHzb = new QRadioButton(QStringLiteral("汇总表"), this);
    rMxb = new QRadioButton(QStringLiteral("明细表"), this);
    rDjb->setChecked(true);
    for (QRadioButton* r : {rDjb, rHzb, rMxb})
        searchRow()->addWidget(r);
    QPushButton* advanced = addButton(QStringLiteral("btnGjcx"), QStringLiteral("高级查询"));
    QPushButton* view = addButton(QStringLiteral("btnView3"), QStringLiteral("查看单据"));
    btnUnChk = addButton(QStringLiteral("btn_UnChk"), QStringLiteral("取消审核"));
    QPushButton* exportButton = addButton(QStringLiteral("btnExport3"), QStringLiteral("导出"));
    btnPrint = addButton(QStringLiteral("btnPrin3"), QStringLiteral("打印"));
    QPushButton* exit = addButton(QStringLiteral("btnExit3"), QStringLiteral("退出"));

    const QList<LineGridColumn> lines = {
        textColumn("g_sn", "商品编号"),  textColumn("g_name", "商品名称"), textColumn("dw_name", "单位"),    textColumn("gg_name", "规格型号"),
        textColumn("color_name", "注册证号"), costColumn("db_dj", "单价"), costColumn("db_sj", "售价"), qtyColumn("db_sl", "数量"),
        costColumn("db_zje", "总金额", true), textColumn("t_ph", "产品批号"), textColumn("t_scrq", "生产日期"), textColumn("t_yxq", "有效期至"),
        textColumn("t_mjph", "灭菌批号")};
    const QList<LineGridColumn> header = {textColumn("gl_djh", "单据号"), textColumn("db_dbrq", "调拨日期"), textColumn("dcck", "调出仓库"),
                                          textColumn("drck", "调入仓库"), textColumn("u_name", "经办人"),   textColumn("db_note", "备注"),
                                          textColumn("a_name", "操作员"), textColumn("db_checker", "审核人"), textColumn("db_chkrq", "审核日期")};
    documentsGrid = new ui::LineGrid(documents_, header, this);
    documentLinesGrid = new ui::LineGrid(documentLines_, lines, this);
    summaryGrid = new ui::LineGrid(summary_,
                                   {textColumn("g_sn", "商品编号"), textColumn("g_name", "商品名称"), textColumn("dw_name", "单位"),
                                    textColumn("gg_name", "规格型号"), textColumn("color_name", "注册证号"), qtyColumn("db_sl", "调拨数量"),
                                    costColumn("db_zje", "总金额", true), textColumn("g_sccs", "生产厂商"), textColumn("g_bz", "备注")},
                                   this);
    QList<LineGridColumn> dated = {textColumn("gl_djh", "单据号"), textColumn("db_dbrq", "调拨日期"), textColumn("dcck", "调出仓库"),
                                   textColumn("drck", "调入仓库"), textColumn("u_name", "经办人")};
    dated += lines;
    goodsLinesGrid = new ui::LineGrid(goodsLines_, dated, this);
    detailsGrid = new ui::LineGrid(details_, dated, this);
    for (ui::LineGrid* g : {documentsGrid, documentLinesGrid, summaryGrid, goodsLinesGrid, detailsGrid})
        g->view->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto* views = new QStackedWidget(this);
    for (const auto& [upper, lower] : {std::pair{documentsGrid, documentLinesGrid}, std::pair{summaryGrid, goodsLinesGrid}}) {
        auto* split = new QSplitter(Qt::Vertical, views);
        split->addWidget(upper);
        split->addWidget(lower);
        views->addWidget(split);
    }
    views->addWidget(detailsGrid);
    setBody(views);

    connect(searchButton(), &QPushButton::clicked, this, &TransferQueryPage::search);
    connect(dateRange(), &ui::DateRangeBar::rangeChosen, this, &TransferQueryPage::search);
    for (QRadioButton* r : {rDjb, rHzb, rMxb})
        connect(r, &QRadioButton::toggled, this, [this, r, views](bool on) {
            if (!on)
                return;
            views->setCurrentIndex(r == rDjb ? 0 : r == rHzb ? 1 : 2);
            out_.clear();
            in_.clear();
            staff_.clear();
            if (!entering_)
                search();
        });
    connect(&documents_, &db::Dataset::currentChanged, this, [this](int) { showLower(); });
    connect(&summary_, &db::Dataset::currentChanged, this, [this](int) { showLower(); });
    connect(advanced, &QPushButton::clicked, this, &TransferQueryPage::advancedSearch);
    connect(view, &QPushButton::clicked, this, &TransferQueryPage::viewDocument);
    for (ui::LineGrid* g : {documentsGrid, goodsLinesGrid, detailsGrid})
        connect(g->view, &QTableView::doubleClicked, this, [this] { viewDocument(); });
    connect(btnUnChk, &QPushButton::clicked, this, &TransferQueryPage::cancelApproval);
    connect(exportButton, &QPushButton::clicked, this, &TransferQueryPage::exportView);
    connect(btnPrint, &QPushButton::clicked, this, &TransferQueryPage::printView);
    connect(exit, &QPushButton::clicked, this, [this] { window()->close(); });
}

void TransferQueryPage::enter()
{
    entering_ = true;
    dateRange()->openOn(dm_.clock().today());
    rDjb->setChecked(true);
    out_.clear();
    in_.clear();
    staff_.clear();
    btnUnChk->setEnabled(common::hasRight(dm_, state_, u"kcgl", 12));
    btnPrint->setVisible(state_.canSeeCostPrice);
    const bool salePrices = state_.transferPriceMode == 1;
    for (ui::LineGrid* g : {documentsGrid, documentLinesGrid, summaryGrid, goodsLinesGrid, detailsGrid}) {
        g->applyVisibility(state_.canSeeCostPrice, false, false, state_.canSeeSalePrice);
        g->setFormats(common::amountEditFormat(state_.amountDecimals, state_.currencySymbol),
                      common::qtyColumnFormat(state_.quantityDecimals), common::amountSummaryFormat(state_.totalDecimals),
                      common::qtySummaryFormat(state_.quantityDecimals));
        if (const int price = g->model->columnOf(QStringLiteral("db_dj")); price >= 0)
            g->view->setColumnHidden(price, salePrices || !state_.canSeeCostPrice);
        if (const int sale = g->model->columnOf(QStringLiteral("db_sj")); sale >= 0)
            g->view->setColumnHidden(sale, !salePrices);
    }
    entering_ = false;
    search();
}

TransferSearch TransferQueryPage::currentSearch() const
{
    TransferSearch s;
    s.view = rDjb->isChecked() ? TransferView::Documents : rHzb->isChecked() ? TransferView::Summary : TransferView::Details;
    s.from = db::dateText(dateRange()->from());
    s.to = db::dateText(dateRange()->to());
    s.outWarehouse = out_;
    s.inWarehouse = in_;
    s.staff = staff_;
    return s;
}

db::Dataset& TransferQueryPage::rows() const
{
    return rDjb->isChecked() ? documents_ : rHzb->isChecked() ? summary_ : details_;
}

ui::LineGrid& TransferQueryPage::shownGrid() const
{
    return rDjb->isChecked() ? *documentsGrid : rHzb->isChecked() ? *summaryGrid : *detailsGrid;
}

void TransferQueryPage::search()
{
    try {
        const auto [sql, params] = transferQuery(state_, currentSearch());
        dm_.openQuery(rows(), sql, params);
        showLower();
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void TransferQueryPage::showLower()
{
    try {
        if (rDjb->isChecked()) {
            if (documents_.active() && !documents_.isEmpty() && documents_.recNo() >= 0)
                dm_.openQuery(documentLines_, transferKind().documentLinesSql, {selectedNumber()});
            else
                documentLines_.close();
        } else if (rHzb->isChecked()) {
            if (summary_.active() && !summary_.isEmpty() && summary_.recNo() >= 0) {
                const auto [sql, params] =
                    transferGoodsLinesQuery(state_, currentSearch(), summary_.fieldByName(u"g_sn").asString());
                dm_.openQuery(goodsLines_, sql, params);
            } else {
                goodsLines_.close();
            }
        }
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void TransferQueryPage::advancedSearch()
{
    state_.args.searchFlag.clear();
    TF_Kcdb_Cx dialog(dm_, state_, this);
    if (dialog.exec() != QDialog::Accepted || state_.args.searchFlag != u"1")
        return;
    state_.args.searchFlag.clear();
    out_ = dialog.outWarehouse();
    in_ = dialog.inWarehouse();
    staff_ = dialog.staff();
    search();
}

QString TransferQueryPage::selectedNumber() const
{
    db::Dataset& ds = rDjb->isChecked() ? documents_ : rHzb->isChecked() ? goodsLines_ : details_;
    if (!ds.active() || ds.isEmpty() || ds.recNo() < 0)
        return {};
    return ds.fieldByName(u"gl_djh").asString();
}

void TransferQueryPage::viewDocument()
{
    const QString number = selectedNumber();
    if (number.isEmpty())
        return;
    report::PreviewOutput preview(this);
    printing::printStoredDocument(dm_, state_, number, QString::fromLatin1(common::documents::kDB.printKey), preview, this);
}

void TransferQueryPage::cancelApproval()
{
    if (!btnUnChk->isEnabled())
        return;
    if (!rDjb->isChecked()) {
        ui::notice(QString::fromUtf16(texts::kDetailViewOnly), this);
        return;
    }
    const QString number = selectedNumber();
    if (number.isEmpty())
        return;
    MessagePrompts prompts(this);
    try {
        state_.args.unpostResult.clear();
        if (posting::unCheckTransfer(dm_, state_, prompts, number) == posting::UnpostResult::Ok)
            search();
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void TransferQueryPage::printView()
{
    db::Dataset& shown = rows();
    if (!state_.canSeeCostPrice || !shown.active() || shown.isEmpty())
        return;
    const QString title = QStringLiteral("库存调拨")
                          + (rDjb->isChecked()   ? QStringLiteral("单据表")
                             : rHzb->isChecked() ? QStringLiteral("汇总表")
                                                 : QStringLiteral("明细表"));
    const printing::ListHeading heading{QStringLiteral("查询日期：[date1]至[date2]"),
                                        {{QStringLiteral("date1"), db::dateText(dateRange()->from())},
                                         {QStringLiteral("date2"), db::dateText(dateRange()->to())},
                                         {QStringLiteral("bTitle"), title}}};
    try {
        printing::previewLineList(dm_, state_, title, shownGrid().shownColumns(), shown, this, heading);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void TransferQueryPage::exportView()
{
    db::Dataset& shown = rows();
    if (!shown.active() || shown.isEmpty())
        return;
    try {
        ui::exportGrid(*shownGrid().view, *shownGrid().model, this);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

}  // namespace stock
