/*
 * Turns declarative table definitions into SQL and runs it. columnsOf splits the column text and
 * maps the types, createStatements builds the create table and create index statements from that,
 * and createTable runs them and then writes the built-in rows. Table, column and index names
 * cannot be bound as parameters, so they pass checkIdentifier before they are composed into a
 * statement. Building the statements touches no database, so a caller can also ask for them just
 * to learn a table's indexes.
 */
#include "db/table.h"

#include "db/connection.h"
#include "db/data_module.h"
#include "db/errors.h"


namespace db {

namespace {

// Splits at commas outside parentheses ("numeric(28,8)" holds one).
QStringList splitTopLevel(const QString& text, QChar sep)
{
    QStringList parts;
    int depth = 0;
    QString cur;
    for (QChar ch : text) {
        if (ch == u'(')
            ++depth;
        else if (ch == u')')
            --depth;
        // In "g_sn varchar(32), g_jj numeric(28,8)" the comma inside (28,8) is met at depth 1 and
        // stays in the part, so two parts result.
        if (ch == sep && depth == 0) {
            parts << cur.trimmed();
            cur.clear();
        } else {
            cur += ch;
        }
    }
    // A trailing separator adds no empty part; an empty part between two separators is kept, and
    // columnsOf rejects it for having no type.
    if (!cur.trimmed().isEmpty())
        parts << cur.trimmed();
    return parts;
}

void checkIdentifier(const QString& name)
{
    identifier(name);
}

}  // namespace

// Maps a declared type to the engine's: counters and numerics keep their meaning
// (numeric(28,8) must be REAL, or 10/3 in composed SQL would divide integers), bits are
// booleans stored 0/1, texts compare without letter case as they always did.
QString mapType(const QString& declared)
{
    const QString t = declared.simplified().toLower();
    // numeric and decimal are matched by prefix because a precision may follow them.
    if (t.startsWith(u"numeric") || t.startsWith(u"decimal") || t == u"float" || t == u"double" || t == u"money")
        return QStringLiteral("REAL");
    if (t == u"bit")
        return QStringLiteral("boolean DEFAULT 0");
    if (t == u"int" || t == u"integer" || t == u"smallint" || t == u"long")
        return declared.simplified();
    return declared.simplified() + QStringLiteral(" COLLATE NOCASE");
}

void SeedWriter::insert(std::initializer_list<std::pair<const char*, Value>> row)
{
    QStringList columns;
    Params values;
    for (const auto& [name, value] : row) {
        columns << QString::fromUtf8(name);
        values.push_back(value);
    }
    // Two pairs a and b give "insert into t (a,b) values (?,?)", with the values bound in the same
    // order.
    conn_.exec(QStringLiteral("insert into %1 (%2) values (%3)")
                   .arg(table_, columns.join(u','), QStringList(columns.size(), QStringLiteral("?")).join(u',')),
               values);
}

std::vector<ColumnDef> columnsOf(const TableDef& def)
{
    std::vector<ColumnDef> cols;
    for (const QString& part : splitTopLevel(QString::fromUtf8(def.columns), u',')) {
        const qsizetype space = part.indexOf(u' ');
        if (space < 0)
            throw DbError(QStringLiteral("表 %1 的字段定义缺少类型：%2").arg(QString::fromUtf8(def.name), part));
        ColumnDef c{part.left(space), part.mid(space + 1).trimmed(), {}};
        checkIdentifier(c.name);
        c.sqlType = mapType(c.declared);
        cols.push_back(std::move(c));
    }
    return cols;
}

QStringList createStatements(const TableDef& def)
{
    const QString table = QString::fromUtf8(def.name);
    checkIdentifier(table);
    QStringList defs{QStringLiteral("id INTEGER PRIMARY KEY AUTOINCREMENT")};
    for (const ColumnDef& c : columnsOf(def))
        defs << c.name + u' ' + c.sqlType;
    QStringList statements{QStringLiteral("create table %1 (%2)").arg(table, defs.join(QStringLiteral(", ")))};

    if (def.indexes) {
        int n = 0;
        for (const QString& index : splitTopLevel(QString::fromUtf8(def.indexes), u';')) {
            QStringList cols;
            for (const QString& c : index.split(u',', Qt::SkipEmptyParts)) {
                checkIdentifier(c.trimmed());
                cols << c.trimmed();
            }
            // The number is the index's position in the definition, from 1: ix_jxc_goods_1,
            // ix_jxc_goods_2. Add new indexes at the end, since an upgraded file skips a name it
            // already has.
            statements << QStringLiteral("create index ix_%1_%2 on %1 (%3)").arg(table).arg(++n).arg(cols.join(u','));
        }
    }
    return statements;
}

void createTable(Connection& conn, const TableDef& def, const QDate& today, const Installation& installation)
{
    const QString table = QString::fromUtf8(def.name);
    const QStringList statements = createStatements(def);   // checks the definition first
    Transaction tx(conn);
    // Dropping the table drops its indexes too, which frees their names for the statements that
    // follow.
    conn.exec(QStringLiteral("drop table if exists %1").arg(table));
    for (const QString& sql : statements)
        conn.exec(sql);
    // arg with several strings replaces them in one pass, so a "%1" inside a seed literal stays as
    // it is.
    for (const SeedRow& row : def.rows)
        conn.exec(QStringLiteral("insert into %1 (%2) values (%3)")
                      .arg(table, QString::fromUtf8(row.columns), QString::fromUtf8(row.values)));
    if (def.seed) {
        SeedWriter writer(conn, table, today, installation);
        def.seed(writer);
    }
    tx.commit();
}

void createTable(TF_DataModule& dm, const TableDef& def)
{
    createTable(dm.ADOConn, def, dm.clock().today(), dm.installation());
}

}  // namespace db
