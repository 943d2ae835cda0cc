#pragma once
// Auxiliary units and extra barcodes of a product. The new-product dialog collects them as
// the operator's scratch rows (copied at its save); the modify dialog changes the product's
// own rows at once. The four modes share one set of checks and one writer each.

#include <QString>
#include <array>
#include <optional>

namespace db {
class TF_DataModule;
}

namespace masterdata {

enum class UnitMode {
    AddScratch,      // "spxxgl_add": a new scratch row of the product being added
    ModifyScratch,   // "spxxgl_modi": the focused scratch row
    AddReal,         // "spxxgl_add2": a new row of the product being modified
    ModifyReal,      // "spxxgl_modi2": the focused row of that product
};
// The mode of an openMode text; nullopt for any other text.
std::optional<UnitMode> unitModeOf(const QString& openMode);
inline bool isScratch(UnitMode m) { return m == UnitMode::AddScratch || m == UnitMode::ModifyScratch; }
inline bool isAdd(UnitMode m) { return m == UnitMode::AddScratch || m == UnitMode::AddReal; }

// Prices of one unit: purchase, sale, the five levels, retail.
struct UnitPrices {
    double purchase = 0;
    double sale = 0;
    std::array<double, 5> levels{};
    double retail = 0;
};
// The prices of a unit of `factor` base units, from the base unit's prices.
UnitPrices scaledPrices(const UnitPrices& base, double factor);

struct AuxUnit {
    QString unit;
    QString barcode;   // trimmed; may be empty
    double factor = 1;
    UnitPrices prices;
};

struct ExtraBarcode {
    QString barcode;   // trimmed
    QString remark;    // trimmed
};

// What the checks compare with: the product dialog's fields and the row being changed.
struct UnitContext {
    QString operatorName;
    qint64 rowId = -1;    // the focused row in the modify modes
    QString goodsCode;    // the product whose real rows are edited (AddReal)
    QString mainUnit;     // the product dialog's unit
    QString mainBarcode;  // the product dialog's main barcode (trimmed)
};

// The first refusal of a unit, "" when it may be written.
QString auxUnitRefusal(db::TF_DataModule& dm, UnitMode mode, const AuxUnit& unit, const UnitContext& context);
// Checks, then writes the row (its cost columns take the purchase price) and, for real rows,
// the product's second unit, in one transaction. Answers the refusal, "" when written.
QString saveAuxUnit(db::TF_DataModule& dm, UnitMode mode, const AuxUnit& unit, const UnitContext& context);
// Deletes a real unit row and sets the product's second unit again, in one transaction.
void deleteAuxUnit(db::TF_DataModule& dm, qint64 rowId, const QString& goodsCode);

QString extraBarcodeRefusal(db::TF_DataModule& dm, UnitMode mode, const ExtraBarcode& barcode,
                            const UnitContext& context);
QString saveExtraBarcode(db::TF_DataModule& dm, UnitMode mode, const ExtraBarcode& barcode,
                         const UnitContext& context);

}  // namespace masterdata
