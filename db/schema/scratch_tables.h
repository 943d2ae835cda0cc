#pragma once
// The per-operator scratch tables: shared by all operators, every row owned by the operator
// named in a_name, and every statement on them names that operator.

#include "db/table.h"

#include <span>

namespace db::schema {

std::span<const TableDef> scratchTables();

CORVANE_DECLARE_TABLE(Tempspxf2)
CORVANE_DECLARE_TABLE(Tempspxf)
CORVANE_DECLARE_TABLE(Jxchz)
CORVANE_DECLARE_TABLE(Sptjtmp)
CORVANE_DECLARE_TABLE(Tempspbd)
CORVANE_DECLARE_TABLE(Tempyyfx)

}  // namespace db::schema
