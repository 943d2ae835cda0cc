/*
 * Gives each test a database of its own: a SQLite file in a temporary folder, or a server database
 * cloned from a template, as CORVANE_TEST_DB says. On the server the constructor has the template
 * built if it is missing, clones it under a random name and writes the settings that lead data
 * modules on the folder there. The template's name is a hash of the layout statements, so an
 * existing template is reused while these stay the same. The destructor lets go of the data module
 * first and then drops the database.
 */
#include "tests/support/test_db.h"

#include "db/errors.h"
#include "db/schema/all_tables.h"
#include "db/schema/schema.h"
#include "db/server_settings.h"
#include "db/table.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QRandomGenerator>

#include <stdexcept>

namespace testing_support {

namespace {

db::ServerAddress serverAt(const QString& name)
{
    return db::serverAddressFromEnvironment("CORVANE_TEST_", name);
}

// The maintenance database of the cluster, where databases are made and dropped.
class Maintenance {
public:
    Maintenance() { conn_.openServer(serverAt(QStringLiteral("postgres"))); }
    void exec(const QString& sql) { conn_.exec(sql); }
    bool exists(const QString& name)
    {
        db::Statement st(conn_, QStringLiteral("select 1 from pg_database where datname=?"));
        st.bind({name});
        return st.step();
    }
    // The databases of the account sets a test made beside its own.
    QStringList setsOf(const QString& name)
    {
        QStringList sets;
        db::Statement st(conn_, QStringLiteral("select datname from pg_database where starts_with(datname, ?)"));
        // starts_with takes the prefix literally, where LIKE would read each underscore as any one
        // character. For t_71_ab the prefix is t_71_ab_, so t_71_abc stays out.
        st.bind({name + u'_'});
        while (st.step())
            sets << st.value(0).toText();
        return sets;
    }

private:
    db::Connection conn_;
};

// Templates follow the layout: a changed table definition or server function makes a new one.
QString templateName(TestDatabase::Tables tables)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(db::serverFunctionStatements().join(u';').toUtf8());
    // The empty template holds the functions and no tables, so the functions alone decide its name
    // and a changed table does not rebuild it.
    if (tables == TestDatabase::Tables::None)
        return QStringLiteral("corvane_tpl_empty_") + QString::fromLatin1(hash.result().toHex().left(12));
    for (const db::TableDef* def : db::schema::allTableDefs()) {
        hash.addData(db::createStatements(*def, db::Engine::Server).join(u';').toUtf8());
        // Seed rows count too: with the definitions alone hashed, a changed seed value would keep
        // the name and so the old template.
        for (const db::SeedRow& row : def->rows) {
            hash.addData(QByteArrayView(row.columns));
            hash.addData(QByteArrayView(row.values));
        }
    }
    return QStringLiteral("corvane_tpl_") + QString::fromLatin1(hash.result().toHex().left(12));
}

// Makes the template once for all test programs: the first takes the lock and builds it,
// the others wait for it.
void makeTemplate(Maintenance& m, TestDatabase::Tables tables, const QString& name)
{
    // Advisory locks count per database, so the programs meet here because each Maintenance
    // connects to postgres.
    m.exec(QStringLiteral("select pg_advisory_lock(7270)"));
    try {
        // Looked up under the lock, so a program that waited finds the finished template and
        // builds nothing.
        if (!m.exists(name)) {
            // Built under another name and renamed last. A run that breaks off leaves a _building
            // database, which the next one drops, and the final name never stands for half a
            // template.
            const QString building = name + QStringLiteral("_building");
            m.exec(QStringLiteral("drop database if exists %1").arg(building));
            // PostgreSQL lets the encoding and locale differ from the copied database's only with
            // template0.
            m.exec(QStringLiteral("create database %1 template template0 encoding 'UTF8' lc_collate 'C' lc_ctype 'C'")
                       .arg(building));
            {
                // The block ends before the rename because PostgreSQL refuses to rename a database
                // that still has sessions, and dm holds one.
                QTemporaryDir dir;
                db::writeServerSettings(dir.path() + u'/', serverAt(building));
                db::TF_DataModule dm(dir.path() + u'/');
                dm.setClock(std::make_unique<db::FixedClock>(kNow));
                dm.DataModuleCreate();
                db::createServerFunctions(dm.ADOConn);
                // What only the tests' own statements use: the file's quote().
                dm.ADOConn.exec(QStringLiteral(R"(
                    create or replace function quote(v anyelement) returns text language sql immutable as $$
                      select case when v is null then 'NULL'
                                  when pg_typeof(v) = 'double precision'::regtype then corvane_realtext(v::text::float8)
                                  when pg_typeof(v) in ('integer'::regtype, 'bigint'::regtype, 'boolbit'::regtype) then v::text
                                  else quote_literal(v::text) end $$)"));
                if (tables == TestDatabase::Tables::All)
                    db::schema::createAllTables(dm);
            }
            m.exec(QStringLiteral("alter database %1 rename to %2").arg(building, name));
        }
    } catch (...) {
        // The lock belongs to m's session, which outlives this function; without the unlock other
        // programs would wait until m is gone.
        m.exec(QStringLiteral("select pg_advisory_unlock(7270)"));
        throw;
    }
    m.exec(QStringLiteral("select pg_advisory_unlock(7270)"));
}

}  // namespace

db::Engine testEngine()
{
    const QString engine = qEnvironmentVariable("CORVANE_TEST_DB").trimmed().toLower();
    if (engine.isEmpty() || engine == u"sqlite")
        return db::Engine::SQLite;
    if (engine == u"postgresql" || engine == u"postgres")
        return db::Engine::Server;
    // An unknown name throws instead of falling back to SQLite, so a misspelt value cannot pass
    // for a run on the server.
    throw std::runtime_error("CORVANE_TEST_DB names no engine: " + engine.toStdString());
}

QString idColumn()
{
    return db::idColumnDefinition(testEngine());
}

QString createTableSql(const char* name, const char* columns)
{
    return db::createStatements(db::TableDef{name, columns}, testEngine()).front();
}

TestDatabase::TestDatabase(Tables tables)
{
    // SQLite creates a missing file but not a missing folder.
    QDir(dir_.path()).mkpath(QStringLiteral("data"));
    const bool server = onServer();
    if (server) {
        Maintenance m;
        const QString source = templateName(tables);
        makeTemplate(m, tables, source);
        // Process id and 48 random bits in hex, such as t_4321_9f03c2: lower-case letters, digits
        // and underscores, so the name needs no quoting in SQL.
        serverName_ = QStringLiteral("t_%1_%2").arg(QCoreApplication::applicationPid())
                          .arg(QRandomGenerator::global()->generate64() & 0xffffffffffffULL, 0, 16);
        m.exec(QStringLiteral("create database %1 template %2").arg(serverName_, source));
        db::writeServerSettings(folder(), serverAt(serverName_));
    } else {
        db::Connection create;
        create.open(databasePath(), db::OpenMode::ReadWriteCreate);
    }
    dm_ = std::make_unique<db::TF_DataModule>(folder());
    auto clock = std::make_unique<db::FixedClock>(kNow);
    // dm_ owns the clock; this pointer is good for as long as dm_ lives and has to be taken before
    // the move.
    clock_ = clock.get();
    dm_->setClock(std::move(clock));
    dm_->DataModuleCreate();
    // On the server the tables came with the template.
    if (tables == Tables::All && !server)
        db::schema::createAllTables(*dm_);
}

TestDatabase::~TestDatabase()
{
    // Members would be destroyed only after this body, so the module is released here, before its
    // database is dropped.
    dm_.reset();
    if (serverName_.isEmpty())
        return;
    try {
        Maintenance m;
        // The sets' suffixes are not made here, hence identifier(). The force option ends sessions
        // still open, such as a second user's.
        for (const QString& set : m.setsOf(serverName_))
            m.exec(QStringLiteral("drop database if exists %1 with (force)").arg(db::identifier(set)));
        m.exec(QStringLiteral("drop database if exists %1 with (force)").arg(serverName_));
    } catch (const db::DbError&) {
        // A database left behind goes with the throwaway cluster.
    }
}

// The new module gets a clock of its own, standing at the first one's present moment; later
// changes to clock() do not reach it. The caller owns the module.
std::unique_ptr<db::TF_DataModule> TestDatabase::secondUser()
{
    auto other = std::make_unique<db::TF_DataModule>(folder());
    other->setClock(std::make_unique<db::FixedClock>(clock_->now()));
    other->DataModuleCreate();
    return other;
}

}  // namespace testing_support
