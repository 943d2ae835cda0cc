#include "db/schema/party_tables.h"

namespace db::schema {

std::span<const TableDef> partyTables()
{
    return {};
}

}  // namespace db::schema
