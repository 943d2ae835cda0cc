#pragma once
// The back office's main window: the login at its first showing, eight pages of buttons that
// open the module windows behind the operator's rights, the status bar, the keys F1, F2 and
// Esc, the start-up pop-ups, the automatic backup and daily mail timers, and the exit
// question with the exit backup.
//
// Its activation (page 1, the settings, the month's stock totals, the caption with the
// company's short name, the timers) runs after the login and after every modal window opened
// from here has closed: those are the moments a setting may have changed.

#include "apps/corvane/main_pages.h"
#include "shell/windows/module_windows.h"

#include <QHash>
#include <QMainWindow>
#include <QPixmap>
#include <functional>
#include <memory>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/qt_widgets_fwd.h"

class QTimer;
class QUrl;

namespace corvane {
class FlowPage;
}

class TF_MainForm : public QMainWindow, public shell::MainWindowServices {
    Q_OBJECT
public:
    // Without a data module the program's own (made after this window) is used.
    explicit TF_MainForm(common::RunState& state, db::TF_DataModule* dm = nullptr, QWidget* parent = nullptr);
    ~TF_MainForm() override;

    // Runs the login at the first showing; false ends the program. The login dialog of the
    // back office unless replaced (tests log in without a dialog).
    std::function<bool()> login;
    // Opens a file or an address with the program the PC has for it; false when none took it.
    std::function<bool(const QUrl&)> openUrl;
    // Shows a dialog of the window's own (the help page); tests answer without a real dialog.
    std::function<int(QDialog&)> runDialog;

    shell::ModuleWindows& windows();

    // Controls.
    QLabel* RzStatusPane_Rj;
    QLabel* RzStatusPane_Admin;
    QLabel* RzStatusPane_Clock;
    QLabel* RzStatusPane_Btns;
    QLabel* RzStatusPane_Help;
    QTimer* Timer1;
    QTimer* TimerBackUp;
    QTimer* Timeremail;
    QMenu* PopupMenu_Pos;

    QToolButton* button(QStringView name) const;   // any button of the window by name
    QWidget* panel(int page) const;                // RzPanel_MenuN
    corvane::FlowPage* chart(int page) const;
    int currentPage() const { return currentPage_; }

    // Handlers.
    void FormShow();
    void FormActivate();
    bool FormClose();   // true when the program is to end
    void FormKeyDown(int key);
    void Timer1Timer();
    void TimerBackUpTimer();
    void TimeremailTimer();
    void RzStatusPane_HelpClick();
    void showPage(int page);   // menu1_btnClick ... menu9_btnClick
    void dispMsg(const QString& text);
    void backupDatabase();
    void btn_HbglClick();
    void runAction(const corvane::ModuleAction& action, QToolButton* source = nullptr);

    // MainWindowServices
    void setBackupTimer(bool enabled, int hours) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    db::TF_DataModule& dm() const;
    QToolButton* makeButton(const corvane::PageButton& def, QWidget* parent, bool large);
    QWidget* buildTopBar();
    QWidget* buildLeftBar();
    QWidget* buildPage(const corvane::Page& page);
    void buildStatusBar();
    void buildPosMenu();
    void setOperatorPanes();
    bool holdsRight(const corvane::ModuleAction& action);
    void openWindow(const corvane::ModuleAction& action);
    void openModal(const QString& windowClass);
    // A help page of the program folder: with the PC's program for web pages, or in a window
    // of the program's own when there is none.
    void showHelpPage(const QString& file);
    void endProgram(int code);

    common::RunState& state_;
    db::TF_DataModule* dm_;
    std::unique_ptr<shell::ModuleWindows> windows_;
    QPixmap bg_;
    QHash<QString, QToolButton*> buttons_;
    QHash<int, QWidget*> panels_;
    QHash<int, corvane::FlowPage*> charts_;
    int currentPage_ = 0;
    bool shown_ = false;
    bool ending_ = false;
    // The daily mail is tried once per login, whatever became of it.
    bool mailTried_ = false;
};
