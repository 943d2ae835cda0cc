/*
 * Gives access to the goods table definitions in two ways: as one span over the whole group, and
 * through a separate name per table, which goods_tables.cpp binds to an entry of the same array.
 */
#pragma once
// The goods tables: classes, products, units, colours, sizes, prices, barcodes.

#include "db/table.h"

#include <span>

namespace db::schema {

std::span<const TableDef> goodsTables();

CORVANE_DECLARE_TABLE(Goodsclass)
CORVANE_DECLARE_TABLE(Goods)
CORVANE_DECLARE_TABLE(Goodsdw)
CORVANE_DECLARE_TABLE(Goodstm)
CORVANE_DECLARE_TABLE(Goodstmp)
CORVANE_DECLARE_TABLE(Goodsdwtmp)
CORVANE_DECLARE_TABLE(Dw)
CORVANE_DECLARE_TABLE(Hjxx)
CORVANE_DECLARE_TABLE(Dxdz)
CORVANE_DECLARE_TABLE(Sptjb)
CORVANE_DECLARE_TABLE(Goodsprice)
CORVANE_DECLARE_TABLE(Color)
CORVANE_DECLARE_TABLE(Ggxh)
CORVANE_DECLARE_TABLE(Goodsremind)
CORVANE_DECLARE_TABLE(Yjlx)
CORVANE_DECLARE_TABLE(Tym)

}  // namespace db::schema
