#pragma once
// What the shared logic says to the operator (codes, document numbers, contracts, workbook
// imports and exports, printing), one constant per text. A "%1" stands where a name, a number
// or a date goes (QString::arg). The document entry's own texts are common/documents/texts.h.

#include "common/documents/texts.h"
#include "report/texts.h"

namespace common {

// Codes and document numbers running out or unreadable.
inline constexpr char16_t kCodeNotNumber[] = u"“%1”不是有效的数字编码";
inline constexpr char16_t kCodesUsedUp[] = u"%1已用完（最大999999），不能再增加！";
inline constexpr char16_t kTopClassCodesUsedUp[] = u"一级类别编码已用完，不能再增加！";
inline constexpr char16_t kSubclassCodesUsedUp[] = u"该类别下的子类别编码已用完，不能再增加！";
inline constexpr char16_t kDocDateInvalid[] = u"单据日期“%1”不是有效的日期";
inline constexpr char16_t kDocSerialNotNumber[] = u"单据号“%1”的流水号不是数字";
inline constexpr char16_t kDocNumbersUsedUp[] = u"%1当天的单据号已用完（最多89999张），请换一个单据日期！";
inline constexpr char16_t kDocNumberOutsideSave[] = u"单据号只能在保存单据的事务中确定";

// Words and questions of the lists and dialogs of several subsystems.
inline constexpr char16_t kAllCustomers[] = u"全部客户";
inline constexpr char16_t kAllWarehouses[] = u"所有仓库";
inline constexpr char16_t kAddDepartmentItem[] = u"添加新部门...";
inline constexpr char16_t kSupplierNameRequired[] = u"供货商名称必须填写！";
inline constexpr char16_t kCustomerNameRequired[] = u"客户名称必须填写！";
inline constexpr char16_t kDeleteEntryQuestion[] = u"您确定要删除该信息吗！";
inline constexpr char16_t kDeleteGoodsQuestion[] = u"您确定要删除该商品信息吗！";
inline constexpr char16_t kAdministratorOnly[] = u"只有系统管理员才能使用此功能！";

// Contracts and their attachments.

// Where a contract's attachment is kept when it lies on the FTP server instead of a folder.
inline constexpr char16_t kRemoteContractFolder[] = u"远程FTP服务器";
inline constexpr char16_t kContractPartyMissing[] = u"必须选择合同单位！";
inline constexpr char16_t kContractNameMissing[] = u"合同名称必须填写！";
inline constexpr const auto& kContractStaffMissing = documents::kNoHandlerRefusal;
inline constexpr char16_t kFtpFailed[] = u"FTP连接失败！";
inline constexpr char16_t kContractDeleteQuestion[] = u"您确定要删除该合同信息吗！";
inline constexpr char16_t kAttachmentCopyFailed[] = u"合同附件无法复制到本机的合同文件夹，合同保存时没有附件：";
inline constexpr char16_t kFtpTransferring[] = u"正在与FTP服务器传送合同附件，请稍候…";

// Refusals and notices every workbook import shows.
inline constexpr char16_t kNotAWorkbook[] = u"您没有安装Excel或导入文件不是Excel，不能进行导入操作！";
inline constexpr char16_t kNothingToImport[] = u"模板中没有数据，不能进行导入操作！";
inline constexpr char16_t kRowImported[] = u"导入成功";
inline constexpr char16_t kImportColumnsTitle[] = u"请选择要导入的字段（共%1个字段）";
inline constexpr char16_t kStagingTitle[] = u"选择要导入的 %1（共%2条记录）";
// The closing notice of an import: the rows, the imported and the failed ones; then the rows
// left unticked, where the wizard stages them.
inline constexpr char16_t kImportSummary[] = u"导入完毕\r\n\r\n共%1条记录\r\n\r\n成功导入%2条\r\n\r\n失败%3条";
inline constexpr char16_t kImportCancelledTail[] = u"\r\n\r\n取消导入%1条";
// A database error on a row: the whole run was rolled back.
inline constexpr char16_t kImportRowFailed[] = u"导入Excel表格第%1行时出错，本次导入已全部撤销：\r\n\r\n%2";

// Writing workbooks: the library's failure (what it was doing, its reason), a file or sheet
// that cannot be made (its name follows), a sheet too large for its format.
inline constexpr char16_t kSheetLibraryFailed[] = u"导出Excel失败（%1）：%2";
inline constexpr char16_t kCannotCreateFile[] = u"不能创建文件：";
inline constexpr char16_t kCannotCreateSheet[] = u"不能创建工作表：";
using report::kCannotWriteFile;
inline constexpr char16_t kTooManyRows[] = u"记录太多，不能导出到一个工作表！";
inline constexpr char16_t kTooManyColumns[] = u"列太多，不能导出为xls文件！";

// Deleting many products at once: a product refused is its code and name, then why (a
// document number stands before the business's end); the count deleted stands between the
// last two.
inline constexpr char16_t kBatchRefusalCode[] = u"商品编号：";
inline constexpr char16_t kBatchRefusalName[] = u" 商品名称：";
inline constexpr char16_t kBatchRefusalBusiness[] = u"  已发生过业务，单据号：";
inline constexpr char16_t kBatchRefusalBusinessEnd[] = u" 不能删除！";
inline constexpr char16_t kGoodsDeleted[] = u"成功删除：";
inline constexpr char16_t kGoodsCountEnd[] = u"  个商品信息。";

// The files of a payment request: the name refused, the folder that could not be made.
inline constexpr char16_t kTempFileNameInvalid[] = u"临时文件名无效：%1";
inline constexpr char16_t kTempFolderNotCreated[] = u"无法创建临时文件夹：%1";
// The file and the system's reason.
inline constexpr char16_t kTempFileNotWritten[] = u"无法写入临时文件：%1（%2）";

// Printing: a template that is not there (its path follows).
using report::kTemplateMissing;
// Printing several documents: the number that failed and the printer's reason.
inline constexpr char16_t kDocumentPrintFailed[] = u"单据%1打印失败：%2";

}  // namespace common
