#pragma once
// The finance.

#include "db/table.h"

#include <span>

namespace db::schema {

std::span<const TableDef> financeTables();

}  // namespace db::schema
