#pragma once
// The parties, warehouses and staff.

#include "db/table.h"

#include <span>

namespace db::schema {

std::span<const TableDef> partyTables();

}  // namespace db::schema
