#pragma once
// The backup windows: TF_Backup ("备份/恢复数据库", opened from the maintenance hub) backs the
// working database up, keeps the backup settings and restores a backup; TF_Backup2 ("备份当前
// 数据库", the setup wizard's) only backs up.

#include "shell/windows/module_windows.h"

#include <QDialog>

#include "ui/qt_widgets_fwd.h"

class QTimer;

namespace shell {

// A progress bar that only shows activity: every 100 ms it moves on by 20 and stops at 100.
// The work itself runs in the handler that starts it.
class ProgressAnimation : public QObject {
    Q_OBJECT
public:
    ProgressAnimation(QProgressBar* bar, QObject* owner);
    void start();
    void reset();

private:
    QProgressBar* bar_;
    QTimer* timer_;
};

class TF_Backup : public QDialog {
    Q_OBJECT
public:
    explicit TF_Backup(const WindowContext& context);

    QTabWidget* pages;
    QWidget* cxTab1;          // "备份数据"
    QWidget* cxTab2;          // "恢复数据"
    QLineEdit* tPath;         // backup folder
    QPushButton* btnPath;
    QCheckBox* chkAuto;       // "自动备份"
    QSpinBox* tsj;            // hours between automatic backups
    QComboBox* comDays;       // days the backups are kept
    QCheckBox* chkExit;       // "系统退出时自动备份"
    QProgressBar* ProgressBar1;
    QLineEdit* tPath1;        // file to restore
    QPushButton* btnPath1;
    QProgressBar* ProgressBar2;
    QWidget* RzPanel_Msg;     // help on the interval
    QPushButton* btnOK;       // "确定(F5)"

    void FormActivate();
    void btnOKClick();
    void backupClick();
    void restoreClick();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void chooseFolder();
    void chooseFile();
    void pageChanged(int index);

    WindowContext context_;
    ProgressAnimation* progress1_;
    ProgressAnimation* progress2_;
};

class TF_Backup2 : public QDialog {
    Q_OBJECT
public:
    explicit TF_Backup2(const WindowContext& context);

    QLineEdit* tPath;
    QPushButton* btnPath;
    QCheckBox* chkExit;       // "系统退出时自动备份"
    QProgressBar* ProgressBar1;
    QPushButton* btnOK;       // "确定(F5)"

    void FormActivate();
    void btnOKClick();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    WindowContext context_;
    ProgressAnimation* progress_;
};

}  // namespace shell
