#pragma once
// Table routines: each table of the database has one declarative definition, from which its
// routine drops it, creates it anew with its full column list and writes its built-in rows,
// all in one transaction. A table routine is a re-initialisation: afterwards the table holds
// only its built-in rows, with ids from 1.

#include "db/connection.h"
#include "db/value.h"

#include <QDate>
#include <QString>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace db {

class Connection;
class TF_DataModule;
struct Installation;

// A built-in row as SQL text: the column list and the values as literals.
struct SeedRow {
    const char* columns;
    const char* values;
};

// Writes built-in rows whose values are computed when the routine runs (dates from the
// clock, settings of the installation). Values are bound, never composed into the text.
class SeedWriter {
public:
    SeedWriter(Connection& conn, QString table, QDate today, const Installation& installation)
        : conn_(conn), table_(std::move(table)), today_(today), installation_(installation) {}
    void insert(std::initializer_list<std::pair<const char*, Value>> row);
    const QDate& today() const { return today_; }
    const Installation& installation() const { return installation_; }

private:
    Connection& conn_;
    QString table_;
    QDate today_;
    const Installation& installation_;
};

struct TableDef {
    const char* name;                          // "jxc_goods"
    // The columns after `id` in creation order, as declared: "g_sn varchar(32), g_jj numeric(28,8), ..."
    const char* columns;
    std::span<const SeedRow> rows = {};        // built-in rows, in order
    void (*seed)(SeedWriter&) = nullptr;       // built-in rows computed at run time, after `rows`
    // Indexes for the statements that read the table most, ';' between indexes:
    // "g_sn, ck_sn, gl_kdrq, id; gl_djh"
    const char* indexes = nullptr;
};

// Finds a definition of a group by name while compiling, so a routine can never be bound to
// the wrong table: CORVANE_DEFINE_TABLE(Xsd, definitionNamed(kTables, "jxc_xsd")).
consteval const TableDef& definitionNamed(std::span<const TableDef> tables, std::string_view name)
{
    for (const TableDef& def : tables)
        if (name == def.name)
            return def;
    throw "no such table";
}

struct ColumnDef {
    QString name;
    QString declared;   // as the definition gives it: "varchar(32)", "numeric(28,8)", "bit"
    QString sqlType;    // as the database file declares it: "varchar(32) COLLATE NOCASE", "REAL", ...
};

// A declared type as the database file declares it: numeric → REAL, bit → boolean DEFAULT 0,
// texts with COLLATE NOCASE. Columns added to an existing table are mapped the same way.
// On the server: double precision, the integer domain boolbit, citext.
QString mapType(const QString& declared, Engine engine = Engine::SQLite);

// The columns of a definition with their types mapped for the engine.
std::vector<ColumnDef> columnsOf(const TableDef& def, Engine engine = Engine::SQLite);

// The id column every table begins with: ids never used twice, AUTOINCREMENT on the file,
// an identity on the server.
QString idColumnDefinition(Engine engine);

// The statements that make the table: CREATE TABLE, then its indexes.
QStringList createStatements(const TableDef& def, Engine engine = Engine::SQLite);

// Makes what the statements of the system need of the server and the file has built in or
// registered: case-free text, the boolean domain, and round with the system's rule, isnumeric,
// len, ifnull, iif, instr, total, group_concat and the rest. Safe to run again; nothing to do
// on the file.
void createServerFunctions(Connection& conn);
// The statements createServerFunctions runs, in order.
QStringList serverFunctionStatements();

// Drops, creates and seeds the table inside one transaction (joining the caller's), on the
// working database of the data module or on another connection.
void createTable(TF_DataModule& dm, const TableDef& def);
void createTable(Connection& conn, const TableDef& def, const QDate& today, const Installation& installation);

}  // namespace db

// Declares or defines the table routine create<Name>Table for a definition.
#define CORVANE_DECLARE_TABLE(Name) void create##Name##Table(db::TF_DataModule& dm);
#define CORVANE_DEFINE_TABLE(Name, def) \
    void create##Name##Table(db::TF_DataModule& dm) { db::createTable(dm, def); }
