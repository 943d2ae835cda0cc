#pragma once
// The printed lists of documents that document windows keep (the pending documents of a kind,
// the documents of a query): a title, the time of printing, one row per document and a "合计"
// row with the sums of the money columns. A window describes its columns; the layout is built
// here for every such list.

#include "common/printing/document_print.h"

#include <QString>
#include <vector>

namespace report {
struct Template;
}

namespace common {

// Not a grid column (ui::LineGridColumn): the list is laid out on paper, in millimetres, and
// prints the columns the window chose for the operator's rights.
struct DocumentListColumn {
    QString caption;
    QString field;
    double width = 20;      // mm
    bool summed = false;    // a money column, summed in the closing row
};

struct DocumentList {
    QString title;          // "销售审核单据清单"
    std::vector<DocumentListColumn> columns;
    // The left part of the line under the title ("查询日期：[date1]至[date2]"), "" for none; the
    // print time stands on its right.
    QString heading = {};
    // The closing row also counts the rows ("记录数：" and the count).
    bool counted = false;
};

report::Template documentListLayout(const DocumentList& list);

// The rows in the list's layout.
PrintResult printDocumentList(db::TF_DataModule& dm, const DocumentList& list, const db::Dataset& rows,
                              report::ReportOutput& output, const PrintVariables& variables = {});

}  // namespace common
