/*
 * Holds the wording of the product windows as UTF-16 constants, so that window code and the logic
 * behind it use the same text. Callers turn a constant into a QString with QString::fromUtf16, as
 * the class tree and the camera dialog do, and fill a "%1" with arg() before showing it. Texts
 * shared with other areas are not written again: a using declaration or a reference brings them
 * into this namespace from common or common::documents. Being inline, each constant is one object
 * for the whole program although many sources may include the header.
 */
#pragma once
// The texts of the product windows and their logic that the code shows or compares: one
// constant per text. A "%1" stands where a number goes (QString::arg).

#include "common/documents/texts.h"
#include "common/texts.h"

namespace masterdata {

// Auxiliary units and extra barcodes.
inline constexpr char16_t kUnitRequired[] = u"商品单位必须填写！";
inline constexpr char16_t kFactorPositive[] = u"转换系数必须大于0！";
// Speaks of a clash with the product's main unit; kUnitInUse is the text for a unit that was
// already added.
inline constexpr char16_t kUnitIsMainUnit[] = u"辅助单位不能与主单位重复！";
inline constexpr char16_t kBarcodeInUse[] = u"您添加的商品条码已经存在，不能重复添加！";
inline constexpr char16_t kUnitInUse[] = u"您添加的单位已经存在，不能重复添加！";
inline constexpr char16_t kBarcodeRequired[] = u"商品条码不能为空！";
inline constexpr char16_t kDeleteUnitQuestion[] = u"您确定要删除该辅助单位吗！";
inline constexpr char16_t kDeleteBarcodeQuestion[] = u"您确定要删除该条码吗！";
// Under the wholesale prices by customer level.
inline constexpr char16_t kLevelPriceNote[] = u"不同级别的客户对应不同的批发价格。\n零级别的客户使用预设售价。";

// Modifying a product.
inline constexpr char16_t kClassRequired[] = u"类别名称必须填写！";
inline constexpr char16_t kCodeRequired[] = u"商品编号必须填写！";
inline constexpr char16_t kNameRequired[] = u"商品名称必须填写！";
// A taken code is stated as a fact here and in kNewCodeTaken, while a taken barcode or name has a
// question the user can answer with yes.
inline constexpr char16_t kCodeTaken[] = u"商品编号已存在！";
inline constexpr char16_t kMainBarcodeTakenQuestion[] = u"商品条码已经存在，确认输入吗？";
// The wording for changing a product; kNameTakenQuestion is its counterpart for entering one.
inline constexpr char16_t kNameTakenOnModifyQuestion[] = u"商品名称已经存在，确认修改吗？";
inline constexpr char16_t kPickClassFirst[] = u"请选择商品类别！";
inline constexpr char16_t kClearPictureQuestion[] = u"您确定要清除该商品的图片吗？";
inline constexpr char16_t kNewCodeTaken[] = u"商品编号已经存在，请重新输入！";
inline constexpr char16_t kNameTakenQuestion[] = u"商品名称已经存在，确认输入吗？";
inline constexpr char16_t kAddClassFirst[] = u"请添加商品类别！";
inline constexpr char16_t kClearPhotoQuestion[] = u"您确定要清除刚拍摄的照片吗？";
// A picture is stored as "picture/<code>.jpg", so these signs would change the path: the code
// "A/B" would mean a file B.jpg in a folder picture/A. The doubled backslash is only the C++
// escape; the user sees one.
inline constexpr char16_t kUnsafeCodeForPicture[] = u"商品编号不能含有“/”、“\\”、“:”或“..”，否则不能保存商品图片！";

// The product list and deleting products.
inline constexpr char16_t kGoodsBuiltIn[] = u"该商品为系统内置商品，不能删除！";
// The number of a document the product stands in.
inline constexpr char16_t kGoodsHasBusiness[] = u"该商品已发生过业务，单据号：%1 不能删除！";
using common::kDeleteGoodsQuestion;
inline constexpr char16_t kAddWarehouseBeforeGoods[] = u"请先添加仓库信息！";
// Announces a toggle, not a plain disabling: among the selected products the enabled ones become
// disabled and the disabled ones enabled. Each doubled "\r\n" leaves an empty line between the
// sentences.
inline constexpr char16_t kToggleDisabledQuestion[] =
    u"您的操作将禁用选中的所有商品，\r\n\r\n已禁用的商品将会解除禁用。\r\n\r\n确认吗？";
inline constexpr char16_t kPresetCostOnQuestion[] = u"您的操作将选中的商品预设进价作为销售成本价，确定修改吗？";
inline constexpr char16_t kPresetCostOffQuestion[] = u"您的操作将取消选中的商品预设进价作为销售成本价，确定修改吗？";
// The count of products changed.
inline constexpr char16_t kPresetCostOnDone[] = u"成功设置：%1  个商品预设进价作为销售成本价。";
// The two blanks after "%1" are part of the text: with 12 products it reads "成功取消：12  个商品…".
inline constexpr char16_t kPresetCostOffDone[] = u"成功取消：%1  个商品预设进价作为销售成本价。";

// Goods classes.
inline constexpr char16_t kClassAtBottom[] = u"该类别层数已到底层，不能添加下级类别！";
inline constexpr char16_t kClassBuiltIn[] = u"该类别是系统内置类别，不能删除！";
inline constexpr char16_t kClassHasGoods[] = u"该类别下有商品信息，不能删除！";
// The class tree shows this when its move command is chosen while no class is current.
inline constexpr char16_t kPickClass[] = u"请选择类别！";
// Asked by the class tree only after deleteClassRefusal had no objection, so the user never
// confirms a deletion that is then refused.
inline constexpr char16_t kDeleteClassQuestion[] = u"您确定要删除当前类别吗?";

// Pictures.
inline constexpr char16_t kNoPicture[] = u"图片不存在！";
// The camera dialog shows this when a capture yields no image or a null one.
inline constexpr char16_t kCameraFailed[] = u"不能拍照，请检查摄像头！";

// Unit names and shelf locations.
inline constexpr char16_t kUnitNameRequired[] = u"单位名称必须填写！";
inline constexpr char16_t kShelfNameRequired[] = u"库位名称必须填写！";
inline constexpr char16_t kDefaultShelfStays[] = u"默认库位不能删除！";
inline constexpr char16_t kDeleteUnitNameQuestion[] = u"您确定要删除该单位信息吗！";
inline constexpr char16_t kDeleteShelfQuestion[] = u"您确定要删除该库位信息吗！";
inline constexpr char16_t kDefaultShelfCode[] = u"1001";

// The batch tools.
inline constexpr char16_t kBatchDeleteQuestion[] = u"您确定要删除选中商品信息吗！";
using common::kBatchRefusalCode;
using common::kBatchRefusalName;
// Starts with two blanks and names no product, so it reads as the end of a line whose beginning
// identifies the product.
inline constexpr char16_t kBatchRefusalBuiltIn[] = u"  为系统内置商品，不能删除！";
using common::kBatchRefusalBusiness;
using common::kBatchRefusalBusinessEnd;
// A reference to the shared constant, not a copy: a change of the wording in common shows here
// too.
inline constexpr const auto& kBatchDeleted = common::kGoodsDeleted;
inline constexpr const auto& kBatchDeletedEnd = common::kGoodsCountEnd;
inline constexpr char16_t kMinStockQuestion[] = u"您确定要修改选中商品的最低库存吗！";
// Ends with a colon and has no "%1", so a count has to be appended, not filled in with arg().
inline constexpr char16_t kMinStockChanged[] = u"成功修改：";
inline constexpr char16_t kScopeCurrentClass[] = u"当前类别";
inline constexpr char16_t kScopeAllGoods[] = u"全部商品";

// Moving a class.
inline constexpr char16_t kMoveChild[] = u"下级类别";
inline constexpr char16_t kMoveAfter[] = u"同级下一行";
inline constexpr char16_t kMoveBefore[] = u"同级上一行";
inline constexpr char16_t kMoveSameClass[] = u"移动的类别不能与目标类别相同，请选择其他类别！";
// The tree has a single top class; a sibling before or after it would make a second one.
inline constexpr char16_t kMoveBesideRoot[] = u"当前类别是最高级类别，不能出现同级别的类别！";
// Here "%1" stands between quotation marks for the name of a class, not for a number.
inline constexpr char16_t kMoveTooDeep[] = u"类别‘%1’ 层数移动之后超过底层，不能移动到下级类别！";
// A class placed below its own descendant would form a loop and lose its link to the root.
inline constexpr char16_t kMoveIntoOwnSubtree[] = u"不能移动到该类别自己的下级类别中！";
inline constexpr char16_t kMoveDone[] = u"类别移动成功！";

// The price adjustment.
inline constexpr char16_t kDiscountNotPositive[] = u"商品折扣必须大于0！";
// The wording covers zero as well as negative prices, so the smallest accepted price lies above 0.
inline constexpr char16_t kSpecialPriceNotPositive[] = u"商品特价不能为0或负数！";

// The product import of the mapping wizard: a row's refusals, in the order they are checked.
inline constexpr char16_t kImportUnitRequired[] = u"导入失败,单位不能为空!";
inline constexpr char16_t kImportClassRequired[] = u"导入失败,商品类别不能为空!";
// Differs from kImportClassRequired: that one is for an empty cell, this one for a name that
// matches no class.
inline constexpr char16_t kImportClassMissing[] = u"导入失败,商品类别不存在!";
inline constexpr char16_t kImportCodeTaken[] = u"导入失败,商品编号已经存在!";
inline constexpr char16_t kImportBarcodeTaken[] = u"导入失败,商品条码已经存在!";
inline constexpr char16_t kImportNameTaken[] = u"导入失败,商品名称已经存在!";
// %1 the field's caption ("预设进价").
inline constexpr char16_t kImportNotANumber[] = u"导入失败,%1必须为数字!";
// For values such as 2.5, which are numbers and so do not fit kImportNotANumber, but are not
// whole.
inline constexpr char16_t kImportWholeNumber[] = u"导入失败,%1必须为整数!";
// At most four digits: 9999 still fits, 10000 does not.
inline constexpr char16_t kImportShelfLifeMonths[] = u"导入失败,%1必须为不超过4位的整数!";
inline constexpr char16_t kImportCodeUnknown[] = u"------";
inline constexpr char16_t kImportDeviceClassNone[] = u"无";

// The fixed-template imports: what each first page says, and each row's check.
inline constexpr char16_t kUnitsExistingOnly[] = u"必须是已经存在的商品才可以导入辅助单位。";
inline constexpr char16_t kPricesExistingOnly[] = u"必须是已经存在的商品才可以导入单价信息。";
inline constexpr char16_t kShelvesExistingOnly[] = u"必须是已经存在的商品才可以导入库位信息。";
using common::documents::kRowImportable;
inline constexpr const auto& kRowGoodsMissing = common::documents::kRowNoGoods;
inline constexpr const auto& kRowNameMismatch = common::documents::kRowNameDiffers;
// A factor of 1 would make the extra unit equal to the base unit, although it passes the "greater
// than 0" wording of kFactorPositive.
inline constexpr char16_t kRowFactorZeroOrOne[] = u"转换系数不能为0或1";
// Needed beside the text above for values such as -2, which that one does not cover.
inline constexpr char16_t kRowFactorNegative[] = u"转换系数不能为零或负数";
inline constexpr char16_t kRowFactorNotANumber[] = u"转换系数必须为数字";
inline constexpr char16_t kRowBarcodeTaken[] = u"商品条码已存在";
inline constexpr char16_t kRowUnitIsBase[] = u"单位不能重复";
inline constexpr char16_t kRowUnitRequired[] = u"单位不能为空";
inline constexpr const auto& kRowPriceRequired = common::documents::kRowPriceEmpty;
inline constexpr const auto& kRowPriceNotANumber = common::documents::kRowPriceNotNumber;
using common::documents::kRowPriceNegative;
inline constexpr char16_t kRowShelfRequired[] = u"库位不能为空";

// Barcode labels.
inline constexpr char16_t kLabelCodeRequired[] = u"请输入商品编号！";
inline constexpr char16_t kLabelGoodsMissing[] = u"系统中没有所查询的商品，请核对后输入！";
inline constexpr char16_t kLabelNoBarcode[] = u"该商品没有条码，不能打印条码！";
inline constexpr char16_t kLabelAddCopiesQuestion[] = u"商品编号已经存在，是否累加条码数量？";
inline constexpr char16_t kLabelDeleteQuestion[] = u"您确定要删除选中的商品条码吗？";
// Only values below 0 are named, so the text does not speak against a quantity of 0.
inline constexpr char16_t kLabelCopiesNegative[] = u"数量不能小于0！";

}  // namespace masterdata
