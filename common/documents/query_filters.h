#pragma once
// The conditions the query pages put on their statements: each answers its text and appends its
// bound values to `params` in the order of its markers, so that a statement is built by adding
// conditions in the order they stand.

#include "db/value.h"

#include <QString>

namespace common::documents {

// " and <column>>=? and <column><=?": the days from `from` to the end of `to` ("yyyy-MM-dd").
QString dayRange(const QString& column, const QString& from, const QString& to, db::Params& params);
// " and <column>=?" for a value chosen in a box; "" when none is ("").
QString chosenValue(const QString& column, const QString& value, db::Params& params);
// The same for a warehouse box, whose "-1" is every warehouse.
QString chosenWarehouse(const QString& column, const QString& warehouse, db::Params& params);

}  // namespace common::documents
