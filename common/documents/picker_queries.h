#pragma once
// Parts of the goods lists of the pickers that list a warehouse's stock (returns, sales):
// numbered placeholders for values a statement names twice, and the goods over the stock rows
// of the document's warehouse.

#include "common/documents/goods_picker.h"

namespace common::documents {

// `value` bound to the list's statement, as its numbered placeholder ("?2").
inline QString bindNumbered(GoodsQuery& q, const QString& value)
{
    q.params.emplace_back(value);
    return QStringLiteral("?") + QString::number(q.params.size());
}

// The goods of a list with the stock of the document's warehouse, whose stock rows are read
// once and joined in memory ("b"): every product with its stock there or 0, or, `warehouseOnly`,
// the goods with a stock row there (above 0 where `inStockOnly`). The list's statement starts
// with `with`, reads `from` and adds `where` to its own conditions; `warehouse` is the bound
// warehouse's placeholder. Sets the query's qualifier and stock column.
struct WarehouseGoods {
    QString warehouse;
    QString with;
    QString from;
    QString where;
};

inline WarehouseGoods warehouseGoods(GoodsQuery& q, const QString& warehouse, bool warehouseOnly, bool inStockOnly)
{
    WarehouseGoods g;
    q.qualifier = QStringLiteral("a.");
    g.warehouse = bindNumbered(q, warehouse);
    g.with = QStringLiteral("with b as materialized (select g_sn,kc_sl from jxc_kcsp where ck_sn=%1) ").arg(g.warehouse);
    if (!warehouseOnly) {
        q.stockColumn = QStringLiteral("coalesce(b.kc_sl,0)");
        g.from = QStringLiteral("jxc_goods a left join b on b.g_sn=a.g_sn");
    } else {
        q.stockColumn = QStringLiteral("b.kc_sl");
        g.from = QStringLiteral("jxc_goods a join b on b.g_sn=a.g_sn");
        if (inStockOnly)
            g.where = QStringLiteral(" and b.kc_sl>0");
    }
    return g;
}

}  // namespace common::documents
