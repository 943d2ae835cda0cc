#pragma once
// A program folder pointed at a server database, for the tools that make throwaway databases
// (tests, benchmarks): the address from the environment and the [database] of corvane.ini.
// And the databases themselves, made and dropped through the server's maintenance database.

#include "db/engine.h"

namespace db {

// <prefix>PGHOST (default 127.0.0.1), <prefix>PGPORT (5432), <prefix>PGUSER (corvane_test) and
// <prefix>PGPASSWORD, for the database `name`.
ServerAddress serverAddressFromEnvironment(const char* prefix, const QString& name);

// Writes the [database] of corvane.ini in the folder (ending with '/') so that every data
// module made on the folder reaches that database.
void writeServerSettings(const QString& folder, const ServerAddress& a);

// Whether the database `a.name` is on the server of `a`.
bool serverDatabaseExists(const ServerAddress& a);

// Makes the database `a.name` with texts in UTF-8 that sort and compare by their bytes, as the
// file sorts them. An existing database of that name is an error.
void createServerDatabase(const ServerAddress& a);

// Drops the database `a.name` when it is there. One that a session still uses is an error.
void dropServerDatabase(const ServerAddress& a);

}  // namespace db
