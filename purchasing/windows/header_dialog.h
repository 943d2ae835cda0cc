#pragma once
// "修改开单日期" (TF_ModiDateJh) of a pending purchase receipt or return: the shared date dialog
// with the header's supplier, warehouse, handler, invoice and, for a receipt, freight. The
// stored supplier or warehouse shows even where its list no longer offers it; a handler no
// longer listed must be chosen again.

#include "common/documents/document_rules.h"
#include "ui/documents/date_dialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace db {
class Dataset;
}
namespace ui {
class DocumentWindow;
class NumberEdit;
}

namespace purchasing {

class TF_ModiDateJh : public ui::TF_ModiDate {
    Q_OBJECT
public:
    // `row` is the pending list's current row, of a receipt (kCJ) or a return (kCT).
    TF_ModiDateJh(db::TF_DataModule& dm, common::RunState& state, const common::documents::DocStorage& kind,
                  db::Dataset& row, QWidget* parent = nullptr);

    QComboBox* comCk2;
    QComboBox* comGhs;
    ui::NumberEdit* tyf;
    ui::NumberEdit* tbzf;
    QCheckBox* chkYf;
    QLineEdit* tfpno;
    ui::NumberEdit* tfpje;
    QComboBox* comUser;

    void btnSaveClick() override;
    // The number the document has after the save; "" while nothing was saved.
    const QString& savedNumber() const { return savedNumber_; }

private:
    db::TF_DataModule& dm_;
    common::RunState& state_;
    const common::documents::DocStorage& kind_;
    QString savedNumber_;
};

// The header-edit slot of the receipt's and the return's pending pages: true when the
// document changed.
bool changePurchaseHeader(ui::DocumentWindow& window, db::TF_DataModule& dm, common::RunState& state);

}  // namespace purchasing
