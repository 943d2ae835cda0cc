#pragma once
// The warehouse records: the list and its searches, the operators bound to a warehouse, saving
// with the default and till flags and the month row of a new warehouse, and delete.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "db/value.h"

namespace db {
class TF_DataModule;
}

namespace masterdata {

struct WarehouseStatement {
    QString sql;
    db::Params params;
};

// Every warehouse by id; with a key (trimmed, through safeText) those whose name, short code,
// person in charge, phone or address holds it.
WarehouseStatement warehouseListStatement(const QString& typedKey);
// The search dialog: each filled field narrows (the name also matches the short code); newest first.
WarehouseStatement warehouseSearchStatement(const QString& name, const QString& manager, const QString& phone,
                                            const QString& address);

// An operator of the check tree.
struct OperatorEntry {
    QString name;   // a_name
    QString code;   // a_sn
};
// The operators in the order of the tree: by role, then as they were added.
std::vector<OperatorEntry> warehouseOperators(db::TF_DataModule& dm);
// The names of a stored operator list ("admin,zhang,").
QStringList boundOperatorNames(const QString& storedNames);

struct WarehouseForm {
    QString name;
    QString manager;
    QString phone;
    QString address;
    QString note;
    bool isDefault = false;
    bool pos = false;
    QStringList operators;   // the ticked login names in tree order
};

// Adds (no code) or changes the warehouse of that code in one transaction: the flags taken from
// every other warehouse first, a new warehouse with its month row, a rename carried to the
// ledger and cash rows. Answers the refusal, "" when saved.
QString saveWarehouse(db::TF_DataModule& dm, const std::optional<QString>& code, const WarehouseForm& form);

// "" when the warehouse may go, else the refusal.
QString warehouseDeleteRefusal(db::TF_DataModule& dm, const QString& code);
void deleteWarehouse(db::TF_DataModule& dm, const QString& code);

}  // namespace masterdata
