#pragma once
// The dialogs that the product windows open but that are built elsewhere: the modify dialog,
// imports, the batch tools, unit, shelf and picture dialogs, and printing through the report
// engine's output. The program fills them in when it creates the windows; each is shown modally over
// the given parent, with the dialog arguments the caller has set in the run-time state. A
// missing one leaves its button or menu item disabled.

#include "masterdata/goods_batch.h"
#include "masterdata/goods_units.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "ui/qt_widgets_fwd.h"

namespace report {
class ReportOutput;
}

namespace masterdata {

// What the unit and barcode dialogs work on: the mode, the product dialog's fields and the
// focused row, and the base prices a new scratch unit's prices are proposed from.
struct UnitDialogInput {
    UnitMode mode = UnitMode::AddScratch;
    UnitContext context;
    UnitPrices basePrices;
};

// What the product list hands its batch tools: the products selected in its grid and the class
// of the focused one.
struct GoodsSelection {
    std::vector<GoodsRef> goods;
    QString classCode;   // gc_sn of the focused product
    QString className;
};

struct GoodsDialogs {
    using Dialog = std::function<void(QWidget* parent)>;
    using SelectionDialog = std::function<void(QWidget* parent, const GoodsSelection& selection)>;
    using ClassDialog = std::function<void(QWidget* parent, qint64 classKey)>;
    // A list that hands back the name chosen in it (or added to it), nullopt when none.
    using Pick = std::function<std::optional<QString>(QWidget* parent)>;
    using UnitDialog = std::function<void(QWidget* parent, const UnitDialogInput& input)>;
    // The class the given number of products move to, "" when none was chosen.
    using ClassPick = std::function<QString(QWidget* parent, int count)>;
    // The camera: the photo stored under the file stem, answered with the stored file ("" when none).
    using Photo = std::function<QString(QWidget* parent, const QString& stem)>;

    Dialog modifyGoods;      // TF_Spxxgl_Modi: the product focused in the list
    Dialog importGoods;      // TF_Spxxgl_Import
    Dialog importUnits;      // TF_Spxxgl_ImportFzdw
    Dialog importPrices;     // TF_Spxxgl_ImportDj
    Dialog importShelves;    // TF_Spxxgl_ImportKw
    ClassPick pickClass;     // TF_Spxxgl_Class
    SelectionDialog batchDelete;     // TF_Spxxgl_Dele
    SelectionDialog editMinStock;    // TF_Spxxgl_Zdkc
    SelectionDialog editWholesale;   // TF_Spxxgl_Pfj
    Dialog editShortCode;    // TF_Spxxgl_JmModi
    ClassDialog moveClass;   // TF_Spxxgl_Move: the class current in the list's tree
    Pick unitList;           // TF_Dwgl: the unit to choose in the product dialog
    Pick shelfList;          // TF_HJxx: the same for the shelves
    UnitDialog auxUnit;      // TF_Spxxgl_Dw
    UnitDialog extraBarcode; // TF_Spxxgl_Tm
    Photo camera;            // TF_Spxxgl_Pic

    // Where prints go; the preview when none is given.
    std::function<std::unique_ptr<report::ReportOutput>(QWidget* parent)> printOutput;
};

}  // namespace masterdata
