#pragma once
// A database of its own for each test: a temporary program folder with data/jxc.mdb, a data
// module connected to it and a clock standing at a fixed moment.

#include "db/data_module.h"

#include <QTemporaryDir>
#include <memory>

namespace testing_support {

inline const QDateTime kNow(QDate(2022, 8, 28), QTime(10, 30, 0));

class TestDatabase {
public:
    enum class Tables { None, All };
    explicit TestDatabase(Tables tables = Tables::None);

    db::TF_DataModule& dm() { return *dm_; }
    db::FixedClock& clock() { return *clock_; }
    QString folder() const { return dir_.path() + u'/'; }
    QString databasePath() const { return folder() + QStringLiteral("data/jxc.mdb"); }

    // Another data module on the same file: a second operator.
    std::unique_ptr<db::TF_DataModule> secondUser();

private:
    QTemporaryDir dir_;
    std::unique_ptr<db::TF_DataModule> dm_;
    db::FixedClock* clock_ = nullptr;
};

}  // namespace testing_support
