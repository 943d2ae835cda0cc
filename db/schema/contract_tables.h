#pragma once
// The contracts, contacts, services and waybills.

#include "db/table.h"

#include <span>

namespace db::schema {

std::span<const TableDef> contractTables();

}  // namespace db::schema
