#pragma once
// "固定资产台帐" (TF_Gdzc): the signed entries of the fixed assets, with the entry dialog
// "资产信息" (TF_Gdzc_Zj).

#include "db/dataset.h"
#include "finance/assets.h"
#include "finance/windows/entry_dialog.h"

#include <QDialog>
#include <functional>
#include <memory>

#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace report {
class ReportOutput;
}

namespace finance {

class TF_Gdzc_Zj : public EntryDialog {
    Q_OBJECT
public:
    // `id` 0 adds an entry; otherwise the entry of that id.
    TF_Gdzc_Zj(db::TF_DataModule& dm, common::RunState& state, std::int64_t id, QWidget* parent = nullptr);
    QLineEdit *tbh, *tmc, *tlx, *tdw, *tje, *tbm, *tzjys, *tggxh, *tnbfl, *tghs, *tnote;
    QDateEdit* dateRq;
    QComboBox* comUser;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    bool btnOKClick();
    // Fills the data of a known asset number, its amount 0.
    void numberLeft();
    // The entry saved, 0 before a save.
    std::int64_t savedId() const { return saved_; }

protected:
    bool save() override { return btnOKClick(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show(const AssetEntry& e);
    AssetEntry entry() const;
    db::TF_DataModule& dm_;
    common::RunState& state_;
    std::int64_t id_;
    std::int64_t saved_ = 0;
};

class TF_Gdzc : public QDialog {
    Q_OBJECT
public:
    TF_Gdzc(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    std::function<int(QDialog&)> runDialog;
    std::function<std::unique_ptr<report::ReportOutput>(QWidget*)> printOutput;
    // The hint before the grid's layout is changed by hand.
    std::function<void(QWidget*)> showLayoutHint;
    ui::ListPage* page;
    QComboBox* comType;
    db::Dataset& rows() const { return rows_; }

    void FormActivate();
    void search();
    void add();
    void modify();
    void remove();
    void print();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Lists the rows of the last search and the entries added or changed since.
    void showRows(std::int64_t current = 0);
    db::TF_DataModule& dm_;
    common::RunState& state_;
    db::Dataset& rows_;
    ui::GridLayoutBinding* layout_ = nullptr;
    AssetSearch searched_;
};

}  // namespace finance
