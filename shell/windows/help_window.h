#pragma once
// "软件帮助": the manual of the program folder, the seller's support page, the tip of the day,
// the about box and today's reminders.

#include <QDialog>
#include <functional>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/qt_widgets_fwd.h"

class QTextBrowser;
class QUrl;

namespace shell {

class TF_Rjbz : public QDialog {
    Q_OBJECT
public:
    TF_Rjbz(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent = nullptr);

    QPushButton* btnSupport;
    QPushButton* btnTip;
    QPushButton* btnAbout;
    QPushButton* btnRemind;
    QPushButton* btnExit;
    QTabWidget* pages;
    QTextBrowser* Web1;
    QTextBrowser* Web2;

    // The tip of the day and today's reminders, each shown modally over `parent`; set by the
    // main window (nothing happens while they are empty).
    std::function<void(QWidget* parent)> showTipOfTheDay;
    std::function<void(QWidget* parent)> showReminders;

    void btnSupportClick();
    void btnAboutClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormActivate();
    const common::RunState& state_;
    QString programFolder_;
    QString homeUrl_;
};

// A help page of the program folder ("readme.htm", "readme2.htm") in a window of the program's
// own, for a PC without a program for web pages.
class HelpPageWindow : public QDialog {
    Q_OBJECT
public:
    explicit HelpPageWindow(const QString& path, QWidget* parent = nullptr);
    QTextBrowser* page;
};

// Opens a file or an address with the program the PC has for it; when none takes it, a notice
// says where it is, and the answer is false.
bool openWithSystem(const QUrl& url, QWidget* parent);

}  // namespace shell
