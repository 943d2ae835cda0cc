#pragma once
// "待审核采购单": the page of the purchase receipt window with the saved receipts that wait for
// approval, the lines of the selected one, its approval through "单据审核确认" or the approval
// of every listed receipt, and lines added to it through the goods picker.

#include "ui/documents/pending_page.h"

namespace purchasing {

class TF_Cgjh;

class ReceiptPendingPage : public ui::PendingPage {
    Q_OBJECT
public:
    ReceiptPendingPage(db::TF_DataModule& dm, common::RunState& state, TF_Cgjh& window, QWidget* parent = nullptr);

protected:
    std::pair<QString, db::Params> listQuery(const ui::PendingSearch& search) const override;
    QString linesSql() const override;
    void updateCheckShdjYfje(const QString& number) override;
    void openApprovalDialog() override;
    void openGoodsPicker() override;

private:
    TF_Cgjh& receiptWindow_;
};

ui::PendingLayout receiptPendingLayout();

}  // namespace purchasing
