/*
 * Reads a server address from prefixed environment variables, stores one in an ini file, and
 * checks for, makes or drops the database it names. The three database calls each open a
 * connection of their own through openMaintenance, so they share nothing but the address the
 * caller passes in.
 */
#include "db/server_settings.h"

#include "db/connection.h"

#include <QSettings>

namespace db {

ServerAddress serverAddressFromEnvironment(const char* prefix, const QString& name)
{
    const QByteArray p(prefix);
    ServerAddress a;
    a.host = qEnvironmentVariable((p + "PGHOST").constData(), QStringLiteral("127.0.0.1"));
    a.port = qEnvironmentVariableIntValue((p + "PGPORT").constData());
    // An unset port variable and one that is no number both read as 0, so either gives 5432.
    if (a.port == 0)
        a.port = 5432;
    a.user = qEnvironmentVariable((p + "PGUSER").constData(), QStringLiteral("corvane_test"));
    a.password = qEnvironmentVariable((p + "PGPASSWORD").constData());
    a.name = name;
    return a;
}

void writeServerSettings(const QString& folder, const ServerAddress& a)
{
    // The file name is joined straight on: a folder `work` without its slash would write beside
    // that folder.
    QSettings ini(folder + QStringLiteral("corvane.ini"), QSettings::IniFormat);
    ini.setValue(QStringLiteral("database/engine"), QStringLiteral("postgresql"));
    ini.setValue(QStringLiteral("database/host"), a.host);
    ini.setValue(QStringLiteral("database/port"), a.port);
    ini.setValue(QStringLiteral("database/name"), a.name);
    ini.setValue(QStringLiteral("database/user"), a.user);
    ini.setValue(QStringLiteral("database/password"), a.password);
    ini.sync();
}

namespace {

// Databases are made and dropped from the server's own maintenance database.
void openMaintenance(Connection& conn, const ServerAddress& a)
{
    ServerAddress m = a;
    m.name = QStringLiteral("postgres");
    conn.openServer(m);
}

}  // namespace

bool serverDatabaseExists(const ServerAddress& a)
{
    Connection conn;
    openMaintenance(conn, a);
    Statement st(conn, QStringLiteral("select 1 from pg_database where datname=?"));
    st.bind({a.name});
    return st.step();
}

void createServerDatabase(const ServerAddress& a)
{
    Connection conn;
    openMaintenance(conn, a);
    // A database name cannot be a bound value, so it goes into the text through identifier(). The
    // server accepts a locale differing from the template's only with template0.
    conn.exec(QStringLiteral("create database %1 template template0 encoding 'UTF8' lc_collate 'C' lc_ctype 'C'")
                  .arg(identifier(a.name)));
}

void dropServerDatabase(const ServerAddress& a)
{
    Connection conn;
    openMaintenance(conn, a);
    conn.exec(QStringLiteral("drop database if exists %1").arg(identifier(a.name)));
}

}  // namespace db
