#pragma once
// The shop's branch code and name (the first row of jxc_fd) and the export of its products,
// stock, sales and returns into one workbook for the head office. No windows.

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace db {
class TF_DataModule;
}

namespace shell {

struct Branch {
    QString code;         // fd_sn
    QString name;         // fd_name
    QString lastExport;   // fd_dcrq, "yyyy-MM-dd" of the last export
};

// The row of the lowest id; none when the table is empty.
std::optional<Branch> readBranch(db::TF_DataModule& dm);

// Stores the code and name, trimmed and sanitised, in every row, or inserts one row with an
// empty export date when there is none. Answers "" or why nothing was stored.
QString saveBranch(db::TF_DataModule& dm, const QString& code, const QString& name);

// Writes "系统数据库" + the backup stamp + ".xls" into `folder` with the sheets "1" (every
// column of the products), "2" (stock per product and warehouse), "3" and "4" (the lines of
// the sales and the customer returns whose header falls from `from` to the end of `to`,
// pending ones too) and "5" (the branch), and then sets the export date to today. `progress`
// hears the percentage done. Answers the file. A failure throws; one while reading or writing
// leaves no file (the workbook takes its name only when whole) and the old date.
QString exportBranch(db::TF_DataModule& dm, const QString& folder, const QDate& from, const QDate& to,
                     const std::function<void(int percent)>& progress = {});

}  // namespace shell
