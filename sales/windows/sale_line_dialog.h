#pragma once
// "商品信息(商品销售)": one line of a sale, entered or changed, with the goods' batches in the
// warehouse beside the customer's history and quotes. Opened by the entry page, the pending
// page and the goods picker; it checks stock, batch, expiry and prices before it writes the
// line where its caller says, and returns what it wrote.

#include "common/documents/document_host.h"
#include "posting/batch_stock.h"
#include "ui/documents/line_dialog.h"

#include <cstdint>

class QTabWidget;
class QTableView;

namespace sales {

// What a line dialog on sale lines does by kind: a sale checks the stock of its batch; a sales
// order reserves nothing, so it checks no stock, only asks about an expired batch, compares
// prices at 2 decimals, takes a unit's preset or level price and derives the tax price from a
// changed tax rate unrounded.
struct SaleLineVariant {
    const common::documents::DocStorage* storage = &common::documents::kXS;
    QString objectName = QStringLiteral("TF_Spxs_Sele");
    ui::LineDialogLayout layout;
    QString (*historySql)(const common::RunState&) = nullptr;   // binds goods and, maybe, customer
    bool reservesStock = true;
};

class TF_Spxs_Sele : public ui::LineDialog {
    Q_OBJECT
public:
    // `lineId` is the line (or scratch row) to change; 0 for a new one.
    TF_Spxs_Sele(db::TF_DataModule& dm, common::RunState& state, const common::documents::DocumentHost& host,
                 common::documents::LineTarget target, QString goods, std::int64_t lineId, QWidget* parent = nullptr);
    TF_Spxs_Sele(db::TF_DataModule& dm, common::RunState& state, const common::documents::DocumentHost& host,
                 common::documents::LineTarget target, QString goods, std::int64_t lineId, SaleLineVariant variant,
                 QWidget* parent = nullptr);

    common::documents::LineTarget target() const { return target_; }

    ui::NumberEdit* tlsj;      // "零售价：", shown only
    ui::NumberEdit* tcbj;      // "基本单位成本价："
    QLabel* lzhj;              // "折后价："
    QLabel* tyxq;              // "有效期至："
    QLabel* tscrq;             // "生产日期："
    QLabel* gkc1;              // "当前库存：" of the chosen batch
    QWidget* tabBatches;
    QTableView* gridBatches;   // "商品批次信息"

    void FormActivate() override;
    bool btnOKClick() override;
    // A row of the batch tab taken: its batch, quantity 1 and the base unit's price.
    void takeBatch(int row);
    void FormClose();

    void done(int result) override;

protected:
    double unitPrice(int index) override;
    void historyRowTaken(int row) override;
    void quoteRowTaken(int row) override;

private:
    void fillFromLine();
    void fillNew();
    void showBatch(const posting::Batch& batch, double stock);
    void showDerived();
    common::documents::ColumnValues lineValues(const common::documents::LineMoney& money, double factor) const;

    SaleLineVariant variant_;
    const common::documents::DocumentHost& host_;
    common::documents::LineTarget target_;
    QString goods_;
    std::int64_t lineId_;
    common::documents::DocContext doc_;
    db::Dataset& batches_;
    posting::Batch batch_;
    double stock_ = 0;            // the stock figure the checks use: the chosen batch's
    double presetPurchase_ = 0;   // g_jj
    double baseRetail_ = 0;       // g_lsj of the goods
};

// What a sales line dialog shows of its goods: the labels, the units, and the price of the
// customer's level (its own where it has one, else g_sj) with quantity 1 and no discount.
struct SaleGoods {
    double presetPurchase = 0;   // g_jj
    double retail = 0;           // g_lsj
    QString totalStock;          // g_kc
};
SaleGoods showSaleGoods(ui::LineDialog& dialog, db::TF_DataModule& dm, const common::RunState& state,
                        const QString& goods, const QString& customer);

using ui::addBatchTab;

// The captions, tabs and history columns of the sale's line dialog.
ui::LineDialogLayout saleLineLayout();
SaleLineVariant saleLineVariant();

}  // namespace sales
