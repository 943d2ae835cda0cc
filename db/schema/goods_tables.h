#pragma once
// The goods tables: classes, products, units, colours, sizes, prices, barcodes.

#include "db/table.h"

#include <span>

namespace db::schema {

std::span<const TableDef> goodsTables();

}  // namespace db::schema
