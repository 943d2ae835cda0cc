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

}  // namespace finance::texts
