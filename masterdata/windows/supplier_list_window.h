#pragma once
// The supplier list "供货商信息" with its search dialog "供货商查找"
// and the copy of a customer "复制客户资料到供货商信息".

#include "masterdata/windows/party_list_window.h"
#include "masterdata/windows/supplier_dialogs.h"

#include "ui/fwd.h"

namespace masterdata {

class TF_Ghsgl_Search : public PartySearchDialog {
    Q_OBJECT
public:
    explicit TF_Ghsgl_Search(db::TF_DataModule& dm, QWidget* parent = nullptr);
};

class TF_Ghsgl_Copy : public QDialog {
    Q_OBJECT
public:
    TF_Ghsgl_Copy(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent = nullptr);
    ~TF_Ghsgl_Copy() override;
    QLineEdit* tkey;
    ui::DataGrid* grid;
    QPushButton* btnOK;
    QPushButton* btnExit;
    void saveValue();

protected:
    void showEvent(QShowEvent* event) override;

private:
    db::TF_DataModule& dm_;
    const common::RunState& state_;
    db::Dataset& customers_;
};

class TF_Ghsgl : public PartyListWindow {
    Q_OBJECT
public:
    TF_Ghsgl(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);
    void btnCopyClick();
    // "查看图片(&P)": the current supplier's photos.
    void btnRPicClick();
    // The photo dialogs; "查看图片(&P)" and the supplier dialog's photo boxes show once set.
    SupplierPhotos photos;

protected:
    bool runAddDialog() override;
    bool runModifyDialog(qint64 id) override;
    std::optional<std::vector<std::pair<QString, QString>>> runSearchDialog() override;
    common::PrintResult print(report::ReportOutput& output) override;
};

}  // namespace masterdata
