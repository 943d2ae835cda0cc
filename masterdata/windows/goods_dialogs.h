#pragma once
// The dialogs that the product windows open but that are built elsewhere: the modify dialog,
// imports, the batch tools, unit, shelf and picture dialogs, and printing through the report
// engine. The program fills them in when it creates the windows; each is shown modally over
// the given parent, with the dialog arguments the caller has set in the run-time state. A
// missing one leaves its button or menu item disabled.

#include <QString>
#include <functional>

class QWidget;

namespace db {
class Dataset;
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

    // Printing: the price labels from their rows with the template "report/goodsprice.fr3",
    // and the window's list layout over the product rows (`goodsClass` = the class shown).
    std::function<void(QWidget* parent, db::Dataset& labels, const QString& templatePath)> printLabels;
    std::function<void(QWidget* parent, db::Dataset& goods, const QString& goodsClass)> printGoodsList;
};

}  // namespace masterdata
