#include "sales/sale_import.h"

#include "common/run_state.h"
#include "posting/moving_average.h"

namespace sales {

using common::documents::ImportedColumn;
using common::documents::LineImportShape;
using common::documents::RowCheck;
using common::documents::TemplateCaption;

namespace {

// Issued at approval, or later by a goods-issue document.
bool issuedLater(const common::RunState& s)
{
    return s.goodsIssueEnabled;
}

constexpr RowCheck kChecks[] = {RowCheck::NoGoods,        RowCheck::NameDiffers,    RowCheck::QtyEmpty,
                                RowCheck::QtyNotNumber,   RowCheck::QtyNotPositive, RowCheck::PriceNotNumber,
                                RowCheck::PriceNegative};

// A line in the base unit at the goods' retail price and cost, never a gift.
constexpr ImportedColumn kColumns[] = {{"ls_zhje", "ts_zje"}, {"g_zhxs", "1"},      {"ls_lsj", "ts_lsj"},
                                       {"ls_cbj", "ts_cbj"},  {"ls_cbj2", "ts_cbj"}, {"ls_zcb", "ts_zcb"},
                                       {"g_tmbz", "''"},      {"t_zp", "''"}};

constexpr TemplateCaption kCaptions[] = {{u"商品编号", true}, {u"商品名称", true}, {u"单位"}, {u"规格型号"},
                                         {u"生产厂商"},       {u"单价"},           {u"折扣"}, {u"数量", true}};

}  // namespace

const LineImportShape& saleLineImport()
{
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

}  // namespace sales
