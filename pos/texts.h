#pragma once
// The texts the till shows, each in one place. A text the shell shows as well is the shell's,
// named here.

#include "members/texts.h"
#include "sales/texts.h"
#include "shell/texts.h"

#include <QString>

namespace pos {

using shell::kSaved;
using shell::kWrongPassword;

// ---- start-up and the sales screen ---------------------------------------------------------
inline constexpr char16_t kMainCaption[] = u"POS终端";
inline constexpr char16_t kNoStaff[] = u"请添加营业员信息！";
inline constexpr const auto& kNoWarehouse = common::documents::kAddWarehouseFirst;
inline constexpr char16_t kStatusIdle[] = u"待销售状态";
inline constexpr char16_t kStatusSelling[] = u"销售状态";
inline constexpr char16_t kSoftwareSuffix[] = u"软件";
inline constexpr char16_t kTillTitle[] = u"POS收银系统 ";
inline constexpr char16_t kLogLogin[] = u"登录POS系统";
inline constexpr char16_t kLogExit[] = u"退出POS系统";
inline constexpr char16_t kDeleteAllQuestion[] = u"您确定要删除所有信息吗！";
inline constexpr char16_t kMemberBusy[] = u"正在销售商品，不能隐藏会员信息！";
inline constexpr char16_t kTopUpWithoutMember[] = u"请先选中会员，然后才能充值！";
inline constexpr char16_t kHandoverWhileSelling[] = u"系统处于销售状态，不能换班！";
using members::texts::kMemberAdded;
using members::texts::kTopUpDone;
inline constexpr const auto& kSaveQuestion = common::documents::kPickerCloseQuestion;
inline constexpr char16_t kExitQuestion[] = u"是否要退出POS系统？";
using sales::kGiftMark;

// ---- goods entry -----------------------------------------------------------------------------
inline constexpr char16_t kNothingFound[] = u"仓库里没有所查询的商品信息，请重新输入！";
using sales::kExpiredRefused;
using sales::kExpiredQuestion;
inline constexpr char16_t kNegativePrice[] = u"单价不能为负数，请重新输入！";
inline constexpr char16_t kQuantityNotPositive[] = u"数量必须大于0，请重新输入！";
inline constexpr const auto& kMinDiscount = sales::kMinDiscountRefusal;
QString minDiscountText(const QString& minimum);

// ---- function keys -------------------------------------------------------------------------
inline constexpr char16_t kKeyDialogCaption[] = u"快捷键设置";
inline constexpr char16_t kKeyDialogStart[] = u"单击该按钮开始设置快捷键";
inline constexpr char16_t kKeyDialogHint[] =
    u"快捷键不能设置成数字键或字母键，请选用各功能键！\n(默认F5为“付款”的快捷键，上下方向键为选择记录键！)";
inline constexpr char16_t kHelpFunction[] = u"帮助";
inline constexpr char16_t kKeyTaken[] = u"该键已设置为 “%1” 的快捷键，\r\n\r\n请选择其它键！";
QString keyTakenText(const QString& function);

// ---- supervisor ----------------------------------------------------------------------------
inline constexpr char16_t kPriceChangeAuthorisation[] = u"修改售价-柜长授权";

// ---- payment -------------------------------------------------------------------------------
inline constexpr char16_t kPaymentCaption[] = u"付款";
inline constexpr char16_t kNegativeTender[] = u"付款金额不能为负数，不能保存！";
inline constexpr const auto& kTenderShort = members::texts::kPaymentShort;
inline constexpr char16_t kTenderTooHigh[] = u"付款金额太高，不能保存！";
inline constexpr char16_t kBalanceQuestion[] =
    u"该会员卡余额不足，请收取现金，\r\n\r\n或使用联合结账完成结算。\r\n\r\n确认结账吗？";
// The connection to the server broke while a sale was being paid.
inline constexpr char16_t kPaymentLost[] =
    u"与数据库服务器的连接已断开，这笔销售没有收款，也没有记账。请再按确定重新收款。";
inline constexpr char16_t kPaymentInDoubt[] =
    u"与数据库服务器的连接在收款时断开，暂时无法确认这笔销售是否已收款。连接恢复后请再按确定："
    u"程序会先查明，已收款的不会再收一次。";
inline constexpr char16_t kPaymentFoundPaid[] = u"连接已恢复：这笔销售已经收款。";
inline constexpr char16_t kRoundingLimit[] = u"您的最大抹零金额为：%1元，不能超过这一数值！";
QString roundingLimitText(const QString& limit);
// The product's code and name.
inline constexpr char16_t kBelowCost[] = u"至少有一种商品： %1,%2 销售价格低于其成本价格，是否继续销售？";
QString belowCostText(const QString& code, const QString& name);

// ---- members and held sales -----------------------------------------------------------------
inline constexpr char16_t kMemberCaption[] = u"选择会员";
inline constexpr char16_t kMemberHint[] = u"若会员编号为空，则删除已选会员";
inline constexpr char16_t kMemberNotFound[] = u"会员不存在或密码错误，请重新输入！";
inline constexpr char16_t kMemberExpired[] = u"该会员已到期，不能使用！";
inline constexpr char16_t kHeld[] = u"挂单成功！";
inline constexpr char16_t kResumeWhileSelling[] = u"系统处于销售状态，不能解挂??";
inline constexpr char16_t kResumeCaption[] = u"解挂";
inline constexpr char16_t kDeleteHeldQuestion[] = u"您确定要删除单据信息吗！";

// ---- returns -------------------------------------------------------------------------------
inline constexpr char16_t kReturnAuthorisation[] = u"退货-柜长授权";
inline constexpr char16_t kReturnCaption[] = u"退货";
inline constexpr char16_t kFinderCaption[] = u"POS销售信息";
inline constexpr char16_t kRefundCaption[] = u"退货金额";
inline constexpr char16_t kSaleNotFound[] = u"该销售单不存在！";
inline constexpr char16_t kGiftReleased[] = u"该销售单使用了消费赠送金额，不能退货！";
// A sale whose every line approved returns have taken back.
inline constexpr char16_t kNothingLeftToReturn[] = u"该销售单的商品已全部退货！";
inline constexpr const auto& kDeleteReturnLineQuestion = common::kDeleteGoodsQuestion;
inline constexpr const auto& kReturnQuantityNotPositive = common::documents::kQtyNotPositive;
inline constexpr char16_t kReturnQuantityTooHigh[] = u"退货数量不能大于销售数量！";
inline constexpr char16_t kReturnCloseQuestion[] = u"列表中有退货商品，是否退货？";

// ---- cash in and out, shift handover -------------------------------------------------------
inline constexpr char16_t kCashInAuthorisation[] = u"入款-柜长授权";
inline constexpr char16_t kCashOutAuthorisation[] = u"出款-柜长授权";
inline constexpr char16_t kCashInCaption[] = u"入款";
inline constexpr char16_t kCashOutCaption[] = u"出款";
// A cash entry of nothing or less is no cash moved.
inline constexpr char16_t kCashAmountNotPositive[] = u"金额必须大于0，请重新输入！";
inline constexpr char16_t kHandoverCaption[] = u"交班小票";
inline constexpr char16_t kHandoverQuestion[] = u"您确认要换班吗？";
inline constexpr char16_t kAllOperators[] = u"所有操作员";

inline constexpr char16_t kReprintCaption[] = u"补打当天小票";
inline constexpr char16_t kDetailNote[] = u"说明：查询的商品总金额不包括抹零金额";
inline constexpr char16_t kExcelFilter[] = u"Excel文件 (*.xlsx);;Excel 97-2003文件 (*.xls)";
// A cash entry of the till reports: its amount, and the question before it is written (its number).
inline constexpr char16_t kCashAmountZero[] = u"金额不能为0，请重新输入！";
inline constexpr char16_t kCashInQuestion[] = u"您确认生成入款单吗 %1？";
inline constexpr char16_t kCashOutQuestion[] = u"您确认生成出款单 %1 吗？";
// "打印当前收银员“admin”明细", and the list's title "当前收银员“admin”明细".
QString cashierDetailCaption(const QString& cashier);
QString cashierDetailTitle(const QString& cashier);
// A pole display or cash drawer whose device does not open: the device and the key of
// corvane.ini ([till]) that names it.
inline constexpr char16_t kDisplayPortFailed[] =
    u"客显端口打开失败：%1\r\n\r\n请在程序目录的 corvane.ini 中 [till] 一节设置 %2，销售照常进行。";
inline constexpr char16_t kDrawerPortFailed[] =
    u"钱箱端口打开失败：%1\r\n\r\n请在程序目录的 corvane.ini 中 [till] 一节设置 %2，销售照常进行。";
QString devicePortFailedText(const QString& device, const QString& iniKey, bool display);

// ---- receipt print settings ------------------------------------------------------------------
inline constexpr char16_t kPrintSettingsCaption[] = u"打印设置";

}  // namespace pos
