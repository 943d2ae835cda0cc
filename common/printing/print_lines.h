#pragma once
// The line rows a document template prints in its data band, by document prefix, with the
// line order, the merging of a sale's batches and the filling of whole pages that the print
// settings ask for.

#include "db/value.h"

#include <QString>

namespace db {
class TF_DataModule;
}

namespace common {

struct RunState;

// A statement with its bound values; an empty statement for a kind without lines.
struct PrintLinesQuery {
    QString sql;
    db::Params params;
    bool isEmpty() const { return sql.isEmpty(); }
};

// The query of the document's print lines for a prefix ("XS", "XT", "CJ", "CT", "CD", "XD",
// "DB", "BS", "BY", "CF", "KB", "PD" or "khjh"). Page filling of sales and purchase receipts
// rewrites the operator's rows of jxc_tempspxf, which the query reads: open it before the next
// print of this operator. Every call writes the print row of the operator log.
PrintLinesQuery getPrintLinesSql(db::TF_DataModule& dm, const RunState& state, const QString& docNo,
                                 const QString& prefix);

// Rows per page of the page filling of a prefix ("XS", "CJ"); 0 when it is off.
int fixedPrintRows(const RunState& state, const QString& prefix);

// The operator-log text of printing a kind ("打印商品销售单"); "" for a prefix without one.
QString printLogText(const QString& prefix);

}  // namespace common
