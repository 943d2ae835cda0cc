/*
 * Turns a list description into a report layout and prints a dataset through it. The layout, the
 * sum expressions and the printing call must all use the dataset name in kRows, or the rows and
 * totals find no data.
 */
#include "common/printing/document_list.h"

#include "db/dataset.h"
#include "report/engine/list_layout.h"

namespace common {

namespace {

const QString kRows = QStringLiteral("frxDBDataset1");
const QString kMoney = QStringLiteral("number:0.00");

}  // namespace

report::Template documentListLayout(const DocumentList& list)
{
    report::ListLayout l;
    l.name = list.title;
    l.title = list.title;
    if (list.heading.isEmpty())
        l.header = {{QStringLiteral("打印时间：[DATE] [TIME]")}};
    else
        l.header = {{list.heading, QStringLiteral("打印时间：[DATE] [TIME]")}};
    l.dataset = kRows;
    l.closing.push_back({0, 1, QStringLiteral("合计")});
    for (const DocumentListColumn& c : list.columns) {
        // Taken before the push_back, so it is the index of the column being added and the sum
        // stands under it.
        const int column = int(l.columns.size());
        l.columns.push_back({c.caption, c.field, c.width, c.summed ? kMoney : QString()});
        if (c.summed)
            l.closing.push_back({column, 1, report::sumExpression(kRows, c.field), kMoney});
    }
    // With a single column the last one is column 0, which already holds the label.
    if (list.counted && l.columns.size() > 1)
        l.closing.push_back({int(l.columns.size()) - 1, 1, QStringLiteral("记录数：[rowCount]")});
    return report::listTemplate(l);
}

PrintResult printDocumentList(db::TF_DataModule& dm, const DocumentList& list, const db::Dataset& rows,
                              report::ReportOutput& output, const PrintVariables& variables)
{
    PrintVariables all = variables;
    // Supplies the [rowCount] that the closing cell of documentListLayout refers to.
    if (list.counted)
        all.emplace_back(QStringLiteral("rowCount"), QString::number(rows.recordCount()));
    return printList(dm, documentListLayout(list), kRows, rows, all, output);
}

}  // namespace common
