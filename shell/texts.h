/*
 * Holds the shell's wording as UTF-16 constants, which code turns into a QString before showing,
 * comparing or storing them. Some are whole messages, some have "%1" places to fill, and others
 * are heads, tails, prefixes or suffixes that make sense only when joined with a value. Their
 * closing punctuation shows what is expected: a comma or colon at the end waits for more text.
 * Stored texts are data as well, so rewording one does not change rows already written.
 */
#pragma once
// The texts the shell shows, throws, compares or stores: one constant per text. A "%1" stands
// where a name, a number or a path goes (QString::arg).

#include "common/texts.h"

namespace shell {

// What a reminder stores (jxc_tx).
inline constexpr char16_t kEverybody[] = u"全体人员";
// Rows keep the wording they were stored with, so after a change here older rows no longer compare
// equal to this text.
inline constexpr char16_t kAtEveryStart[] = u"程序启动时";
inline constexpr char16_t kStockAlarmNote[] = u"库存报警提醒";
inline constexpr char16_t kExpiryNote[] = u"商品过期提醒";
inline constexpr char16_t kWeeklyPrefix[] = u"每周";
// Encloses the day together with kMonthlySuffix: day 15 gives "每月15日".
inline constexpr char16_t kMonthlyPrefix[] = u"每月";
inline constexpr char16_t kMonthlySuffix[] = u"日";
inline constexpr char16_t kReminded[] = u"已提醒";
// Differs from kReminded in its first character only, so a search for "提醒" finds both states.
inline constexpr char16_t kNotReminded[] = u"未提醒";

// Questions.
inline constexpr char16_t kDeleteReminderQuestion[] = u"您确定要删除当前事件提醒吗！";
inline constexpr char16_t kDeleteTodayReminderQuestion[] = u"您确定要删除该提醒信息吗！";

// Lists of today's reminders.
using common::kAllWarehouses;
using common::kAllCustomers;
// The leading blank belongs to the text: 3 gives "3 条".
inline constexpr char16_t kCountSuffix[] = u" 条";

// Rights: an operation refused, the log view's clearing among them.
inline constexpr char16_t kNoRightTo[] = u"您没有权限进行%1！";
// Fills the "%1" of kNoRightTo, giving "您没有权限进行清除日志！".
inline constexpr char16_t kClearLogOperation[] = u"清除日志";
using common::kAdministratorOnly;
inline constexpr char16_t kClearLogQuestion[] = u"将清除所有日志，并不能恢复，确认清除吗？";

// Account sets.
inline constexpr char16_t kSetNameRequired[] = u"帐套名称必须填写！";
inline constexpr char16_t kDefaultSetUndeletable[] = u"默认帐套不能删除！";
inline constexpr char16_t kBuiltInSetUndeletable[] = u"系统内置帐套不能删除！";
inline constexpr char16_t kDeleteSetQuestion[] =
    u"删除帐套后，该帐套所包含的数据也将一起被删除，\r\n\r\n确定要删除所选的帐套信息吗？";
// For the set now in use; it sends the operator to the backup window under "系统维护" instead.
inline constexpr char16_t kRestoreSetInUse[] =
    u"该帐套为当前正在使用帐套，请在软件“系统维护”窗口，\r\n\r\n打开“备份恢复数据”窗口进行恢复操作！";
inline constexpr char16_t kBackupPathRequired[] = u"备份路径必须填写！";
inline constexpr char16_t kRestorePathRequired[] = u"恢复路径必须填写！";
inline constexpr char16_t kBackupDone[] = u"备份完成！";
inline constexpr char16_t kRestoreDone[] = u"恢复完成！";
// Ends in a comma, so a reason has to follow; the same holds for kRestoreFailed, kDeleteSetFailed
// and kCreateSetFailed.
inline constexpr char16_t kBackupFailed[] = u"备份失败，";
inline constexpr char16_t kRestoreFailed[] = u"恢复失败，";
inline constexpr char16_t kSetFileUnwritable[] = u"无法写入帐套文件！";
inline constexpr char16_t kSetFileUnsafe[] = u"帐套的数据库文件名无效，不能操作该文件！";
// The name of the database goes after the colon.
inline constexpr char16_t kSetDatabaseTaken[] = u"服务器上已有同名的数据库，不能覆盖：";
inline constexpr char16_t kDeleteSetFailed[] = u"帐套未能删除，";
inline constexpr char16_t kCreateSetFailed[] = u"帐套未能建立，";
// The same digits as kBuiltinStaffCode in shell/staff.h, but this one names an account set;
// changing one does not change the other.
inline constexpr char16_t kBuiltInSetCode[] = u"100001";

// Data settlement.
inline constexpr char16_t kCarriedMark[] = u"数据结算结转";
// Begins in mid-sentence: the settlement date goes in front.
inline constexpr char16_t kSettledAgainSuffix[] = u"日期已经结算过了，还要重新结算吗？";
// Ends with an opening bracket that kSettleQuestionTail closes, so the date must go between the
// two. The tail says that data of the date itself is deleted too, not just what lies before it.
inline constexpr char16_t kSettleQuestionHead[] = u"数据结算前将备份数据库。\r\n\r\n结算日期【";
inline constexpr char16_t kSettleQuestionTail[] = u"】及之前的所有数据将被删除。\r\n\r\n您确定要进行数据结算吗！";
inline constexpr char16_t kSettleBackupDone[] = u"备份成功！备份文件保存在：";
inline constexpr char16_t kSettleDone[] = u"结算完成！";
// The brackets are ASCII, unlike the full-width ones in the messages.
inline constexpr char16_t kSettleBackupMark[] = u"(数据结算)";

// The set-up wizard's questions.
inline constexpr char16_t kGuideClearQuestion[] = u"您确定要进行数据清理操做吗？";
// A "yes" here means that nothing is cleared, the opposite of a "yes" to kGuideClearQuestion.
inline constexpr char16_t kGuideSkipClearQuestion[] = u"您确定不清除任何数据，准备进行下一步吗？";

// Files and addresses opened with the PC's own programs.
inline constexpr char16_t kFileNotFound[] = u"找不到文件：";
// What could not be opened follows the colon, so that the operator can open it by hand.
inline constexpr char16_t kNoProgramToOpen[] = u"本机没有可以打开它的程序，请自行打开：";

// The data cleanup; its backup and the wizard's clearing step report the file the same way.
inline constexpr char16_t kCleanupBackupQuestion[] = u"系统初始化之前建议先备份数据库，现在是否备份数据库？";
// Has no colon at the end, unlike kSettleBackupDone, so a path appended directly follows the last
// character.
inline constexpr char16_t kCleanupBackupDone[] = u"备份成功！备份文件保存在";
// Separate from the offer of a backup above: answering that one does not yet agree to the
// deletion.
inline constexpr char16_t kCleanupQuestion[] = u"是否要删除所有营业数据？";
inline constexpr char16_t kCleanupDone[] = u"删除完成！";

// The branch name and the branch export.
inline constexpr char16_t kBranchCodeRequired[] = u"分店编号不能为空，请重新输入！";
inline constexpr char16_t kBranchNameRequired[] = u"分店名称不能为空，请重新输入！";
inline constexpr char16_t kSaved[] = u"保存成功！";
inline constexpr char16_t kBranchMissing[] = u"分店信息不存在，不能导出！";
inline constexpr char16_t kExportPathRequired[] = u"导出路径不能为空，请重新输入！";
inline constexpr char16_t kLastExport[] = u"最后一次导出时间为：";
inline constexpr char16_t kExportFileHead[] = u"系统数据库";

// The database file and its backups, on this PC or through the server's tools.
inline constexpr char16_t kFileMissing[] = u"文件不存在！";
inline constexpr char16_t kFileUnreadable[] = u"文件无法读取！";
inline constexpr char16_t kNotDatabaseFile[] = u"所选文件不是数据库文件！";
inline constexpr char16_t kDatabaseDamaged[] = u"数据库文件已损坏！";
// For a file that is a database but belongs to another program; kNotDatabaseFile is for one that
// is no database at all.
inline constexpr char16_t kNotOurDatabase[] = u"所选文件不是本系统的数据库！";
inline constexpr char16_t kNotServerBackup[] = u"所选文件不是数据库备份文件！";
inline constexpr char16_t kFolderMissing[] = u"文件夹不存在！";
inline constexpr char16_t kBackupNotReplaced[] = u"无法替换同名的备份文件！";
inline constexpr char16_t kBackupUnwritable[] = u"无法写入备份文件！";
inline constexpr char16_t kDatabaseOnServer[] = u"数据库在服务器上：请备份服务器上的工作数据库。";
inline constexpr char16_t kDatabaseBusy[] = u"数据库正在处理其他操作，请稍后再试。";
inline constexpr char16_t kRestoreOntoItself[] = u"所选文件就是正在使用的数据库！";
inline constexpr char16_t kServerToolMissing[] = u"找不到数据库服务器的工具 %1，请安装 postgresql-client。";
// "%1" is the name of the tool, and the blank after it is part of the text: "pg_dump 超时未完成。".
inline constexpr char16_t kServerToolTimedOut[] = u"%1 超时未完成。";
inline constexpr char16_t kServerToolFailed[] = u"%1 未能完成。";

// Logging in and the lock screen.
inline constexpr char16_t kWrongPassword[] = u"用户密码不正确，请重新输入！";
// Worded differently from kWrongPassword ("错误" for "不正确"), so the two are not interchangeable
// where a text is compared.
inline constexpr char16_t kLockWrongPassword[] = u"用户密码错误，请重新输入！";
// Announces that the program will exit, so it fits only where that really follows.
inline constexpr char16_t kNoTillRight[] = u"您没有使用POS系统的权限，系统将退出！";
inline constexpr char16_t kSkinFileMissing[] = u"皮肤文件不存在：%1";

// Operators and their passwords.
inline constexpr char16_t kOperatorNameRequired[] = u"用户名称必须填写！";
inline constexpr char16_t kPasswordsDiffer[] = u"两次密码输入不一致！";
inline constexpr char16_t kOperatorNameTaken[] = u"用户名称不能重复！";
inline constexpr char16_t kOperatorNameTooLong[] = u"用户名称过长：%1";
inline constexpr char16_t kOperatorInUse[] = u"该操作员已发生过业务，不能删除！";
inline constexpr char16_t kBuiltinOperatorUndeletable[] = u"内置系统管理员不能删除！";
inline constexpr char16_t kDeleteOperatorQuestion[] = u"您确定要删除当前操作员吗！";
inline constexpr char16_t kNewPasswordsDiffer[] = u"两次密码输入不一致，不能修改密码！";
inline constexpr char16_t kCurrentPasswordWrong[] = u"当前密码错误，不能修改密码！";
inline constexpr char16_t kPasswordChanged[] = u"密码修改成功！";

// Roles.
inline constexpr char16_t kAdminRoleUnmodifiable[] = u"系统管理员不能修改！";
inline constexpr char16_t kAdminRoleUndeletable[] = u"系统管理员不能删除！";
inline constexpr char16_t kRoleInUse[] = u"该角色已在使用，不能删除！";
inline constexpr char16_t kRoleNameRequired[] = u"角色名称必须填写！";
inline constexpr char16_t kRoleNameTaken[] = u"角色名称已经存在，请重新输入！";
inline constexpr char16_t kDeleteRoleQuestion[] = u"您确定要删除选中的角色吗？";

// Staff.
inline constexpr char16_t kStaffNameRequired[] = u"员工姓名必须填写！";
inline constexpr char16_t kStaffNameTaken[] = u"员工姓名不能重复！";
// Gives the reason for the built-in person, while kStaffInUse is for one who already appears in
// business records.
inline constexpr char16_t kStaffBuiltin[] = u"系统内置员工，不能删除！";
inline constexpr char16_t kStaffInUse[] = u"该员工已发生过业务，不能删除！";
inline constexpr char16_t kDeleteStaffQuestion[] = u"您确定要删除当前员工吗！";

// Remark phrases.
inline constexpr char16_t kRemarkRequired[] = u"备注信息必须填写！";
inline constexpr char16_t kRemarkTaken[] = u"备注信息不能重复！";
inline constexpr char16_t kDeleteRemarkQuestion[] = u"您确定要删除当前备注信息吗！";

// The settings window.
inline constexpr char16_t kCompanyRequired[] = u"公司信息必须填写！";
// The limit stands in the text as "3位", and saveSettings tests it with its own number; a new limit
// has to change both.
inline constexpr char16_t kPosDecimalsTooMany[] =
    u"POS金额小数位数、POS单价小数位数、\r\n\r\nPOS重量小数位数，不能超过3位";
inline constexpr char16_t kSamePrefixes[] = u"计重前缀和计数前缀不能相同！";
inline constexpr char16_t kEnableReceiptQuestion[] =
    u"正常情况不需要【启用商品入库功能】，只有在仓库独立管理时才可以考虑启用本功能。\r\n\r\n"
    u"启用商品入库功能后，采购进货不会改变库存数量，必须经过【商品入库】操作才会改变库存数量。\r\n\r\n"
    u"不了解本功能工作过程的用户【不要启用商品入库功能】，以免增加您的工作量。\r\n\r\n"
    u"确认启用商品入库功能吗？";
inline constexpr char16_t kEnableIssueQuestion[] =
    u"正常情况不需要【启用商品出库功能】，只有在仓库独立管理时才可以考虑启用本功能。\r\n\r\n"
    u"启用商品出库功能后，商品销售不会改变库存数量，必须经过【商品出库】操作才会改变库存数量。\r\n\r\n"
    u"不了解本功能工作过程的用户【不要启用商品出库功能】，以免增加您的工作量。\r\n\r\n"
    u"确认启用商品出库功能吗？";
// The refusal to switch the goods receipt or issue off: its head, the last line not moved, its
// tail.
inline constexpr char16_t kOpenLineRefusal[] = u"%1单据号：%2，商品编号：%3\r\n\r\n%4";
// Brings its own blank line at the end, so "单据号" in kOpenLineRefusal starts a new paragraph. Pass
// the four parts to one arg call: in chained calls a "%2" inside an earlier value would be
// replaced as well.
inline constexpr char16_t kReceiptOpen[] = u"至少有一种商品没有完成入库，\r\n\r\n";
inline constexpr char16_t kReceiptKept[] = u"不能取消商品入库功能！";
// Goes with kIssueKept, as kReceiptOpen goes with kReceiptKept; a mixed pair would speak of
// receipt and issue in one message.
inline constexpr char16_t kIssueOpen[] = u"至少有一种商品没有完成出库，\r\n\r\n";
inline constexpr char16_t kIssueKept[] = u"不能取消商品出库功能！";
inline constexpr char16_t kMailAddressRequired[] = u"邮箱地址必须输入！";
inline constexpr char16_t kMailAddressWrong[] = u"邮箱地址不对，请重新输入！";
// One text for both fields, so it does not tell which of the two is empty.
inline constexpr char16_t kMailServerRequired[] = u"SMTP邮件服务器和邮箱授权密码必须输入！";
inline constexpr char16_t kMailServerWrong[] = u"SMTP邮件服务器不正确，请重新输入！";
inline constexpr char16_t kRestoreDefaultsQuestion[] = u"您的操作要恢复系统默认设置，确认吗？";
inline constexpr char16_t kDefaultsRestored[] = u"默认系统设置已恢复！";
inline constexpr char16_t kMailSent[] = u"邮件发送成功！";
// A complete sentence, unlike kBackupFailed; testMail therefore returns the reason separately as
// the notice's detail.
inline constexpr char16_t kMailFailed[] = u"邮件发送失败！";

// The notes of the settlement window and of the set-up wizard's steps.
inline constexpr char16_t kSettlementDeletes[] = u"将删除： %1 及该日期之前的全部数据！";
// The step number is written out here and in kGuideSetupNote ("第二步", "第四步"), so reordering the
// wizard's steps means editing these texts.
inline constexpr char16_t kGuideCompanyNote[] = u"注：第二步，填写用户信息(用户可以不填写)！";
inline constexpr char16_t kGuideClearWarning[] = u"警告：数据清除后将不可恢复，清除之前请先备份数据库！";
inline constexpr char16_t kGuideSetupNote[] = u"注：第四步，设置基础数据(请根据按钮上面的数字序号进行设置)！";

}  // namespace shell
