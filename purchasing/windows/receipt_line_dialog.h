#pragma once
// "商品信息(采购进货)": one line of a purchase receipt, entered or changed. Opened by the entry
// page, the pending page and the goods picker; it writes the line where its caller says and
// the caller reads its lines back afterwards.

#include "common/documents/document_host.h"
#include "ui/documents/line_dialog.h"

#include <cstdint>

namespace db {
class Dataset;
}

namespace ui {
class LineGridModel;
}

namespace purchasing {

class TF_Cgjh_Sele : public ui::LineDialog {
    Q_OBJECT
public:
    // `lineId` is the line (or scratch row) to change; 0 for a new one.
    TF_Cgjh_Sele(db::TF_DataModule& dm, common::RunState& state, common::documents::DocumentHost& host,
                 common::documents::LineTarget target, QString goods, std::int64_t lineId, QWidget* parent = nullptr);

    void FormActivate();
    void btnOKClick() override;
    void FormClose();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    double unitPrice(int index) override;
    void historyRowTaken(int row) override;
    void quoteRowTaken(int row) override;

private:
    bool isNew() const;
    void fillFromLine();
    void fillNew();
    void applyVisibility();
    void applyFormats();
    common::documents::ColumnValues lineValues(const common::documents::LineMoney& money) const;

    common::RunState& rstate_;
    common::documents::DocumentHost& host_;
    common::documents::LineTarget target_;
    QString goods_;
    std::int64_t lineId_;
    common::documents::DocContext doc_;
    db::Dataset& Q_JhLs;
    db::Dataset& Q_Zjbj;
    ui::LineGridModel* historyModel_;
    ui::LineGridModel* quotesModel_;
    bool activated_ = false;
};

}  // namespace purchasing
