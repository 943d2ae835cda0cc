#pragma once
// The per-operator scratch tables.

#include "db/table.h"

#include <span>

namespace db::schema {

std::span<const TableDef> scratchTables();

}  // namespace db::schema
