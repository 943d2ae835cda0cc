#pragma once
// The barcode label queue (jxc_tm: a product and its number of copies) and its printing: the
// labels are written to jxc_txm, one row per copy, and printed through "report/txm.fr3".

#include "common/printing/document_print.h"

#include <QString>
#include <QStringList>

namespace db {
class TF_DataModule;
}

namespace report {
struct Template;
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
// empty queue prints and writes nothing. The queue stays as it is. `layout` replaces the file
// (the designer's preview of the labels being designed).
common::PrintResult printBarcodeLabels(db::TF_DataModule& dm, report::ReportOutput& output,
                                       const report::Template* layout = nullptr);

// The goods of a document into the queue, one copy each: a goods already queued gains one. A
// goods on several lines counts once; the pseudo product and goods without a barcode are left
// out, as adding them by hand refuses them. One transaction; answers the goods queued.
int queueDocumentLabels(db::TF_DataModule& dm, const QStringList& goods);

}  // namespace masterdata
