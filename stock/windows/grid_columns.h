#pragma once
// The batch list the stock windows' line dialogs share.

#include "common/number_format.h"
#include "ui/data_grid.h"

namespace stock::columns {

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
