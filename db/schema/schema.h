#pragma once
// The layout of the database: every table with its definition and routine.

#include "db/table.h"

#include <QString>
#include <span>
#include <vector>

namespace db::schema {

// Every table definition of the working database, group by group.
const std::vector<const TableDef*>& allTableDefs();

// The definition of a table by name (letter case does not matter); nullptr when unknown.
const TableDef* findTable(QStringView name);

// Runs the table routine of a table known by name; an unknown name is an error.
void createTableNamed(TF_DataModule& dm, QStringView name);

// The account-set list data/codeinfo.dll with its built-in set, made anew at `path`.
void createAccountSetList(const QString& path, const QDate& today, const Installation& installation);

}  // namespace db::schema
