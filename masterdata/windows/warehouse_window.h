/*
 * Shows the warehouse list, its editor and its search box as Qt dialogs. The add and change
 * dialogs share one base class and differ in whether a warehouse code is handed to them; the
 * search dialog gets input fields but no data module. The list window works on a Dataset held by
 * reference, so the data module and the run state must outlive the windows that use them.
 */
#pragma once
// The warehouses "仓库管理" with the dialogs "增加仓库", "修改仓库" and "仓库查找".

#include "masterdata/windows/supplier_list_window.h"

#include <QDialog>
#include <optional>

#include "ui/qt_widgets_fwd.h"

namespace ui {
class CheckTree;
}

namespace masterdata {

class WarehouseDialog : public QDialog {
    Q_OBJECT
public:
    QLineEdit* tname;
    QLineEdit* tfzr;
    QLineEdit* ttele;
    QLineEdit* taddress;
    QLineEdit* tnote;
    QCheckBox* chkDefault;
    QCheckBox* chkPos;
    ui::CheckTree* chkTree;
    QPushButton* btnSave;
    QPushButton* btnExit;

    void btnSaveClick();

protected:
    // A new warehouse (no code) or the one of that code.
    WarehouseDialog(db::TF_DataModule& dm, const common::RunState& state, std::optional<QString> code,
                    QWidget* parent);
    void showEvent(QShowEvent* event) override;

private:
    bool FormKeyDown(QKeyEvent& key);
    void FormActivate();

    db::TF_DataModule& dm_;
    const common::RunState& state_;
    // Optional rather than empty text, so adding cannot be mistaken for a blank code.
    std::optional<QString> code_;
};

class TF_Ckgl_Add : public WarehouseDialog {
    Q_OBJECT
public:
    TF_Ckgl_Add(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent = nullptr);
};

class TF_Ckgl_Modi : public WarehouseDialog {
    Q_OBJECT
public:
    TF_Ckgl_Modi(db::TF_DataModule& dm, const common::RunState& state, const QString& code, QWidget* parent = nullptr);
};

class TF_Ckgl_Search : public QDialog {
    Q_OBJECT
public:
    explicit TF_Ckgl_Search(QWidget* parent = nullptr);
    QLineEdit* tname;
    QLineEdit* tfzr;
    QLineEdit* ttele;
    QLineEdit* taddress;
    QPushButton* btnOK;
    QPushButton* btnExit;
};

class TF_Ckgl : public QDialog {
    Q_OBJECT
public:
    TF_Ckgl(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    ModalRunner runDialog;
    ListPrintOutput printOutput;

    ui::ListPage* page() const { return page_; }
    QMenu* popup() const { return popup_; }

    void FormActivate();
    void btnSearch2Click();
    void btnAllClick();
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnSearchClick();
    void btnPrinClick();

protected:
    void showEvent(QShowEvent* event) override;
    // QDialog's accept, reject and a plain close all end in done, so one override covers each of
    // them.
    void done(int r) override;

private:
    bool hasRows() const;
    void updateFooter();

    db::TF_DataModule& dm_;
    // Not const, unlike in the add and change dialogs, so this window may alter the shared run
    // state.
    common::RunState& state_;
    db::Dataset& list_;
    ui::ListPage* page_;
    QMenu* popup_;
};

}  // namespace masterdata
