/*
 * Builds optional "and" conditions for a statement, appending text and bound values in step.
 */
#include "common/documents/query_filters.h"

namespace common::documents {

QString dayRange(const QString& column, const QString& from, const QString& to, db::Params& params)
{
    params.emplace_back(from);
    // With both dates 2024-05-01 the range runs from that day's start to its 23:59:59.
    params.emplace_back(to + QStringLiteral(" 23:59:59"));
    return QStringLiteral(" and %1>=? and %1<=?").arg(column);
}

QString chosenValue(const QString& column, const QString& value, db::Params& params)
{
    if (value.isEmpty())
        return {};
    params.emplace_back(value);
    return QStringLiteral(" and %1=?").arg(column);
}

QString chosenWarehouse(const QString& column, const QString& warehouse, db::Params& params)
{
    // "-1" becomes the empty value, which adds neither condition nor parameter.
    return chosenValue(column, warehouse == u"-1" ? QString() : warehouse, params);
}

}  // namespace common::documents
