/*
 * Drives the tip of the day, the add and modify dialogs, the reminder list and the window of
 * today's reminders through their real widgets, then checks what the clicks leave in the database.
 * A shared fixture sets the operator and stops the clock on a Friday morning, so due days and
 * default ranges come out the same on each run. Whatever would wait for a user is replaced:
 * runDialog fills in and ends a dialog, messages holds prepared answers and file names, and
 * printOutput writes a PDF whose text is read back.
 */
#include "report/engine/output.h"
#include "shell/reminders.h"
#include "shell/windows/reminder_windows.h"
#include "shell/windows/tip_window.h"
#include "shell/windows/today_reminders_window.h"
#include "tests/report/pdf_text.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/xlsx_check.h"
#include "ui/data_grid.h"
#include "ui/documents/party_panel.h"
#include "ui/list_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

using shell::ReminderTab;

// Finds a widget by its object name, for buttons that the test does not reach through a member. A
// wrong name or type is reported under that name, and the null pointer is still returned.
template <class T>
T* child(QWidget& w, const char* name)
{
    T* c = w.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// GoogleTest builds a new fixture object for each test, so the operator, role and clock set in the
// constructor start afresh every time.
class ReminderWindowsTest : public shell_tests::ShellTest {
protected:
    ReminderWindowsTest()
    {
        state.curOperatorCode = QStringLiteral("100001");
        state.curOperatorName = QStringLiteral("admin");
        state.curRoleCode = QStringLiteral("100001");
        // Many expectations hang on this date: a weekly reminder for day 5 is due today, the
        // management list opens on 2024-05-01 to 2024-05-10, and a batch with the expiry 2024-05
        // is listed.
        t.clock().set(QDateTime(QDate(2024, 5, 10), QTime(9, 0)));   // a Friday
        pdf = t.folder() + QStringLiteral("out.pdf");
    }

    // The lambda reads pdf through this when a printout starts, so the fixture has to outlive the
    // window that keeps it. It does, as the windows are locals of the test body. Each printout
    // goes to the same path.
    shell::PrintOutputFactory toPdf()
    {
        return [this](QWidget*) { return std::make_unique<report::PdfOutput>(pdf); };
    }

    // The form feed between pages keeps the end of one page from running into the start of the
    // next and matching by accident.
    QString pdfText()
    {
        return testing_support::pdfPages(pdf).join(u'\f');
    }

    // Inserts a reminder directly, past the dialogs, and returns its id. schedule counts from 1,
    // one more than the index in the dialog's comFs: daily is index 1 there and 2 here, weekly is
    // index 2 there and 3 here. tx_fstxt gets the weekly label whatever schedule is passed, so it
    // says nothing about these rows.
    qint64 reminder(const char* target, int schedule, const char* when, const char* added = "2024-05-10")
    {
        dm().execSql(QStringLiteral("insert into jxc_tx (tx_dx, tx_fs, tx_fstxt, tx_sj, tx_note, tx_zt, tx_tjsj, tx_flag, tx_ts)"
                                    " values (?, ?, '每周提醒', ?, '商品过期提醒', '0', ?, '2', '10')"),
                     {QString::fromUtf8(target), schedule, QString::fromUtf8(when), QString::fromUtf8(added)});
        return dm().ADOConn.lastInsertId();
    }

    // A stock g_kc of 1 against a limit g_zdkc of 5 is what sets off the stock alarm.
    void lowStock() { dm().execSql(QStringLiteral("insert into jxc_goods (g_sn, g_name, g_kc, g_zdkc, g_jy) values ('A', '纱布', 1, 5, 0)")); }
    // The batch refers to goods A, which lowStock inserts; the tests that use both call lowStock
    // first. The expiry is a month without a day.
    void expiringBatch()
    {
        dm().execSql(QStringLiteral("insert into jxc_tkc (g_sn, t_ph, t_yxq, t_sl, ck_sn, t_jhrq) values ('A', 'P1', '2024-05', 3, '100001', '2024-01-02')"));
    }

    QString pdf;
};

// ---- the tip of the day ------------------------------------------------------------------

TEST_F(ReminderWindowsTest, TheTipPagesRoundAndKeepsItsSwitch)
{
    // The expected text is read from the table by id, so the test holds no copy of the tips.
    const auto tipText = [this](qint64 id) { return sql(QStringLiteral("select mr_ts from jxc_mryt where id=?"), {id}); };
    shell::TF_Mryt w(dm(), state);
    w.show();
    EXPECT_EQ(w.currentTipId(), 2);
    EXPECT_EQ(w.lblTip->text(), tipText(2));
    EXPECT_TRUE(w.chkShow->isChecked());
    // The picture's white lettering keeps off its edges.
    const QImage picture = w.Image1->pixmap().toImage();
    // Scans the two outermost columns on either side over the full height; a grey value of 200 or
    // more counts as lettering. ASSERT stops at the first such pixel instead of reporting a whole
    // column.
    for (int y = 0; y < picture.height(); ++y)
        for (int x : {0, 1, picture.width() - 2, picture.width() - 1})
            ASSERT_LT(qGray(picture.pixel(x, y)), 200) << "a letter at the edge, " << x << "," << y;
    // From tip 2 the first click leads to tip 1 and the second wraps round to 16, the last.
    QTest::mouseClick(w.btnPrior, Qt::LeftButton);
    QTest::mouseClick(w.btnPrior, Qt::LeftButton);
    EXPECT_EQ(w.currentTipId(), 16) << "上一贴 on the first shows the last";
    EXPECT_EQ(w.lblTip->text(), tipText(16));
    QTest::mouseClick(w.btnNext, Qt::LeftButton);
    EXPECT_EQ(w.currentTipId(), 1) << "下一贴 on the last shows the first";
    // The clicks went over 1, 16 and back to 1. Just one row may carry the mark, so moving on has
    // to clear it from the tip before; the marked row also takes the clock's date.
    EXPECT_EQ(sql(QStringLiteral("select count(*) from jxc_mryt where mr_state='1'")), QStringLiteral("1"));
    EXPECT_EQ(sql(QStringLiteral("select id||':'||mr_rq from jxc_mryt where mr_state='1'")), QStringLiteral("1:2024-05-10"));

    // Changing the box writes nothing by itself. The switch reaches jxc_txdisp when the window is
    // left by Esc or 退出.
    w.chkShow->setChecked(false);
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(sql(QStringLiteral("select t_mryt from jxc_txdisp")), QStringLiteral("0")) << "Esc leaves as 退出 does";

    w.show();
    EXPECT_FALSE(w.chkShow->isChecked());
    w.chkShow->setChecked(true);
    QTest::mouseClick(w.btnExit, Qt::LeftButton);
    EXPECT_EQ(sql(QStringLiteral("select t_mryt from jxc_txdisp")), QStringLiteral("1"));

    // The column still holds 1 from the exit above, so a close that saved the cleared box would
    // show as 0.
    w.show();
    w.chkShow->setChecked(false);
    w.close();
    EXPECT_EQ(sql(QStringLiteral("select t_mryt from jxc_txdisp")), QStringLiteral("1")) << "the frame keeps nothing";
}

// ---- the reminder dialogs -----------------------------------------------------------------

TEST_F(ReminderWindowsTest, TheAddDialogSavesAWeeklyReminderAndTheModifyDialogReopensIt)
{
    shell::TF_Sjtxgl_Add add(dm(), state);
    add.show();
    EXPECT_EQ(add.windowTitle(), QStringLiteral("添加商品提醒"));
    EXPECT_EQ(add.comFs->currentText(), QStringLiteral("提醒一次"));
    EXPECT_EQ(add.panels->currentIndex(), 0);
    // The date comes from the database clock of the fixture, not from the machine's calendar.
    EXPECT_EQ(add.dtpDate->date(), QDate(2024, 5, 10));
    EXPECT_TRUE(add.rbExpiry->isChecked());
    EXPECT_EQ(add.tts->value(), 10);
    EXPECT_EQ(add.comDx->currentText(), QStringLiteral("全体人员"));
    EXPECT_EQ(add.comDx->itemText(1), QStringLiteral("admin"));

    // A stock reminder takes no number of days, so this choice sets tts to 0 and locks it. Going
    // back to expiry has to bring the default of 10 back, or a 0 would be saved unnoticed.
    QTest::mouseClick(add.rbStock, Qt::LeftButton);
    EXPECT_EQ(add.tts->value(), 0);
    EXPECT_FALSE(add.tts->isEnabled());
    QTest::mouseClick(add.rbExpiry, Qt::LeftButton);
    EXPECT_EQ(add.tts->value(), 10);
    EXPECT_TRUE(add.tts->isEnabled());
    add.tts->setValue(20);

    // The index in comFs picks the kind of reminder: 0 once, 1 daily, 2 weekly, 3 monthly.
    add.comFs->setCurrentIndex(2);
    EXPECT_EQ(add.panels->currentIndex(), 2) << "the weekday boxes";
    // The boxes count from 0 for Monday but the stored text counts from 1, so boxes 0 and 4 are
    // saved as 每周1,5.
    add.chkDay[0]->setChecked(true);
    add.chkDay[4]->setChecked(true);
    add.comDx->setCurrentIndex(1);
    // F5 saves like the OK button. It is sent to the combo box to show that the key works while a
    // field inside the dialog has the focus.
    QTest::keyClick(add.comDx, Qt::Key_F5);
    EXPECT_FALSE(add.isVisible());
    // savedId is dereferenced next, so the test has to stop here if nothing was saved.
    ASSERT_TRUE(add.savedId());
    const qint64 id = *add.savedId();
    EXPECT_EQ(sql(QStringLiteral("select tx_sj||'|'||tx_dx||'|'||tx_ts||'|'||tx_zt from jxc_tx where id=?"), {id}),
              QStringLiteral("每周1,5|admin|20|0"));

    // Builds a new dialog from the row as it is now. The values are handed over at construction,
    // so a dialog made earlier would not show a later save. The row must still exist, since the
    // result of loadReminder is dereferenced unchecked.
    const auto modify = [&] {
        return std::make_unique<shell::TF_Sjtxgl_Modi>(dm(), state, id, *shell::loadReminder(dm(), id, QDate(2024, 5, 10)));
    };
    auto modi = modify();
    modi->show();
    EXPECT_EQ(modi->windowTitle(), QStringLiteral("修改商品提醒"));
    EXPECT_EQ(modi->panels->currentIndex(), 2);
    for (int d = 0; d < 7; ++d)
        EXPECT_EQ(modi->chkDay[d]->isChecked(), d == 0 || d == 4) << d;
    EXPECT_EQ(modi->comDx->currentText(), QStringLiteral("admin"));
    EXPECT_EQ(modi->tts->value(), 20);
    // Going from weekly to monthly has to replace both the time text and the label of the kind.
    // The day keeps its two digits, so 05 becomes 每月05日.
    modi->comFs->setCurrentIndex(3);
    modi->comDay->setCurrentText(QStringLiteral("05"));
    QTest::mouseClick(modi->btnOK, Qt::LeftButton);
    EXPECT_EQ(sql(QStringLiteral("select tx_sj||'|'||tx_fstxt from jxc_tx where id=?"), {id}), QStringLiteral("每月05日|每月提醒"));

    modi = modify();
    modi->show();
    EXPECT_EQ(modi->comDay->currentText(), QStringLiteral("05"));
    // The kind is changed before Esc, so an unwanted save would be seen: tx_sj would read 程序启动时,
    // the text of a daily reminder.
    modi->comFs->setCurrentIndex(1);
    EXPECT_EQ(modi->panels->currentIndex(), 1) << "a daily reminder has no panel of its own";
    QTest::keyClick(modi.get(), Qt::Key_Escape);
    EXPECT_EQ(sql(QStringLiteral("select tx_sj from jxc_tx where id=?"), {id}), QStringLiteral("每月05日")) << "Esc saves nothing";
}

// ---- the management window ----------------------------------------------------------------

TEST_F(ReminderWindowsTest, TheManagementWindowListsAddsChangesDeletesAndPrints)
{
    // The list is filtered by the day a reminder was added. This one was added on 2024-05-10 and
    // falls into the opening range; the next, from 2023-03-01, appears only once the range covers
    // all dates.
    const qint64 thisMonth = reminder("admin", 3, "每周5");
    reminder("全体人员", 2, "程序启动时", "2023-03-01");
    shell::TF_Sjtxgl2 w(dm(), state);
    w.printOutput = toPdf();
    std::vector<QString> dialogs;
    // Takes the place of a modal run, which would block the test: it notes the title, presses OK
    // and returns the dialog's result. The cast to a reference throws if the window ever hands
    // over a dialog that is not a ReminderDialog.
    w.runDialog = [&](QDialog& d) {
        dialogs.push_back(d.windowTitle());
        auto& reminderDialog = dynamic_cast<shell::ReminderDialog&>(d);
        reminderDialog.show();
        QTest::mouseClick(reminderDialog.btnOK, Qt::LeftButton);
        return d.result();
    };
    w.show();
    EXPECT_EQ(w.page()->dateRange()->from(), QDate(2024, 5, 1));
    EXPECT_EQ(w.page()->dateRange()->to(), QDate(2024, 5, 10));
    // A search refills this same dataset, so the reference stays good and the counts below show
    // the current rows.
    db::Dataset& list = *w.page()->grid()->dataset();
    ASSERT_EQ(list.recordCount(), 1);
    EXPECT_EQ(list.fieldByName(u"zt").asString(), QStringLiteral("未提醒"));
    EXPECT_EQ(w.page()->grid()->footerText(u"tx_sj"), QStringLiteral("数量：1"));

    // The entry is picked by its place at the end of the menu; one added after it would be
    // triggered instead.
    w.page()->dateRange()->menu()->actions().back()->trigger();   // 所有时间
    EXPECT_EQ(list.recordCount(), 2);

    QTest::mouseClick(child<QPushButton>(w, "btnAdd"), Qt::LeftButton);
    EXPECT_EQ(dialogs.back(), QStringLiteral("添加商品提醒"));
    EXPECT_EQ(list.recordCount(), 2) << "the next search shows it";
    QTest::keyClick(w.page()->searchEdit(), Qt::Key_F2);
    EXPECT_EQ(list.recordCount(), 3);

    // Double click and buttons work on the current record, so the wanted row is located first.
    ASSERT_TRUE(list.locate(u"id", thisMonth));
    // Marks the reminder as already given, without the window's knowledge. Saving it in the modify
    // dialog has to reset the state to 0, so that it counts as 未提醒 again.
    dm().execSql(QStringLiteral("update jxc_tx set tx_zt='1' where id=?"), {thisMonth});
    w.page()->grid()->rowDoubleClicked(list.recNo());
    EXPECT_EQ(dialogs.back(), QStringLiteral("修改商品提醒"));
    EXPECT_EQ(sql(QStringLiteral("select tx_zt from jxc_tx where id=?"), {thisMonth}), QStringLiteral("0"));

    QTest::mouseClick(child<QPushButton>(w, "btnPrin"), Qt::LeftButton);
    const QString text = pdfText();
    EXPECT_TRUE(text.contains(QStringLiteral("事件提醒表"))) << text.toStdString();
    // All dates is a range with real bounds, and the printout shows them.
    EXPECT_TRUE(text.contains(QStringLiteral("查询日期：2000-01-01至9999-12-31")));
    EXPECT_TRUE(text.contains(QStringLiteral("每周5")));

    // The answer has to be ready before the click, because the question is asked and answered
    // within it. No leaves the three rows; Yes then removes the current one.
    messages.answers = {ui::Button::No};
    QTest::mouseClick(child<QPushButton>(w, "btnDele"), Qt::LeftButton);
    EXPECT_EQ(messages.lastText(), QStringLiteral("您确定要删除当前事件提醒吗！"));
    EXPECT_EQ(sql(QStringLiteral("select count(*) from jxc_tx")), QStringLiteral("3"));
    messages.answers = {ui::Button::Yes};
    QTest::mouseClick(child<QPushButton>(w, "btnDele"), Qt::LeftButton);
    EXPECT_EQ(sql(QStringLiteral("select count(*) from jxc_tx")), QStringLiteral("2"));
    EXPECT_EQ(list.recordCount(), 2);

    w.close();
    EXPECT_FALSE(list.active()) << "closing closes the list";
}

// ---- today's reminders --------------------------------------------------------------------

TEST_F(ReminderWindowsTest, TodaysRemindersOpenOnExpiryThenEventsThenStockWithTheirCounters)
{
    // The first three columns say which reminders exist. Expiry goes before events and events
    // before stock when the opening tab is chosen, and with nothing due the window opens on
    // events. Both expected texts are in the order events, stock, expiry.
    const struct {
        bool stock, event, expiry;
        ReminderTab opens;
        const char* counters;   // events|stock|expiry
        const char* footers;
    } cases[] = {
        {true, false, false, ReminderTab::StockAlarm, "0 条|1 条|0 条", "记录数：0|商品合计：1|记录数：0"},
        {true, true, false, ReminderTab::Events, "1 条|1 条|0 条", "记录数：1|商品合计：1|记录数：0"},
        {true, true, true, ReminderTab::Expiry, "1 条|1 条|1 条", "记录数：1|商品合计：1|记录数：1"},
        {false, false, false, ReminderTab::Events, "0 条|0 条|0 条", "记录数：0|商品合计：0|记录数：0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.counters);
        // All cases share one database. Without this the batch of the third case would still be
        // counted in the fourth, which expects zeros.
        for (const char* table : {"jxc_goods", "jxc_tkc", "jxc_tx"})
            dm().execSql(QStringLiteral("delete from %1").arg(QLatin1String(table)));
        if (c.stock)
            lowStock();
        if (c.event)
            reminder("全体人员", 3, "每周5");   // Friday, today
        if (c.expiry)
            expiringBatch();
        shell::TF_Sjtx w(dm(), state);
        w.show();
        EXPECT_EQ(w.currentTab(), c.opens);
        EXPECT_EQ(w.counter(ReminderTab::Events)->text() + u'|' + w.counter(ReminderTab::StockAlarm)->text() + u'|'
                      + w.counter(ReminderTab::Expiry)->text(),
                  QString::fromUtf8(c.counters));
        EXPECT_EQ(w.page(ReminderTab::Events)->grid()->footerText(u"tx_sj") + u'|'
                      + w.page(ReminderTab::StockAlarm)->grid()->footerText(u"g_sn") + u'|'
                      + w.page(ReminderTab::Expiry)->grid()->footerText(u"g_sn"),
                  QString::fromUtf8(c.footers));
        // The receivables counter is blank, not 0 条, as long as its tab has not been opened.
        // TheReceivablesTabPicksACustomer opens it and then finds a count there.
        EXPECT_EQ(w.counter(ReminderTab::Receivables)->text(), QString());
        EXPECT_TRUE(w.pages->isTabVisible(int(ReminderTab::Receivables)));
        w.close();
    }
}

TEST_F(ReminderWindowsTest, TheReceivablesTabNeedsTheRightToTheReceivables)
{
    // wlzk holds one character per right. This role has 110 and gets 111 below, so the third
    // character alone decides whether the tab is shown.
    dm().execSql(QStringLiteral("insert into jxc_role (r_sn, r_name, cggl, xsgl, kcgl, wlzk, tjgl, rcgl, whgl, qtcz)"
                                " values ('200001', '仓管', '1', '1', '1', '110', '1', '1', '1', '1')"));
    state.curRoleCode = QStringLiteral("200001");
    shell::TF_Sjtx w(dm(), state);
    w.show();
    EXPECT_FALSE(w.pages->isTabVisible(int(ReminderTab::Receivables)));
    w.close();
    dm().execSql(QStringLiteral("update jxc_role set wlzk='111' where r_sn='200001'"));
    // The right is looked up again on show, so the same window gains the tab without being built
    // anew.
    w.show();
    EXPECT_TRUE(w.pages->isTabVisible(int(ReminderTab::Receivables)));
}

TEST_F(ReminderWindowsTest, TheStartUpSwitchIsWrittenBackOnClosing)
{
    shell::TF_Sjtx w(dm(), state);
    w.show();
    EXPECT_FALSE(w.chkDisp->isChecked());
    w.chkDisp->setChecked(true);
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_EQ(sql(QStringLiteral("select t_sjtx from jxc_txdisp")), QStringLiteral("1"));
    // The query belongs to the data module, which outlives the window, so the window has to close
    // it on leaving.
    EXPECT_FALSE(dm().query(u"Q_Sjtx3").active());
    w.show();
    EXPECT_TRUE(w.chkDisp->isChecked());
    w.chkDisp->setChecked(false);
    // Unlike the tip of the day, this window saves its switch on a plain close() as well as on
    // Esc.
    w.close();
    EXPECT_EQ(sql(QStringLiteral("select t_sjtx from jxc_txdisp")), QStringLiteral("0"));
}

TEST_F(ReminderWindowsTest, TheEventTabAddsChangesAndDeletesReminders)
{
    const qint64 friday = reminder("全体人员", 3, "每周5");
    shell::TF_Sjtx w(dm(), state);
    int managed = 0;
    // The window only calls this hook to open the management, so a counter is enough to prove the
    // click.
    w.openManagement = [&](QWidget*) { ++managed; };
    // Serves both adding and changing, and turns either into a daily reminder. 程序启动时 in the Friday
    // row is therefore the sign that the change was saved.
    w.runDialog = [](QDialog& d) {
        auto& dialog = dynamic_cast<shell::ReminderDialog&>(d);
        dialog.show();
        dialog.comFs->setCurrentIndex(1);   // daily
        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
        return d.result();
    };
    w.show();
    db::Dataset& events = *w.page(ReminderTab::Events)->grid()->dataset();
    ASSERT_EQ(events.recordCount(), 1);
    QTest::mouseClick(child<QPushButton>(w, "btnAdd"), Qt::LeftButton);
    EXPECT_EQ(events.recordCount(), 2) << "listed at once";
    EXPECT_EQ(w.counter(ReminderTab::Events)->text(), QStringLiteral("2 条"));
    // Adding refreshed the list and may have moved the current record, so the row is located again
    // before each button that acts on it.
    ASSERT_TRUE(events.locate(u"id", friday));
    QTest::mouseClick(child<QPushButton>(w, "btnModi"), Qt::LeftButton);
    EXPECT_EQ(sql(QStringLiteral("select tx_sj from jxc_tx where id=?"), {friday}), QStringLiteral("程序启动时"));
    ASSERT_TRUE(events.locate(u"id", friday));
    QTest::mouseClick(child<QPushButton>(w, "btnDele"), Qt::LeftButton);
    EXPECT_EQ(messages.lastText(), QStringLiteral("您确定要删除该提醒信息吗！"));
    EXPECT_EQ(events.recordCount(), 1);
    EXPECT_EQ(sql(QStringLiteral("select count(*) from jxc_tx where id=?"), {friday}), QStringLiteral("0"));
    EXPECT_EQ(w.popup(ReminderTab::Events)->actions().size(), 5);
    EXPECT_EQ(w.popup(ReminderTab::StockAlarm)->actions().size(), 2);

    w.pages->setCurrentIndex(int(ReminderTab::Expiry));
    QTest::mouseClick(w.btnAuto, Qt::LeftButton);
    EXPECT_EQ(managed, 1) << "自动提醒 opens the reminder management";
}

TEST_F(ReminderWindowsTest, EveryTabExportsAndThreePrint)
{
    lowStock();
    expiringBatch();
    reminder("全体人员", 3, "每周5");
    dm().execSql(QStringLiteral("insert into jxc_ghsxx (ghs_sn, ghs_name, ghs_xkzh, ghs_forbid, ck_sn)"
                                " values ('200001', '华康器械', 'XK-1', 0, '-1')"));
    shell::TF_Sjtx w(dm(), state);
    w.printOutput = toPdf();
    w.show();

    QTemporaryDir dir;
    // Each line gives a tab, its export button, the first two headings and the first cell of its
    // single record.
    const struct {
        ReminderTab tab;
        const char* exportButton;
        QStringList head;
        const char* firstCell;
    } tabs[] = {
        {ReminderTab::Events, "btnExport", {QStringLiteral("提醒时间"), QStringLiteral("提醒内容")}, "每周5"},
        {ReminderTab::StockAlarm, "btnExport2", {QStringLiteral("商品编号"), QStringLiteral("商品名称")}, "A"},
        {ReminderTab::Expiry, "btnExport3", {QStringLiteral("商品编号"), QStringLiteral("商品名称")}, "A"},
        {ReminderTab::Licences, "btnExport5", {QStringLiteral("供货商编号"), QStringLiteral("供货商名称")}, "200001"},
    };
    for (const auto& tab : tabs) {
        SCOPED_TRACE(tab.exportButton);
        w.pages->setCurrentIndex(int(tab.tab));
        const QString path = dir.filePath(QString::fromLatin1(tab.exportButton) + QStringLiteral(".xlsx"));
        // The export asks for its file name through the scripted messages, so the path has to be
        // set before the click. A name of its own for each tab keeps an earlier file from being
        // read instead.
        messages.files = {path};
        QTest::mouseClick(child<QPushButton>(w, tab.exportButton), Qt::LeftButton);
        const auto content = testing_support::readXlsx(path);
        ASSERT_TRUE(content.ok) << content.error.toStdString();
        // Two rows are the headings and the one record of the tab; the footer with its count is
        // not exported.
        ASSERT_EQ(content.rows.size(), 2);
        EXPECT_EQ(content.rows[0].mid(0, 2), tab.head);
        EXPECT_EQ(content.rows[1][0], QString::fromUtf8(tab.firstCell));
    }
    EXPECT_EQ(w.page(ReminderTab::Licences)->grid()->footerText(u"ghs_sn"), QStringLiteral("记录数：1"))
        << "a permit without an expiry date counts";

    // Each print is recognised by its title, the condition it was made under and one value from
    // the data. For events the range is today alone, and for expiry it is the 10 days of warning.
    const struct {
        ReminderTab tab;
        const char* button;
        QStringList expected;
    } prints[] = {
        {ReminderTab::Events, "btnPrin", {QStringLiteral("商品事件提醒记录"), QStringLiteral("提醒日期：2024-05-10至2024-05-10"), QStringLiteral("每周5")}},
        {ReminderTab::StockAlarm, "btnPrin2", {QStringLiteral("库存报警商品"), QStringLiteral("当前仓库：所有仓库"), QStringLiteral("纱布")}},
        {ReminderTab::Expiry, "btnPrin3", {QStringLiteral("商品过期查询"), QStringLiteral("查询还有10天过期的商品"), QStringLiteral("P1")}},
    };
    for (const auto& p : prints) {
        SCOPED_TRACE(p.button);
        // The prints share one path. With the old file gone, a print that writes nothing cannot
        // pass on the text of the one before.
        QFile::remove(pdf);
        w.pages->setCurrentIndex(int(p.tab));
        QTest::mouseClick(child<QPushButton>(w, p.button), Qt::LeftButton);
        const QString text = pdfText();
        for (const QString& e : p.expected)
            EXPECT_TRUE(text.contains(e)) << e.toStdString() << "\n" << text.toStdString();
    }
}

TEST_F(ReminderWindowsTest, TheReceivablesTabPicksACustomer)
{
    // kh_jm holds the initials by which the picker finds a customer: typing yzs in small letters
    // below must match YZS and leave JYY out.
    dm().execSql(QStringLiteral("insert into jxc_khxx (kh_sn, kh_name, kh_jm, kh_forbid, ck_sn, kt_sn) values"
                                " ('200001', '甲医院', 'JYY', 0, '-1', '1000'), ('200002', '乙诊所', 'YZS', 0, '-1', '1000')"));
    dm().execSql(QStringLiteral("insert into jxc_ysyfk (k_type, k_ghskh, k_rq, k_ljje, gl_djh) values"
                                " ('kh', '200001', '2024-05-01', 100, 'XS1'), ('kh', '200002', '2024-05-02', 50.5, 'XS2')"));
    shell::TF_Sjtx w(dm(), state);
    w.show();
    w.pages->setCurrentIndex(int(ReminderTab::Receivables));
    const ui::DataGrid* grid = w.page(ReminderTab::Receivables)->grid();
    EXPECT_EQ(grid->dataset()->recordCount(), 2);
    // 100 and 50.5 add up to 150.50, shown with two decimals.
    EXPECT_EQ(grid->footerText(u"k_ljje"), QStringLiteral("单据合计：150.50"));
    EXPECT_EQ(w.counter(ReminderTab::Receivables)->text(), QStringLiteral("2 条"));

    // The box is ticked first to show that typing a name clears it without a click.
    w.chkAllKh->setChecked(true);
    QTest::keyClicks(w.tKhName, QStringLiteral("yzs"));
    EXPECT_FALSE(w.chkAllKh->isChecked());
    EXPECT_TRUE(w.customerPicker->isVisible());
    EXPECT_EQ(w.customerPicker->dataset().recordCount(), 1);
    // F5 takes the picker's current row: the full name replaces the typed initials, and the list
    // shrinks to the one entry of that customer.
    QTest::keyClick(w.tKhName, Qt::Key_F5);
    EXPECT_FALSE(w.customerPicker->isVisible());
    EXPECT_EQ(w.tKhName->text(), QStringLiteral("乙诊所"));
    EXPECT_EQ(grid->dataset()->recordCount(), 1);
    EXPECT_EQ(grid->footerText(u"kh_name"), QStringLiteral("记录数：1"));

    QTest::mouseClick(w.btnKh, Qt::LeftButton);
    EXPECT_TRUE(w.customerPicker->isVisible());
    // The key goes to the name field while the picker is open. It may close just the picker; the
    // window itself closes on Esc, as TheStartUpSwitchIsWrittenBackOnClosing shows.
    QTest::keyClick(w.tKhName, Qt::Key_Escape);
    EXPECT_FALSE(w.customerPicker->isVisible());
    EXPECT_TRUE(w.isVisible()) << "Esc hides the picker first";
    // Ticking the box again has to undo the choice as a whole: the name is emptied and both
    // customers' entries return.
    QTest::mouseClick(w.chkAllKh, Qt::LeftButton);
    EXPECT_EQ(w.tKhName->text(), QString());
    EXPECT_EQ(grid->dataset()->recordCount(), 2);
}

}  // namespace
