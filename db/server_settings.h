#pragma once
// A program folder pointed at a server database, for the tools that make throwaway databases
// (tests, benchmarks): the address from the environment and the [database] of corvane.ini.

#include "db/engine.h"

namespace db {

// <prefix>PGHOST (default 127.0.0.1), <prefix>PGPORT (5432), <prefix>PGUSER (corvane_test) and
// <prefix>PGPASSWORD, for the database `name`.
ServerAddress serverAddressFromEnvironment(const char* prefix, const QString& name);

// Writes the [database] of corvane.ini in the folder (ending with '/') so that every data
// module made on the folder reaches that database.
void writeServerSettings(const QString& folder, const ServerAddress& a);

}  // namespace db
