#pragma once
// What the drop-down lists of master records show: the rows behind each list, with the code
// each item carries, and the shared supplier and customer lists. The widgets are filled in
// ui/combo_fill.h; here are only the statements and their rules.
//
// Table, column, order and condition texts come from the calling code, never from input;
// values inside a condition are bound.
//
// With partyWarehouseBinding on, an operator of a role other than the built-in one sees only
// the staff, suppliers and customers bound to all warehouses or to one of his own.

#include <QString>
#include <QStringList>
#include <vector>

#include "db/value.h"

namespace db {
class TF_DataModule;
}

namespace common {

struct RunState;

// A list item and the code of the record it shows.
struct ComboItem {
    QString text;
    QString code;
};
using ComboItems = std::vector<ComboItem>;

// The code of the item that stands for all records (or none).
inline constexpr char16_t kAllItemCode[] = u"-1";

// Whether the warehouse restriction applies to this operator.
bool partyRestricted(const RunState& state);

// Operators not disabled by id; restricted: the operator himself only.
ComboItems operatorItems(db::TF_DataModule& dm, const RunState& state);
// Whether fillOperatorCombo adds its extra item: only for the built-in role.
bool operatorExtraAllowed(const RunState& state, const QString& extra);

// Staff not disabled by id, optionally only those whose flag column (u_xs, u_cg, u_kc) is on.
ComboItems staffItems(db::TF_DataModule& dm, const RunState& state, const QString& flagColumn);
bool staffExtraAllowed(const RunState& state, const QString& extra);

// The texts of one column of every row, in the given order.
QStringList columnTexts(db::TF_DataModule& dm, const QString& table, const QString& column, const QString& order);

// Rows of a table ("condition" is "" or a "where ..." text), name and code of each.
ComboItems codeItems(db::TF_DataModule& dm, const QString& table, const QString& nameColumn,
                     const QString& codeColumn, const QString& order, const QString& condition = {},
                     const db::Params& params = {});

// Active salesmen: those named by the customer first, then the rest, each group by code. The
// columns are u_sn and u_name.
ComboItems salesmanItems(db::TF_DataModule& dm, const RunState& state, const QString& customer,
                         const QString& nameColumn, const QString& codeColumn);

// "按实付款结算" (code "1"), then "余款记入应付帐" for "cg" or "余款记入应收帐" for "xs" (code "2").
ComboItems settleModeItems(const QString& side);

// The goods item's base unit, then (with auxiliary units on) its auxiliary units.
QStringList unitTexts(db::TF_DataModule& dm, const RunState& state, const QString& goods);

// Open Q_Ghsxx / Q_Khxx with the statement they hold.
void openSupplierQuery(db::TF_DataModule& dm);
void openCustomerQuery(db::TF_DataModule& dm);
// Reopen Q_Ghsxx / Q_Khxx with the suppliers or customers not forbidden, by id ("1" newest
// first), restricted to the operator's warehouses where that applies.
void openSupplierList(db::TF_DataModule& dm, const RunState& state, const QString& orderFlag);
void openCustomerList(db::TF_DataModule& dm, const RunState& state, const QString& orderFlag);

}  // namespace common
