/*
 * Covers the moments around the start of the two programs: the lock against a second copy, date
 * texts that ignore the locale, the splash dialog and the display of uncaught errors. The first
 * test launches the real executables, named by CORVANE_EXE and TILLORA_EXE; the others call the
 * code in process. TMPDIR and the default locale belong to the whole process, so the tests that
 * change them undo it for those that follow.
 */
#include "db/clock.h"
#include "db/errors.h"
#include "shell/single_instance.h"
#include "shell/windows/splash.h"
#include "ui/error_rule.h"
#include "ui/messages.h"

#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

TEST(ProgramStart, ASecondCopyEndsAtOnceAndSilently)
{
    QTemporaryDir tmp;
    for (const auto& [exe, mutex] : {std::pair{CORVANE_EXE, "corvanemutex"}, std::pair{TILLORA_EXE, "tilloramutex"}}) {
        // The lock is taken with TMPDIR set to a folder of the test's own, which keeps it apart
        // from a copy really running on the machine. The child process gets the same folder below,
        // so that both look for the lock in one place.
        qputenv("TMPDIR", tmp.path().toUtf8());
        shell::SingleInstance first(QString::fromLatin1(mutex));
        ASSERT_TRUE(first.acquired());
        // The temporary asks for the name while first still holds it. first lives to the end of
        // the loop body and so also holds off the child process.
        EXPECT_FALSE(shell::SingleInstance(QString::fromLatin1(mutex)).acquired());
        qunsetenv("TMPDIR");

        QProcess second;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TMPDIR"), tmp.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("CORVANE_HOME"), tmp.path());
        second.setProcessEnvironment(env);
        second.start(QString::fromUtf8(exe), {});
        // A copy that waited for the first would never end: ctest's timeout tells it; a start
        // on a busy machine may take its time.
        ASSERT_TRUE(second.waitForFinished(-1)) << "the second copy must not wait for anything";
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_TRUE(second.readAll().isEmpty());
    }
}

TEST(ProgramStart, DatesKeepTheirFormatWhateverTheLocale)
{
    // Hour, minute and second have one digit each, so a lost leading zero would show: 9, 5 and 7
    // must give 09:05:07.
    const QDateTime t(QDate(2022, 8, 28), QTime(9, 5, 7));
    for (const auto& locale : {QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::English, QLocale::UnitedStates),
                               QLocale(QLocale::Chinese, QLocale::China)}) {
        QLocale::setDefault(locale);
        EXPECT_EQ(db::dateText(t.date()), QStringLiteral("2022-08-28"));
        EXPECT_EQ(db::timeText(t.time()), QStringLiteral("09:05:07"));
        EXPECT_EQ(db::dateTimeText(t), QStringLiteral("2022-08-28 09:05:07"));
    }
    QLocale::setDefault(QLocale::c());
}

TEST(ProgramStart, SplashStepsThroughItsTextsAndCloses)
{
    shell::TF_Loading splash(QStringLiteral("corvane版"));
    splash.show();
    EXPECT_EQ(splash.windowTitle(), QStringLiteral("tessarocorvane版"));
    EXPECT_EQ(splash.lMsg->text(), QStringLiteral("正在装载系统......"));
    EXPECT_EQ(splash.Timer1->interval(), 1000);
    EXPECT_TRUE(splash.Timer1->isActive());
    // The ticks are called by hand and no event loop runs in between, so the real timer cannot add
    // one. Two ticks change the text and the third accepts the dialog.
    splash.Timer1Timer();
    EXPECT_EQ(splash.lMsg->text(), QStringLiteral("正在设置环境参数......"));
    splash.Timer1Timer();
    EXPECT_EQ(splash.lMsg->text(), QStringLiteral("系统即将启动......"));
    EXPECT_TRUE(splash.isVisible());
    splash.Timer1Timer();
    EXPECT_FALSE(splash.isVisible());
    EXPECT_EQ(splash.result(), QDialog::Accepted);
}

TEST(ProgramStart, UncaughtErrorsAreShownByType)
{
    ui::ScriptedMessages script;
    // The return value says whether the program has to end. An OpenError gives true, and a fixed
    // message replaces its own text.
    EXPECT_TRUE(ui::ApplicationEvents1Exception(db::OpenError(QStringLiteral("file is not a database: jxc.mdb"))));
    EXPECT_EQ(script.lastText(), QStringLiteral("数据库格式不可识别！\r\n\r\n系统将退出！"));

    // Another error naming the file is no reason to end the program.
    EXPECT_FALSE(ui::ApplicationEvents1Exception(db::DbError(QStringLiteral("No Such Table: JXC_GOODS in jxc.mdb"))));
    // The error's own text is shown in lower case, so JXC_GOODS becomes jxc_goods.
    EXPECT_EQ(script.lastText(), QStringLiteral("no such table: jxc_goods in jxc.mdb"));
    EXPECT_EQ(script.shown.back().title, QStringLiteral("系统提示"));
}
