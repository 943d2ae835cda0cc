#pragma once
// The members and loyalty.

#include "db/table.h"

#include <span>

namespace db::schema {

std::span<const TableDef> memberTables();

}  // namespace db::schema
