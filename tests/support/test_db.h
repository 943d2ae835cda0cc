#pragma once
// A database of its own for each test: a temporary program folder with data/jxc.mdb, a data
// module connected to it and a clock standing at a fixed moment.
//
// CORVANE_TEST_DB=postgresql puts the database on the server instead (CORVANE_TEST_PGHOST,
// CORVANE_TEST_PGPORT and CORVANE_TEST_PGUSER say where): a fresh database per test, copied
// from a template that createAllTables made once, named in the folder's corvane.ini so that
// every data module the test makes on the folder reaches it, and dropped afterwards.

#include "db/data_module.h"

#include <QTemporaryDir>
#include <memory>

namespace testing_support {

inline const QDateTime kNow(QDate(2022, 8, 28), QTime(10, 30, 0));

// The engine the tests run on.
db::Engine testEngine();
inline bool onServer() { return testEngine() == db::Engine::Server; }
// "id ..." as a table of a test begins on the engine of the tests.
QString idColumn();
// CREATE TABLE for a table of a test, its columns declared as the table routines declare
// theirs ("flag bit, amount numeric(28,8), name varchar(32)") and mapped for the engine.
QString createTableSql(const char* name, const char* columns);

class TestDatabase {
public:
    enum class Tables { None, All };
    explicit TestDatabase(Tables tables = Tables::None);
    ~TestDatabase();

    db::TF_DataModule& dm() { return *dm_; }
    db::FixedClock& clock() { return *clock_; }
    QString folder() const { return dir_.path() + u'/'; }
    // The file on SQLite; on the server there is no file.
    QString databasePath() const { return folder() + QStringLiteral("data/jxc.mdb"); }

    // Another data module on the same database: a second operator.
    std::unique_ptr<db::TF_DataModule> secondUser();

private:
    QTemporaryDir dir_;
    QString serverName_;
    std::unique_ptr<db::TF_DataModule> dm_;
    db::FixedClock* clock_ = nullptr;
};

}  // namespace testing_support

// For a test about the database file itself (its header, an online backup, a file of another
// kind): skipped, with the reason, when the tests run on the server.
#define SKIP_ON_SERVER(why)                                                    \
    do {                                                                       \
        if (::testing_support::onServer())                                     \
            GTEST_SKIP() << "only the database file has this: " << (why);      \
    } while (0)
