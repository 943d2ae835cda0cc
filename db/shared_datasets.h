#pragma once
// The names of the data module's shared datasets and the statements some are made with.

#include <QSet>
#include <QString>

namespace db {

const QSet<QString>& sharedDatasetNames();
QString designedStatement(QStringView name);   // "" for a dataset made without one

}  // namespace db
