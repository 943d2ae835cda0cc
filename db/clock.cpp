/*
 * Formats dates and times by the fixed patterns; an invalid value gives empty text.
 */
#include "db/clock.h"

namespace db {

QString dateText(const QDate& d) { return d.toString(QStringView(kDateFormat)); }
QString timeText(const QTime& t) { return t.toString(QStringView(kTimeFormat)); }
QString dateTimeText(const QDateTime& t) { return t.toString(QStringView(kDateTimeFormat)); }

}  // namespace db
