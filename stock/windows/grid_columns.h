#pragma once
// The columns the stock windows' grids are made of: plain text, a summed quantity, and a cost
// shown only to those who may see cost prices (summed where asked).

#include "common/number_format.h"
#include "ui/data_grid.h"
#include "ui/documents/line_grid.h"

namespace stock::columns {

inline ui::LineGridColumn text(const char* field, const char* caption)
{
    return {QString::fromLatin1(field), QString::fromUtf8(caption)};
}

inline ui::LineGridColumn qty(const char* field, const char* caption)
{
    return {QString::fromLatin1(field), QString::fromUtf8(caption), ui::ColumnFormat::Qty, ui::ColumnShow::Always,
            std::nullopt, true};
}

inline ui::LineGridColumn cost(const char* field, const char* caption, bool summed = false)
{
    return {QString::fromLatin1(field), QString::fromUtf8(caption), ui::ColumnFormat::Amount, ui::ColumnShow::Price,
            std::nullopt, summed};
}

// The batch list of a line dialog: the product, its stock in the batch and the batch numbers.
inline void showBatches(ui::DataGrid& grid, db::Dataset& rows, int quantityDecimals)
{
    ui::GridColumn stock{QStringLiteral("t_sl"), QStringLiteral("库存数量")};
    stock.format = common::qtyColumnFormat(quantityDecimals);
    stock.decimals = quantityDecimals;
    grid.setDataset(rows, {{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                           {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                           stock,
                           {QStringLiteral("t_ph"), QStringLiteral("产品批号")},
                           {QStringLiteral("t_yxq"), QStringLiteral("有效期至")},
                           {QStringLiteral("t_scrq"), QStringLiteral("生产日期")},
                           {QStringLiteral("t_mjph"), QStringLiteral("灭菌批号")}});
}

}  // namespace stock::columns
