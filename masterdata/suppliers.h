#pragma once
// Saving a supplier from its dialogs, the dates a new supplier's papers get, the supplier
// list's short-code edit and disabling, and the copy of a customer into the suppliers.

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "db/value.h"
#include "masterdata/parties.h"

namespace db {
class TF_DataModule;
}
namespace common {
struct RunState;
}

namespace masterdata {

// The paper dates of a new supplier: the business licence 240 months on, the start of the
// authorisation today, every other paper 60 months on. Columns in the dialog's order.
std::vector<std::pair<QString, QDate>> newSupplierDates(const QDate& today);
// The business licence's date stored for "长期".
inline constexpr char16_t kLongTermDate[] = u"9999-12-31";

// The text columns that a supplier dialog may write besides the name; a column outside this
// list is a programming error.
bool isSupplierColumn(const QString& column);

// One save of a supplier dialog.
struct SupplierSave {
    std::optional<qint64> id;   // the row modified; none to add a supplier
    QString name;               // as typed
    // The other columns the dialog carries, as typed (texts are trimmed and made safe here;
    // dates as "yyyy-MM-dd"; flags as booleans).
    std::vector<std::pair<QString, db::Value>> columns;
    QString zone;               // the region as typed; added to the regions when new
    bool isDefault = false;
    // The opening payable: booked when adding (not 0), corrected when modifying while the
    // box may be changed.
    double opening = 0;
    bool openingEditable = false;
    int shortCodeLimit = 32;    // the short code is cut to this many characters
    QString duplicateQuestion;  // asked when another supplier has the name
};

// Checks the name, asks about a duplicate, then writes the supplier in one transaction: the
// code drawn inside it when adding, the default flag taken from every other supplier, the
// opening payable booked or corrected, a rename carried over, a new region added.
PartySaved saveSupplier(db::TF_DataModule& dm, const common::RunState& state, const SupplierSave& save,
                           const Confirm& confirm);

// The text a supplier dialog stores for a typed text: trimmed and made safe.
QString supplierText(const QString& typed);

// Copies the customer into a new supplier; texts::kSupplierExists (nothing written) when a
// supplier has its name. Answers the refusal, "" when copied.
QString copyCustomerToSupplier(db::TF_DataModule& dm, const QString& customerCode);

}  // namespace masterdata
