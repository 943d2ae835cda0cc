#pragma once
// "商品信息(采购进货)": one line of a purchase receipt, entered or changed. Opened by the entry
// page and the goods picker; it fills the line from the receipt's prices, history and quotes,
// writes it where its caller says and returns what it wrote.

#include "common/documents/document_host.h"
#include "purchasing/receipt.h"
#include "ui/documents/line_dialog.h"

#include <cstdint>

namespace purchasing {

// What the purchase kinds' line dialogs differ in: the lines they write, their captions and
// history, and how a line's received quantity starts.
struct PurchaseLineShape {
    const common::documents::DocStorage* storage = &common::documents::kCJ;
    ui::LineDialogLayout layout;
    QString (*historySql)(const common::RunState& state) = receiptHistorySql;
    bool (*movedFollowsQty)(const common::RunState& state) = receiptGoodsMoveAtApproval;
    // A line's expiry placeholder "0000-00" (a scanned line) opens at today with "空" unticked.
    bool placeholderShowsToday = false;
};

class TF_Cgjh_Sele : public ui::LineDialog {
    Q_OBJECT
public:
    // `lineId` is the line (or scratch row) to change; 0 for a new one.
    TF_Cgjh_Sele(db::TF_DataModule& dm, common::RunState& state, const common::documents::DocumentHost& host,
                 common::documents::LineTarget target, QString goods, std::int64_t lineId, QWidget* parent = nullptr);
    TF_Cgjh_Sele(db::TF_DataModule& dm, common::RunState& state, const common::documents::DocumentHost& host,
                 common::documents::LineTarget target, QString goods, std::int64_t lineId, PurchaseLineShape shape,
                 QWidget* parent);

    common::documents::LineTarget target() const { return target_; }

    void FormActivate() override;
    bool btnOKClick() override;
    void FormClose();

    void done(int result) override;

protected:
    // The kind's last word before the line is written (a question about its batch); false keeps
    // the dialog open with nothing written.
    virtual bool confirmWrite(const QString& /*batch*/, const QString& /*expiry*/) { return true; }
    double unitPrice(int index) override;
    void historyRowTaken(int row) override;
    void quoteRowTaken(int row) override;

private:
    void fillFromLine();
    void fillNew();
    common::documents::ColumnValues lineValues(const common::documents::LineMoney& money) const;

    PurchaseLineShape shape_;
    const common::documents::DocumentHost& host_;
    common::documents::LineTarget target_;
    QString goods_;
    std::int64_t lineId_;
    common::documents::DocContext doc_;
};

// The captions, tabs and history columns of the receipt's line dialog.
ui::LineDialogLayout receiptLineLayout();

// The product's panel of the purchase line dialogs; the goods as read.
ReceiptGoods showPurchaseGoods(ui::LineDialog& dialog, db::TF_DataModule& dm, const QString& goods);

}  // namespace purchasing
