#pragma once
// The purchase documents.

#include "db/table.h"

#include <span>

namespace db::schema {

std::span<const TableDef> purchaseTables();

}  // namespace db::schema
