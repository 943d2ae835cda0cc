#pragma once
// The small lists of the product dialogs: unit names (jxc_dw) and shelf locations (jxc_hjxx),
// and the short code of a product edited by hand.

#include <QString>

namespace db {
class TF_DataModule;
}

namespace masterdata {

// Adds a unit name (trimmed, not empty; a name that exists is added again) with the next
// code; answers the code.
QString addUnitName(db::TF_DataModule& dm, const QString& name);
void deleteUnitName(db::TF_DataModule& dm, const QString& code);

// Adds a shelf location (trimmed, not empty) with the next code; answers the code.
QString addShelf(db::TF_DataModule& dm, const QString& name);
// kDefaultShelfStays for the default shelf, "" when it may go.
QString shelfDeleteRefusal(const QString& code);
void deleteShelf(db::TF_DataModule& dm, const QString& code);

// The short code as stored: trimmed, upper case, sanitised for names.
QString storedShortCode(const QString& typed);
void saveShortCode(db::TF_DataModule& dm, qint64 goodsId, const QString& typed);

}  // namespace masterdata
