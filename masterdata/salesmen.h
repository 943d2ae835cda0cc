#pragma once
// The salesman window's logic: the staff it offers, the approved documents a salesman handled
// with their lines, his purchase and sales totals, his note and his dated work log.

#include "db/value.h"

#include <QString>
#include <optional>

namespace db {
class TF_DataModule;
}
namespace common {
struct RunState;
}

namespace masterdata {

struct SalesmanStatement {
    QString sql;
    db::Params params;
};

// Every staff member by id; with partyWarehouseBinding on for an operator of another role than
// the built-in one, those of all warehouses or of one of his.
SalesmanStatement salesmanStaffStatement(const common::RunState& state, bool newestFirst = false);
// The approved purchase receipts, purchase returns, sales and customer returns he handled, in
// that order (djh, yfje, sfje, zflx, u_name, ck_name, u_sn, dsort); with operatorWarehouseBinding
// on for another role than the built-in one, only those of the operator's warehouses.
SalesmanStatement salesmanDocumentsStatement(const common::RunState& state, const QString& salesman);
// The ledger rows of a document in their order, with the product's name and unit.
SalesmanStatement salesmanLinesStatement(const QString& number);

struct SalesmanTotals {
    double purchases = 0;   // receipts and purchase returns as stored, of every status
    double sales = 0;       // sales and customer returns as stored, of every status
};
SalesmanTotals salesmanTotals(db::TF_DataModule& dm, const QString& salesman);
// "#.##": the amount with at most two decimals, "0" for none.
QString salesmanAmountText(double amount);

void saveSalesmanNote(db::TF_DataModule& dm, const QString& salesman, const QString& typed);
// Adds a log entry of the salesman (no id) or changes the entry of that id. The refusal, "" when saved.
QString saveSalesmanLog(db::TF_DataModule& dm, std::optional<qint64> id, const QString& salesman, const QString& date,
                        const QString& typed);
void deleteSalesmanLog(db::TF_DataModule& dm, qint64 id);

}  // namespace masterdata
