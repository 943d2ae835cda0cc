/*
 * Changes the types of existing columns, by a different route on each engine. The server alters a
 * column in place. For a database file the columns are read back from the file itself, and
 * rebuildTable copies the table into a new one that takes over its name, indexes and id counter.
 * alterColumnType handles one column, while widenNumericColumns goes through the schema's tables.
 * Both first compare the present type with the wanted one, because a rebuild copies every row.
 */
#include "db/column_change.h"

#include "db/connection.h"
#include "db/data_module.h"
#include "db/errors.h"
#include "db/schema/schema.h"
#include "db/table.h"

#include <QRegularExpression>
#include <QStringList>
#include <sqlite3.h>
#include <vector>

namespace db {

namespace {

enum class Affinity { Integer, Text, Blob, Real, Numeric };

// The engine's own rules, in its order, for the affinity a declared type gives a column.
Affinity affinityOf(const QString& declared)
{
    // The order of the tests decides: "interval text" is Integer, because INT is looked for before
    // TEXT. "numeric(28,8)" matches none of them and ends as Numeric.
    const QString t = declared.toUpper();
    if (t.contains(u"INT"))
        return Affinity::Integer;
    if (t.contains(u"CHAR") || t.contains(u"CLOB") || t.contains(u"TEXT"))
        return Affinity::Text;
    if (t.contains(u"BLOB") || t.trimmed().isEmpty())
        return Affinity::Blob;
    if (t.contains(u"REAL") || t.contains(u"FLOA") || t.contains(u"DOUB"))
        return Affinity::Real;
    return Affinity::Numeric;
}

// Names cannot be bound to a ? and are written into the statement text, so a name that does not
// match the pattern throws before it gets there.
void checkIdentifier(const QString& name)
{
    static const QRegularExpression ok(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!ok.match(name).hasMatch())
        throw DbError(QStringLiteral("无效的表名或字段名：") + name);
}

struct FileColumn {
    QString name;
    QString type;        // declared type as the file has it, without collation or default
    QString dflt;        // default as SQL text, "" when none
    bool notNull = false;
    bool primaryKey = false;
    bool autoIncrement = false;
    QString collation;   // "BINARY", "NOCASE", ...
};

// An unknown table gives an empty list and no error; rebuildTable and alterColumnType turn that
// into their own messages.
std::vector<FileColumn> columnsInFile(Connection& conn, const QString& table)
{
    std::vector<FileColumn> cols;
    // notnull is quoted because it is a keyword of the engine. Ordering by cid keeps the columns
    // in their places when the table is rebuilt.
    Statement st(conn, QStringLiteral(R"(select name, type, "notnull", dflt_value, pk from pragma_table_info(?) order by cid)"));
    st.bind({table});
    const QByteArray tableUtf8 = table.toUtf8();
    while (st.step()) {
        FileColumn c;
        c.name = st.value(0).toText();
        c.type = st.value(1).toText();
        c.notNull = st.value(2).toInteger() != 0;
        c.dflt = st.value(3).toText();
        c.primaryKey = st.value(4).toInteger() != 0;
        const QByteArray nameUtf8 = c.name.toUtf8();
        const char* collation = nullptr;
        int autoInc = 0;
        const int rc = sqlite3_table_column_metadata(conn.handle(), "main", tableUtf8.constData(), nameUtf8.constData(),
                                                     nullptr, &collation, nullptr, nullptr, &autoInc);
        if (rc != SQLITE_OK)
            throwError(conn.handle(), rc);
        c.collation = QString::fromUtf8(collation ? collation : "BINARY");
        c.autoIncrement = autoInc != 0;
        cols.push_back(std::move(c));
    }
    return cols;
}

QString definitionOf(const FileColumn& c)
{
    QString def = c.name;
    if (!c.type.isEmpty())
        def += u' ' + c.type;
    // AUTOINCREMENT has to be written again, or the rebuilt table could give the ids of deleted
    // rows to new ones.
    if (c.primaryKey)
        return def + (c.autoIncrement ? QStringLiteral(" PRIMARY KEY AUTOINCREMENT") : QStringLiteral(" PRIMARY KEY"));
    if (c.notNull)
        def += QStringLiteral(" NOT NULL");
    if (!c.dflt.isEmpty())
        def += QStringLiteral(" DEFAULT ") + c.dflt;
    if (c.collation.compare(u"BINARY", Qt::CaseInsensitive) != 0)
        def += QStringLiteral(" COLLATE ") + c.collation;
    return def;
}

// "text COLLATE NOCASE" gives NOCASE; a type that names no collation gives BINARY, the engine's
// default, so both sides of a comparison always have a name.
QString collationOf(const QString& engineType)
{
    static const QRegularExpression collate(QStringLiteral(R"(\bCOLLATE\s+(\w+))"), QRegularExpression::CaseInsensitiveOption);
    const auto m = collate.match(engineType);
    return m.hasMatch() ? m.captured(1) : QStringLiteral("BINARY");
}

// The result points into `cols` and is valid as long as that vector lives unchanged.
const FileColumn* findColumn(const std::vector<FileColumn>& cols, const QString& name)
{
    for (const FileColumn& c : cols)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// The type of a column of the server database as the server names it ("double precision",
// "citext", "boolbit"), "" when the table or the column is missing.
QString serverColumnType(Connection& conn, const QString& table, const QString& column)
{
    // PostgreSQL folds unquoted names to lower case, hence lower(). System columns have numbers
    // below 1, and dropped columns stay in the catalogue with a mark; both are left out.
    Statement st(conn, QStringLiteral("select format_type(a.atttypid, a.atttypmod) from pg_attribute a "
                                      "where a.attrelid = to_regclass(lower(?)) and a.attname = lower(?) "
                                      "and a.attnum > 0 and not a.attisdropped"));
    st.bind({table, column});
    return st.step() ? st.value(0).toText() : QString();
}

// The server alters a column's type in place, converting the values it holds.
bool alterServerColumn(Connection& conn, const QString& table, const QString& column, const QString& engineType)
{
    // Brought to the spelling format_type uses, or the comparison below would differ each time and
    // alter the column again: "int DEFAULT 0" becomes "int", then "integer".
    QString type = engineType;
    type.remove(QStringLiteral(" DEFAULT 0"));
    if (type == u"int")
        type = QStringLiteral("integer");
    if (serverColumnType(conn, table, column) == type)
        return false;
    checkIdentifier(table);
    checkIdentifier(column);
    // The explicit cast is needed where PostgreSQL has no automatic conversion between the two
    // types.
    conn.exec(QStringLiteral("alter table %1 alter column %2 type %3 using %2::%3").arg(table, column, type));
    return true;
}

}  // namespace

// `newTypes` is keyed by lower-case column name. Each value is everything that follows the name in
// the new definition: NOT NULL, default and collation of the old one are not added to it. Keys
// that match no column are ignored.
void rebuildTable(Connection& conn, const QString& table, const QHash<QString, QString>& newTypes)
{
    checkIdentifier(table);
    const std::vector<FileColumn> cols = columnsInFile(conn, table);
    if (cols.empty())
        throw DbError(QStringLiteral("数据表不存在：") + table);

    QStringList defs;
    QStringList names;
    for (const FileColumn& c : cols) {
        checkIdentifier(c.name);
        names << c.name;
        const auto changed = newTypes.constFind(c.name.toLower());
        // A primary key column keeps its definition even when `newTypes` names it.
        defs << (changed != newTypes.cend() && !c.primaryKey ? c.name + u' ' + *changed : definitionOf(c));
    }

    // Copy, drop and rename belong in one transaction: between the drop and the rename no table
    // has the old name.
    Transaction tx(conn);
    // The indexes go with the old table; their statements are made again on the new one.
    QStringList indexes;
    {
        Statement st(conn, QStringLiteral("select sql from sqlite_master where type='index' and tbl_name=? collate nocase and sql is not null"));
        st.bind({table});
        while (st.step())
            indexes << st.value(0).toText();
    }
    // Ids are never used twice, so the counter of the old table carries over even where it
    // stands above the highest id left (rows deleted at the end).
    Value counter;
    // The engine creates sqlite_sequence with the first AUTOINCREMENT table, so it may be absent.
    if (conn.tableExists(QStringLiteral("sqlite_sequence"))) {
        // Just one row is read, which leaves the statement under way. The end of the block
        // destroys it before the drop below, which SQLite refuses while a read of the database is
        // unfinished.
        Statement st(conn, QStringLiteral("select seq from sqlite_sequence where name=? collate nocase"));
        st.bind({table});
        if (st.step())
            counter = st.value(0);
    }

    const QString building = table + QStringLiteral("_rebuild");
    const QString columnList = names.join(u',');
    // A leftover table of the working name would make the create fail.
    conn.exec(QStringLiteral("drop table if exists %1").arg(building));
    conn.exec(QStringLiteral("create table %1 (%2)").arg(building, defs.join(QStringLiteral(", "))));
    // Both column lists are the same names in the same order. The new column's affinity converts
    // values on the way in: the text "1.5" becomes a number in a Real column.
    conn.exec(QStringLiteral("insert into %1 (%2) select %2 from %3").arg(building, columnList, table));
    conn.exec(QStringLiteral("drop table %1").arg(table));
    conn.exec(QStringLiteral("alter table %1 rename to %2").arg(building, table));
    if (!counter.isNull()) {
        // If the highest copied id is 7 and the old counter stood at 10, max keeps 10 and the next
        // id is 11, not 8.
        conn.exec(QStringLiteral("update sqlite_sequence set seq=max(seq, ?) where name=?"), {counter, table});
        // Covers a new table without a counter row, where the update changed nothing.
        conn.exec(QStringLiteral("insert into sqlite_sequence (name, seq) select ?, ? "
                                 "where not exists (select 1 from sqlite_sequence where name=?)"),
                  {table, counter, table});
    }
    // Run after the rename, because the statements name the table by its old name; their index
    // names became free with the drop.
    for (const QString& sql : indexes)
        conn.exec(sql);
    tx.commit();
}

bool alterColumnType(Connection& conn, const QString& table, const QString& column, const QString& declared)
{
    if (conn.engine() == Engine::Server) {
        if (!conn.columnExists(table, column))
            throw DbError(QStringLiteral("数据表 %1 没有字段 %2").arg(table, column));
        return alterServerColumn(conn, table, column, mapType(declared, Engine::Server));
    }
    const std::vector<FileColumn> cols = columnsInFile(conn, table);
    const FileColumn* current = findColumn(cols, column);
    if (!current)
        throw DbError(QStringLiteral("数据表 %1 没有字段 %2").arg(table, column));
    const QString engineType = mapType(declared);
    // Affinity and collation are compared, not the type's text. Going from varchar(20) to
    // varchar(50) stays within Text and needs no rebuild, since SQLite enforces no length.
    if (affinityOf(current->type) == affinityOf(engineType)
        && current->collation.compare(collationOf(engineType), Qt::CaseInsensitive) == 0)
        return false;
    rebuildTable(conn, table, {{current->name.toLower(), engineType}});
    return true;
}

// The result counts altered columns on the server but rebuilt tables in a file.
int widenNumericColumns(TF_DataModule& dm)
{
    Connection& conn = dm.ADOConn;
    const QString wide = mapType(QStringLiteral("numeric(28,8)"));
    int rebuilt = 0;
    // The server branch takes each column's own mapped type; `wide` serves the file branch.
    if (conn.engine() == Engine::Server) {
        for (const TableDef* def : schema::allTableDefs())
            for (const ColumnDef& c : columnsOf(*def, Engine::Server))
                if (c.declared.startsWith(u"numeric", Qt::CaseInsensitive)
                    && conn.columnExists(QString::fromUtf8(def->name), c.name))
                    rebuilt += alterServerColumn(conn, QString::fromUtf8(def->name), c.name, c.sqlType) ? 1 : 0;
        return rebuilt;
    }
    for (const TableDef* def : schema::allTableDefs()) {
        const QString table = QString::fromUtf8(def->name);
        // Tables and columns of the schema that this database does not have are passed over, not
        // created.
        if (!conn.tableExists(table))
            continue;
        const std::vector<FileColumn> cols = columnsInFile(conn, table);
        QHash<QString, QString> changes;
        for (const ColumnDef& c : columnsOf(*def)) {
            if (!c.declared.startsWith(u"numeric", Qt::CaseInsensitive))
                continue;
            const FileColumn* current = findColumn(cols, c.name);
            // A numeric column already stored with Real affinity is left alone, so a table whose
            // columns all have it is not copied.
            if (current && affinityOf(current->type) != Affinity::Real)
                changes.insert(current->name.toLower(), wide);
        }
        // All changes of a table go into one rebuild, so its rows are copied once however many
        // columns change.
        if (!changes.isEmpty()) {
            rebuildTable(conn, table, changes);
            ++rebuilt;
        }
    }
    return rebuilt;
}

}  // namespace db
