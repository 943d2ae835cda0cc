#pragma once
// The stock count's own dialogs: the batch picker "盘点商品添加" (the goods picker over the
// count's variant: batch rows of the warehouse, the scratch rows in jxc_tempspxf) and the line
// dialog "盘点商品设置" that takes the counted quantity and batch numbers of one batch.

#include "common/documents/document_host.h"
#include "stock/stock_count.h"
#include "ui/documents/goods_picker.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class NumberEdit;
}

namespace stock {

class TF_Kcpd_Add : public ui::GoodsPicker {
    Q_OBJECT
public:
    TF_Kcpd_Add(db::TF_DataModule& dm, common::RunState& state, const common::documents::DocumentHost& window,
                common::documents::DocTarget target, QWidget* parent = nullptr);

protected:
    void openLineDialog(common::documents::LineTarget target, const common::documents::PickedGoods& goods,
                        std::int64_t scratchId) override;
};

ui::PickerLayout countPickerLayout();

class TF_Kcpd_Sele : public QDialog {
    Q_OBJECT
public:
    // `id` is the line or scratch row edited; for a new scratch row `batchRow` names the batch.
    TF_Kcpd_Sele(db::TF_DataModule& dm, common::RunState& state, const common::documents::DocumentHost& host,
                 common::documents::LineTarget target, std::int64_t id, std::int64_t batchRow,
                 QWidget* parent = nullptr);

    QLabel* gsn;
    QLabel* gname;
    QLabel* gkc;
    ui::NumberEdit* tsl;
    QLineEdit* tph;
    QLineEdit* tmjph;
    QLabel* tyxq;
    QLabel* tscrq;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // "确定(F5)": true when the row was written.
    bool btnOKClick();
    // The line written, for the document window; nullopt when the dialog was left.
    std::optional<common::documents::LineWritten> written() const { return written_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void load();

    db::TF_DataModule& dm_;
    common::RunState& state_;
    common::documents::DocContext doc_;
    common::documents::LineTarget target_;
    std::int64_t id_;
    std::int64_t batchRow_;
    CountLineInput input_;
    std::optional<common::documents::LineWritten> written_;
};

}  // namespace stock
