#pragma once
// The imports that change existing products from a workbook of fixed columns: auxiliary units
// ("商品辅助单位数据导入"), one price column ("商品单价信息导入") and the shelf location
// ("商品库位信息导入"). Each reads its columns by position, checks every row onto the
// operator's scratch rows with a mark ("0" may go, "1" doubtful, "2" may not) and a text, and
// writes the rows marked "0" afterwards in one transaction.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace db {
class TF_DataModule;
}
namespace common {
struct RunState;
}

namespace masterdata {

// The workbooks the dialogs' links open, below the program folder, and their writers.
inline constexpr char16_t kUnitsTemplate[] = u"模板文件/商品辅助单位模板.xlsx";
inline constexpr char16_t kPricesTemplate[] = u"模板文件/商品单价模板.xlsx";
inline constexpr char16_t kShelvesTemplate[] = u"模板文件/商品库位信息模板.xlsx";
void writeUnitsTemplate(const QString& path);
void writePricesTemplate(const QString& path);
void writeShelvesTemplate(const QString& path);

struct TemplateCheck {
    int total = 0;    // rows of the sheet
    int failed = 0;   // rows not marked "0"
};

// ---- auxiliary units: code, name, unit, factor, barcode -------------------------------------

// Checks every row, the last failing check standing, and keeps it with its mark and text in
// jxc_tempspxf2; a unit name new to the list joins it, whatever the mark. One transaction.
TemplateCheck checkUnitRows(db::TF_DataModule& dm, const QString& operatorName, const std::vector<QStringList>& rows);
// The checked rows as the dialog lists them (bound value: the operator).
QString unitsPreviewSql();
// The rows marked "0" become auxiliary units, replacing one of the same name, with the
// product's prices times the factor; each product's second unit follows; the scratch rows
// go. One transaction.
void importUnitRows(db::TF_DataModule& dm, const QString& operatorName);

// ---- prices: code, name, price; shelves: code, -, shelf ---------------------------------------

// A price column the dialog offers: its caption and the product's column.
struct PriceColumn {
    QString caption;
    QString column;
};
// "预设售价" first, "预设进价", the five wholesale levels with gradeWholesalePrices, "零售价"
// with retailPriceEnabled.
QList<PriceColumn> priceColumns(const common::RunState& state);

// Checks every row onto jxc_tempspxf (the first failing check stands). One transaction.
TemplateCheck checkPriceRows(db::TF_DataModule& dm, const QString& operatorName, const std::vector<QStringList>& rows);
TemplateCheck checkShelfRows(db::TF_DataModule& dm, const QString& operatorName, const std::vector<QStringList>& rows);
// The checked rows of both as the dialogs list them (bound value: the operator).
QString pricesPreviewSql();
// Writes the rows marked "0" into the column (one of priceColumns()) or the shelf, and
// empties the scratch rows. One transaction; answers how many products were set.
int importPriceRows(db::TF_DataModule& dm, const QString& operatorName, const PriceColumn& column);
int importShelfRows(db::TF_DataModule& dm, const QString& operatorName);

}  // namespace masterdata
