/*
 * Builds the window from the tables behind pages(), topBarButtons() and posReportItems(), and
 * sends the clicks on their actions through runAction, which checks rights before it opens a
 * module window. The first showing queues FormShow, which sets a skin, logs in, starts Timer1 and
 * calls FormActivate. openWindow, openModal and btn_HbglClick end in FormActivate too, so its
 * steps must bear being repeated. Settings and the operator live in the shared state_, the
 * database behind dm(). Closing passes through closeEvent, where ending_ tells a decided end from
 * one that still has to be confirmed.
 */
#include "apps/corvane/main_form.h"

#include "apps/corvane/flow_page.h"
#include "apps/corvane/module_windows.h"
#include "apps/corvane/texts.h"
#include "common/operator_log.h"
#include "common/rights.h"
#include "common/run_state.h"
#include "common/settings.h"
#include "db/data_module.h"
#include "db/installation.h"
#include "posting/stock_totals.h"
#include "shell/backup.h"
#include "shell/login.h"
#include "shell/reminders.h"
#include "shell/skins.h"
#include "shell/texts.h"
#include "shell/windows/help_window.h"
#include "shell/windows/login_window.h"
#include "shell/windows/skin_window.h"
#include "ui/error_rule.h"
#include "ui/messages.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

using namespace corvane;

namespace {

QString brand()
{
    return QString::fromUtf16(db::vendorShortBrand);
}

QString version()
{
    return QString::fromUtf16(db::productVersion);
}

constexpr int kMailIntervalMs = 120000;
constexpr int kStartPopupsMs = 200;
constexpr qint64 kHourMs = 3600000;

// The window's background, tiled over the whole window: a soft vertical wash with a faint
// grid, made once when the window is made.
QPixmap backgroundTile()
{
    QPixmap tile(24, 24);
    // The fill is one flat colour. The two points lie half a tile apart both ways, so the tiling
    // shows staggered rows of dots, 12 pixels from row to row.
    tile.fill(QColor(233, 240, 249));
    QPainter p(&tile);
    p.setPen(QColor(219, 229, 243));
    p.drawPoint(0, 0);
    p.drawPoint(12, 12);
    return tile;
}

// The two pictures the style has no good standard for: the stock (stacked boxes) and a
// printer.
QIcon drawnIcon(QStyle::StandardPixmap kind)
{
    QPixmap pm(64, 64);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QPen outline(QColor(28, 62, 110), 2.5);
    p.setPen(outline);
    // Anything but kStockPicture gets the printer, so a caller must pick out the two drawn kinds
    // first, as makeButton does.
    if (kind == kStockPicture) {
        const QColor box(232, 176, 92);
        p.setBrush(box);
        p.drawRect(QRectF(8, 34, 22, 22));
        p.drawRect(QRectF(34, 34, 22, 22));
        p.setBrush(box.lighter(112));
        p.drawRect(QRectF(21, 10, 22, 22));
        p.drawLine(QPointF(19, 34), QPointF(19, 42));
        p.drawLine(QPointF(45, 34), QPointF(45, 42));
        p.drawLine(QPointF(32, 10), QPointF(32, 18));
    } else {
        p.setBrush(Qt::white);
        p.drawRect(QRectF(18, 6, 28, 20));
        p.setBrush(QColor(120, 150, 190));
        p.drawRoundedRect(QRectF(6, 24, 52, 24), 4, 4);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(16, 40, 32, 18));
        p.drawLine(QPointF(21, 47), QPointF(43, 47));
        p.drawLine(QPointF(21, 52), QPointF(37, 52));
    }
    return QIcon(pm);
}

class TiledBackground : public QWidget {
public:
    // The pixmap is held by reference and not copied, so it must stay alive as long as this widget
    // paints. The form passes its own member bg_.
    TiledBackground(const QPixmap& tile, QWidget* parent) : QWidget(parent), tile_(tile) {}

protected:
    // Rows from the top, copies from the left, until the window is covered.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.drawTiledPixmap(rect(), tile_);
    }

private:
    const QPixmap& tile_;
};

// The selectors depend on object names and on the properties pageButton and rightButton, which the
// build functions below set. Renaming one there without changing it here loses the styling without
// any error.
const char kStyle[] = R"(
#RzPanel_Top { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #2f64a6, stop:1 #1c3e6e); }
#RzPanel_Top QLabel { color: white; font-size: 17pt; font-weight: bold; padding-left: 12px; }
#RzPanel_Top QToolButton { color: white; background: transparent; border: none; padding: 3px; }
#RzPanel_Top QToolButton:hover { background: rgba(255, 255, 255, 45); border-radius: 6px; }
#RzPanel_Left { background: rgba(28, 62, 110, 235); }
#RzPanel_Left QToolButton { color: white; background: transparent; border: none; padding: 6px 10px;
                            font-size: 11pt; text-align: left; }
#RzPanel_Left QToolButton:hover { background: rgba(255, 255, 255, 35); }
#RzPanel_Left QToolButton:checked { background: #eef4fb; color: #1c3e6e; font-weight: bold;
                                    border-top-left-radius: 8px; border-bottom-left-radius: 8px; }
QToolButton[pageButton="true"] { background: white; color: #1c3e6e; border: 1px solid #8fb0d8;
                                 border-radius: 8px; padding: 4px; }
QToolButton[pageButton="true"]:hover { background: #e5effb; border-color: #2f64a6; }
QToolButton[rightButton="true"] { background: rgba(255, 255, 255, 200); color: #1c3e6e;
                                  border: 1px solid #a9c2e2; border-radius: 6px; padding: 4px 8px;
                                  text-align: left; }
QToolButton[rightButton="true"]:hover { background: #e5effb; }
QLabel#pageTitle { color: #1c3e6e; font-size: 15pt; font-weight: bold; }
)";

}  // namespace

// Everything here must work without a data module: when dm is null, dm() falls back on
// db::F_DataModule, which is made after this window. Work that needs the database waits for
// FormShow or for the first call of windows().
TF_MainForm::TF_MainForm(common::RunState& state, db::TF_DataModule* dm, QWidget* parent)
    : QMainWindow(parent), state_(state), dm_(dm), bg_(backgroundTile())
{
    setObjectName(QStringLiteral("F_MainForm"));
    setWindowTitle(brand() + QStringLiteral("corvane管理系统 ") + version());
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QString::fromUtf8(kStyle));
    // Maximized from its first showing, the login dialog over it: at its own size it was higher
    // than a screen of 768 rows. Its size when restored leaves room for the window's frame.
    const QSize frameRoom(16, 48);
    // On a screen with 1366 by 728 available, the bound is 1350 by 680, so the restored size
    // becomes 1280 by 680.
    resize(QSize(1280, 800).boundedTo(screen()->availableGeometry().size() - frameRoom));
    setWindowState(windowState() | Qt::WindowMaximized);

    auto* central = new TiledBackground(bg_, this);
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(buildTopBar());
    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(buildLeftBar());
    auto* pageArea = new QVBoxLayout;
    pageArea->setContentsMargins(16, 12, 16, 12);
    for (const Page& page : pages())
        pageArea->addWidget(buildPage(page));
    body->addLayout(pageArea, 1);
    outer->addLayout(body, 1);
    setCentralWidget(central);
    buildStatusBar();
    buildPosMenu();

    // All three timers are made here but left stopped. FormShow starts Timer1, FormActivate starts
    // the other two when the settings ask for them, and setBackupTimer can change the backup timer
    // in between.
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(kStartPopupsMs);
    TimerBackUp = new QTimer(this);
    Timeremail = new QTimer(this);
    Timeremail->setInterval(kMailIntervalMs);
    connect(Timer1, &QTimer::timeout, this, &TF_MainForm::Timer1Timer);
    connect(TimerBackUp, &QTimer::timeout, this, &TF_MainForm::TimerBackUpTimer);
    connect(Timeremail, &QTimer::timeout, this, &TF_MainForm::TimeremailTimer);

    openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    runDialog = [](QDialog& d) { return d.exec(); };
    // dm() is called when the login runs, not when this function is stored, because the data
    // module may not exist yet. A caller may replace any of the three functions after
    // construction.
    login = [this] {
        return shell::runLogin(this, this->dm(), state_, shell::LoginMode::Start, corvane::backOfficeLoginSteps());
    };
    // Must follow the building of the bars and pages, since showPage looks up buttons, panels and
    // charts without testing for null.
    showPage(1);
}

TF_MainForm::~TF_MainForm() = default;

db::TF_DataModule& TF_MainForm::dm() const
{
    // A data module given to the constructor wins over the program's own. The global is
    // dereferenced without a test, so it must exist before anything calls this with dm_ null.
    return dm_ ? *dm_ : *db::F_DataModule;
}

shell::ModuleWindows& TF_MainForm::windows()
{
    // Made at first use and not in the constructor, because it binds to dm(). setMainServices
    // hands over this window as MainWindowServices, the interface that carries setBackupTimer.
    if (!windows_) {
        windows_ = std::make_unique<shell::ModuleWindows>(dm(), state_, corvane::windowClasses());
        windows_->setParent(this);
        windows_->setMainServices(this);
    }
    return *windows_;
}

// ---- building --------------------------------------------------------------------------

QToolButton* TF_MainForm::makeButton(const PageButton& def, QWidget* parent, bool large)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromUtf16(def.name));
    b->setText(QString::fromUtf16(def.text));
    b->setIcon(def.icon == kStockPicture || def.icon == kPrintPicture ? drawnIcon(def.icon)
                                                                      : style()->standardIcon(def.icon));
    b->setIconSize(large ? QSize(32, 32) : QSize(22, 22));
    b->setCursor(Qt::PointingHandCursor);
    b->setFocusPolicy(Qt::TabFocus);
    // The click handler keeps this pointer and not a copy, so the action in the table must outlive
    // the button. The button goes along as the source, which places the menu of the PosReportsMenu
    // action.
    const ModuleAction* action = def.action;
    connect(b, &QToolButton::clicked, this, [this, action, b] { runAction(*action, b); });
    // Names must be unique across the top bar, the left bar and all pages: a second button with
    // the same name would replace the first in the lookup.
    buttons_.insert(b->objectName(), b);
    return b;
}

QWidget* TF_MainForm::buildTopBar()
{
    auto* bar = new QFrame;
    bar->setObjectName(QStringLiteral("RzPanel_Top"));
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(6, 4, 10, 4);
    layout->addWidget(new QLabel(brand() + QStringLiteral(" corvane管理系统"), bar));
    layout->addStretch();
    for (const PageButton& def : topBarButtons()) {
        QToolButton* b = makeButton(def, bar, false);
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setFixedSize(74, 54);
        layout->addWidget(b);
    }
    return bar;
}

QWidget* TF_MainForm::buildLeftBar()
{
    auto* bar = new QFrame;
    bar->setObjectName(QStringLiteral("RzPanel_Left"));
    bar->setFixedWidth(150);
    auto* layout = new QVBoxLayout(bar);
    layout->setContentsMargins(10, 16, 0, 16);
    layout->setSpacing(6);
    for (const Page& page : pages()) {
        auto* b = new QToolButton(bar);
        b->setObjectName(QString::fromUtf16(page.menuButton));
        b->setText(QString::fromUtf16(page.title));
        b->setCheckable(true);
        // Auto-exclusive buttons with the same parent release each other, so showPage only has to
        // check the button of the new page.
        b->setAutoExclusive(true);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setIcon(style()->standardIcon(QStyle::SP_DirIcon));
        b->setIconSize(QSize(20, 20));
        b->setFixedSize(140, 46);
        b->setCursor(Qt::PointingHandCursor);
        const int number = page.number;
        connect(b, &QToolButton::clicked, this, [this, number] { showPage(number); });
        buttons_.insert(b->objectName(), b);
        layout->addWidget(b);
    }
    layout->addStretch();
    return bar;
}

QWidget* TF_MainForm::buildPage(const Page& page)
{
    auto* panel = new QWidget;
    panel->setObjectName(QString::fromUtf16(page.panel));
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* centre = new QVBoxLayout;
    auto* title = new QLabel(QString::fromUtf16(page.title), panel);
    title->setObjectName(QStringLiteral("pageTitle"));
    centre->addWidget(title);
    auto* flow = new FlowPage(page.arrows, panel);
    centre->addWidget(flow, 1);
    layout->addLayout(centre, 1);

    auto* right = new QVBoxLayout;
    right->setSpacing(8);
    right->addSpacing(40);
    std::vector<std::pair<int, QToolButton*>> column;
    for (const PageButton& def : page.buttons) {
        if (def.col == kRightColumn) {
            QToolButton* b = makeButton(def, panel, false);
            // A style sheet is not evaluated again when a dynamic property changes, so the
            // property is set while the button has not been shown yet.
            b->setProperty("rightButton", true);
            b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            b->setFixedSize(132, 40);
            column.emplace_back(def.row, b);
        } else {
            QToolButton* b = makeButton(def, flow, true);
            b->setProperty("pageButton", true);
            b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            flow->addButton(b, def.col, def.row);
        }
    }
    // A vertical layout shows widgets in the order they are added, while the table may list them
    // in any order: rows 2, 0, 1 come out as 0, 1, 2. Gaps between row numbers leave no space, and
    // buttons with equal rows have no fixed order.
    std::sort(column.begin(), column.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : column)
        right->addWidget(entry.second);
    right->addStretch();
    layout->addLayout(right);

    panels_.insert(page.number, panel);
    charts_.insert(page.number, flow);
    // An explicit hide keeps the panel from appearing together with the window; showPage brings up
    // the one that is wanted.
    panel->hide();
    return panel;
}

void TF_MainForm::buildStatusBar()
{
    RzStatusPane_Rj = new QLabel(brand() + QStringLiteral("软件"), this);
    RzStatusPane_Admin = new QLabel(this);
    RzStatusPane_Clock = new QLabel(this);
    RzStatusPane_Btns = new QLabel(QStringLiteral("按F2键锁定屏幕"), this);
    RzStatusPane_Help = new QLabel(this);
    RzStatusPane_Help->setStyleSheet(QStringLiteral("color: navy;"));
    RzStatusPane_Help->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so the mouse release is caught in eventFilter.
    RzStatusPane_Help->installEventFilter(this);
    // Ignored lets the pane shrink below the width of its text, so a long line with the home
    // address cannot force the window wider.
    RzStatusPane_Help->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    for (QLabel* pane : {RzStatusPane_Rj, RzStatusPane_Admin, RzStatusPane_Clock, RzStatusPane_Btns})
        pane->setMinimumWidth(150);
    statusBar()->addWidget(RzStatusPane_Rj);
    statusBar()->addWidget(RzStatusPane_Admin);
    statusBar()->addWidget(RzStatusPane_Clock);
    statusBar()->addWidget(RzStatusPane_Btns);
    statusBar()->addWidget(RzStatusPane_Help, 1);

    auto* clock = new QTimer(this);
    auto tick = [this] {
        // The constructor calls this before the data module may exist, so the PC's time stands in
        // until there is one. From then on the pane follows the data module's clock, and the next
        // tick makes the switch.
        RzStatusPane_Clock->setText(dm_ || db::F_DataModule ? dm().clock().nowText()
                                                           : QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss"));
    };
    connect(clock, &QTimer::timeout, this, tick);
    clock->start(1000);
    tick();
}

void TF_MainForm::buildPosMenu()
{
    PopupMenu_Pos = new QMenu(this);
    PopupMenu_Pos->setObjectName(QStringLiteral("PopupMenu_Pos"));
    for (const MenuItem& item : posReportItems()) {
        const ModuleAction* action = item.action;
        PopupMenu_Pos->addAction(QString::fromUtf16(item.text), this, [this, action] { runAction(*action); });
    }
}

QToolButton* TF_MainForm::button(QStringView name) const
{
    // An unknown name gives null. showPage uses the result untested, so the names in the page
    // tables must match those of the buttons built from them.
    return buttons_.value(name.toString());
}

QWidget* TF_MainForm::panel(int page) const
{
    return panels_.value(page);
}

FlowPage* TF_MainForm::chart(int page) const
{
    return charts_.value(page);
}

// ---- pages and buttons -----------------------------------------------------------------

void TF_MainForm::showPage(int number)
{
    const Page* page = findPage(number);
    if (!page)
        return;
    // Computed afresh at each call, so a changed setting shows as soon as the page is shown again.
    // Only grid buttons are shown or hidden by it; those of the right column stay as they are.
    const PageLayout layout = pageLayout(number, pageSettings(state_));
    for (const PageButton& def : page->buttons)
        if (def.col != kRightColumn)
            button(def.name)->setVisible(layout.visible(QStringView(def.name)));
    charts_.value(number)->setBackground(layout.background);
    // Hide before showing, so the window never has to make room for two pages at once.
    for (auto it = panels_.begin(); it != panels_.end(); ++it)
        if (it.key() != number)
            it.value()->hide();
    panels_.value(number)->show();
    // setChecked does not emit clicked, so this does not call showPage again. It matters when the
    // page changes without a click, as when FormActivate returns to page 1.
    button(page->menuButton)->setChecked(true);
    currentPage_ = number;
}

void TF_MainForm::dispMsg(const QString& text)
{
    ui::notice(QString::fromUtf16(kNoRightOrWarehouse).arg(text), this);
}

bool TF_MainForm::holdsRight(const ModuleAction& action)
{
    // An action without a group is open to everybody. Otherwise one held position is enough, and a
    // 0 ends the list: for 3, 5, 0 the right is asked for 3, then for 5, and then refused.
    if (!action.group)
        return true;
    for (const int position : action.positions) {
        if (position == 0)
            break;
        if (common::hasRight(dm(), state_, QStringView(action.group), position))
            return true;
    }
    return false;
}

void TF_MainForm::runAction(const ModuleAction& action, QToolButton* source)
{
    // Only the Window kind is checked for rights here; the other kinds run for whoever is logged
    // in.
    switch (action.kind) {
    case ActionKind::Window:
        if (!holdsRight(action)) {
            dispMsg(QString::fromUtf16(action.operation));
            return;
        }
        openWindow(action);
        return;
    case ActionKind::PosReportsMenu: {
        const QWidget* anchor = source ? static_cast<QWidget*>(source) : this;
        // The menu opens 35 pixels left of and 78 below the top left corner of the button, or of
        // the whole window when the action came without a button.
        PopupMenu_Pos->popup(anchor->mapToGlobal(QPoint(-35, 78)));
        return;
    }
    case ActionKind::ChangeOperator:
        btn_HbglClick();
        return;
    case ActionKind::Manual:
        showHelpPage(QStringLiteral("readme2.htm"));
        return;
    case ActionKind::Exit:
        // close() leads to closeEvent, so this way out asks the exit question too.
        close();
        return;
    }
}

// FormActivate relies on open() returning only after the window has closed, so that it reads the
// settings as the window left them. It also shows page 1, so an operator who came from page 3 does
// not return there.
void TF_MainForm::openWindow(const ModuleAction& action)
{
    shell::ModuleWindows::Options options;
    if (action.caption)
        options.caption = QString::fromUtf16(action.caption);
    windows().open(QStringView(action.windowClass), options);
    FormActivate();
}

// No right is asked for here. The start-up pop-ups and the F2 key use this way, where no table
// action stands behind the window.
void TF_MainForm::openModal(const QString& windowClass)
{
    windows().open(windowClass);
    FormActivate();
}

// ---- the session -----------------------------------------------------------------------

void TF_MainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // A window gets a show event each time it is shown again after being hidden; the flag keeps
    // the login to the first one.
    if (!shown_) {
        shown_ = true;
        // After the window is on screen, so the login dialog opens over it.
        QTimer::singleShot(0, this, &TF_MainForm::FormShow);
    }
}

void TF_MainForm::FormShow()
{
    setWindowTitle(brand() + QStringLiteral("corvane管理系统 ") + version());
    RzStatusPane_Rj->setText(brand() + QStringLiteral("软件"));
    // The skin chooser lives from the first showing to the end of the run; before anybody has
    // logged in, the skin of the first operator row.
    windows().ensure(u"TF_Skin");
    try {
        shell::ChangeSkin(dm(), shell::firstSkinName(dm()));
    } catch (const std::exception& e) {
        // A true answer ends the program with code 1. On false the start goes on to the login,
        // even though the skin was not set.
        if (ui::ApplicationEvents1Exception(e)) {
            endProgram(1);
            return;
        }
    }
    // An empty login function counts as success and goes straight on. Code 0 marks a refused or
    // cancelled login as an ordinary end, unlike the failure above.
    if (login && !login()) {
        endProgram(0);
        return;
    }
    setOperatorPanes();
    Timer1->start(kStartPopupsMs);
    FormActivate();
}

void TF_MainForm::setOperatorPanes()
{
    // Reads what the login left in state_, so it must run after each login. The account set's name
    // replaces the brand text in the first pane.
    RzStatusPane_Admin->setText(QStringLiteral("操作员：") + state_.curOperatorName);
    RzStatusPane_Rj->setText(QStringLiteral("当前帐套:") + state_.curAccountSetName);
}

void TF_MainForm::FormActivate()
{
    db::TF_DataModule& d = dm();
    // The settings first: the page shown next is laid out by them.
    common::loadSystemSettings(d, state_);
    showPage(1);
    RzStatusPane_Help->setText(QStringLiteral("按F1键查看帮助文档  ") + d.installation().vendorHomeUrl
                               + QStringLiteral("  专业的医疗器械进销存管理软件"));
    // Takes the month from the data module's clock: 15 March 2024 gives "2024-03".
    posting::refreshMonthStockTotals(d, d.clock().today().toString(u"yyyy-MM"));
    const QString shortName = d.getSqlValue(QStringLiteral("select c_jc from jxc_company"));
    setWindowTitle(brand() + QStringLiteral("corvane管理系统 [") + shortName + QStringLiteral("] ") + version());
    if (state_.autoBackupEnabled) {
        // An interval of 0 hours would fire without pause: no automatic backup then.
        const qint64 ms = std::min<qint64>(qint64(state_.backupIntervalHours) * kHourMs, INT_MAX);
        // A timer already running at the same interval is left alone. Starting it again would
        // begin the count anew after each closed window, and a busy operator might not reach a
        // backup at all. Two hours give 7200000 ms; from 597 hours on, the value is capped at
        // INT_MAX.
        if (ms <= 0)
            TimerBackUp->stop();
        else if (!TimerBackUp->isActive() || TimerBackUp->interval() != ms)
            TimerBackUp->start(int(ms));
    }
    // The test for a running timer keeps window after window from pushing the mail back. Once
    // TimeremailTimer has set mailTried_, nothing starts it again until btn_HbglClick clears the
    // flag.
    if (state_.mailDueToday && !mailTried_ && !Timeremail->isActive())
        Timeremail->start(kMailIntervalMs);
    showMaximized();
    // Products without a supplier get the built-in one.
    d.execSql(QStringLiteral("update jxc_goods set ghs_sn='100001' where ghs_sn='' or ghs_sn is null"));
}

void TF_MainForm::setBackupTimer(bool enabled, int hours)
{
    // Unlike FormActivate, this starts the timer even when it is running, so the count begins
    // again from now. Zero or negative hours stop it, as does enabled being false.
    if (enabled && hours > 0)
        TimerBackUp->start(int(std::min<qint64>(qint64(hours) * kHourMs, INT_MAX)));
    else
        TimerBackUp->stop();
}

void TF_MainForm::Timer1Timer()
{
    Timer1->stop();
    db::TF_DataModule& d = dm();
    // The queries select the flag itself, so an empty string means that no row matched. The two
    // flags read opposite ways: t_mryt opens its window at '1', t_sjtx at '0'.
    if (!d.getSqlValue(QStringLiteral("select t_mryt from jxc_txdisp where t_mryt='1'")).isEmpty())
        openModal(QStringLiteral("TF_Mryt"));
    const QString startFlag = d.getSqlValue(QStringLiteral("select t_sjtx from jxc_txdisp where t_sjtx='0'"));
    if (!startFlag.isEmpty())
        openModal(QStringLiteral("TF_Sjtx"));
    // Due reminders bring the window up when it does not come up anyway; only then do they
    // count as reminded.
    else if (shell::takeDueReminders(d, state_.curOperatorName, d.clock().today()))
        openModal(QStringLiteral("TF_Sjtx"));
}

void TF_MainForm::backupDatabase()
{
    const shell::BackupRun run = shell::backupDatabase(dm(), state_.curAccountSetName);
    // The automatic backup says nothing when it works; a backup that failed must not pass
    // unnoticed, or the operator trusts copies that do not exist.
    if (run.outcome == shell::BackupOutcome::Failed)
        ui::notice(QString::fromUtf16(shell::kBackupFailed) + run.error, this);
}

void TF_MainForm::TimerBackUpTimer()
{
    backupDatabase();
}

void TF_MainForm::TimeremailTimer()
{
    Timeremail->stop();
    // Set before the attempt, so a failed sending counts as the one try and does not repeat every
    // two minutes.
    mailTried_ = true;
    QDialog& sender = windows().ensure(u"TF_SendMail");
    // The registry hands out a plain QDialog. If the class behind it is not a DailyMailSender, the
    // cast gives null and nothing is sent.
    auto* mail = dynamic_cast<shell::DailyMailSender*>(&sender);
    try {
        if (mail)
            mail->sendmail();
    } catch (...) {
        // The window is released on both ways out. The exception is passed on, so that the error
        // is not lost here.
        windows().release(u"TF_SendMail");
        throw;
    }
    windows().release(u"TF_SendMail");
}

void TF_MainForm::btn_HbglClick()
{
    // The registry's login is made for a change of operator (LoginMode::ChangeOperator).
    windows().open(u"TF_Login");
    // The login has written the operator to state_ by now. Clearing mailTried_ next gives the new
    // session its own try at the daily mail, which FormActivate may then start.
    setOperatorPanes();
    mailTried_ = false;
    common::loadSystemSettings(dm(), state_);
    FormActivate();
}

void TF_MainForm::RzStatusPane_HelpClick()
{
    const QString home = dm().installation().vendorHomeUrl;
    if (!openUrl(QUrl(home)))
        ui::notice(QString::fromUtf16(shell::kNoProgramToOpen) + home, this);
}

void TF_MainForm::showHelpPage(const QString& file)
{
    // The folder and the file name are joined without a separator, so programFolder() has to end
    // in one.
    const QString path = dm().programFolder() + file;
    if (!QFileInfo::exists(path)) {
        ui::notice(QString::fromUtf16(shell::kFileNotFound) + path, this);
        return;
    }
    if (openUrl(QUrl::fromLocalFile(path)))
        return;
    // Reached only when the PC has no program that takes the file. The window lives on the stack,
    // so runDialog must not return before the dialog is done with.
    shell::HelpPageWindow page(path, this);
    runDialog(page);
}

bool TF_MainForm::FormClose()
{
    // A refusal returns before anything is logged or backed up, so the session goes on untouched.
    if (!ui::confirm(QString::fromUtf16(kExitQuestion), this))
        return false;
    try {
        common::writeLog(dm(), state_, QStringLiteral("退出系统"));
    } catch (const std::exception&) {
        // Leaving must not fail for want of a log row.
    }
    // Runs after the confirmation and before the window closes, so a failed backup can still show
    // its notice over it. The failure does not stop the exit.
    if (state_.backupOnExit)
        backupDatabase();
    return true;
}

void TF_MainForm::endProgram(int code)
{
    // Set before close(), so closeEvent accepts at once, without question, log entry or backup. It
    // also skips the exit(0) there, which leaves the code given here as the program's result.
    ending_ = true;
    close();
    QCoreApplication::exit(code);
}

void TF_MainForm::closeEvent(QCloseEvent* event)
{
    if (ending_) {
        event->accept();
        return;
    }
    if (!FormClose()) {
        event->ignore();
        return;
    }
    // Any later close event is then accepted without asking a second time or making a second
    // backup.
    ending_ = true;
    event->accept();
    QCoreApplication::exit(0);
}

void TF_MainForm::FormKeyDown(int key)
{
    switch (key) {
    case Qt::Key_F2:
        openModal(QStringLiteral("TF_Xtsd"));
        break;
    case Qt::Key_F1:
        showHelpPage(QStringLiteral("readme.htm"));
        break;
    case Qt::Key_Escape:
        // Esc does not leave at once: close() brings up the exit question through closeEvent.
        close();
        break;
    default:
        break;
    }
}

void TF_MainForm::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Only these three keys are taken; the rest go to the base class, so that Qt's normal handling
    // still works.
    if (key == Qt::Key_F1 || key == Qt::Key_F2 || key == Qt::Key_Escape) {
        FormKeyDown(key);
        return;
    }
    QMainWindow::keyPressEvent(event);
}

bool TF_MainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == RzStatusPane_Help && event->type() == QEvent::MouseButtonRelease) {
        RzStatusPane_HelpClick();
        // True ends the handling here, so the label does not see the release as well.
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}
