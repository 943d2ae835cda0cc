#pragma once
// The user texts of the finance windows and routines, one constant each. A text other
// subsystems show as well is the posting routines', named here.

#include "common/documents/texts.h"
#include "common/texts.h"
#include "posting/texts.h"

namespace finance::texts {

using posting::kApproveAllListQuestion;
using posting::kCollectInDocumentsOnly;
using posting::kPayInDocumentsOnly;

using posting::kPickCustomer;
using posting::kPickSupplier;
inline constexpr char16_t kReceivableZero[] = u"应收款不能为0！";
inline constexpr char16_t kPayableZero[] = u"应付款不能为0！";
inline constexpr char16_t kCollectionZero[] = u"收款不能为0！";
inline constexpr char16_t kPaymentZero[] = u"付款不能为0！";
inline constexpr char16_t kNoHandler[] = u"经办人不能为空！";
// A collection or payment names the account its money went through; without one the cash
// row it posts would belong to no account.
inline constexpr char16_t kCollectionNoAccount[] = u"请选择收款账户！";
inline constexpr char16_t kPaymentNoAccount[] = u"请选择付款账户！";
using common::documents::kApprovedNoModify;
inline constexpr char16_t kApprovedNoDelete[] = u"该单据已审核，不能删除！";
inline constexpr char16_t kVoucherGone[] = u"该单据已不存在！";

inline constexpr char16_t kApproveAllQuestion[] =
    u"您的操作将审核当前列表中所有未审核的单据，确认吗？\r\n\r\n如需审核某个单据，请按右键！";
// How many of the listed documents the approval of all approved.
inline constexpr char16_t kApproveAllReport[] = u"审核完成，共 %1 个单据，\r\n\r\n审核成功 %2 个单据。";
// The questions of a voucher kind, its name in the middle ("收款单").
inline constexpr char16_t kApproveVoucherQuestion[] = u"您确定要审核该%1信息吗！";
inline constexpr char16_t kUnapproveVoucherQuestion[] = u"您确定要取消审核该%1信息吗！";
inline constexpr char16_t kDeleteVoucherQuestion[] = u"您确定要删除该%1信息吗！";

// Settling a document from the dealings and the ledgers.
inline constexpr char16_t kCollectInListOnly[] = u"收款只能在单据表进行！";
inline constexpr char16_t kPayInListOnly[] = u"付款只能在单据表进行！";
inline constexpr char16_t kCollectWrongKind[] = u"只能对销售单或退货单进行收款！";
inline constexpr char16_t kPayWrongKind[] = u"只能对采购单或采购退货单进行付款！";
inline constexpr char16_t kCollectNotOwed[] = u"该单据不欠款，不需要收款！";
inline constexpr char16_t kPayNotOwed[] = u"该单据不欠款，不需要付款！";

// Recomputing the balances from a date on; the word says which ("应收", "应付", "应开发票", or
// none for an account), and an account's question names it and the date first.
inline constexpr char16_t kRecomputeQuestion[] = u"重新计算可能会修改期末%1金额，\r\n\r\n并且不可恢复。现在是否重新计算？";
inline constexpr char16_t kReceivableWord[] = u"应收";
inline constexpr char16_t kPayableWord[] = u"应付";
inline constexpr char16_t kInvoiceWord[] = u"应开发票";
inline constexpr char16_t kAccountRecomputeHead[] = u"当前账户：%1，开始计算日期：%2\r\n\r\n";

// Deleting, approving and cancelling the approval of an entry of a list.
using common::kDeleteEntryQuestion;
inline constexpr char16_t kApproveEntryQuestion[] = u"您确定要审核当前信息吗！";
inline constexpr char16_t kUnapproveEntryQuestion[] = u"您确定要取消审核当前信息吗！";
inline constexpr char16_t kDeleteContactQuestion[] = u"您确定要删除该联系信息吗！";

}  // namespace finance::texts

namespace finance::texts {

inline constexpr char16_t kAmountMissing[] = u"金额必须填写！";
inline constexpr const auto& kPickHandler = common::documents::kNoHandlerRefusal;
inline constexpr char16_t kSameAccount[] = u"出款、入款不能为同一个账户！";
inline constexpr char16_t kAmountNotPositive[] = u"金额必须大于0！";
inline constexpr char16_t kTransferAboveBalance[] = u"转出的金额不能大于出款账户中的金额！";
inline constexpr char16_t kModifyOnlyInOut[] = u"只能修改出款和入款信息！";
inline constexpr char16_t kUncheckOnlyCash[] = u"只能取消审核出款、入款和转账信息！";
inline constexpr char16_t kAllAccounts[] = u"全部账户";
using posting::kRecomputeDone;

inline constexpr char16_t kAccountNameMissing[] = u"账户名称必须填写！";
inline constexpr char16_t kAccountTypeMissing[] = u"账户类型必须填写！";
inline constexpr char16_t kAccountDuplicate[] = u"账户名称或账户类型不能重复！";
inline constexpr char16_t kCashNoModify[] = u"“现金”不能修改！";
inline constexpr char16_t kCashNoDelete[] = u"“现金”不能删除！";
inline constexpr char16_t kAccountInUse[] = u"该账户已发生过业务，不能删除！";
inline constexpr char16_t kCashAccount[] = u"现金";
inline constexpr char16_t kOpeningKind[] = u"期初金额";
inline constexpr char16_t kDeleteAccountQuestion[] = u"您确定要删除该银行账户吗！";
inline constexpr char16_t kOpeningOverBusinessQuestion[] =
    u"该银行账户已有业务发生，\r\n\r\n建立期初帐将会改变该账户的余额，\r\n\r\n是否继续？";

}  // namespace finance::texts

namespace finance::texts {

inline constexpr char16_t kPickExpenseType[] = u"请选择费用类型！";
inline constexpr char16_t kPickIncomeType[] = u"请选择收入类型！";
inline constexpr char16_t kPickDepartment[] = u"请选择部门！";
inline constexpr const auto& kNewDepartmentItem = common::kAddDepartmentItem;
inline constexpr char16_t kNoAccount[] = u"不记入账户";
inline constexpr char16_t kTypeExists[] = u"类型已经存在，不能加入！";
inline constexpr char16_t kBuiltinTypeNoDelete[] = u"系统内置类型，不能删除！";
// The built-in types keep their names: the posting of other documents and the protection
// against deleting them rely on them.
inline constexpr char16_t kBuiltinTypeNoRename[] = u"系统内置类型，不能修改名称！";
inline constexpr char16_t kTypeInUse[] = u"该项目类型已发生业务，不能删除！";
inline constexpr char16_t kDeleteTypeQuestion[] = u"您确定要删除该类型信息吗！";

}  // namespace finance::texts

namespace finance::texts {

inline constexpr char16_t kInvoiceAmountZero[] = u"开票金额不能为0！";
inline constexpr char16_t kInvoiceAmountNegative[] = u"开票金额不能为负数！";
inline constexpr char16_t kInvoiceOpening[] = u"期初应开";
inline constexpr char16_t kInvoiceExcludeOpening[] = u"单据号为空不能排除！";
inline constexpr char16_t kInvoiceManualText[] = u"增加发票";
inline constexpr char16_t kSalesInvoiceDocumentsOnly[] = u"只能登记销售单的发票信息！";
inline constexpr char16_t kPurchaseInvoiceDocumentsOnly[] = u"只能登记采购单的发票信息！";
// The summary list is for reading: approving, changing and deleting are done on the detail list.
inline constexpr char16_t kApproveInDetailOnly[] = u"审核操作只能在“明细表”进行。";
inline constexpr char16_t kModifyInDetailOnly[] = u"修改操作只能在“明细表”进行。";
inline constexpr char16_t kDeleteInDetailOnly[] = u"删除操作只能在“明细表”进行。";
inline constexpr char16_t kRegisterInDetailOnly[] = u"发票登记只能在“明细表”进行！";
inline constexpr char16_t kExcludeInDetailOnly[] = u"排除发票只能在明细表进行！";
inline constexpr char16_t kDeleteInvoiceQuestion[] = u"您确定要删除该发票信息吗！";
inline constexpr const auto& kApproveInvoiceQuestion = posting::kApproveOneQuestion;
inline constexpr char16_t kInvoiceAgainQuestion[] = u"该单据发票已开，需要继续开票吗？";
inline constexpr char16_t kExcludeInvoiceQuestion[] =
    u"该单据不开发票或发票不正确，从列表中排除，\r\n\r\n转到发票管理中等待处理，继续吗？";

}  // namespace finance::texts

namespace finance::texts {

inline constexpr char16_t kAssetAmountZero[] = u"金额不能为0！";
inline constexpr char16_t kAssetNumberMissing[] = u"资产编号不能为空！";
inline constexpr char16_t kAssetNameMissing[] = u"资产名称不能为空！";
inline constexpr char16_t kDeleteAssetQuestion[] = u"您确定要删除当前固定资产信息吗！";

}  // namespace finance::texts
