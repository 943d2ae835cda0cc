#pragma once
// The small lists that describe parties and are kept beside their fields: the regions
// (jxc_zone) and the supplier types (jxc_ghstype). Each entry has a code, a name and a default
// flag that at most one entry carries; regions also keep a short code.

#include "db/dataset.h"

#include <QString>
#include <optional>

namespace db {
class TF_DataModule;
}

namespace masterdata {

struct NamedList {
    const char* table;
    const char* codeColumn;
    const char* nameColumn;
    const char* shortColumn;    // nullptr when the list keeps none
    const char* defaultColumn;
    const char16_t* nameRequired;
    const char16_t* inUse;
    // Party tables whose rows name an entry by its name (table, column).
    std::vector<std::pair<const char*, const char*>> users;
};

const NamedList& zoneList();
const NamedList& supplierTypeList();

// Adds an entry (no id) or renames the entry of that id; the code is drawn inside the save.
// Answers the refusal, "" when saved.
QString saveNamedEntry(db::TF_DataModule& dm, const NamedList& list, std::optional<qint64> id, const QString& typed,
                       bool isDefault);
// "" when no party names the entry, else the refusal.
QString namedEntryDeleteRefusal(db::TF_DataModule& dm, const NamedList& list, const QString& name);
void deleteNamedEntry(db::TF_DataModule& dm, const NamedList& list, qint64 id);

// The region filter: the key (upper case, through safeText) in the code, name or short code.
db::Dataset::Filter zoneFilter(const db::Dataset& zones, const QString& typed);

}  // namespace masterdata
