#pragma once
// Saving a customer from its dialogs with its type, salesmen and opening receivable, the
// salesman tree of the dialogs, and the rename of a customer type.

#include "masterdata/parties.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class TF_DataModule;
}
namespace common {
struct RunState;
}

namespace masterdata {

struct CustomerSave {
    std::optional<qint64> id;   // the row modified; none to add
    QString name;
    QString contact;
    QString phone;
    QString address;
    QString licence;            // kh_xkzh
    QString certificate;        // kh_zczh
    QString note;
    QString typeCode;           // kt_sn; its name is stored with it
    QString zone;
    bool isDefault = false;
    bool disabled = false;
    QStringList salesmen;       // the ticked staff names in tree order
    QString warehouseCode;
    QString warehouseName;
    double opening = 0;
    bool openingEditable = false;
};

// Writes the customer: the texts made safe, the note kept to its column, the type's name with
// its code, the salesmen's names and codes each followed by a comma. The built-in customer
// keeps its type and all warehouses.
PartySaved saveCustomer(db::TF_DataModule& dm, const common::RunState& state, const CustomerSave& save,
                        const Confirm& confirm);

// The staff of the salesman tree: every name by id, disabled staff included.
QStringList salesmanTreeNames(db::TF_DataModule& dm);
// The stored names and codes of ticked salesmen: "A,B," and "c1,c2,", the code of a name being
// that of the first staff row of the name.
std::pair<QString, QString> salesmanLists(db::TF_DataModule& dm, const QStringList& names);
// The tree's names to tick for a stored "A,B,": one pass over the tree, each stored name
// matched once in its order.
QStringList salesmenToTick(const QStringList& treeNames, const QString& storedNames);

// Renames the customer type of that id; its customers' stored type name follows, their type
// code and prices stay. The refusal, "" when renamed.
QString renameCustomerType(db::TF_DataModule& dm, qint64 id, const QString& typed);

}  // namespace masterdata
