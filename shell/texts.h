#pragma once
// The texts of the shell's reminders and tips that the code compares, stores or shows: one
// constant per text.

namespace shell {

// What a reminder stores (jxc_tx).
inline constexpr char16_t kEverybody[] = u"全体人员";
inline constexpr char16_t kAtEveryStart[] = u"程序启动时";
inline constexpr char16_t kStockAlarmNote[] = u"库存报警提醒";
inline constexpr char16_t kExpiryNote[] = u"商品过期提醒";
inline constexpr char16_t kWeeklyPrefix[] = u"每周";
inline constexpr char16_t kMonthlyPrefix[] = u"每月";
inline constexpr char16_t kMonthlySuffix[] = u"日";
inline constexpr char16_t kReminded[] = u"已提醒";
inline constexpr char16_t kNotReminded[] = u"未提醒";

// Questions.
inline constexpr char16_t kDeleteReminderQuestion[] = u"您确定要删除当前事件提醒吗！";
inline constexpr char16_t kDeleteTodayReminderQuestion[] = u"您确定要删除该提醒信息吗！";

// Lists of today's reminders.
inline constexpr char16_t kAllWarehouses[] = u"所有仓库";
inline constexpr char16_t kAllCustomers[] = u"全部客户";
inline constexpr char16_t kCountSuffix[] = u" 条";

}  // namespace shell
