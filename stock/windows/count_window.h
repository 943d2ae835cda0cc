#pragma once
// "库存盘点": the stock count window, the document-entry window over the count kind: the entry
// page with its workbook import and the page of pending counts with their approval.

#include "stock/windows/stock_document_window.h"

namespace stock {

class CountQueryPage;

class TF_Kcpd : public StockDocumentWindow {
    Q_OBJECT
public:
    TF_Kcpd(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    // "盘点数据导入": a workbook's counted quantities onto the entry document.
    void btnInOutClick();

    CountQueryPage* queryPage() const { return query_; }

protected:
    // A new opening queries from the first of the month.
    void shown(bool opening) override;

private:
    CountQueryPage* query_;
};

ui::EntryLayout countLayout();

}  // namespace stock
