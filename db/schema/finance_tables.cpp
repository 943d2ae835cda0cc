#include "db/schema/finance_tables.h"

namespace db::schema {

std::span<const TableDef> financeTables()
{
    return {};
}

}  // namespace db::schema
