#pragma once
// "验收入库" (TF_Cgrk): the acceptance of received goods on the document-entry window, with its
// pending page, the query of accepted goods "入库查询" and the receipts awaiting acceptance
// "待入库单据查询"; the line dialog with the acceptance record "商品信息(验收入库)"
// (TF_Cgrk_Sele) and the picker of open receipt lines "增加商品(验收入库)" (TF_Cgrk_Add).

#include "purchasing/acceptance.h"
#include "ui/documents/check_line_dialog.h"
#include "ui/documents/document_window.h"
#include "ui/documents/goods_picker.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class NumberEdit;
}

namespace purchasing {

class AcceptanceQueryPage;
class AwaitingReceiptsPage;

ui::EntryLayout acceptanceLayout();

class TF_Cgrk : public ui::DocumentWindow {
    Q_OBJECT
public:
    TF_Cgrk(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    AcceptanceQueryPage* query;        // "入库查询"
    AwaitingReceiptsPage* awaiting;    // "待入库单据查询"

    // "整单入库": the open lines of the receipt become the entry document's lines, with the
    // receipt's supplier, warehouse, handler and note.
    void takeWholeReceipt(const QString& receipt);
    QString handlerName() const;
};

// The rights that open the window: acceptance lines (cggl 8), approval (cggl 9) or the
// cancelling of approvals (cggl 12).
bool acceptanceAllowed(db::TF_DataModule& dm, const common::RunState& state);

class TF_Cgrk_Sele : public ui::CheckLineDialog {
    Q_OBJECT
public:
    // `key` the receipt line of a new picked row; `id` the line or picked row changed.
    TF_Cgrk_Sele(db::TF_DataModule& dm, common::RunState& state, const common::documents::DocumentHost& host,
                 common::documents::LineTarget target, std::int64_t key, std::int64_t id, QWidget* parent = nullptr);

    QLabel* gsn;
    QLabel* gname;
    QLabel* gkc;         // "当前库存"
    QLabel* jhsl;        // "进货数量"
    QLabel* rksl;        // "已入库数"

    // "确定(F5)": true when written.
    bool btnOKClick() override;

protected:
    void load() override;

private:
    AcceptanceRecord record() const;

    std::int64_t key_;
    std::optional<ReceiptLine> line_;
};

class TF_Cgrk_Add : public ui::GoodsPicker {
    Q_OBJECT
public:
    TF_Cgrk_Add(db::TF_DataModule& dm, common::RunState& state, const common::documents::DocumentHost& window,
                common::documents::DocTarget target, const QString& acceptor, QWidget* parent = nullptr);

    QPushButton* btnWhole;   // "整单入库"
    // The receipt the operator took whole, "" when none.
    QString wholeReceipt() const { return wholeReceipt_; }

protected:
    void openLineDialog(common::documents::LineTarget target, const common::documents::PickedGoods& goods,
                        std::int64_t scratchId) override;

private:
    TF_Cgrk_Add(db::TF_DataModule& dm, common::RunState& state, const common::documents::DocumentHost& window,
                common::documents::DocTarget target, std::unique_ptr<AcceptancePickerVariant> variant, QWidget* parent);

    std::unique_ptr<AcceptancePickerVariant> variant_;
    QString wholeReceipt_;
};

}  // namespace purchasing
