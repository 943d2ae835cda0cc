#pragma once
// "库存调拨" (TF_Kcdb): transfers between warehouses in the document window, with an out and an
// in warehouse and no party; the pending page "待审核调拨单" and the query page "库存调拨查询".
// Its goods picker "增加商品(库存调拨)" (TF_Kcdb_Add) and line dialog "商品信息(库存调拨)"
// (TF_Kcdb_Sele), layouts over the kind's rules, take goods and batches from the out warehouse.

#include "stock/transfer.h"
#include "stock/windows/stock_document_window.h"

namespace stock {

ui::EntryLayout transferLayout();

class TransferQueryPage;

class TF_Kcdb : public StockDocumentWindow {
    Q_OBJECT
public:
    TF_Kcdb(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);
    TransferQueryPage* query;   // "库存调拨查询"

protected:
    // The price column of the mode on the entry and pending grids.
    void shown(bool opening) override;

private:
    void printEntry(const QString& number, ui::PrintMode mode);
    void importClick();
};

}  // namespace stock
