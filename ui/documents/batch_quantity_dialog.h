#pragma once
// The quantity of one batch on a selection that becomes records (maintenance, after-sales
// service): the product and its batch shown, a quantity typed. What the quantity is written to
// is the caller's; the dialog shows its refusal and stays.

#include "common/documents/batch_selection.h"

#include <QDialog>
#include <functional>

#include "common/fwd.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace ui {

struct BatchQuantityShape {
    QString objectName;      // "TF_Yhjl_Sele"
    QString caption;         // "养护记录设置"
    QString stockLabel;      // "当前库存："
    QString quantityLabel;   // "养护数量："
};

class BatchQuantityDialog : public QDialog {
    Q_OBJECT
public:
    // `write` takes the quantity typed and answers "" when written, else the refusal.
    BatchQuantityDialog(const common::RunState& state, const BatchQuantityShape& shape,
                        const common::documents::ProductFacts& product, const common::documents::PickedBatch& batch,
                        double shownStock, double quantity, std::function<QString(double)> write,
                        QWidget* parent = nullptr);

    QLabel* lGsn;
    QLabel* lGname;
    QLabel* lGgxh;
    QLabel* lDw;
    QLabel* lZczh;
    QLabel* lGbz;
    QLabel* lSccs;
    QLabel* lKc;
    QLabel* lPh;
    QLabel* lYxq;
    QLabel* lScrq;
    QLabel* lMjph;
    ui::NumberEdit* tsl;

    // "确定(F5)": true when the quantity was written.
    bool btnOKClick();

private:
    std::function<QString(double)> write_;
};

}  // namespace ui
