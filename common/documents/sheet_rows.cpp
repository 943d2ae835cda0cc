/*
 * Reads a workbook's first sheet into trimmed text rows, keeping a failed read apart from an empty
 * result.
 */
#include "common/documents/sheet_rows.h"

#include "db/workbook.h"

namespace common::documents {

std::optional<std::vector<QStringList>> importSheetRows(const QString& path)
{
    std::vector<db::Sheet> sheets;
    try {
        sheets = db::readWorkbook(path);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    std::vector<QStringList> rows;
    if (sheets.empty())
        return rows;
    const auto& cells = sheets.front().rows;
    // Starts at 1 to pass the heading, so cells[1] becomes rows[0]; a sheet with only a heading
    // gives no rows.
    for (std::size_t i = 1; i < cells.size(); ++i) {
        QStringList row;
        for (const QString& cell : cells[i])
            row << cell.trimmed();
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace common::documents
