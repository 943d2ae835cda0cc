#pragma once
// The texts the purchasing windows and their logic show, each in one place.

#include <QString>

namespace purchasing {

// ---- returns to a supplier -----------------------------------------------------------------
inline constexpr char16_t kSupplierMissing[] = u"请选择供货商！";
inline constexpr char16_t kReturnQtyRefusal[] = u"数量不能为0或负数！";
inline constexpr char16_t kReturnStockBelowRefused[] = u"库存数量小于退货数量，不能退货！";
inline constexpr char16_t kReturnStockBelowQuestion[] = u"库存数量小于退货数量，退货后将产生负库存，继续退货吗?";
inline constexpr char16_t kReturnBatchUnknownQuestion[] = u"批号不存在或批号与有效期不匹配，确认退货吗？";
inline constexpr char16_t kSaveReturnFirst[] = u"请先保存本次的退货单据！";
inline constexpr char16_t kReturnedBefore[] = u"该单据已经进行过整单退货，不能重复退货！";

// ---- the purchase browser ------------------------------------------------------------------
inline constexpr char16_t kPayInDocumentsOnly[] = u"付款只能在“单据表”进行！";
inline constexpr char16_t kNothingToPay[] = u"该单据不需要付款！";
// ---- purchase orders ----------------------------------------------------------------------
inline constexpr char16_t kOrderSaveApproveQuestion[] =
    u"单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“采购订单查询”功能中取消审核！";
inline constexpr char16_t kOrderSavePendingQuestion[] =
    u"单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的采购订单，可以在“待审核\r\n\r\n"
    u"采购订单”面板中，进行修改及审核操作！";
inline constexpr char16_t kOrderApproveQuestion[] = u"您确认审核当前单据吗？";
inline constexpr char16_t kOrderCancelQuestion[] = u"您的操作将取消审核当前的单据，确认吗？";
inline constexpr char16_t kOrderCancelOnlyDocuments[] = u"取消审核操作只能在“单据表”进行。";

// Goods of a return line that have no stock row in the warehouse, asked about (negative
// stock allowed) or refused.
QString returnNoStockRowText(const QString& goodsName, bool negativeAllowed);

}  // namespace purchasing
