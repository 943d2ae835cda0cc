/*
 * Checks the reminder functions against a test database: which jxc_tx rows fall due on a day, how
 * a form is stored and read back, and what the list statements return. Tests write their rows with
 * plain SQL, call a shell function, then read the table or run the returned statement and compare
 * ids or texts. Result rows are read through one shared scratch dataset, QueryTmp, so they must be
 * taken out before it is opened again. The last test covers the tip of the day, which rests on the
 * same habit of recording what was shown.
 */
#include "shell/reminders.h"
#include "shell/tip_of_the_day.h"
#include "shell/today_reminders.h"
#include "tests/shell/shell_fixture.h"

#include <set>

namespace {

using shell::ReminderContent;
using shell::ReminderForm;
using shell::Schedule;

// Adds an operator, a fixed clock and three small helpers to the shell fixture, so that a test
// body can consist of rows and expectations.
class RemindersTest : public shell_tests::ShellTest {
protected:
    RemindersTest()
    {
        state.curOperatorCode = QStringLiteral("100001");
        state.curOperatorName = QStringLiteral("admin");
        state.curRoleCode = QStringLiteral("100001");
        // This is a Friday. The tests that expect 2024-05-10 as the day of adding, or pass it as
        // today, use the same day, so change them together.
        t.clock().set(QDateTime(QDate(2024, 5, 10), QTime(9, 0)));
    }

    // Inserts a row directly instead of through saveReminder, so the schedule number and day text
    // are stored exactly as given, even combinations no form would produce. The numbers are 1 for
    // once, 2 daily, 3 weekly and 4 monthly. The day of adding is fixed at 2024-05-01, which the
    // management list test relies on for its range.
    qint64 reminder(const char* target, int schedule, const char* when, const char* reminded = "0")
    {
        dm().execSql(QStringLiteral("insert into jxc_tx (tx_dx, tx_fs, tx_sj, tx_zt, tx_tjsj) values (?, ?, ?, ?, ?)"),
                     {QString::fromUtf8(target), schedule, QString::fromUtf8(when), QString::fromUtf8(reminded),
                      QStringLiteral("2024-05-01")});
        // Must directly follow the insert on the same connection, or it would give the id of some
        // other row.
        return dm().ADOConn.lastInsertId();
    }

    // The ids of a list's rows, in their order.
    std::vector<qint64> ids(const shell::ListStatement& s, const char* idField = "id")
    {
        // ds refers to the named dataset of the data module, not to a copy, so a caller still
        // reading QueryTmp would lose its rows by calling this.
        db::Dataset& ds = dm().query(u"QueryTmp");
        dm().openQuery(ds, s.sql, s.params);
        std::vector<qint64> out;
        for (int r = 0; r < ds.recordCount(); ++r)
            out.push_back(ds.value(r, ds.fieldIndex(QString::fromLatin1(idField))).toInteger());
        ds.close();
        return out;
    }

    // The columns are spliced into the statement, so a caller can pass a whole expression that
    // joins several fields with '|'. A null in such a join makes the entire result null, which is
    // why callers wrap nullable fields in coalesce.
    QString row(const QString& columns, qint64 id)
    {
        return sql(QStringLiteral("select %1 from jxc_tx where id=?").arg(columns), {id});
    }
};

// takeDueReminders both reports whether anything is due and sets tx_zt to 1 on the rows it takes.
// The test uses those marks to see exactly which rows were chosen for a given day and operator.
TEST_F(RemindersTest, DueCheckFindsExactlyTheRemindersOfTheDayOverAWeekAndAMonth)
{
    // Weekdays are stored as numbers from 1 for Monday to 7 for Sunday, and the day of the month
    // with two digits. Rows addressed to 全体人员 are expected to fall due for admin as well as his
    // own.
    const qint64 monFri = reminder("全体人员", 3, "每周1,5");
    const qint64 sunday = reminder("admin", 3, "每周7");
    const qint64 fifth = reminder("全体人员", 4, "每月05日");
    // 31 May 2024 is also a Friday, so that case expects the monthly and the weekly reminder
    // together.
    const qint64 last = reminder("admin", 4, "每月31日");
    // A daily row for another operator: lisi gets it on both of his days, and it must not turn up
    // in admin's cases.
    const qint64 othersDaily = reminder("lisi", 2, "程序启动时");
    const qint64 once = reminder("admin", 1, "2024-05-08");
    reminder("admin", 1, "2024-05-09", "1");   // shown already
    reminder("全体人员", 3, "");               // weekly with no day ticked
    const struct {
        const char* day;
        const char* who;
        std::set<qint64> due;
    } cases[] = {
        {"2024-05-05", "admin", {sunday, fifth}},      // Sunday, weekday 7, and the 5th
        {"2024-05-06", "admin", {monFri}},             // Monday
        {"2024-05-07", "admin", {}},
        {"2024-05-08", "admin", {once}},
        {"2024-05-09", "admin", {}},                   // its one-time reminder was shown
        {"2024-05-10", "admin", {monFri}},             // Friday
        {"2024-05-11", "admin", {}},
        {"2024-05-12", "admin", {sunday}},
        {"2024-05-31", "admin", {monFri, last}},
        {"2024-06-05", "admin", {fifth}},              // a Wednesday
        {"2024-05-07", "lisi", {othersDaily}},
        {"2024-05-12", "lisi", {othersDaily}},         // admin's Sunday is not his
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.day) + " " + c.who);
        // Clears the marks of the previous case, which would otherwise be counted again below. The
        // row of 2024-05-09 is left out so that it stays shown. The one-time row of 2024-05-08 is
        // cleared too, yet the later cases do not expect it: a one-time reminder is due on its own
        // day and not afterwards.
        dm().execSql(QStringLiteral("update jxc_tx set tx_zt='0' where tx_sj<>'2024-05-09'"));
        const bool any = shell::takeDueReminders(dm(), QString::fromUtf8(c.who), QDate::fromString(QString::fromLatin1(c.day), u"yyyy-MM-dd"));
        EXPECT_EQ(any, !c.due.empty());
        std::set<qint64> marked;
        db::Dataset& ds = dm().query(u"QueryTmp");
        // Leaves out the row that was inserted as already shown, since its mark does not come from
        // this call.
        dm().openQuery(ds, QStringLiteral("select id from jxc_tx where tx_zt='1' and tx_sj<>'2024-05-09'"));
        for (int r = 0; r < ds.recordCount(); ++r)
            marked.insert(ds.value(r, 0).toInteger());
        // Comparing whole sets catches a row marked by mistake as well as one that was missed.
        EXPECT_EQ(marked, c.due);
    }
}

TEST_F(RemindersTest, AOneTimeReminderIsTakenByOneProgramOnly)
{
    reminder("admin", 1, "2024-05-10");
    // A second data module on the same database stands for another running program. The first call
    // sets the mark, and the second must find it in the database, since nothing else connects the
    // two.
    const auto other = t.secondUser();
    EXPECT_TRUE(shell::takeDueReminders(dm(), QStringLiteral("admin"), QDate(2024, 5, 10)));
    EXPECT_FALSE(shell::takeDueReminders(*other, QStringLiteral("admin"), QDate(2024, 5, 10)));
}

// Saves a form of each schedule, compares the raw columns, then loads the row again and compares
// the form. This covers both directions of the day text, which is written from the form's fields
// and has to be parsed back into them.
TEST_F(RemindersTest, TheDialogsStoreTheScheduleAndReopenIt)
{
    const QDate today(2024, 5, 10);
    ReminderForm weekly = ReminderForm::forNew(today);
    weekly.schedule = Schedule::Weekly;
    // The array counts from 0 for Monday while the stored text counts from 1, so elements 0 and 4
    // become "每周1,5".
    weekly.weekdays[0] = weekly.weekdays[4] = true;
    ReminderForm monthly = ReminderForm::forNew(today);
    monthly.schedule = Schedule::Monthly;
    monthly.monthDay = 5;
    monthly.target = QStringLiteral("admin");
    // Goes through chooseContent instead of setting the field, because the days must change with
    // the content: a new form starts as an expiry reminder with 10 days, and the stock alarm is
    // stored with flag 1 and empty days.
    monthly.chooseContent(ReminderContent::StockAlarm);
    ReminderForm daily = ReminderForm::forNew(today);
    daily.schedule = Schedule::Daily;
    // Just the date is set here; the expected row has tx_fs 1, so a new form starts out as a
    // one-time reminder.
    ReminderForm once = ReminderForm::forNew(today);
    once.date = QDate(2024, 6, 1);
    // A copy of the weekly form with its days cleared. It must be stored with an empty day text
    // and load again as weekly with nothing ticked.
    ReminderForm noDay = weekly;
    noDay.weekdays = {};
    const struct {
        ReminderForm form;
        const char* stored;   // tx_fs|tx_fstxt|tx_sj|tx_note|tx_flag|tx_ts|tx_dx
    } cases[] = {
        {weekly, "3|每周提醒|每周1,5|商品过期提醒|2|10|全体人员"},
        {monthly, "4|每月提醒|每月05日|库存报警提醒|1||admin"},
        {daily, "2|每日提醒|程序启动时|商品过期提醒|2|10|全体人员"},
        {once, "1|提醒一次|2024-06-01|商品过期提醒|2|10|全体人员"},
        {noDay, "3|每周提醒||商品过期提醒|2|10|全体人员"},   // nothing ticked, nothing checked
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const qint64 id = shell::saveReminder(dm(), state, c.form);
        // tx_ts may be null, and without coalesce that would empty the whole joined text and hide
        // the other fields.
        EXPECT_EQ(row(QStringLiteral("tx_fs||'|'||tx_fstxt||'|'||tx_sj||'|'||tx_note||'|'||tx_flag||'|'||"
                                     "coalesce(tx_ts,'')||'|'||tx_dx"), id),
                  QString::fromUtf8(c.stored));
        EXPECT_EQ(row(QStringLiteral("tx_zt||'|'||tx_lb||'|'||tx_tjsj||'|'||a_name||'|'||coalesce(g_sn,'')"), id),
                  QStringLiteral("0|0|2024-05-10|admin|"))
            << "added today by the operator, about no product";
        const std::optional<ReminderForm> back = shell::loadReminder(dm(), id, today);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->schedule, c.form.schedule);
        // The day of the month and the one-time date are compared through this text, which is
        // built from them.
        EXPECT_EQ(back->whenText(), c.form.whenText());
        EXPECT_EQ(back->weekdays, c.form.weekdays);
        EXPECT_EQ(back->content, c.form.content);
        EXPECT_EQ(back->days, c.form.days);
        // The number of days has a meaning for expiry reminders alone, so the reloaded form must
        // lock it for the stock alarm.
        EXPECT_EQ(back->daysEditable, c.form.content == ReminderContent::Expiry);
        EXPECT_EQ(back->target, c.form.target);
    }
    // An unknown id gives an empty optional rather than a form with defaults.
    EXPECT_EQ(shell::loadReminder(dm(), 9999, today), std::nullopt);
}

TEST_F(RemindersTest, ChangingAReminderMakesItDueAgainAndKeepsItsDayOfAdding)
{
    const qint64 id = shell::saveReminder(dm(), state, ReminderForm::forNew(QDate(2024, 5, 10)));
    // Sets up fields that a later save must treat differently: the mark has to be reset, while the
    // day of adding and the product have to survive.
    dm().execSql(QStringLiteral("update jxc_tx set tx_zt='1', tx_tjsj='2024-01-02', g_sn='G1' where id=?"), {id});
    ReminderForm f = *shell::loadReminder(dm(), id, QDate(2024, 5, 10));
    f.chooseContent(ReminderContent::StockAlarm);
    // The operator changes between the two saves, and a_name is expected to follow the one who
    // saved last.
    state.curOperatorName = QStringLiteral("lisi");
    // With an id the row is updated in place and the same id comes back; without one, as above, a
    // row is added. The count below confirms that no second row appeared.
    EXPECT_EQ(shell::saveReminder(dm(), state, f, id), id);
    EXPECT_EQ(row(QStringLiteral("tx_zt||'|'||tx_flag||'|'||coalesce(tx_ts,'')||'|'||tx_note||'|'||tx_tjsj||'|'||"
                                 "a_name||'|'||g_sn"), id),
              QStringLiteral("0|1||库存报警提醒|2024-01-02|lisi|G1"))
        << "not reminded, no days, its day of adding and its product kept";
    EXPECT_EQ(sql(QStringLiteral("select count(*) from jxc_tx")), QStringLiteral("1"));
    shell::deleteReminder(dm(), id);
    EXPECT_EQ(sql(QStringLiteral("select count(*) from jxc_tx")), QStringLiteral("0"));
}

TEST_F(RemindersTest, TheManagementListSearchesTheDaysOfAddingAndTheTexts)
{
    const qint64 a = reminder("全体人员", 2, "程序启动时", "1");
    const qint64 b = reminder("admin", 4, "每月05日");
    // Puts the two rows on the two ends of the searched range: a stays on 1 May and b moves to 10
    // May. Finding both shows that the range includes both its ends.
    dm().execSql(QStringLiteral("update jxc_tx set tx_tjsj='2024-05-10' where id=?"), {b});
    // Gives both rows the same note and schedule text, so the search for 启动 can tell them apart by
    // tx_sj alone.
    dm().execSql(QStringLiteral("update jxc_tx set tx_note='库存报警提醒', tx_fstxt='每日提醒'"));
    EXPECT_EQ(ids(shell::reminderListStatement({}, QDate(2024, 5, 1), QDate(2024, 5, 10))), (std::vector<qint64>{b, a}));
    // Starting one day later drops a, which was added on 1 May.
    EXPECT_EQ(ids(shell::reminderListStatement({}, QDate(2024, 5, 2), QDate(2024, 5, 10))), (std::vector<qint64>{b}));
    EXPECT_EQ(ids(shell::reminderListStatement(QStringLiteral("启动"), QDate(2024, 5, 1), QDate(2024, 5, 10))),
              (std::vector<qint64>{a}));
    EXPECT_EQ(ids(shell::reminderListStatement(QStringLiteral("%"), QDate(2024, 5, 1), QDate(2024, 5, 10))),
              (std::vector<qint64>{})) << "a wildcard is taken as it stands";
    const shell::ListStatement s = shell::reminderListStatement({}, QDate(2024, 5, 1), QDate(2024, 5, 10));
    db::Dataset& ds = dm().query(u"QueryTmp");
    dm().openQuery(ds, s.sql, s.params);
    // Row 0 is b, not yet reminded, and row 1 is a, inserted with tx_zt 1; zt is that mark turned
    // into words.
    EXPECT_EQ(ds.text(0, ds.fieldIndex(u"zt")), QStringLiteral("未提醒"));
    EXPECT_EQ(ds.text(1, ds.fieldIndex(u"zt")), QStringLiteral("已提醒"));
}

TEST_F(RemindersTest, TheEventListNarrowsOnlyTheOneTimeRemindersUnlessTheRangeIsWide)
{
    dm().execSql(QStringLiteral("insert into jxc_goods (g_sn, g_name, g_jm) values ('G1', '注射器', 'ZSQ')"));
    const qint64 sunday = reminder("全体人员", 3, "每周7");
    const qint64 monday = reminder("admin", 3, "每周1");
    const qint64 fifth = reminder("admin", 4, "每月05日");
    const qint64 daily = reminder("全体人员", 2, "程序启动时");
    const qint64 onceG1 = reminder("admin", 1, "2024-05-12");
    const qint64 later = reminder("admin", 1, "2024-06-20");
    // Daily, so its schedule would fit any range, but it is expected in none of the cases because
    // its target is not an operator.
    reminder("nobody", 2, "程序启动时");   // no such operator
    // Gives a product to one reminder only, so the search key has something to match or miss.
    dm().execSql(QStringLiteral("update jxc_tx set g_sn='G1' where id=?"), {onceG1});
    const QDate sun(2024, 5, 12);
    // The key filters the one-time row by its product: "zsq" finds the short code ZSQ whatever the
    // case, and 针头 drops the row while the recurring ones stay. The range from 5 to 12 May adds
    // Monday's reminder but not the monthly one; the range up to 21 June brings in the monthly one
    // and the date 20 June.
    const struct {
        const char* key;
        QDate from, to;
        std::set<qint64> listed;
    } cases[] = {
        {"", sun, sun, {sunday, daily, onceG1}},
        {"zsq", sun, sun, {sunday, daily, onceG1}},
        {"针头", sun, sun, {sunday, daily}},
        {"", sun.addDays(-7), sun, {sunday, monday, daily, onceG1}},
        {"", sun, sun.addDays(40), {sunday, monday, fifth, daily, onceG1, later}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const std::vector<qint64> got = ids(shell::eventListStatement(QString::fromUtf8(c.key), c.from, c.to, sun));
        // Compared as sets, so the order of the event list is not tested here.
        EXPECT_EQ(std::set<qint64>(got.begin(), got.end()), c.listed);
    }
    db::Dataset& ds = dm().query(u"QueryTmp");
    const shell::ListStatement s = shell::eventListStatement({}, sun, sun, sun);
    dm().openQuery(ds, s.sql, s.params);
    // fieldByName reads the current row, so the dataset must be moved to the wanted one first.
    ASSERT_TRUE(ds.locate(u"id", onceG1));
    EXPECT_EQ(ds.fieldByName(u"g_name").asString() + ds.fieldByName(u"txdx").asString(), QStringLiteral("注射器admin"));
}

TEST_F(RemindersTest, StockAlarmOverAllWarehousesOrOne)
{
    // A and B are below their minimum of 5 and C is above it. D has no stock but g_jy is 1, and
    // 00000000 stands at -1 against a minimum of 0; neither may be listed.
    dm().execSql(QStringLiteral(
        "insert into jxc_goods (g_sn, g_name, g_jm, g_kc, g_zdkc, g_jy) values ('A', '纱布', 'SB', 2, 5, 0),"
        " ('B', '针头', 'ZT', 1, 5, 0), ('C', '棉签', 'MQ', 9, 5, 0), ('D', '停用', 'TY', 0, 5, 1),"
        " ('00000000', '优惠商品', 'YH', -1, 0, 0)"));
    dm().execSql(QStringLiteral("insert into jxc_kcsp (g_sn, ck_sn, kc_sl) values ('A', '100001', 1), ('C', '100001', 3),"
                                " ('B', '100002', 0)"));
    // Writes each row as code:quantity in the order delivered, so the expected texts check the
    // sorting too.
    const auto codes = [this](const shell::ListStatement& s) {
        db::Dataset& ds = dm().query(u"QueryTmp");
        dm().openQuery(ds, s.sql, s.params);
        QStringList out;
        for (int r = 0; r < ds.recordCount(); ++r)
            out << ds.text(r, ds.fieldIndex(u"g_sn")) + u':' + ds.text(r, ds.fieldIndex(u"kc"));
        return out.join(u' ');
    };
    // "-1" means all warehouses, and the quantity then comes from g_kc of the product: 1 for B and
    // 2 for A.
    EXPECT_EQ(codes(shell::stockAlarmStatement({}, QStringLiteral("-1"))), QStringLiteral("B:1 A:2"));
    EXPECT_EQ(codes(shell::stockAlarmStatement(QStringLiteral("sb"), QStringLiteral("-1"))), QStringLiteral("A:2"));
    // For one warehouse the quantity comes from kc_sl instead. C has 9 in total but 3 here, below
    // its minimum of 5, so it appears; B has its row in the other warehouse and drops out.
    EXPECT_EQ(codes(shell::stockAlarmStatement({}, QStringLiteral("100001"))), QStringLiteral("A:1 C:3"));
}

TEST_F(RemindersTest, ExpiryCutOffIsAMonthComparedAsText)
{
    // Thirty days after 10 May is 9 June, of which the year and month are kept. One day after it
    // is still May, as the third check shows.
    EXPECT_EQ(shell::expiryCutOff(QDate(2024, 5, 10), 30), QStringLiteral("2024-06"));
    EXPECT_EQ(shell::expiryCutOff(QDate(2024, 12, 10), 30), QStringLiteral("2025-01"));
    EXPECT_EQ(shell::expiryCutOff(QDate(2024, 5, 10), 1), QStringLiteral("2024-05"));
    dm().execSql(QStringLiteral("insert into jxc_goods (g_sn, g_name, g_jm) values ('A', '纱布', 'SB')"));
    // Expiry dates are compared as text with "2024-06". The bare month equals it and is listed,
    // while "2024-06-15" has the same beginning but is longer, so it sorts after. An empty text
    // and "0000-00" would sort before every real date and have to be left out separately.
    const struct {
        const char* expiry;
        const char* batch;
        double quantity;
        const char* warehouse;
        bool listed;
    } batches[] = {
        {"2024-06", "P1", 5, "100001", true},       // the month of the cut-off
        {"2024-06-15", "P2", 5, "100001", false},   // sorts after the month
        {"2024-05-31", "P3", 5, "100001", true},
        {"2023-01-01", "P4", 5, "100002", true},    // long expired
        {"2024-07", "P5", 5, "100001", false},
        {"0000-00", "P6", 5, "100001", false},
        {"", "P7", 5, "100001", false},
        {"2024-05-01", "", 5, "100001", false},     // no batch number
        {"2024-05-01", "P9", 0, "100001", false},   // nothing in stock
    };
    std::vector<qint64> expected;
    for (const auto& b : batches) {
        dm().execSql(QStringLiteral("insert into jxc_tkc (g_sn, t_yxq, t_ph, t_sl, ck_sn) values ('A', ?, ?, ?, ?)"),
                     {QString::fromUtf8(b.expiry), QString::fromUtf8(b.batch), b.quantity, QString::fromUtf8(b.warehouse)});
        if (b.listed)
            expected.push_back(dm().ADOConn.lastInsertId());
    }
    // The comparison includes the order: rows are expected by id, as inserted, not by expiry date,
    // which would put P4 first.
    EXPECT_EQ(ids(shell::expiryStatement({}, QStringLiteral("-1"), QStringLiteral("2024-06"))), expected);
    // The third expected id is P4, the one listed batch that lies in warehouse 100002.
    EXPECT_EQ(ids(shell::expiryStatement({}, QStringLiteral("100002"), QStringLiteral("2024-06"))),
              std::vector<qint64>{expected[2]});
    EXPECT_EQ(ids(shell::expiryStatement(QStringLiteral("针"), QStringLiteral("-1"), QStringLiteral("2024-06"))),
              std::vector<qint64>{});
}

TEST_F(RemindersTest, ExpiryDaysComeFromTheNewestExpiryReminder)
{
    // With no reminder stored, the answer falls back to 1 day.
    EXPECT_EQ(shell::defaultExpiryDays(dm()), 1);
    // The 20-day row comes after the 15-day one but is marked as reminded, and the expected answer
    // is 15. The last row is a stock alarm without days and must not be considered.
    dm().execSql(QStringLiteral("insert into jxc_tx (tx_flag, tx_ts, tx_zt) values ('2', '15', '0'), ('2', '20', '1'),"
                                " ('1', '', '0')"));
    EXPECT_EQ(shell::defaultExpiryDays(dm()), 15);
}

TEST_F(RemindersTest, SupplierLicencesRunningOutWithinTheDays)
{
    // Unlike the expiry cut-off, this one keeps the full date: 10 May plus 30 days is 9 June.
    EXPECT_EQ(shell::licenceCutOff(QDate(2024, 5, 10), 30), QStringLiteral("2024-06-09"));
    // The cut-off day itself counts as running out, and the day after does not. An empty date is
    // listed when there is a permit number, whereas a date without a number is not.
    const struct {
        const char* code;
        const char* number;
        const char* expiry;
        int forbidden;
        bool listed;
    } suppliers[] = {
        {"200001", "XK-1", "", 0, true},             // a permit without a date
        {"200002", "XK-2", "2024-06-09", 0, true},
        {"200003", "XK-3", "2024-06-10", 0, false},
        {"200004", "", "2024-01-01", 0, false},      // no permit, only a date
        {"200005", "XK-5", "2024-01-01", 1, false},  // forbidden
    };
    for (const auto& s : suppliers)
        dm().execSql(QStringLiteral("insert into jxc_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_xkzh, ghs_xkrq, ghs_forbid, ck_sn)"
                                    " values (?, '供货商', 'GHS', ?, ?, ?, '-1')"),
                     {QString::fromUtf8(s.code), QString::fromUtf8(s.number), QString::fromUtf8(s.expiry), s.forbidden});
    // The permit of 200003 ends one day too late to be listed, so only this second certificate,
    // ending on 20 May, can bring it in.
    dm().execSql(QStringLiteral("update jxc_ghsxx set ghs_gsp='GSP', ghs_gsprq='2024-05-20' where ghs_sn='200003'"));
    const shell::ListStatement s = shell::licenceStatement(state, {}, QStringLiteral("2024-06-09"));
    db::Dataset& ds = dm().query(u"QueryTmp");
    dm().openQuery(ds, s.sql, s.params);
    QStringList listed;
    for (int r = 0; r < ds.recordCount(); ++r)
        listed << ds.text(r, ds.fieldIndex(u"ghs_sn"));
    EXPECT_EQ(listed, (QStringList{QStringLiteral("200001"), QStringLiteral("200002"), QStringLiteral("200003")}))
        << "200003 by its GSP certificate";
}

TEST_F(RemindersTest, ReceivablesAreTheLastBalanceOfEachCustomer)
{
    dm().execSql(QStringLiteral("insert into jxc_khxx (kh_sn, kh_name, kh_forbid, ck_sn) values ('200001', '甲', 0, '-1'),"
                                " ('200002', '乙', 0, '-1'), ('200003', '丙', 1, '-1')"));
    // The rows get ids 1 to 5 in this order, which the expectations use. For 200001 the row with
    // the higher id has the earlier date, so picking the last row by id would give 0 instead of
    // 100.
    const struct {
        const char* customer;
        const char* date;
        double balance;
    } rows[] = {
        {"200001", "2024-05-02", 100}, {"200001", "2024-05-01", 0},   // a later row of an earlier day
        {"200002", "2024-05-01", 50},  {"200002", "2024-05-03", 0},    // paid up
        {"200003", "2024-05-01", 70},                                  // forbidden
    };
    for (const auto& r : rows)
        dm().execSql(QStringLiteral("insert into jxc_ysyfk (k_type, k_ghskh, k_rq, k_ljje, gl_djh) values ('kh', ?, ?, ?, 'YS')"),
                     {QString::fromUtf8(r.customer), QString::fromUtf8(r.date), r.balance});
    // Without a customer all are searched. Only row 1 remains: 200002 ends on a balance of 0 and
    // 200003 is forbidden.
    EXPECT_EQ(ids(shell::receivablesStatement(state, std::nullopt)), std::vector<qint64>{1});
    EXPECT_EQ(ids(shell::receivablesStatement(state, QStringLiteral("200001"))), std::vector<qint64>{1});
    EXPECT_EQ(ids(shell::receivablesStatement(state, QStringLiteral("200002"))), std::vector<qint64>{});
}

TEST_F(RemindersTest, TheWindowOpensOnExpiryThenEventsThenStock)
{
    using shell::ReminderTab;
    // The third count is looked at first and stands for expiry, then the first for events, then
    // the second for stock. With nothing to show, the window opens on events.
    EXPECT_EQ(shell::openingTab(1, 1, 1), ReminderTab::Expiry);
    EXPECT_EQ(shell::openingTab(1, 1, 0), ReminderTab::Events);
    EXPECT_EQ(shell::openingTab(0, 1, 0), ReminderTab::StockAlarm);
    EXPECT_EQ(shell::openingTab(0, 0, 0), ReminderTab::Events);
}

TEST_F(RemindersTest, TipsTakeTurnsAndWrapRound)
{
    const QDate day(2024, 5, 10);
    const auto first = shell::openingTip(dm(), day);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->id, 2) << "a fresh database shows the second tip";
    // Recording moves the mark, so exactly one tip carries mr_state 1 afterwards, and stores the
    // day, on which the next choice depends.
    shell::recordTipShown(dm(), first->id, true, day);
    EXPECT_EQ(sql(QStringLiteral("select count(*) from jxc_mryt where mr_state='1'")), QStringLiteral("1"));
    EXPECT_EQ(sql(QStringLiteral("select id from jxc_mryt where mr_state='1'")), QStringLiteral("2"));
    EXPECT_EQ(sql(QStringLiteral("select mr_rq from jxc_mryt where id=2")), QStringLiteral("2024-05-10"));
    QList<qint64> shown;
    // Each tip is recorded before the next start asks for one; without that the choice would not
    // move on. The result is that tips 2 and 3 alternate.
    for (int start = 1; start <= 4; ++start) {
        const auto tip = shell::openingTip(dm(), day.addDays(start));
        shown << tip->id;
        shell::recordTipShown(dm(), tip->id, true, day.addDays(start));
    }
    EXPECT_EQ(shown, (QList<qint64>{3, 2, 3, 2})) << "the first tip keeps its old date";

    // Stepping by hand follows the ids and wraps at both ends, from 16 to 1 and back, regardless
    // of which tip was recorded last.
    EXPECT_EQ(shell::nextTip(dm(), 16)->id, 1);
    EXPECT_EQ(shell::nextTip(dm(), 3)->id, 4);
    EXPECT_EQ(shell::previousTip(dm(), 1)->id, 16);
    EXPECT_EQ(shell::previousTip(dm(), 3)->id, 2);

    shell::setShowTipAtStart(dm(), false);
    EXPECT_FALSE(shell::showTipAtStart(dm()));
    // With no tips left both functions return an empty optional. The direct uses of -> above are
    // valid because the table was still filled.
    dm().execSql(QStringLiteral("delete from jxc_mryt"));
    EXPECT_EQ(shell::openingTip(dm(), day), std::nullopt);
    EXPECT_EQ(shell::nextTip(dm(), 3), std::nullopt);
}

}  // namespace
