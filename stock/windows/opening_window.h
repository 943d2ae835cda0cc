#pragma once
// "库存商品期初建帐": opening stock, warehouse by warehouse: the products on the left (those
// with stock in the chosen warehouse in red), the warehouse's batches on the right; the entry
// dialog of one batch, the bulk opening of a class and the bulk deletion of opening stock.

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

#include <QDialog>
#include <cstdint>
#include <functional>

namespace stock {

class TF_Qcjz : public QDialog {
    Q_OBJECT
public:
    TF_Qcjz(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    QComboBox* comCkxx;
    QLineEdit* tKey;
    QLineEdit* tkey2;
    QPushButton* btnAdd;       // "增加到仓库(F2)"
    QPushButton* btnPlAdd;     // "批量建账"
    QPushButton* btnModi;      // "修改数量或成本价(F3)"
    QPushButton* btnDele;      // "删除所选商品"
    QPushButton* btnExit;
    ui::LineGrid* cxGridGoods1;
    ui::LineGrid* cxGrid;

    // Opens the warehouse list when there is no warehouse; without it the window stays shut.
    std::function<void()> openWarehouses;

    int exec() override;
    void seleGoods();
    void btnAddClick();
    void btnModiClick();
    void btnPlAddClick();
    void btnDeleClick();
    QString warehouse() const;
    // "显示该类别商品" (true) and "显示所有商品" (false) on the stock list.
    void showClass(bool selectedClass);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    using OpeningRefusal = std::function<QString(db::TF_DataModule&, const QString& product, const QString& warehouse)>;
    // The batch dialog of `product` in the warehouse (a new batch for `row` 0) unless the
    // refusal says why not; `reload` after it closes.
    void editBatch(const QString& product, std::int64_t row, const OpeningRefusal& refusalOf,
                   const std::function<void()>& reload);
    void reloadGoods();
    void filter(db::Dataset& ds, const QString& key);

    db::TF_DataModule& dm_;
    common::RunState& state_;
    db::Dataset& goods_;
    db::Dataset& stock_;
    QString goodsOrder_;   // the lists' "order by", from their captions
    QString stockOrder_;
};

// "库存商品期初建帐" for one batch: a new one of the product (rowId 0) or the batch row changed.
class TF_Qcjz_Add : public QDialog {
    Q_OBJECT
public:
    TF_Qcjz_Add(db::TF_DataModule& dm, common::RunState& state, const QString& warehouse, const QString& product,
                std::int64_t rowId, QWidget* parent = nullptr);

    ui::NumberEdit* tcbj;
    ui::NumberEdit* tsl;
    QLineEdit* tph;
    QLineEdit* tmjph;
    QLineEdit* tdate1;
    QLineEdit* tyxq;     // "yyyy-MM" ("yyyy-MM-dd" with expiryToDay); empty for none
    QPushButton* btnOK;

    bool saveValue();
    void tdate1Exit();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    db::TF_DataModule& dm_;
    common::RunState& state_;
    QString warehouse_;
    QString product_;
    std::int64_t rowId_;
    int shelfLife_ = 0;
};

}  // namespace stock
