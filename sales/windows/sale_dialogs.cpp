/*
 * Describes the line dialogs and goods pickers of sales, gifts, orders and returns, and bundles
 * each pair with its rules for the document windows. Layouts are built by copying and changing:
 * the trade line layout is the base of the sale, gift and return lines, and the order line starts
 * from the sale's. Likewise the gift and order pickers start from the sale picker, so a change to
 * a sale layout reaches the kinds derived from it unless they override the field. The functions
 * ending in Dialogs join layout, rules and picker, and the sale's also sends gift lines to the
 * gift dialog.
 */
#include "sales/windows/sale_dialogs.h"

#include "common/rights.h"
#include "common/run_state.h"
#include "sales/customer_return.h"
#include "sales/gift_line.h"
#include "sales/order_picker.h"
#include "sales/return_picker.h"
#include "sales/sale.h"
#include "sales/sale_line.h"
#include "sales/sale_picker.h"
#include "sales/sales_order.h"
#include "ui/documents/kind_picker.h"
#include "ui/documents/price_picker.h"
#include "ui/messages.h"

namespace sales {

using namespace common::documents;
using ui::ColumnFormat;
using ui::ColumnShow;
using ui::LineGridColumn;

namespace {

// Used for the sale picker and, through its copy, for the order picker; the gift picker replaces
// the list with its own.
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

// The price and the total are tied to the sale price right, while date, document number and
// quantity have no such condition.
QList<LineGridColumn> historyColumns()
{
    return {
        {QStringLiteral("ls_xsrq"), QStringLiteral("销售日期")},
        {QStringLiteral("gl_djh"), QStringLiteral("单据号")},
        {QStringLiteral("ls_dj"), QStringLiteral("销售单价"), ColumnFormat::Amount, ColumnShow::SalePrice},
        {QStringLiteral("ls_sl"), QStringLiteral("数量"), ColumnFormat::Qty},
        {QStringLiteral("ls_zje"), QStringLiteral("总金额"), ColumnFormat::Amount, ColumnShow::SalePrice},
    };
}

QList<LineGridColumn> quoteColumns()
{
    return {
        {QStringLiteral("kb_bjrq"), QStringLiteral("报价日期")},
        {QStringLiteral("kb_bj"), QStringLiteral("报价"), ColumnFormat::Amount, ColumnShow::SalePrice},
        {QStringLiteral("g_sj"), QStringLiteral("预设售价"), ColumnFormat::Amount, ColumnShow::SalePrice},
        {QStringLiteral("u_name"), QStringLiteral("报价人")},
        {QStringLiteral("kb_note"), QStringLiteral("备注")},
    };
}

// Beyond the sale's goods columns this one has the registration number and the reference purchase
// price. The caption over gg_name is a parameter because the two pages of the return picker word
// it differently.
QList<LineGridColumn> returnGoodsColumns(const QString& modelCaption)
{
    return {
        {QStringLiteral("g_sn"), QStringLiteral("商品编号")},
        {QStringLiteral("g_name"), QStringLiteral("商品名称")},
        {QStringLiteral("dw_name"), QStringLiteral("单位")},
        {QStringLiteral("gg_name"), modelCaption},
        {QStringLiteral("color_name"), QStringLiteral("注册证号")},
        {QStringLiteral("g_jj"), QStringLiteral("参考进价"), ColumnFormat::Amount, ColumnShow::SalePrice},
        {QStringLiteral("g_sj"), QStringLiteral("预设售价"), ColumnFormat::Amount, ColumnShow::SalePrice},
        {QStringLiteral("kc_sl"), QStringLiteral("库存数"), ColumnFormat::Qty},
        {QStringLiteral("g_sccs"), QStringLiteral("生产厂商")},
    };
}

// The picker's rows of a sale, in the sales kinds' scratch rows' shape.
QList<LineGridColumn> saleScratchColumns(ui::LineShapeColumns::Cells cells)
{
    using enum ui::LineField;
    // The cells argument decides whether the staged rows can be edited in place: the sale asks for
    // Edited, the order for Shown.
    const ui::LineShapeColumns c(kSaleScratch.line, cells);
    // The order of the columns matters beyond the screen, since orderPickerLayout inserts another
    // one by its index.
    return {ui::textColumn("g_name", "商品名称"), c(Unit, "单位"), c(Price, "单价"), c(Qty, "数量"),
            c(TaxPrice, "含税单价"), c(Discount, "打折率"), c(Total, "总金额"), c(BatchNo, "生产批号"),
            c(Produced, "生产日期"), c(Expiry, "有效期至"), c(SterileNo, "灭菌批号")};
}

bool retailShown(const common::RunState& s)
{
    return s.retailPriceEnabled;
}

// Shared by the sale and return lines, and by the order line through the sale's layout. It is read
// only and disappears when the retail price setting is off.
ui::LineInput retailInput()
{
    return {.name = QStringLiteral("retail"), .caption = QStringLiteral("零售价"), .objectName = QStringLiteral("tlsj"),
            .readOnly = true, .shown = retailShown};
}

// The sale's price may be typed where the settings allow, or by who does not see it.
bool salePriceEditable(const common::RunState& s)
{
    // One combination alone gives false: prices are visible and editing is switched off. With
    // prices hidden the result is true whatever the setting says.
    return !seesPrices(s, PriceScope::Sale) || s.allowEditSalePrice;
}

// The batch a sale line takes from the warehouse's stock, shown beside the batch numbers.
QList<ui::LineInput> batchLabels()
{
    using Type = ui::LineInput::Type;
    // The names come from the sale_line constants rather than from literals, so that the labels
    // and the code which fills them by name stay in step.
    return {
        {.name = QLatin1String(sale_line::kBatchExpiry), .caption = QStringLiteral("有效期至"), .type = Type::Label,
         .objectName = QStringLiteral("tyxq")},
        {.name = QLatin1String(sale_line::kBatchProduced), .caption = QStringLiteral("生产日期"), .type = Type::Label,
         .objectName = QStringLiteral("tscrq")},
        {.name = QLatin1String(sale_line::kBatchStock), .caption = QStringLiteral("当前库存"), .type = Type::Label,
         .objectName = QStringLiteral("gkc1")},
    };
}

// Holds what the sale, gift and return lines have in common: the history, quote and batch tabs
// with their datasets, and the price picker. It leaves the use of the batch fields open, and each
// kind settles that for itself.
ui::LineDialogLayout tradeLineLayout()
{
    ui::LineDialogLayout l;
    l.caption = QStringLiteral("商品信息(商品销售)");
    l.inputsTitle = QStringLiteral("销售信息");
    l.priceLabel = QStringLiteral("参考售价");
    l.historyTab = QStringLiteral("客户消费该商品记录");
    l.quotesTab = QStringLiteral("报价记录");
    l.historyColumns = historyColumns();
    l.quotesColumns = quoteColumns();
    l.historyDataset = QStringLiteral("Q_XsLs");
    l.quotesDataset = QStringLiteral("Q_Khbj");
    l.batchTab = QStringLiteral("商品批次信息");
    l.batchDataset = QStringLiteral("Q_Tkcpc");
    // Captures nothing, so the layout can be copied and kept freely. The goods, their name and the
    // unit arrive at each call.
    l.pricePicker = [](db::TF_DataModule& dm, const common::RunState& state, QWidget* parent, const QString& goods,
                       const QString& name, const QString& unit) {
        return ui::pickSalePrice(dm, state, goods, name, unit, parent);
    };
    return l;
}

}  // namespace

// Also the starting point of orderLineLayout, so inputs or rules added here appear in the order
// dialog unless they are reset there.
ui::LineDialogLayout saleLineLayout()
{
    using Type = ui::LineInput::Type;
    ui::LineDialogLayout l = tradeLineLayout();
    l.objectName = QStringLiteral("TF_Spxs_Sele");
    // A sale takes its batch from the warehouse's stock: the batch fields only show it.
    l.batchNo = ui::InputUse::Shown;
    l.sterileNo = ui::InputUse::Shown;
    l.produced = ui::InputUse::Hidden;
    l.expiry = ui::InputUse::Hidden;
    l.inputs = {
        retailInput(),
        {.name = QStringLiteral("netPrice"), .caption = QStringLiteral("折后价"), .type = Type::NetPrice,
         .objectName = QStringLiteral("lzhj"),
         .shown = [](const common::RunState& s) { return onWithPriceRight(s, s.discountEnabled, PriceScope::Sale); }},
    };
    l.inputs << batchLabels();
    l.inputs << ui::LineInput{.name = QStringLiteral("cost"), .caption = QStringLiteral("基本单位成本价"),
                              .objectName = QStringLiteral("tcbj"), .shown = sale_line::costShown};
    // Showing the total needs both the right to see sale prices and the setting that allows
    // editing them, whereas the price rule below asks for the setting alone.
    l.totalShown = [](const common::RunState& s) { return seesPrices(s, PriceScope::Sale) && s.allowEditSalePrice; };
    l.priceEditable = [](const common::RunState& s) { return s.allowEditSalePrice; };
    // Copies the rule as it stands at this point, so it has to follow the assignment above. A
    // later change of priceEditable does not carry over, which is why the order layout sets both.
    l.taxPriceEditable = l.priceEditable;
    return l;
}

// Starts from the trade layout and not from the sale's, so the retail, net price and cost inputs
// never come in. The caption and the history and quote tabs stay as the trade layout has them.
ui::LineDialogLayout giftLineLayout()
{
    ui::LineDialogLayout l = tradeLineLayout();
    l.objectName = QStringLiteral("TF_Spxs_Sele2");
    // A gift is free and given in the goods' base unit: a batch and a quantity.
    l.money = ui::LineMoneyInputs::None;
    l.unit = false;
    l.batchNo = ui::InputUse::Shown;
    l.sterileNo = ui::InputUse::Shown;
    l.produced = ui::InputUse::Hidden;
    l.expiry = ui::InputUse::Hidden;
    l.inputs = batchLabels();
    return l;
}

// Keeps the sale's inputs and batch fields and changes only the names and the money rules.
ui::LineDialogLayout orderLineLayout()
{
    ui::LineDialogLayout l = saleLineLayout();
    l.objectName = QStringLiteral("TF_Spdd_Sele");
    l.caption = QStringLiteral("商品信息(销售订单)");
    // An order's total can always be typed; its price only where the settings allow.
    l.totalShown = nullptr;
    l.priceEditable = salePriceEditable;
    // Needed because the copied layout still carries the sale's own rule, which replacing
    // priceEditable leaves untouched.
    l.taxPriceEditable = nullptr;
    return l;
}

// Starts from the trade layout, so the batch number, sterile number and both dates keep the
// layout's defaults instead of being shown only or hidden as on a sale. That fits a return, whose
// batch may be one the warehouse does not hold. For the same reason it has no batch labels among
// its inputs.
ui::LineDialogLayout returnLineLayout()
{
    ui::LineDialogLayout l = tradeLineLayout();
    l.objectName = QStringLiteral("TF_Xsth_Sele");
    l.caption = QStringLiteral("商品信息(销售退货)");
    l.inputsTitle = QStringLiteral("退货信息");
    l.priceLabel = QStringLiteral("退货单价");
    l.remarkLength = 60;
    l.inputs = {retailInput()};
    l.priceEditable = salePriceEditable;
    l.tabsWithPrices = true;
    return l;
}

// The gift and order pickers are copies of this one, so the search hint, the buffer of 400 rows
// and the class dataset hold for them as well.
ui::PickerLayout salePickerLayout()
{
    ui::PickerLayout l = ui::goodsPickerLayout({.objectName = QStringLiteral("TF_Spxs_Add"),
                                                .caption = QStringLiteral("增加商品(商品销售)"),
                                                .goods = goodsColumns(),
                                                .narrowScratchWidth = 510,
                                                .classDataset = QStringLiteral("Q_GCSpxs")});
    l.searchHint = QString::fromUtf16(ui::kGoodsSearchHint);
    l.bufferRows = 400;
    l.scratchColumns = saleScratchColumns(ui::LineShapeColumns::Cells::Edited);
    l.closedDatasets = {QStringLiteral("Q_GoodsXs"), QStringLiteral("Q_Goods2")};
    return l;
}

ui::PickerLayout giftPickerLayout()
{
    ui::PickerLayout l = salePickerLayout();
    l.objectName = QStringLiteral("TF_Spxs_Add2");
    l.caption = QStringLiteral("增加商品(商品赠送)");
    l.allColumns = {
        {QStringLiteral("g_sn"), QStringLiteral("商品编号")},
        {QStringLiteral("g_name"), QStringLiteral("商品名称")},
        {QStringLiteral("dw_name"), QStringLiteral("单位")},
        {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
        {QStringLiteral("color_name"), QStringLiteral("注册证号")},
        {QStringLiteral("g_sj"), QStringLiteral("预设售价"), ColumnFormat::Amount, ColumnShow::SalePrice},
        {QStringLiteral("kc_sl"), QStringLiteral("库存数"), ColumnFormat::Qty},
    };
    // Has to follow the assignment of allColumns; before it, the class page would get the sale's
    // columns.
    l.classColumns = l.allColumns;
    // Read only: a gift changes only through its line dialog.
    using enum ui::LineField;
    const ui::LineShapeColumns c(kSaleScratch.line);
    l.scratchColumns = {ui::textColumn("g_name", "商品名称"), c(Unit, "单位"), c(Price, "单价"), c(Discount, "打折率"),
                        {QStringLiteral("g_sj"), QStringLiteral("折后价"), ColumnFormat::Amount, ColumnShow::Discount},
                        c(Qty, "数量"), c(Total, "总金额")};
    l.closedDatasets = {QStringLiteral("Q_Dhxsd"), QStringLiteral("Q_Dhxssp")};
    return l;
}

ui::PickerLayout orderPickerLayout()
{
    ui::PickerLayout l = salePickerLayout();
    l.objectName = QStringLiteral("TF_Spdd_Add");
    l.caption = QStringLiteral("增加商品(销售订单)");
    // The staged rows change only through the line dialog; the discounted price beside the price.
    l.scratchColumns = saleScratchColumns(ui::LineShapeColumns::Cells::Shown);
    // Index 3 places the discounted price between price and quantity, after name, unit and price
    // at 0 to 2. The insertion must come after the list is assigned, or it would be lost, and the
    // index must move if a column is added in front.
    l.scratchColumns.insert(3, {QStringLiteral("g_sj"), QStringLiteral("单价"), ColumnFormat::Amount, ColumnShow::Discount});
    return l;
}

ui::PickerLayout returnPickerLayout()
{
    ui::PickerLayout l = ui::goodsPickerLayout({.objectName = QStringLiteral("TF_Xsth_Add"),
                                                .caption = QStringLiteral("增加商品(销售退货)"),
                                                .goods = returnGoodsColumns(QStringLiteral("规格型号")),
                                                .narrowScratchWidth = 498,
                                                .classDataset = QStringLiteral("Q_GoodsClassXsth")});
    l.searchHint = QString::fromUtf16(ui::kGoodsSearchHint);
    // The class page names the size column otherwise.
    l.classColumns = returnGoodsColumns(QStringLiteral("商品规格"));
    l.bufferRows = 400;
    using enum ui::LineField;
    const ui::LineShapeColumns c(kSaleScratch.line);
    l.scratchColumns = {ui::textColumn("g_name", "商品名称"), c(Unit, "单位"), c(Price, "单价"), c(Discount, "打折率"),
                        c(TaxPrice, "含税单价"), c(Qty, "数量"), c(Total, "总金额"), c(BatchNo, "生产批号"),
                        c(Produced, "生产日期"), c(Expiry, "有效期至"), c(SterileNo, "灭菌批号")};
    l.closedDatasets = {QStringLiteral("Q_GoodsTh"), QStringLiteral("Q_Goods2")};
    l.closeQuestion = QString::fromUtf16(ui::kSaveQuestion);
    return l;
}

ui::KindDialogs giftDialogs()
{
    return ui::kindDialogs(giftRules(), giftLineLayout(), ui::fixedPicker(giftPickerVariant, giftPickerLayout));
}

// The new opener keeps its own copies of the sale's and the gift's line dialogs. The sale's is
// overwritten by this very assignment, and the gift's comes from a temporary that is gone
// afterwards. Of the gift bundle only the line dialog is used; the picker stays the sale's.
ui::KindDialogs saleDialogs()
{
    ui::KindDialogs sale =
        ui::kindDialogs(saleRules(), saleLineLayout(), ui::fixedPicker(salePickerVariant, salePickerLayout));
    // A gift line opens in the gift line dialog wherever the sale shows it.
    sale.lineDialog = [saleLine = sale.lineDialog, giftLine = giftDialogs().lineDialog](
                          db::TF_DataModule& dm, common::RunState& state, QWidget* parent, const DocumentHost& host,
                          const LineRequest& request) {
        // Decided anew for each request, so one sale can hold ordinary and gift lines side by
        // side.
        return isGiftLine(dm, kXS, request) ? giftLine(dm, state, parent, host, request)
                                            : saleLine(dm, state, parent, host, request);
    };
    return sale;
}

ui::KindDialogs orderDialogs()
{
    return ui::kindDialogs(salesOrderRules(), orderLineLayout(), ui::fixedPicker(orderPickerVariant, orderPickerLayout));
}

// returnLayout takes this bundle for the customer return window. The picker functions are passed
// by name and not called here.
ui::KindDialogs returnDialogs()
{
    return ui::kindDialogs(customerReturnRules(), returnLineLayout(),
                           ui::fixedPicker(returnPickerVariant, returnPickerLayout));
}

}  // namespace sales
