#pragma once
// "复核出库" (TF_Spck): goods issues against approved sales on the document window, with its
// pending page, the query of approved issues ("出库查询") and the open sales ("待出库单据查询");
// the picker of a customer's open sales lines "商品添加(复核出库)" (TF_Spck_Add) and the line
// dialog with the outbound check (TF_Spck_Sele).

#include "sales/goods_issue.h"
#include "ui/documents/check_line_dialog.h"
#include "ui/documents/document_window.h"
#include "ui/documents/goods_picker.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace sales {

class IssueQueryPage;
class OpenSalesPage;

ui::EntryLayout issueLayout();

class TF_Spck : public ui::DocumentWindow {
    Q_OBJECT
public:
    TF_Spck(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);
    IssueQueryPage* query;      // "出库查询"
    OpenSalesPage* openSales;   // "待出库单据查询"

    // "整单出库" of the open sales page: the sale's open lines onto the entry page with its
    // header; false when the stock check stopped it.
    bool issueWholeSale(const QString& saleNo);
};

class TF_Spck_Add : public ui::GoodsPicker {
    Q_OBJECT
public:
    TF_Spck_Add(db::TF_DataModule& dm, common::RunState& state, const common::documents::DocumentHost& window,
                common::documents::DocTarget target, QWidget* parent = nullptr);

    QPushButton* btnWhole;   // "整单出库"
    // The sale the operator took whole, "" when none.
    QString wholeSale() const { return wholeSale_; }

protected:
    void openLineDialog(common::documents::LineTarget target, const common::documents::PickedGoods& goods,
                        std::int64_t scratchId) override;

private:
    QString wholeSale_;
};

class TF_Spck_Sele : public ui::CheckLineDialog {
    Q_OBJECT
public:
    // `id`: the sales line's id2 for a new scratch row, else the line or scratch row changed.
    TF_Spck_Sele(db::TF_DataModule& dm, common::RunState& state, const common::documents::DocumentHost& host,
                 common::documents::LineTarget target, std::int64_t id, QWidget* parent = nullptr);

    QLabel* gsn;
    QLabel* gname;
    QLabel* tgldjh;          // the sales number
    QLabel* tjhsl;           // sold
    QLabel* trksl;           // issued so far
    QLabel* gkc;             // physical stock

    // "确定(F5)": true when the line or row was written.
    bool btnOKClick() override;

protected:
    void load() override;

private:
    IssueCheck check() const;

    std::optional<OpenSaleLine> line_;
};

}  // namespace sales
