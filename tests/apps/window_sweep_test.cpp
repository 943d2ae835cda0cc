// The window sweep: every window opens on a database with something in it as the user meets it,
// without a message, inside the screen it is made for, and Esc closes it.
//
// The back office's windows are those of its table of module windows (a window joins the sweep
// by being in the table); each is opened twice, the second time after every other window was
// used, and every page of its tabs is visited; its main window is seen under the login dialog
// and after the login. The till's are its main window, without and with a member on the sale,
// every item of its settings menu and the windows its keys open.

#include "apps/corvane/main_form.h"
#include "apps/corvane/module_windows.h"
#include "apps/tillora/till_windows.h"
#include "pos/windows/member_dialog.h"
#include "pos/windows/supervisor_dialog.h"
#include "report/windows/designer_window.h"
#include "tests/apps/sweep_books.h"
#include "ui/messages.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <set>

namespace {

// The lock screen opens only to the password.
const std::set<QString> kStayOnEsc = {QStringLiteral("TF_Xtsd")};

QScreen* screenNamed(const char* name)
{
    for (QScreen* s : QGuiApplication::screens())
        if (s->name() == QLatin1String(name))
            return s;
    return QGuiApplication::primaryScreen();
}

std::string shownText(const ui::ScriptedMessages& m)
{
    QStringList texts;
    for (const ui::Message& shown : m.shown)
        texts << shown.title + u' ' + shown.text;
    return texts.join(QStringLiteral(" | ")).toStdString();
}

void saveShot(QWidget& w, const QString& name)
{
    const QString dir = QStringLiteral(CORVANE_SCREENSHOT_DIR "/sweep");
    QDir().mkpath(dir);
    w.grab().save(dir + u'/' + name + QStringLiteral(".png"));
}

// What the window shows in sight is not cut: the current text of a combo, a label on one line,
// the caption and first rows of a grid's column (up to the width a column widens to).
void expectTextsWhole(QWidget& w)
{
    for (QComboBox* c : w.findChildren<QComboBox*>()) {
        if (!c->isVisible() || c->currentText().isEmpty())
            continue;
        QStyleOptionComboBox option;
        option.initFrom(c);
        option.editable = c->isEditable();
        option.currentText = c->currentText();
        const QRect field = c->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, c);
        EXPECT_GE(field.width(), c->fontMetrics().horizontalAdvance(c->currentText()))
            << "combo " << c->objectName().toStdString() << " cuts " << c->currentText().toStdString();
    }
    for (QLabel* l : w.findChildren<QLabel*>()) {
        if (!l->isVisible() || l->wordWrap() || l->text().isEmpty() || !l->pixmap().isNull())
            continue;
        EXPECT_GE(l->width(), l->sizeHint().width() - 2) << "label cuts " << l->text().toStdString();
    }
    constexpr int kWidestColumn = 320;
    for (QTableView* v : w.findChildren<QTableView*>()) {
        if (!v->isVisible() || !v->model())
            continue;
        const QFontMetrics fm(v->font());
        for (int col = 0; col < v->model()->columnCount(); ++col) {
            if (v->isColumnHidden(col))
                continue;
            QString widest = v->model()->headerData(col, Qt::Horizontal).toString();
            for (int r = 0; r < std::min(20, v->model()->rowCount()); ++r) {
                const QString text = v->model()->index(r, col).data().toString();
                if (fm.horizontalAdvance(text) > fm.horizontalAdvance(widest))
                    widest = text;
            }
            EXPECT_GE(v->columnWidth(col), std::min(fm.horizontalAdvance(widest) + 2, kWidestColumn))
                << "column " << v->model()->headerData(col, Qt::Horizontal).toString().toStdString() << " cuts "
                << widest.toStdString();
        }
    }
}

// The window as the user meets it: inside the screen, no message, every page of its tabs
// without one, and Esc closes it (unless it is one that must stay).
void checkWindow(QWidget& w, QScreen* screen, ui::ScriptedMessages& messages, const QString& name,
                 const QString& className = {})
{
    SCOPED_TRACE(name.toStdString() + " " + w.windowTitle().toStdString());
    w.setScreen(screen);
    w.show();
    QApplication::processEvents();
    const QRect frame = w.frameGeometry();
    const QRect room = screen->availableGeometry();
    EXPECT_LE(frame.width(), room.width()) << "wider than the screen";
    EXPECT_LE(frame.height(), room.height()) << "higher than the screen";
    EXPECT_TRUE(messages.shown.empty()) << shownText(messages);
    for (const QButtonGroup* group : w.findChildren<QButtonGroup*>()) {
        const QList<QAbstractButton*> buttons = group->buttons();
        if (group->exclusive() && !buttons.empty() && qobject_cast<QRadioButton*>(buttons.front())) {
            EXPECT_NE(group->checkedButton(), nullptr) << "no choice of " << buttons.front()->text().toStdString();
        }
    }
    saveShot(w, name);
    expectTextsWhole(w);
    for (QTabWidget* tabs : w.findChildren<QTabWidget*>()) {
        for (int i = 1; i <= tabs->count(); ++i) {
            const int page = i % tabs->count();
            messages.shown.clear();
            tabs->setCurrentIndex(page);
            QApplication::processEvents();
            expectTextsWhole(*tabs->widget(page));
            EXPECT_TRUE(messages.shown.empty()) << "page " << tabs->tabText(page).toStdString() << ": "
                                                << shownText(messages);
        }
    }
    messages.shown.clear();
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus && w.isAncestorOf(focus) ? focus : &w, Qt::Key_Escape);
    QApplication::processEvents();
    if (kStayOnEsc.count(className)) {
        EXPECT_TRUE(w.isVisible()) << "Esc closed it";
        w.hide();
    } else {
        EXPECT_FALSE(w.isVisible()) << "Esc left it open";
        EXPECT_TRUE(messages.shown.empty()) << "Esc: " << shownText(messages);
    }
}

TEST(WindowSweep, EveryModuleWindowOfTheBackOffice)
{
    sweep::SweepBooks books;
    ui::ScriptedMessages messages;
    shell::ModuleWindows windows(books.dm(), books.state, corvane::windowClasses());
    QScreen* office = screenNamed("office");
    windows.setModalRunner([&](QDialog& w) {
        checkWindow(w, office, messages, w.objectName(), w.objectName());
        return int(QDialog::Rejected);
    });
    for (const char* pass : {"first", "again"}) {
        for (const shell::WindowClass& c : corvane::windowClasses()) {
            if (!c.create)
                continue;   // a placeholder
            const QString name = QString::fromUtf16(c.name);
            SCOPED_TRACE(std::string(pass) + " " + name.toStdString());
            messages.shown.clear();
            try {
                windows.open(name);
            } catch (const std::exception& e) {
                ADD_FAILURE() << "threw " << e.what();
            }
        }
    }
}

TEST(WindowSweep, TheBackOfficeMainWindowUnderTheLoginAndAfterIt)
{
    sweep::SweepBooks books;
    const QString skins = books.t.folder() + QStringLiteral("skinfiles/");
    QDir().mkpath(skins);
    const QDir source(QStringLiteral(CORVANE_SKIN_DIR));
    for (const QString& file : source.entryList({QStringLiteral("*.skinres")}, QDir::Files))
        QFile::copy(source.filePath(file), skins + file);
    ui::ScriptedMessages messages;
    QScreen* office = screenNamed("office");
    TF_MainForm form(books.state, &books.dm());
    form.setScreen(office);
    form.windows().setModalRunner([](QDialog&) { return int(QDialog::Rejected); });
    bool asked = false;
    form.login = [&] {
        asked = true;
        EXPECT_TRUE(office->availableGeometry().contains(form.frameGeometry())) << "under the login dialog";
        books.state.curOperatorName = QStringLiteral("admin");
        books.state.curRoleCode = QStringLiteral("100001");
        return true;
    };
    form.show();
    QApplication::processEvents();
    ASSERT_TRUE(asked);
    form.Timer1->stop();
    EXPECT_TRUE(office->availableGeometry().contains(form.frameGeometry())) << "after the login";
    EXPECT_TRUE(messages.shown.empty()) << shownText(messages);
    saveShot(form, QStringLiteral("F_MainForm"));
}

// The till on the sweep's books, with its windows answered by the sweep.
struct Till {
    sweep::SweepBooks books;
    ui::ScriptedMessages messages;
    pos::TF_PosMainForm w{books.dm(), books.state, tillora::tillWindows()};
    QScreen* screen = screenNamed("till");
    QStringList opened;             // the class names of the windows the till showed
    bool authorise = false;         // the supervisor dialog authorises instead of being checked
    QString memberCard;             // the member dialog takes this card instead of being checked

    Till()
    {
        w.endProgram = [] {};
        w.setScreen(screen);
        w.move(screen->geometry().topLeft());
        w.runModal = [this](QDialog& d) {
            opened << QString::fromLatin1(d.metaObject()->className());
            if (auto* login = qobject_cast<pos::TF_Posxs_Login*>(&d); login && authorise) {
                login->show();
                login->comAdmin->setCurrentText(QStringLiteral("王柜长"));
                login->tpwd->setText(sweep::kSupervisorPassword);
                login->btnOKClick();
                login->hide();
                return login->result();
            }
            if (auto* member = qobject_cast<pos::TF_Posxs_SeleHy*>(&d); member && !memberCard.isEmpty()) {
                member->show();
                QTest::keyClicks(member->tbh, memberCard);
                QTest::keyClick(member->tbh, Qt::Key_F5);
                member->hide();
                return member->result();
            }
            const QString className = QString::fromLatin1(d.metaObject()->className()).section(QStringLiteral("::"), -1);
            checkWindow(d, screen, messages, className, className);
            return int(QDialog::Rejected);
        };
        w.startUp();
    }

    void scan(const QString& key)
    {
        QTest::keyClicks(w.tbh, key);
        QTest::keyClick(w.tbh, Qt::Key_Return);
    }
    void press(Qt::Key key) { QTest::keyClick(w.tbh, key); }

    void checkMainWindow(const QString& shot)
    {
        QApplication::processEvents();
        const QRect frame = w.frameGeometry();
        EXPECT_LE(frame.width(), screen->availableGeometry().width()) << shot.toStdString();
        EXPECT_LE(frame.height(), screen->availableGeometry().height()) << shot.toStdString();
        expectTextsWhole(w);
        saveShot(w, shot);
    }

    // Every item of the settings menu but the one that closes the till.
    void everyMenuItem()
    {
        for (QAction* item : w.PopupMenu_Set->actions()) {
            if (item->isSeparator() || item->text() == QStringLiteral("退出(&Z)"))
                continue;
            SCOPED_TRACE(item->text().toStdString());
            messages.shown.clear();
            opened.clear();
            authorise = true;
            item->trigger();
            authorise = false;
            // Without a member the top-up has nobody to top up, and says so.
            if (!w.session().member.present() && item->text() == QStringLiteral("会员充值(&U)"))
                EXPECT_TRUE(opened.isEmpty());
            else
                EXPECT_FALSE(opened.isEmpty()) << "opened nothing: " << shownText(messages);
        }
    }

    // The windows the keys open: the supervisor before a price change, the member, the payment,
    // the held sales and the lock screen.
    void everyKeyWindow()
    {
        scan(sweep::kSyringeBarcode);
        for (const Qt::Key key : {Qt::Key_F7, Qt::Key_F2, Qt::Key_F5}) {
            SCOPED_TRACE(QKeySequence(key).toString().toStdString());
            opened.clear();
            messages.shown.clear();
            press(key);
            EXPECT_EQ(opened.size(), 1) << shownText(messages);
        }
        messages.answers = {ui::Button::Yes};
        press(Qt::Key_PageDown);   // the held sales are resumed on an empty sale
        for (const Qt::Key key : {Qt::Key_F9, Qt::Key_F10}) {
            SCOPED_TRACE(QKeySequence(key).toString().toStdString());
            opened.clear();
            messages.shown.clear();
            press(key);
            EXPECT_EQ(opened.size(), 1) << shownText(messages);
        }
    }
};

TEST(WindowSweep, TheTillWithoutAMember)
{
    Till t;
    t.checkMainWindow(QStringLiteral("till"));
    t.everyMenuItem();
    t.everyKeyWindow();
    t.checkMainWindow(QStringLiteral("till_after"));
}

TEST(WindowSweep, TheTillWithAMemberOnTheSale)
{
    Till t;
    t.memberCard = sweep::kMemberCard;
    t.press(Qt::Key_F2);
    ASSERT_TRUE(t.w.session().member.present());
    t.checkMainWindow(QStringLiteral("till_member"));
    t.scan(sweep::kSyringeBarcode);
    t.checkMainWindow(QStringLiteral("till_member_selling"));
    t.messages.answers = {ui::Button::Yes};
    t.press(Qt::Key_PageDown);
    ASSERT_TRUE(t.w.session().member.present());
    t.everyMenuItem();
    t.memberCard.clear();
    t.everyKeyWindow();
}

}  // namespace

// The designer that "报表设计" opens keeps to its height on the office screen, leaving room for
// a title bar and a task bar: its boxes on the right scroll rather than stretch the window,
// and the last of them can be brought into sight.
TEST(WindowSweep, TheTemplateDesignerKeepsToItsHeight)
{
    QTemporaryDir folder;
    report::DesignerWindow d;
    ASSERT_TRUE(d.openFile(folder.path() + QStringLiteral("/txm.fr3")));   // a new, empty report
    d.setScreen(screenNamed("office"));
    d.show();
    QApplication::processEvents();
    EXPECT_LE(d.height(), 700);
    QWidget* last = d.tmargins[3];
    auto* panel = d.findChild<QScrollArea*>(QStringLiteral("panelScroll"));
    ASSERT_NE(panel, nullptr);
    panel->ensureWidgetVisible(last);
    EXPECT_TRUE(d.rect().contains(QRect(last->mapTo(&d, QPoint(0, 0)), last->size())));
    expectTextsWhole(d);
    d.done(QDialog::Rejected);
}
