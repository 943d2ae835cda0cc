/*
 * Ties the program's three database connections to the named datasets and one-off statements that
 * run over them. The engine setting of the installation decides whether an account set is opened
 * as a file in the data folder or as a database on the server. A dataset is made on first request,
 * bound to the connection its name calls for, and handed out again on later requests, so callers
 * share its statement, rows and current record. The workbook connection is prepared first and
 * filled when a statement needs it.
 */
#include "db/data_module.h"

#include "db/errors.h"
#include "db/shared_datasets.h"
#include "db/workbook.h"

#include <QFile>
#include <QFileInfo>

namespace db {

TF_DataModule* F_DataModule = nullptr;

// The folder gains its trailing slash before the installation is loaded from it, because folder_
// is declared ahead of installation_.
TF_DataModule::TF_DataModule(QString folder, QObject* parent)
    : QObject(parent),
      folder_(folder.endsWith(u'/') ? std::move(folder) : folder + u'/'),
      installation_(Installation::load(folder_)),
      clock_(std::make_unique<Clock>())
{
}

TF_DataModule::~TF_DataModule()
{
    // Another module may have taken the global pointer meanwhile, and that one must stay
    // reachable.
    if (F_DataModule == this)
        F_DataModule = nullptr;
}

void TF_DataModule::DataModuleCreate()
{
    if (installation_.databaseEngine == Engine::Server) {
        connectDatabase(QStringLiteral("jxc.mdb"));
        return;
    }
    const QString path = dataFolder() + QStringLiteral("jxc.mdb");
    QFile file(path);
    if (file.exists() && !(file.permissions() & QFileDevice::WriteOwner))
        file.setPermissions(file.permissions() | QFileDevice::WriteOwner | QFileDevice::WriteUser);
    connectDatabase(QStringLiteral("jxc.mdb"));
}

// ---- shared datasets -------------------------------------------------------------------

Connection& TF_DataModule::connectionFor(QStringView name)
{
    // Unknown names would fall through to ADOConn, so query() checks the name before it asks here.
    if (name == u"QueryXtzt" || name == u"QueryTmpZT")
        return ADOConnZT;
    if (name == u"Q_Excel")
        return XLSConn;
    return ADOConn;
}

bool TF_DataModule::hasQuery(QStringView name) const
{
    return sharedDatasetNames().contains(name.toString());
}

Dataset& TF_DataModule::query(QStringView name)
{
    const QString key = name.toString();
    if (Dataset* ds = queries_.value(key))
        return *ds;
    if (!hasQuery(name))
        throw DbError(QStringLiteral("数据集不存在：") + key);
    auto* ds = new Dataset(key, connectionFor(name), this);   // owned by this object
    // Without a designed statement the dataset has no SQL, and open() throws until a caller sets
    // one.
    if (const QString sql = designedStatement(name); !sql.isEmpty())
        ds->setSql(sql);
    queries_.insert(key, ds);
    return *ds;
}

// ---- database routines -----------------------------------------------------------------

void TF_DataModule::setQuerySql(Dataset& q, const QString& sql, Params params)
{
    q.setSql(sql, std::move(params));
}

void TF_DataModule::openQuery(Dataset& q, const QString& sql, Params params)
{
    q.setSql(sql, std::move(params));
    q.open();
}

Dataset& TF_DataModule::openSelectQuery(const QString& sql, Params params)
{
    // Each call reuses the same dataset, so a reference from an earlier call then shows the new
    // rows.
    Dataset& q = query(u"QuerySelect");
    openQuery(q, sql, std::move(params));
    return q;
}

QString sqlValueText(Connection& conn, const QString& sql, const Params& params)
{
    Statement st(conn, sql);
    st.bind(params);
    if (!st.step() || st.columnCount() == 0)
        return {};
    const QString type = st.columnDeclType(0);
    // An expression has no declared type, so a flag computed in SQL is turned to text as an
    // ordinary value.
    const bool boolean = type.compare(u"boolean", Qt::CaseInsensitive) == 0;
    return st.value(0).toText(boolean);
}

QString TF_DataModule::getSqlValue(const QString& sql, const Params& params)
{
    return sqlValueText(ADOConn, sql, params);
}

QString TF_DataModule::getZtSqlValue(const QString& sql, const Params& params)
{
    return sqlValueText(ADOConnZT, sql, params);
}

void TF_DataModule::execSql(const QString& sql, const Params& params)
{
    ADOConn.exec(sql, params);
}

void TF_DataModule::dropTableIfExists(const QString& table)
{
    ADOConn.exec(QStringLiteral("drop table if exists \"%1\"").arg(identifier(table)));
}

void TF_DataModule::connectDatabase(const QString& fileName)
{
    // The old connection is closed first, so a failure below leaves ADOConn closed rather than on
    // the previous account set.
    ADOConn.close();
    if (installation_.databaseEngine == Engine::Server) {
        // Each account set is a database of its own on the server.
        const std::optional<ServerAddress> set = installation_.serverAddressOf(fileName);
        if (!set)
            throw DbError(QStringLiteral("服务器上没有这个帐套：") + fileName);
        ADOConn.openServer(*set);
        return;
    }
    ADOConn.open(dataFolder() + fileName);
}

void TF_DataModule::connectZtDatabase()
{
    ADOConnZT.close();
    ADOConnZT.open(dataFolder() + QStringLiteral("codeinfo.dll"));
}

void TF_DataModule::closeZtDatabase()
{
    ADOConnZT.close();
}

void TF_DataModule::prepareExcelConnection(const QString& fileName)
{
    XLSConn.close();
    // The name is captured by copy because the opener runs after this call has returned.
    XLSConn.setOpener([fileName](Connection& conn) {
        const auto sheets = readWorkbook(fileName);
        conn.open(QStringLiteral(":memory:"), OpenMode::ReadWriteCreate);
        try {
            loadWorkbook(conn, sheets);
        } catch (...) {
            // A half-loaded workbook must not stay open, or later statements would read its
            // partial tables instead of running the opener again.
            conn.close();
            throw;
        }
    });
}

void TF_DataModule::closeExcelConnection(const QString&)
{
    XLSConn.close();
}

}  // namespace db
