#pragma once
// The lines of a sale being entered, read from a workbook of fixed columns: 1 code, 2 name,
// 6 price, 8 quantity in the goods' base unit (3 to 5 and 7 not read). The goods come first,
// then the name, the quantity and the price; each line is costed at the sale's warehouse and
// date when it is written.

#include "common/documents/line_import.h"

namespace sales {

const common::documents::LineImportShape& saleLineImport();

// The workbook the import's link opens, below the program folder, and its writer.
inline constexpr char16_t kSaleImportTemplate[] = u"模板文件/商品销售单模板.xlsx";
void writeSaleImportTemplate(const QString& path);

// The lines of a sales order being entered, from a workbook of six columns: 1 code, 2 name,
// 3 price, 4 discount rate, 5 quantity, 6 line remark. Goods count only with a stock row in
// the order's warehouse; the name, the quantity and the price follow. A line's total is
// quantity x price x discount (an empty, 0 or unreadable discount is none); it is costed at
// the order's warehouse and date.
const common::documents::LineImportShape& salesOrderLineImport();

// The order's own template: the sale's columns stand elsewhere.
inline constexpr char16_t kSalesOrderImportTemplate[] = u"模板文件/销售订单模板.xlsx";
void writeSalesOrderImportTemplate(const QString& path);

}  // namespace sales
