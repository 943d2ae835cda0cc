#pragma once
// "单据备注信息设置": the common remark phrases with their add and modify dialog, and the
// remarks used before; OK answers the chosen one. The rules are in shell/remarks.h.

#include "shell/remarks.h"

#include <QDialog>
#include <optional>

#include "common/fwd.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace shell {

// The phrase dialog: adds a phrase, or changes the one of `code` (mode "2").
class TF_Djbz_Add : public QDialog {
    Q_OBJECT
public:
    // An empty code adds ("增加常用备注信息"); otherwise the phrase of that code is changed
    // ("修改常用备注信息"), starting from `text`.
    TF_Djbz_Add(db::TF_DataModule& dm, const QString& code, const QString& text, QWidget* parent = nullptr);
    QLineEdit* tname;
    QPushButton* btnSave;
    void btnSaveClick();

private:
    db::TF_DataModule& dm_;
    QString code_;
};

class TF_Djbz : public QDialog {
    Q_OBJECT
public:
    TF_Djbz(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent = nullptr);

    QTabWidget* cxTab;
    ui::DataGrid* phrases;   // cxTab1 "单据常用备注信息"
    ui::DataGrid* history;   // cxTab2 "单据备注录入历史"
    QPushButton* btnAdd;
    QPushButton* btnModi;
    QPushButton* btnDel;
    QPushButton* btnOK;

    // The remark chosen by OK.
    QString chosen() const { return chosen_; }

    void btnAddClick();
    void btnModiClick();
    void btnDelClick();
    void btnOKClick();

public Q_SLOTS:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void reload();

    db::TF_DataModule& dm_;
    const common::RunState& state_;
    db::Dataset& phrases_;
    db::Dataset& history_;
    QString chosen_;
};

// The dialog over `parent`: the chosen remark, nullopt when it was left.
std::optional<QString> pickRemark(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent);

}  // namespace shell
