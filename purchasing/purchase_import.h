#pragma once
// The lines of a purchase receipt or purchase order being entered, read from a workbook of
// fixed columns: receipts 1 code, 2 name, 5 production date, 6 price, 7 quantity (3 and 4 not
// read); orders 1 code, 2 name, 3 price, 4 quantity, 5 line remark. Both check the name, the
// goods and the quantity in that order, receipts the production date after them.

#include "common/documents/line_import.h"

namespace purchasing {

const common::documents::LineImportShape& receiptLineImport();
const common::documents::LineImportShape& orderLineImport();

// The workbooks the import's links open, below the program folder, and their writers.
inline constexpr char16_t kReceiptImportTemplate[] = u"模板文件/采购进货单模板.xlsx";
inline constexpr char16_t kOrderImportTemplate[] = u"模板文件/采购订单模板.xlsx";
void writeReceiptImportTemplate(const QString& path);
void writeOrderImportTemplate(const QString& path);

}  // namespace purchasing
