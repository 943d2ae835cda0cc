#pragma once
// The set-up wizard "使用向导": five steps that lead a new user from the way of use through the
// company data, the clearing of old data (after a checked backup) and the master data to the
// first stock, which it opens as opening stock or as a first purchase receipt. It checks no
// rights itself: only the data cleanup, for administrators, opens it.

#include "shell/windows/module_windows.h"

#include <QDialog>

#include "ui/qt_widgets_fwd.h"

namespace shell {

class TF_Guide : public QDialog {
    Q_OBJECT
public:
    explicit TF_Guide(const WindowContext& context);

    QStackedWidget* panels;
    // step 1
    QRadioButton* rData;     // "我要使用软件自带的数据来熟悉它的功能"
    QRadioButton* rUse;      // "我要正式使用本系统，并进行系统初始化"
    // step 2
    QLineEdit* tname;
    QLineEdit* tjc;
    QLineEdit* ttele;
    QLineEdit* taddress;
    // step 3
    QRadioButton* rClear1;
    QRadioButton* rClear2;
    QRadioButton* rClear3;
    QRadioButton* rClear4;
    QLabel* linkBackup;      // "对数据库进行备份"
    // step 4: the master-data windows in the suggested order
    std::vector<QPushButton*> setupButtons;
    // step 5
    QRadioButton* rSele51;   // opening stock
    QRadioButton* rSele52;   // a first purchase receipt
    QPushButton* btnBack;    // "上一步"
    QPushButton* btnNext;    // "确定" / "下一步" / "完成"
    QPushButton* btnCancel;  // "取消(Esc)"

    void btnNextClick();
    void btnBackClick();

private:
    void showPanel(int index);
    void openWindow(const char16_t* windowClass);

    WindowContext context_;
    std::vector<QLabel*> steps_;
};

}  // namespace shell
