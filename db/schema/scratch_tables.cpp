#include "db/schema/scratch_tables.h"

namespace db::schema {

std::span<const TableDef> scratchTables()
{
    return {};
}

}  // namespace db::schema
