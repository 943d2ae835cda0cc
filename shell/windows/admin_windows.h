#pragma once
// The maintenance hub's administration windows: the operator log TF_ViewLog ("查看日志"), the
// account sets TF_Ztgl ("帐套管理") with their dialogs, and data settlement TF_Nzjs ("数据结算").

#include "shell/account_sets.h"
#include "shell/windows/module_windows.h"

#include <QDialog>
#include <functional>

#include "db/fwd.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace shell {

class TF_ViewLog : public QDialog {
    Q_OBJECT
public:
    explicit TF_ViewLog(const WindowContext& context);

    ui::ListPage* page() const { return page_; }
    QPushButton* btnClear;   // "清空"

    void FormActivate();
    void btnSearchClick();
    void btnClearClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void updateFooter();
    WindowContext context_;
    db::Dataset& list_;
    ui::ListPage* page_;
};

// The dialog of a new set ("建立新帐套") or of a set's changes ("修改帐套").
class TF_Ztgl_Add : public QDialog {
    Q_OBJECT
public:
    TF_Ztgl_Add(db::TF_DataModule& dm, std::optional<AccountSet> modified, QWidget* parent);

    QLineEdit* tname;
    QLineEdit* tnote;
    QRadioButton* chkDefault;   // "默认帐套"
    QRadioButton* chkForbid;    // "禁用帐套"
    QRadioButton* chkNone;      // neither (hidden: the pair can also be left unmarked)
    QPushButton* btnOK;

    void btnOKClick();

private:
    db::TF_DataModule& dm_;
    std::optional<AccountSet> modified_;
};

// Backing a set's file up to a folder, or restoring it from a file.
class TF_Ztgl_BackUp : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Backup, Restore };
    TF_Ztgl_BackUp(db::TF_DataModule& dm, AccountSet set, Mode mode, QWidget* parent);

    QLineEdit* tpath;
    QPushButton* btnOK;
    QProgressBar* progress;

    void btnOKClick();

private:
    db::TF_DataModule& dm_;
    AccountSet set_;
    Mode mode_;
};

class TF_Ztgl : public QDialog {
    Q_OBJECT
public:
    explicit TF_Ztgl(const WindowContext& context);
    ~TF_Ztgl() override;

    ui::DataGrid* grid() const { return grid_; }
    // How the window shows its dialogs; tests answer them.
    std::function<int(QDialog&)> runDialog;

    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void backupClick();
    void restoreClick();

private:
    void reload();
    std::optional<AccountSet> current();
    WindowContext context_;
    db::Dataset& list_;
    ui::DataGrid* grid_;
};

class TF_Nzjs : public QDialog {
    Q_OBJECT
public:
    explicit TF_Nzjs(const WindowContext& context);

    QDateEdit* dateCg;
    QLabel* ldate;
    QCheckBox* chkBackup;   // "结算时备份数据库"
    QPushButton* btnOK;     // "确定结算"
    QProgressBar* progress;
    ui::DataGrid* grid() const { return grid_; }

    void btnOKClick();
    void btnExportClick();

private:
    void reload();
    // The settlement on a worker thread with a connection of its own; the window shows its
    // progress meanwhile. "" when it went through, otherwise the error.
    QString settleInBackground(const QDate& cut);
    WindowContext context_;
    db::Dataset& history_;
    ui::DataGrid* grid_;
};

}  // namespace shell
