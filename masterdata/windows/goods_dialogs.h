#pragma once
// The dialogs that the product windows open but that are built elsewhere: the modify dialog,
// imports, the batch tools, unit, shelf and picture dialogs, and printing through the report
// engine's output. The program fills them in when it creates the windows; each is shown modally over
// the given parent, with the dialog arguments the caller has set in the run-time state. A
// missing one leaves its button or menu item disabled.

#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace report {
class ReportOutput;
}

namespace masterdata {

struct GoodsDialogs {
    using Dialog = std::function<void(QWidget* parent)>;

    Dialog modifyGoods;      // TF_Spxxgl_Modi: openMode = the product code
    Dialog importGoods;      // TF_Spxxgl_Import
    Dialog importUnits;      // TF_Spxxgl_ImportFzdw
    Dialog importPrices;     // TF_Spxxgl_ImportDj
    Dialog importShelves;    // TF_Spxxgl_ImportKw
    Dialog pickClass;        // TF_Spxxgl_Class: selectedNo = the number of products in, the class code out
    Dialog batchDelete;      // TF_Spxxgl_Dele
    Dialog editMinStock;     // TF_Spxxgl_Zdkc
    Dialog editWholesale;    // TF_Spxxgl_Pfj
    Dialog editShortCode;    // TF_Spxxgl_JmModi
    Dialog moveClass;        // TF_Spxxgl_Move: the class current in the list's tree
    Dialog unitList;         // TF_Dwgl: refills the new-product dialog's units (callerKey "spxxgl_add")
    Dialog shelfList;        // TF_HJxx: the same for the shelves
    Dialog auxUnit;          // TF_Spxxgl_Dw: openMode "spxxgl_add" / "spxxgl_modi"
    Dialog extraBarcode;     // TF_Spxxgl_Tm: the same modes
    Dialog camera;           // TF_Spxxgl_Pic: handoffValue = the file stem, resultValue = the stored file

    // Where prints go; the preview when none is given.
    std::function<std::unique_ptr<report::ReportOutput>(QWidget* parent)> printOutput;
};

}  // namespace masterdata
