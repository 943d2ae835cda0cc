#pragma once
// Changing the declared type of columns that already hold rows. The engine can add a column
// to a table but cannot alter one; where a change matters, the table is built anew with the
// changed column and every row is copied over, ids included.

#include <QHash>
#include <QString>

namespace db {

class Connection;
class TF_DataModule;

// Gives `column` of `table` the declared type `declared`, mapped as every column is mapped
// (numeric → REAL, bit → boolean, texts without letter case). The engine enforces no
// declared length, so a change that keeps what the engine does with the values - their
// affinity and their collation - is skipped: varchar(16) to nvarchar(16), or a text made
// longer, changes nothing in this file. Any other change rebuilds the table.
// Returns whether the table was rebuilt. The table and the column must exist.
bool alterColumnType(Connection& conn, const QString& table, const QString& column, const QString& declared);

// Builds `table` anew with the engine types given for some of its columns (lower-case column
// name → type as the file is to declare it, e.g. "REAL"), keeping every other column as it
// is declared, all rows with their ids, the id counter and the indexes. One transaction,
// joining the caller's.
void rebuildTable(Connection& conn, const QString& table, const QHash<QString, QString>& newTypes);

// Brings every money, price and quantity column of the current layout to numeric(28,8).
// Older releases added such columns as numeric(28,6); here both map to REAL, which holds the
// full double, so a file made by this system has nothing to widen. A column that a file
// declares with another affinity (numeric affinity, for one, stores 10.0 as the integer 10 and
// makes 10/4 come out 2) is rebuilt as REAL with its values kept. Missing tables and columns
// are passed over. Returns the number of tables rebuilt.
int widenNumericColumns(TF_DataModule& dm);

}  // namespace db
