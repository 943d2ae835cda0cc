#pragma once
// The lists of the reminder windows on paper, in the layouts the windows keep: the reminders
// of the management window ("事件提醒表") and three lists of today's reminders.

#include "common/printing/document_print.h"

#include <QDate>
#include <QString>

namespace db {
class Dataset;
class TF_DataModule;
}

namespace shell {

common::PrintResult printReminderList(db::TF_DataModule& dm, const db::Dataset& rows, const QDate& from,
                                      const QDate& to, report::ReportOutput& output);
common::PrintResult printEventList(db::TF_DataModule& dm, const db::Dataset& rows, const QDate& from, const QDate& to,
                                   report::ReportOutput& output);
common::PrintResult printStockAlarmList(db::TF_DataModule& dm, const db::Dataset& rows, const QString& warehouse,
                                        report::ReportOutput& output);
common::PrintResult printExpiryList(db::TF_DataModule& dm, const db::Dataset& rows, int days,
                                    report::ReportOutput& output);

}  // namespace shell
