#pragma once
// "客户借货管理" (TF_Khjhgl): goods lent to customers on the document window, with its pending
// page "待审核借货单" and the query page "借货查询"/"还货查询" (LendingQueryPage); the goods picker
// "增加借货商品" (TF_Khjhgl_Add) and the line dialog "商品信息(商品借货)" (TF_Khjhgl_Sele) with rent,
// deposit and account in place of prices.

#include "sales/lending.h"
#include "ui/documents/document_window.h"
#include "ui/documents/goods_picker.h"
#include "ui/documents/line_dialog.h"

class QComboBox;
class QTableView;

namespace ui {
class NumberEdit;
}

namespace sales {

class LendingQueryPage;

ui::EntryLayout lendingLayout();

class TF_Khjhgl : public ui::DocumentWindow {
    Q_OBJECT
public:
    TF_Khjhgl(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);
    LendingQueryPage* query;   // "借货查询"
};

class TF_Khjhgl_Add : public ui::GoodsPicker {
    Q_OBJECT
public:
    TF_Khjhgl_Add(db::TF_DataModule& dm, common::RunState& state, const common::documents::DocumentHost& window,
                  common::documents::DocTarget target, QWidget* parent = nullptr);

protected:
    void openLineDialog(common::documents::LineTarget target, const common::documents::PickedGoods& goods,
                        std::int64_t scratchId) override;
};

class TF_Khjhgl_Sele : public ui::LineDialog {
    Q_OBJECT
public:
    // `id` the line or scratch row changed (0 for a new scratch row of `goods`).
    TF_Khjhgl_Sele(db::TF_DataModule& dm, common::RunState& state, const common::documents::DocumentHost& host,
                   common::documents::LineTarget target, QString goods, std::int64_t id, QWidget* parent = nullptr);

    QTableView* gridBatches;   // "该商品批次记录"
    ui::NumberEdit* tzj;       // "每天租金："
    ui::NumberEdit* tyj;       // "借货押金："
    QComboBox* comYhzh;        // "收款账户："

    void FormActivate() override;
    bool btnOKClick() override;
    // A row of the batch list taken: its batch and stock, quantity 1; none: quantity 0.
    void takeBatch(int row);
    void done(int result) override;

protected:
    double unitPrice(int) override { return 0; }
    void historyRowTaken(int) override {}
    void quoteRowTaken(int) override {}

private:
    void fillFromLine();

    const common::documents::DocumentHost& host_;
    common::documents::LineTarget target_;
    QString goods_;
    std::int64_t id_;
    common::documents::DocContext doc_;
    db::Dataset& batches_;
};

}  // namespace sales
