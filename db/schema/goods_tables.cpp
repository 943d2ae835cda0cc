#include "db/schema/goods_tables.h"

namespace db::schema {

std::span<const TableDef> goodsTables()
{
    return {};
}

}  // namespace db::schema
