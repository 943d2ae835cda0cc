/*
 * Keeps the user-visible wording of the stock windows as UTF-16 arrays fixed at compile time, so
 * using one costs no construction until a caller turns it into a string. Wording that is shared
 * with other documents is not repeated: it comes in through using declarations or through
 * references bound to the existing constant, so one edit changes it wherever it is shown. Texts
 * with %1, %2 or %3 are templates that the caller fills in that order, and the doubled line breaks
 * are part of the message layout. The transfer code takes its captions, refusals, questions and
 * log prefix from here.
 */
#pragma once
// The user texts of the stock windows and their logic, one constant per message. A text the
// purchasing and sales kinds show as well is the document entry's or the posting routines',
// named here.

#include "common/documents/texts.h"
#include "common/texts.h"
#include "posting/texts.h"

namespace stock::texts {

using common::documents::kAlreadyAdded;
using common::documents::kAlreadyPicked;
using common::documents::kBarcodeNotInWarehouse;
using common::documents::kDeletePendingQuestion;
using common::documents::kNegativeCount;
using common::documents::kProductionDateMessage;
using posting::kApproveAllListQuestion;
using posting::kApproveOneQuestion;
using posting::kGoodsGoneRefusal;
using posting::kRecomputeDone;
using posting::kWarehouseGoneRefusal;

// ---- opening stock -------------------------------------------------------------------------
inline constexpr char16_t kBulkOpeningPatience[] = u"批量建账时间较长，请耐心等待！";
inline constexpr char16_t kOpeningCostNote[] = u"说明：成本价格在计算毛利时会用到，建议您正确填写！";
// Refusal to open stock a second time for goods that already have business; the next text is its
// counterpart for changing an existing opening entry.
inline constexpr char16_t kOpeningHasBusiness[] = u"该商品已经发生业务，不能重复建账！";
inline constexpr char16_t kOpeningChangeHasBusiness[] = u"该商品发生过业务，不能修改建账信息！";
// Goods whose batch data is already there are not added again; the message sends the user to
// change the quantity of the existing entry instead.
inline constexpr char16_t kOpeningBatchExists[] =
    u"该商品的批号、有效期等信息已经存在，\r\n\r\n不需要添加，可以修改数量！";
inline constexpr char16_t kNoWarehouse[] = u"没有仓库信息，需要先添加仓库信息！";
inline constexpr char16_t kOpeningSupplierName[] = u"期初建账";
inline constexpr char16_t kBulkDeleteQuestion[] = u"您确定要删除选中期初建账商品信息吗！";

// ---- stock counts --------------------------------------------------------------------------
inline constexpr char16_t kCountCaption[] = u"库存盘点";
inline constexpr char16_t kCountSupplierName[] = u"库存盘点";
// The reference binds to the array itself, so its type and length are kept and no second copy of
// the text exists. The transfer import check reports an empty quantity cell with it too, so a new
// wording here must suit both imports.
inline constexpr const auto& kImportEmptyQty = common::documents::kRowQtyEmpty;
inline constexpr char16_t kImportNegativeQty[] = u"数量不能为负数";
// Also the transfer import's note for a quantity cell that is filled but does not convert to a
// number.
inline constexpr const auto& kImportQtyNotNumber = common::documents::kOrderRowQtyNotNumber;
inline constexpr char16_t kImportUnknownGoods[] = u"商品编号不正确";
inline constexpr char16_t kImportRepeated[] = u"商品不能重复盘点";
inline constexpr char16_t kImportNotInWarehouse[] = u"当前仓库中不存在该商品";
// The transfer import starts a row's verdict with this note and replaces it as soon as a check
// reports something.
inline constexpr const auto& kImportOk = common::documents::kRowImportable;
inline constexpr const auto& kDetailViewOnly = posting::kCancelInDocumentsOnly;

// The quoted window name is plain text inside the message; renaming that window does not change it
// here.
inline constexpr char16_t kCountSaveApproveQuestion[] =
    u"单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“库存盘点查询”功能中取消审核！";
// The quoted panel name is broken by the line break in its middle, so a search for the whole name
// does not find this message.
inline constexpr char16_t kCountSavePendingQuestion[] =
    u"单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的单据，可以在“待审核\r\n\r\n"
    u"单据”面板中，进行修改及审核操作！";
// A count of a day (the day) that a later count or later business stands after.
inline constexpr char16_t kLaterCountRefusal[] = u"在【%1】日期之后已有盘点单，不能再次盘点！";
inline constexpr char16_t kLaterBusinessRefusal[] = u"在【%1】日期之后盘点的商品已发生业务，不能盘点！";
// The same found at approval: the day, the later document and the count, which is void.
inline constexpr char16_t kCountVoided[] =
    u"在【%1】日期之后盘点的商品已发生业务，，\r\n\r\n单号为：【%2】，\r\n\r\n不能盘点，该盘点单 %3 已作废！";
// The end of that: how many documents there were and how many were cancelled.
inline constexpr char16_t kCancelAfterCountReport[] = u"取消审核完成，共%1个单据，\r\n\r\n取消审核 %2 个单据。";
// Cancelling the last approved count with everything after it: its number and date.
inline constexpr char16_t kCancelAfterCountQuestion[] =
    u"您的操作将取消审核最后一笔库存盘点单：\r\n\r\n单号：%1，开单日期：%2，\r\n\r\n之后的所有其他业务单据，确认吗？";

// Stock repairs and corrections.
inline constexpr char16_t kRecomputeQuestion[] =
    u"重新计算会修改期末结存及其他数据，\r\n\r\n并且不可恢复。现在是否重新计算？";
inline constexpr char16_t kSyncQuestion[] = u"库存数据同步将修改商品的库存，\r\n\r\n并且不可恢复。现在是否同步？";
inline constexpr char16_t kSyncDone[] = u"同步完成！";
inline constexpr char16_t kNegativeAverage[] = u"商品均价不能为负数！";
inline constexpr char16_t kDeleteZeroBatches[] = u"您的操作将删除库存数量等于零的信息，\r\n\r\n并且不可恢复。是否继续？";

// Losses and overflows.
inline constexpr char16_t kLossCaption[] = u"商品报损";
inline constexpr char16_t kOverflowCaption[] = u"商品报溢";
inline constexpr char16_t kLossSaveApproveQuestion[] =
    u"单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以取消审核！";
inline constexpr char16_t kLossSavePendingQuestion[] =
    u"单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的报损报溢单，可以在“待审核报损\r\n\r\n"
    u"报溢单”面板中，进行修改及审核操作！";
inline constexpr char16_t kLossNoGoods[] = u"请选择商品！";
// Also the answer of the transfer's quantity check to a quantity of zero or less, so it must not
// speak of losses alone.
inline constexpr const auto& kLossBadQuantity = common::documents::kQtyRefusal;
inline constexpr const auto& kNoWarehouseToAdd = common::documents::kAddWarehouseFirst;

// Splits and bundles.
inline constexpr char16_t kSplitCaption[] = u"商品拆分";
inline constexpr char16_t kBundleCaption[] = u"商品捆绑";
inline constexpr char16_t kSplitSavePendingQuestion[] =
    u"单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的拆分单，可以在“待审核拆\r\n\r\n"
    u"分单”面板中，进行修改及审核操作！";
inline constexpr char16_t kSplitSaveApproveQuestion[] =
    u"单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“拆分查询”功能中取消审核！";
inline constexpr char16_t kBundleSavePendingQuestion[] =
    u"单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的捆绑单，可以在“待审核捆\r\n\r\n"
    u"绑单”面板中，进行修改及审核操作！";
inline constexpr char16_t kBundleSaveApproveQuestion[] =
    u"单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“捆绑查询”功能中取消审核！";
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
// %1 takes the goods that the document names but that no longer exist; the next text does the same
// for a warehouse.
inline constexpr char16_t kConversionNoGoods[] = u"单据中的商品%1不存在，不能审核！";
inline constexpr char16_t kConversionNoWarehouse[] = u"单据中的仓库%1不存在，不能审核！";
inline constexpr const auto& kDeleteConversionLine = common::kDeleteGoodsQuestion;
// Transfers between warehouses.
inline constexpr char16_t kTransferCaption[] = u"库存调拨";
inline constexpr char16_t kTransferSaveApproveQuestion[] =
    u"单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“库存调拨查询”功能中取消审核！";
inline constexpr char16_t kTransferSavePendingQuestion[] =
    u"单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的调拨单，可以在“待审核调\r\n\r\n"
    u"拨单”面板中，进行修改及审核操作！";
// A goods of the transfer (its code) without its quantity and unit.
inline constexpr char16_t kTransferNoBaseQuantity[] = u"商品“%1”还没有填写数量和单位，请先修改该商品！";
// Given to the transfer's document kind as its text for a document without lines, as the next one
// is for a missing out warehouse.
inline constexpr char16_t kTransferNoLines[] = u"没有调拨商品，不能保存！";
inline constexpr char16_t kTransferNoOut[] = u"请选择调出仓库！";
inline constexpr char16_t kTransferNoIn[] = u"请选择调入仓库！";
// Shown when both warehouse codes are equal. Such a transfer would enter and leave the same place.
inline constexpr char16_t kTransferSameWarehouse[] = u"调出仓库与调入仓库不能相同！";
inline constexpr const auto& kTransferNoHandler = common::documents::kNoHandlerRefusal;
// Used by the barcode box when negative stock is not allowed. The scan ends there and no line is
// added.
inline constexpr const auto& kTransferScanShort = posting::kStockBelowIssueRefusal;
// Takes the place of the refusal above when negative stock is allowed: the user decides, and a no
// ends the scan without a line or a message.
inline constexpr char16_t kTransferScanShortAsk[] = u"库存数量小于出库数量，调拨后将产生负库存，继续调拨??";
// The hard form for a typed quantity above the stock of the chosen batch; the text after it is the
// question put instead when negative stock is allowed.
inline constexpr char16_t kTransferQtyAboveStock[] = u"调拨数量不能大于库存数量，重新输入！";
inline constexpr char16_t kTransferQtyAboveStockAsk[] = u"调拨数量不能大于库存数量，调拨后将产生负库存，继续调拨吗?";
// Only the beginning of the log entry. The approval appends the document number and the count of
// posted lines.
inline constexpr char16_t kTransferApproveLog[] = u"增加已审核库存调拨单";
// A difference in unit, specification or name is a warning (status 1): the row is still imported.
inline constexpr char16_t kImportUnitDiffers[] = u"单位不一致";
inline constexpr char16_t kImportSpecDiffers[] = u"规格型号位不一致";
inline constexpr const auto& kImportNameDiffers = common::documents::kRowNameDiffers;
// Unlike the differences above, unknown goods or a quantity that is not positive give status 2,
// and the row is kept out of the import.
inline constexpr const auto& kImportNoGoods = common::documents::kRowNoGoods;
inline constexpr const auto& kImportNotPositive = common::documents::kRowQtyNotPositive;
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
using common::kAllWarehouses;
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
