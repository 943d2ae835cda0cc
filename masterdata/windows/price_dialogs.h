#pragma once
// The price dialogs of one product: the price adjustment "调价管理" (TF_Spxxgl_Tj) and the
// sale-price picker "商品售价选择" (TF_Price) that the sales line dialogs open.

#include "masterdata/prices.h"

#include <QDialog>
#include <array>
#include <optional>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimeEdit;

namespace common {
struct RunState;
}
namespace db {
class TF_DataModule;
}
namespace ui {
class NumberEdit;
}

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

class TF_Price : public QDialog {
    Q_OBJECT
public:
    // The prices of the product in the unit of the line (its base unit when "" or not one of
    // its auxiliary units).
    TF_Price(db::TF_DataModule& dm, const common::RunState& state, const QString& code, const QString& name,
             const QString& unit, QWidget* parent = nullptr);

    QLabel* gsn;
    QLabel* gname;
    std::array<ui::NumberEdit*, 6> prices;   // tspsj, tspsj1 .. tspsj5
    std::array<QPushButton*, 6> buttons;     // btnSpsj, btnSpsj1 .. btnSpsj5

    // The price picked; nullopt when the dialog was left.
    const std::optional<double>& chosen() const { return chosen_; }
    void pick(int level);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SalePrices values_;
    std::optional<double> chosen_;
};

// Shows the picker over `parent` and answers the price picked, nullopt when none was.
std::optional<double> pickSalePrice(db::TF_DataModule& dm, const common::RunState& state, const QString& code,
                                    const QString& name, const QString& unit, QWidget* parent);

}  // namespace masterdata
