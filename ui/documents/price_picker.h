#pragma once
// The sale-price picker "商品售价选择" (TF_Price) that the sales line dialogs open beside the
// price: the product's sale price and its five wholesale prices in the line's unit.

#include "common/lookups.h"

#include <QDialog>
#include <array>
#include <optional>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace ui {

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
    common::SalePrices values_;
    std::optional<double> chosen_;
};

// Shows the picker over `parent` and answers the price picked, nullopt when none was.
std::optional<double> pickSalePrice(db::TF_DataModule& dm, const common::RunState& state, const QString& code,
                                    const QString& name, const QString& unit, QWidget* parent);

}  // namespace ui
