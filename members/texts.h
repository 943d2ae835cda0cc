#pragma once
// The user texts of the member windows, one constant per message.

namespace members::texts {

inline constexpr char16_t kBuiltInMemberNoChange[] = u"该会员为系统默认会员，不能修改！";
inline constexpr char16_t kBuiltInMemberNoTopUp[] = u"默认会员不能续费！";
inline constexpr char16_t kMemberHasBusiness[] = u"该会员已发生过业务，不能删除！";
inline constexpr char16_t kConfirmDeleteMember[] = u"您确定要删除该会员信息吗！";

inline constexpr char16_t kRateOutOfRange[] = u"折扣必须是0--1之间的数字！";
inline constexpr char16_t kMonthlyDayOrder[] = u"每月的会员日截止日期不能小于起始日期！";
inline constexpr char16_t kSingleDayOrder[] = u"单次会员日截止日期不能小于起始日期！";
inline constexpr char16_t kSaved[] = u"保存成功！";
inline constexpr char16_t kNegativePoints[] = u"积分不能为负数！";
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
inline constexpr char16_t kMethodExists[] = u"优惠编号或名称已经存在，不能重复添加！";
inline constexpr char16_t kMethodNameTaken[] = u"优惠名称已经存在，不能重复！";
inline constexpr char16_t kTopUpGiftOnce[] = u"充值赠送只能增加一次！";
inline constexpr char16_t kBuiltInMethodNoChange[] = u"该优惠选项是系统默认，不能修改！";
inline constexpr char16_t kBuiltInMethodNoDelete[] = u"该优惠选项是系统默认，不能删除！";
inline constexpr char16_t kMethodInUse[] = u"该优惠选项已存在会员信息，不能删除！";
inline constexpr char16_t kConfirmDeleteMethod[] = u"您确定要删除该优惠选项信息吗！";

inline constexpr char16_t kGiftNegative[] = u"充值金额 赠送金额不能为负数！";
inline constexpr char16_t kGiftAmountExists[] = u"充值金额已经存在，请重新输入！";
inline constexpr char16_t kGiftAmountRepeated[] = u"充值金额不能重复，请重新输入！";
inline constexpr char16_t kConfirmDeleteGift[] = u"您确定要删除该充值赠送信息吗！";

}  // namespace members::texts
