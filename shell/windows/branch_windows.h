#pragma once
// "分店名设置" (TF_Fdsz), the shop's branch code and name, and the branch export (TF_FdExport)
// of its products, stock, sales and returns into one workbook. Opened from the maintenance
// hub's "分店管理" by administrators.

#include "shell/windows/module_windows.h"

#include <QDialog>

#include "ui/qt_widgets_fwd.h"

namespace shell {

class TF_Fdsz : public QDialog {
    Q_OBJECT
public:
    explicit TF_Fdsz(const WindowContext& context);

    QLineEdit* tsn;     // 分店编号
    QLineEdit* tname;   // 分店名称
    QPushButton* btnOK;
    QPushButton* btnExit;

    void btnOKClick();

private:
    WindowContext context_;
};

class TF_FdExport : public QDialog {
    Q_OBJECT
public:
    explicit TF_FdExport(const WindowContext& context);

    QDateEdit* tdate1;
    QDateEdit* tdate2;
    QLabel* lastExport;   // "最后一次导出时间为：" + the date
    QLineEdit* tpath;
    QPushButton* btnBrowse;   // "浏览"
    QProgressBar* progress;
    QPushButton* btnOK;
    QPushButton* btnExit;

    void FormActivate();
    void btnBrowseClick();
    void btnOKClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    WindowContext context_;
};

}  // namespace shell
