#pragma once
// "类型": the expense or income types of one direction, with the edit dialog "类型设置".
// Opened from the button beside the type list of an expense or income dialog, which refills
// its list from the database when this closes.

#include "finance/windows/entry_dialog.h"

#include <QDialog>
#include <cstdint>
#include <functional>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace finance {

class TF_Fylx_Sele : public EntryDialog {
    Q_OBJECT
public:
    // `id` 0 adds a type of the direction; otherwise the type of that id with its texts.
    TF_Fylx_Sele(db::TF_DataModule& dm, bool income, std::int64_t id, const QString& name, const QString& note,
                 QWidget* parent = nullptr);
    QLineEdit* tname;
    QLineEdit* tnote;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    bool btnOKClick();

protected:
    bool save() override { return btnOKClick(); }

private:
    db::TF_DataModule& dm_;
    bool income_;
    std::int64_t id_;
};

class TF_Fylx : public QDialog {
    Q_OBJECT
public:
    TF_Fylx(db::TF_DataModule& dm, const common::RunState& state, bool income, QWidget* parent = nullptr);
    ~TF_Fylx() override;

    std::function<int(QDialog&)> runDialog;
    ui::DataGrid* grid;
    QPushButton* btnAdd;
    QPushButton* btnModi;
    QPushButton* btnDele;
    QPushButton* btnExit;

    db::Dataset& types() const { return types_; }
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void search();

    db::TF_DataModule& dm_;
    const common::RunState& state_;
    bool income_;
    db::Dataset& types_;
};

}  // namespace finance
