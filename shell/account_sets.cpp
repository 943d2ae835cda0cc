#include "shell/account_sets.h"

#include "common/codes.h"
#include "common/text.h"
#include "db/data_module.h"
#include "db/errors.h"
#include "db/schema/all_tables.h"
#include "db/server_settings.h"
#include "shell/backup.h"
#include "shell/server_backup.h"
#include "shell/texts.h"

#include <QFile>
#include <QFileInfo>

namespace shell {

namespace {

constexpr int kTextMax = 32;

// The working data module's clock, so a set made under a fixed clock is stamped by it.
class BorrowedClock : public db::Clock {
public:
    explicit BorrowedClock(const db::Clock& clock) : clock_(clock) {}
    QDateTime now() const override { return clock_.now(); }

private:
    const db::Clock& clock_;
};

QString stored(const QString& text)
{
    return common::safeText(text.trimmed()).left(kTextMax);
}

QString failed(const char16_t* prefix, const QString& why)
{
    return QString::fromUtf16(prefix) + why;
}

bool onServer(const db::TF_DataModule& dm)
{
    return dm.installation().databaseEngine == db::Engine::Server;
}

// The list's name of the set the program works on.
QString workingFileName(const db::TF_DataModule& dm)
{
    return onServer(dm) ? QStringLiteral("jxc.mdb") : QFileInfo(dm.ADOConn.path()).fileName();
}

bool isWorkingSet(const db::TF_DataModule& dm, const QString& name)
{
    return name.compare(workingFileName(dm), Qt::CaseInsensitive) == 0 || name.compare(u"jxc.mdb", Qt::CaseInsensitive) == 0;
}

// A stored file name that names a set of data/ (on the server: a set's database) and not the
// working database.
bool isSetFile(const db::TF_DataModule& dm, const QString& name)
{
    if (name.isEmpty() || name == u"." || name == u".." || name.contains(u'/') || name.contains(u'\\')
        || name.contains(u':'))
        return false;
    if (onServer(dm) && !dm.installation().serverAddressOf(name))
        return false;
    return !isWorkingSet(dm, name);
}

// The server database of a set whose name isSetFile accepted, or of the working set.
db::ServerAddress serverSet(const db::TF_DataModule& dm, const QString& name)
{
    return *dm.installation().serverAddressOf(name);
}

// A set's name in a backup file name: no character that would lead the file elsewhere.
QString fileNamePart(const QString& name)
{
    QString part = name;
    for (QChar& c : part)
        if (QStringView(u"\\/:*?\"<>|").contains(c))
            c = u'_';
    return part;
}

void removeWithCompanions(const QString& path)
{
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QString::fromLatin1(suffix));
}

// Connects a data module of its own to the new set and gives it every table with its built-in
// rows, the way the working database got them.
void fillNewSet(db::TF_DataModule& dm, const QString& fileName)
{
    db::TF_DataModule fresh(dm.programFolder());
    fresh.setInstallation(dm.installation());
    fresh.setClock(std::make_unique<BorrowedClock>(dm.clock()));
    fresh.connectDatabase(fileName);
    db::schema::createAllTables(fresh);
    // The emptied copy gives its pages back, so a set does not start at the working size.
    if (!onServer(dm))
        fresh.ADOConn.exec(QStringLiteral("vacuum"));
    fresh.ADOConn.close();
}

// Makes data/<fileName> from the working database, emptied to its built-in rows.
QString makeSetFile(db::TF_DataModule& dm, const QString& fileName)
{
    const QString target = dm.dataFolder() + fileName;
    const QString building = fileName + QStringLiteral(".new");
    const QString buildingPath = dm.dataFolder() + building;
    removeWithCompanions(buildingPath);
    const CopyResult copy = copyDatabase(dm.ADOConn, buildingPath);
    if (!copy.ok)
        return copy.error;
    try {
        fillNewSet(dm, building);
    } catch (const db::DbError& e) {
        removeWithCompanions(buildingPath);
        return e.message();
    }
    if (const QString problem = checkDatabaseFile(buildingPath); !problem.isEmpty()) {
        removeWithCompanions(buildingPath);
        return problem;
    }
    removeWithCompanions(target);
    if (!QFile::rename(buildingPath, target)) {
        removeWithCompanions(buildingPath);
        return QString::fromUtf16(kSetFileUnwritable);
    }
    removeWithCompanions(buildingPath);
    return {};
}

// Drops a set's database on the server; the list keeps no row for a set that failed.
void dropQuietly(const db::ServerAddress& set)
{
    try {
        db::dropServerDatabase(set);
    } catch (const db::DbError&) {
        // Nothing names a database left behind; the next set of that code refuses to cover it.
    }
}

// Makes the set's own database on the server with every table and its built-in rows. A
// database of that name is never covered: another PC's list may hold it.
QString makeSetDatabase(db::TF_DataModule& dm, const QString& fileName)
{
    if (!isSetFile(dm, fileName))
        return QString::fromUtf16(kSetFileUnsafe);
    const db::ServerAddress set = serverSet(dm, fileName);
    try {
        if (db::serverDatabaseExists(set))
            return QString::fromUtf16(kSetDatabaseTaken) + set.name;
        db::createServerDatabase(set);
    } catch (const db::DbError& e) {
        return e.message();
    }
    try {
        fillNewSet(dm, fileName);
    } catch (const db::DbError& e) {
        dropQuietly(set);
        return e.message();
    }
    return {};
}

AccountSet setFrom(db::Statement& st)
{
    AccountSet s;
    s.id = st.value(0).toInteger();
    s.code = st.value(1).toText();
    s.name = st.value(2).toText();
    s.note = st.value(3).toText();
    s.isDefault = common::isOn(st.value(4).toText());
    s.forbidden = common::isOn(st.value(5).toText());
    s.fileName = st.value(6).toText();
    return s;
}

}  // namespace

AccountSet readAccountSet(db::TF_DataModule& dm, const QString& code)
{
    db::Statement st(dm.ADOConnZT, QStringLiteral(
        "select id, zt_sn, zt_name, zt_note, zt_default, zt_forbid, zt_dbname from jxc_xtzt where zt_sn=?"));
    st.bind({code});
    return st.step() ? setFrom(st) : AccountSet{};
}

QString createAccountSet(db::TF_DataModule& dm, const AccountSetInput& input)
{
    if (input.name.trimmed().isEmpty())
        return QString::fromUtf16(kSetNameRequired);
    const QString code = common::getNextZtCode(dm, QStringLiteral("jxc_xtzt"), QStringLiteral("zt_sn"));
    const QString fileName = QStringLiteral("jxc_") + code + QStringLiteral(".mdb");
    const QString problem = onServer(dm) ? makeSetDatabase(dm, fileName) : makeSetFile(dm, fileName);
    if (!problem.isEmpty())
        return failed(kCreateSetFailed, problem);
    try {
        db::Transaction tx(dm.ADOConnZT);
        if (input.isDefault)
            dm.ADOConnZT.exec(QStringLiteral("update jxc_xtzt set zt_default=0"));
        // The set password nothing reads: SQLite files have none, so none is stored.
        dm.ADOConnZT.exec(QStringLiteral("insert into jxc_xtzt (zt_sn, zt_name, zt_default, zt_forbid, zt_note, zt_dbname, "
                                         "zt_dbpwd) values (?, ?, ?, ?, ?, ?, '')"),
                          {code, stored(input.name), input.isDefault, input.forbidden, stored(input.note), fileName});
        tx.commit();
    } catch (const db::DbError&) {
        if (onServer(dm))
            dropQuietly(serverSet(dm, fileName));
        else
            removeWithCompanions(dm.dataFolder() + fileName);
        throw;
    }
    return {};
}

QString modifyAccountSet(db::TF_DataModule& dm, const AccountSet& set, const AccountSetInput& input)
{
    if (input.name.trimmed().isEmpty())
        return QString::fromUtf16(kSetNameRequired);
    const bool forbidden = input.forbidden && set.code != QStringView(kBuiltInSetCode);
    db::Transaction tx(dm.ADOConnZT);
    dm.ADOConnZT.exec(QStringLiteral("update jxc_xtzt set zt_name=?, zt_note=?, zt_default=?, zt_forbid=? where id=?"),
                      {stored(input.name), stored(input.note), input.isDefault, forbidden,
                       static_cast<long long>(set.id)});
    if (input.isDefault)
        dm.ADOConnZT.exec(QStringLiteral("update jxc_xtzt set zt_default=0 where id<>?"), {static_cast<long long>(set.id)});
    setDefaultZT(dm);
    tx.commit();
    return {};
}

void setDefaultZT(db::TF_DataModule& dm)
{
    if (!dm.getZtSqlValue(QStringLiteral("select zt_sn from jxc_xtzt where zt_default<>0")).isEmpty())
        return;
    dm.ADOConnZT.exec(QStringLiteral("update jxc_xtzt set zt_default=1 where zt_sn=?"), {QString::fromUtf16(kBuiltInSetCode)});
}

QString deleteRefusal(const AccountSet& set)
{
    if (set.isDefault)
        return QString::fromUtf16(kDefaultSetUndeletable);
    if (set.code == QStringView(kBuiltInSetCode))
        return QString::fromUtf16(kBuiltInSetUndeletable);
    return {};
}

QString deleteAccountSet(db::TF_DataModule& dm, const AccountSet& set)
{
    if (const QString refusal = deleteRefusal(set); !refusal.isEmpty())
        return refusal;
    if (!isSetFile(dm, set.fileName))
        return QString::fromUtf16(kSetFileUnsafe);
    // The server's set goes first: one that a session still uses stays, and so does its row.
    if (onServer(dm)) {
        try {
            db::dropServerDatabase(serverSet(dm, set.fileName));
        } catch (const db::DbError& e) {
            return failed(kDeleteSetFailed, e.message());
        }
    }
    db::Transaction tx(dm.ADOConnZT);
    dm.ADOConnZT.exec(QStringLiteral("delete from jxc_xtzt where id=?"), {static_cast<long long>(set.id)});
    setDefaultZT(dm);
    tx.commit();
    if (!onServer(dm))
        removeWithCompanions(dm.dataFolder() + set.fileName);
    return {};
}

QString backupAccountSet(db::TF_DataModule& dm, const AccountSet& set, const QString& folder, QString* written)
{
    if (folder.trimmed().isEmpty())
        return QString::fromUtf16(kBackupPathRequired);
    const bool working = set.fileName.compare(workingFileName(dm), Qt::CaseInsensitive) == 0;
    if (!working && !isSetFile(dm, set.fileName))
        return QString::fromUtf16(kSetFileUnsafe);
    const QString target = withTrailingSeparator(folder.trimmed()) + backupFileName(fileNamePart(set.name), dm.clock().now());
    CopyResult copy;
    if (working) {
        copy = backupWorkingDatabase(dm, target);
    } else if (onServer(dm)) {
        copy = dumpServerDatabase(serverSet(dm, set.fileName), target);
    } else {
        const QString source = dm.dataFolder() + set.fileName;
        if (const QString problem = checkDatabaseFile(source); !problem.isEmpty())
            return failed(kBackupFailed, problem);
        try {
            db::Connection conn;
            conn.open(source, db::OpenMode::ReadOnly);
            copy = copyDatabase(conn, target);
        } catch (const db::DbError& e) {
            return failed(kBackupFailed, e.message());
        }
    }
    if (!copy.ok)
        return failed(kBackupFailed, copy.error);
    if (written)
        *written = target;
    return {};
}

QString restoreRefusal(const AccountSet& set, const QString& curDbFileName)
{
    if (set.fileName.compare(curDbFileName, Qt::CaseInsensitive) == 0)
        return QString::fromUtf16(kRestoreSetInUse);
    return {};
}

QString restoreAccountSet(db::TF_DataModule& dm, const AccountSet& set, const QString& file)
{
    if (file.trimmed().isEmpty())
        return QString::fromUtf16(kRestorePathRequired);
    if (!isSetFile(dm, set.fileName))
        return QString::fromUtf16(kSetFileUnsafe);
    if (onServer(dm)) {
        const QString problem = restoreServerDatabase(serverSet(dm, set.fileName), file.trimmed());
        return problem.isEmpty() ? QString() : failed(kRestoreFailed, problem);
    }
    if (const QString problem = checkDatabaseFile(file.trimmed()); !problem.isEmpty())
        return failed(kRestoreFailed, problem);
    CopyResult copy;
    try {
        db::Connection source;
        source.open(file.trimmed(), db::OpenMode::ReadOnly);
        copy = copyDatabase(source, dm.dataFolder() + set.fileName);
    } catch (const db::DbError& e) {
        return failed(kRestoreFailed, e.message());
    }
    return copy.ok ? QString() : failed(kRestoreFailed, copy.error);
}

}  // namespace shell
