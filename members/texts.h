/*
 * Supplies the wording for member, discount, top-up, transfer, message, gift, payment and import
 * functions as UTF-16 constants. Code such as sms_batch.cpp turns them into QString and returns
 * them as refusals or uses them as defaults. Two kinds of gaps occur and must not be mixed:
 * numbered markers like %1, in the style of QString::arg, and names in braces like {hyname}, which
 * fillSmsPlaceholders replaces. Changing a marker's number or a name in braces therefore needs a
 * matching change in the code that fills it.
 */
#pragma once
// The user texts of the member windows, one constant per message. A text the shell shows as
// well is the shell's, named here.

#include "common/texts.h"
#include "shell/texts.h"

namespace members::texts {

using shell::kPasswordsDiffer;
using shell::kSaved;

inline constexpr char16_t kBuiltInMemberNoChange[] = u"该会员为系统默认会员，不能修改！";
inline constexpr char16_t kBuiltInMemberNoTopUp[] = u"默认会员不能续费！";
inline constexpr char16_t kMemberHasBusiness[] = u"该会员已发生过业务，不能删除！";
inline constexpr char16_t kConfirmDeletePhoto[] = u"您确定要删除当前会员的照片吗？";
inline constexpr char16_t kConfirmDeleteMember[] = u"您确定要删除该会员信息吗！";

// The wording sets the range from 0 to 1, so a rate is entered as 0.85 and not as 85.
inline constexpr char16_t kRateOutOfRange[] = u"折扣必须是0--1之间的数字！";
// Both date-order texts object only to an end before the start; a period of a single day, with
// both ends equal, fits them.
inline constexpr char16_t kMonthlyDayOrder[] = u"每月的会员日截止日期不能小于起始日期！";
inline constexpr char16_t kSingleDayOrder[] = u"单次会员日截止日期不能小于起始日期！";
inline constexpr char16_t kNegativePoints[] = u"积分不能为负数！";
// This warning and the next differ only in their last character, an exclamation mark here and a
// question mark there.
inline constexpr char16_t kWholeClassWarning[] = u"此设置将作用于该类别的所有商品，请慎重选择！";
inline constexpr char16_t kWholeClassWarningModify[] = u"此设置将作用于该类别的所有商品，请慎重选择?";
inline constexpr char16_t kConfirmDeleteSpecial[] = u"您确定要删除该特殊商品信息吗！";

inline constexpr char16_t kClassNameRequired[] = u"分类名称必须填写！";
inline constexpr char16_t kClassRateRequired[] = u"折扣必须填写！";
inline constexpr char16_t kBuiltInClassNoChange[] = u"该会员等级是系统默认，不能修改！";
inline constexpr char16_t kBuiltInClassNoDelete[] = u"该会员等级是系统默认，不能删除！";
inline constexpr char16_t kClassInUse[] = u"该等级已存在会员信息，不能删除！";
inline constexpr char16_t kConfirmDeleteClass[] = u"您确定要删除该等级信息吗！";

inline constexpr char16_t kMethodNameRequired[] = u"优惠名称必须填写！";
inline constexpr char16_t kDepositFactorPositive[] = u"实际存款=所存金额的系数必须大于0！";
inline constexpr char16_t kCashBackPositive[] = u"累计消费 和 转换现金必须大于0！";
// This text covers a clash of number or name, the next one a clash of name alone.
inline constexpr char16_t kMethodExists[] = u"优惠编号或名称已经存在，不能重复添加！";
inline constexpr char16_t kMethodNameTaken[] = u"优惠名称已经存在，不能重复！";
inline constexpr char16_t kTopUpGiftOnce[] = u"充值赠送只能增加一次！";
inline constexpr char16_t kBuiltInMethodNoChange[] = u"该优惠选项是系统默认，不能修改！";
inline constexpr char16_t kBuiltInMethodNoDelete[] = u"该优惠选项是系统默认，不能删除！";
inline constexpr char16_t kMethodInUse[] = u"该优惠选项已存在会员信息，不能删除！";
inline constexpr char16_t kConfirmDeleteMethod[] = u"您确定要删除该优惠选项信息吗！";

// Only negative amounts are named here, so zero is within the wording.
inline constexpr char16_t kGiftNegative[] = u"充值金额 赠送金额不能为负数！";
inline constexpr char16_t kGiftAmountExists[] = u"充值金额已经存在，请重新输入！";
inline constexpr char16_t kGiftAmountRepeated[] = u"充值金额不能重复，请重新输入！";
inline constexpr char16_t kConfirmDeleteGift[] = u"您确定要删除该充值赠送信息吗！";

// This text rules out zero alone and so leaves room for negative amounts; the next one rules out
// both.
inline constexpr char16_t kTopUpZero[] = u"储值金额不能为零！";
inline constexpr char16_t kTopUpNotPositive[] = u"储值金额不能为零或负数！";
// The limit includes the balance itself: with 50 on the card, taking off 50 fits the wording and
// 60 does not.
inline constexpr char16_t kCorrectionBeyondBalance[] = u"冲减金额不能超过卡内余额！";
inline constexpr char16_t kPaymentShort[] = u"付款金额不足，不能保存！";
// This and the next constant are labels for a kind of top-up, not messages, hence no closing
// punctuation.
inline constexpr char16_t kTopUpKind[] = u"储值卡续费";
inline constexpr char16_t kOpeningTopUp[] = u"会员开户时充值";
// Prefix and suffix enclose a number: with 12 between them the sentence reads 共有12个会员卡续费成功！
inline constexpr char16_t kBatchDonePrefix[] = u"共有";
inline constexpr char16_t kBatchDoneSuffix[] = u"个会员卡续费成功！";
inline constexpr char16_t kTopUpDone[] = u"会员充值成功！";

inline constexpr char16_t kCardNoRequired[] = u"会员编号必须填写！";
inline constexpr char16_t kNameRequired[] = u"会员名称必须填写！";
inline constexpr char16_t kStoredValueNegative[] = u"储值金额不能为负数！";
inline constexpr char16_t kCardNoTaken[] = u"会员卡号不能重复！";
inline constexpr char16_t kCardNoTakenOnChange[] = u"会员编号不能重复！";
inline constexpr char16_t kNoClassForPoints[] = u"会员卡级别设置有误，会员卡升级没有成功！";
inline constexpr char16_t kMemberAdded[] = u"会员添加成功！";

inline constexpr char16_t kOldPasswordWrong[] = u"旧卡密码不正确！";
inline constexpr char16_t kCardChanged[] = u"换卡成功！";
inline constexpr char16_t kPasswordChanged[] = u"密码修改成功";
inline constexpr char16_t kNothingToTransfer[] = u"卡内金额为0不能转账！";
inline constexpr char16_t kPasswordWrong[] = u"密码不正确，请重新输入！";
inline constexpr char16_t kPickReceiver[] = u"请选择转入会员！";
inline constexpr char16_t kReceiverIsGiver[] = u"转入会员不能与转出会员相同，请重新输入！";
inline constexpr char16_t kReceiverUnknown[] = u"转入会员不存在，请重新输入！";
// Together with the next text this bounds a transfer: above zero and at most the balance. With 80
// on the card, 80 fits, while 0 and 80.01 do not.
inline constexpr char16_t kTransferNotPositive[] = u"转账金额必须大于0！";
inline constexpr char16_t kTransferBeyondBalance[] = u"转账金额不能大于卡内余额！";
inline constexpr char16_t kTransferKind[] = u"会员转帐";
// In both notes %1 is the other member and %2 the amount, so the values must be given in that
// order: A01 and 50 read ":向会员A01转出50元". The leading colon makes the note the tail of a longer
// text.
inline constexpr char16_t kTransferOutNote[] = u":向会员%1转出%2元";
inline constexpr char16_t kTransferInNote[] = u":由会员%1转入%2元";
// The markers stand for name, card and amount, in that order, in both transfer messages. Neither
// text contains a signature in 【】.
inline constexpr char16_t kTransferOutSms[] = u"%1 您好：您的会员卡：%2 转出金额：%3元到其他会员卡。特此提醒！";
inline constexpr char16_t kTransferInSms[] = u"%1 您好：您的会员卡：%2 收到从其他会员卡转入的金额：%3元。特此提醒！";
inline constexpr char16_t kTransferDone[] = u"转账成功";
// %3 is the value before the change and %4 the amount added, not the new total: 100 points raised
// by 20 are logged as 100 and 20.
inline constexpr char16_t kPointsAdjustedLog[] = u"修改会员积分‘%1，%2’，原积分：%3，增加积分：%4";
inline constexpr char16_t kSpendAdjustedLog[] = u"修改会员消费金额‘%1，%2’，原消费金额：%3，增加消费金额：%4";
inline constexpr char16_t kConfirmClearPoints[] = u"您确定要清除当前%1会员的积分吗？";
inline constexpr char16_t kConfirmClearSpend[] = u"您确定要清除当前%1个会员的消费金额吗？";
// The count comes first, then the member status, class and search text that describe which members
// were cleared.
inline constexpr char16_t kPointsClearedLog[] = u"清除当前%1个会员的积分。会员状态：%2，会员等级：%3，会员信息：%4";
inline constexpr char16_t kSpendClearedLog[] = u"清除当前%1个会员的消费金额。会员状态：%2，会员等级：%3，会员信息：%4";
inline constexpr char16_t kMobilesExported[] = u"导出成功！";
inline constexpr char16_t kNoMobilesToExport[] = u"没有符合条件的会员！";
// %1 is the file and %2 the reason. If they are filled by chained arg calls, a file name that
// itself contains %2 would be altered by the second call; passing both in one call avoids that.
inline constexpr char16_t kFileNotWritten[] = u"文件%1不能写入：%2";

// saveSmsSettingsRow returns this text or the next one, checking the user before the password.
inline constexpr char16_t kSmsUserRequired[] = u"用户名必须填写！";
inline constexpr char16_t kSmsPasswordRequired[] = u"密码必须填写！";

inline constexpr char16_t kBatchNoMembers[] = u"单据中会员信息，不能保存！";
// Returned by sendSmsBatch for an empty text and also for one that is still just kBatchStartText.
inline constexpr char16_t kSmsTextRequired[] = u"请输入短信内容！";
// Both texts begin with the same sentence; this one answers an attempt to send, the next one is
// worded for opening. The doubled line break puts an empty line between the two sentences.
inline constexpr char16_t kSmsNotDefinedOnSend[] = u"您还没有定义短信参数，\r\n\r\n请在“已发短信”界面定义短信参数！";
inline constexpr char16_t kSmsNotDefinedOnOpen[] = u"您还没有定义短信参数，\r\n\r\n要在发送短信之前定义短信参数！";
inline constexpr char16_t kPickMembers[] = u"请选择会员！";
inline constexpr char16_t kConfirmRemoveBatchRow[] = u"您确定要删除当前选中的会员吗！";
inline constexpr char16_t kConfirmDeleteSent[] = u"您确定要删除选中的信息吗！";
inline constexpr char16_t kConfirmDeleteAllSms[] = u"您的操作将删除全部短信信息！确认吗？";
inline constexpr char16_t kSmsResent[] = u"短信发送成功！";
inline constexpr char16_t kSmsNotSent[] = u"短信未能发出！";
// How many members the gateway took, and how many of them it left.
inline constexpr char16_t kSmsSentCount[] = u"短信发送成功，共%1个会员";
// Reads as a tail to the count above: 10 members with 8 accepted give 8 there and 2 here.
inline constexpr char16_t kSmsLeftCount[] = u"（%1个未发出）";
inline constexpr char16_t kConfirmResendSms[] = u"您的操作将重新发送会员：‘%1’短信信息，确认吗？";
// The note under a message template.
inline constexpr char16_t kSmsTemplateHelp[] =
    u"{hyname}：会员姓名  {hybh}：会员卡号  {hysr}：会员生日  {czje}：充值金额\n"
    u"{xfje}：消费金额  {czkje}：储值卡余额  {bcjf}：本次积分  {zjf}：总积分\n"
    u"内容不能超过200个字。\n不能出现“【”和“】”符号，否则发送将失败！";
// Stands in when no top-up template is stored. Its three placeholders are all among those
// topUpSmsText fills.
inline constexpr char16_t kDefaultTopUpTemplate[] =
    u"尊敬的{hyname} 您好：您已成功充值{czje}，您的储值卡当前余额为{czkje}。感谢您的支持，祝您生活愉快！";
// {xfje} is filled neither by topUpSmsText nor by sendSmsBatch, so this template does not suit
// those two paths.
inline constexpr char16_t kDefaultSaleTemplate[] =
    u"尊敬的{hyname} 您好：您的会员卡{hybh}，消费{xfje}元，本次消费积分{bcjf}，当前总积分{zjf}，您的储值卡当前余额为{czkje}。感谢您的支持，祝您生活愉快！";

inline constexpr char16_t kMemberNotFound[] = u"该会员信息不存在，请重新输入！";
inline constexpr char16_t kChooseMemberFirst[] = u"请先选择会员！";
inline constexpr char16_t kGiftShort[] = u"该赠品数量不足，不能兑换！";
// This wording speaks of the customer without a card, the next one addresses the person directly;
// both allow only gifts that cost 0 points.
inline constexpr char16_t kWalkInZeroOnly[] = u"普通顾客只能兑换积分为0的商品！";
inline constexpr char16_t kWalkInZeroOnlyOnConfirm[] = u"您只能兑换积分为0的商品！";
// A reference to the same array and not a copy, so rewording kPickMembers changes this text too.
// It also keeps the array type, which a pointer would lose.
inline constexpr const auto& kChooseMember = kPickMembers;
inline constexpr char16_t kPointsShort[] = u"积分不足，不能兑换！";
inline constexpr char16_t kExchangedInPeriod[] = u"当前会员在规则时间段内已经兑换过赠品，不能重复兑换！";
// The period (today, this week, this month) and the time of the exchange already made.
inline constexpr char16_t kExchangedAt[] = u"%1已经兑换过赠品，不能重复兑换，兑换日期【%2】";
// This and the next two words are the periods that go into %1 of kExchangedAt.
inline constexpr char16_t kToday[] = u"今天";
inline constexpr char16_t kThisWeek[] = u"本周";
inline constexpr char16_t kThisMonth[] = u"本月";
inline constexpr char16_t kExchangeDone[] = u"赠品兑换成功！";
inline constexpr const auto& kQuantityPositive = common::documents::kQtyNotPositive;
inline constexpr char16_t kConfirmDeleteGiftLine[] = u"您确定要删除赠品信息吗！";
inline constexpr char16_t kConfirmUndoExchange[] = u"您确定要删除该兑换商品信息吗！";
inline constexpr char16_t kConfirmWithdrawGift[] = u"您确定要撤销该赠品信息吗！";

inline constexpr char16_t kGiftCodeRequired[] = u"赠品编号必须填写！";
inline constexpr char16_t kGiftNameRequired[] = u"赠品名称必须填写！";
inline constexpr char16_t kGiftStockNegative[] = u"赠品数量不能为负数！";
inline constexpr char16_t kGiftPointsNegative[] = u"兑换积分不能为负数！";
inline constexpr char16_t kGiftCodeTaken[] = u"赠品编号已经存在，请重新输入！";
inline constexpr char16_t kGiftItemHasBusiness[] = u"该赠品已经发生过业务，不能删除！";
inline constexpr char16_t kConfirmDeleteGiftItem[] = u"您确定要删除该赠品信息吗？";
inline constexpr char16_t kReceiptNegative[] = u"进货数量不能为负数！";

inline constexpr char16_t kAuthCodeEmpty[] = u"授权码不能为空！";
inline constexpr char16_t kPayAmountNotPositive[] = u"付款金额必须大于0！";
// The smallest unit is 0.01: 12.34 fits, 12.345 does not.
inline constexpr char16_t kPayAmountFen[] = u"付款金额最多只能有两位小数！";
// The colon and the blank at the end are there for the error text that follows, so the blank must
// stay.
inline constexpr char16_t kTransportError[] = u"错误提示: ";
inline constexpr char16_t kNeedsQuery[] = u"需要查询";
inline constexpr char16_t kEmptyDocumentPay[] = u"单据中没有业务发生，不能收款！";
inline constexpr const auto& kConfirmDeletePayment = common::kDeleteEntryQuestion;

// Why a mail did not go, shown behind the failure's details button.
inline constexpr char16_t kSmtpServerWrong[] = u"SMTP服务器不正确";
inline constexpr char16_t kNoMailbox[] = u"没有可以发信的邮箱";

// The member import of the mapping wizard: a row's refusals in the order they are checked, and
// the warnings of a default taken (the last that applies is the row's status).
inline constexpr char16_t kImportNameRequired[] = u"导入失败,会员名称不能为空!";
inline constexpr char16_t kImportCardRequired[] = u"导入失败,会员卡号不能为空!";
inline constexpr char16_t kImportCardTaken[] = u"导入失败,会员卡号不能重复!";
inline constexpr char16_t kImportNameTaken[] = u"导入失败,会员名称已经存在!";
// Only one warning is left as the status: if these are checked in the order given here, a row
// without birthday and sex ends with the text about the sex.
inline constexpr char16_t kImportBirthdayDefault[] = u"生日为空，将使用默认日期!";
inline constexpr char16_t kImportJoinedDefault[] = u"加入日期为空，将使用默认日期!";
inline constexpr char16_t kImportSexDefault[] = u"性别为空，将使用默认性别!";

}  // namespace members::texts
