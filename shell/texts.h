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

// The operator log view.
inline constexpr char16_t kNoRightPrefix[] = u"您没有权限进行";
inline constexpr char16_t kClearLogRight[] = u"清除日志！";
inline constexpr char16_t kClearLogQuestion[] = u"将清除所有日志，并不能恢复，确认清除吗？";

// Account sets.
inline constexpr char16_t kSetNameRequired[] = u"帐套名称必须填写！";
inline constexpr char16_t kDefaultSetUndeletable[] = u"默认帐套不能删除！";
inline constexpr char16_t kBuiltInSetUndeletable[] = u"系统内置帐套不能删除！";
inline constexpr char16_t kDeleteSetQuestion[] =
    u"删除帐套后，该帐套所包含的数据也将一起被删除，\r\n\r\n确定要删除所选的帐套信息吗？";
inline constexpr char16_t kRestoreSetInUse[] =
    u"该帐套为当前正在使用帐套，请在软件“系统维护”窗口，\r\n\r\n打开“备份恢复数据”窗口进行恢复操作！";
inline constexpr char16_t kBackupPathRequired[] = u"备份路径必须填写！";
inline constexpr char16_t kRestorePathRequired[] = u"恢复路径必须填写！";
inline constexpr char16_t kBackupDone[] = u"备份完成！";
inline constexpr char16_t kRestoreDone[] = u"恢复完成！";
inline constexpr char16_t kBackupFailed[] = u"备份失败，";
inline constexpr char16_t kRestoreFailed[] = u"恢复失败，";
inline constexpr char16_t kSetFileUnsafe[] = u"帐套的数据库文件名无效，不能操作该文件！";
inline constexpr char16_t kSetDatabaseTaken[] = u"服务器上已有同名的数据库，不能覆盖：";
inline constexpr char16_t kDeleteSetFailed[] = u"帐套未能删除，";
inline constexpr char16_t kCreateSetFailed[] = u"帐套未能建立，";
inline constexpr char16_t kBuiltInSetCode[] = u"100001";

// Data settlement.
inline constexpr char16_t kCarriedMark[] = u"数据结算结转";
inline constexpr char16_t kSettledAgainSuffix[] = u"日期已经结算过了，还要重新结算吗？";
inline constexpr char16_t kSettleQuestionHead[] = u"数据结算前将备份数据库。\r\n\r\n结算日期【";
inline constexpr char16_t kSettleQuestionTail[] = u"】及之前的所有数据将被删除。\r\n\r\n您确定要进行数据结算吗！";
inline constexpr char16_t kSettleBackupDone[] = u"备份成功！备份文件保存在：";
inline constexpr char16_t kSettleDone[] = u"结算完成！";
inline constexpr char16_t kSettleBackupMark[] = u"(数据结算)";

// The set-up wizard's questions.
inline constexpr char16_t kGuideClearQuestion[] = u"您确定要进行数据清理操做吗？";
inline constexpr char16_t kGuideSkipClearQuestion[] = u"您确定不清除任何数据，准备进行下一步吗？";

// Files and addresses opened with the PC's own programs.
inline constexpr char16_t kFileNotFound[] = u"找不到文件：";
inline constexpr char16_t kNoProgramToOpen[] = u"本机没有可以打开它的程序，请自行打开：";

// The data cleanup; its backup and the wizard's clearing step report the file the same way.
inline constexpr char16_t kCleanupBackupQuestion[] = u"系统初始化之前建议先备份数据库，现在是否备份数据库？";
inline constexpr char16_t kCleanupBackupDone[] = u"备份成功！备份文件保存在";
inline constexpr char16_t kCleanupQuestion[] = u"是否要删除所有营业数据？";
inline constexpr char16_t kCleanupDone[] = u"删除完成！";

// The branch name and the branch export.
inline constexpr char16_t kBranchCodeRequired[] = u"分店编号不能为空，请重新输入！";
inline constexpr char16_t kBranchNameRequired[] = u"分店名称不能为空，请重新输入！";
inline constexpr char16_t kBranchSaved[] = u"保存成功！";
inline constexpr char16_t kBranchMissing[] = u"分店信息不存在，不能导出！";
inline constexpr char16_t kExportPathRequired[] = u"导出路径不能为空，请重新输入！";
inline constexpr char16_t kLastExport[] = u"最后一次导出时间为：";
inline constexpr char16_t kExportFileHead[] = u"系统数据库";

}  // namespace shell
