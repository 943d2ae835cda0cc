#pragma once
// "商品报损/报溢" (TF_Bsby): losses and overflows in one document window whose type combo
// switches between the two kinds, with the pending page of both; the goods picker
// "增加商品(商品报损)" (TF_Bsby_Add) and the line dialog "商品信息" (TF_Bsby_Sele).

#include "common/documents/document_host.h"
#include "stock/losses.h"
#include "ui/documents/document_window.h"
#include "ui/documents/goods_picker.h"

#include <QDialog>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class DataGrid;
class NumberEdit;
}

namespace stock {

ui::EntryLayout lossLayout();

class LossQueryPage;

class TF_Bsby : public ui::DocumentWindow {
    Q_OBJECT
public:
    TF_Bsby(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);
    LossQueryPage* query;   // "报损/报溢查询"

protected:
    void showEvent(QShowEvent* event) override;
};

class TF_Bsby_Add : public ui::GoodsPicker {
    Q_OBJECT
public:
    TF_Bsby_Add(db::TF_DataModule& dm, common::RunState& state, const common::documents::DocumentHost& window,
                common::documents::DocTarget target, QWidget* parent = nullptr);

protected:
    void openLineDialog(common::documents::LineTarget target, const common::documents::PickedGoods& goods,
                        std::int64_t scratchId) override;
};

class TF_Bsby_Sele : public QDialog {
    Q_OBJECT
public:
    // `id` the line or scratch row edited (0 for a new scratch row of `goods`).
    TF_Bsby_Sele(db::TF_DataModule& dm, common::RunState& state, const common::documents::DocumentHost& host,
                 common::documents::LineTarget target, const QString& goods, std::int64_t id, QWidget* parent = nullptr);
    ~TF_Bsby_Sele() override;

    QLabel* gsn;
    QLabel* gname;
    QLabel* gkc;             // "当前库存"
    ui::NumberEdit* tsl;
    QLineEdit* tph;
    QLineEdit* tmjph;
    QLineEdit* tscrq;        // production date text
    QDateEdit* tyxq;
    QCheckBox* chkEmpty;     // "空": no expiry
    QLineEdit* tnote;
    ui::DataGrid* batches;
    QPushButton* btnOK;

    // "确定(F5)": true when the row was written.
    bool btnOKClick();
    void setYpph();          // takes the batch list's current row
    void tdate1Exit();       // the production date proposes the expiry
    std::optional<common::documents::LineWritten> written() const { return written_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void load();
    void setYxq(const QString& text);
    QString lineTable() const;

    db::TF_DataModule& dm_;
    common::RunState& state_;
    common::documents::DocContext doc_;
    common::documents::LineTarget target_;
    QString goods_;
    std::int64_t id_;
    int shelfLife_ = 0;
    db::Dataset& batchList_;
    std::optional<common::documents::LineWritten> written_;
};

}  // namespace stock
