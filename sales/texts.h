#pragma once
// The texts the sales windows and their logic show, each in one place.

#include <QString>

namespace sales {

// ---- entering lines ------------------------------------------------------------------------
inline constexpr char16_t kBarcodeNotInWarehouse[] = u"当前仓库中没有找到与该条码匹配的商品，请检查！";
inline constexpr char16_t kAlreadyAdded[] = u"该商品已添加，不能重复添加，\r\n\r\n可以修改已添加商品的数量！";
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
inline constexpr char16_t kReturnBatchUnknownQuestion[] = u"批号不存在或批号与有效期不匹配，确认退货吗？";
inline constexpr char16_t kNoWarehouseForReturn[] = u"请添加仓库信息！";
inline constexpr char16_t kSaveReturnFirst[] = u"请先保存本次的退货单据！";
inline constexpr char16_t kQueryAlreadyOpen[] =
    u"“销售单据查询”已经打开，请先关闭“顾客退货”窗口再选择退货单据！";
inline constexpr char16_t kReturnedBefore[] = u"该单据已经进行过整单退货，不能重复退货！";

}  // namespace sales
