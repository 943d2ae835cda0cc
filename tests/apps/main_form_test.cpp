/*
 * Drives the main window through its real buttons, keys and timer handlers and checks what opens,
 * what is refused and what changes in the database. Windows never block: hooks set on the form
 * record each showing and return at once, and a test's onShow callback stands in for the user
 * while a window is open. A typical path is to change rows or the run state, click, then compare
 * the recorded windows and messages with the expected ones. Settings written to the database reach
 * the form at the next activation or explicit load, so that step has to come before the check.
 * Expected dates rest on a fixed day, 2022-08-28.
 */
#include "apps/corvane/flow_page.h"
#include "apps/corvane/main_form.h"
#include "common/run_state.h"
#include "common/settings.h"
#include "shell/backup.h"
#include "shell/windows/help_window.h"
#include "shell/windows/settings_window.h"
#include "shell/windows/tip_window.h"
#include "shell/windows/today_reminders_window.h"
#include "tests/members/fake_peer.h"
#include "tests/support/test_db.h"
#include "ui/messages.h"

#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTextBrowser>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <gtest/gtest.h>

using testing_support::TestDatabase;

namespace {

// One recorded showing. Module windows are recorded by object name, such as TF_Cgjh, but dialogs
// run through runDialog by their meta-object class name, which carries the namespace, as in
// shell::HelpPageWindow.
struct Opened {
    QString windowClass;
    QString caption;
};

// The skins ship beside the program; the first showing applies one.
void installSkins(const TestDatabase& t)
{
    // The name is appended without a separator, so folder() has to end in a slash; the help page
    // paths further down rely on the same.
    const QString target = t.folder() + QStringLiteral("skinfiles/");
    // QFile::copy does not create missing folders, so the target must exist before the loop.
    // mkpath also succeeds when the folder is already there.
    QDir().mkpath(target);
    const QDir source(QStringLiteral(CORVANE_SKIN_DIR));
    for (const QString& file : source.entryList({QStringLiteral("*.skinres")}, QDir::Files))
        QFile::copy(source.filePath(file), target + file);
}

// %1 takes the company's short name from jxc_company, so a test can change c_jc and check that the
// title follows.
const QString kTitle = QStringLiteral("tessarocorvane管理系统 [%1] 2022V2");
// A rights text holds one character per right, counted from 1, and '1' grants it. Sixty zeros
// therefore refuse every position a test asks about.
const QString kNone = QString(60, u'0');

// Each test gets a new database, run state and form, already logged in as the built-in role and
// past the first activation. Tests that need a failed login or an untouched start cannot use this
// fixture, because its constructor has already shown the form.
class MainFormTest : public ::testing::Test {
protected:
    // The order matters: skins, operator and hooks must be in place before show(), because the
    // first showing applies a skin, calls login and activates. The hooks use members declared
    // after form, which works because a constructor body runs once all members exist.
    MainFormTest() : form(state, &t.dm())
    {
        installSkins(t);
        logIn(QStringLiteral("100001"), QStringLiteral("admin"), QStringLiteral("100001"));
        // The showing is recorded before onShow runs, so the callback already finds itself in
        // opened. The window is not made visible here; a callback that needs it visible calls
        // show() itself. Accepted is returned whatever the callback did.
        form.windows().setModalRunner([this](QDialog& w) {
            opened.push_back({w.objectName(), w.windowTitle()});
            // Calling an empty std::function throws, and tests that do not care about the open
            // window leave onShow unset.
            if (onShow)
                onShow(w);
            return int(QDialog::Accepted);
        });
        form.openUrl = [this](const QUrl& url) {
            urls.push_back(url);
            return systemOpens;
        };
        // The help text is copied while the dialog is still alive, since a test can look at it
        // only after the call has returned. toPlainText drops the markup, leaving just the words
        // of the page.
        form.runDialog = [this](QDialog& d) {
            opened.push_back({QString::fromLatin1(d.metaObject()->className()), d.windowTitle()});
            if (auto* help = qobject_cast<shell::HelpPageWindow*>(&d))
                helpShown = help->page->toPlainText();
            return int(QDialog::Rejected);
        };
        form.login = [this] {   // what a successful login leaves behind
            // Only the settings are loaded, because logIn has already put the operator and role
            // into state.
            common::loadSystemSettings(t.dm(), state);
            return true;
        };
        // The first showing: the login, then the activation.
        form.show();
        // Lets the events queued by the showing run, so that login and activation are over before
        // the test body starts.
        QApplication::processEvents();
        // The activation leaves this 200 ms timer running for the start-up pop-ups. Left on, it
        // could open windows in the middle of a test that processes events; tests of the pop-ups
        // call Timer1Timer themselves.
        form.Timer1->stop();
        // Windows shown during start-up must not count in tests that compare opened.size() with an
        // exact number.
        opened.clear();
    }

    // Changes the run state alone. The form is not told, so text such as the operator in the
    // status bar stays as it was until the form refreshes it.
    void logIn(const QString& code, const QString& name, const QString& role)
    {
        state.curOperatorCode = code;
        state.curOperatorName = name;
        state.curRoleCode = role;
    }

    // A role of its own with one group text set and every other right refused.
    void useRole(const QString& group, const QString& text)
    {
        // The table tests call this once per row, so the former role 200001 has to go first or a
        // second row with the same code would be inserted.
        t.dm().execSql(QStringLiteral("delete from jxc_role where r_sn='200001'"));
        t.dm().execSql(QStringLiteral("insert into jxc_role (r_sn,r_name,cggl,xsgl,kcgl,wlzk,tjgl,rcgl,whgl,qtcz)"
                                      " values ('200001','测试',?,?,?,?,?,?,?,?)"),
                       {kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone});
        // A column name cannot be a bound parameter, so the group is put into the SQL text and
        // only its value is bound. An empty group leaves all eight columns at kNone.
        if (!group.isEmpty())
            t.dm().execSql(QStringLiteral("update jxc_role set %1=? where r_sn='200001'").arg(group), {text});
        logIn(QStringLiteral("200001"), QStringLiteral("tester"), QStringLiteral("200001"));
    }

    // Writes the column in the database and nothing else. The form goes on with the old value
    // until FormActivate or loadSystemSettings reads it again.
    void setting(const char* column, const QString& value)
    {
        t.dm().execSql(QStringLiteral("update jxc_xtcs set %1=?").arg(QString::fromUtf8(column)), {value});
    }

    void click(const char* name)
    {
        // click() works on a hidden button too, so tests can press buttons of pages that are not
        // in front. The ASSERT leaves this helper alone, not the calling test, which then fails on
        // its later checks as well.
        QToolButton* b = form.button(QString::fromUtf8(name));
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }

    QString scalar(const QString& sql) { return t.dm().getSqlValue(sql); }

    // Declaration order is construction order: form is built from state and the database, so both
    // must stand before it, and they outlive it at destruction.
    TestDatabase t{TestDatabase::Tables::All};
    common::RunState state;
    ui::ScriptedMessages messages;
    TF_MainForm form;
    std::vector<Opened> opened;
    std::vector<QUrl> urls;
    bool systemOpens = true;   // the PC has a program for web pages
    QString helpShown;
    // Runs in the middle of a modal showing, after it is recorded and before the form carries on.
    // Tests use it to read the state while a window is open or to do what the user would do there.
    std::function<void(QDialog&)> onShow;
};

// Walks from a role's rights text to the window or refusal a button gives. For goods receipt, a
// '1' at position 6 or at position 10 is enough, while 0111101110, which sets all but positions 1,
// 6 and 10, is refused. The last qtcz row has nine characters where right 10 is asked, so a text
// that is too short counts as a refusal.
TEST_F(MainFormTest, RightsDecideWhichButtonsOpen)
{
    const struct {
        const char* button;
        const char* group;
        const char* text;
        const char16_t* opens;     // nullptr: refused
        // Some buttons share a window class, TF_Kccx for instance, and differ just in the caption,
        // so the class alone would not prove that the right view opened. In refused rows the text
        // carries its own exclamation mark because it is pasted into the message.
        const char16_t* caption;   // the caption shown, or the refusal's text
    } cases[] = {
        {"btn_Menu1_Btn1", "cggl", "000001", u"TF_Cgjh", u"采购进货"},   // approving receipts is enough
        {"btn_Menu1_Btn9", "cggl", "0000000001", u"TF_Cgjh", u"采购进货"},
        {"btn_Menu1_Btn1", "cggl", "0111101110", nullptr, u"采购进货！"},
        {"btn_Menu1_Btn3", "cggl", "001", u"TF_WlzwGhs", u"往来账务(供货商)"},
        {"btn_Menu2_Btn5", "xsgl", "001", u"TF_WlzwKh", u"往来账务(客户)"},
        {"btn_Menu2_Stock", "xsgl", "00001", u"TF_Kccx", u"当前库存查询"},
        {"btn_Menu3_Btn5", "kcgl", "000001", u"TF_Kccx", u"库存商品变动查询"},
        {"btn_Menu8_Stock", "kcgl", "000001", u"TF_Kccx", u"库存商品变动查询"},
        {"btn_Menu3_R3", "kcgl", "0000001", u"TF_Kccb", u"库存成本统计"},
        {"btn_Menu4_Btn4", "kcgl", "0000001", nullptr, u"库存成本统计！"},   // the statistics page asks tjgl 8
        {"btn_Menu4_BtnC", "tjgl", "00000000000000000001", u"TF_Wxcx", u"微信支付宝业务查询"},
        {"btn_Menu8_Btn8", "wlzk", "0000000000001", u"TF_Fpxs", u"销售发票管理"},
        {"btn_Menu5_R4", "rcgl", "000000001", u"TF_Cwbb", u"财务报表管理"},
        {"btn_Menu9_Btn5", "whgl", "00001", u"TF_Azg", u"维护员信息"},
        {"btn_Kcgl", "qtcz", "0000000001", u"TF_Hygl", u"会员管理"},
        {"btn_Kcgl", "qtcz", "000000000", nullptr, u"会员管理！"},   // the text ends before the right
        {"btn_Djcx", "tjgl", "00000000001", u"TF_Djcx", u"单据查询"},
        {"btn_Menu6_Btn9", "", "", u"TF_Xtwh", u"系统维护"},   // no right needed
        {"btn_Bqjl", "", "", u"TF_Bqjl", u"便签记录"},
        {"btn_Rjbz", "", "", u"TF_Rjbz", u"软件帮助"},
        {"btn_Menu6_R5", "", "", u"TF_Skin", u"更换皮肤"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + c.group + " " + c.text);
        // The role changes in the database with no activation before the click, so the rights have
        // to be looked up when the button is pressed.
        useRole(QString::fromUtf8(c.group), QString::fromUtf8(c.text));
        opened.clear();
        messages.shown.clear();
        click(c.button);
        if (c.opens) {
            // An ASSERT rather than an EXPECT, since the next lines index opened[0]. A failure
            // here ends the test and leaves the remaining rows unchecked.
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0].windowClass, QString::fromUtf16(c.opens));
            EXPECT_EQ(opened[0].caption, QString::fromUtf16(c.caption));
            EXPECT_TRUE(messages.shown.empty()) << (messages.shown.empty() ? std::string() : messages.shown[0].text.toStdString());
        } else {
            EXPECT_TRUE(opened.empty());
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.shown[0].title, QStringLiteral("系统提示"));
            EXPECT_EQ(messages.shown[0].text, QStringLiteral("您没有权限进行") + QString::fromUtf16(c.caption)
                                                  + QStringLiteral("\r\n\r\n或者没有可用的仓库。"));
        }
    }
}

TEST_F(MainFormTest, AnOperatorBoundToNoWarehouseIsRefusedEveryRight)
{
    // With this setting on, an operator must be named in a warehouse's ck_asn before the role's
    // rights count.
    setting("cs_cgyh", QStringLiteral("1"));
    useRole(QString(), QString());
    // Both groups get sixty ones, so the refusal below cannot come from the role and must come
    // from the missing warehouse.
    t.dm().execSql(QStringLiteral("update jxc_role set cggl=?, qtcz=? where r_sn='200001'"), {QString(60, u'1'), QString(60, u'1')});
    // The setting was written straight to the table, and no activation happens before the click,
    // so it is loaded into state here.
    common::loadSystemSettings(t.dm(), state);
    click("btn_Menu1_Btn1");
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(messages.lastText(), QStringLiteral("您没有权限进行采购进货！\r\n\r\n或者没有可用的仓库。"));
    click("btn_Menu6_Btn9");   // no right needed
    ASSERT_EQ(opened.size(), 1u);

    // Bound to a warehouse, the role counts again; the built-in role is never refused.
    t.dm().execSql(QStringLiteral("update jxc_ckxx set ck_asn=ck_asn || '200001,'"));
    // ck_asn is a text of operator codes, each ended by a comma. No settings are reloaded between
    // the update and this click, so the binding is read from the database at the time of the
    // click.
    click("btn_Menu1_Btn1");
    EXPECT_EQ(opened.back().windowClass, QStringLiteral("TF_Cgjh"));
    // Empties the lists for all warehouses, so the built-in role is bound to none either and still
    // gets its window.
    t.dm().execSql(QStringLiteral("update jxc_ckxx set ck_asn=''"));
    logIn(QStringLiteral("100001"), QStringLiteral("admin"), QStringLiteral("100001"));
    click("btn_Menu1_Btn2");
    EXPECT_EQ(opened.back().windowClass, QStringLiteral("TF_Cgth"));
}

TEST_F(MainFormTest, TillReportsComeFromTheMenuBehindTheirRights)
{
    // The click returns while the menu is still visible, so the menu is not run as a blocking
    // call. It is hidden at once, and its actions are triggered directly afterwards.
    click("btn_Menu4_BtnB");
    EXPECT_TRUE(form.PopupMenu_Pos->isVisible());
    form.PopupMenu_Pos->hide();
    const QList<QAction*> items = form.PopupMenu_Pos->actions();
    ASSERT_EQ(items.size(), 7);
    EXPECT_EQ(items[0]->text(), QStringLiteral("POS销售流水账(&T)"));

    // Just the last position of the text is set, which is the right the seventh item asks. The
    // first item asks another one, so opened stays at 1 and a refusal appears instead.
    useRole(QStringLiteral("tjgl"), QStringLiteral("00000000000000000001"));
    items[6]->trigger();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].windowClass, QStringLiteral("TF_Posxs_Tc"));
    items[0]->trigger();
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(messages.lastText(), QStringLiteral("您没有权限进行POS销售流水账！\r\n\r\n或者没有可用的仓库。"));
}

// A kept window is created once and found again by instance(), with the same pointer after a
// second click. A per-use window is gone when its showing ends, so instance() gives null; its
// second object is not compared, since a new one may get the old address.
TEST_F(MainFormTest, KeptWindowsStayForTheRunPerUseWindowsGo)
{
    const struct {
        const char* button;
        const char16_t* windowClass;
        bool kept;
    } cases[] = {
        {"btn_Menu1_Btn1", u"TF_Cgjh", true},   {"btn_Menu6_Btn1", u"TF_Spxxgl", true},
        {"btn_Menu3_Btn6", u"TF_Kcbj", false},  {"btn_Menu6_Btn3", u"TF_Admin", false},
        {"btn_Menu6_Btn5", u"TF_Ckgl", false},  {"btn_Menu5_BtnA", u"TF_Zpgl", false},
        {"btn_Menu6_Btn9", u"TF_Xtwh", false},  {"btn_Bqjl", u"TF_Bqjl", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        click(c.button);
        QDialog* first = form.windows().instance(c.windowClass);
        EXPECT_EQ(first != nullptr, c.kept);
        click(c.button);
        if (c.kept) {
            EXPECT_EQ(form.windows().instance(c.windowClass), first);
        }
    }
    // Eight rows clicked twice give 16 showings, so a kept window is really shown again and not
    // merely found.
    EXPECT_EQ(opened.size(), 2 * std::size(cases));
}

TEST_F(MainFormTest, PagesFollowTheSettings)
{
    const struct {
        int page;
        std::vector<std::pair<const char*, const char*>> settings;
        // On pages 1 and 2 the background grows with the extra steps switched on. Page 1 has 1
        // with cs_sprk and cs_cs007 both off, 2 with either one on and 3 with both. Page 8 has 1
        // with cs_kp on and 2 with it off, while page 4 keeps 1 and just swaps two buttons.
        int background;
        std::vector<const char*> shown;
        std::vector<const char*> hidden;
    } cases[] = {
        {1, {{"cs_sprk", "0"}, {"cs_cs007", "0"}}, 1, {"btn_Menu1_Btn1"},
         {"btn_Menu1_Btn6", "btn_Menu1_Btn7", "btn_Menu1_Btn8", "btn_Menu1_Btn9", "btn_Menu1_BtnA"}},
        {1, {{"cs_sprk", "1"}, {"cs_cs007", "0"}}, 2, {"btn_Menu1_Btn1", "btn_Menu1_Btn6"},
         {"btn_Menu1_Btn7", "btn_Menu1_Btn8", "btn_Menu1_Btn9", "btn_Menu1_BtnA"}},
        {1, {{"cs_sprk", "0"}, {"cs_cs007", "1"}}, 2, {"btn_Menu1_Btn7", "btn_Menu1_Btn8"},
         {"btn_Menu1_Btn1", "btn_Menu1_Btn6", "btn_Menu1_Btn9", "btn_Menu1_BtnA"}},
        {1, {{"cs_sprk", "1"}, {"cs_cs007", "1"}}, 3, {"btn_Menu1_Btn8", "btn_Menu1_Btn9", "btn_Menu1_BtnA"},
         {"btn_Menu1_Btn1", "btn_Menu1_Btn6", "btn_Menu1_Btn7"}},
        {2, {{"cs_spck", "0"}, {"cs_cs008", "0"}, {"cs_kddy", "0"}}, 1, {"btn_Menu2_Btn1", "btn_Menu2_Btn7"},
         {"btn_Menu2_Btn3", "btn_Menu2_Btn8", "btn_Menu2_Btn9", "btn_Menu2_BtnA", "btn_Menu2_BtnB", "btn_Menu2_Btn2"}},
        {2, {{"cs_spck", "1"}, {"cs_cs008", "0"}, {"cs_kddy", "1"}}, 2, {"btn_Menu2_Btn1", "btn_Menu2_Btn3", "btn_Menu2_Btn2"},
         {"btn_Menu2_Btn8", "btn_Menu2_Btn9", "btn_Menu2_BtnA", "btn_Menu2_BtnB", "btn_Menu2_Btn7"}},
        {2, {{"cs_spck", "0"}, {"cs_cs008", "1"}, {"cs_kddy", "0"}}, 2, {"btn_Menu2_Btn8", "btn_Menu2_BtnB"},
         {"btn_Menu2_Btn1", "btn_Menu2_Btn3", "btn_Menu2_Btn9", "btn_Menu2_BtnA"}},
        {2, {{"cs_spck", "1"}, {"cs_cs008", "1"}, {"cs_kddy", "0"}}, 3, {"btn_Menu2_Btn9", "btn_Menu2_BtnA", "btn_Menu2_BtnB"},
         {"btn_Menu2_Btn1", "btn_Menu2_Btn3", "btn_Menu2_Btn8"}},
        {4, {{"cs_wxzf", "0"}}, 1, {"btn_Menu4_Btn5"}, {"btn_Menu4_BtnC"}},
        {4, {{"cs_wxzf", "1"}}, 1, {"btn_Menu4_BtnC"}, {"btn_Menu4_Btn5"}},
        {8, {{"cs_kp", "1"}}, 1, {"btn_Menu8_Btn7", "btn_Menu8_Btn8"}, {}},
        {8, {{"cs_kp", "0"}}, 2, {"btn_Menu8_Btn1"}, {"btn_Menu8_Btn7", "btn_Menu8_Btn8"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << " background " << c.background);
        for (const auto& [column, value] : c.settings)
            setting(column, QString::fromUtf8(value));
        // Has to come before the menu click: the page is laid out from the loaded settings, and an
        // activation puts page 1 in front.
        form.FormActivate();   // loads the settings
        // The temporary byte array lives until the end of the full expression, so the pointer
        // stays valid for the whole of click().
        click(QStringLiteral("menu%1_btn").arg(c.page).toUtf8().constData());
        EXPECT_EQ(form.currentPage(), c.page);
        // Page numbers have a gap, there being no 7 in the list. isHidden() tells the widget's own
        // state whatever its parents do, and the comparison demands that exactly the chosen panel
        // is shown.
        for (int other : {1, 2, 3, 4, 5, 6, 8, 9})
            EXPECT_EQ(form.panel(other)->isHidden(), other != c.page) << other;
        EXPECT_EQ(form.chart(c.page)->background(), c.background);
        for (const char* name : c.shown)
            EXPECT_FALSE(form.button(QString::fromUtf8(name))->isHidden()) << name;
        for (const char* name : c.hidden)
            EXPECT_TRUE(form.button(QString::fromUtf8(name))->isHidden()) << name;
    }
}

// Leaves stale data in the run state and the database, opens and closes one window, and checks
// what the following activation puts right: page, title, settings, call arguments, goods without a
// supplier and the missing month row.
TEST_F(MainFormTest, ClosingAModuleWindowActivatesTheMainWindowAgain)
{
    form.showPage(3);
    state.args.auxArg = QStringLiteral("left over");
    state.args.wholeReturnDocNo = QStringLiteral("XT22082810001");
    t.dm().execSql(QStringLiteral("update jxc_company set c_jc='新简称'"));
    t.dm().execSql(QStringLiteral("update jxc_goods set ghs_sn=''"));
    setting("cs_cs007", QStringLiteral("1"));   // changed by a module window
    t.dm().execSql(QStringLiteral("delete from jxc_kcjs"));
    int pageWhileOpen = 0;
    // Reads the page while the window is open. The 3 seen here against the 1 afterwards shows that
    // the page changes after the closing and not at the click.
    onShow = [&](QDialog&) { pageWhileOpen = form.currentPage(); };
    click("btn_Menu3_Btn1");
    EXPECT_EQ(pageWhileOpen, 3);
    EXPECT_EQ(form.currentPage(), 1);
    EXPECT_EQ(form.windowTitle(), kTitle.arg(QStringLiteral("新简称")));
    EXPECT_TRUE(form.button(u"btn_Menu1_Btn8")->isVisibleTo(&form));
    EXPECT_EQ(state.args.auxArg, QString());
    EXPECT_EQ(state.args.wholeReturnDocNo, QString());
    // Goods left with an empty supplier code are given 100001, so no row with another value may
    // remain.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from jxc_goods where ghs_sn<>'100001'")), QStringLiteral("0"));
    // group_concat joins the months of all rows with commas, so the plain text 2022-08 also proves
    // that the month was added just once.
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(js_rq) from jxc_kcjs")), QStringLiteral("2022-08"));
    EXPECT_TRUE(form.isMaximized());

    // A refusal opens nothing and leaves the page as it is.
    form.showPage(3);
    useRole(QString(), QString());
    click("btn_Menu3_Btn1");
    // A refused click opens no window, so no activation follows and page 3 stays in front.
    EXPECT_EQ(form.currentPage(), 3);
}

TEST_F(MainFormTest, ActivationArmsTheBackupAndMailTimers)
{
    // As the tests use these values, the first switches the timer on, the second is its interval
    // in hours, the fourth is the target folder and the last asks for a backup at exit. Three
    // hours become 10800000 ms.
    shell::writeBackupSettings(t.dm(), {true, 3, 0, QString(), false});
    form.FormActivate();
    ASSERT_TRUE(form.TimerBackUp->isActive());
    EXPECT_EQ(form.TimerBackUp->interval(), 3 * 3600000);
    EXPECT_FALSE(form.Timeremail->isActive());

    // An interval of 0 hours would fire without pause.
    shell::writeBackupSettings(t.dm(), {true, 0, 0, QString(), false});
    form.FormActivate();
    EXPECT_FALSE(form.TimerBackUp->isActive());

    // The backup window switches it on and off at once.
    form.setBackupTimer(true, 2);
    EXPECT_EQ(form.TimerBackUp->interval(), 2 * 3600000);
    form.setBackupTimer(false, 2);
    EXPECT_FALSE(form.TimerBackUp->isActive());

    // The mail is due: armed at an activation, not restarted by the next while it runs.
    t.dm().execSql(QStringLiteral("update jxc_email set e_send=1, e_date='2022-08-27'"));
    form.FormActivate();
    ASSERT_TRUE(form.Timeremail->isActive());
    EXPECT_EQ(form.Timeremail->interval(), 120000);
    // The 5000 serves as a marker: had the next activation restarted the timer, the interval would
    // be back at 120000.
    form.Timeremail->start(5000);
    form.FormActivate();
    EXPECT_EQ(form.Timeremail->interval(), 5000);
    // It fires once: no mailbox to send from here, so it fails, shows nothing, and waits for
    // the next login.
    form.TimeremailTimer();
    EXPECT_FALSE(form.Timeremail->isActive());
    EXPECT_EQ(form.windows().instance(u"TF_SendMail"), nullptr);
    EXPECT_TRUE(opened.empty());   // the sender is never shown
    EXPECT_TRUE(messages.shown.empty());
    // A failed sending leaves e_date alone, so the mail is still due. That the next activation
    // does not arm the timer again is therefore owed to this login having tried, not to the date.
    EXPECT_EQ(scalar(QStringLiteral("select e_date from jxc_email")), QStringLiteral("2022-08-27"));
    form.FormActivate();
    EXPECT_FALSE(form.Timeremail->isActive());
}

// The mail as the program sends it, to a fake mail server on 127.0.0.1.
QString smtpScript()
{
    return QStringLiteral(CORVANE_MEMBERS_TEST_DIR "/fake_smtp.py");
}

TEST_F(MainFormTest, TheSettingsWindowsTestMailReallyGoesOrSaysWhyNot)
{
    members_test::FakePeer accepting(smtpScript(), {QStringLiteral("accept")});
    members_test::FakePeer refusing(smtpScript(), {QStringLiteral("refuseauth")});
    // onShow holds this variable by reference, so giving it the second server's port later
    // redirects the same callback without a new one.
    int port = accepting.port();
    onShow = [&port](QDialog& w) {
        // A cast to a reference throws if another window opens, so the callback cannot quietly
        // fill in the wrong one.
        auto& settings = dynamic_cast<shell::TF_Xtcs&>(w);
        settings.show();
        settings.comLx->setCurrentIndex(shell::kMailOwnCode);
        settings.temail->setText(QStringLiteral("boss@a.cn"));
        settings.tsmtp->setText(QStringLiteral("127.0.0.1:%1").arg(port));
        settings.tsqpwd->setText(QStringLiteral("secret-code"));
        settings.btnEmail->click();
        settings.hide();
    };
    click("btn_Menu6_Btn4");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.lastText(), QStringLiteral("邮件发送成功！"));
    const std::vector<QJsonObject> log = accepting.requests();
    // The fake server logs the sign-in and the mail as separate requests, hence user in the first
    // and subject in the second.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].value("user").toString(), QStringLiteral("boss@a.cn"));
    EXPECT_EQ(log[1].value("subject").toString(), QStringLiteral("测试邮件"));
    EXPECT_EQ(form.windows().instance(u"TF_SendMail"), nullptr) << "the sender is freed again";

    port = refusing.port();
    click("btn_Menu6_Btn4");
    ASSERT_EQ(messages.shown.size(), 2u);
    const ui::Message& failed = messages.shown.back();
    EXPECT_EQ(failed.text, QStringLiteral("邮件发送失败！"));
    EXPECT_FALSE(failed.detail.isEmpty());
    // The detail may quote the server's answer but must not show the mailbox code typed into the
    // window.
    EXPECT_FALSE(failed.detail.contains(QStringLiteral("secret-code")));
    EXPECT_EQ(scalar(QStringLiteral("select e_date from jxc_email")), QString()) << "a test mail marks no day";
}

TEST_F(MainFormTest, TheMailTimerSendsYesterdaysReceiptsOncePerLogin)
{
    members_test::FakePeer server(smtpScript(), {QStringLiteral("accept")});
    // The last sending is dated the 26th and the day is the 28th, so the mail is due and reports
    // on the 27th. Of the four attachment switches just e_fj4 is on, which yields the goods
    // receipt report checked below.
    t.dm().execSql(QStringLiteral("update jxc_email set e_lx=1, e_email='boss@a.cn', e_smtp=?, e_sqpwd='secret-code', "
                                  "e_send=1, e_date='2022-08-26', e_fj1=0, e_fj2=0, e_fj3=0, e_fj4=1"),
                   {QStringLiteral("127.0.0.1:%1").arg(server.port())});
    form.FormActivate();
    ASSERT_TRUE(form.Timeremail->isActive());
    form.TimeremailTimer();
    const std::vector<QJsonObject> log = server.requests();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].value("subject").toString(), QStringLiteral("2022-08-27 日数据报表"));
    EXPECT_EQ(log[1].value("attachments").toArray().first().toString(), QStringLiteral("入库日报.xls"));
    // The day of sending is stored, not the day reported on. The mail counts as due while e_date
    // lies before the current day.
    EXPECT_EQ(scalar(QStringLiteral("select e_date from jxc_email")), QStringLiteral("2022-08-28"));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(opened.empty());

    // Were the day still unsent, this login tries no more; the next login does.
    t.dm().execSql(QStringLiteral("update jxc_email set e_date='2022-08-27'"));
    form.FormActivate();
    EXPECT_FALSE(form.Timeremail->isActive());
    onShow = [](QDialog&) {};
    // The runner answers Accepted, so this counts as a new login. It lifts the limit of one
    // attempt, and the activation that follows arms the timer, as e_date was set back to the 27th.
    form.btn_HbglClick();
    EXPECT_TRUE(form.Timeremail->isActive());
}

TEST_F(MainFormTest, TheBackupTimerBacksUpAndSaysSoOnlyWhenItFails)
{
    SKIP_ON_SERVER("a backup file made by copying the database file");
    QTemporaryDir folder;
    shell::writeBackupSettings(t.dm(), {true, 1, 0, folder.path(), false});
    form.TimerBackUpTimer();
    EXPECT_TRUE(messages.shown.empty());
    // The file name carries the fixed clock as two-digit year, month, day, hour, minute and
    // second, here 2022-08-28 10:30:00. Comparing the whole list also shows that one tick leaves
    // one file.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files),
              QStringList{QStringLiteral("corvane22_08_28_10_30_00.DAT")});

    // The subfolder gone was never made, and a backup does not create its target folder, so this
    // run must fail and report it.
    shell::writeBackupSettings(t.dm(), {true, 1, 0, folder.path() + QStringLiteral("/gone"), false});
    form.TimerBackUpTimer();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("备份失败，")));
}

TEST_F(MainFormTest, StartUpPopUpsAndDueReminders)
{
    // 2022-08-28 is a Sunday, weekday 7.
    const struct {
        const char* tips;       // t_mryt
        const char* calendar;   // t_sjtx: "1" not at start
        // A null pointer means that no reminder row exists. Otherwise it is the operator's name or
        // 全体人员 for everybody; the row for lisi shows that another operator's reminder neither
        // opens the window nor gets marked.
        const char* target;
        // In the rows below, 1 goes with a date, 2 with the program start, 3 with weekdays and 4
        // with a day of the month. Sunday the 28th therefore matches 每周1,7 and 每月28日 but not
        // 每周1,3,5.
        int schedule;
        const char* when;
        const char* reminded;
        std::vector<const char16_t*> shows;
        // tx_zt turns to 1 when a due reminder is what opens the window. In the last row the
        // window opens at start by its own switch, so the mark stays 0.
        const char* remindedAfter;
    } cases[] = {
        {"1", "0", nullptr, 0, "", "", {u"TF_Mryt", u"TF_Sjtx"}, ""},
        {"0", "1", nullptr, 0, "", "", {}, ""},
        {"0", "1", "全体人员", 2, "程序启动时", "0", {u"TF_Sjtx"}, "1"},
        {"0", "1", "admin", 1, "2022-08-28", "0", {u"TF_Sjtx"}, "1"},
        {"0", "1", "admin", 1, "2022-08-28", "1", {}, "1"},
        {"0", "1", "admin", 1, "2022-08-29", "0", {}, "0"},
        {"0", "1", "全体人员", 3, "每周1,7", "0", {u"TF_Sjtx"}, "1"},
        {"0", "1", "全体人员", 3, "每周1,3,5", "0", {}, "0"},
        {"0", "1", "admin", 4, "每月28日", "0", {u"TF_Sjtx"}, "1"},
        {"0", "1", "lisi", 2, "程序启动时", "0", {}, "0"},
        {"0", "0", "admin", 1, "2022-08-28", "0", {u"TF_Sjtx"}, "0"},   // shown at start anyway
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tips << c.calendar << " " << (c.target ? c.target : "-") << " " << c.when);
        t.dm().execSql(QStringLiteral("update jxc_txdisp set t_mryt=?, t_sjtx=?"),
                       {QString::fromUtf8(c.tips), QString::fromUtf8(c.calendar)});
        t.dm().execSql(QStringLiteral("delete from jxc_tx"));
        if (c.target)
            t.dm().execSql(QStringLiteral("insert into jxc_tx (tx_dx,tx_fs,tx_sj,tx_zt) values (?,?,?,?)"),
                           {QString::fromUtf8(c.target), c.schedule, QString::fromUtf8(c.when), QString::fromUtf8(c.reminded)});
        opened.clear();
        // Starts from a page other than 1, so that the return to page 1 after a pop-up can be told
        // from no change.
        form.showPage(5);
        form.Timer1Timer();
        ASSERT_EQ(opened.size(), c.shows.size());
        for (size_t i = 0; i < c.shows.size(); ++i) {
            EXPECT_EQ(opened[i].windowClass, QString::fromUtf16(c.shows[i]));
        }
        if (!c.shows.empty()) {
            EXPECT_EQ(form.currentPage(), 1);
        }
        if (c.target) {
            EXPECT_EQ(scalar(QStringLiteral("select tx_zt from jxc_tx")), QString::fromUtf8(c.remindedAfter));
        }
    }
}

TEST_F(MainFormTest, StartUpShowsTheTipAndADueWeeklyReminderOnceThenMarksIt)
{
    // 2022-08-28 is a Sunday; the reminders' window is switched off at start.
    t.dm().execSql(QStringLiteral("update jxc_txdisp set t_mryt='1', t_sjtx='1'"));
    t.dm().execSql(QStringLiteral("insert into jxc_tx (tx_dx, tx_fs, tx_fstxt, tx_sj, tx_note, tx_zt, tx_tjsj)"
                                  " values ('全体人员', 3, '每周提醒', '每周1,7', '商品过期提醒', '0', '2022-08-01')"));
    QString tip;
    QString listed;
    // The windows are shown for real, since the test reads their labels, and closed again before
    // the callback returns. Values are copied out because both pointers are of use only while the
    // window exists.
    onShow = [&](QDialog& w) {
        w.show();
        if (auto* tips = dynamic_cast<shell::TF_Mryt*>(&w))
            tip = tips->lblTip->text();
        if (auto* today = dynamic_cast<shell::TF_Sjtx*>(&w)) {
            listed = today->counter(shell::ReminderTab::Events)->text();
            // Checked inside the callback because afterwards the order could no longer be seen:
            // the reminder is marked before its window opens, not after it closes.
            EXPECT_EQ(scalar(QStringLiteral("select tx_zt from jxc_tx")), QStringLiteral("1")) << "taken before it shows";
        }
        w.close();
    };
    form.Timer1Timer();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].windowClass, QStringLiteral("TF_Mryt"));
    EXPECT_EQ(opened[1].windowClass, QStringLiteral("TF_Sjtx"));
    EXPECT_EQ(tip, scalar(QStringLiteral("select mr_ts from jxc_mryt where id=2")));
    // The tip shown is row 2, and mr_state='1' is found on that same row, so the mark moves along
    // with the tip.
    EXPECT_EQ(scalar(QStringLiteral("select id from jxc_mryt where mr_state='1'")), QStringLiteral("2"));
    EXPECT_EQ(listed, QStringLiteral("1 条"));
    // The due reminder overrides the switch for one showing and leaves t_sjtx at 1, so the window
    // stays off at later starts.
    EXPECT_EQ(scalar(QStringLiteral("select t_sjtx from jxc_txdisp")), QStringLiteral("1"));
    EXPECT_EQ(form.windows().instance(u"TF_Sjtx"), nullptr) << "freed after its showing";
}

TEST_F(MainFormTest, ExitAsksWritesTheLogAndBacksUpWhenAsked)
{
    SKIP_ON_SERVER("a backup file made by copying the database file");
    QTemporaryDir folder;
    // The timed backup is off and the one at exit is on, so the single file counted at the end can
    // come just from leaving the program.
    shell::writeBackupSettings(t.dm(), {false, 1, 0, folder.path(), true});
    form.FormActivate();

    // Scripts the answer to the next question. After No the window must stay open and the log must
    // have no exit entry; after Yes both change.
    messages.answers = {ui::Button::No};
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_EQ(messages.shown.back().title, QStringLiteral("信息提醒"));
    EXPECT_EQ(messages.lastText(), QStringLiteral("是否要退出系统？"));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from jxc_log where log_note='退出系统'")), QStringLiteral("0"));

    messages.answers = {ui::Button::Yes};
    click("btn_Tcxt");
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(scalar(QStringLiteral("select a_name from jxc_log where log_note='退出系统'")), QStringLiteral("admin"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 1);
}

TEST_F(MainFormTest, KeysAndHelp)
{
    form.showPage(4);
    QTest::keyClick(form.button(u"btn_Menu4_Btn1"), Qt::Key_F2);   // the window sees it first
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].windowClass, QStringLiteral("TF_Xtsd"));
    EXPECT_EQ(form.currentPage(), 1);

    // Without the help pages the keys say where they were looked for.
    QTest::keyClick(&form, Qt::Key_F1);
    EXPECT_EQ(messages.lastText(), QStringLiteral("找不到文件：") + t.folder() + QStringLiteral("readme.htm"));
    // Each page contains its own file name, so the text read back from the help window shows which
    // of the two was loaded.
    for (const char* page : {"readme.htm", "readme2.htm"}) {
        QFile file(t.folder() + QLatin1String(page));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("<html><body><p>") + page + "</p></body></html>");
    }
    QTest::keyClick(&form, Qt::Key_F1);
    click("btn_Help");
    QTest::mouseClick(form.RzStatusPane_Help, Qt::LeftButton);
    ASSERT_EQ(urls.size(), 3u);
    EXPECT_EQ(urls[0], QUrl::fromLocalFile(t.folder() + QStringLiteral("readme.htm")));
    EXPECT_EQ(urls[1], QUrl::fromLocalFile(t.folder() + QStringLiteral("readme2.htm")));
    EXPECT_EQ(urls[2], QUrl(QStringLiteral("http://www.tessaro.cn")));
    // A PC without a program for web pages: the page in the program's own window, the
    // address in a notice.
    systemOpens = false;
    opened.clear();
    QTest::keyClick(&form, Qt::Key_F1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].windowClass, QStringLiteral("shell::HelpPageWindow"));
    // The hook has stripped the markup from the page, leaving its single paragraph.
    EXPECT_EQ(helpShown, QStringLiteral("readme.htm"));
    QTest::mouseClick(form.RzStatusPane_Help, Qt::LeftButton);
    EXPECT_EQ(messages.lastText(), QStringLiteral("本机没有可以打开它的程序，请自行打开：http://www.tessaro.cn"));
    EXPECT_TRUE(form.RzStatusPane_Help->text().startsWith(QStringLiteral("按F1键查看帮助文档  http://www.tessaro.cn")));
    EXPECT_EQ(form.RzStatusPane_Btns->text(), QStringLiteral("按F2键锁定屏幕"));
}

TEST_F(MainFormTest, ChangeOfOperatorKeepsItsLoginDialog)
{
    QString modeWhileOpen;
    onShow = [&](QDialog&) {
        modeWhileOpen = state.args.openMode;
        state.curOperatorName = QStringLiteral("lisi");   // what the login dialog does
    };
    click("btn_Hbgl");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].windowClass, QStringLiteral("TF_Login"));
    // The login window learns from openMode that it was called to change the operator. The value
    // is there while the window is open and cleared afterwards, so it does not leak into the next
    // window.
    EXPECT_EQ(modeWhileOpen, QStringLiteral("hb"));
    EXPECT_EQ(state.args.openMode, QString());
    EXPECT_EQ(form.RzStatusPane_Admin->text(), QStringLiteral("操作员：lisi"));
    EXPECT_EQ(form.RzStatusPane_Rj->text(), QStringLiteral("当前帐套:corvane"));
    EXPECT_NE(form.windows().instance(u"TF_Login"), nullptr);
}

// Builds its own forms without the fixture, whose login always succeeds. A failed login must close
// the window without the usual exit question; a successful one must fill the status bar and title
// and start the pop-up timer.
TEST(MainFormStart, TheFirstShowingLogsInOrEndsTheProgram)
{
    TestDatabase t(TestDatabase::Tables::All);
    installSkins(t);
    ui::ScriptedMessages messages;
    {
        // The inner scope destroys the first form before the second one is built on the same
        // database.
        common::RunState state;
        TF_MainForm form(state, &t.dm());
        form.login = [] { return false; };
        form.show();
        QApplication::processEvents();
        EXPECT_FALSE(form.isVisible());
        EXPECT_TRUE(messages.shown.empty());   // no exit question
    }
    common::RunState state;
    TF_MainForm form(state, &t.dm());
    form.windows().setModalRunner([](QDialog&) { return int(QDialog::Accepted); });
    // Operator name and role are set here because state is still empty, unlike in the fixture.
    form.login = [&] {   // what a successful login leaves behind
        state.curOperatorName = QStringLiteral("admin");
        state.curRoleCode = QStringLiteral("100001");
        common::loadSystemSettings(t.dm(), state);
        return true;
    };
    form.show();
    QApplication::processEvents();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.RzStatusPane_Admin->text(), QStringLiteral("操作员：admin"));
    EXPECT_EQ(form.RzStatusPane_Rj->text(), QStringLiteral("当前帐套:corvane"));
    EXPECT_EQ(form.windowTitle(), kTitle.arg(QStringLiteral("tessaro软件")));
    EXPECT_TRUE(form.Timer1->isActive());
    EXPECT_EQ(form.Timer1->interval(), 200);
    EXPECT_NE(form.windows().instance(u"TF_Skin"), nullptr);
    form.Timer1->stop();
}

TEST_F(MainFormTest, ScreenshotOfTheMainWindow)
{
    form.setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 10));
    // The activation leaves the window maximised, where a resize would not give the wanted size.
    // Hiding it, clearing the window state and resizing before the next show gives pictures of a
    // fixed 1366 by 768.
    form.hide();
    form.setWindowState(Qt::WindowNoState);
    form.resize(1366, 768);
    form.show();
    const QString dir = QStringLiteral(CORVANE_SCREENSHOT_DIR);
    // save() does not create folders and would return false, failing the check for each picture.
    QDir().mkpath(dir);
    for (int page : {2, 3, 8, 4, 5, 6, 9}) {
        form.showPage(page);
        QApplication::processEvents();
        EXPECT_TRUE(form.grab().save(dir + QStringLiteral("/main_window_page%1.png").arg(page)));
    }
    form.showPage(1);
    QApplication::processEvents();
    EXPECT_TRUE(form.grab().save(dir + QStringLiteral("/main_window.png")));

    // With orders, goods receipt and goods issue on, the flows have three steps.
    for (const char* column : {"cs_sprk", "cs_cs007", "cs_spck", "cs_cs008", "cs_kddy", "cs_kp"})
        setting(column, QStringLiteral("1"));
    // Loads the six settings just written, but also maximises the window again, so the fixed size
    // has to be set a second time.
    form.FormActivate();
    form.hide();
    form.setWindowState(Qt::WindowNoState);
    form.resize(1366, 768);
    form.show();
    // These are the pages whose layout depends on the settings switched on above.
    for (int page : {1, 2, 8}) {
        form.showPage(page);
        QApplication::processEvents();
        EXPECT_TRUE(form.grab().save(dir + QStringLiteral("/main_window_page%1_all_on.png").arg(page)));
    }
}

}  // namespace
