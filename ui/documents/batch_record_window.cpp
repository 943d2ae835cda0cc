/*
 * Connects the goods picker to batches that are staged first and turned into records later.
 * Picking or changing a line opens a quantity dialog whose write function stages the batch or
 * updates its row; handOver() then has the derived window check, ask and save.
 */
#include "ui/documents/batch_record_window.h"

#include "common/run_state.h"
#include "ui/messages.h"

namespace ui {

using namespace common::documents;

// The variant is kept by reference and must outlive the window; layout and quantity shape are
// moved in.
BatchRecordWindow::BatchRecordWindow(db::TF_DataModule& dm, common::RunState& state,
                                     const BatchSelectionVariant& variant, ui::PickerLayout layout,
                                     BatchQuantityShape quantity, QWidget* parent)
    : GoodsPicker(dm, state, variant, std::move(layout), parent), variant_(variant), quantity_(std::move(quantity))
{
}

void BatchRecordWindow::openLineDialog(LineTarget target, const PickedGoods& goods, std::int64_t scratchId)
{
    if (target == LineTarget::ScratchRow) {
        // The staged row is read afresh; if it no longer exists, no dialog opens.
        const std::optional<SelectedBatch> row = selectedBatch(dm_, scratchId);
        if (!row)
            return;
        BatchQuantityDialog dialog(state_, quantity_, readProductFacts(dm_, row->batch.product), row->batch,
                                   shownFigure(*row), row->quantity,
                                   [&](double q) { return setSelectedQuantity(dm_, scratchId, q); }, this);
        dialog.exec();
        return;
    }
    // A batch goes to the dialog as a value; the dialog writes it when it is confirmed.
    const QString operatorName = state_.curOperatorName;
    const PickedBatch batch = variant_.batchOf(dm_, goods.rowId);
    // A new batch starts at quantity 1. The lambda refers to locals, which works because exec()
    // returns before they go out of scope.
    BatchQuantityDialog dialog(state_, quantity_, readProductFacts(dm_, batch.product), batch, goods.listedStock, 1,
                               [&](double q) { return selectBatch(dm_, operatorName, batch, q); }, this);
    dialog.exec();
}

ui::GoodsPicker::HandOver BatchRecordWindow::handOver()
{
    const QString refusal = saveRefusal();
    if (!refusal.isEmpty()) {
        ui::notice(refusal, this);
        return HandOver::Stopped;
    }
    if (!ui::confirm(saveQuestion(), this))
        return HandOver::Stopped;
    // An exception thrown here passes to the caller, so Stays is returned only after saveRecords()
    // has finished.
    saveRecords();
    return HandOver::Stays;
}

}  // namespace ui
