/*
 * Fills a GoodsDialogs table with callbacks that build a dialog on the stack, run it modally and
 * let it go on return, or hand over to pickFromNameList for units and shelves. Each entry assigned
 * here replaces the one passed in; printOutput is not touched and comes back as given. The order
 * of assignment matters where one callback copies others: auxUnit needs unitList, and modifyGoods
 * needs the table as filled so far.
 */
#include "masterdata/windows/goods_dialog_set.h"

#include "masterdata/windows/camera_dialog.h"
#include "masterdata/windows/goods_batch_dialogs.h"
#include "masterdata/windows/goods_import_dialogs.h"
#include "masterdata/windows/goods_small_dialogs.h"
#include "masterdata/windows/modify_goods_dialog.h"
#include "masterdata/windows/unit_dialogs.h"
#include "ui/camera_source.h"

namespace masterdata {

GoodsDialogs withGoodsDialogs(db::TF_DataModule& dm, common::RunState& state, GoodsDialogs d, CameraFactory camera)
{
    if (!camera)
        camera = [] { return ui::systemCamera(); };
    // The callbacks outlive this call and hold plain pointers, so the data module and the run
    // state must live as long as any copy of the returned table.
    db::TF_DataModule* pdm = &dm;
    common::RunState* ps = &state;
    d.unitList = [pdm, ps](QWidget* parent) { return pickFromNameList(*pdm, *ps, kUnitList, parent); };
    d.shelfList = [pdm, ps](QWidget* parent) { return pickFromNameList(*pdm, *ps, kShelfList, parent); };
    // Copies the unit picker as it is now, so unitList has to be set before this line; replacing
    // d.unitList later does not reach this callback.
    d.auxUnit = [pdm, ps, units = d.unitList](QWidget* parent, const UnitDialogInput& input) {
        TF_Spxxgl_Dw dialog(*pdm, *ps, input, units, parent);
        dialog.exec();
    };
    d.extraBarcode = [pdm, ps](QWidget* parent, const UnitDialogInput& input) {
        TF_Spxxgl_Tm dialog(*pdm, *ps, input, parent);
        dialog.exec();
    };
    d.camera = [pdm, ps, camera](QWidget* parent) {
        TF_Spxxgl_Pic dialog(*pdm, *ps, camera(), parent);
        dialog.exec();
    };
    d.pickClass = [pdm, ps](QWidget* parent) {
        TF_Spxxgl_Class dialog(*pdm, *ps, parent);
        dialog.exec();
    };
    d.editShortCode = [pdm, ps](QWidget* parent) {
        TF_Spxxgl_JmModi dialog(*pdm, *ps, parent);
        dialog.exec();
    };
    d.batchDelete = [pdm, ps](QWidget* parent, const GoodsSelection& selection) {
        // The dialog gets its own copy of the selection, so the entries it drops after deleting do
        // not vanish from the caller's.
        TF_Spxxgl_Dele dialog(*pdm, *ps, selection, parent);
        dialog.exec();
    };
    d.editMinStock = [pdm, ps](QWidget* parent, const GoodsSelection& selection) {
        TF_Spxxgl_Zdkc dialog(*pdm, *ps, selection, parent);
        dialog.exec();
    };
    d.editWholesale = [pdm, ps](QWidget* parent, const GoodsSelection& selection) {
        TF_Spxxgl_Pfj dialog(*pdm, *ps, selection, parent);
        dialog.exec();
    };
    d.moveClass = [pdm, ps](QWidget* parent, qint64 classKey) {
        TF_Spxxgl_Move dialog(*pdm, *ps, classKey, parent);
        dialog.exec();
    };
    d.importGoods = [pdm, ps](QWidget* parent) {
        TF_Spxxgl_Import dialog(*pdm, *ps, parent);
        dialog.exec();
    };
    d.importUnits = [pdm, ps](QWidget* parent) {
        TF_Spxxgl_ImportFzdw dialog(*pdm, *ps, parent);
        dialog.exec();
    };
    d.importPrices = [pdm, ps](QWidget* parent) {
        TF_Spxxgl_ImportDj dialog(*pdm, *ps, parent);
        dialog.exec();
    };
    d.importShelves = [pdm, ps](QWidget* parent) {
        TF_Spxxgl_ImportKw dialog(*pdm, *ps, parent);
        dialog.exec();
    };
    // The modify dialog opens the same unit, shelf and camera dialogs.
    d.modifyGoods = [pdm, ps, inner = d](QWidget* parent) {
        TF_Spxxgl_Modi dialog(*pdm, *ps, inner, parent);
        dialog.exec();
    };
    return d;
}

}  // namespace masterdata
