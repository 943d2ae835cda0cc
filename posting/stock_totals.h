#pragma once
// Monthly stock totals per warehouse (jxc_kcjs) taken from the current stock, and the staff
// counters of posted documents. Every routine joins the caller's transaction.

#include <QString>

namespace db {
class TF_DataModule;
}

namespace posting {

// Makes sure every warehouse has a stock row of the pseudo product and a totals row for the
// month ("yyyy-MM"); when rows had to be added, fills the month's rows of all warehouses
// from the current stock.
void refreshMonthStockTotals(db::TF_DataModule& dm, const QString& month);

// Refills the warehouse's row of the month from its current stock; no row, no change.
void refreshWarehouseMonthTotal(db::TF_DataModule& dm, const QString& warehouse, const QString& month);

// One more purchase receipt or return (u_cgpl), sale or customer return (u_xspl) handled by
// the staff member.
void incStaffPurchaseCount(db::TF_DataModule& dm, const QString& staff);
void incStaffSalesCount(db::TF_DataModule& dm, const QString& staff);

}  // namespace posting
