#pragma once
// Printing from the member window: each of its four lists with its own template, and the
// receipt of one stored-value movement (hyxf.fr3), which the top-up windows print as well.

#include "common/printing/document_print.h"

#include <QDate>
#include <QString>

namespace db {
class Dataset;
class TF_DataModule;
}
namespace report {
class ReportOutput;
}

namespace members {

enum class MemberList { Members, Purchases, Movements, Birthdays };

// The template of a list: hyxx.fr3, hyxs.fr3, hyxfb.fr3 or hysr.fr3.
QString memberListTemplate(MemberList list);

// The rows as the window shows them. The purchase and movement lists print their dates as
// `date1` and `date2`; the birthday list its `title` for the days looked ahead.
common::PrintResult printMemberList(db::TF_DataModule& dm, MemberList list, const db::Dataset& rows, const QDate& from,
                                    const QDate& to, int days, report::ReportOutput& output);

// The movement rows of one number with their member's card number, name, balance and points,
// into Q_GoodsPrin, printed with hyxf.fr3; Q_GoodsPrin is closed afterwards.
common::PrintResult printTopUpReceipt(db::TF_DataModule& dm, const QString& docNo, report::ReportOutput& output);

}  // namespace members
