#pragma once
// The texts the sales windows and their logic show, each in one place. A text the purchasing
// and stock kinds show as well is the document entry's or the posting routines', named here.

#include "common/documents/texts.h"
#include "common/texts.h"
#include "db/value.h"
#include "posting/texts.h"

#include <QString>

namespace sales {

using common::documents::kAlreadyAdded;
using common::documents::kBarcodeNotInWarehouse;
using common::documents::kReturnBatchUnknownQuestion;
using common::documents::kReturnSavePendingQuestion;
using common::documents::kSaveApproveQuestion;
using posting::kCancelAllInDocumentsOnly;
using posting::kCancelAllQuestion;
using posting::kCancelAllReport;
using posting::kCancelInDocumentsOnly;
using posting::kCollectInDocumentsOnly;
using posting::kContinuousInDocumentsOnly;
using posting::kGoodsGoneRefusal;
using posting::kOtherCheckerRefusal;
using posting::kPrintAllQuestion;
using posting::kReturnedBefore;
using posting::kSaveReturnFirst;
using posting::kWarehouseGoneRefusal;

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
inline constexpr const auto& kGiftStockBelowRefused = posting::kStockBelowIssueRefusal;
inline constexpr char16_t kGiftBatchUnknown[] = u"批号不存在或批号与有效期不匹配！";

// A discount under the goods' floor (the floor); a grid cell adds that the line went back to
// no discount.
inline constexpr char16_t kMinDiscountRefusal[] = u"商品的最低折扣为：“%1”，\r\n\r\n打折率不能低于最低折扣！";
inline constexpr char16_t kDiscountResetNote[] = u"\r\n\r\n已恢复到无折扣状态！";
QString minDiscountText(double minimum, bool resetToNone);
// A goods whose batch falls short in the warehouse (the goods), asked about or refused.
inline constexpr char16_t kBatchShortQuestion[] = u"当前仓库中商品‘%1’库存不足，\r\n\r\n销售将会出现负库存，是否继续？";
inline constexpr char16_t kBatchShortRefusal[] = u"当前仓库中商品‘%1’库存不足，\r\n\r\n不能销售。";
QString batchShortText(const QString& goods, bool negativeAllowed);

// ---- saving --------------------------------------------------------------------------------
inline constexpr const auto& kCustomerMissing = posting::kPickCustomer;
inline constexpr char16_t kSaleSavePendingQuestion[] =
    u"单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的销售单，可以在“待审核销\r\n\r\n"
    u"售单”面板中，进行修改及审核操作！";
// A line of goods without a stock row in the warehouse (the goods), asked about; refused as
// kBatchShortRefusal.
inline constexpr char16_t kNoStockRowQuestion[] = u"当前仓库中商品‘%1’不存在，\r\n\r\n销售将会出现负库存，是否继续？";
QString noStockRowText(const QString& goodsName, bool negativeAllowed);
// The customer's prepayment (the balance) does not cover the rest of the sale.
inline constexpr char16_t kLowPrepaymentQuestion[] =
    u"该客户当前的预付款余额为：%1，\r\n\r\n不足以支付本单的金额。\r\n\r\n继续保存吗？";
QString lowPrepaymentText(const QString& prepayment);

// ---- returns -------------------------------------------------------------------------------
inline constexpr const auto& kNoWarehouseForReturn = common::documents::kAddWarehouseFirst;
inline constexpr char16_t kQueryAlreadyOpen[] =
    u"“销售单据查询”已经打开，请先关闭“顾客退货”窗口再选择退货单据！";

// ---- the sales and returns query -----------------------------------------------------------
inline constexpr char16_t kWholeReturnNotInChart[] = u"整单退货不能在统计图界面完成！";
inline constexpr char16_t kNothingToCollect[] = u"该单据不需要收款！";

// ---- sales orders --------------------------------------------------------------------------
inline constexpr char16_t kOrderSaveApproveQuestion[] =
    u"单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“销售订单查询”功能中取消审核！";
inline constexpr char16_t kOrderSavePendingQuestion[] =
    u"单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的销售订单，可以在“待审核\r\n\r\n"
    u"销售订单”面板中，进行修改及审核操作！";
inline constexpr const auto& kOrderCancelQuestion = posting::kCancelOrderQuestion;
inline constexpr char16_t kOrderApproveOneQuestion[] = u"您确定审核选中的单据吗？";

// Only a sale ("XS") can be returned whole.
inline constexpr char16_t kNotReturnable[] = u"单据%1不能退货，只有“XS”开头的单据才能退货！";
inline QString notReturnableText(const QString& number)
{
    return QString::fromUtf16(kNotReturnable).arg(number);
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
inline constexpr const auto& kIssueQtyNotPositive = common::documents::kQtyNotPositive;
inline constexpr char16_t kIssueAboveStock[] = u"出库数量不能大于库存数量！";
inline constexpr char16_t kIssueAboveStockQuestion[] = u"出库数量大于库存数量，出库后库存会出现负数，继续吗？";
inline constexpr const auto& kIssueCancelQuestion = posting::kCancelApprovedQuestion;
inline constexpr char16_t kIssueNoCancelRight[] = u"您没有“复核出库取消审核”的权限！";
inline constexpr char16_t kIssueNoRestRight[] = u"您没有“复核出库审核”的权限，不能取消出库！";
inline constexpr const auto& kIssueApproveOneQuestion = posting::kApproveOneQuestion;
// Cancelling an issue's approval while a customer return took back some of its goods: the
// issue's number and the return's.
inline constexpr char16_t kIssueReturnedRefusal[] =
    u"出库单：%1，至少有一种商品做了取消出库，\r\n\r\n请先取消审核顾客退货单：%2，\r\n\r\n然后才能取消审核该出库单！";
// Issuing a whole sale while a goods (its code) has less stock than the rest.
inline constexpr char16_t kWholeIssueShortQuestion[] = u"至少有一种商品库存小于出库数量，\r\n\r\n如：‘%1’继续出库吗？";
inline constexpr char16_t kWholeIssueShortRefusal[] = u"至少有一种商品库存小于出库数量，\r\n\r\n如：‘%1’不能整单出库！";
inline constexpr char16_t kCancelRestQuestion[] =
    u"您的操作将取消当前未出库的单据，\r\n\r\n未出库的商品数量将不再出库，\r\n\r\n将会自动生成一个新的销售单据\r\n\r\n"
    u"冲平未出库商品的数量，确认吗？";

// The approval guard: a line of the issue would take its sales line (the sale's number, the
// product) beyond what was sold.
inline constexpr char16_t kIssueOverIssued[] =
    u"商品销售单【%1】的商品【%2】\r\n\r\n已经完成出库或出库数量大于销售数量或已经取消出库，\r\n\r\n不能重复出库，请检查！";
inline QString issueOverIssuedText(const QString& saleNo, const QString& product)
{
    return QString::fromUtf16(kIssueOverIssued).arg(saleNo, product);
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
inline constexpr const auto& kCancelOnlyDocuments = posting::kCancelInDocumentsOnly;
inline constexpr char16_t kGiveBackDeleteRowQuestion[] = u"您确认要删除选中的信息吗？";
inline constexpr const auto& kLendingApproveOneQuestion = posting::kApproveOneQuestion;

// ---- contracts ---------------------------------------------------------------------------
inline constexpr char16_t kFtpFolderNote[] = u"用于存放文件的文件夹名称";
inline constexpr char16_t kFtpNote[] =
    u"说明：合同附件的FTP传送需要一台FTP服务器，主要用于网络版或异地使用的场合；单机使用时无需设置。";

// ---- quotations ----------------------------------------------------------------------------
inline constexpr char16_t kQuotationCaption[] = u"报价管理";
using common::kAllCustomers;
inline constexpr char16_t kAllSuppliers[] = u"全部供货商";
inline constexpr char16_t kAllQuoters[] = u"所有报价人";
inline constexpr char16_t kDeleteCustomerQuotation[] = u"您确定要删除该客户报价信息吗！";
inline constexpr char16_t kDeleteSupplierQuotation[] = u"您确定要删除该供货商报价信息吗！";
using common::kCustomerNameRequired;
inline constexpr char16_t kCustomerNameWrong[] = u"客户名称不正确，重新填写！";
using common::kSupplierNameRequired;
inline constexpr char16_t kSupplierNameWrong[] = u"供货商名称不正确，重新填写！";
inline constexpr char16_t kChooseQuoter[] = u"请选择报价人！";
inline constexpr const auto& kStagedNotSaved = common::documents::kPickerCloseQuestion;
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
inline constexpr const auto& kServiceNegativeQuantity = common::documents::kQtyNegative;

// "还货数量不能超过：3"
inline QString giveBackAboveOpenText(double open)
{
    return QString::fromUtf16(kGiveBackAboveOpen) + db::realText(open);
}

}  // namespace sales
