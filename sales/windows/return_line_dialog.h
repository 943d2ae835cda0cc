#pragma once
// "商品信息(销售退货)": one line of a customer return, entered or changed. The goods come back,
// so it checks no stock and no expiry: it refuses a quantity of nothing and asks before it
// takes a batch the warehouse has never held. The batch fields are typed or taken from the
// warehouse's batch rows; the line is written where its caller says.

#include "common/documents/document_host.h"
#include "ui/documents/line_dialog.h"

#include <cstdint>

class QTableView;

namespace sales {

class TF_Xsth_Sele : public ui::LineDialog {
    Q_OBJECT
public:
    // `lineId` is the line (or scratch row) to change; 0 for a new one.
    TF_Xsth_Sele(db::TF_DataModule& dm, common::RunState& state, const common::documents::DocumentHost& host,
                 common::documents::LineTarget target, QString goods, std::int64_t lineId, QWidget* parent = nullptr);

    ui::NumberEdit* tlsj;      // "零售价：", shown only
    QTableView* gridBatches;   // "商品批次信息"

    void FormActivate() override;
    bool btnOKClick() override;
    // A row of the batch tab taken: its batch, quantity 1 and the base unit's price.
    void takeBatch(int row);

    void done(int result) override;

protected:
    double unitPrice(int index) override;
    void historyRowTaken(int row) override;
    void quoteRowTaken(int row) override;

private:
    void fillFromLine();
    common::documents::ColumnValues lineValues(const common::documents::LineMoney& money, double factor) const;

    const common::documents::DocumentHost& host_;
    common::documents::LineTarget target_;
    QString goods_;
    std::int64_t lineId_;
    common::documents::DocContext doc_;
    db::Dataset& batches_;
    double baseRetail_ = 0;
};

}  // namespace sales
