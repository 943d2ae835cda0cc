#pragma once
// The list prints of the supplier and warehouse windows, in the layouts the windows keep.

#include "common/printing/document_print.h"
#include "report/engine/template.h"

namespace db {
class Dataset;
class TF_DataModule;
}

namespace masterdata {

// "供货商信息": the date of printing, the page number, one line per listed supplier.
report::Template supplierListLayout();
common::PrintResult printSupplierList(db::TF_DataModule& dm, const db::Dataset& suppliers, report::ReportOutput& output);

// "客户信息": the same for the listed customers.
report::Template customerListLayout();
common::PrintResult printCustomerList(db::TF_DataModule& dm, const db::Dataset& customers, report::ReportOutput& output);

// "仓库信息": the report date, one line per listed warehouse with its operators.
report::Template warehouseListLayout();
common::PrintResult printWarehouseList(db::TF_DataModule& dm, const db::Dataset& warehouses,
                                       report::ReportOutput& output);

}  // namespace masterdata
