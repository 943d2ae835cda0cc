#include "stock/windows/loss_query_page.h"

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
#include "ui/list_page.h"
#include "ui/messages.h"
#include "ui/printing/document_print_window.h"
#include "ui/printing/list_print.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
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

TF_Bsby_Cx::TF_Bsby_Cx(db::TF_DataModule& dm, common::RunState& state, bool overflow, QWidget* parent)
    : QDialog(parent), comCk(new QComboBox(this)), comUser(new QComboBox(this)),
      chkPd(new QCheckBox(overflow ? QStringLiteral("只查询盘点报溢商品") : QStringLiteral("只查询盘点报损商品"), this))
{
    setObjectName(QStringLiteral("TF_Bsby_Cx"));
    setWindowTitle(overflow ? QStringLiteral("库存报溢查询") : QStringLiteral("库存报损查询"));
    fillStockWarehouses(comCk, dm, state, true, false);
    ui::fillStaffCombo(comUser, dm, state, QStringLiteral("u_kc"), QStringLiteral("所有经办人"));
    comUser->setCurrentIndex(comUser->count() > 0 ? 0 : -1);
    auto* form = new QFormLayout;
    form->addRow(overflow ? QStringLiteral("报溢仓库：") : QStringLiteral("报损仓库："), comCk);
    form->addRow(QStringLiteral("经办人："), comUser);
    form->addRow(QString(), chkPd);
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

QString TF_Bsby_Cx::warehouse() const
{
    return comboCodeOrAll(comCk);
}

QString TF_Bsby_Cx::staff() const
{
    return comboCodeOrAll(comUser);
}

// ---- the page --------------------------------------------------------------------------------

LossQueryPage::LossQueryPage(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : QWidget(parent),
      dm_(dm),
      state_(state),
      documents_(dm.query(u"Q_Bsby1")),
      documentLines_(dm.query(u"Q_BsbyList")),
      summary_(dm.query(u"Q_BsbyHzb")),
      goodsLines_(dm.query(u"Q_BsbyList2")),
      details_(dm.query(u"Q_BsbyList3"))
{
    setObjectName(QStringLiteral("cxTab3"));
    comType = new QComboBox(this);
    comType->addItems({QString::fromUtf16(texts::kLossCaption), QString::fromUtf16(texts::kOverflowCaption)});
    dates = new ui::DateRangeBar(this);
    tkey = new ui::SearchEdit(this);
    keyLabel = new QLabel(QStringLiteral("单号或单据备注："), this);
    rDjb = new QRadioButton(QStringLiteral("单据表"), this);
    rHzb = new QRadioButton(QStringLiteral("汇总表"), this);
    rMxb = new QRadioButton(QStringLiteral("明细表"), this);
    rDjb->setChecked(true);
    QPushButton* find = ui::namedButton(this, "btnSearch3", QStringLiteral("查询(F2)"));
    QPushButton* advanced = ui::namedButton(this, "btnGjcx", QStringLiteral("高级查询"));
    QPushButton* view = ui::namedButton(this, "btnView", QStringLiteral("查看单据"));
    btnUnChk = ui::namedButton(this, "btnUnChk", QStringLiteral("取消审核"));
    QPushButton* exportButton = ui::namedButton(this, "btnExport3", QStringLiteral("导出"));
    QPushButton* print = ui::namedButton(this, "btnPrin3", QStringLiteral("打印"));

    const QList<LineGridColumn> lineColumns = {
        textColumn("g_sn", "商品编号"), textColumn("g_name", "商品名称"), textColumn("gc_name", "商品类别"), costColumn("dj", "单价"),
        qtyColumn("sl", "数量"),       costColumn("zje", "总金额", true), textColumn("dw_name", "单位"),   textColumn("gg_name", "规格型号"),
        textColumn("dnote", "备注"),    textColumn("t_ph", "生产批号"),   textColumn("t_scrq", "生产日期"), textColumn("t_yxq", "有效期至"),
        textColumn("t_mjph", "灭菌批号")};
    documentsGrid = new ui::LineGrid(documents_,
                                     {textColumn("gl_djh", "单号"), textColumn("rq", "日期"), textColumn("dnote", "备注"), textColumn("a_name", "操作员"),
                                      textColumn("ck_name", "仓库"), textColumn("u_name", "经办人"), textColumn("checker", "审核人"),
                                      textColumn("chkrq", "审核日期")},
                                     this);
    documentLinesGrid = new ui::LineGrid(documentLines_, lineColumns, this);
    summaryGrid = new ui::LineGrid(summary_,
                                   {textColumn("g_sn", "商品编号"), textColumn("g_name", "商品名称"), qtyColumn("sl", "数量"), textColumn("dw_name", "单位"),
                                    textColumn("gg_name", "规格型号"), textColumn("color_name", "注册证号"), textColumn("g_sccs", "生产厂商"),
                                    textColumn("g_bz", "商品备注")},
                                   this);
    const QList<LineGridColumn> dated = {textColumn("rq", "日期"),       textColumn("gl_djh", "单号"),   qtyColumn("sl", "数量"),
                                         costColumn("dj", "单价"),      costColumn("zje", "金额", true), textColumn("dnote", "备注"),
                                         textColumn("h_name", "操作员"), textColumn("ck_name", "仓库"),  textColumn("u_name", "经办人"),
                                         textColumn("checker", "审核人"), textColumn("chkrq", "审核日期")};
    goodsLinesGrid = new ui::LineGrid(goodsLines_, dated, this);
    detailsGrid = new ui::LineGrid(details_,
                                   {textColumn("rq", "日期"),       textColumn("gl_djh", "单号"),     textColumn("h_name", "操作员"),
                                    textColumn("g_sn", "商品编号"), textColumn("g_name", "商品名称"), textColumn("gg_name", "规格型号"),
                                    qtyColumn("sl", "数量"),       textColumn("dnote", "备注"),      textColumn("ck_name", "仓库"),
                                    textColumn("u_name", "经办人"), textColumn("checker", "审核人"), textColumn("chkrq", "审核日期"),
                                    costColumn("dj", "单价"),      costColumn("zje", "金额", true)},
                                   this);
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

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("单据类型："), this));
    top->addWidget(comType);
    top->addWidget(new QLabel(QStringLiteral("查询日期："), this));
    top->addWidget(dates);
    top->addWidget(keyLabel);
    top->addWidget(tkey, 1);
    top->addWidget(find);
    for (QRadioButton* r : {rDjb, rHzb, rMxb})
        top->addWidget(r);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {advanced, view, btnUnChk, exportButton, print})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addLayout(buttons);
    v->addWidget(views, 1);

    connect(find, &QPushButton::clicked, this, &LossQueryPage::search);
    connect(dates, &ui::DateRangeBar::rangeChosen, this, &LossQueryPage::search);
    connect(comType, &QComboBox::currentIndexChanged, this, [this](int) {
        if (!entering_)
            search();
    });
    for (QRadioButton* r : {rDjb, rHzb, rMxb})
        connect(r, &QRadioButton::toggled, this, [this, r, views](bool on) {
            if (!on)
                return;
            views->setCurrentIndex(r == rDjb ? 0 : r == rHzb ? 1 : 2);
            keyLabel->setText(r == rDjb ? QStringLiteral("单号或单据备注：") : QStringLiteral("单号或商品备注："));
            if (!entering_)
                search();
        });
    connect(&documents_, &db::Dataset::currentChanged, this, [this](int) { showLower(); });
    connect(&summary_, &db::Dataset::currentChanged, this, [this](int) { showLower(); });
    connect(advanced, &QPushButton::clicked, this, &LossQueryPage::advancedSearch);
    connect(view, &QPushButton::clicked, this, &LossQueryPage::viewDocument);
    for (ui::LineGrid* g : {documentsGrid, goodsLinesGrid, detailsGrid})
        connect(g->view, &QTableView::doubleClicked, this, [this] { viewDocument(); });
    connect(btnUnChk, &QPushButton::clicked, this, &LossQueryPage::cancelApproval);
    connect(exportButton, &QPushButton::clicked, this, &LossQueryPage::exportView);
    connect(print, &QPushButton::clicked, this, &LossQueryPage::printView);
}

void LossQueryPage::enter()
{
    entering_ = true;
    dates->openOn(dm_.clock().today());
    comType->setCurrentIndex(0);
    rDjb->setChecked(true);
    tkey->clear();
    warehouse_.clear();
    staff_.clear();
    countOnly_ = false;
    btnUnChk->setEnabled(common::hasRight(dm_, state_, u"kcgl", 14));
    for (ui::LineGrid* g : {documentsGrid, documentLinesGrid, summaryGrid, goodsLinesGrid, detailsGrid}) {
        g->applyVisibility(state_.canSeeCostPrice, false, false, state_.canSeeSalePrice);
        g->setFormats(common::amountEditFormat(state_.amountDecimals, state_.currencySymbol),
                      common::qtyColumnFormat(state_.quantityDecimals), common::amountSummaryFormat(state_.totalDecimals),
                      common::qtySummaryFormat(state_.quantityDecimals));
    }
    entering_ = false;
    search();
}

LossSearch LossQueryPage::currentSearch() const
{
    LossSearch s;
    s.overflow = comType->currentIndex() == 1;
    s.view = rDjb->isChecked() ? LossView::Documents : rHzb->isChecked() ? LossView::Summary : LossView::Details;
    s.from = db::dateText(dates->from());
    s.to = db::dateText(dates->to());
    s.key = tkey->text();
    s.warehouse = warehouse_;
    s.staff = staff_;
    s.countLossesOnly = countOnly_;
    return s;
}

db::Dataset& LossQueryPage::rows() const
{
    return rDjb->isChecked() ? documents_ : rHzb->isChecked() ? summary_ : details_;
}

ui::LineGrid& LossQueryPage::shownGrid() const
{
    return rDjb->isChecked() ? *documentsGrid : rHzb->isChecked() ? *summaryGrid : *detailsGrid;
}

void LossQueryPage::search()
{
    try {
        const auto [sql, params] = lossQuery(state_, currentSearch());
        dm_.openQuery(rows(), sql, params);
        showLower();
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void LossQueryPage::showLower()
{
    try {
        if (rDjb->isChecked()) {
            if (documents_.active() && !documents_.isEmpty() && documents_.recNo() >= 0)
                dm_.openQuery(documentLines_, lossOrOverflowKind(selectedNumber()).documentLinesSql, {selectedNumber()});
            else
                documentLines_.close();
        } else if (rHzb->isChecked()) {
            if (summary_.active() && !summary_.isEmpty() && summary_.recNo() >= 0) {
                const auto [sql, params] =
                    lossGoodsLinesQuery(state_, currentSearch(), summary_.fieldByName(u"g_sn").asString());
                dm_.openQuery(goodsLines_, sql, params);
            } else {
                goodsLines_.close();
            }
        }
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void LossQueryPage::advancedSearch()
{
    state_.args.searchFlag.clear();
    TF_Bsby_Cx dialog(dm_, state_, comType->currentIndex() == 1, this);
    if (dialog.exec() != QDialog::Accepted || state_.args.searchFlag != u"1")
        return;
    state_.args.searchFlag.clear();
    warehouse_ = dialog.warehouse();
    staff_ = dialog.staff();
    countOnly_ = dialog.chkPd->isChecked();
    search();
}

QString LossQueryPage::selectedNumber() const
{
    db::Dataset& ds = rDjb->isChecked() ? documents_ : rHzb->isChecked() ? goodsLines_ : details_;
    if (!ds.active() || ds.isEmpty() || ds.recNo() < 0)
        return {};
    return ds.fieldByName(u"gl_djh").asString();
}

void LossQueryPage::viewDocument()
{
    const QString number = selectedNumber();
    if (number.isEmpty())
        return;
    report::PreviewOutput preview(this);
    printing::printStoredDocument(dm_, state_, number, QString::fromLatin1(lossOrOverflowKind(number).stored().printKey),
                                  preview, this);
}

void LossQueryPage::cancelApproval()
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
        const posting::UnpostResult r = number.startsWith(u"BY", Qt::CaseInsensitive)
                                            ? posting::unCheckOverflow(dm_, state_, prompts, number)
                                            : posting::unCheckLoss(dm_, state_, prompts, number);
        if (r == posting::UnpostResult::Ok)
            search();
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void LossQueryPage::printView()
{
    db::Dataset& shown = rows();
    if (!state_.canSeeCostPrice || !shown.active() || shown.isEmpty())
        return;
    const QString wording = comType->currentText();
    const QString title = wording + (rDjb->isChecked() ? QStringLiteral("单据表")
                                     : rHzb->isChecked() ? QStringLiteral("汇总表")
                                                         : QStringLiteral("明细表"));
    const printing::ListHeading heading{
        QStringLiteral("查询日期：[date1]至[date2]"),
        {{QStringLiteral("date1"), db::dateText(dates->from())}, {QStringLiteral("date2"), db::dateText(dates->to())},
         {QStringLiteral("bTitle"), title}}};
    try {
        printing::previewLineList(dm_, state_, title, shownGrid().shownColumns(), shown, this, heading);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void LossQueryPage::exportView()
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
