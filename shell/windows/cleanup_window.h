#pragma once
// "软件数据清理(系统初始化)": page 1 chooses between clearing by hand and the set-up wizard,
// page 2 clears the business data (master data kept) or everything, after the offer of a
// checked backup. Opened by administrators from the maintenance hub.

#include "shell/windows/module_windows.h"

#include <QDialog>

#include "ui/qt_widgets_fwd.h"

namespace shell {

class TF_Sjql : public QDialog {
    Q_OBJECT
public:
    explicit TF_Sjql(const WindowContext& context);

    QStackedWidget* pages;
    // page 1
    QRadioButton* rSele11;   // by hand: page 2
    QRadioButton* rSele12;   // the set-up wizard
    QPushButton* btnOK1;     // "确定(F5)"
    QPushButton* btnExit1;
    // page 2
    QRadioButton* rSele21;   // "保留基本信息"
    QRadioButton* rSele22;   // "删除所有数据(admin密码为空)"
    QPushButton* btnOK2;     // "确定(F6)"
    QPushButton* btnExit2;

    void btnOK1Click();
    void btnOK2Click();

private:
    bool FormKeyDown(QKeyEvent& key);

    WindowContext context_;
};

}  // namespace shell
