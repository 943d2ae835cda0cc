#pragma once
// The dialogs of the split and bundle window: the split target picker TF_Cfkb_Add and the bundle
// component picker TF_Cfkb_Add2 (the goods picker with a variant each, the component picker
// with its own warehouse box), the line dialog of both kinds (TF_Cfkb_Sele "商品信息(商品拆分)",
// TF_Cfkb_Sele2 "商品信息(商品捆绑)") and the advanced query TF_Cfkb_Cx "拆分/捆绑查询".

#include "stock/split_bundle.h"
#include "ui/documents/goods_picker.h"

#include <QDialog>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class DataGrid;
class NumberEdit;
}

namespace stock {

// The picker of a kind: targets for a split, components for a bundle. `excluded` is the
// wizard's product, left out of the lists; `coefficient` the split source's (0 for none).
class ConversionPicker : public ui::GoodsPicker {
public:
    ConversionPicker(db::TF_DataModule& dm, common::RunState& state, const common::documents::DocumentHost& window,
                     common::documents::DocTarget target, const DocKind& kind, const QString& excluded,
                     double coefficient, QWidget* parent = nullptr);

    // A new line's quantity in the line dialog where it is not the quick add's coefficient.
    void setLineCoefficient(double coefficient) { lineCoefficient_ = coefficient; }

protected:
    void openLineDialog(common::documents::LineTarget target, const common::documents::PickedGoods& goods,
                        std::int64_t scratchId) override;

private:
    ConversionPicker(db::TF_DataModule& dm, common::RunState& state, const common::documents::DocumentHost& window,
                     common::documents::DocTarget target, const DocKind& kind,
                     std::unique_ptr<common::documents::PickerVariant> variant, double coefficient, QWidget* parent);
    const DocKind& kind_;
    std::unique_ptr<common::documents::PickerVariant> variant_;
    double lineCoefficient_;
};

// One target or component line: its cost, quantity, warehouse (a split target's can change)
// and batch, beside the product's data and the batches of the warehouse.
class TF_Cfkb_Sele : public QDialog {
    Q_OBJECT
public:
    // `id` the line or scratch row edited (0 for a new scratch row of `goods`); `coefficient`
    // the split source's, a new target's quantity.
    TF_Cfkb_Sele(db::TF_DataModule& dm, common::RunState& state, const common::documents::DocumentHost& host,
                 const DocKind& kind, common::documents::LineTarget target, const QString& goods, std::int64_t id,
                 double coefficient, QWidget* parent = nullptr);
    ~TF_Cfkb_Sele() override;

    QLabel* gsn;
    QLabel* gname;
    QLabel* ggxh;
    QLabel* gdw;
    QLabel* gsccs;
    QLabel* gzczh;
    QLabel* gbz;
    QLabel* gkc;               // "当前库存"
    QLabel* lScjj;             // "预设进价"
    ui::NumberEdit* tdj;       // "拆分成本" / "捆绑成本"
    ui::NumberEdit* tsl;
    QComboBox* comCk;          // "入库仓库" of a split target; hidden for a component
    QLineEdit* tph;
    QLineEdit* tmjph;
    QLineEdit* tscrq;
    QDateEdit* tyxq;
    QCheckBox* chkEmpty;       // "空": no expiry
    ui::DataGrid* batches;
    QPushButton* btnOK;

    // "确定(F5)": true when the row was written.
    bool btnOKClick();
    void warehouseChanged();
    void batchClicked();
    void tdate1Exit();
    std::optional<common::documents::LineWritten> written() const { return written_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void load();
    void openBatches();
    void takeBatch();
    void setExpiry(const QString& stored);
    QString warehouse() const;

    db::TF_DataModule& dm_;
    common::RunState& state_;
    const DocKind& kind_;
    common::documents::DocContext doc_;
    common::documents::LineTarget target_;
    QString goods_;
    std::int64_t id_;
    double coefficient_;
    db::Dataset& batchList_;
    int shelfLife_ = 0;
    bool activating_ = true;
    std::optional<common::documents::LineWritten> written_;
};

// "拆分/捆绑查询": the warehouse and handler the query tabs narrow to.
class TF_Cfkb_Cx : public QDialog {
    Q_OBJECT
public:
    TF_Cfkb_Cx(db::TF_DataModule& dm, common::RunState& state, bool bundle, QWidget* parent = nullptr);
    QComboBox* comCk;
    QComboBox* comUser;
    // The codes chosen, "" for all.
    QString warehouse() const;
    QString handler() const;
};

}  // namespace stock
