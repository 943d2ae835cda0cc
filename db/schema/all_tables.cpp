#include "db/schema/all_tables.h"

#include "db/connection.h"
#include "db/data_module.h"
#include "db/schema/schema.h"

namespace db::schema {

void createAllTables(TF_DataModule& dm)
{
    Transaction tx(dm.ADOConn);
    for (const TableDef* def : allTableDefs())
        createTable(dm, *def);
    tx.commit();
}

}  // namespace db::schema
