#pragma once
// The texts the purchasing windows and their logic show, each in one place. A "%1" stands where
// a number, a name or a date goes (QString::arg). A text the sales and stock kinds show as well
// is the document entry's or the posting routines', named here.

#include "common/documents/texts.h"
#include "posting/texts.h"

#include <QString>

namespace purchasing {

using common::documents::kAlreadyAdded;
using common::documents::kReturnBatchUnknownQuestion;
using common::documents::kReturnSavePendingQuestion;
using common::documents::kSaveApproveQuestion;
using posting::kApproveAllListQuestion;
using posting::kCancelAllQuestion;
using posting::kCancelAllReport;
using posting::kOtherCheckerRefusal;
using posting::kPayInDocumentsOnly;
using posting::kPrintAllQuestion;

// ---- purchase receipts ---------------------------------------------------------------------
inline constexpr char16_t kBarcodeNotFound[] = u"没有找到与该条码匹配的商品，请检查！";
inline constexpr char16_t kReceiptSavePendingQuestion[] =
    u"单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的采购单，可以在“待审核采\r\n\r\n"
    u"购单”面板中，进行修改及审核操作！";
// A receipt's batch whose expiry differs from the stored one: the product's code and name, the
// stored and the typed expiry.
inline constexpr char16_t kExpiryDiffersQuestion[] =
    u"该批号商品的有效期不同于以往批次，请检查！\r\n\r\n商品编号：%1\r\n\r\n商品名称：%2\r\n\r\n"
    u"原有效期：%3\r\n\r\n现有效期：%4\r\n\r\n确认保存吗？";
inline constexpr char16_t kPhotoNotStored[] = u"图片不能保存，请检查图片文件！";

// ---- acceptance ----------------------------------------------------------------------------
inline constexpr char16_t kAcceptanceBarcodeNotFound[] =
    u"没有找到与该条码匹配的商品，\r\n\r\n或收货已完成。请检查！";
inline constexpr char16_t kAcceptanceTooMuch[] = u"入库数量不能大于进货数量！";
inline constexpr char16_t kAcceptanceZero[] = u"数量不能为0！";
inline constexpr char16_t kAcceptanceSavePendingQuestion[] =
    u"单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的入库单，可以在“待审核\r\n\r\n"
    u"入库单”面板中，进行修改及审核操作！";
// The receipt and the product of a line accepted already.
inline constexpr char16_t kAcceptedBeforeRefusal[] =
    u"采购进货单【%1】的商品【%2】\r\n\r\n已经完成入库或入库数量大于采购数量或已经取消入库，\r\n\r\n不能重复入库，请检查！";
// The acceptance and the return that wrote off some of its lines.
inline constexpr char16_t kAcceptanceReturnedRefusal[] =
    u"入库单：%1，至少有一种商品做了取消入库，\r\n\r\n请先取消审核退货单：%2，\r\n\r\n然后才能取消审核该入库单！";
inline constexpr const auto& kCancelOnlyInDocuments = posting::kCancelAllInDocumentsOnly;
inline constexpr const auto& kCancelOneQuestion = posting::kCancelApprovedQuestion;
inline constexpr char16_t kCancelRestQuestion[] =
    u"您的操作将取消当前单据所有未入库的商品，\r\n\r\n未入库的商品数量将不再入库，\r\n\r\n将会自动生成一个新的采购退货单据"
    u"\r\n\r\n冲平本单据未入库商品的数量，确认吗？";
inline constexpr const auto& kApproveSelectedQuestion = posting::kApproveOneQuestion;
inline constexpr const auto& kUnsavedQuestion = common::documents::kUnsavedDocumentQuestion;

// ---- returns to a supplier -----------------------------------------------------------------
inline constexpr const auto& kSupplierMissing = posting::kPickSupplier;
inline constexpr char16_t kReturnQtyRefusal[] = u"数量不能为0或负数！";
inline constexpr char16_t kReturnStockBelowRefused[] = u"库存数量小于退货数量，不能退货！";
inline constexpr char16_t kReturnStockBelowQuestion[] = u"库存数量小于退货数量，退货后将产生负库存，继续退货吗?";
using posting::kSaveReturnFirst;
using posting::kReturnedBefore;
inline constexpr char16_t kReturnOnlyReceipts[] = u"单据%1不能退货，只有“CJ”开头的单据才能退货！";
inline constexpr char16_t kQueryAlreadyOpen[] = u"“进退货查询”已经打开，请先关闭“采购退货”窗口再选择退货单据！";
// The product of a return line without a stock row in the warehouse, asked about (negative
// stock allowed) or refused.
inline constexpr char16_t kReturnNoStockRowQuestion[] = u"当前仓库中商品‘%1’不存在，\r\n\r\n退货将会出现负库存，是否继续？";
inline constexpr char16_t kReturnNoStockRowRefused[] = u"当前仓库中商品‘%1’库存不足，\r\n\r\n不能退货。";

// ---- the purchase browser ------------------------------------------------------------------
inline constexpr char16_t kNothingToPay[] = u"该单据不需要付款！";
using posting::kContinuousInDocumentsOnly;
// ---- purchase orders ----------------------------------------------------------------------
inline constexpr char16_t kOrderSaveApproveQuestion[] =
    u"单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“采购订单查询”功能中取消审核！";
inline constexpr char16_t kOrderSavePendingQuestion[] =
    u"单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的采购订单，可以在“待审核\r\n\r\n"
    u"采购订单”面板中，进行修改及审核操作！";
inline constexpr char16_t kOrderApproveQuestion[] = u"您确认审核当前单据吗？";
inline constexpr const auto& kOrderCancelQuestion = posting::kCancelOrderQuestion;
inline constexpr const auto& kOrderCancelOnlyDocuments = posting::kCancelInDocumentsOnly;

// Goods of a return line that have no stock row in the warehouse, asked about (negative
// stock allowed) or refused.
QString returnNoStockRowText(const QString& goodsName, bool negativeAllowed);

}  // namespace purchasing
