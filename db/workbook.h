#pragma once
// Reading Excel workbooks (.xls through freexl, .xlsx through minizip and Qt's XML reader)
// for the imports: every value is read as text, the first row names the fields.

#include <QString>
#include <vector>

namespace db {

class Connection;

struct Sheet {
    QString name;
    // Cells by row and column; a null QString is an empty cell.
    std::vector<std::vector<QString>> rows;
};

// The sheets of a workbook; a file with the extension ".xls" (any letter case) is read as
// the old binary format, any other as the newer zip format. Throws DbError when the file
// cannot be read as that format.
std::vector<Sheet> readWorkbook(const QString& path);

// Loads the sheets into an in-memory connection as one table per sheet, named like the
// sheet followed by "$" (so "select * from [Sheet1$]" reads the first sheet of a default
// workbook). Field names come from the first row; empty names become F1, F2, ...
void loadWorkbook(Connection& memory, const std::vector<Sheet>& sheets);

}  // namespace db
