#pragma once
// The texts the sales windows and their logic show, each in one place. A text the purchasing
// and stock kinds show as well is the document entry's or the posting routines', named here.

#include "common/documents/texts.h"
#include "db/value.h"
#include "posting/texts.h"

#include <QString>

namespace sales {

using common::documents::kAlreadyAdded;
using common::documents::kBarcodeNotInWarehouse;
using common::documents::kReturnBatchUnknownQuestion;
using common::documents::kReturnSavePendingQuestion;
using common::documents::kSaveApproveQuestion;
using posting::kCancelAllQuestion;
using posting::kCancelAllReport;
using posting::kPrintAllQuestion;

// ---- entering lines ------------------------------------------------------------------------
inline constexpr char16_t kExpiredRefused[] = u"该批次商品已经过期，不能销售！";
inline constexpr char16_t kExpiredQuestion[] = u"该批次商品已经过期，确定继续销售吗?";
inline constexpr char16_t kStockBelowRefused[] = u"库存数量小于销售数量，不能出库！";
inline constexpr char16_t kQuickStockBelowRefused[] = u"库存数量小于销售数量，不能销售！";
inline constexpr char16_t kNoStockRefused[] = u"库存为零不能销售！";
inline constexpr char16_t kStockBelowQuestion[] = u"库存数量小于销售数量，销售后将产生负库存，继续销售吗?";
inline constexpr char16_t kDiscountWrong[] = u"打折率错误，重新输入！";
inline constexpr char16_t kBatchUnknownQuestion[] = u"批号不存在或批号与有效期不匹配，确认销售吗？";
inline constexpr char16_t kBelowPurchasePrice[] = u"打折后售价小于进价，继续销售吗?";
inline constexpr char16_t kBelowCost[] = u"该商品销售价格低于其成本价格，是否继续销售?";

// ---- gift lines ----------------------------------------------------------------------------
// The mark in t_zp of a line given free with the sale; the goods' name shows followed by it.
inline constexpr char16_t kGiftMark[] = u"(赠品)";
inline constexpr char16_t kGiftStockBelowRefused[] = u"库存数量小于出库数量，不能出库！";
inline constexpr char16_t kGiftBatchUnknown[] = u"批号不存在或批号与有效期不匹配！";

// "商品的最低折扣为：“0.8”，..." of a discount under the floor; a grid cell adds that the line
// went back to no discount.
QString minDiscountText(double minimum, bool resetToNone);
// A goods whose batch falls short, refused or asked about.
QString batchShortText(const QString& goods, bool negativeAllowed);

// ---- saving --------------------------------------------------------------------------------
inline constexpr char16_t kCustomerMissing[] = u"请选择客户！";
// A line of goods without a stock row in the warehouse, asked about or refused.
QString noStockRowText(const QString& goodsName, bool negativeAllowed);
// The customer's prepayment does not cover the rest of the sale.
QString lowPrepaymentText(const QString& prepayment);

// ---- returns -------------------------------------------------------------------------------
inline constexpr char16_t kNoWarehouseForReturn[] = u"请添加仓库信息！";
inline constexpr char16_t kSaveReturnFirst[] = u"请先保存本次的退货单据！";
inline constexpr char16_t kQueryAlreadyOpen[] =
    u"“销售单据查询”已经打开，请先关闭“顾客退货”窗口再选择退货单据！";
inline constexpr char16_t kReturnedBefore[] = u"该单据已经进行过整单退货，不能重复退货！";

// ---- the sales and returns query -----------------------------------------------------------
inline constexpr char16_t kCancelInDocumentsOnly[] = u"取消审核操作只能在“单据表”进行。";
inline constexpr char16_t kCancelAllInDocumentsOnly[] = u"取消审核只能在单据表进行！";
inline constexpr char16_t kWholeReturnNotInChart[] = u"整单退货不能在统计图界面完成！";
inline constexpr char16_t kCollectInDocumentsOnly[] = u"收款只能在“单据表”进行！";
inline constexpr char16_t kNothingToCollect[] = u"该单据不需要收款！";
inline constexpr char16_t kContinuousInDocumentsOnly[] = u"连续打印只能在“单据表”进行。";

// ---- sales orders --------------------------------------------------------------------------
inline constexpr char16_t kOrderSaveApproveQuestion[] =
    u"单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“销售订单查询”功能中取消审核！";
inline constexpr char16_t kOrderSavePendingQuestion[] =
    u"单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的销售订单，可以在“待审核\r\n\r\n"
    u"销售订单”面板中，进行修改及审核操作！";
inline constexpr char16_t kOrderCancelQuestion[] = u"您的操作将取消审核当前的单据，确认吗？";

// Only a sale ("XS") can be returned whole.
inline QString notReturnableText(const QString& number)
{
    return QStringLiteral("单据") + number + QStringLiteral("不能退货，只有“XS”开头的单据才能退货！");
}

// The end of "全部取消": how many were listed and how many were cancelled.
inline QString cancelAllSummaryText(int listed, int cancelled)
{
    return QString::fromUtf16(kCancelAllReport).arg(listed).arg(cancelled);
}

// ---- goods issues --------------------------------------------------------------------------
inline constexpr char16_t kIssueSaveApproveQuestion[] =
    u"单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“出库查询”功能中取消审核！";
inline constexpr char16_t kIssueSavePendingQuestion[] =
    u"单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的出库单，可以在“待审核\r\n\r\n"
    u"出库单”面板中，进行修改及审核操作！";
inline constexpr char16_t kIssueBarcodeNotFound[] = u"没有找到与该条码匹配的商品，\r\n\r\n或出库已完成。请检查！";
inline constexpr char16_t kIssueScanAboveStock[] =
    u"出库数量不能大于库存数量，请使用\r\n\r\n“商品添加”按钮，调整出库数量！";
inline constexpr char16_t kIssueAboveSold[] = u"出库数量不能大于销售数量！";
inline constexpr char16_t kIssueQtyNotPositive[] = u"数量必须大于0！";
inline constexpr char16_t kIssueAboveStock[] = u"出库数量不能大于库存数量！";
inline constexpr char16_t kIssueAboveStockQuestion[] = u"出库数量大于库存数量，出库后库存会出现负数，继续吗？";
inline constexpr char16_t kIssueCancelQuestion[] = u"您的操作将取消当前已审核的单据，确认吗？";
inline constexpr char16_t kIssueNoCancelRight[] = u"您没有“复核出库取消审核”的权限！";
inline constexpr char16_t kIssueNoRestRight[] = u"您没有“复核出库审核”的权限，不能取消出库！";
inline constexpr char16_t kIssueApproveOneQuestion[] = u"您确定要审核当前选中的单据吗！";

// The approval guard: a line of the issue would take its sales line beyond what was sold.
inline QString issueOverIssuedText(const QString& saleNo, const QString& product)
{
    return QStringLiteral("商品销售单【") + saleNo + QStringLiteral("】的商品【") + product + QStringLiteral("】")
           + QStringLiteral("\r\n\r\n已经完成出库或出库数量大于销售数量或已经取消出库，\r\n\r\n不能重复出库，请检查！");
}

// ---- lending, give-back and conversion -----------------------------------------------------
inline constexpr char16_t kLendingNoLines[] = u"还没有添加商品信息，不能保存！";
inline constexpr char16_t kLendingSaveApproveQuestion[] =
    u"单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“借货查询”功能中取消审核！";
inline constexpr char16_t kLendingSavePendingQuestion[] =
    u"单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的借货单，可以在“待审核借货\r\n\r\n"
    u"单”面板中，进行修改及审核操作！";
inline constexpr char16_t kGiveBackNoRows[] = u"单据表中没有数据，不能保存！";
inline constexpr char16_t kSaveFinalQuestion[] = u"数据保存后不能再修改，是否确认保存！";
inline constexpr char16_t kGiveBackAboveOpen[] = u"还货数量不能超过：";
inline constexpr char16_t kGiveBackDepositAbove[] = u"可用押金不能大于剩余押金，重新输入！";
inline constexpr char16_t kGiveBackFinished[] = u"该商品已经还货结束，无需还货！";
inline constexpr char16_t kConversionFinished[] = u"该商品已经还货结束，不能销售！";
inline constexpr char16_t kConversionOnlyLines[] = u"商品还货操作只能在“明细表”进行。";
inline constexpr char16_t kCancelOnlyDocuments[] = u"取消审核操作只能在“单据表”进行。";
inline constexpr char16_t kGiveBackDeleteRowQuestion[] = u"您确认要删除选中的信息吗？";
inline constexpr char16_t kLendingApproveOneQuestion[] = u"您确定要审核当前选中的单据吗！";

// ---- contracts ---------------------------------------------------------------------------
inline constexpr char16_t kFtpFolderNote[] = u"用于存放文件的文件夹名称";
inline constexpr char16_t kFtpNote[] =
    u"说明：合同附件的FTP传送需要一台FTP服务器，主要用于网络版或异地使用的场合；单机使用时无需设置。";

// ---- quotations ----------------------------------------------------------------------------
inline constexpr char16_t kQuotationCaption[] = u"报价管理";
inline constexpr char16_t kAllCustomers[] = u"全部客户";
inline constexpr char16_t kAllSuppliers[] = u"全部供货商";
inline constexpr char16_t kAllQuoters[] = u"所有报价人";
inline constexpr char16_t kDeleteCustomerQuotation[] = u"您确定要删除该客户报价信息吗！";
inline constexpr char16_t kDeleteSupplierQuotation[] = u"您确定要删除该供货商报价信息吗！";
inline constexpr char16_t kCustomerNameRequired[] = u"客户名称必须填写！";
inline constexpr char16_t kCustomerNameWrong[] = u"客户名称不正确，重新填写！";
inline constexpr char16_t kSupplierNameRequired[] = u"供货商名称必须填写！";
inline constexpr char16_t kSupplierNameWrong[] = u"供货商名称不正确，重新填写！";
inline constexpr char16_t kChooseQuoter[] = u"请选择报价人！";
inline constexpr char16_t kStagedNotSaved[] = u"所选商品还未保存，是否保存？";
inline constexpr char16_t kOurPriceLabel[] = u"我方报价：";
inline constexpr char16_t kSupplierPriceLabel[] = u"供货商报价：";

// ---- after-sales service -------------------------------------------------------------------
inline constexpr char16_t kServiceCaption[] = u"售后服务管理";
inline constexpr char16_t kServiceQueryCaption[] = u"售后服务记录查询";
inline constexpr char16_t kServiceNothingToSave[] = u"没有要售后服务的商品，不能保存！";
inline constexpr char16_t kServiceNoContent[] = u"服务内容不能为空！";
inline constexpr char16_t kServiceNoResult[] = u"处理结果不能为空！";
inline constexpr char16_t kServiceSaveQuestion[] = u"您确定要保存当前的售后服务记录吗？";
inline constexpr char16_t kServiceDeleteQuestion[] = u"您确定要删除当前选中的服务记录吗！";
inline constexpr char16_t kServiceSummaryTitle[] = u"医疗器械售后服务汇总表";
inline constexpr char16_t kServiceTemplate[] = u"fwjl.fr3";
inline constexpr char16_t kServiceNegativeQuantity[] = u"数量不能为负数！";

// "还货数量不能超过：3"
inline QString giveBackAboveOpenText(double open)
{
    return QString::fromUtf16(kGiveBackAboveOpen) + db::realText(open);
}

}  // namespace sales
