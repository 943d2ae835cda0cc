#include "db/schema/purchase_tables.h"

namespace db::schema {

std::span<const TableDef> purchaseTables()
{
    return {};
}

}  // namespace db::schema
