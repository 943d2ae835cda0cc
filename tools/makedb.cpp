// Lays out the files a run folder ships with: the working database data/jxc.mdb made by the
// table routines, the account-set list data/codeinfo.dll with its built-in set, and the
// installation settings corvane.ini with their defaults. Files that are there already are
// kept, so a run folder's data survives a rebuild; --fresh makes them anew.
//
// When the folder's corvane.ini puts the database on a server ([database] engine=postgresql),
// the working database is made there instead: the database itself when the role may create
// databases and it is missing, then every table, unless it has them already (--fresh makes
// them anew).

#include "db/data_module.h"
#include "db/installation_file.h"
#include "db/schema/all_tables.h"
#include "db/schema/schema.h"
#include "db/server_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace {

void makeServerDatabase(db::TF_DataModule& dm, bool fresh)
{
    const db::ServerAddress address = dm.installation().serverAddress();
    if (!db::serverDatabaseExists(address)) {
        db::createServerDatabase(address);
        std::printf("makedb: made the database %s\n", qPrintable(address.describe()));
    }
    dm.DataModuleCreate();
    if (fresh || !dm.ADOConn.tableExists(QStringLiteral("jxc_xtcs"))) {
        db::schema::createAllTables(dm);
        std::printf("makedb: made the tables on %s\n", qPrintable(address.describe()));
    }
    dm.ADOConn.close();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool fresh = args.removeAll(QStringLiteral("--fresh")) > 0;
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: makedb [--fresh] RUN_FOLDER\n");
        return 2;
    }
    const QString folder = QDir(args.front()).absolutePath() + u'/';
    QDir().mkpath(folder + QStringLiteral("data"));

    try {
        db::TF_DataModule dm(folder);
        const QString database = dm.dataFolder() + QStringLiteral("jxc.mdb");
        if (dm.installation().databaseEngine == db::Engine::Server) {
            makeServerDatabase(dm, fresh);
        } else if (fresh || !QFileInfo::exists(database)) {
            QFile::remove(database);
            dm.ADOConn.open(database, db::OpenMode::ReadWriteCreate);
            db::schema::createAllTables(dm);
            dm.ADOConn.close();
        }
        const QString list = dm.dataFolder() + QStringLiteral("codeinfo.dll");
        if (fresh || !QFileInfo::exists(list))
            db::schema::createAccountSetList(list, dm.clock().today(), dm.installation());
        if ((fresh || !QFileInfo::exists(folder + QStringLiteral("corvane.ini"))) && !db::writeDefaultInstallation(folder)) {
            std::fprintf(stderr, "makedb: cannot write %s\n", qPrintable(folder + QStringLiteral("corvane.ini")));
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "makedb: %s\n", e.what());
        return 1;
    }
    return 0;
}
