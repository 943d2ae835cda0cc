#pragma once
// The texts of the product dialogs that the code shows or compares: one constant per text.

namespace masterdata {

// Auxiliary units and extra barcodes.
inline constexpr char16_t kUnitRequired[] = u"商品单位必须填写！";
inline constexpr char16_t kFactorPositive[] = u"转换系数必须大于0！";
inline constexpr char16_t kUnitIsMainUnit[] = u"辅助单位不能与主单位重复！";
inline constexpr char16_t kBarcodeInUse[] = u"您添加的商品条码已经存在，不能重复添加！";
inline constexpr char16_t kUnitInUse[] = u"您添加的单位已经存在，不能重复添加！";
inline constexpr char16_t kBarcodeRequired[] = u"商品条码不能为空！";
inline constexpr char16_t kDeleteUnitQuestion[] = u"您确定要删除该辅助单位吗！";
inline constexpr char16_t kDeleteBarcodeQuestion[] = u"您确定要删除该条码吗！";

// Modifying a product.
inline constexpr char16_t kClassRequired[] = u"类别名称必须填写！";
inline constexpr char16_t kCodeRequired[] = u"商品编号必须填写！";
inline constexpr char16_t kNameRequired[] = u"商品名称必须填写！";
inline constexpr char16_t kCodeTaken[] = u"商品编号已存在！";
inline constexpr char16_t kMainBarcodeTakenQuestion[] = u"商品条码已经存在，确认输入吗？";
inline constexpr char16_t kNameTakenOnModifyQuestion[] = u"商品名称已经存在，确认修改吗？";
inline constexpr char16_t kPickClassFirst[] = u"请选择商品类别！";
inline constexpr char16_t kClearPictureQuestion[] = u"您确定要清除该商品的图片吗？";
inline constexpr char16_t kUnsafeCodeForPicture[] = u"商品编号不能含有“/”、“\\”、“:”或“..”，否则不能保存商品图片！";

// Pictures.
inline constexpr char16_t kNoPicture[] = u"图片不存在！";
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
inline constexpr char16_t kBatchRefusalCode[] = u"商品编号：";
inline constexpr char16_t kBatchRefusalName[] = u" 商品名称：";
inline constexpr char16_t kBatchRefusalBuiltIn[] = u"  为系统内置商品，不能删除！";
inline constexpr char16_t kBatchRefusalBusiness[] = u"  已发生过业务，单据号：";
inline constexpr char16_t kBatchRefusalBusinessEnd[] = u" 不能删除！";
inline constexpr char16_t kBatchDeleted[] = u"成功删除：";
inline constexpr char16_t kBatchDeletedEnd[] = u"  个商品信息。";
inline constexpr char16_t kMinStockQuestion[] = u"您确定要修改选中商品的最低库存吗！";
inline constexpr char16_t kMinStockChanged[] = u"成功修改：";
inline constexpr char16_t kScopeCurrentClass[] = u"当前类别";
inline constexpr char16_t kScopeAllGoods[] = u"全部商品";

// Moving a class.
inline constexpr char16_t kMoveChild[] = u"下级类别";
inline constexpr char16_t kMoveAfter[] = u"同级下一行";
inline constexpr char16_t kMoveBefore[] = u"同级上一行";
inline constexpr char16_t kMoveSameClass[] = u"移动的类别不能与目标类别相同，请选择其他类别！";
inline constexpr char16_t kMoveBesideRoot[] = u"当前类别是最高级类别，不能出现同级别的类别！";
inline constexpr char16_t kMoveTooDeep[] = u"类别‘%1’ 层数移动之后超过底层，不能移动到下级类别！";
inline constexpr char16_t kMoveIntoOwnSubtree[] = u"不能移动到该类别自己的下级类别中！";
inline constexpr char16_t kMoveDone[] = u"类别移动成功！";

// The price adjustment.
inline constexpr char16_t kDiscountNotPositive[] = u"商品折扣必须大于0！";
inline constexpr char16_t kSpecialPriceNotPositive[] = u"商品特价不能为0或负数！";

// The product import of the mapping wizard: a row's refusals, in the order they are checked.
inline constexpr char16_t kImportUnitRequired[] = u"导入失败,单位不能为空!";
inline constexpr char16_t kImportClassRequired[] = u"导入失败,商品类别不能为空!";
inline constexpr char16_t kImportClassMissing[] = u"导入失败,商品类别不存在!";
inline constexpr char16_t kImportCodeTaken[] = u"导入失败,商品编号已经存在!";
inline constexpr char16_t kImportBarcodeTaken[] = u"导入失败,商品条码已经存在!";
inline constexpr char16_t kImportNameTaken[] = u"导入失败,商品名称已经存在!";
// %1 the field's caption ("预设进价").
inline constexpr char16_t kImportNotANumber[] = u"导入失败,%1必须为数字!";
inline constexpr char16_t kImportWholeNumber[] = u"导入失败,%1必须为整数!";
inline constexpr char16_t kImportShelfLifeMonths[] = u"导入失败,%1必须为不超过4位的整数!";
inline constexpr char16_t kImportCodeUnknown[] = u"------";
inline constexpr char16_t kImportDeviceClassNone[] = u"无";

// The fixed-template imports: what each first page says, and each row's check.
inline constexpr char16_t kUnitsExistingOnly[] = u"必须是已经存在的商品才可以导入辅助单位。";
inline constexpr char16_t kPricesExistingOnly[] = u"必须是已经存在的商品才可以导入单价信息。";
inline constexpr char16_t kShelvesExistingOnly[] = u"必须是已经存在的商品才可以导入库位信息。";
inline constexpr char16_t kRowImportable[] = u"可顺利导入";
inline constexpr char16_t kRowGoodsMissing[] = u"商品不存在";
inline constexpr char16_t kRowNameMismatch[] = u"商品名称和编号不一致";
inline constexpr char16_t kRowFactorZeroOrOne[] = u"转换系数不能为0或1";
inline constexpr char16_t kRowFactorNegative[] = u"转换系数不能为零或负数";
inline constexpr char16_t kRowFactorNotANumber[] = u"转换系数必须为数字";
inline constexpr char16_t kRowBarcodeTaken[] = u"商品条码已存在";
inline constexpr char16_t kRowUnitIsBase[] = u"单位不能重复";
inline constexpr char16_t kRowUnitRequired[] = u"单位不能为空";
inline constexpr char16_t kRowPriceRequired[] = u"单价不能为空";
inline constexpr char16_t kRowPriceNotANumber[] = u"单价必须为数字";
inline constexpr char16_t kRowPriceNegative[] = u"单价不能为负数";
inline constexpr char16_t kRowShelfRequired[] = u"库位不能为空";

}  // namespace masterdata
