/*
 * Drives the login dialog and the lock screen with simulated keys and checks what a login leaves
 * behind: the run state, the log rows, the messages and the order of the steps after the password
 * check. Those steps are fakes from steps() that append their names to calls and can be told to
 * fail. Ending the program is replaced by a counter. Most tests show the dialog without blocking,
 * while those of runLogin queue their keystrokes first, because that call returns only when the
 * dialog has closed.
 */
#include "db/errors.h"
#include "shell/passwords.h"
#include "shell/windows/lock_window.h"
#include "shell/windows/login_window.h"
#include "tests/shell/shell_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

class LoginTest : public shell_tests::ShellTest {
protected:
    LoginTest()
    {
        // With the administrator already in the database this makes three operators, of whom the
        // disabled one must not appear in the login box.
        addOperator("100002", "zhang", "pw");
        addOperator("100003", "off", "", 1);
    }

    // Writes the row directly, with the password already hashed. The disabled flag is stored
    // twice, as a boolean in a_jy and as a number in a_jyt, and both come from the same argument
    // so that they agree.
    void addOperator(const char* code, const char* name, const char* password, int disabled = 0)
    {
        dm().execSql(QStringLiteral("insert into jxc_admin (a_sn, a_name, r_sn, a_pwd, a_jy, a_jyt) values (?, ?, '100001', ?, ?, ?)"),
                     {code, name, shell::hashPassword(QString::fromUtf8(password)), disabled != 0, disabled});
    }

    // Each fake notes its name before it may throw, so a failed attempt is visible in calls too.
    // The fail flags are read when a step runs, not when it is built, so a test can change them
    // while the dialog is open. The lambdas hold this and must not outlive the fixture.
    shell::LoginSteps steps()
    {
        shell::LoginSteps s;
        s.loadSystemSettings = [this](db::TF_DataModule&, common::RunState& st) {
            // The name is taken from the state handed in, which shows that the operator is already
            // set when the settings are loaded.
            calls << QStringLiteral("settings:") + st.curOperatorName;
            if (failSettings)
                throw db::DbError(QStringLiteral("settings broken"));
        };
        s.upgradeDatabase = [this](db::TF_DataModule&) {
            calls << QStringLiteral("upgrade");
            if (failUpgrade)
                throw db::DbError(QStringLiteral("Upgrade Failed"));
        };
        s.creditGiftInstalments = [this](db::TF_DataModule&, const common::RunState&) { calls << QStringLiteral("gifts"); };
        s.hasRight = [this](db::TF_DataModule&, const common::RunState& st, const QString& group, int position) {
            // The two strings fill %1 and %2 together, then the number fills %3, as in
            // "right:admin:xsgl:20".
            calls << QStringLiteral("right:%1:%2:%3").arg(st.curOperatorName, group).arg(position);
            return tillRight;
        };
        return s;
    }

    // Uses show() instead of exec(), so the test goes on while the dialog is open and can send it
    // keys. The caller owns the dialog.
    std::unique_ptr<shell::TF_Login> dialog(shell::LoginMode mode)
    {
        auto login = std::make_unique<shell::TF_Login>(dm(), state, mode, steps());
        login->endProgram = [this] { ++ended; };
        login->show();
        return login;
    }

    // Joins the log into one string such as "admin:登录系统", with "|" between rows. The inner select
    // sorts by id so that the rows come in the order they were written. An empty log gives an
    // empty string.
    QString logRows()
    {
        return sql(QStringLiteral("select group_concat(a_name || ':' || log_note, '|') from (select * from jxc_log order by id) s"));
    }

    QStringList calls;
    // How often the dialog asked to end the program. Tests expect exactly 0 or 1, so a double call
    // would show.
    int ended = 0;
    bool failSettings = false;
    bool failUpgrade = false;
    bool tillRight = true;
};

TEST_F(LoginTest, TheBuiltInAdministratorLogsInWithTheEmptyPassword)
{
    auto login = dialog(shell::LoginMode::Start);
    EXPECT_EQ(login->windowTitle(), QStringLiteral("tessarocorvane版 ---- 操作员登录"));
    ASSERT_EQ(login->comAdmin->count(), 2) << "a disabled operator is not offered";
    EXPECT_EQ(login->comAdmin->itemText(0), QStringLiteral("admin"));
    EXPECT_EQ(login->comAdmin->itemText(1), QStringLiteral("zhang"));
    EXPECT_EQ(login->lMsg->text(), QStringLiteral("初始密码为空"));
    // The hint belongs to the selected operator and must follow each change of the selection, in
    // both directions.
    login->comAdmin->setCurrentIndex(1);
    EXPECT_EQ(login->lMsg->text(), QString()) << "zhang has a password";
    login->comAdmin->setCurrentIndex(0);
    EXPECT_EQ(login->lMsg->text(), QStringLiteral("初始密码为空"));

    // Nothing is typed: Enter in the empty field is the whole login.
    QTest::keyClick(login->tpwd, Qt::Key_Return);
    EXPECT_FALSE(login->isVisible());
    EXPECT_EQ(login->result(), QDialog::Accepted);
    EXPECT_EQ(login->loginConfirmed, QStringLiteral("1"));
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(messages.shown.empty());

    EXPECT_EQ(state.curOperatorName, QStringLiteral("admin"));
    EXPECT_EQ(state.curOperatorCode, QStringLiteral("100001"));
    EXPECT_EQ(state.curRoleCode, QStringLiteral("100001"));
    EXPECT_EQ(state.curDbFileName, QStringLiteral("jxc.mdb"));
    EXPECT_FALSE(state.localIpAddress.isEmpty());
    // The order the back office depends on: the log row first, then settings, upgrade, gifts.
    EXPECT_EQ(logRows(), QStringLiteral("admin:登录系统"));
    // The list is compared as a whole, so it also proves that no right is asked in this mode.
    EXPECT_EQ(calls, QStringList({QStringLiteral("settings:admin"), QStringLiteral("upgrade"), QStringLiteral("gifts")}));
    EXPECT_EQ(sql(QStringLiteral("select log_time from jxc_log")), QStringLiteral("2022-08-28 10:30:00"));
    EXPECT_TRUE(qApp->styleSheet().contains(QStringLiteral("Skin \"iMaginary\""))) << "the operator's own skin";
}

TEST_F(LoginTest, AWrongPasswordIsRefusedAndTheDialogStays)
{
    auto login = dialog(shell::LoginMode::Start);
    login->comAdmin->setCurrentIndex(1);
    // The stored password is "pw", so this also shows that case counts.
    QTest::keyClicks(login->tpwd, QStringLiteral("PW"));
    QTest::keyClick(login->tpwd, Qt::Key_Return);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("系统提示"));
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("用户密码不正确，请重新输入！"));
    EXPECT_TRUE(login->isVisible());
    // A refusal empties the field but leaves the button usable, and it sets no operator, writes no
    // log row and runs no step.
    EXPECT_TRUE(login->tpwd->text().isEmpty());
    EXPECT_TRUE(login->btnOK->isEnabled());
    EXPECT_TRUE(state.curOperatorName.isEmpty());
    EXPECT_EQ(logRows(), QString());
    EXPECT_TRUE(calls.isEmpty());

    // Blanks around the password are not part of it; F5 works like Enter.
    QTest::keyClicks(login->tpwd, QStringLiteral("  pw "));
    QTest::keyClick(login->tpwd, Qt::Key_F5);
    EXPECT_FALSE(login->isVisible());
    EXPECT_EQ(state.curOperatorName, QStringLiteral("zhang"));
    EXPECT_EQ(state.curOperatorCode, QStringLiteral("100002"));
    // Still the one message from the first attempt: the successful one adds none.
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(sql(QStringLiteral("select skin_name from jxc_skin where a_name='zhang'")), QStringLiteral("iMaginary"))
        << "an operator without a skin row gets one at his first login";
}

TEST_F(LoginTest, LeavingTheDialogAtTheStartEndsTheProgram)
{
    const std::pair<const char*, std::function<void(shell::TF_Login&)>> ways[] = {
        {"Esc", [](shell::TF_Login& l) { QTest::keyClick(l.tpwd, Qt::Key_Escape); }},
        {"Cancel", [](shell::TF_Login& l) { QTest::mouseClick(l.btnCancel, Qt::LeftButton); }},
        {"the frame", [](shell::TF_Login& l) { l.close(); }},
    };
    for (const auto& [what, leave] : ways) {
        // Reset for each way out, so that each must end the program exactly once on its own.
        ended = 0;
        auto login = dialog(shell::LoginMode::Start);
        leave(*login);
        EXPECT_FALSE(login->isVisible()) << what;
        EXPECT_EQ(ended, 1) << what;
        EXPECT_TRUE(state.curOperatorName.isEmpty()) << what;
    }
    EXPECT_EQ(logRows(), QString());
}

TEST_F(LoginTest, CancelWhileChangingTheOperatorKeepsThePreviousOne)
{
    // Somebody is already logged in here, which is why Esc may close the dialog without ending the
    // program.
    state.curOperatorName = QStringLiteral("zhang");
    auto login = dialog(shell::LoginMode::ChangeOperator);
    QTest::keyClick(login->tpwd, Qt::Key_Escape);
    EXPECT_FALSE(login->isVisible());
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(state.curOperatorName, QStringLiteral("zhang"));

    // The kept dialog clears its confirmation when it is shown again; its frame ends the program.
    login->show();
    EXPECT_TRUE(login->loginConfirmed.isEmpty());
    login->close();
    EXPECT_EQ(ended, 1);
}

TEST_F(LoginTest, TheTillWritesNoLoginRowAndRunsNeitherSettingsNorUpgrade)
{
    auto login = dialog(shell::LoginMode::Till);
    QTest::keyClick(login->tpwd, Qt::Key_Return);
    EXPECT_FALSE(login->isVisible());
    EXPECT_EQ(state.curOperatorName, QStringLiteral("admin"));
    EXPECT_EQ(logRows(), QString());
    // The right is missing from the list because the dialog itself does not ask for it. That check
    // and the till's log row belong to runLogin, as the next test shows.
    EXPECT_EQ(calls, QStringList{QStringLiteral("gifts")});
}

TEST_F(LoginTest, TheTillEndsForAnOperatorWithoutItsRight)
{
    for (const bool right : {false, true}) {
        tillRight = right;
        calls.clear();
        messages.shown.clear();
        // runLogin blocks in the dialog's own event loop, so the key press is queued beforehand
        // and fires once that loop runs. By then the login is the active modal widget.
        QTimer::singleShot(0, [] {
            auto* login = qobject_cast<shell::TF_Login*>(QApplication::activeModalWidget());
            ASSERT_NE(login, nullptr);
            QTest::keyClick(login->tpwd, Qt::Key_Return);
        });
        EXPECT_EQ(shell::runLogin(nullptr, dm(), state, shell::LoginMode::Till, steps()), right);
        // The right is asked after the login has gone through, so the gifts step runs even for an
        // operator who is then turned away.
        EXPECT_EQ(calls, QStringList({QStringLiteral("gifts"), QStringLiteral("right:admin:xsgl:20")}));
        EXPECT_EQ(shownTexts(), right ? QStringList() : QStringList{QStringLiteral("您没有使用POS系统的权限，系统将退出！")});
    }
    // Two rows for two rounds: the refused login is logged as well.
    EXPECT_EQ(logRows(), QStringLiteral("admin:登录POS系统|admin:登录POS系统"));
}

TEST_F(LoginTest, CancelAtTheStartOfAProgramTellsItToEnd)
{
    // Queued for the same reason as above, this time to leave the dialog with Esc.
    QTimer::singleShot(0, [] {
        auto* login = qobject_cast<shell::TF_Login*>(QApplication::activeModalWidget());
        ASSERT_NE(login, nullptr);
        QTest::keyClick(login->tpwd, Qt::Key_Escape);
    });
    EXPECT_FALSE(shell::runLogin(nullptr, dm(), state, shell::LoginMode::Start, steps()));
}

TEST_F(LoginTest, AFailedStepKeepsTheDialogOpenAndEnterTriesAgain)
{
    failSettings = true;   // ignored: the main window loads the settings again
    failUpgrade = true;
    auto login = dialog(shell::LoginMode::Start);
    QTest::keyClick(login->tpwd, Qt::Key_Return);
    // The step threw "Upgrade Failed".
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("upgrade failed")}) << "the error box shows it in lower case";
    EXPECT_TRUE(login->isVisible());
    // The button stays disabled after the failure, yet Enter in the password field still starts a
    // new attempt.
    EXPECT_FALSE(login->btnOK->isEnabled());
    EXPECT_NE(login->loginConfirmed, QStringLiteral("1"));

    failUpgrade = false;
    QTest::keyClick(login->tpwd, Qt::Key_Return);
    EXPECT_FALSE(login->isVisible());
    EXPECT_EQ(login->loginConfirmed, QStringLiteral("1"));
    // The second attempt starts again from the settings, which fail and are ignored once more. The
    // gifts step is reached only after an upgrade that succeeded.
    EXPECT_EQ(calls, QStringList({QStringLiteral("settings:admin"), QStringLiteral("upgrade"),
                                  QStringLiteral("settings:admin"), QStringLiteral("upgrade"), QStringLiteral("gifts")}));
    EXPECT_EQ(ended, 0);
}

TEST_F(LoginTest, OnlyTheLoggedInOperatorsPasswordUnlocksTheLockScreen)
{
    state.curOperatorName = QStringLiteral("zhang");
    shell::TF_Xtsd lock(dm(), state);
    lock.show();
    EXPECT_EQ(lock.lAdmin->text(), QStringLiteral("zhang"));
    EXPECT_EQ(lock.btnOK->text(), QStringLiteral("解    锁(F5)"));

    // admin's (empty) password is not zhang's.
    QTest::keyClick(lock.tpwd, Qt::Key_F5);
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("用户密码错误，请重新输入！")});
    EXPECT_TRUE(lock.isVisible());

    // Three ways that would close an ordinary dialog. None of them may hide the lock screen.
    lock.close();
    QTest::keyClick(lock.tpwd, Qt::Key_Escape);
    QTest::keyClick(lock.tpwd, Qt::Key_F4, Qt::AltModifier);
    EXPECT_TRUE(lock.isVisible()) << "the window manager, Esc and Alt+F4 leave it locked";

    QTest::keyClicks(lock.tpwd, QStringLiteral("wrong"));
    QTest::keyClick(lock.tpwd, Qt::Key_F5);
    // A wrong password is wiped, so the next attempt starts from an empty field.
    EXPECT_TRUE(lock.tpwd->text().isEmpty());
    EXPECT_TRUE(lock.isVisible());

    // The leading blank is dropped before the comparison, as in the login dialog.
    QTest::keyClicks(lock.tpwd, QStringLiteral(" pw"));
    QTest::keyClick(lock.tpwd, Qt::Key_F5);
    EXPECT_FALSE(lock.isVisible());
    EXPECT_EQ(lock.result(), QDialog::Accepted);
    // One message for the empty password and one for "wrong". Unlocking itself shows none.
    EXPECT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(state.curOperatorName, QStringLiteral("zhang"));
}

}  // namespace

namespace {

TEST_F(LoginTest, AFileFromBeforeTheDisabledFlagOffersEveryOperator)
{
    // The table is built again without a_jy and a_jyt, the columns the login list otherwise
    // filters by. Dropping it removes the fixture's operators too, so the administrator is
    // inserted again.
    dm().execSql(QStringLiteral("drop table jxc_admin"));
    dm().execSql(testing_support::createTableSql(
        "jxc_admin", "a_sn varchar(8), a_name nvarchar(32), r_sn varchar(8), a_pwd varchar(32)"));
    dm().execSql(QStringLiteral("insert into jxc_admin (a_sn, a_name, r_sn, a_pwd) values "
                                "('100001', 'admin', '100001', ''), ('100002', 'old', '100001', 'plain')"));
    auto login = dialog(shell::LoginMode::Start);
    ASSERT_EQ(login->comAdmin->count(), 2);
    login->comAdmin->setCurrentIndex(1);
    // The column holds the password unhashed here, and the login has to accept it in that form as
    // well.
    QTest::keyClicks(login->tpwd, QStringLiteral("plain"));
    QTest::keyClick(login->tpwd, Qt::Key_Return);
    EXPECT_FALSE(login->isVisible()) << "its plain password still opens the way to the upgrade";
    EXPECT_EQ(state.curOperatorCode, QStringLiteral("100002"));
    EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
