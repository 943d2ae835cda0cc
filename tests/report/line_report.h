/*
 * Builds the pieces with text and band, and lineTemplate assembles them into a report whose data
 * band reads the dataset "ds". The rows from lines carry the two columns its expressions name, so
 * a test sets the template as layout and registers the rows under that same name. Tests compute
 * page breaks from the band heights set here, so changing one changes their expected figures.
 */
#pragma once
// A small line report for the engine's tests and benchmarks: title, column header, lines with
// a line number, page footer with the page sum and "page n of N", and the summary with the
// total; and its rows.

#include "report/engine/row_source.h"
#include "report/engine/template.h"

#include <QString>
#include <utility>
#include <vector>

namespace testing_support {

inline report::ReportObject text(double x, double w, const QString& t, const QString& format = {})
{
    report::ReportObject o;
    o.x = x;
    o.width = w;
    o.height = 6;
    o.text = t;
    o.format = format;
    return o;
}

inline report::Band band(report::BandKind kind, double height, std::vector<report::ReportObject> objects)
{
    report::Band b;
    b.kind = kind;
    b.height = height;
    b.objects = std::move(objects);
    return b;
}

// A rowsPerPage of 0 sets no limit, and the layout then breaks pages by space.
inline report::Template lineTemplate(int rowsPerPage = 0)
{
    report::Template t;
    t.name = QStringLiteral("测试单");
    t.bands.push_back(band(report::BandKind::ReportTitle, 12, {text(0, 190, QStringLiteral("[comName]商品销售单"))}));
    t.bands.push_back(band(report::BandKind::ColumnHeader, 7, {text(0, 20, QStringLiteral("序号")), text(20, 80, QStringLiteral("商品名称")),
                                                     text(100, 40, QStringLiteral("金额"))}));
    report::Band data = band(report::BandKind::MasterData, 6, {text(0, 20, QStringLiteral("[LINE#]")), text(20, 80, QStringLiteral("[ds.\"g_name\"]")),
                                               text(100, 40, QStringLiteral("[ds.\"je\"]"), QStringLiteral("number:0.00"))});
    data.dataset = QStringLiteral("ds");
    data.rowsPerPage = rowsPerPage;
    t.bands.push_back(std::move(data));
    t.bands.push_back(band(report::BandKind::Summary, 8, {text(0, 100, QStringLiteral("合计：[SUM(ds.\"je\")]"), QStringLiteral("number:#,0.00"))}));
    t.bands.push_back(band(report::BandKind::PageFooter, 8, {text(0, 60, QStringLiteral("本页小计：[SUM(ds.\"je\")]")),
                                                    text(100, 60, QStringLiteral("第[PAGE#]页 共[TOTALPAGES#]页"))}));
    return t;
}

// Row i has i as its amount, so n rows add up to n * (n + 1) / 2, for example 276 for 23. With n
// of 0 the columns exist but there are no rows.
inline report::TableRows lines(int n)
{
    report::TableRows rows({QStringLiteral("g_name"), QStringLiteral("je")}, {});
    for (int i = 1; i <= n; ++i)
        rows.addRow({QStringLiteral("医用口罩%1").arg(i), QString::number(i)});
    return rows;
}

}  // namespace testing_support
