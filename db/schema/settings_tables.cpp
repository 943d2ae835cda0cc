#include "db/schema/settings_tables.h"

namespace db::schema {

std::span<const TableDef> settingsTables()
{
    return {};
}

}  // namespace db::schema
