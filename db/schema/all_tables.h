#pragma once
// Whole-database routines: a complete new database, clearing its business data, and the
// operator's scratch lines. Each is all or nothing: it runs in one transaction that takes the
// write lock at once, so a failure half way, or another program writing at that moment,
// leaves the database as it was; the error then says in words what failed.

#include <QString>

namespace db {
class TF_DataModule;
}

namespace db::schema {

// Runs the table routine of every table: an empty database with its built-in rows.
void createAllTables(TF_DataModule& dm);

// Sets every product's stock to 0 and its supplier to the built-in one, then re-creates every
// table that is not master or configuration data: documents, ledgers, batch stock, history,
// messages and logs are gone; goods, parties, warehouses, staff, operators, members, the
// settings and the per-warehouse stock stay.
void clearBusinessData(TF_DataModule& dm);

// clearBusinessData, and the per-warehouse stock emptied as well.
void clearBusinessDataAndStock(TF_DataModule& dm);

// Deletes the operator's rows of the two goods-line scratch tables; other operators' rows stay.
void clearOperatorTempRows(TF_DataModule& dm, const QString& operatorName);

}  // namespace db::schema
