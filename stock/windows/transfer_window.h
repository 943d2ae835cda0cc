#pragma once
// "库存调拨" (TF_Kcdb): transfers between warehouses in the document window, with an out and an
// in warehouse and no party; the pending page "待审核调拨单" and the query page "库存调拨查询".
// Its goods picker "增加商品(库存调拨)" (TF_Kcdb_Add) and line dialog "商品信息(库存调拨)"
// (TF_Kcdb_Sele) take goods and batches from the out warehouse.

#include "common/documents/document_host.h"
#include "stock/transfer.h"
#include "ui/documents/document_window.h"
#include "ui/documents/goods_picker.h"
#include "ui/documents/line_dialog.h"

class QTableView;

namespace ui {
class NumberEdit;
}

namespace stock {

ui::EntryLayout transferLayout();

class TransferQueryPage;

class TF_Kcdb : public ui::DocumentWindow {
    Q_OBJECT
public:
    TF_Kcdb(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);
    TransferQueryPage* query;   // "库存调拨查询"

protected:
    void showEvent(QShowEvent* event) override;

private:
    void printEntry(const QString& number, ui::PrintMode mode);
    void importClick();
};

class TF_Kcdb_Add : public ui::GoodsPicker {
    Q_OBJECT
public:
    TF_Kcdb_Add(db::TF_DataModule& dm, common::RunState& state, const common::documents::DocumentHost& window,
                common::documents::DocTarget target, QWidget* parent = nullptr);

protected:
    void openLineDialog(common::documents::LineTarget target, const common::documents::PickedGoods& goods,
                        std::int64_t scratchId) override;
};

class TF_Kcdb_Sele : public ui::LineDialog {
    Q_OBJECT
public:
    // `id` the line or scratch row changed (0 for a new scratch row of `goods`).
    TF_Kcdb_Sele(db::TF_DataModule& dm, common::RunState& state, const common::documents::DocumentHost& host,
                 common::documents::LineTarget target, QString goods, std::int64_t id, QWidget* parent = nullptr);

    QTableView* gridBatches;   // "商品批次信息"
    ui::NumberEdit* tsj;       // the sale price of the unit, shown in the sale-price mode

    void FormActivate() override;
    void btnOKClick() override;
    // A row of the batch list taken: its batch and stock, quantity 1, the base unit's prices.
    void takeBatch(int row);
    void done(int result) override;

protected:
    double unitPrice(int index) override;
    void historyRowTaken(int) override {}
    void quoteRowTaken(int) override {}

private:
    void fillFromLine();
    void unitChanged();

    const common::documents::DocumentHost& host_;
    common::documents::LineTarget target_;
    QString goods_;
    std::int64_t id_;
    common::documents::DocContext doc_;
    db::Dataset& batches_;
};

}  // namespace stock
