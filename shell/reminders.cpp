/*
 * Turns reminder forms into rows of jxc_tx and back, marks the rows that are due, and builds the
 * SQL of the management list. The text in tx_sj links these steps: whenText writes it,
 * loadReminder parses it and takeDueReminders matches it inside SQL, so a change of its form has
 * to be made in all three. Saving sets tx_zt back to '0', which a one-time reminder needs in order
 * to come up.
 */
#include "shell/reminders.h"

#include "common/run_state.h"
#include "db/clock.h"
#include "db/connection.h"
#include "db/data_module.h"
#include "shell/texts.h"

#include <QStringList>

namespace shell {

namespace {

QString text(const char16_t* s)
{
    return QString::fromUtf16(s);
}

// Index 0 is Monday and is written as 1, so Monday and Wednesday give the prefix and "1,3". With
// no day ticked the text is empty, without the prefix, and such a reminder never falls due.
QString weekdaysText(const std::array<bool, 7>& ticked)
{
    QStringList days;
    for (int d = 0; d < 7; ++d)
        if (ticked[size_t(d)])
            days << QString::number(d + 1);
    return days.isEmpty() ? QString() : text(kWeeklyPrefix) + days.join(u',');
}

}  // namespace

// The lists compare times as text, where a time on the last day sorts after the bare date; the
// added end of day keeps such rows in the range.
QString dayEndText(const QDate& day)
{
    return db::dateText(day) + QStringLiteral(" 23:59:59");
}

// saveReminder stores this text in the row and the list searches it there, so a changed wording
// reaches only reminders saved afterwards.
QString scheduleText(Schedule s)
{
    switch (s) {
    case Schedule::Once: return QStringLiteral("提醒一次");
    case Schedule::Daily: return QStringLiteral("每日提醒");
    case Schedule::Weekly: return QStringLiteral("每周提醒");
    case Schedule::Monthly: return QStringLiteral("每月提醒");
    }
    return {};
}

ReminderForm ReminderForm::forNew(const QDate& today, const QString& goodsCode)
{
    ReminderForm f;
    f.target = text(kEverybody);
    f.date = today;
    f.goodsCode = goodsCode;
    return f;
}

// Overwrites `days`, so a caller with its own number of days sets it after this call, as
// loadReminder does.
void ReminderForm::chooseContent(ReminderContent c)
{
    content = c;
    days = c == ReminderContent::StockAlarm ? 0 : 10;
    daysEditable = c == ReminderContent::Expiry;
}

QString ReminderForm::whenText() const
{
    switch (schedule) {
    case Schedule::Once: return db::dateText(date);
    case Schedule::Daily: return text(kAtEveryStart);
    case Schedule::Weekly: return weekdaysText(weekdays);
    case Schedule::Monthly:
        // The day is padded to two digits, 5 becoming "05", because takeDueReminders searches for
        // a two-digit day and loadReminder reads exactly two characters.
        return text(kMonthlyPrefix) + QStringLiteral("%1").arg(monthDay, 2, 10, QLatin1Char('0')) + text(kMonthlySuffix);
    }
    return {};
}

std::optional<ReminderForm> loadReminder(db::TF_DataModule& dm, qint64 id, const QDate& today)
{
    db::Statement st(dm.ADOConn,
                     QStringLiteral("select tx_flag, tx_ts, tx_fs, tx_sj, tx_dx, g_sn from jxc_tx where id=?"));
    st.bind({id});
    if (!st.step())
        return std::nullopt;
    // Starting from a new form gives each part the stored schedule does not use a sensible
    // default, such as today for the date of a weekly reminder.
    ReminderForm f = ReminderForm::forNew(today, st.value(5).toText());
    if (st.value(0).toText() == u"1") {
        f.chooseContent(ReminderContent::StockAlarm);
    } else {
        f.chooseContent(ReminderContent::Expiry);
        f.days = st.value(1).toText().toInt();
    }
    const qint64 schedule = st.value(2).toInteger();
    // A stored number outside 1 to 4 would become a Schedule that no switch here handles, so it is
    // read as Once.
    f.schedule = schedule >= 1 && schedule <= 4 ? Schedule(schedule) : Schedule::Once;
    const QString when = st.value(3).toText();
    switch (f.schedule) {
    case Schedule::Once:
        // A date that cannot be read leaves today in the form.
        if (const QDate d = QDate::fromString(when, QString::fromUtf16(db::kDateFormat)); d.isValid())
            f.date = d;
        break;
    case Schedule::Weekly:
        // The prefix holds no digit, so looking for each digit is enough: "每周1,3" ticks the
        // indexes 0 and 2.
        for (int d = 0; d < 7; ++d)
            f.weekdays[size_t(d)] = when.contains(QString::number(d + 1));
        break;
    case Schedule::Monthly:
        // Skips the two characters of "每月": "每月05日" gives "05" and so 5. Anything outside 1 to 31
        // leaves the default of 1.
        if (const int day = when.mid(2, 2).toInt(); day >= 1 && day <= 31)
            f.monthDay = day;
        break;
    case Schedule::Daily:
        break;
    }
    f.target = st.value(4).toText();
    return f;
}

qint64 saveReminder(db::TF_DataModule& dm, const common::RunState& state, const ReminderForm& form,
                    std::optional<qint64> id)
{
    const bool expiry = form.content == ReminderContent::Expiry;
    // The order is that of the placeholders in both statements below. These nine values are
    // shared; the update appends the id, the insert the day of adding.
    const db::Params values = {
        form.goodsCode,
        form.target,
        int(form.schedule),
        scheduleText(form.schedule),
        state.curOperatorName,
        expiry ? QString::number(form.days) : QString(),
        expiry ? QStringLiteral("2") : QStringLiteral("1"),
        text(expiry ? kExpiryNote : kStockAlarmNote),
        form.whenText(),
    };
    db::Transaction tx(dm.ADOConn);
    qint64 saved = 0;
    if (id) {
        db::Params params = values;
        params.push_back(*id);
        // tx_tjsj is left alone, so a changed reminder stays under the day it was added, while
        // a_name becomes the operator who changed it.
        dm.execSql(QStringLiteral("update jxc_tx set g_sn=?, tx_dx=?, tx_fs=?, tx_fstxt=?, a_name=?, tx_zt='0',"
                                  " tx_ts=?, tx_flag=?, tx_note=?, tx_sj=? where id=?"),
                   params);
        saved = *id;
    } else {
        db::Params params = values;
        params.push_back(dm.clock().todayText());
        dm.execSql(QStringLiteral("insert into jxc_tx (g_sn, tx_dx, tx_fs, tx_fstxt, a_name, tx_zt, tx_ts, tx_flag,"
                                  " tx_note, tx_sj, tx_lb, tx_tjsj) values (?, ?, ?, ?, ?, '0', ?, ?, ?, ?, 0, ?)"),
                   params);
        // Read straight after the insert, before another insert on this connection could replace
        // the value.
        saved = dm.ADOConn.lastInsertId();
    }
    tx.commit();
    return saved;
}

void deleteReminder(db::TF_DataModule& dm, qint64 id)
{
    dm.execSql(QStringLiteral("delete from jxc_tx where id=?"), {id});
}

bool takeDueReminders(db::TF_DataModule& dm, const QString& operatorName, const QDate& today)
{
    // Daily ones at every start, one-time ones on their day until shown, monthly ones on their
    // day of the month, weekly ones on their weekday.
    db::Transaction tx(dm.ADOConn);
    // On the 5th, a Wednesday, the last two values are "05" and "3". The tests of tx_fs keep those
    // digits from matching inside a text of another schedule. Only the one-time branch asks for
    // tx_zt='0'; the repeating ones match again at each start on their day, marked or not, and
    // still count as changed rows.
    dm.execSql(QStringLiteral("update jxc_tx set tx_zt='1' where (tx_dx=? or tx_dx=?) and (tx_sj=?"
                              " or (tx_sj=? and tx_zt='0') or (tx_fs=4 and instr(tx_sj, ?)>0)"
                              " or (tx_fs=3 and instr(tx_sj, ?)>0))"),
               {text(kEverybody), operatorName, text(kAtEveryStart), db::dateText(today), today.toString(u"dd"),
                QString::number(today.dayOfWeek())});
    const bool due = dm.ADOConn.changes() > 0;
    tx.commit();
    return due;
}

// The field names go into the SQL text as they are, so they must be constants of the program; only
// `key` is bound. The outer brackets keep the "or" parts together when the caller puts "and" in
// front.
QString anyFieldContains(std::initializer_list<const char*> fields, const QString& key, db::Params& params)
{
    QStringList parts;
    for (const char* f : fields) {
        parts << QStringLiteral("instr(upper(%1), upper(?))>0").arg(QLatin1String(f));
        params.push_back(key);
    }
    return u'(' + parts.join(QStringLiteral(" or ")) + u')';
}

ListStatement reminderListStatement(const QString& search, const QDate& from, const QDate& to)
{
    ListStatement s;
    s.sql = QStringLiteral("select t.*, case when t.tx_zt='1' then ? else ? end as zt from jxc_tx t"
                           " where t.tx_tjsj>=? and t.tx_tjsj<=?");
    // Values follow the placeholders from left to right, so the two status texts of the select
    // list come before the dates. The search values are appended after them, as their condition
    // is.
    s.params = {text(kReminded), text(kNotReminded), db::dateText(from), dayEndText(to)};
    if (!search.isEmpty())
        s.sql += QStringLiteral(" and ") + anyFieldContains({"t.tx_sj", "t.tx_dx", "t.tx_fstxt", "t.tx_note"}, search, s.params);
    s.sql += QStringLiteral(" order by t.id desc");
    return s;
}

}  // namespace shell
