#include "db/schema/contract_tables.h"

namespace db::schema {

std::span<const TableDef> contractTables()
{
    return {};
}

}  // namespace db::schema
