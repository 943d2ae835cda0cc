#pragma once
// The customers: the list "客户信息" with its search "客户查找", the dialogs "增加客户" and
// "修改客户", the type picker "客户类型" with its rename "客户类型修改".

#include "masterdata/windows/party_list_window.h"

#include <QDialog>
#include <optional>

#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace ui {
class CheckTree;
}

namespace masterdata {

class RegionField;

class TF_Khgl_Type_Sele : public QDialog {
    Q_OBJECT
public:
    TF_Khgl_Type_Sele(db::TF_DataModule& dm, qint64 id, const QString& name, QWidget* parent = nullptr);
    QLineEdit* tname;
    QPushButton* btnSave;
    QPushButton* btnExit;
    void btnSaveClick();

private:
    db::TF_DataModule& dm_;
    qint64 id_;
};

// The six price levels; "确定" answers the current one, "修改" renames it.
class TF_Khgl_Type : public QDialog {
    Q_OBJECT
public:
    TF_Khgl_Type(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent = nullptr);
    ~TF_Khgl_Type() override;
    ui::DataGrid* grid;
    QPushButton* btnModi;
    QPushButton* btnOK;
    QPushButton* btnExit;
    ModalRunner runDialog;
    void btnModiClick();
    void btnOKClick();
    // The type code picked with "确定"; none after "退出".
    const std::optional<QString>& chosen() const { return chosen_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    db::TF_DataModule& dm_;
    const common::RunState& state_;
    db::Dataset& types_;
    std::optional<QString> chosen_;
};

class CustomerDialog : public QDialog {
    Q_OBJECT
public:
    QLineEdit* kh_name;
    QComboBox* comType;
    QPushButton* btnType;
    RegionField* zone;
    QLineEdit* kh_lxr;
    QLineEdit* kh_tele;
    QLineEdit* kh_xkzh;
    QLineEdit* kh_zczh;
    QDoubleSpinBox* kh_lwje;
    QCheckBox* chkDefault;
    QCheckBox* chkForbid;
    QLineEdit* kh_address;
    QLineEdit* kh_note;
    ui::CheckTree* chkTree;
    QComboBox* comCk;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    ModalRunner runDialog;

    void btnOKClick();
    void btnTypeClick();
    // The code of the customer saved; "" until a save.
    const QString& savedCode() const { return savedCode_; }

protected:
    CustomerDialog(db::TF_DataModule& dm, common::RunState& state, std::optional<qint64> id, QWidget* parent);
    void showEvent(QShowEvent* event) override;

private:
    bool FormKeyDown(QKeyEvent& key);
    void FormActivate();
    void fillTypes();

    db::TF_DataModule& dm_;
    common::RunState& state_;
    std::optional<qint64> id_;
    QString code_;
    QString typeCode_;
    QString savedCode_;
    bool openingEditable_ = false;
    QWidget* ckLabel_;
};

class TF_Khgl_Add : public CustomerDialog {
    Q_OBJECT
public:
    TF_Khgl_Add(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);
};

class TF_Khgl_Modi : public CustomerDialog {
    Q_OBJECT
public:
    TF_Khgl_Modi(db::TF_DataModule& dm, common::RunState& state, qint64 id, QWidget* parent = nullptr);
};

class TF_Khgl_Search : public PartySearchDialog {
    Q_OBJECT
public:
    explicit TF_Khgl_Search(db::TF_DataModule& dm, QWidget* parent = nullptr);
};

class TF_Khgl : public PartyListWindow {
    Q_OBJECT
public:
    TF_Khgl(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

protected:
    bool runAddDialog() override;
    bool runModifyDialog(qint64 id) override;
    std::optional<std::vector<std::pair<QString, QString>>> runSearchDialog() override;
    common::PrintResult print(report::ReportOutput& output) override;
};

// A new customer from a sales window: its code, "" when the dialog was left.
QString addCustomerFromPanel(db::TF_DataModule& dm, common::RunState& state, QWidget* parent);
// The customer on the current row of Q_Khxx.
void modifyCustomerFromPanel(db::TF_DataModule& dm, common::RunState& state, QWidget* parent);

}  // namespace masterdata
