#pragma once
// TF_Zpgl ("赠品管理"): the lines of confirmed exchanges with their undo, export and print,
// and the gift products offered for points with their dialog TF_Zpgl_Sele.

#include <QDialog>
#include <functional>
#include <memory>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace report {
class ReportOutput;
}

namespace members {

// The points of one gift product: "add" offers it, "modi" changes its points.
class TF_Zpgl_Sele : public QDialog {
    Q_OBJECT
public:
    TF_Zpgl_Sele(db::TF_DataModule& dm, db::Dataset& goods, bool add, QWidget* parent = nullptr);
    QSpinBox* tjf;
    void btnOKClick();

private:
    db::TF_DataModule& dm_;
    QString goodsCode_;
    bool add_;
};

class TF_Zpgl : public QDialog {
    Q_OBJECT
public:
    TF_Zpgl(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);
    ~TF_Zpgl() override;

    QTabWidget* pages;
    ui::ListPage* records;
    QLineEdit* tgkey;
    ui::DataGrid* available;
    ui::DataGrid* offered;
    QLineEdit* tKey3;
    std::function<int(QDialog&)> runDialog;
    std::function<std::unique_ptr<report::ReportOutput>(QWidget*)> printOutput;

    void btnSearchClick();
    void undoLine();
    void openExchange();
    void printList();
    void loadProducts();
    void addProduct();
    void modifyProduct();
    void withdrawProduct();

private:
    db::TF_DataModule& dm_;
    common::RunState& state_;
    db::Dataset& lines_;
    db::Dataset& available_;
    db::Dataset& offered_;
};

}  // namespace members
