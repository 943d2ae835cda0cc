#pragma once
// The data module: one per program. It owns the connections to the working database
// (ADOConn), the account-set list (ADOConnZT) and a workbook being imported (XLSConn), the
// shared datasets that windows fill with their statements and share a current record
// through, and the database routines every query of the system runs through.

#include "db/clock.h"
#include "db/connection.h"
#include "db/dataset.h"
#include "db/installation.h"

#include <QHash>
#include <QObject>
#include <memory>

namespace db {

class TF_DataModule : public QObject {
    Q_OBJECT
public:
    // `folder` is the program folder (with its trailing '/'); nothing is connected yet.
    explicit TF_DataModule(QString folder, QObject* parent = nullptr);
    ~TF_DataModule() override;

    // Connects the working database "data/jxc.mdb", clearing its read-only flag first.
    void DataModuleCreate();

    Connection ADOConn;
    Connection ADOConnZT;
    Connection XLSConn;

    const QString& programFolder() const { return folder_; }
    QString dataFolder() const { return folder_ + QStringLiteral("data/"); }
    const Installation& installation() const { return installation_; }
    void setInstallation(Installation inst) { installation_ = std::move(inst); }
    Clock& clock() const { return *clock_; }
    void setClock(std::unique_ptr<Clock> clock) { clock_ = std::move(clock); }

    // The shared dataset of that name, created on first use and kept for the run. A name the
    // data module does not have is an error.
    Dataset& query(QStringView name);
    bool hasQuery(QStringView name) const;

    // The database routines. Every value typed by a user or read from a file is a bound value.
    void setQuerySql(Dataset& query, const QString& sql, Params params = {});
    void openQuery(Dataset& query, const QString& sql, Params params = {});
    Dataset& openSelectQuery(const QString& sql, Params params = {});   // QuerySelect, left open
    // The first field of the first row as text; "" both for no row and for NULL.
    QString getSqlValue(const QString& sql, const Params& params = {});
    QString getZtSqlValue(const QString& sql, const Params& params = {});
    void execSql(const QString& sql, const Params& params = {});
    // Drops the table when it exists; a real failure (the table in use) is an error.
    void dropTableIfExists(const QString& table);

    // "jxc.mdb" or another account set: a file of data/, or on the server its own database.
    void connectDatabase(const QString& fileName);
    void connectZtDatabase();                        // data/codeinfo.dll
    void closeZtDatabase();
    // Sets the workbook that opening Q_Excel reads; leaves XLSConn closed until then.
    void prepareExcelConnection(const QString& fileName);
    void closeExcelConnection(const QString& fileName = {});

private:
    Connection& connectionFor(QStringView name);

    QString folder_;
    Installation installation_;
    std::unique_ptr<Clock> clock_;
    QHash<QString, Dataset*> queries_;   // children of this object
};

// The data module of the running program.
extern TF_DataModule* F_DataModule;

QString sqlValueText(Connection& conn, const QString& sql, const Params& params);

}  // namespace db
