/*
 * Drives the shell's small windows one by one: the grid hint, the toast, the about box, the help
 * window, the document folder and the notepad. The tests call slots, click buttons and send keys
 * directly, then look at the widgets, the run-time state or the database. Nothing waits for real
 * time or a real browser: timers are stopped and ticked by hand, a start time is moved back, and
 * opened addresses end in UrlCatcher. The notepad tests also depend on the window reading its row
 * on show and writing it on close.
 */
#include "shell/windows/about_window.h"
#include "shell/windows/grid_hint_window.h"
#include "shell/windows/gsp_window.h"
#include "shell/windows/help_window.h"
#include "shell/windows/notepad_window.h"
#include "shell/windows/tips_window.h"
#include "tests/shell/shell_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <QDesktopServices>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>

namespace {

using SmallWindowsTest = shell_tests::ShellTest;

// Catches the addresses the windows open, instead of a browser.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Qt calls the handler by the slot's name through the meta-object, which is why the class
    // needs Q_OBJECT, a slot called open and the moc include at the end.
    UrlCatcher()
    {
        for (const char* scheme : {"http", "https", "file"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~UrlCatcher() override
    {
        // URL handlers are global to the process; left registered, they would point to a destroyed
        // object in the next test.
        for (const char* scheme : {"http", "https", "file"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QStringList opened;

public Q_SLOTS:
    void open(const QUrl& url) { opened << url.toString(); }
};

TEST_F(SmallWindowsTest, TheGridHintPutsGridsIntoLayoutModeOnlyWhenConfirmed)
{
    shell::TF_GridMsg hint(state);
    EXPECT_EQ(hint.windowTitle(), QStringLiteral("列表信息界面布局调整操作提示"));
    // F5 confirms and sets the mode to 1, Esc leaves it empty. The mode is set to 1 before each
    // round so that clearing it on show can be seen.
    for (const auto& [key, mode] : {std::pair{Qt::Key_F5, "1"}, std::pair{Qt::Key_Escape, ""}}) {
        state.gridLayoutEditing = QStringLiteral("1");
        hint.show();
        EXPECT_EQ(state.gridLayoutEditing, QString()) << "showing the hint clears the mode";
        QTest::keyClick(&hint, key);
        EXPECT_FALSE(hint.isVisible());
        EXPECT_EQ(state.gridLayoutEditing, QString::fromLatin1(mode));
    }
}

TEST_F(SmallWindowsTest, TheToastRisesWaitsAndSinksAway)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The first row below the usable area, so a toast whose y equals it is still completely out of
    // sight.
    const int bottom = area.y() + area.height();
    shell::TF_Tips tips;
    for (int round = 0; round < 2; ++round) {   // a second toast starts from below again
        tips.showTip(QStringLiteral("打印完成"));
        EXPECT_EQ(tips.windowTitle(), QStringLiteral("系统提示"));
        EXPECT_EQ(tips.Label1->text(), QStringLiteral("打印完成"));
        EXPECT_EQ(tips.y(), bottom);
        EXPECT_EQ(tips.x() + tips.width(), area.x() + area.width() - 1);
        EXPECT_TRUE(tips.Timer1->isActive());
        tips.Timer1->stop();   // the test ticks by itself

        int ticks = 0;
        // Step tells the phase: 1 is moving. The counter goes up before each tick and stops when
        // Step changes, so it equals the ticks made: 100 pixels at 2 a tick gives 50. The limit of
        // 1000 ends the loop if Step never changes.
        while (tips.Step == 1 && ++ticks < 1000)
            tips.Timer1Timer();
        EXPECT_EQ(ticks, 50) << "2 pixels a tick up to 100 above the bottom";
        EXPECT_EQ(tips.y(), bottom - 100);
        tips.Timer1Timer();
        EXPECT_EQ(tips.Step, 2) << "it waits";
        // Moving the start of the wait three seconds back lets the next tick see it as over,
        // without sleeping.
        tips.ShowBeginTime = QDateTime::currentDateTime().addSecs(-3);
        tips.Timer1Timer();
        EXPECT_EQ(tips.Step, 3);
        // The tick after Step 3 hands over to the second timer, which is stopped here as well so
        // that the loop below alone moves the toast.
        tips.Timer1Timer();
        EXPECT_TRUE(tips.Timer2->isActive());
        tips.Timer2->stop();

        ticks = 0;
        // Step is shared by both timers and is back at 1 for the way down. Were it not, the loop
        // would not run and the toast would still be 100 above the bottom.
        while (tips.Step == 1 && ++ticks < 1000)
            tips.Timer2Timer();
        EXPECT_EQ(tips.y(), bottom);
        // Reaching the bottom does not hide the toast yet: one tick ends the movement, the next
        // hides the window and stops the timer.
        tips.Timer2Timer();
        EXPECT_TRUE(tips.isVisible());
        tips.Timer2Timer();
        EXPECT_FALSE(tips.isVisible()) << "it hides itself and is kept";
        EXPECT_FALSE(tips.Timer2->isActive());
    }
}

TEST_F(SmallWindowsTest, TheAboutBoxShowsTheHomePageAndClosesOnAClickOrEsc)
{
    UrlCatcher urls;
    const QString home = dm().installation().vendorHomeUrl;
    {
        shell::TF_About about(home);
        about.show();
        EXPECT_TRUE(about.homeUrl->text().contains(home));
        // Emits the label's signal directly, as hitting the link with a mouse click would depend
        // on the font and the layout.
        Q_EMIT about.homeUrl->linkActivated(home);
        EXPECT_EQ(urls.opened, QStringList{home});
        QTest::mouseClick(about.Image1, Qt::LeftButton);
        EXPECT_FALSE(about.isVisible());
    }
    shell::TF_About about(home);
    about.show();
    QTest::keyClick(&about, Qt::Key_Escape);
    EXPECT_FALSE(about.isVisible());
}

TEST_F(SmallWindowsTest, TheHelpWindowShowsTheManualAndOpensTheSupportPage)
{
    UrlCatcher urls;
    // The manual has to lie in the program folder before the window is shown, since its text is
    // checked right after show().
    QFile manual(t.folder() + QStringLiteral("readme.htm"));
    ASSERT_TRUE(manual.open(QIODevice::WriteOnly));
    manual.write("<html><body><h1>使用说明</h1></body></html>");
    manual.close();

    shell::TF_Rjbz help(dm(), state);
    int tips = 0;
    help.showTipOfTheDay = [&](QWidget* parent) {
        EXPECT_EQ(parent, &help);
        ++tips;
    };
    help.show();
    EXPECT_EQ(help.windowTitle(), QStringLiteral("软件帮助"));
    EXPECT_EQ(help.pages->currentIndex(), 0);
    EXPECT_EQ(help.pages->tabText(0), QStringLiteral("在线帮助"));
    EXPECT_FALSE(help.pages->isTabVisible(1));
    EXPECT_TRUE(help.Web1->toPlainText().contains(QStringLiteral("使用说明")));

    help.btnSupport->click();
    EXPECT_EQ(urls.opened, QStringList{dm().installation().vendorHomeUrl});
    help.btnTip->click();
    EXPECT_EQ(tips, 1);
    help.btnRemind->click();   // not wired: nothing happens

    bool aboutShown = false;
    // The about box is modal and blocks inside click(), so its closing has to be queued first; the
    // timer fires in the dialog's own event loop, and reject() lets click() return.
    QTimer::singleShot(0, [&] {
        auto* about = qobject_cast<shell::TF_About*>(QApplication::activeModalWidget());
        aboutShown = about != nullptr;
        if (about)
            about->reject();
    });
    help.btnAbout->click();
    EXPECT_TRUE(aboutShown);
    help.btnExit->click();
    EXPECT_FALSE(help.isVisible());
}

TEST_F(SmallWindowsTest, TheQualityDocumentsAreTheFilesOfTheirFolder)
{
    shell::TF_Gspwd documents(t.folder());
    documents.show();
    EXPECT_EQ(documents.windowTitle(), QStringLiteral("GSP管理文档"));
    EXPECT_EQ(documents.shownFiles(), QStringList()) << "no folder, nothing shown";

    QDir().mkpath(documents.folder());
    QFile doc(documents.folder() + QStringLiteral("质量手册.doc"));
    ASSERT_TRUE(doc.open(QIODevice::WriteOnly));
    doc.close();
    QFile outside(t.folder() + QStringLiteral("记录.xls"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.close();
    // The file was put there behind the window's back; hiding and showing makes it read the folder
    // again.
    documents.hide();
    documents.show();
    EXPECT_EQ(documents.shownFiles(), QStringList{QStringLiteral("质量手册.doc")});

    // Puts a file on the clipboard as a file manager would. The clipboard takes ownership of the
    // mime data, so it is not deleted here.
    auto* mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(outside.fileName())});
    QApplication::clipboard()->setMimeData(mime);
    documents.pasteFiles();
    EXPECT_EQ(documents.shownFiles(), QStringList({QStringLiteral("记录.xls"), QStringLiteral("质量手册.doc")}));
    EXPECT_TRUE(QFile::exists(documents.folder() + QStringLiteral("记录.xls")));
}

class NotepadTest : public shell_tests::ShellTest {
protected:
    QString storedNote() { return sql(QStringLiteral("select bq_txt from jxc_bqjl")); }
    // The note is stored as HTML; passing it through a text document leaves the bare text, so the
    // checks do not depend on Qt's markup.
    static QString plain(const QString& html)
    {
        QTextDocument d;
        d.setHtml(html);
        return d.toPlainText();
    }
};

TEST_F(NotepadTest, FindStartsAtTheSecondCharacterAndSelectsOne)
{
    dm().execSql(QStringLiteral("insert into jxc_bqjl (bq_txt) values ('Order paper. order pens.')"));
    shell::TF_Bqjl notepad(dm(), state);
    notepad.show();
    EXPECT_EQ(notepad.windowTitle(), QStringLiteral("便签记录"));
    EXPECT_EQ(notepad.bqNote->toPlainText(), QStringLiteral("Order paper. order pens."));
    EXPECT_EQ(notepad.fontSize->currentText(), QStringLiteral("12"));

    // The blanks around the word and its capitals must not matter. The search begins at position
    // 1, so the Order at 0 is missed and the order at 13 is found, with one character selected
    // rather than the whole word.
    notepad.tword->setText(QStringLiteral(" ORDER "));
    QTest::keyClick(notepad.tword, Qt::Key_F5);
    const QTextCursor found = notepad.bqNote->textCursor();
    EXPECT_EQ(found.selectionStart(), 13) << "the first word is not found at the start";
    EXPECT_EQ(found.selectedText(), QStringLiteral("o"));

    notepad.tword->setText(QStringLiteral("pencil"));
    notepad.btnFindClick();
    EXPECT_EQ(notepad.bqNote->textCursor().selectionStart(), 13) << "not found: nothing moves";
}

TEST_F(NotepadTest, TheNoteIsSavedOnClosingAndAnEmptyOneBecomesNoContent)
{
    dm().execSql(QStringLiteral("insert into jxc_bqjl (bq_txt) values ('')"));
    shell::TF_Bqjl notepad(dm(), state);
    notepad.show();
    QTest::keyClick(&notepad, Qt::Key_Escape);
    EXPECT_FALSE(notepad.isVisible());
    EXPECT_EQ(plain(storedNote()), QStringLiteral("无内容"));
    EXPECT_FALSE(dm().query(u"Q_Bqjl").active()) << "closing closes the dataset";

    notepad.show();
    EXPECT_EQ(notepad.bqNote->toPlainText(), QStringLiteral("无内容"));
    // The time goes in at the cursor, so the cursor is moved behind the text first. The expected
    // stamp is a fixed one, so it does not come from the system clock.
    notepad.bqNote->moveCursor(QTextCursor::End);
    notepad.btnTimeClick();
    notepad.bqNote->selectAll();
    notepad.btnBold->click();
    notepad.close();
    EXPECT_EQ(plain(storedNote()), QStringLiteral("无内容2022-08-28 10:30"));
    EXPECT_TRUE(storedNote().contains(QStringLiteral("font-weight:700")));
}

TEST_F(NotepadTest, WithoutItsRowTheNotepadSavesNothing)
{
    // jxc_bqjl has no row here. Closing must neither insert one nor bring up a message, and the
    // typed text is dropped.
    shell::TF_Bqjl notepad(dm(), state);
    notepad.show();
    notepad.bqNote->setPlainText(QStringLiteral("lost"));
    notepad.close();
    EXPECT_FALSE(notepad.isVisible());
    EXPECT_EQ(sql(QStringLiteral("select count(*) from jxc_bqjl")), QStringLiteral("0"));
    EXPECT_TRUE(messages.shown.empty());
}

}  // namespace

#include "small_windows_test.moc"
