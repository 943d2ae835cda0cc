#pragma once
// Lookups the document windows share: the sale price proposed for a customer, price levels,
// stock, unit factors and barcodes, the default staff member and supplier, small existence and
// id lookups, and a member's class after earning points.
//
// Prices come back as the decimal text of the price rounded by the system's rule to the
// amount decimals of the settings ("12.35" for 12.3456 with two decimals).

#include <QString>
#include <array>

#include "db/value.h"

namespace db {
class TF_DataModule;
}

namespace common {

struct RunState;

// The base-unit sale price for a customer: the newest quote; else, with salePriceDefault 1,
// the last approved sale in the base unit, then the level price; with salePriceDefault 0 the
// level price of a level customer; else the preset sale price g_sj.
QString getCustomerPrice(db::TF_DataModule& dm, const RunState& state, const QString& customer,
                         const QString& goods);
// The price in an auxiliary unit: the last approved sale in that unit (salePriceDefault 1),
// else the unit row's price of the customer's level.
QString getCustomerUnitPrice(db::TF_DataModule& dm, const RunState& state, const QString& customer,
                             const QString& goods, const QString& unit);
// "1000" to "1005"; "1000" when level prices are off or the customer has no type.
QString getCustomerPriceType(db::TF_DataModule& dm, const RunState& state, const QString& customer);
// The goods price column of a price level: "g_sj" for "1000" (or no type), "g_sj1" to "g_sj5".
QString priceLevelColumn(const QString& priceType);

// kc_sl of the stock row, "0" when there is none.
QString getStockQty(db::TF_DataModule& dm, const QString& warehouse, const QString& goods);
// Base units per unit: g_zhxs of the auxiliary unit, 1 when there is none (the base unit).
double getUnitFactor(db::TF_DataModule& dm, const QString& goods, const QString& unit);
// The barcode for a unit: with auxiliary units on, the unit's own, else the main barcode, else
// the first extra barcode; with them off the main barcode.
QString getUnitBarcode(db::TF_DataModule& dm, const RunState& state, const QString& goods, const QString& unit);
// Sets g_zhxs and dw_name2 of the goods item from its first auxiliary unit with a positive
// factor, or to 1 and the base unit when there is none.
void updateGoodsSecondUnit(db::TF_DataModule& dm, const QString& goods);

// The column of the first row by id that meets the preferred condition, else of the first
// that meets the fallback one (any row when it is empty); "" when there is none. Table, column
// and conditions come from code.
QString firstPreferredValue(db::TF_DataModule& dm, const QString& table, const QString& column,
                            const QString& preferred, const QString& fallback = {});

// The default staff member: the first by id with an empty name, else the first.
QString getDefaultStaffCode(db::TF_DataModule& dm);
QString getDefaultStaffName(db::TF_DataModule& dm);
// The default supplier: the first by id that is the default and not forbidden, else the first
// not forbidden.
QString getDefaultSupplierCode(db::TF_DataModule& dm);
QString getDefaultSupplierName(db::TF_DataModule& dm);

// Whether "select <column> from <table> <condition>" yields a non-empty value. Table, column
// and condition come from code; values in the condition are bound.
bool recordExists(db::TF_DataModule& dm, const QString& table, const QString& column,
                  const QString& condition, const db::Params& params = {});
// The id of the first row whose column equals the value, "" when none.
QString getFirstId(db::TF_DataModule& dm, const QString& table, const QString& column, const QString& value);
// i_fieldid of the Excel import catalogue for a column caption of a table, "" when none.
QString getImportFieldId(db::TF_DataModule& dm, const QString& caption, const QString& table);

// A setting shown in the document grids only with the price rights of its scope: the value is
// on unless "0" or "False" (so the empty text is on); "cj" needs the cost-price right, "xs"
// the sale-price right, "all" both.
bool isOnWithPriceRight(const RunState& state, const QString& value, const QString& scope);

// Adds the region when no region has that name; an empty name does nothing.
void addZoneIfMissing(db::TF_DataModule& dm, const QString& name);

// The class a member reaches with the points being added: with automatic upgrade on, the class
// whose points range holds the new total ("" when none); otherwise the member's class.
QString getMemberClassForPoints(db::TF_DataModule& dm, const QString& member, int points);

// A join condition to the first row (lowest id) of `table` under alias `alias` whose
// `codeColumn` is `codeOf`: the codes compared and every earlier row of the code excluded, so
// that both engines join by the code whatever they know of the tables.
QString firstOfCode(const char* table, const char* alias, const char* codeColumn, const QString& codeOf);
// The product of alias `alias` in use, its flag tested so that the server estimates how many are.
QString productInUse(const char* alias);

// The sale price and the five wholesale prices (g_sj, g_sj1 .. g_sj5) of the product in that
// unit: an auxiliary unit's own prices, the product's for its base unit.
using SalePrices = std::array<double, 6>;
SalePrices salePricesOf(db::TF_DataModule& dm, const QString& code, const QString& unit);

}  // namespace common
