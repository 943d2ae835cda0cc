#include "common/printing/document_list.h"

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
    l.header = {{QStringLiteral("打印时间：[DATE] [TIME]")}};
    l.dataset = kRows;
    l.closing.push_back({0, 1, QStringLiteral("合计")});
    for (const DocumentListColumn& c : list.columns) {
        const int column = int(l.columns.size());
        l.columns.push_back({c.caption, c.field, c.width, c.summed ? kMoney : QString()});
        if (c.summed)
            l.closing.push_back({column, 1, report::sumExpression(kRows, c.field), kMoney});
    }
    return report::listTemplate(l);
}

PrintResult printDocumentList(db::TF_DataModule& dm, const DocumentList& list, const db::Dataset& rows,
                              report::ReportOutput& output)
{
    return printList(dm, documentListLayout(list), kRows, rows, {}, output);
}

}  // namespace common
