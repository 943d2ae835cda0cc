#pragma once
// What the posting routines say to the operator when they refuse, ask or report, one constant
// per text. A "%1" stands where the document's number or a product goes (QString::arg).

namespace posting {

// Approving a document.
inline constexpr char16_t kPostMissing[] = u"单据%1不存在，不能记账！";
inline constexpr char16_t kApproveMissing[] = u"单据%1不存在（可能已被其他操作员删除），不能审核！";
inline constexpr char16_t kApproveNoLines[] = u"单据%1没有商品明细，不能审核！";

// A batch short in stock: the head names the product, an ending says what happens.
inline constexpr char16_t kBatchShortHead[] = u"该单据对应的批号、有效期、生产日期中至少一种商品库存不足，\r\n\r\n“%1";
inline constexpr char16_t kBatchShortReturnQuestion[] = u"”：退货将会出现负库存，是否继续？";
inline constexpr char16_t kBatchShortReturnRefused[] = u"”：不能退货！";
inline constexpr char16_t kBatchShortSaleQuestion[] = u"”：销售将会出现负库存，是否继续？";
inline constexpr char16_t kBatchShortSaleRefused[] = u"”：不能销售！";
inline constexpr char16_t kBatchShortIssueQuestion[] = u"”：出库将会出现负库存，是否继续？";
inline constexpr char16_t kBatchShortIssueRefused[] = u"”：不能出库！";

// Cancelling an approval: the questions.
inline constexpr char16_t kCancelApprovalQuestion[] = u"您的操作将取消当前选中的已审核单据：%1，确认吗？";
inline constexpr char16_t kCancelCountQuestion[] = u"您的操作将取消当前的单据，确认吗？";

// Cancelling an approval without the right to.
inline constexpr char16_t kNoCancelReceiptRight[] = u"您没有取消审核采购进货单的权限！";
inline constexpr char16_t kNoCancelPurchaseReturnRight[] = u"您没有取消审核采购退货单的权限！";
inline constexpr char16_t kNoCancelSaleRight[] = u"您没有取消审核商品销售单的权限！";
inline constexpr char16_t kNoCancelCustomerReturnRight[] = u"您没有取消审核顾客退货单的权限！";
inline constexpr char16_t kNoCancelTransferRight[] = u"您没有取消审核库存调拨单的权限！";
inline constexpr char16_t kNoCancelCountRight[] = u"您没有取消审核库存盘点单的权限！";
inline constexpr char16_t kNoCancelSplitRight[] = u"您没有取消审核商品拆分单的权限！";
inline constexpr char16_t kNoCancelBundleRight[] = u"您没有取消审核商品捆绑单的权限！";
inline constexpr char16_t kNoCancelLossRight[] = u"您没有取消审核商品报损单的权限！";
inline constexpr char16_t kNoCancelOverflowRight[] = u"您没有取消审核商品报溢单的权限！";
inline constexpr char16_t kNoCancelLendingRight[] = u"您没有取消审核客户借货单的权限！";
inline constexpr char16_t kNoCancelGiveBackRight[] = u"您没有取消审核客户还货单的权限！";

// Cancelling an approval that later business stands on.
inline constexpr char16_t kReceiptStoredRefusal[] =
    u"该单据%1已有入库信息，不能取消审核！\r\n\r\n请在商品入库单中删除该单据的所有信息，\r\n\r\n然后再取消审核！";
inline constexpr char16_t kSaleIssuedRefusal[] =
    u"该单据%1已有出库信息，不能取消审核！\r\n\r\n请在商品出库单中删除该单据的所有信息，\r\n\r\n然后再取消审核！";
inline constexpr char16_t kOtherCheckerRefusal[] = u"单据：%1，的审核人：%2\r\n\r\n不允许其他人取消审核！";
inline constexpr char16_t kCountOvertakenRefusal[] =
    u"在【%1】日期之后盘点商品已发生业务，\r\n\r\n单号为：【%2】，\r\n\r\n该盘点单 %3 不能撤销！";
inline constexpr char16_t kGiveBackSoldRefusal[] = u"该还货单由借货转销售生成，请先取消审核销售单%1，才能取消审核该还货单！";
inline constexpr char16_t kLendingSettledRefusal[] =
    u"该借货单已有还货或销售，请先取消审核相关的还货单，才能取消审核借货单！";

// Approving a document whose goods or warehouse were deleted since it was saved.
inline constexpr char16_t kGoodsGoneRefusal[] = u"商品“%1”已不存在，不能审核！";
inline constexpr char16_t kWarehouseGoneRefusal[] = u"仓库“%1”已不存在，不能审核！";

// What the windows of several subsystems ask and refuse alike about approving and settling
// documents.
inline constexpr char16_t kApproveOneQuestion[] = u"您确定要审核当前选中的单据吗！";
inline constexpr char16_t kCancelApprovedQuestion[] = u"您的操作将取消当前已审核的单据，确认吗？";
inline constexpr char16_t kCancelOrderQuestion[] = u"您的操作将取消审核当前的单据，确认吗？";
inline constexpr char16_t kCancelInDocumentsOnly[] = u"取消审核操作只能在“单据表”进行。";
inline constexpr char16_t kCancelAllInDocumentsOnly[] = u"取消审核只能在单据表进行！";
inline constexpr char16_t kContinuousInDocumentsOnly[] = u"连续打印只能在“单据表”进行。";
inline constexpr char16_t kRecomputeDone[] = u"重新计算完成！";
// The party a trading document or a payment is for.
inline constexpr char16_t kPickSupplier[] = u"请选择供货商！";
inline constexpr char16_t kPickCustomer[] = u"请选择客户！";
// Returning a whole document.
inline constexpr char16_t kSaveReturnFirst[] = u"请先保存本次的退货单据！";
inline constexpr char16_t kReturnedBefore[] = u"该单据已经进行过整单退货，不能重复退货！";
// Issuing or transferring more than the warehouse holds.
inline constexpr char16_t kStockBelowIssueRefusal[] = u"库存数量小于出库数量，不能出库！";

inline constexpr char16_t kApproveAllListQuestion[] =
    u"您的操作将审核当前列表中所有未审核的单据，确认吗？\r\n\r\n（如需审核某个单据，请按右键！）";
inline constexpr char16_t kCollectInDocumentsOnly[] = u"收款只能在“单据表”进行！";
inline constexpr char16_t kPayInDocumentsOnly[] = u"付款只能在“单据表”进行！";
inline constexpr char16_t kCancelAllQuestion[] =
    u"您的操作将取消当前界面中所有已审核的单据，\r\n\r\n（如需取消审核某个单据，请按【否(N)】！），\r\n\r\n"
    u"如果在取消审核结束后仍有未取消审核的单据，\r\n\r\n请单独取消审核！";
inline constexpr char16_t kPrintAllQuestion[] =
    u"您的操作将打印当前查询中的所有单据，\r\n\r\n将直接打印不做预览，确认打印吗？";
// The end of cancelling all: how many were listed and how many were cancelled.
inline constexpr char16_t kCancelAllReport[] =
    u"取消审核完成，共 %1 个单据，\r\n\r\n取消审核 %2 个单据，\r\n\r\n如果有未取消审核的单据，\r\n\r\n请单独取消审核！";

}  // namespace posting
