#include "db/schema/member_tables.h"

namespace db::schema {

std::span<const TableDef> memberTables()
{
    return {};
}

}  // namespace db::schema
