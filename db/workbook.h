#pragma once
// Reading Excel workbooks for the imports: .xlsx through minizip and Qt's XML reader, .xls
// (BIFF8) by a reader of our own. Every value is read as text, the first row names the fields.

#include <QString>
#include <optional>
#include <vector>

namespace db {

class Connection;

struct Sheet {
    QString name;
    // Cells by row and column; a null QString is an empty cell.
    std::vector<std::vector<QString>> rows;
};

// The sheets of a workbook; a file with the extension ".xls" (any letter case) is read as
// the old binary format, any other as the newer zip format. A file that cannot be read as
// that format, or that claims more than any import reads (rows, columns, cells, inflated
// size), throws DbError "无法读取Excel文件：" with the reason; nothing of it is returned.
std::vector<Sheet> readWorkbook(const QString& path);

// The 0-based column of a cell reference of the newer format ("A1" to "XFD1048576", the
// letters in either case); nullopt for anything else ("1", "$A$1", " A1", "XFE1", "A0").
std::optional<int> columnOf(QStringView ref);

// Loads the sheets into an in-memory connection as one table per sheet, named like the
// sheet followed by "$" (so "select * from [Sheet1$]" reads the first sheet of a default
// workbook). Field names come from the first row; empty names become F1, F2, ...
void loadWorkbook(Connection& memory, const std::vector<Sheet>& sheets);

}  // namespace db
