#pragma once
// The sales documents.

#include "db/table.h"

#include <span>

namespace db::schema {

std::span<const TableDef> salesTables();

}  // namespace db::schema
