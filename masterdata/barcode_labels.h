#pragma once
// The barcode label queue (jxc_tm: a product and its number of copies) and its printing: the
// labels are written to jxc_txm, one row per copy, and printed through "report/txm.fr3".

#include "common/printing/document_print.h"

#include <QString>

namespace db {
class TF_DataModule;
}

namespace masterdata {

inline constexpr char16_t kLabelTemplate[] = u"txm.fr3";

// What adding a product to the queue meets.
enum class LabelGoods { Missing, NoBarcode, Queued, New };
LabelGoods labelGoods(db::TF_DataModule& dm, const QString& code);

// Adds `copies` to the product's queue row, which is made when there is none.
void queueLabels(db::TF_DataModule& dm, const QString& code, int copies);
void setLabelCopies(db::TF_DataModule& dm, const QString& code, int copies);
void removeLabels(db::TF_DataModule& dm, const QString& code);

// Refills jxc_txm from the queue and prints one label per copy, in the queue's order, with
// Q_GoodsPrin (frxDBDataset1) carrying `tm_code` and the columns of the product. Writing and
// reading are one transaction, so two operators printing at once do not mix their labels. An
// empty queue prints and writes nothing. The queue stays as it is.
common::PrintResult printBarcodeLabels(db::TF_DataModule& dm, report::ReportOutput& output);

}  // namespace masterdata
