#pragma once
// The user texts of the finance windows and routines, one constant each.

namespace finance::texts {

inline constexpr char16_t kPickCustomer[] = u"请选择客户！";
inline constexpr char16_t kPickSupplier[] = u"请选择供货商！";
inline constexpr char16_t kReceivableZero[] = u"应收款不能为0！";
inline constexpr char16_t kPayableZero[] = u"应付款不能为0！";
inline constexpr char16_t kCollectionZero[] = u"收款不能为0！";
inline constexpr char16_t kPaymentZero[] = u"付款不能为0！";
inline constexpr char16_t kNoHandler[] = u"经办人不能为空！";
// A collection or payment names the account its money went through; without one the cash
// row it posts would belong to no account.
inline constexpr char16_t kCollectionNoAccount[] = u"请选择收款账户！";
inline constexpr char16_t kPaymentNoAccount[] = u"请选择付款账户！";
inline constexpr char16_t kApprovedNoModify[] = u"该单据已审核，不能修改！";
inline constexpr char16_t kApprovedNoDelete[] = u"该单据已审核，不能删除！";
inline constexpr char16_t kVoucherGone[] = u"该单据已不存在！";

inline constexpr char16_t kApproveAllQuestion[] =
    u"您的操作将审核当前列表中所有未审核的单据，确认吗？\r\n\r\n如需审核某个单据，请按右键！";
// The same question of the expense and invoice lists, its hint in brackets.
inline constexpr char16_t kApproveAllListQuestion[] =
    u"您的操作将审核当前列表中所有未审核的单据，确认吗？\r\n\r\n（如需审核某个单据，请按右键！）";

}  // namespace finance::texts

namespace finance::texts {

inline constexpr char16_t kAmountMissing[] = u"金额必须填写！";
inline constexpr char16_t kPickHandler[] = u"请选择经办人！";
inline constexpr char16_t kSameAccount[] = u"出款、入款不能为同一个账户！";
inline constexpr char16_t kAmountNotPositive[] = u"金额必须大于0！";
inline constexpr char16_t kTransferAboveBalance[] = u"转出的金额不能大于出款账户中的金额！";
inline constexpr char16_t kModifyOnlyInOut[] = u"只能修改出款和入款信息！";
inline constexpr char16_t kUncheckOnlyCash[] = u"只能取消审核出款、入款和转账信息！";
inline constexpr char16_t kAllAccounts[] = u"全部账户";
inline constexpr char16_t kRecomputeDone[] = u"重新计算完成！";

inline constexpr char16_t kAccountNameMissing[] = u"账户名称必须填写！";
inline constexpr char16_t kAccountTypeMissing[] = u"账户类型必须填写！";
inline constexpr char16_t kAccountDuplicate[] = u"账户名称或账户类型不能重复！";
inline constexpr char16_t kCashNoModify[] = u"“现金”不能修改！";
inline constexpr char16_t kCashNoDelete[] = u"“现金”不能删除！";
inline constexpr char16_t kAccountInUse[] = u"该账户已发生过业务，不能删除！";
inline constexpr char16_t kCashAccount[] = u"现金";
inline constexpr char16_t kOpeningKind[] = u"期初金额";

}  // namespace finance::texts

namespace finance::texts {

inline constexpr char16_t kPickExpenseType[] = u"请选择费用类型！";
inline constexpr char16_t kPickIncomeType[] = u"请选择收入类型！";
inline constexpr char16_t kPickDepartment[] = u"请选择部门！";
inline constexpr char16_t kNewDepartmentItem[] = u"添加新部门...";
inline constexpr char16_t kNoAccount[] = u"不记入账户";
inline constexpr char16_t kTypeExists[] = u"类型已经存在，不能加入！";
inline constexpr char16_t kBuiltinTypeNoDelete[] = u"系统内置类型，不能删除！";
// The built-in types keep their names: the posting of other documents and the protection
// against deleting them rely on them.
inline constexpr char16_t kBuiltinTypeNoRename[] = u"系统内置类型，不能修改名称！";
inline constexpr char16_t kTypeInUse[] = u"该项目类型已发生业务，不能删除！";

}  // namespace finance::texts
