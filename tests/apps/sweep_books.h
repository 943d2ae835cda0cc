#pragma once
// The window sweep's database: a few rows of every kind of master data (two products with a
// box, barcodes and batches in two warehouses, two suppliers, customers and staff members, a
// member card with a small balance) and, of every kind of document, one saved and one
// approved, so that every window opens on lists, pages and panels that hold something.
//
// A new kind of document joins by a row in kDocuments (sweep_books.cpp): its header and line
// get the columns every kind shares, named by its storage record, and the few of its own the
// row gives.

#include "common/run_state.h"
#include "db/data_module.h"
#include "tests/support/test_db.h"

namespace sweep {

inline const QString kToday = QStringLiteral("2022-08-28");
inline const QString kSyringe = QStringLiteral("10000001");
inline const QString kSyringeBarcode = QStringLiteral("6901234567890");
inline const QString kMask = QStringLiteral("10000002");
inline const QString kSecondWarehouse = QStringLiteral("100002");
// A member whose balance is below what a sale of one box comes to.
inline const QString kMemberCard = QStringLiteral("8001");
inline constexpr double kMemberBalance = 50;
// A till supervisor and the password that authorises.
inline const QString kSupervisorPassword = QStringLiteral("8888");

struct SweepBooks {
    SweepBooks();

    db::TF_DataModule& dm() { return t.dm(); }
    QString value(const QString& sql, const db::Params& params = {}) { return dm().getSqlValue(sql, params); }

    testing_support::TestDatabase t{testing_support::TestDatabase::Tables::All};
    common::RunState state;

private:
    void addMasterData();
    void addDocuments();
    void addTillSale();
};

}  // namespace sweep
