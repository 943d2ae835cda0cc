#include "db/schema/stock_tables.h"

namespace db::schema {

std::span<const TableDef> stockTables()
{
    return {};
}

}  // namespace db::schema
