#pragma once
// The rows of a workbook that a line import reads: the first sheet below its heading row.

#include <QStringList>

#include <optional>
#include <vector>

namespace common::documents {

// Each row of the first sheet after the first, its cells trimmed (a cell the row lacks reads
// as "" through QStringList::value); no rows for a workbook without sheets, nullopt for a file
// that is no workbook.
std::optional<std::vector<QStringList>> importSheetRows(const QString& path);

}  // namespace common::documents
