#pragma once
// Creating a product: the checks before a save, the record as the new-product dialog writes
// it, its auxiliary units and extra barcodes taken over from the operator's scratch rows, and
// the copy of an existing product that a paste starts from.

#include "db/value.h"

#include <QString>
#include <utility>
#include <vector>
#include <array>
#include <optional>

namespace db {
class TF_DataModule;
}
namespace common {
struct RunState;
}

namespace masterdata {

inline constexpr char16_t kAddUnitItem[] = u"增加新单位...";

// The fields of a new product as typed (texts trimmed by the dialog).
struct NewGoods {
    QString classCode;
    QString classId;
    QString className;
    QString code;
    QString name;
    QString barcode;
    QString unit;
    QString model;
    QString deviceClass = QStringLiteral("一类");
    QString certificate;
    QString certificateExpiry;   // "yyyy-MM-dd"
    QString licence;
    QString storage;
    QString genericName;
    int shelfLifeMonths = 24;
    int minStock = 0;
    double purchasePrice = 0;
    double salePrice = 0;
    std::array<double, 5> levelPrices{};
    double retailPrice = 0;
    int commissionMode = 0;      // 0 none, 1 per unit, 2 share of the sale, 3 share of the profit
    double commission = 0;
    bool splittable = false;
    double splitFactor = 0;
    bool gift = false;
    bool presetCostAsSaleCost = false;
    QString shelf;
    QString manufacturer;
    QString remark;
    std::array<QString, 4> moreCertificates;
};

// The columns that the product dialogs write from their fields, as stored (name, manufacturer
// and remark after safeText, the model after safeTextMinimal, the short code made
// from the name).
using GoodsColumns = std::vector<std::pair<QString, db::Value>>;
GoodsColumns goodsFieldColumns(const NewGoods& goods);

// The first refusal of a save, in the order the dialog checks: class (its name as the dialog
// shows it), code, name, unit, a code that exists. "" when the save may go on to its questions.
QString newGoodsRefusal(db::TF_DataModule& dm, const NewGoods& goods);
// The questions before a save: another product has this main barcode, or this name (as it
// would be stored).
bool barcodeTaken(db::TF_DataModule& dm, const QString& barcode);
bool nameTaken(db::TF_DataModule& dm, const QString& name);

// Writes the product, then its units and extra barcodes from the operator's scratch rows
// (rows that clash with barcodes in use are left behind), all in one transaction.
void insertNewGoods(db::TF_DataModule& dm, const common::RunState& state, const NewGoods& goods);

// Deletes the operator's scratch units and barcodes (the dialog's reset).
void clearGoodsScratchRows(db::TF_DataModule& dm, const QString& operatorName);

// The first supplier marked default, "" when none.
QString defaultGoodsSupplier(db::TF_DataModule& dm);

// The product with that id as the product dialogs show it (with its class name, "" when its
// class is gone); nullopt when there is no such product.
std::optional<NewGoods> readGoods(db::TF_DataModule& dm, qint64 id);

// A paste: the product with that id as the new one starts from, with the next code of its
// class. nullopt when there is no such product.
std::optional<NewGoods> goodsForPaste(db::TF_DataModule& dm, qint64 id);

// The barcode that follows the typed code: the code, or with barcodeFromCode 1 the class id
// last clicked in the tree before it; nullopt when the barcode does not follow the code.
std::optional<QString> barcodeFromCode(const common::RunState& state, const QString& code, const QString& clickedClassId);

// Five parts separated by "，" fill name, certificate and manufacturer (fourth and fifth joined
// by a blank). nullopt for any other text.
struct ScannedGoods {
    QString name;
    QString certificate;
    QString manufacturer;
};
std::optional<ScannedGoods> readGoodsQrText(const QString& text);

// Whether the operator may set commissions ("允许设置商品提成").
bool mayEditCommission(db::TF_DataModule& dm, const common::RunState& state);

}  // namespace masterdata
