#pragma once
// "合同管理" (TF_Htgl): the supplier and customer contracts, searched by signing date, type and
// text, added and changed in "合同设置", viewed in "合同查看", deleted and exported; and "FTP参数"
// (TF_Htgl_Ftp), the server the attachments are also kept on.

#include "ui/list_window.h"
#include "ui/qt_widgets_fwd.h"

namespace sales {

class TF_Htgl_Ftp : public QDialog {
    Q_OBJECT
public:
    TF_Htgl_Ftp(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent = nullptr);

    QLineEdit* tip;
    QLineEdit* tuser;
    QLineEdit* tpwd;
    QLineEdit* tport;
    QLineEdit* tfolder;
    QPushButton* btnOK;
    QPushButton* btnExit;

    // "确定(F5)": the settings replaced by the five fields.
    void btnOKClick();

private:
    db::TF_DataModule& dm_;
};

class TF_Htgl : public ui::ListWindow {
    Q_OBJECT
public:
    TF_Htgl(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    QComboBox* comType;   // "供货商合同", "客户合同"
    db::Dataset& rows() const { return rows_; }

    void FormActivate() override;
    void search();
    void add();
    void modify();
    void view();
    void remove();
    void exportList();
    void ftpSettings();

private:
    QString currentCode() const;
};

}  // namespace sales
