#pragma once
// Whole-database routines: a complete new database, and clearing its business data.

namespace db {
class TF_DataModule;
}

namespace db::schema {

// Runs the table routine of every table: an empty database with its built-in rows.
void createAllTables(TF_DataModule& dm);

}  // namespace db::schema
