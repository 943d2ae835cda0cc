#pragma once
// "辅助单位设置" and "一品多码设置": one auxiliary unit or extra barcode of the product form,
// a scratch row of a new product or a row of the product being modified.

#include "masterdata/windows/goods_dialogs.h"

#include <QDialog>
#include <QHash>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace masterdata {

class TF_Spxxgl_Dw : public QDialog {
    Q_OBJECT
public:
    // `unitList` is the unit list that "增加新单位..." opens; what it adds shows here at the
    // next opening.
    TF_Spxxgl_Dw(db::TF_DataModule& dm, common::RunState& state, UnitDialogInput input,
                 GoodsDialogs::Pick unitList = {}, QWidget* parent = nullptr);
    void FormActivate();
    void ComDwChange(int index);
    void g_zhxsPropertiesChange();
    void btnSaveClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showStoredPrice(QLineEdit* e, double v);
    double price(const QLineEdit* e) const;

    db::TF_DataModule& dm_;
    common::RunState& state_;
    UnitDialogInput input_;
    GoodsDialogs::Pick unitList_;
    // The stored prices shown rounded to the amount decimals: a price left as shown keeps
    // its stored figure when the unit is saved.
    QHash<const QLineEdit*, std::pair<QString, double>> stored_;
    QComboBox* ComDw_;
    QDoubleSpinBox* g_zhxs_;
    QLineEdit* g_sptm_;
    QLineEdit* g_jj_;
    QLineEdit* g_sj_;
    QLineEdit* g_sjn_[5];
    QLineEdit* g_lsj_;
    QList<QWidget*> levelWidgets_, retailWidgets_;
};

class TF_Spxxgl_Tm : public QDialog {
    Q_OBJECT
public:
    TF_Spxxgl_Tm(db::TF_DataModule& dm, common::RunState& state, UnitDialogInput input, QWidget* parent = nullptr);
    void FormActivate();
    void btnSaveClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    db::TF_DataModule& dm_;
    common::RunState& state_;
    UnitDialogInput input_;
    QLineEdit* g_sptm_;
    QLineEdit* g_tmbz_;
};

}  // namespace masterdata
