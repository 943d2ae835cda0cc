#pragma once
// The pieces the statistics' descriptors are written with: columns, footers and the layouts a
// window keeps for printing its grid (the title, the period and print date under it, the
// columns and a closing row of counts and sums).

#include "common/statistics/statistic.h"
#include "report/engine/list_layout.h"

#include <memory>

namespace statistics::parts {

inline Column col(const char* field, const char16_t* caption, ColumnKind kind = ColumnKind::Text,
                  Shown shown = Shown::Always, bool hidden = false)
{
    return {QLatin1String(field), QString::fromUtf16(caption), kind, shown, hidden};
}

inline Column qty(const char* field, const char16_t* caption)
{
    return col(field, caption, ColumnKind::Quantity);
}

// The footer's count: under `countField`, after the label, or with the label under a column
// of its own; no count field, no count.
struct Footer {
    const char* countField;
    const char16_t* label;
    const char* labelField = "";
};

inline Statistic statistic(const char* dataset, QList<Column> columns, const Footer& footer,
                           const char* templateName = "", std::shared_ptr<const report::ListLayout> layout = {})
{
    const QString name = QLatin1String(templateName);
    Statistic s{QLatin1String(dataset), std::move(columns), QLatin1String(footer.countField),
                QString::fromUtf16(footer.label), name, name.isEmpty() ? QString() : name.left(name.size() - 4)};
    s.layout = std::move(layout);
    s.countLabelField = QLatin1String(footer.labelField);
    return s;
}

inline const QString kAmountFormat = QStringLiteral("number:#,0.00");
inline const QString kQuantityFormat = QStringLiteral("number:#,0.##");

inline report::ListColumn listColumn(const char16_t* caption, const char* field, double width,
                                     const QString& format = {})
{
    return {QString::fromUtf16(caption), QLatin1String(field), width, format};
}

// "统计日期：[date1]至[date2]" with the print date on the right.
inline report::ListHeaderLine periodLine(const char16_t* caption)
{
    return {QString::fromUtf16(caption) + QStringLiteral("[date1]至[date2]"), QStringLiteral("打印日期：[DATE] [TIME]")};
}

inline std::shared_ptr<const report::ListLayout> listLayout(const QString& title, const char* dataset,
                                                            std::vector<report::ListHeaderLine> header,
                                                            std::vector<report::ListColumn> columns,
                                                            std::vector<report::ListCell> closing)
{
    auto l = std::make_shared<report::ListLayout>();
    l->name = title;
    l->title = title;
    l->header = std::move(header);
    l->dataset = QLatin1String(dataset);
    l->columns = std::move(columns);
    l->closing = std::move(closing);
    return l;
}

// A cell of the closing row with the sum of a field under the field's column.
inline report::ListCell sumCell(int column, const char* dataset, const char* field, const QString& format,
                                const QString& label = {})
{
    return {column, 1, label + report::sumExpression(QLatin1String(dataset), QLatin1String(field)), format};
}

}  // namespace statistics::parts
