/*
 * Runs two search lists that both name the dataset Q_Spbzq: batches by the time left before
 * expiry, and ledger rows by document or batch number. The constructors build buttons, filters and
 * grid once; the FormActivate methods then reset the inputs and start the first search. A search
 * handler turns the current contents of the widgets into a query, opens it into rows_ and, if that
 * worked, sets the footer total. Printing takes the rows already in rows_ and does not search
 * again.
 */
#include "stock/windows/batch_watch_windows.h"

#include "common/number_format.h"
#include "common/printing/document_print.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "report/engine/list_layout.h"
#include "report/windows/printer_output.h"
#include "stock/windows/grid_columns.h"
#include "stock/windows/window_parts.h"
#include "stock/windows/stock_query_dialogs.h"
#include "ui/combo_fill.h"
#include "ui/documents/inputs.h"
#include "ui/form_font.h"
#include "ui/grid_export.h"
#include "ui/key_preview.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace stock {

using columns::numeric;
using columns::plain;

// ---- expiring batches --------------------------------------------------------------------------

TF_Bzqcx::TF_Bzqcx(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : ListWindow(dm, state,
                 {.objectName = QStringLiteral("TF_Bzqcx"),
                  .caption = QStringLiteral("药品过期查询"),
                  .dataset = QStringLiteral("Q_Spbzq"),
                  .size = {1200, 650},
                  .searchLabel = QStringLiteral("商品名称/编号："),
                  .searchEditName = QStringLiteral("tKey"),
                  .searchButtonName = QStringLiteral("btnSearch1")},
                 parent)
{
    // Assigned here so that printing has an output from the start. It is read at the moment of
    // printing, so a replacement set after construction counts from the next print on.
    printOutput = [](QWidget* p) { return std::make_unique<report::PreviewOutput>(p); };
    addButton(QStringLiteral("btn_Prin"), QStringLiteral("打印"), [this] { btn_PrinClick(); });
    addButton(QStringLiteral("btn_Export"), QStringLiteral("导出"), [this] { btn_ExportClick(); });
    addButton(QStringLiteral("btn_Zdbj"), QStringLiteral("自动提醒"), [this] { btn_ZdbjClick(); });
    addButton(QStringLiteral("btnExit"), QStringLiteral("退出"), [this] { reject(); });
    ui::refuseSpecialCharacters(page->searchEdit());
    comCk = new QComboBox(page);
    comCk->setObjectName(QStringLiteral("comCk"));
    tts = new QLineEdit(page);
    tts->setObjectName(QStringLiteral("tts"));
    // Whole days only, ahead or back: a text the search could not read never gets in.
    tts->setValidator(new QIntValidator(-99999, 99999, tts));
    tts->setMaximumWidth(60);
    // Indexes 0 and 1 of the search row stay as the page built them. The five widgets go in one
    // after the other from 2, so comCk lands at 3 and tts at 5, and whatever stood from index 2 on
    // moves to the right.
    int at = 2;
    for (QWidget* w : std::initializer_list<QWidget*>{new QLabel(QStringLiteral("仓库："), page), comCk,
                                                      new QLabel(QStringLiteral("查询还有"), page), tts,
                                                      new QLabel(QStringLiteral("天后过期的药品"), page)})
        page->searchRow()->insertWidget(at++, w);
    const QString qty = common::qtyColumnFormat(state_.quantityDecimals);
    page->grid()->setDataset(
        rows_, {plain("g_sn", "商品编号"), plain("g_name", "商品名称"), plain("dw_name", "单位"),
                plain("gg_name", "商品规格"), plain("t_ph", "生产批号"), plain("t_scrq", "生产日期"),
                plain("t_yxq", "有效期至"), plain("t_mjph", "灭菌批号"),
                numeric("t_sl", "库存数量", qty, state_.quantityDecimals), plain("ck_name", "所在仓库"),
                plain("g_sccs", "生产厂商")});
    setSearch([this] { btnSearch1Click(); });
    // With a validator set, Qt emits returnPressed only for acceptable text, so Enter on an empty
    // field or a lone minus sign starts no search.
    connect(tts, &QLineEdit::returnPressed, this, &TF_Bzqcx::btnSearch1Click);
}

void TF_Bzqcx::FormActivate()
{
    ui::applyFormFont(this, state_.formFontSize);
    // The warehouse list, the days and the key must be in place before the search at the end,
    // which reads all three. An activation therefore starts again from 60 days and an empty key.
    fillWarehouseFilter(comCk, dm_, state_, this);
    tts->setText(QStringLiteral("60"));
    page->searchEdit()->clear();
    btnSearch1Click();
}

// The days are not passed on as such: together with today's date from the data module's clock they
// become a cutoff month for the query. The footer, a sum over t_sl, is set only when openRows
// reports success.
void TF_Bzqcx::btnSearch1Click()
{
    ExpiryFilter f;
    f.key = page->searchEdit()->text();
    f.warehouse = codeOrAll(comCk);
    f.cutoffMonth = expiryCutoffMonth(dm_.clock().today(), expiryDays(tts->text()));
    if (openRows(expiryQuery(state_, f)))
        columns::setFooter(page->grid(), rows_, u"g_sn", {QStringLiteral("t_sl")},
                           common::qtySummaryFormat(state_.quantityDecimals));
}

void TF_Bzqcx::btn_PrinClick()
{
    if (!rows_.active() || rows_.isEmpty())
        return;
    // The printed columns are a list of their own: t_jhrq is printed but not in the grid, while
    // t_scrq and t_mjph are in the grid but not printed, so the query has to supply them all. The
    // eleven widths below add up to exactly 190, so widening one column means narrowing another.
    report::ListLayout list;
    list.name = QStringLiteral("商品过期查询");
    list.header = {{QStringLiteral("[title]"), {}, true}, {QStringLiteral("查询时间：[DATE] [TIME]")}};
    const QString qty = report::numberFormat(state_.quantityDecimals);
    // An A4 page in portrait holds 190 mm.
    list.columns = {{QStringLiteral("序号"), {}, 8},
                    {QStringLiteral("商品编号"), QStringLiteral("g_sn"), 17},
                    {QStringLiteral("商品名称"), QStringLiteral("g_name"), 28},
                    {QStringLiteral("单位"), QStringLiteral("dw_name"), 9},
                    {QStringLiteral("商品规格"), QStringLiteral("gg_name"), 17},
                    {QStringLiteral("生产厂商"), QStringLiteral("g_sccs"), 25},
                    {QStringLiteral("所在仓库"), QStringLiteral("ck_name"), 16},
                    {QStringLiteral("库存量"), QStringLiteral("t_sl"), 14, qty},
                    {QStringLiteral("进货日期"), QStringLiteral("t_jhrq"), 20},
                    {QStringLiteral("产品批号"), QStringLiteral("t_ph"), 19},
                    {QStringLiteral("有效期至"), QStringLiteral("t_yxq"), 17}};
    // The closing cells are given as first column and span: 0 to 6 hold the caption, 7 the sum
    // under 库存量, 8 to 10 stay blank. The spans 7 + 1 + 3 must keep matching the eleven columns,
    // and the sum must move along if t_sl does.
    list.closing = {{0, 7, QStringLiteral("合计")},
                    {7, 1, report::sumExpression(rows_.name(), QStringLiteral("t_sl")), qty},
                    {8, 3, {}}};
    // Fills the [title] placeholder of the header; with 60 in the days field it reads
    // 查询还有60天过期的药品.
    printRows(dm_, list, rows_,
              {{QStringLiteral("title"), QStringLiteral("查询还有") + tts->text().trimmed() + QStringLiteral("天过期的药品")}},
              printOutput, this);
}

void TF_Bzqcx::btn_ExportClick()
{
    exportListRows(page, QString::fromUtf16(ui::kXlsxOrXlsFilter), this);
}

void TF_Bzqcx::btn_ZdbjClick()
{
    // The callback is set from outside, so the button does nothing as long as none is assigned.
    if (!openReminders)
        return;
    // The callback runs inside a button's slot, and Qt does not support exceptions leaving a slot,
    // so they end here as a message.
    try {
        openReminders(this);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

// ---- the batch trace ---------------------------------------------------------------------------

TF_Spcx::TF_Spcx(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : ListWindow(dm, state,
                 {.objectName = QStringLiteral("TF_Spcx"),
                  .caption = QStringLiteral("商品批号查询"),
                  .dataset = QStringLiteral("Q_Spbzq"),
                  .size = {1200, 650},
                  .searchLabel = QStringLiteral("单据号/生产批号/灭菌批号/有效期："),
                  .searchButtonName = QStringLiteral("btnSearch2")},
                 parent)
{
    addButton(QStringLiteral("btn_Export"), QStringLiteral("导出"), [this] { btn_ExportClick(); });
    addButton(QStringLiteral("btnExit"), QStringLiteral("退出"), [this] { reject(); });
    const QString qty = common::qtyColumnFormat(state_.quantityDecimals);
    page->grid()->setDataset(
        rows_, {plain("gl_kdrq", "开单日期"), plain("gl_djh", "单据号"), plain("g_sn", "商品编号"),
                plain("g_name", "商品名称"), plain("dw_name", "单位"), plain("gg_name", "规格型号"),
                plain("t_scrq", "生产日期"), plain("t_ph", "生产批号"), plain("t_yxq", "有效期"),
                plain("t_mjph", "灭菌批号"), numeric("gl_sl", "数量", qty, state_.quantityDecimals),
                plain("ck_name", "仓库"), plain("ghs_name", "单位名称")});
    setSearch([this] { btnSearch2Click(); });
}

void TF_Spcx::FormActivate()
{
    ui::applyFormFont(this, state_.formFontSize);
    // The key is cleared first because the search below reads it; an earlier trace is not taken up
    // again.
    page->searchEdit()->clear();
    btnSearch2Click();
}

void TF_Spcx::btnSearch2Click()
{
    const common::documents::Query query = batchTraceQuery(page->searchEdit()->text());
    // An empty SQL text means there is nothing to search for: openRows is skipped, and the grid
    // and its footer stay as they were.
    if (!query.first.isEmpty() && openRows(query))
        columns::setFooter(page->grid(), rows_, u"gl_kdrq", {QStringLiteral("gl_sl")},
                           common::qtySummaryFormat(state_.quantityDecimals));
}

void TF_Spcx::btn_ExportClick()
{
    exportListRows(page, QString::fromUtf16(ui::kXlsxOrXlsFilter), this);
}

}  // namespace stock
