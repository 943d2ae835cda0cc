#pragma once
// "商品信息(采购退货)": one line of a return to a supplier, entered or changed. The batch is
// taken from the warehouse's batch stock; the quantity is held against that batch's stock
// (refused, or asked about where negative stock is allowed), and a batch the warehouse does
// not hold is asked about. The line is written where its caller says.

#include "common/documents/document_host.h"
#include "ui/documents/line_dialog.h"

#include <cstdint>

class QTableView;

namespace purchasing {

class TF_Cgth_Sele : public ui::LineDialog {
    Q_OBJECT
public:
    // `lineId` is the line (or scratch row) to change; 0 for a new one.
    TF_Cgth_Sele(db::TF_DataModule& dm, common::RunState& state, const common::documents::DocumentHost& host,
                 common::documents::LineTarget target, QString goods, std::int64_t lineId, QWidget* parent = nullptr);

    QTableView* gridBatches;   // "商品批次信息"

    void FormActivate() override;
    bool btnOKClick() override;
    // A row of the batch tab taken: its batch and stock, quantity 1 and the base unit's price;
    // without a row nothing is proposed and the quantity is 0.
    void takeBatch(int row);

    void done(int result) override;

protected:
    double unitPrice(int index) override;
    void historyRowTaken(int) override {}
    void quoteRowTaken(int row) override;

private:
    void fillFromLine();
    // The stock of a batch of the goods in the warehouse, 0 when it has no row.
    double batchStock(const QString& batch, const QString& expiry) const;
    common::documents::ColumnValues lineValues(const common::documents::LineMoney& money) const;

    const common::documents::DocumentHost& host_;
    common::documents::LineTarget target_;
    QString goods_;
    std::int64_t lineId_;
    common::documents::DocContext doc_;
    db::Dataset& batches_;
};

}  // namespace purchasing
