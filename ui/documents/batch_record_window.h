#pragma once
// A window whose picked batches become records of its own (maintenance records, after-sales
// service records): the goods picker on its own over a batch selection, a quantity dialog for
// each batch, and "保存(F5)" that checks the window's panel, asks, writes the records and stays
// open for more. A kind gives its variant, layout and dialog shape and the hooks below.

#include "common/documents/batch_selection.h"
#include "ui/documents/batch_quantity_dialog.h"
#include "ui/documents/goods_picker.h"

namespace ui {

class BatchRecordWindow : public GoodsPicker {
    Q_OBJECT
protected:
    BatchRecordWindow(db::TF_DataModule& dm, common::RunState& state,
                      const common::documents::BatchSelectionVariant& variant, PickerLayout layout,
                      BatchQuantityShape quantity, QWidget* parent);

    // What the dialog shows beside the batch of a selected row (its stock, the staged quantity).
    virtual double shownFigure(const common::documents::SelectedBatch& row) = 0;
    // The panel's refusal of a save ("" to go on), the question then asked, and the save: the
    // records written and the panel's texts emptied.
    virtual QString saveRefusal() = 0;
    virtual QString saveQuestion() const = 0;
    virtual void saveRecords() = 0;

    void openLineDialog(common::documents::LineTarget target, const common::documents::PickedGoods& goods,
                        std::int64_t scratchId) final;
    HandOver handOver() final;

private:
    const common::documents::BatchSelectionVariant& variant_;
    BatchQuantityShape quantity_;
};

}  // namespace ui
