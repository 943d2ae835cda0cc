#pragma once
// A voucher on paper (its template over the dataset "ysyfkd" with the company, the party's
// balance and the amount in capitals) and the voucher lists.

#include "common/printing/document_print.h"

#include <QDate>

namespace finance {

struct VoucherKind;

// The variables of a voucher's print: "comName", "ysyfje" and "yf".
std::vector<std::pair<QString, QString>> voucherPrintVariables(db::TF_DataModule& dm, const common::RunState& state,
                                                               const VoucherKind& kind, const QString& number);

common::PrintResult printVoucher(db::TF_DataModule& dm, const common::RunState& state, const VoucherKind& kind,
                                 const QString& number, report::ReportOutput& output);

// The list as loaded, with the search's dates.
common::PrintResult printVoucherList(db::TF_DataModule& dm, const VoucherKind& kind, const db::Dataset& rows,
                                     const QDate& from, const QDate& to, report::ReportOutput& output);

}  // namespace finance
