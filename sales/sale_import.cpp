/*
 * Describes how workbook rows become lines of a sale or of a sales order. Each shape ties together
 * column positions, row checks, extra columns to fill, the cost function and the template's
 * captions. The template writers use the same shape as the import, so a column that moves has to
 * move in the positions and in the captions alike.
 */
#include "sales/sale_import.h"

#include "common/run_state.h"
#include "posting/moving_average.h"

#include <span>

namespace sales {

using common::documents::ImportedColumn;
using common::documents::LineImportShape;
using common::documents::RowCheck;
using common::documents::TemplateCaption;

namespace {

// Issued at approval, or later by a goods-issue document.
bool issuedLater(const common::RunState& s)
{
    // Handed over as a function, so the setting is read when it is called and not when the static
    // shape is built.
    return s.goodsIssueEnabled;
}

// A price of 0 passes here and an empty one has no check, while the order's list has PriceEmpty
// and PriceNotPositive.
constexpr RowCheck kChecks[] = {RowCheck::NoGoods,        RowCheck::NameDiffers,    RowCheck::QtyEmpty,
                                RowCheck::QtyNotNumber,   RowCheck::QtyNotPositive, RowCheck::PriceNotNumber,
                                RowCheck::PriceNegative};

// A line in the base unit at the goods' retail price and cost, never a gift. A sale's line
// carries an empty label; an order's none, as the order's picker writes its lines.
constexpr ImportedColumn kColumns[] = {{"ls_zhje", "ts_zje"}, {"g_zhxs", "1"},      {"ls_lsj", "ts_lsj"},
                                       {"ls_cbj", "ts_cbj"},  {"ls_cbj2", "ts_cbj"}, {"ls_zcb", "ts_zcb"},
                                       {"t_zp", "''"},        {"g_tmbz", "''"}};
// Drops the last entry, so g_tmbz has to stay last in kColumns; an entry added after it would be
// the one orders lose.
constexpr auto kOrderColumns = std::span(kColumns).first<std::size(kColumns) - 1>();

// The order of the captions is the order of the columns: 单价 is sixth and 数量 eighth, as the
// positions in saleLineImport say.
constexpr TemplateCaption kCaptions[] = {{u"商品编号", true}, {u"商品名称", true}, {u"单位"}, {u"规格型号"},
                                         {u"生产厂商"},       {u"单价"},           {u"折扣"}, {u"数量", true}};

constexpr RowCheck kOrderChecks[] = {RowCheck::NoGoods,        RowCheck::NameDiffers,   RowCheck::QtyEmpty,
                                     RowCheck::QtyNotNumber,   RowCheck::QtyNotPositive, RowCheck::PriceEmpty,
                                     RowCheck::PriceNotNumber, RowCheck::PriceNotPositive};

// Price third, discount fourth, quantity fifth and remark sixth, matching the positions in
// salesOrderLineImport.
constexpr TemplateCaption kOrderCaptions[] = {{u"商品编号", true}, {u"商品名称", true}, {u"单价", true},
                                              {u"折扣"},           {u"数量", true},     {u"备注"}};

}  // namespace

const LineImportShape& saleLineImport()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // Positions count from 1.
    static const LineImportShape shape{.kind = &common::documents::kXS,
                                       .positions = {.price = 6, .qty = 8},
                                       .checks = kChecks,
                                       .movesLater = issuedLater,
                                       .ownColumns = kColumns,
                                       .costs = posting::getCostPricesAt,
                                       .templateCaptions = kCaptions};
    return shape;
}

void writeSaleImportTemplate(const QString& path)
{
    common::documents::writeImportTemplate(path, saleLineImport());
}

const LineImportShape& salesOrderLineImport()
{
    // Unlike the sale's shape it sets no movesLater, requires the goods in the warehouse and
    // brings its own texts for a quantity or price that is not a number.
    static const LineImportShape shape{.kind = &common::documents::kXD,
                                       .positions = {.price = 3, .qty = 5, .discount = 4, .remark = 6},
                                       .goodsInWarehouse = true,
                                       .checks = kOrderChecks,
                                       .ownColumns = kOrderColumns,
                                       .costs = posting::getCostPricesAt,
                                       .templateCaptions = kOrderCaptions,
                                       .qtyNotNumber = common::documents::kOrderRowQtyNotNumber,
                                       .priceNotNumber = common::documents::kOrderRowPriceNotNumber};
    return shape;
}

void writeSalesOrderImportTemplate(const QString& path)
{
    common::documents::writeImportTemplate(path, salesOrderLineImport());
}

}  // namespace sales
