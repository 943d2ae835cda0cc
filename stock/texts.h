#pragma once
// The user texts of the stock windows and their logic, one constant per message. A text the
// purchasing and sales kinds show as well is the document entry's or the posting routines',
// named here.

#include "common/documents/texts.h"
#include "posting/texts.h"

namespace stock::texts {

using common::documents::kAlreadyAdded;
using common::documents::kAlreadyPicked;
using common::documents::kBarcodeNotInWarehouse;
using common::documents::kNegativeCount;
using common::documents::kProductionDateMessage;
using posting::kApproveAllListQuestion;

// ---- opening stock -------------------------------------------------------------------------
inline constexpr char16_t kOpeningHasBusiness[] = u"该商品已经发生业务，不能重复建账！";
inline constexpr char16_t kOpeningChangeHasBusiness[] = u"该商品发生过业务，不能修改建账信息！";
inline constexpr char16_t kOpeningBatchExists[] =
    u"该商品的批号、有效期等信息已经存在，\r\n\r\n不需要添加，可以修改数量！";
inline constexpr char16_t kNoWarehouse[] = u"没有仓库信息，需要先添加仓库信息！";
inline constexpr char16_t kOpeningSupplierName[] = u"期初建账";
inline constexpr char16_t kBulkDeleteQuestion[] = u"您确定要删除选中期初建账商品信息吗！";

// ---- stock counts --------------------------------------------------------------------------
inline constexpr char16_t kCountCaption[] = u"库存盘点";
inline constexpr char16_t kCountSupplierName[] = u"库存盘点";
inline constexpr char16_t kImportEmptyQty[] = u"数量不能为空";
inline constexpr char16_t kImportNegativeQty[] = u"数量不能为负数";
inline constexpr char16_t kImportQtyNotNumber[] = u"数量不是数字";
inline constexpr char16_t kImportUnknownGoods[] = u"商品编号不正确";
inline constexpr char16_t kImportRepeated[] = u"商品不能重复盘点";
inline constexpr char16_t kImportNotInWarehouse[] = u"当前仓库中不存在该商品";
inline constexpr char16_t kImportOk[] = u"可顺利导入";
inline constexpr char16_t kDetailViewOnly[] = u"取消审核操作只能在“单据表”进行。";
inline constexpr char16_t kApproveOneQuestion[] = u"您确定要审核当前选中的单据吗！";

// Stock repairs and corrections.
inline constexpr char16_t kRecomputeQuestion[] =
    u"重新计算会修改期末结存及其他数据，\r\n\r\n并且不可恢复。现在是否重新计算？";
inline constexpr char16_t kRecomputeDone[] = u"重新计算完成！";
inline constexpr char16_t kSyncQuestion[] = u"库存数据同步将修改商品的库存，\r\n\r\n并且不可恢复。现在是否同步？";
inline constexpr char16_t kSyncDone[] = u"同步完成！";
inline constexpr char16_t kNegativeAverage[] = u"商品均价不能为负数！";
inline constexpr char16_t kDeleteZeroBatches[] = u"您的操作将删除库存数量等于零的信息，\r\n\r\n并且不可恢复。是否继续？";

// Losses and overflows.
inline constexpr char16_t kLossCaption[] = u"商品报损";
inline constexpr char16_t kOverflowCaption[] = u"商品报溢";
inline constexpr char16_t kLossNoGoods[] = u"请选择商品！";
inline constexpr char16_t kLossBadQuantity[] = u"数量不能为0或负数，重新输入！";
inline constexpr char16_t kNoWarehouseToAdd[] = u"请添加仓库信息！";

// Splits and bundles.
inline constexpr char16_t kSplitCaption[] = u"商品拆分";
inline constexpr char16_t kBundleCaption[] = u"商品捆绑";
inline constexpr char16_t kNoSplitSource[] = u"被拆分商品不存在，请选择被拆分商品！";
inline constexpr char16_t kSplitQuantityNotPositive[] = u"拆分数量必须大于0！";
inline constexpr char16_t kSplitBeyondStock[] = u"拆分数量不允许大于库存数量！";
inline constexpr char16_t kNoBundleProduct[] = u"捆绑成的商品不存在，请选择捆绑成的商品！";
inline constexpr char16_t kBundleQuantityNotPositive[] = u"捆绑数量必须大于0！";
inline constexpr char16_t kChooseSplitSource[] = u"请选择被拆分商品！";
inline constexpr char16_t kSplitSourceQuantity[] = u"被拆分商品数量必须大于0！";
inline constexpr char16_t kChooseBundleProduct[] = u"请选择捆绑成的商品！";
inline constexpr char16_t kBundleProductQuantity[] = u"捆绑成的商品数量必须大于0！";
inline constexpr char16_t kComponentBeyondStock[] = u"被捆绑商品的数量不能大于库存数量！";
inline constexpr char16_t kComponentShort[] = u"被捆绑商品的数量不不足，不能添加！";
inline constexpr char16_t kConversionNoGoods[] = u"单据中的商品%1不存在，不能审核！";
inline constexpr char16_t kConversionNoWarehouse[] = u"单据中的仓库%1不存在，不能审核！";
inline constexpr char16_t kDeleteConversionLine[] = u"您确定要删除该商品信息吗！";
inline constexpr char16_t kDeletePendingQuestion[] = u"您确定要删除“待审核”单据吗！";
// Transfers between warehouses.
inline constexpr char16_t kTransferCaption[] = u"库存调拨";
inline constexpr char16_t kTransferNoLines[] = u"没有调拨商品，不能保存！";
inline constexpr char16_t kTransferNoOut[] = u"请选择调出仓库！";
inline constexpr char16_t kTransferNoIn[] = u"请选择调入仓库！";
inline constexpr char16_t kTransferSameWarehouse[] = u"调出仓库与调入仓库不能相同！";
inline constexpr char16_t kTransferNoHandler[] = u"请选择经办人！";
inline constexpr char16_t kTransferScanShort[] = u"库存数量小于出库数量，不能出库！";
inline constexpr char16_t kTransferScanShortAsk[] = u"库存数量小于出库数量，调拨后将产生负库存，继续调拨??";
inline constexpr char16_t kTransferQtyAboveStock[] = u"调拨数量不能大于库存数量，重新输入！";
inline constexpr char16_t kTransferQtyAboveStockAsk[] = u"调拨数量不能大于库存数量，调拨后将产生负库存，继续调拨吗?";
inline constexpr char16_t kTransferApproveLog[] = u"增加已审核库存调拨单";
inline constexpr char16_t kImportUnitDiffers[] = u"单位不一致";
inline constexpr char16_t kImportSpecDiffers[] = u"规格型号位不一致";
inline constexpr char16_t kImportNameDiffers[] = u"商品名称和编号不一致";
inline constexpr char16_t kImportNoGoods[] = u"商品不存在";
inline constexpr char16_t kImportNotPositive[] = u"数量不能为零或负数";
inline constexpr char16_t kTransferTemplateFile[] = u"库存调拨单模板.xlsx";

// Maintenance records and maintainers.
inline constexpr char16_t kMaintenanceCaption[] = u"医疗器械养护记录";
inline constexpr char16_t kMaintenanceQueryCaption[] = u"医疗器械养护记录查询";
inline constexpr char16_t kMaintenanceNothingToSave[] = u"没有要养护的商品，不能保存！";
inline constexpr char16_t kMaintenanceNoAppearance[] = u"外观质量不能为空！";
inline constexpr char16_t kMaintenanceNoResult[] = u"测试结果不能为空！";
inline constexpr char16_t kMaintenanceSaveQuestion[] =
    u"养护记录保存后如果有问题可以在“养护查询”\r\n\r\n功能中删除或修改，是否确认保存？";
inline constexpr char16_t kMaintenanceCloseQuestion[] = u"当前养护记录还未保存，是否保存？";
inline constexpr char16_t kMaintenanceDeleteQuestion[] = u"您确定要删除当前选中的养护记录吗！";
inline constexpr char16_t kAllMaintainers[] = u"所有养护员";
inline constexpr char16_t kAllWarehouses[] = u"所有仓库";
inline constexpr char16_t kMaintenanceSummaryTitle[] = u"医疗器械养护汇总表";
inline constexpr char16_t kMaintenanceTemplate[] = u"yhjl.fr3";
inline constexpr char16_t kMaintainerNameRequired[] = u"维护员姓名必须填写！";
inline constexpr char16_t kMaintainerNameTaken[] = u"维护员姓名不能重复！";
inline constexpr char16_t kMaintainerBuiltin[] = u"系统内置维护员，不能删除！";
inline constexpr char16_t kMaintainerInUse[] = u"该维护员已发生过业务，不能删除！";
inline constexpr char16_t kDeleteMaintainerQuestion[] = u"您确定要删除当前维护员吗！";
inline constexpr char16_t kMaintainerPrintTitle[] = u"安装工信息";

// Watching stock: the monthly stock cost, expiring batches, batch tracing, the stock alarm.
inline constexpr char16_t kStockTotalsDone[] = u"统计完成！";

}  // namespace stock::texts
