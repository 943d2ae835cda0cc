#pragma once
// Columns and footers the stock windows' grids share, and the batch list of their line dialogs.

#include "common/number_format.h"
#include "db/dataset.h"
#include "ui/data_grid.h"
#include "ui/grid_footer.h"

namespace stock::columns {

inline ui::GridColumn plain(const char* field, const char* caption, bool hidden = false)
{
    ui::GridColumn c{QString::fromLatin1(field), QString::fromUtf8(caption)};
    c.hidden = hidden;
    return c;
}

// A number column in `format` ("" the plain value) with `decimals` for its export.
inline ui::GridColumn numeric(const char* field, const char* caption, const QString& format, int decimals,
                              bool hidden = false)
{
    ui::GridColumn c = plain(field, caption, hidden);
    c.format = format;
    c.decimals = decimals;
    return c;
}

// The footer: "记录数：" and the row count, the sums of some fields.
using ui::setFooter;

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
