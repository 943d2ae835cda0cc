#pragma once
// Reminders (jxc_tx): when the window of today's reminders is to come up, for everybody or for
// one operator, about the stock alarm or about goods that run out of date. Here are the records
// as the reminder dialogs write them, the dialogs' rules without their widgets, the list of the
// management window and the due check that the main window runs after the login.
//
// A reminder's time `tx_sj` is a date "yyyy-MM-dd" (once), "程序启动时" (daily), "每周" and
// the ticked weekdays 1 Monday ... 7 Sunday joined by commas (weekly), or "每月" and the
// two-digit day and "日" (monthly).

#include "db/value.h"

#include <QDate>
#include <QString>
#include <array>
#include <initializer_list>
#include <optional>

namespace db {
class TF_DataModule;
}
namespace common {
struct RunState;
}

namespace shell {

// A statement of a list with its bound values.
struct ListStatement {
    QString sql;
    db::Params params;
};

enum class Schedule { Once = 1, Daily = 2, Weekly = 3, Monthly = 4 };
inline constexpr Schedule kSchedules[] = {Schedule::Once, Schedule::Daily, Schedule::Weekly, Schedule::Monthly};

// "提醒一次", "每日提醒", "每周提醒", "每月提醒".
QString scheduleText(Schedule s);

enum class ReminderContent { StockAlarm, Expiry };

// What the add and modify dialogs show, and what they save.
struct ReminderForm {
    ReminderContent content = ReminderContent::Expiry;
    int days = 10;               // expiry: days ahead
    bool daysEditable = true;
    Schedule schedule = Schedule::Once;
    QString target;              // "全体人员" or an operator's name
    QDate date;                  // once
    std::array<bool, 7> weekdays{};   // Monday first
    int monthDay = 1;            // monthly, 1 ... 31
    QString goodsCode;           // g_sn

    // A new reminder: once, today, about goods that expire within 10 days, for everybody.
    static ReminderForm forNew(const QDate& today, const QString& goodsCode = {});

    // The stock alarm counts no days; an expiry reminder looks 10 days ahead until changed.
    void chooseContent(ReminderContent c);

    // tx_sj as the schedule stores it.
    QString whenText() const;
};

// The reminder of that id as the modify dialog opens it; none when it is gone.
std::optional<ReminderForm> loadReminder(db::TF_DataModule& dm, qint64 id, const QDate& today);

// Adds the reminder (no id) or changes the one of that id; either way it is not reminded yet.
// Answers the reminder's id.
qint64 saveReminder(db::TF_DataModule& dm, const common::RunState& state, const ReminderForm& form,
                    std::optional<qint64> id = std::nullopt);
void deleteReminder(db::TF_DataModule& dm, qint64 id);

// The reminders due for the operator today are marked reminded; true when there were any.
// Reading and marking are one statement, so that of two programs starting at once only one
// takes a one-time reminder.
bool takeDueReminders(db::TF_DataModule& dm, const QString& operatorName, const QDate& today);

// The management window's list: added from `from` to `to`, the text anywhere in the time,
// target, schedule text or content (all when empty), newest first, with the status text `zt`.
ListStatement reminderListStatement(const QString& search, const QDate& from, const QDate& to);

// A range's last day as the lists compare it: the day followed by " 23:59:59".
QString dayEndText(const QDate& day);

// Where the typed text is anywhere in any of the fields, taken literally; binds it once per
// field. `key` is compared as it is.
QString anyFieldContains(std::initializer_list<const char*> fields, const QString& key, db::Params& params);

}  // namespace shell
