#include "db/schema/sales_tables.h"

namespace db::schema {

std::span<const TableDef> salesTables()
{
    return {};
}

}  // namespace db::schema
