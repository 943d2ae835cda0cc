#pragma once
// The texts the till shows, each in one place.

#include <QString>

namespace pos {

// ---- start-up and the sales screen ---------------------------------------------------------
inline constexpr char16_t kMainCaption[] = u"POS终端";
inline constexpr char16_t kNoTillRight[] = u"您没有使用POS系统的权限，系统将退出！";
inline constexpr char16_t kNoStaff[] = u"请添加营业员信息！";
inline constexpr char16_t kNoWarehouse[] = u"请添加仓库信息！";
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
inline constexpr char16_t kMemberAdded[] = u"会员添加成功！";
inline constexpr char16_t kTopUpDone[] = u"会员充值成功！";
inline constexpr char16_t kSaveQuestion[] = u"所选商品还未保存，是否保存？";
inline constexpr char16_t kExitQuestion[] = u"是否要退出POS系统？";
inline constexpr char16_t kGiftMark[] = u"(赠品)";

// ---- goods entry -----------------------------------------------------------------------------
inline constexpr char16_t kNothingFound[] = u"仓库里没有所查询的商品信息，请重新输入！";
inline constexpr char16_t kExpiredRefused[] = u"该批次商品已经过期，不能销售！";
inline constexpr char16_t kExpiredQuestion[] = u"该批次商品已经过期，确定继续销售吗?";
inline constexpr char16_t kNegativePrice[] = u"单价不能为负数，请重新输入！";
inline constexpr char16_t kQuantityNotPositive[] = u"数量必须大于0，请重新输入！";
// "商品的最低折扣为：“0.8”，\r\n\r\n打折率不能低于最低折扣！"
QString minDiscountText(const QString& minimum);

// ---- function keys -------------------------------------------------------------------------
inline constexpr char16_t kKeyDialogCaption[] = u"快捷键设置";
inline constexpr char16_t kKeyDialogStart[] = u"单击该按钮开始设置快捷键";
inline constexpr char16_t kKeyDialogHint[] =
    u"快捷键不能设置成数字键或字母键，请选用各功能键！\n(默认F5为“付款”的快捷键，上下方向键为选择记录键！)";
inline constexpr char16_t kHelpFunction[] = u"帮助";
// "该键已设置为 “挂单” 的快捷键，\r\n\r\n请选择其它键！"
QString keyTakenText(const QString& function);

// ---- supervisor ----------------------------------------------------------------------------
inline constexpr char16_t kPriceChangeAuthorisation[] = u"修改售价-柜长授权";
inline constexpr char16_t kWrongPassword[] = u"用户密码不正确，请重新输入！";

// ---- payment -------------------------------------------------------------------------------
inline constexpr char16_t kPaymentCaption[] = u"付款";
inline constexpr char16_t kNegativeTender[] = u"付款金额不能为负数，不能保存！";
inline constexpr char16_t kTenderShort[] = u"付款金额不足，不能保存！";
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
// "您的最大抹零金额为：5元，不能超过这一数值！"
QString roundingLimitText(const QString& limit);
// "至少有一种商品： 10000001,注射器 销售价格低于其成本价格，是否继续销售？"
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
inline constexpr char16_t kDeleteReturnLineQuestion[] = u"您确定要删除该商品信息吗！";
inline constexpr char16_t kReturnQuantityNotPositive[] = u"数量必须大于0！";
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
// "打印当前收银员“admin”明细", and the list's title "当前收银员“admin”明细".
QString cashierDetailCaption(const QString& cashier);
QString cashierDetailTitle(const QString& cashier);
// A pole display or cash drawer whose device does not open: the device and the key of
// corvane.ini ([till]) that names it.
QString devicePortFailedText(const QString& device, const QString& iniKey, bool display);

// ---- receipt print settings ------------------------------------------------------------------
inline constexpr char16_t kPrintSettingsCaption[] = u"打印设置";
inline constexpr char16_t kSaved[] = u"保存成功！";

}  // namespace pos
