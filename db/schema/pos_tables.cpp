#include "db/schema/pos_tables.h"

namespace db::schema {

std::span<const TableDef> posTables()
{
    return {};
}

}  // namespace db::schema
