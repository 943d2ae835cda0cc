#pragma once
// The receipt of a till document, a sale or a return, printed from the till's own tables on
// the 58 or 80 mm roll that the receipt settings name, or previewed when they say so. Also the
// receipt settings row itself (jxc_posprint), which the settings dialog keeps whole.

#include "common/printing/document_print.h"

#include <QString>
#include <functional>
#include <memory>

namespace db {
class TF_DataModule;
}
namespace report {
class ReportOutput;
}

namespace pos {

// The one row of jxc_posprint as texts, empty when there is none.
struct ReceiptSettings {
    QString printAfterSale;   // pp_zjdy
    QString openDrawer;       // pp_dkqx
    QString cutPaper;         // pp_zdqz
    QString printMode;        // pp_dyfs
    QString printer;          // pp_dyj
    QString paperWidth;       // pp_kd: "0" 58 mm, otherwise 80 mm
    QString title1, title2, footer1, footer2;   // pp_bt1, pp_bt2, pp_jz1, pp_jz2
    QString blankLines;       // pp_khs
    QString copies;           // pp_fs
    QString memberInfo;       // pp_xfjf
    QString tenderInfo;       // pp_fkfs
    QString capitals;         // pp_jedx
    QString preview;          // pp_bzxx
};
ReceiptSettings receiptSettings(db::TF_DataModule& dm);
// Replaces the row with these settings; an empty blank-line count is stored as "5".
void saveReceiptSettings(db::TF_DataModule& dm, const ReceiptSettings& settings);

// "posxp58.fr3" for the 58 mm roll, "posxp.fr3" for any other width (or no settings).
QString receiptTemplate(const ReceiptSettings& settings);
// The header, payment and member variables of the document's receipt.
common::PrintVariables receiptVariables(db::TF_DataModule& dm, const QString& docNo, const ReceiptSettings& settings);

// Prints the receipt: `output` gives the preview (settings say so) or the printer with the
// copies, printed without a dialog.
using ReceiptOutput = std::function<std::unique_ptr<report::ReportOutput>(bool preview, int copies)>;
common::PrintResult printPosReceipt(db::TF_DataModule& dm, const QString& docNo, int copies, const ReceiptOutput& output);

}  // namespace pos
