/*
 * Shows the local manual readme.htm in a tabbed window, with buttons for support, tip, about and
 * reminders. Each showing runs FormActivate, which applies the current font size and loads the
 * manual afresh. The file also has a viewer for a single help page and openWithSystem, which other
 * windows use to hand a file or address to the desktop.
 */
#include "shell/windows/help_window.h"

#include "shell/windows/about_window.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "shell/texts.h"
#include "ui/dialog_parts.h"
#include "ui/form_font.h"
#include "ui/messages.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace shell {

// The data module is only read here for the folder and the home address. The run state is kept by
// reference and must outlive the window, as its font size is read at each showing.
TF_Rjbz::TF_Rjbz(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent)
    : QDialog(parent),
      btnSupport(new QPushButton(QStringLiteral("技术支持"), this)),
      btnTip(new QPushButton(QStringLiteral("每日一贴"), this)),
      btnAbout(new QPushButton(QStringLiteral("关于软件"), this)),
      btnRemind(new QPushButton(QStringLiteral("事件提醒"), this)),
      btnExit(new QPushButton(QStringLiteral("退出"), this)),
      pages(new QTabWidget(this)),
      Web1(new QTextBrowser(this)),
      Web2(new QTextBrowser(this)),
      state_(state),
      programFolder_(dm.programFolder()),
      homeUrl_(dm.installation().vendorHomeUrl)
{
    setWindowTitle(QStringLiteral("软件帮助"));
    auto* bar = new QHBoxLayout;
    for (QPushButton* b : {btnSupport, btnTip, btnAbout, btnRemind, btnExit}) {
        b->setFlat(true);
        b->setAutoDefault(false);
        bar->addWidget(b);
    }
    bar->addStretch();
    // Links to outside addresses go to the system's browser instead of being loaded into the text
    // view.
    Web1->setOpenExternalLinks(true);
    Web2->setOpenExternalLinks(true);
    pages->addTab(Web1, QStringLiteral("在线帮助"));
    pages->addTab(Web2, QStringLiteral("软件帮助"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(pages, 1);
    resize(820, 600);

    connect(btnSupport, &QPushButton::clicked, this, &TF_Rjbz::btnSupportClick);
    connect(btnTip, &QPushButton::clicked, this, [this] {
        // The callback is optional: while it is not set, the button does nothing. The reminder
        // button below works the same way.
        if (showTipOfTheDay)
            showTipOfTheDay(this);
    });
    connect(btnAbout, &QPushButton::clicked, this, &TF_Rjbz::btnAboutClick);
    connect(btnRemind, &QPushButton::clicked, this, [this] {
        if (showReminders)
            showReminders(this);
    });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Rjbz::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TF_Rjbz::FormActivate()
{
    ui::applyFormFontSize(this, state_.formFontSize);
    pages->setCurrentIndex(0);
    // Hides the second tab, so the manual in Web1 is the one page on offer.
    pages->setTabVisible(1, false);
    // The folder must end in a separator, because the file name is appended directly.
    const QString manual = programFolder_ + QStringLiteral("readme.htm");
    if (QFileInfo::exists(manual))
        Web1->setSource(QUrl::fromLocalFile(manual));
    else
        Web1->clear();   // the manual does not ship with this installation
}

void TF_Rjbz::btnSupportClick()
{
    openWithSystem(QUrl(homeUrl_), this);
}

void TF_Rjbz::btnAboutClick()
{
    // The dialog lives on the stack, and exec() keeps this method waiting until it is closed.
    TF_About about(homeUrl_, this);
    about.exec();
}

HelpPageWindow::HelpPageWindow(const QString& path, QWidget* parent) : QDialog(parent), page(new QTextBrowser(this))
{
    setWindowTitle(QStringLiteral("帮助文档"));
    page->setOpenExternalLinks(true);
    // The path is turned into a file URL, so it is read as a local file and not as a relative
    // link.
    page->setSource(QUrl::fromLocalFile(path));
    QPushButton* exit = ui::namedButton(this, "btnExit", QStringLiteral("退出(Esc)"));
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(page, 1);
    layout->addLayout(ui::dialogButtonRow({exit}));
    resize(820, 600);
}

bool openWithSystem(const QUrl& url, QWidget* parent)
{
    // True means that the desktop took the request; the program it starts may still fail on its
    // own.
    if (QDesktopServices::openUrl(url))
        return true;
    // The notice names what could not be opened, as a plain path for a local file and as the full
    // URL otherwise.
    ui::notice(QString::fromUtf16(kNoProgramToOpen) + (url.isLocalFile() ? url.toLocalFile() : url.toString()), parent);
    return false;
}

}  // namespace shell
