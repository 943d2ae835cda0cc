/*
 * Sets up the goods picker of a sale: its captions and columns, and the line dialog it opens. The
 * shared GoodsPicker does the searching and staging; this code gives it a layout and a variant.
 * Goods picked for a closer look go through openLineDialog, where the sale's line dialog writes to
 * the scratch list instead of the sale.
 */
#include "sales/windows/sale_picker_dialog.h"

#include "common/run_state.h"
#include "sales/sale_picker.h"
#include "sales/windows/sale_line_dialog.h"

namespace sales {

using namespace common::documents;
using ui::ColumnFormat;
using ui::ColumnShow;
using ui::LineGridColumn;

namespace {

// The list of all goods and the list by class both use these columns, so the datasets behind both
// have to deliver these fields.
QList<LineGridColumn> goodsColumns()
{
    return {
        {QStringLiteral("g_sn"), QStringLiteral("商品编号")},
        {QStringLiteral("g_name"), QStringLiteral("商品名称")},
        {QStringLiteral("dw_name"), QStringLiteral("单位")},
        {QStringLiteral("gg_name"), QStringLiteral("商品规格")},
        {QStringLiteral("g_sj"), QStringLiteral("预设售价"), ColumnFormat::Amount, ColumnShow::SalePrice},
        {QStringLiteral("kc_sl"), QStringLiteral("库存数"), ColumnFormat::Qty},
        {QStringLiteral("g_sccs"), QStringLiteral("生产厂商")},
    };
}

}  // namespace

ui::PickerLayout salePickerLayout()
{
    ui::PickerLayout l;
    l.caption = QStringLiteral("增加商品(商品销售)");
    l.searchLabel = QStringLiteral("输入商品编号或名称查询商品：");
    l.searchLabelOnEnter = QStringLiteral("输入商品编号或名称,回车查询：");
    l.searchHint = QString::fromUtf16(ui::kGoodsSearchHint);
    l.allColumns = goodsColumns();
    l.classColumns = goodsColumns();
    l.allFooter = QStringLiteral("商品数：");
    l.classFooter = QStringLiteral("商品数：");
    l.bufferRows = 400;
    // The columns with a CellField tie the cell to a figure of the line: price, quantity, tax
    // price or discount. Batch and dates have none, since a batch is chosen from the stock in the
    // line dialog.
    l.scratchColumns = {
        {QStringLiteral("g_name"), QStringLiteral("商品名称")},
        {QStringLiteral("dw_name"), QStringLiteral("单位")},
        {QStringLiteral("ts_dj"), QStringLiteral("单价"), ColumnFormat::Amount, ColumnShow::SalePrice, CellField::Price},
        {QStringLiteral("ts_sl"), QStringLiteral("数量"), ColumnFormat::Qty, ColumnShow::Always, CellField::Qty, true},
        {QStringLiteral("ts_taxdj"), QStringLiteral("含税单价"), ColumnFormat::Amount, ColumnShow::Tax, CellField::TaxPrice},
        {QStringLiteral("ts_dzl"), QStringLiteral("打折率"), ColumnFormat::Text, ColumnShow::Discount, CellField::Discount},
        {QStringLiteral("ts_zje"), QStringLiteral("总金额"), ColumnFormat::Amount, ColumnShow::SalePrice, std::nullopt, true},
        {QStringLiteral("t_ph"), QStringLiteral("生产批号")},
        {QStringLiteral("t_scrq"), QStringLiteral("生产日期")},
        {QStringLiteral("t_yxq"), QStringLiteral("有效期至")},
        {QStringLiteral("t_mjph"), QStringLiteral("灭菌批号")},
    };
    l.classDataset = QStringLiteral("Q_GCSpxs");
    l.closedDatasets = {QStringLiteral("Q_GoodsXs"), QStringLiteral("Q_Goods2")};
    l.closeQuestion = QStringLiteral("所选商品还未保存，是否保存？");
    // Up to a width of 1300 the scratch list gets a fixed 510. Above that it takes half the width
    // less 100: 1301 gives 550 and 1920 gives 860.
    l.scratchWidth = [](int width) { return width <= 1300 ? 510 : width / 2 - 100; };
    return l;
}

TF_Spxs_Add::TF_Spxs_Add(db::TF_DataModule& dm, common::RunState& state, const DocumentHost& window, DocTarget target,
                         QWidget* parent)
    : ui::GoodsPicker(dm, state, window, target, salePickerVariant(), salePickerLayout(), parent)
{
    setObjectName(QStringLiteral("TF_Spxs_Add"));
}

// The dialog's FormActivate asks its host for DocTarget::Entry on scratch rows, even when the
// picker serves a pending sale. Passing the picker as host lets it answer with its own document.
// The dialog runs modally, so the picker outlives it as the host reference requires.
void TF_Spxs_Add::openLineDialog(LineTarget target, const PickedGoods& goods, std::int64_t scratchId)
{
    // The line dialog asks the picker for the document: the picker's own, entry or pending.
    TF_Spxs_Sele dialog(dm_, state_, *this, target, goods.code, scratchId, this);
    dialog.exec();
}

}  // namespace sales
