#include "tests/support/test_db.h"

#include "db/schema/all_tables.h"

#include <QDir>

namespace testing_support {

TestDatabase::TestDatabase(Tables tables)
{
    QDir(dir_.path()).mkpath(QStringLiteral("data"));
    {
        db::Connection create;
        create.open(databasePath(), db::OpenMode::ReadWriteCreate);
    }
    dm_ = std::make_unique<db::TF_DataModule>(folder());
    auto clock = std::make_unique<db::FixedClock>(kNow);
    clock_ = clock.get();
    dm_->setClock(std::move(clock));
    dm_->DataModuleCreate();
    if (tables == Tables::All)
        db::schema::createAllTables(*dm_);
}

std::unique_ptr<db::TF_DataModule> TestDatabase::secondUser()
{
    auto other = std::make_unique<db::TF_DataModule>(folder());
    other->setClock(std::make_unique<db::FixedClock>(clock_->now()));
    other->DataModuleCreate();
    return other;
}

}  // namespace testing_support
