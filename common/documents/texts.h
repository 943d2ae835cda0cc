#pragma once
// What the entry of a document says alike for the purchasing, sales and stock kinds, one
// constant per text. A "%1" stands where a name goes (QString::arg).

namespace common::documents {

inline constexpr char16_t kBarcodeNotInWarehouse[] = u"当前仓库中没有找到与该条码匹配的商品，请检查！";
inline constexpr char16_t kAlreadyAdded[] = u"该商品已添加，不能重复添加，\r\n\r\n可以修改已添加商品的数量！";
inline constexpr char16_t kAlreadyPicked[] = u"该商品已加入，不能重复加入！";
inline constexpr char16_t kNegativeCount[] = u"数量不能为负数！";
inline constexpr char16_t kReturnBatchUnknownQuestion[] = u"批号不存在或批号与有效期不匹配，确认退货吗？";
inline constexpr char16_t kProductionDateMessage[] =
    u"生产日期必须是 空 或者：2018-06-09 或 2018-06 这样的格式！";

// A header change onto a warehouse without one of the document's products.
inline constexpr char16_t kGoodsNotInWarehouse[] = u"当前仓库中不存在商品：“%1”，不能更换仓库！";

// Saving a document that is approved at once: the query window where it can be cancelled.
inline constexpr char16_t kSaveApproveQuestion[] =
    u"单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“%1”功能中取消审核！";
// Saving a return (to a supplier or from a customer) that waits for its approval.
inline constexpr char16_t kReturnSavePendingQuestion[] =
    u"单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的退货单，可以在“待审核\r\n\r\n"
    u"退货单”面板中，进行修改及审核操作！";

}  // namespace common::documents
