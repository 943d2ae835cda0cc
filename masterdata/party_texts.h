/*
 * Holds the Chinese wording of questions, refusals, labels and voucher notes for master data as
 * UTF-16 constants, so that the code using them carries no literals of its own. A few texts come
 * from common::texts by using declarations and are reached through this namespace like the rest.
 * The constants are inline, so the header can be included in many sources without duplicate
 * definitions. Code turns them into a QString with QString::fromUtf16, as saveSalesmanLog does
 * with kLogNoteRequired.
 */
#pragma once
// The texts that the party, region, type and warehouse windows show, one constant each.

#include "common/texts.h"

namespace masterdata::texts {

// Suppliers.
using common::kSupplierNameRequired;
// The three duplicate texts are questions: a repeated supplier name is something the user may
// confirm. kSupplierExists and kSupplierImportExists state the fact and offer no choice.
inline constexpr char16_t kSupplierDuplicateAdd[] = u"供货商名称已经存在，确认重复添加吗？";
inline constexpr char16_t kSupplierDuplicateModify[] = u"供货商名称已经存在，确认重复吗？";
inline constexpr char16_t kSupplierDuplicateShort[] = u"供货商名称已经存在，确认可以重复吗？";
// Deletion has two separate refusals, one for a built-in record and one for a record that business
// has already used; the same pair exists for customers, warehouses and departments.
inline constexpr char16_t kSupplierBuiltIn[] = u"该供货商为系统内置供货商，不能删除！";
inline constexpr char16_t kSupplierInUse[] = u"该供货商已发生过业务，不能删除！";
inline constexpr char16_t kSupplierDeleteQuestion[] = u"您确定要删除当前供货商吗！";
inline constexpr char16_t kSupplierExists[] = u"供货商已经存在！";
// The supplier side speaks of payables (应付), money we owe; the customer texts speak of receivables
// (应收), money owed to us. The two must not be swapped when a text is copied.
inline constexpr char16_t kSupplierOpeningText[] = u"期初应付款";
inline constexpr char16_t kSupplierOpeningNote[] = u"供货商的期初应付款";

// Customers.
using common::kCustomerNameRequired;
inline constexpr char16_t kCustomerDuplicateAdd[] = u"客户已经存在，确认重复添加吗？";
inline constexpr char16_t kCustomerDuplicateModify[] = u"客户已经存在，确认可以重复吗？";
inline constexpr char16_t kCustomerBuiltIn[] = u"该客户为系统内置客户，不能删除！";
inline constexpr char16_t kCustomerInUse[] = u"该客户已发生过业务，不能删除！";
inline constexpr char16_t kCustomerDeleteQuestion[] = u"您确定要删除当前客户吗！";
// The \n is part of the text and breaks the label into two lines.
inline constexpr char16_t kOpeningReceivableLabel[] =
    u"(新增此客户时,如果此客户目前欠我方的货款金额,可以在往来帐款\n中的应收款功能输入期初金额.)";
inline constexpr char16_t kCustomerLevelNameRequired[] = u"级别名称必须填写！";
// The retail type: its customers buy at the retail price, the built-in customer keeps it.
inline constexpr char16_t kRetailType[] = u"1000";
inline constexpr char16_t kCustomerOpeningText[] = u"期初应收款";
inline constexpr char16_t kCustomerOpeningNote[] = u"客户的期初应收款";

// The supplier and customer imports of the mapping wizard: a row's refusals, the note of the
// opening voucher, the line of the staging page.
inline constexpr char16_t kSupplierImportNameRequired[] = u"导入失败,供货商名称不能为空!";
// In an import a repeated name is a failure of that row, not a question as in the dialogs.
// kSupplierImportStagingNote announces the same rule beforehand, so the two have to change
// together.
inline constexpr char16_t kSupplierImportExists[] = u"导入失败,供货商已经存在!";
inline constexpr char16_t kSupplierImportOpeningNote[] = u"导入时应付款";
inline constexpr char16_t kSupplierImportStagingNote[] = u"说明：不能导入重复的供货商名称";
inline constexpr char16_t kCustomerImportNameRequired[] = u"导入失败,客户名称不能为空!";
// The customer counterpart of kSupplierImportExists, announced by kCustomerImportStagingNote.
inline constexpr char16_t kCustomerImportExists[] = u"导入失败,客户已经存在!";
inline constexpr char16_t kCustomerImportOpeningNote[] = u"导入时应收款";
inline constexpr char16_t kCustomerImportStagingNote[] = u"说明：不能导入重复的客户名称";

// Supplier types.
inline constexpr char16_t kTypeNameRequired[] = u"供货商类型名称必须填写！";
inline constexpr char16_t kTypeInUse[] = u"该类型供货商在使用，不能删除！";
inline constexpr char16_t kTypeDeleteQuestion[] = u"您确定要删除当前类型吗！";

// Regions.
inline constexpr char16_t kZoneNameRequired[] = u"地区名称必须填写！";
inline constexpr char16_t kZoneInUse[] = u"该地区供货商在使用，不能删除！";
inline constexpr char16_t kZoneDeleteQuestion[] = u"您确定要删除当前地区吗！";
// Tells the user that an unknown region is no error, because saving adds it; the wording holds
// only as long as saving does so.
inline constexpr char16_t kZoneHint[] = u"不存在的地区保存后会自动加入";

// Warehouses.
inline constexpr char16_t kWarehouseNameRequired[] = u"仓库名称必须填写！";
inline constexpr char16_t kWarehouseOperatorRequired[] = u"必须选择操作员！";
inline constexpr char16_t kWarehouseBuiltIn[] = u"该仓库为系统内置仓库，不能删除！";
// One text covers two reasons, goods still in the warehouse and business already done with it, so
// it does not tell the user which one applied.
inline constexpr char16_t kWarehouseInUse[] = u"该仓库中有商品，或已发生过业务，不能删除！";
inline constexpr char16_t kWarehouseDeleteQuestion[] = u"您确定要删除该仓库信息吗！";

// Departments.
inline constexpr char16_t kDepartmentNameRequired[] = u"部门名称必须填写！";
inline constexpr char16_t kDepartmentBuiltIn[] = u"该部门是系统内置部门，不能删除！";
inline constexpr char16_t kDepartmentInUse[] = u"该部门已经在使用，不能删除！";
inline constexpr char16_t kDepartmentDeleteQuestion[] = u"您确定要删除该部门信息吗！";
using common::kAddDepartmentItem;

// Contact records.
inline constexpr char16_t kContactNoteRequired[] = u"联系内容必须填写！";
inline constexpr char16_t kContactStaffRequired[] = u"请选择联系人！";

// The salesman window.
inline constexpr char16_t kLogNoteRequired[] = u"日志内容必须填写！";
inline constexpr char16_t kLogDeleteQuestion[] = u"您确定要删除该日志信息吗！";

// Couriers and waybills.
inline constexpr char16_t kCourierNameRequired[] = u"公司名称必须填写！";
// States that the courier name is taken, while kCourierNameRepeated states the rule that names may
// not repeat.
inline constexpr char16_t kCourierNameExists[] = u"公司名称已经存在！";
inline constexpr char16_t kCourierNameRepeated[] = u"公司名称不能重复！";
inline constexpr char16_t kCourierDeleteQuestion[] = u"您确定要删除该公司信息吗！";
inline constexpr char16_t kCourierInUse[] = u"该快递公司已有快递单，不能删除！";
inline constexpr char16_t kWaybillDeleteQuestion[] = u"您确定要删除当前信息吗！";
inline constexpr char16_t kWaybillCourierRequired[] = u"请选择快递公司！";
// This and kNewCourierItem are worded as list entries, not as names of couriers, so neither may be
// stored as a company name.
inline constexpr char16_t kAllCouriers[] = u"所有公司";
inline constexpr char16_t kNewCourierItem[] = u"增加新公司.....";
// The waybill's fields that must be filled.
inline constexpr char16_t kSenderRequired[] = u"寄件人必须填写！";
inline constexpr char16_t kSenderAddressRequired[] = u"寄件地址必须填写！";
inline constexpr char16_t kSenderPhoneRequired[] = u"寄件人联系电话必须填写！";
inline constexpr char16_t kReceiverRequired[] = u"收件人必须填写！";
inline constexpr char16_t kReceiverAddressRequired[] = u"收件人联系地址必须填写！";
inline constexpr char16_t kReceiverPhoneRequired[] = u"收件人联系电话必须填写！";

// Shared by the lists.
using common::kAllWarehouses;
// The payable counterpart of kOpeningReceivableLabel, again in two lines; it sends the user to the
// payables function to enter the opening amount.
inline constexpr char16_t kOpeningPayableLabel[] =
    u"(期初应付:新增此供应商时,我方目前欠此供应商的货款金额.\n可以在往来帐款的应付款功能中输入期初金额.)";

}  // namespace masterdata::texts
