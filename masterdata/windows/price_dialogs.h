#pragma once
// The price adjustment of one product, "调价管理" (TF_Spxxgl_Tj).

#include "masterdata/prices.h"
#include "ui/documents/price_picker.h"

#include <QDialog>
#include <array>
#include <optional>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

class QTimeEdit;

namespace masterdata {

class TF_Spxxgl_Tj : public QDialog {
    Q_OBJECT
public:
    // The product of that code; with none the fields stay empty.
    TF_Spxxgl_Tj(db::TF_DataModule& dm, common::RunState& state, const QString& code, QWidget* parent = nullptr);

    QLineEdit* g_sn;
    QLineEdit* g_name;
    ui::NumberEdit* g_jj;
    ui::NumberEdit* g_sj;
    ui::NumberEdit* g_dzll;
    QCheckBox* chkJy;
    QCheckBox* chkTjsp;   // "该商品是特价商品", with the group of its fields
    ui::NumberEdit* g_tj;
    ui::NumberEdit* g_hyj;
    QCheckBox* chkTjqx;
    QDateEdit* g_ks;
    QTimeEdit* g_kstime;
    QDateEdit* g_js;
    QTimeEdit* g_jstime;

    void chkTjspCheckBoxClick();
    void chkTjqxClick();
    void btnSaveClick();

private:
    void FormActivate();
    void enableSpecialFields();
    PriceRecord entered() const;

    db::TF_DataModule& dm_;
    common::RunState& state_;
    QString code_;
};

// The sale-price picker lives with the line dialogs that open it.
using ui::TF_Price;
using ui::pickSalePrice;

}  // namespace masterdata
