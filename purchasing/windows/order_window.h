#pragma once
// "采购订单": the purchase order window, the document-entry window over the order kind, with its
// pending page ("待审核采购订单", approved by a question, the header edit) and a third page,
// "采购订单查询" (OrderQueryPage). Its own line dialog TF_Cgd_Sele and picker TF_Cgd_Add come
// with it; the new-product and supplier dialogs are set by the opener.

#include "purchasing/windows/receipt_line_dialog.h"
#include "ui/documents/document_window.h"
#include "ui/documents/goods_picker.h"

#include <memory>

namespace purchasing {

class OrderQueryPage;

// "商品信息(采购订单)": the receipt's line dialog over order lines, which asks before it stores a
// batch whose batch stock carries another expiry.
class TF_Cgd_Sele : public TF_Cgjh_Sele {
    Q_OBJECT
public:
    TF_Cgd_Sele(db::TF_DataModule& dm, common::RunState& state, const common::documents::DocumentHost& host,
                common::documents::LineTarget target, QString goods, std::int64_t lineId, QWidget* parent = nullptr);

protected:
    bool confirmWrite(const QString& batch, const QString& expiry) override;
};

// "增加商品(采购订单)".
class TF_Cgd_Add : public ui::GoodsPicker {
    Q_OBJECT
public:
    TF_Cgd_Add(db::TF_DataModule& dm, common::RunState& state, const common::documents::DocumentHost& window,
               common::documents::DocTarget target, QWidget* parent = nullptr);

protected:
    void openLineDialog(common::documents::LineTarget target, const common::documents::PickedGoods& goods,
                        std::int64_t scratchId) override;
};

class TF_Cgd : public ui::DocumentWindow {
    Q_OBJECT
public:
    TF_Cgd(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);
    OrderQueryPage* query;
};

ui::EntryLayout purchaseOrderLayout();

// The rights that open the window: orders (cggl 13), their approval (14) or its cancelling (15).
bool purchaseOrderAllowed(db::TF_DataModule& dm, const common::RunState& state);

}  // namespace purchasing
