#pragma once
// What the entry of a document says alike for the purchasing, sales and stock kinds (and the
// till and the finance windows where they say the same), one constant per text. A "%1" stands
// where a name or a date goes (QString::arg).

namespace common::documents {

inline constexpr char16_t kBarcodeNotInWarehouse[] = u"当前仓库中没有找到与该条码匹配的商品，请检查！";
inline constexpr char16_t kAlreadyAdded[] = u"该商品已添加，不能重复添加，\r\n\r\n可以修改已添加商品的数量！";
inline constexpr char16_t kAlreadyPicked[] = u"该商品已加入，不能重复加入！";
inline constexpr char16_t kReturnBatchUnknownQuestion[] = u"批号不存在或批号与有效期不匹配，确认退货吗？";
inline constexpr char16_t kProductionDateMessage[] =
    u"生产日期必须是 空 或者：2018-06-09 或 2018-06 这样的格式！";
inline constexpr char16_t kQtyRefusal[] = u"数量不能为0或负数，重新输入！";
inline constexpr char16_t kQtyNotPositive[] = u"数量必须大于0！";
inline constexpr char16_t kQtyNegative[] = u"数量不能为负数！";
inline constexpr const auto& kNegativeCount = kQtyNegative;

// The goods picker's scratch list; the closing question of a picker or a till with rows on it.
inline constexpr char16_t kDuplicateQuestion[] = u"该商品已添加，需要重复添加吗？";
inline constexpr char16_t kDeleteRowQuestion[] = u"您确定要删除当前选中的商品吗！";
inline constexpr char16_t kDeleteAllQuestion[] = u"您确定要删除当前全部商品吗！";
inline constexpr char16_t kPickerCloseQuestion[] = u"所选商品还未保存，是否保存？";

// Closing a document window with lines not yet saved.
inline constexpr char16_t kUnsavedDocumentQuestion[] = u"当前单据还未保存，是否保存？";

// A pending document deleted from its list.
inline constexpr char16_t kDeletePendingQuestion[] = u"您确定要删除“待审核”单据吗！";

// Saving: what a document lacks. The party's refusal is the kind's own.
inline constexpr char16_t kNoLinesRefusal[] = u"单据中没有业务发生，不能保存！";
inline constexpr char16_t kNoHandlerRefusal[] = u"请选择经办人！";
inline constexpr char16_t kNoWarehouseRefusal[] = u"请选择仓库！";
// A window that enters lines into a warehouse while there is none.
inline constexpr char16_t kAddWarehouseFirst[] = u"请添加仓库信息！";

// A document date after today: the date picked and today.
inline constexpr char16_t kLaterDateQuestion[] =
    u"您选择的日期：%1，\r\n\r\n大于计算机的当前日期：%2，\r\n\r\n确认继续吗？";

// A header change onto a warehouse without one of the document's products.
inline constexpr char16_t kGoodsNotInWarehouse[] = u"当前仓库中不存在商品：“%1”，不能更换仓库！";
// A change to a document that was approved meanwhile.
inline constexpr char16_t kApprovedNoModify[] = u"该单据已审核，不能修改！";

// Saving a document that is approved at once: the query window where it can be cancelled.
inline constexpr char16_t kSaveApproveQuestion[] =
    u"单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“%1”功能中取消审核！";
// Saving a return (to a supplier or from a customer) that waits for its approval.
inline constexpr char16_t kReturnSavePendingQuestion[] =
    u"单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的退货单，可以在“待审核\r\n\r\n"
    u"退货单”面板中，进行修改及审核操作！";

// The notes of a row read from a workbook of lines (stock counts, transfers and goods imports
// say the same).
inline constexpr char16_t kRowImportable[] = u"可顺利导入";
inline constexpr char16_t kRowNameDiffers[] = u"商品名称和编号不一致";
inline constexpr char16_t kRowNoGoods[] = u"商品不存在";
inline constexpr char16_t kRowQtyEmpty[] = u"数量不能为空";
inline constexpr char16_t kRowQtyNotNumber[] = u"数量必须为数字";
inline constexpr char16_t kRowQtyNotPositive[] = u"数量不能为零或负数";
inline constexpr char16_t kRowPriceNotNumber[] = u"单价必须为数字";
// The sales order's import words the two not-a-number notes its own way.
inline constexpr char16_t kOrderRowQtyNotNumber[] = u"数量不是数字";
inline constexpr char16_t kOrderRowPriceNotNumber[] = u"单价不是数字";
inline constexpr char16_t kRowPriceNegative[] = u"单价不能为负数";
inline constexpr char16_t kRowPriceEmpty[] = u"单价不能为空";
inline constexpr char16_t kRowPriceNotPositive[] = u"单价不能为零或负数";
inline constexpr char16_t kRowDateEmpty[] = u"生产日期不能为空";
inline constexpr char16_t kRowDateInvalid[] = u"日期格式不正确";

}  // namespace common::documents
