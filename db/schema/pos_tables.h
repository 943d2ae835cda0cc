#pragma once
// The point of sale.

#include "db/table.h"

#include <span>

namespace db::schema {

std::span<const TableDef> posTables();

}  // namespace db::schema
