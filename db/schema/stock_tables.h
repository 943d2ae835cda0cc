#pragma once
// The stock, stock documents and the stock ledger.

#include "db/table.h"

#include <span>

namespace db::schema {

std::span<const TableDef> stockTables();

}  // namespace db::schema
