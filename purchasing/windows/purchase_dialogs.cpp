/*
 * Describes the line dialogs and goods pickers of purchase receipts, orders and returns as layout
 * values, and pairs each with its rules for the document window. The receipt's layouts serve as
 * the base: the order's line dialog and picker and the return's line dialog are copies with some
 * fields replaced, so an edit to a receipt layout carries over to them unless they override it.
 * The return's picker is built separately, from the same column helpers. The three functions at
 * the end join rules, line dialog and picker into what a window takes.
 */
#include "purchasing/windows/purchase_dialogs.h"

#include "common/run_state.h"
#include "purchasing/purchase_order.h"
#include "purchasing/purchase_return.h"
#include "purchasing/receipt.h"
#include "purchasing/receipt_picker.h"
#include "purchasing/return_picker.h"
#include "ui/documents/kind_picker.h"
#include "ui/messages.h"

namespace purchasing {

using namespace common::documents;
using ui::ColumnFormat;
using ui::ColumnShow;
using ui::LineGridColumn;

namespace {

// The model column's caption is the one thing that varies between callers. The order counts:
// returnPickerLayout inserts a column by its index in this list.
QList<LineGridColumn> goodsColumns(const QString& modelCaption)
{
    return {
        {QStringLiteral("g_sn"), QStringLiteral("商品编号")},
        {QStringLiteral("g_name"), QStringLiteral("商品名称")},
        {QStringLiteral("dw_name"), QStringLiteral("单位")},
        {QStringLiteral("gg_name"), modelCaption},
        {QStringLiteral("g_jj"), QStringLiteral("参考进价"), ColumnFormat::Amount, ColumnShow::Price},
        {QStringLiteral("kc_sl"), QStringLiteral("库存数"), ColumnFormat::Qty},
        {QStringLiteral("g_sccs"), QStringLiteral("生产厂商")},
    };
}

// The receipt and order line dialogs show these columns; orderLineLayout finds the `j_sn` column
// by its field name, so renaming it here would silently end that replacement.
QList<LineGridColumn> historyColumns()
{
    return {
        {QStringLiteral("j_jhrq"), QStringLiteral("供货日期")},
        {QStringLiteral("j_sn"), QStringLiteral("单据号")},
        {QStringLiteral("jh_dj"), QStringLiteral("单价"), ColumnFormat::Amount, ColumnShow::Price},
        {QStringLiteral("jh_sl"), QStringLiteral("数量"), ColumnFormat::Qty},
        {QStringLiteral("jh_zje"), QStringLiteral("总金额"), ColumnFormat::Amount, ColumnShow::Price},
        {QStringLiteral("t_ph"), QStringLiteral("批号")},
        {QStringLiteral("t_yxq"), QStringLiteral("有效期至")},
    };
}

QList<LineGridColumn> quoteColumns()
{
    return {
        {QStringLiteral("gb_bjrq"), QStringLiteral("报价日期")},
        {QStringLiteral("gb_bj"), QStringLiteral("报价"), ColumnFormat::Amount, ColumnShow::Price},
        {QStringLiteral("g_jj"), QStringLiteral("预设进价"), ColumnFormat::Amount, ColumnShow::Price},
        {QStringLiteral("g_sj"), QStringLiteral("预设售价"), ColumnFormat::Amount, ColumnShow::SalePrice},
        {QStringLiteral("u_name"), QStringLiteral("报价人")},
        {QStringLiteral("gb_note"), QStringLiteral("备注")},
    };
}

// The picker's rows of the purchase kinds, in the goods scratch rows' shape; `netPrice` adds the
// discounted price after the discount.
QList<LineGridColumn> scratchColumns(ui::LineShapeColumns::Cells cells, const char* priceCaption,
                                     const char* discountCaption, bool netPrice)
{
    using enum ui::LineField;
    // `c` builds columns from the scratch rows' field names and applies the same `cells` mode to
    // each. The product name is made by textColumn and so does not follow that mode.
    const ui::LineShapeColumns c(kScratch.line, cells);
    QList<LineGridColumn> columns = {ui::textColumn("g_name", "商品名称"), c(Unit, "单位"), c(Price, priceCaption),
                                     c(Qty, "数量"), c(TaxPrice, "含税单价"), c(Discount, discountCaption)};
    // Has to be appended here, between the first columns and the total, to stand next to the
    // discount it results from.
    if (netPrice)
        columns.append({QStringLiteral("g_sj"), QStringLiteral("折后价"), ColumnFormat::Amount, ColumnShow::Discount});
    columns << c(Total, "总金额") << c(Produced, "生产日期") << c(BatchNo, "生产批号") << c(Expiry, "有效期至")
            << c(SterileNo, "灭菌批号");
    return columns;
}

// Given to the receipt and order pickers by receiptDialogs and orderDialogs; returnDialogs passes
// no such right.
RightRef newGoodsRight()
{
    return {QStringLiteral("qtcz"), 1};
}

}  // namespace

// Base of the other two line layouts: a field added here also appears in orders and returns unless
// they reset it.
ui::LineDialogLayout receiptLineLayout()
{
    ui::LineDialogLayout l;
    l.objectName = QStringLiteral("TF_Cgjh_Sele");
    l.caption = QStringLiteral("商品信息(采购进货)");
    l.inputsTitle = QStringLiteral("进货信息");
    l.priceLabel = QStringLiteral("参考进价");
    l.historyTab = QStringLiteral("该商品进货记录");
    l.quotesTab = QStringLiteral("报价记录");
    l.historyColumns = historyColumns();
    l.quotesColumns = quoteColumns();
    l.historyDataset = QStringLiteral("Q_JhLs");
    l.quotesDataset = QStringLiteral("Q_Zjbj");
    return l;
}

ui::LineDialogLayout orderLineLayout()
{
    ui::LineDialogLayout l = receiptLineLayout();
    l.objectName = QStringLiteral("TF_Cgd_Sele");
    l.caption = QStringLiteral("商品信息(采购订单)");
    l.inputsTitle = QStringLiteral("订货信息");
    // Only the field behind the document number column changes; its caption and place stay. The
    // loop variable must be a reference, or the change would be made to a copy and lost.
    for (LineGridColumn& c : l.historyColumns)
        if (c.field == u"j_sn")
            c.field = QStringLiteral("gl_djh");
    return l;
}

ui::LineDialogLayout returnLineLayout()
{
    ui::LineDialogLayout l = receiptLineLayout();
    l.objectName = QStringLiteral("TF_Cgth_Sele");
    l.caption = QStringLiteral("商品信息(采购退货)");
    l.inputsTitle = QStringLiteral("退货信息");
    l.priceLabel = QStringLiteral("退货单价");
    l.remarkLength = 60;
    // The return has no total of its own: the amounts follow price, quantity and discount.
    l.totalShown = [](const common::RunState&) { return false; };
    l.tabsWithPrices = true;
    // Tab caption and dataset are cleared together, to take the inherited purchase history out;
    // the batch tab set below is the return's own. The quotes tab is kept from the receipt, and
    // historyColumns stays filled.
    l.historyTab.clear();
    l.historyDataset.clear();
    l.batchTab = QStringLiteral("商品批次信息");
    l.batchDataset = QStringLiteral("Q_Tkcpc");
    l.batchReceivedDate = true;
    return l;
}

ui::PickerLayout receiptPickerLayout()
{
    // Goods list and class page start from the same columns; the lines below then replace the
    // class page's set, because its captions differ.
    ui::PickerLayout l = ui::goodsPickerLayout({.objectName = QStringLiteral("TF_Cgjh_Add"),
                                                .caption = QStringLiteral("增加商品(采购进货)"),
                                                .goods = goodsColumns(QStringLiteral("规格")),
                                                .footer = QStringLiteral("合计：")});
    // The class page names the size column and its footer otherwise; the scratch list widens
    // beyond half a wide picker.
    l.classColumns = goodsColumns(QStringLiteral("规格型号"));
    l.classFooter = QStringLiteral("合计数量");
    l.searchHint = QString::fromUtf16(ui::kGoodsSearchHint);
    l.bufferRows = 400;
    // Edited cells are the receipt picker's own choice; the order and return pickers use Shown.
    l.scratchColumns = scratchColumns(ui::LineShapeColumns::Cells::Edited, "单价", "折扣", true);
    l.closedDatasets = {QStringLiteral("Q_Zjjh")};
    l.closeQuestion = QString::fromUtf16(ui::kSaveQuestion);
    // Up to a width of 1300 the list is fixed at 521. Above that it takes half plus 100, in whole
    // numbers: 1301 gives 650 + 100 = 750 and 1600 gives 900, so the width jumps at the limit
    // instead of growing smoothly from 521.
    l.scratchWidth = [](int width) { return width <= 1300 ? 521 : width / 2 + 100; };
    return l;
}

ui::PickerLayout orderPickerLayout()
{
    ui::PickerLayout l = receiptPickerLayout();
    l.objectName = QStringLiteral("TF_Cgd_Add");
    l.caption = QStringLiteral("增加商品(采购订单)");
    // Rebuilds the whole column list because the cell mode is fixed when the columns are made.
    // Captions and the net price column are the same as the receipt's.
    l.scratchColumns = scratchColumns(ui::LineShapeColumns::Cells::Shown, "单价", "折扣", true);
    return l;
}

ui::PickerLayout returnPickerLayout()
{
    QList<LineGridColumn> goods = goodsColumns(QStringLiteral("产品规格"));
    // Index 4 is the place after the model column and before the reference price: number, name,
    // unit and model take 0 to 3. A column added before them in goodsColumns would shift this one.
    goods.insert(4, {QStringLiteral("color_name"), QStringLiteral("注册证号")});
    ui::PickerLayout l = ui::goodsPickerLayout({.objectName = QStringLiteral("TF_Cgth_Add"),
                                                .caption = QStringLiteral("增加商品(采购退货)"),
                                                .goods = goods,
                                                .footer = QStringLiteral("合计数量"),
                                                .narrowScratchWidth = 457});
    l.searchHint = QString::fromUtf16(ui::kGoodsSearchHint);
    l.bufferRows = 100;
    // Without the net price column, and with the return's own captions for price and discount.
    l.scratchColumns = scratchColumns(ui::LineShapeColumns::Cells::Shown, "进价", "打折率", false);
    l.closedDatasets = {QStringLiteral("Q_GoodsTh"), QStringLiteral("Q_Goods2")};
    l.closeQuestion = QString::fromUtf16(ui::kSaveQuestion);
    return l;
}

ui::KindDialogs receiptDialogs()
{
    // The picker's variant and layout are passed as functions, not as finished values, while the
    // line layout is built right here.
    return ui::kindDialogs(receiptRules(), receiptLineLayout(),
                           ui::fixedPicker(receiptPickerVariant, receiptPickerLayout, newGoodsRight()));
}

ui::KindDialogs orderDialogs()
{
    return ui::kindDialogs(purchaseOrderRules(), orderLineLayout(),
                           ui::fixedPicker(orderPickerVariant, orderPickerLayout, newGoodsRight()));
}

ui::KindDialogs returnDialogs()
{
    // The return leaves out the new-goods right that the other two pass to fixedPicker.
    return ui::kindDialogs(purchaseReturnRules(), returnLineLayout(),
                           ui::fixedPicker(returnPickerVariant, returnPickerLayout));
}

}  // namespace purchasing
