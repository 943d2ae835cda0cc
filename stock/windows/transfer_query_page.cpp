/*
 * Shows transfers in three views (documents, goods summary, detail lines) by feeding a column spec
 * and SQL queries to the shared query page. The warehouse and staff choices of the advanced filter
 * are kept in three strings, where an empty one means no restriction. advancedSearch sets them and
 * searches again, currentSearch joins them with the view and dates for the queries, and reset and
 * viewChanged clear them.
 */
#include "stock/windows/transfer_query_page.h"

#include "common/combo_sql.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "posting/uncheck.h"
#include "stock/texts.h"
#include "stock/windows/window_parts.h"
#include "stock/windows/stock_query_dialogs.h"
#include "ui/combo_fill.h"

#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>

namespace stock {

// ---- the advanced filter ---------------------------------------------------------------------

TF_Kcdb_Cx::TF_Kcdb_Cx(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : ui::QueryFilterDialog(QStringLiteral("TF_Kcdb_Cx"), QStringLiteral("库存调拨高级查询"), parent),
      comCkOut(new QComboBox(this)), comCkIn(new QComboBox(this)), comUser(new QComboBox(this))
{
    // Both combos start on their first entry. An empty one gets index -1, which codeOrAll turns
    // into an empty code, so the search is not narrowed by it.
    for (QComboBox* c : {comCkOut, comCkIn}) {
        ui::fillStockWarehouses(c, dm, state, true, false);
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
    }
    fillStockHandlers(comUser, dm, state);
    form->addRow(QStringLiteral("调出仓库："), comCkOut);
    form->addRow(QStringLiteral("调入仓库："), comCkIn);
    form->addRow(QStringLiteral("经 办 人："), comUser);
}

// ---- the page --------------------------------------------------------------------------------

namespace {

ui::QueryPageSpec transferQuerySpec()
{
    using enum ui::LineField;
    // Columns made through c take their field names from the line shape of the transfer kind,
    // while textColumn names the field outright. A field renamed in the query has to be changed in
    // the matching place.
    const ui::LineShapeColumns c(common::documents::kDB.line);
    const QList<LineGridColumn> lines = {
        textColumn("g_sn", "商品编号"),     textColumn("g_name", "商品名称"), c(Unit, "单位"),
        textColumn("gg_name", "规格型号"),  textColumn("color_name", "注册证号"), c(Price, "单价"),
        c.extra("salePrice", "售价", ui::ColumnFormat::Amount, ui::ColumnShow::Price), c(Qty, "数量"),
        c(Total, "总金额"),                 c(BatchNo, "产品批号"),            c(Produced, "生产日期"),
        c(Expiry, "有效期至"),              c(SterileNo, "灭菌批号")};
    // The goods lines and the detail view mix rows of many transfers, so each row starts with its
    // document number, date, warehouses and handler. The lines under a selected document do
    // without them.
    QList<LineGridColumn> dated = {textColumn("gl_djh", "单据号"), textColumn("db_dbrq", "调拨日期"), textColumn("dcck", "调出仓库"),
                                   textColumn("drck", "调入仓库"), textColumn("u_name", "经办人")};
    dated += lines;
    return {
        .documents = {u"Q_Dbdjb",
                      {textColumn("gl_djh", "单据号"), textColumn("db_dbrq", "调拨日期"), textColumn("dcck", "调出仓库"),
                       textColumn("drck", "调入仓库"), textColumn("u_name", "经办人"), textColumn("db_note", "备注"),
                       textColumn("a_name", "操作员"), textColumn("db_checker", "审核人"), textColumn("db_chkrq", "审核日期")}},
        .documentLines = {u"Q_Dbdjb1", lines},
        .summary = {u"Q_Dbhzb",
                    {textColumn("g_sn", "商品编号"), textColumn("g_name", "商品名称"), textColumn("dw_name", "单位"),
                     textColumn("gg_name", "规格型号"), textColumn("color_name", "注册证号"), qtyColumn("db_sl", "调拨数量"),
                     costColumn("db_zje", "总金额", true), textColumn("g_sccs", "生产厂商"), textColumn("g_bz", "备注")}},
        .goodsLines = {u"Q_Dbhzb1", dated},
        .details = {u"Q_Dbmxb", dated},
        .dateLabel = QStringLiteral("查询日期："),
        .buttons = {{ui::QueryButton::Advanced, "btnGjcx"},
                    {ui::QueryButton::View, "btnView3"},
                    {ui::QueryButton::Cancel, "btn_UnChk"},
                    {ui::QueryButton::Export, "btnExport3"},
                    {ui::QueryButton::Print, "btnPrin3"},
                    {ui::QueryButton::Exit, "btnExit3"}},
        .cancelModule = u"kcgl",
        .cancelRight = 12,
        .cancelOnlyInDocuments = QString::fromUtf16(texts::kDetailViewOnly),
        .printTitles = {QStringLiteral("库存调拨单据表"), QStringLiteral("库存调拨汇总表"), QStringLiteral("库存调拨明细表")},
        .printNeedsCostRight = true,
        .printTitleVariable = true,
        .printKey = QString::fromLatin1(common::documents::kDB.printKey),
    };
}

}  // namespace

TransferQueryPage::TransferQueryPage(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : ui::QueryPage(dm, state, transferQuerySpec(), parent)
{
}

// Clears the filters and sets the price columns by the current transfer price mode. In mode 1 the
// grids show db_sj and hide db_dj. In other modes db_sj is hidden and db_dj needs the cost right,
// so an operator without that right in mode 2 sees neither.
void TransferQueryPage::reset()
{
    out_.clear();
    in_.clear();
    staff_.clear();
    btnPrint->setVisible(state_.canSeeCostPrice);
    const bool salePrices = state_.transferPriceMode == 1;
    for (ui::LineGrid* g : grids()) {
        // A negative index means this grid has no such column, as with the list of documents, and
        // it is passed over.
        if (const int price = g->model->columnOf(QStringLiteral("db_dj")); price >= 0)
            g->view->setColumnHidden(price, salePrices || !state_.canSeeCostPrice);
        if (const int sale = g->model->columnOf(QStringLiteral("db_sj")); sale >= 0)
            g->view->setColumnHidden(sale, !salePrices);
    }
}

// A view of its own starts without the advanced filters.
void TransferQueryPage::viewChanged()
{
    // currentSearch reads these strings whatever the view, so a filter left here would silently
    // narrow the next view.
    out_.clear();
    in_.clear();
    staff_.clear();
}

// Both query and goodsLinesQuery build on this one search, so the lines under a selected goods row
// obey the same dates and filters as the summary row above them.
TransferSearch TransferQueryPage::currentSearch() const
{
    TransferSearch s;
    s.view = viewAs<TransferView>();
    s.from = fromText();
    s.to = toText();
    s.outWarehouse = out_;
    s.inWarehouse = in_;
    s.staff = staff_;
    return s;
}

common::documents::Query TransferQueryPage::query() const
{
    return transferQuery(state_, currentSearch());
}

common::documents::Query TransferQueryPage::documentLinesQuery(const QString& number) const
{
    // The document number alone picks the lines. The warehouse and staff filters have already
    // decided which documents are listed.
    return {transferKind().documentLinesSql, {number}};
}

common::documents::Query TransferQueryPage::goodsLinesQuery(const QString& goods) const
{
    return transferGoodsLinesQuery(state_, currentSearch(), goods);
}

void TransferQueryPage::advancedSearch()
{
    TF_Kcdb_Cx dialog(dm_, state_, this);
    // When the choice is not confirmed, the earlier filters and the listed rows stay as they are.
    // The dialog is built anew each time, so it opens on the first entries and not on the last
    // choice, and confirming replaces all three filters together.
    if (!chooseFilters(dialog))
        return;
    out_ = dialog.outWarehouse();
    in_ = dialog.inWarehouse();
    staff_ = dialog.staff();
    search();
}

bool TransferQueryPage::cancelDocument(const QString& number)
{
    MessagePrompts prompts(this);
    // Only Ok counts as cancelled. Every other result gives false, so the caller can't tell from
    // it why the approval still stands.
    return posting::unCheckTransfer(dm_, state_, prompts, number) == posting::UnpostResult::Ok;
}

}  // namespace stock
