/*
 * Shows counts as documents with their lines or as single detail lines, and takes back approvals.
 * The shared query page drives it: it asks for the query of the current view and for the lines of
 * a document, and hands over the number to cancel. Cancelling goes through the posting code for
 * one count, or through cancelAfterLastCount for the documents after the last approved count.
 */
#include "stock/windows/count_query_page.h"

#include "common/rights.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "posting/uncheck.h"
#include "stock/stock_count.h"
#include "stock/texts.h"
#include "stock/windows/window_parts.h"
#include "ui/messages.h"

#include <QLabel>
#include <QPushButton>

namespace stock {

namespace {

// The three grids have a dataset each, and their field names must match what countQuery and the
// document lines query return. The middle print title is empty because this page has no summary
// view.
ui::QueryPageSpec countQuerySpec()
{
    return {
        .documents = {u"Q_Kcpdcx",
                      {textColumn("gl_djh", "单据号"), textColumn("pd_rq", "盘点日期"), qtyColumn("pd_sl", "盘点数量"),
                       qtyColumn("kc_sl", "库存数量"), qtyColumn("cysl", "差异数量"), textColumn("ck_name", "仓库名称"),
                       textColumn("a_name", "操作员"), textColumn("pd_checker", "审核人"), textColumn("pd_chkrq", "审核日期"),
                       textColumn("pd_note", "备注")}},
        .documentLines = {u"Q_Kcpdcx1",
                          {textColumn("g_sn", "商品编号"), textColumn("g_name", "商品名称"), textColumn("gg_name", "规格型号"),
                           textColumn("color_name", "注册证号"), textColumn("dw_name", "单位"), qtyColumn("pd_sl", "盘点数量"),
                           qtyColumn("kc_sl", "库存数量"), qtyColumn("cysl", "差异数量"), costColumn("pd_dj", "核算单价", false),
                           costColumn("pd_zje", "盈亏金额", true), textColumn("t_yxq", "有效期至"), textColumn("t_ph", "生产批号"),
                           textColumn("t_scrq", "生产日期")}},
        .details = {u"Q_Kcpdcx2",
                    {textColumn("gl_djh", "单据号"), textColumn("pd_rq", "盘点日期"), textColumn("g_sn", "商品编号"),
                     textColumn("g_name", "商品名称"), textColumn("dw_name", "单位"), textColumn("gg_name", "规格型号"),
                     textColumn("color_name", "注册证号"), qtyColumn("pd_sl", "盘点数量"), qtyColumn("kc_sl", "库存数量"),
                     qtyColumn("cysl", "差异数量"), costColumn("pd_dj", "核算单价", false),
                     costColumn("pd_zje", "盈亏金额", true), textColumn("ck_name", "仓库名称"), textColumn("h_name", "操作员"),
                     textColumn("pd_checker", "审核人"), textColumn("pd_chkrq", "审核日期")}},
        .dateLabel = QStringLiteral("查询日期："),
        .datesKeptOnEnter = true,
        .keyLabel = QStringLiteral("单据编号信息："),
        .otherKeyLabel = QStringLiteral("商品名称编号："),
        .buttons = {{ui::QueryButton::View, "btn_ChaKan4"},
                    {ui::QueryButton::Cancel, "btn_UnChk"},
                    {ui::QueryButton::CancelAll, "btnUnChkAll", QStringLiteral("取消盘点之后的全部单据")},
                    {ui::QueryButton::Print, "btn_Prin4"},
                    {ui::QueryButton::Export, "btn_Export4"}},
        .cancelModule = u"kcgl",
        .cancelRight = 13,
        .cancelOnlyInDocuments = QString::fromUtf16(texts::kDetailViewOnly),
        .printTitles = {QStringLiteral("库存盘点单据表"), QString(), QStringLiteral("库存盘点明细表")},
        .printKey = QStringLiteral("kcpd"),
    };
}

}  // namespace

CountQueryPage::CountQueryPage(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : ui::QueryPage(dm, state, countQuerySpec(), parent)
{
    searchEdit()->setObjectName(QStringLiteral("tkey3"));
}

// Kept apart from reset, as the spec keeps the dates when the page is entered again; the window
// calls it when it is opened.
void CountQueryPage::initRange()
{
    dateRange()->openOn(dm_.clock().today());
}

void CountQueryPage::reset()
{
    // Without the right the cancelling of every later document is not offered at all.
    btnUnChkAll->setVisible(btnUnChk->isEnabled());
    searchEdit()->clear();
}

// Any view other than Details is searched as documents, which fits a page without a summary.
common::documents::Query CountQueryPage::query() const
{
    CountSearch s;
    s.from = fromText();
    s.to = toText();
    s.key = key();
    s.details = view() == ui::QueryView::Details;
    return countQuery(state_, s);
}

common::documents::Query CountQueryPage::documentLinesQuery(const QString& number) const
{
    return {countKind().documentLinesSql, {number}};
}

// Reports success only for UnpostResult::Ok; any other outcome counts as not cancelled. Questions
// raised on the way appear over this page.
bool CountQueryPage::cancelDocument(const QString& number)
{
    MessagePrompts prompts(this);
    return posting::unCheckStockCount(dm_, state_, prompts, number) == posting::UnpostResult::Ok;
}

// Acts on the last approved count in the database, whatever row is selected or dates are set. The
// right, the view and the presence of rows are checked first, so the question comes up only when
// the action can start.
void CountQueryPage::cancelAll()
{
    // The method is public, so hiding its button in reset is not enough and the right is checked
    // again here.
    if (!btnUnChk->isEnabled())
        return;
    if (view() != ui::QueryView::Documents) {
        ui::notice(QString::fromUtf16(texts::kDetailViewOnly), this);
        return;
    }
    if (!rows().active() || rows().isEmpty())
        return;
    // The count named in the question is the same object that is passed on below, so what the user
    // confirms is what gets processed. An empty number means there is no approved count, and the
    // method ends without a message.
    const CancelAfterCount last = lastApprovedCount(dm_);
    if (last.number.isEmpty() || !ui::confirm(last.question(), this))
        return;
    MessagePrompts prompts(this);
    // A completed run ends with its summary, an exception with the error message instead.
    try {
        ui::notice(cancelAfterLastCount(dm_, state_, prompts, last).summary(), this);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

}  // namespace stock
