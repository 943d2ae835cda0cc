#pragma once
// The fixed-asset register (jxc_gdzc): signed entries, an increase positive and a decrease
// negative; the value of the assets at a day is the sum of the entries up to it.

#include "common/documents/document_rules.h"

#include <QDate>
#include <cstdint>
#include <vector>

namespace common {
struct RunState;
}

namespace finance {

struct AssetEntry {
    QString number, name, kind, unit, department, months, supplier, innerClass, model;
    QString date;      // "yyyy-MM-dd"
    double amount = 0;
    QString handler;   // the staff member's name
    QString note;
};

// The column holds 16 characters; a longer number is cut there as it is typed.
inline constexpr int kAssetNumberLength = 16;

// Why the entry cannot be saved, in the dialog's order; "" when it can.
QString assetRefusal(const AssetEntry& entry);
// Adds (id 0) or overwrites an entry; "" when saved, else the refusal. One statement.
QString saveAsset(db::TF_DataModule& dm, const common::RunState& state, std::int64_t id, const AssetEntry& entry);
void deleteAsset(db::TF_DataModule& dm, std::int64_t id);
// The data of the first entry of a known number, its amount 0; false when the number is new.
bool lookUpAsset(db::TF_DataModule& dm, const QString& number, AssetEntry& entry);

enum class AssetFilter { All, Increase, Decrease };
struct AssetSearch {
    QDate from;
    QDate to;
    QString key;   // number, name, class, model or note
    AssetFilter filter = AssetFilter::All;
    std::vector<std::int64_t> alsoShown;   // entries listed whatever the conditions
};
common::documents::Query assetQuery(const AssetSearch& search);

}  // namespace finance
