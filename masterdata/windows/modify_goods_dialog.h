#pragma once
// "修改商品": the product form in its modify mode. It changes the product current in the
// product list; its auxiliary units and extra barcodes are the product's own rows, changed
// at once by their dialogs.

#include "masterdata/windows/new_goods_dialog.h"

namespace masterdata {

class TF_Spxxgl_Modi : public TF_Spxxgl_Add {
    Q_OBJECT
public:
    TF_Spxxgl_Modi(db::TF_DataModule& dm, common::RunState& state, GoodsDialogs dialogs = {}, QWidget* parent = nullptr);

    void FormActivate() override;
    void btnSaveClick() override;
    void btn_DeledwClick() override;

    qint64 goodsId() const { return id_; }

protected:
    void done(int r) override;
    void reopenUnitGrids() override;
    UnitContext unitContext() const override;

private:
    void showGoods(const NewGoods& goods);

    qint64 id_ = -1;
    QString openingCode_;
};

}  // namespace masterdata
