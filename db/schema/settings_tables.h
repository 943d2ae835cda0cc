#pragma once
// The settings and administration.

#include "db/table.h"

#include <span>

namespace db::schema {

std::span<const TableDef> settingsTables();

}  // namespace db::schema
