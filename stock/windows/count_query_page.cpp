#include "stock/windows/count_query_page.h"

#include "common/number_format.h"
#include "common/rights.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "posting/uncheck.h"
#include "report/windows/printer_output.h"
#include "stock/stock_count.h"
#include "stock/texts.h"
#include "stock/windows/window_parts.h"
#include "ui/documents/line_grid.h"
#include "ui/grid_export.h"
#include "ui/list_page.h"
#include "ui/messages.h"
#include "ui/printing/document_print_window.h"
#include "ui/printing/list_print.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace stock {

using ui::ColumnFormat;
using ui::ColumnShow;
using ui::LineGridColumn;

CountQueryPage::CountQueryPage(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : QWidget(parent),
      dm_(dm),
      state_(state),
      documents_(dm.query(u"Q_Kcpdcx")),
      lines_(dm.query(u"Q_Kcpdcx1")),
      details_(dm.query(u"Q_Kcpdcx2"))
{
    setObjectName(QStringLiteral("cxTab3"));
    dates = new ui::DateRangeBar(this);
    tkey3 = new ui::SearchEdit(this);
    tkey3->setObjectName(QStringLiteral("tkey3"));
    rDjb3 = new QRadioButton(QStringLiteral("单据表"), this);
    rMxb3 = new QRadioButton(QStringLiteral("明细表"), this);
    rDjb3->setChecked(true);
    btnSearch3 = new QPushButton(QStringLiteral("查询(F2)"), this);
    btn_ChaKan4 = new QPushButton(QStringLiteral("查看单据"), this);
    btn_UnChk = new QPushButton(QStringLiteral("取消审核"), this);
    btnUnChkAll = new QPushButton(QStringLiteral("取消盘点之后的全部单据"), this);
    btn_Prin4 = new QPushButton(QStringLiteral("打印"), this);
    btn_Export4 = new QPushButton(QStringLiteral("导出"), this);
    for (QPushButton* b : {btnSearch3, btn_ChaKan4, btn_UnChk, btnUnChkAll, btn_Prin4, btn_Export4})
        b->setAutoDefault(false);
    auto* keyLabel = new QLabel(QStringLiteral("单据编号信息："), this);

    cxGrid31 = new ui::LineGrid(documents_,
                                {textColumn("gl_djh", "单据号"), textColumn("pd_rq", "盘点日期"), qtyColumn("pd_sl", "盘点数量"),
                                 qtyColumn("kc_sl", "库存数量"), qtyColumn("cysl", "差异数量"), textColumn("ck_name", "仓库名称"),
                                 textColumn("a_name", "操作员"), textColumn("pd_checker", "审核人"), textColumn("pd_chkrq", "审核日期"),
                                 textColumn("pd_note", "备注")},
                                this);
    cxGrid32 = new ui::LineGrid(lines_,
                                {textColumn("g_sn", "商品编号"), textColumn("g_name", "商品名称"), textColumn("gg_name", "规格型号"),
                                 textColumn("color_name", "注册证号"), textColumn("dw_name", "单位"), qtyColumn("pd_sl", "盘点数量"),
                                 qtyColumn("kc_sl", "库存数量"), qtyColumn("cysl", "差异数量"), costColumn("pd_dj", "核算单价", false),
                                 costColumn("pd_zje", "盈亏金额", true), textColumn("t_yxq", "有效期至"), textColumn("t_ph", "生产批号"),
                                 textColumn("t_scrq", "生产日期")},
                                this);
    cxGrid35 = new ui::LineGrid(details_,
                                {textColumn("gl_djh", "单据号"), textColumn("pd_rq", "盘点日期"), textColumn("g_sn", "商品编号"),
                                 textColumn("g_name", "商品名称"), textColumn("dw_name", "单位"), textColumn("gg_name", "规格型号"),
                                 textColumn("color_name", "注册证号"), qtyColumn("pd_sl", "盘点数量"), qtyColumn("kc_sl", "库存数量"),
                                 qtyColumn("cysl", "差异数量"), costColumn("pd_dj", "核算单价", false),
                                 costColumn("pd_zje", "盈亏金额", true), textColumn("ck_name", "仓库名称"), textColumn("h_name", "操作员"),
                                 textColumn("pd_checker", "审核人"), textColumn("pd_chkrq", "审核日期")},
                                this);
    for (ui::LineGrid* g : {cxGrid31, cxGrid32, cxGrid35})
        g->view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid35->hide();

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("查询日期："), this));
    top->addWidget(dates);
    top->addWidget(keyLabel);
    top->addWidget(tkey3, 1);
    top->addWidget(btnSearch3);
    top->addWidget(rDjb3);
    top->addWidget(rMxb3);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btn_ChaKan4, btn_UnChk, btnUnChkAll, btn_Prin4, btn_Export4})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(cxGrid31);
    split->addWidget(cxGrid32);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addLayout(buttons);
    v->addWidget(split, 1);
    v->addWidget(cxGrid35, 1);

    connect(btnSearch3, &QPushButton::clicked, this, &CountQueryPage::btnSearch3Click);
    connect(btn_Prin4, &QPushButton::clicked, this, &CountQueryPage::btn_Prin4Click);
    connect(btn_Export4, &QPushButton::clicked, this, &CountQueryPage::btn_Export4Click);
    connect(dates, &ui::DateRangeBar::rangeChosen, this, &CountQueryPage::btnSearch3Click);
    connect(rDjb3, &QRadioButton::toggled, this, [this, split, keyLabel](bool documentsShown) {
        split->setVisible(documentsShown);
        cxGrid35->setVisible(!documentsShown);
        keyLabel->setText(documentsShown ? QStringLiteral("单据编号信息：") : QStringLiteral("商品名称编号："));
        btnSearch3Click();
    });
    connect(&documents_, &db::Dataset::currentChanged, this, [this](int) { setDjbList(); });
    connect(btn_ChaKan4, &QPushButton::clicked, this, &CountQueryPage::btnChaKanClick);
    connect(cxGrid31->view, &QTableView::doubleClicked, this, [this] { btnChaKanClick(); });
    connect(cxGrid35->view, &QTableView::doubleClicked, this, [this] { btnChaKanClick(); });
    connect(btn_UnChk, &QPushButton::clicked, this, &CountQueryPage::btn_UnChkClick);
    connect(btnUnChkAll, &QPushButton::clicked, this, &CountQueryPage::btnUnChkAllClick);
}

void CountQueryPage::applyRights()
{
    const bool cancel = common::hasRight(dm_, state_, u"kcgl", 13);
    btn_UnChk->setEnabled(cancel);
    btnUnChkAll->setVisible(cancel);
    const bool cost = state_.canSeeCostPrice;
    for (ui::LineGrid* g : {cxGrid31, cxGrid32, cxGrid35}) {
        g->applyVisibility(cost, false, false, state_.canSeeSalePrice);
        g->setFormats(common::amountEditFormat(state_.amountDecimals, state_.currencySymbol),
                      common::qtyColumnFormat(state_.quantityDecimals), common::amountSummaryFormat(state_.totalDecimals),
                      common::qtySummaryFormat(state_.quantityDecimals));
    }
}

void CountQueryPage::initRange()
{
    const QDate today = dm_.clock().today();
    dates->openOn(today);
}

void CountQueryPage::enter()
{
    applyRights();
    tkey3->clear();
    if (!rDjb3->isChecked())
        rDjb3->setChecked(true);   // searches
    else
        btnSearch3Click();
}

void CountQueryPage::btnSearch3Click()
{
    CountSearch s;
    s.from = db::dateText(dates->from());
    s.to = db::dateText(dates->to());
    s.key = tkey3->text();
    s.details = rMxb3->isChecked();
    try {
        const auto [sql, params] = countQuery(state_, s);
        dm_.openQuery(s.details ? details_ : documents_, sql, params);
        if (!s.details)
            setDjbList();
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void CountQueryPage::setDjbList()
{
    try {
        if (documents_.active() && !documents_.isEmpty() && documents_.recNo() >= 0)
            dm_.openQuery(lines_, countKind().documentLinesSql, {documents_.fieldByName(u"gl_djh").asString()});
        else
            lines_.close();
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

QString CountQueryPage::selectedNumber() const
{
    db::Dataset& ds = rMxb3->isChecked() ? details_ : documents_;
    if (!ds.active() || ds.isEmpty() || ds.recNo() < 0)
        return {};
    return ds.fieldByName(u"gl_djh").asString();
}

void CountQueryPage::btnChaKanClick()
{
    const QString number = selectedNumber();
    if (number.isEmpty())
        return;
    report::PreviewOutput preview(this);
    printing::printStoredDocument(dm_, state_, number, QStringLiteral("kcpd"), preview, this);
}

void CountQueryPage::btn_UnChkClick()
{
    if (!btn_UnChk->isEnabled())
        return;
    if (rMxb3->isChecked()) {
        ui::notice(QString::fromUtf16(texts::kDetailViewOnly), this);
        return;
    }
    const QString number = selectedNumber();
    if (number.isEmpty())
        return;
    MessagePrompts prompts(this);
    try {
        state_.args.unpostResult.clear();
        if (posting::unCheckStockCount(dm_, state_, prompts, number) == posting::UnpostResult::Ok)
            btnSearch3Click();
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void CountQueryPage::btnUnChkAllClick()
{
    if (!btn_UnChk->isEnabled())
        return;
    if (rMxb3->isChecked()) {
        ui::notice(QString::fromUtf16(texts::kDetailViewOnly), this);
        return;
    }
    if (!documents_.active() || documents_.isEmpty())
        return;
    const CancelAfterCount last = lastApprovedCount(dm_);
    if (last.number.isEmpty() || !ui::confirm(last.question(), this))
        return;
    MessagePrompts prompts(this);
    try {
        ui::notice(cancelAfterLastCount(dm_, state_, prompts, last).summary(), this);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

ui::LineGrid& CountQueryPage::shownList() const
{
    return rDjb3->isChecked() ? *cxGrid31 : *cxGrid35;
}

void CountQueryPage::btn_Prin4Click()
{
    ui::LineGrid& grid = shownList();
    db::Dataset& rows = rDjb3->isChecked() ? documents_ : details_;
    if (!rows.active() || rows.isEmpty())
        return;
    const printing::ListHeading heading{
        QStringLiteral("查询日期：[date1]至[date2]"),
        {{QStringLiteral("date1"), dates->from().toString(u"yyyy-MM-dd")},
         {QStringLiteral("date2"), dates->to().toString(u"yyyy-MM-dd")}}};
    try {
        printing::previewLineList(dm_, state_,
                                  rDjb3->isChecked() ? QStringLiteral("库存盘点单据表") : QStringLiteral("库存盘点明细表"),
                                  grid.shownColumns(), rows, this, heading);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void CountQueryPage::btn_Export4Click()
{
    ui::LineGrid& grid = shownList();
    db::Dataset& rows = rDjb3->isChecked() ? documents_ : details_;
    if (!rows.active() || rows.isEmpty())
        return;
    try {
        ui::exportGrid(*grid.view, *grid.model, this);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

}  // namespace stock
