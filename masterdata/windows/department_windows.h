#pragma once
// The departments "部门管理" with the dialog "部门信息", which also picks the department of the
// expense and income dialogs, and the contact records of customers and suppliers.

#include "masterdata/departments.h"
#include "masterdata/windows/party_list_window.h"

#include <QDialog>
#include <optional>

#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace masterdata {

class TF_Dept_Sele : public QDialog {
    Q_OBJECT
public:
    // A new department (no id) or the one of that id with its name.
    TF_Dept_Sele(db::TF_DataModule& dm, std::optional<qint64> id, const QString& name, QWidget* parent = nullptr);
    QLineEdit* tname;
    QPushButton* btnSave;
    QPushButton* btnExit;
    void btnSaveClick();

private:
    db::TF_DataModule& dm_;
    std::optional<qint64> id_;
};

class TF_Dept : public QDialog {
    Q_OBJECT
public:
    TF_Dept(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent = nullptr);
    ~TF_Dept() override;
    ui::DataGrid* grid;
    QPushButton* btnAdd;
    QPushButton* btnDele;
    QPushButton* btnOK;
    QPushButton* btnExit;
    QPushButton* btn_Modi;
    ModalRunner runDialog;

    void btnAddClick();
    void btn_ModiClick();
    void btnDeleClick();
    void btnOKClick();
    // The department name picked with "确定"; none after "退出".
    const std::optional<QString>& chosen() const { return chosen_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool hasRows() const;

    db::TF_DataModule& dm_;
    const common::RunState& state_;
    db::Dataset& departments_;
    std::optional<QString> chosen_;
};

class ContactDialog : public QDialog {
    Q_OBJECT
public:
    QComboBox* comUser;
    QDateEdit* tdate;
    QPlainTextEdit* tnote;
    QPushButton* btnOk;
    QPushButton* btnExit;
    void btnOkClick();

protected:
    // A new record of the party (no id) or the record of that id.
    ContactDialog(db::TF_DataModule& dm, const common::RunState& state, const ContactTable& kind, const QString& caption,
                  const QString& party, std::optional<qint64> id, QWidget* parent);
    void showEvent(QShowEvent* event) override;

private:
    db::TF_DataModule& dm_;
    const common::RunState& state_;
    const ContactTable& kind_;
    QString party_;
    std::optional<qint64> id_;
};

class TF_Khlx_Add : public ContactDialog {
    Q_OBJECT
public:
    TF_Khlx_Add(db::TF_DataModule& dm, const common::RunState& state, const QString& customer, QWidget* parent = nullptr);
};
class TF_Khlx_Modi : public ContactDialog {
    Q_OBJECT
public:
    TF_Khlx_Modi(db::TF_DataModule& dm, const common::RunState& state, qint64 id, QWidget* parent = nullptr);
};
class TF_Ghslx_Add : public ContactDialog {
    Q_OBJECT
public:
    TF_Ghslx_Add(db::TF_DataModule& dm, const common::RunState& state, const QString& supplier, QWidget* parent = nullptr);
};
class TF_Ghslx_Modi : public ContactDialog {
    Q_OBJECT
public:
    TF_Ghslx_Modi(db::TF_DataModule& dm, const common::RunState& state, qint64 id, QWidget* parent = nullptr);
};

}  // namespace masterdata
