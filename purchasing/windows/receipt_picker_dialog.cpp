/*
 * Configures the goods pickers for purchase receipts and purchase returns. Both classes take their
 * behaviour from the shared picker, giving it a variant and a layout, and add only the choice of
 * line dialog. The return layout starts as a copy of the receipt layout and replaces what differs,
 * so a change to the receipt's captions or datasets can reach the return picker too. A picker
 * passes itself to its line dialog as the document host.
 */
#include "purchasing/windows/receipt_picker_dialog.h"

#include "common/run_state.h"
#include "purchasing/receipt_picker.h"
#include "purchasing/return_picker.h"
#include "purchasing/windows/return_line_dialog.h"
#include "purchasing/windows/receipt_line_dialog.h"
#include "ui/messages.h"

namespace purchasing {

using namespace common::documents;
using ui::ColumnFormat;
using ui::ColumnShow;
using ui::LineGridColumn;

namespace {

// The model column's caption is a parameter because the same gg_name field is titled differently
// from list to list.
QList<LineGridColumn> goodsColumns(const QString& modelCaption)
{
    return {
        {QStringLiteral("g_sn"), QStringLiteral("商品编号")},
        {QStringLiteral("g_name"), QStringLiteral("商品名称")},
        {QStringLiteral("dw_name"), QStringLiteral("单位")},
        {QStringLiteral("gg_name"), modelCaption},
        {QStringLiteral("g_jj"), QStringLiteral("参考进价"), ColumnFormat::Amount, ColumnShow::Price},
        {QStringLiteral("kc_sl"), QStringLiteral("库存数"), ColumnFormat::Qty},
        {QStringLiteral("g_sccs"), QStringLiteral("生产厂商")},
    };
}

}  // namespace

// Also the starting point of returnPickerLayout: a field set here and not replaced there, such as
// searchLabel, classDataset or closeQuestion, applies to returns as well.
ui::PickerLayout receiptPickerLayout()
{
    ui::PickerLayout l;
    l.caption = QStringLiteral("增加商品(采购进货)");
    l.searchLabel = QStringLiteral("输入商品编号或名称查询商品：");
    l.searchLabelOnEnter = QStringLiteral("输入商品编号或名称,回车查询：");
    l.searchHint = QString::fromUtf16(ui::kGoodsSearchHint);
    l.allColumns = goodsColumns(QStringLiteral("规格"));
    l.classColumns = goodsColumns(QStringLiteral("规格型号"));
    l.allFooter = QStringLiteral("合计：");
    l.classFooter = QStringLiteral("合计数量");
    l.bufferRows = 400;
    // The price, quantity, tax price and discount columns are each tied to a CellField; the
    // discounted price and the total are not.
    l.scratchColumns = {
        {QStringLiteral("g_name"), QStringLiteral("商品名称")},
        {QStringLiteral("dw_name"), QStringLiteral("单位")},
        {QStringLiteral("ts_dj"), QStringLiteral("单价"), ColumnFormat::Amount, ColumnShow::Price, CellField::Price},
        {QStringLiteral("ts_sl"), QStringLiteral("数量"), ColumnFormat::Qty, ColumnShow::Always, CellField::Qty, true},
        {QStringLiteral("ts_taxdj"), QStringLiteral("含税单价"), ColumnFormat::Amount, ColumnShow::Tax, CellField::TaxPrice},
        {QStringLiteral("ts_dzl"), QStringLiteral("折扣"), ColumnFormat::Text, ColumnShow::Discount, CellField::Discount},
        {QStringLiteral("g_sj"), QStringLiteral("折后价"), ColumnFormat::Amount, ColumnShow::Discount},
        {QStringLiteral("ts_zje"), QStringLiteral("总金额"), ColumnFormat::Amount, ColumnShow::Price, std::nullopt, true},
        {QStringLiteral("t_scrq"), QStringLiteral("生产日期")},
        {QStringLiteral("t_ph"), QStringLiteral("生产批号")},
        {QStringLiteral("t_yxq"), QStringLiteral("有效期至")},
        {QStringLiteral("t_mjph"), QStringLiteral("灭菌批号")},
    };
    l.classDataset = QStringLiteral("ADOQueryGoodsClass2");
    l.closedDatasets = {QStringLiteral("Q_Zjjh")};
    l.closeQuestion = QString::fromUtf16(ui::kSaveQuestion);
    // The width jumps at the limit: 1300 gives 521, while 1301 gives 1301 / 2 + 100 = 750, as the
    // division drops the half.
    l.scratchWidth = [](int width) { return width <= 1300 ? 521 : width / 2 + 100; };
    return l;
}

TF_Cgjh_Add::TF_Cgjh_Add(db::TF_DataModule& dm, common::RunState& state, const DocumentHost& window, DocTarget target,
                         QWidget* parent)
    : ui::GoodsPicker(dm, state, window, target, receiptPickerVariant(), receiptPickerLayout(), parent)
{
    setObjectName(QStringLiteral("TF_Cgjh_Add"));
}

// scratchId becomes the dialog's line id, where 0 stands for a new line. Of the picked goods only
// the code is handed on; the dialog loads the rest itself.
void TF_Cgjh_Add::openLineDialog(LineTarget target, const PickedGoods& goods, std::int64_t scratchId)
{
    // The line dialog asks the picker for the document: the picker's own, entry or pending.
    TF_Cgjh_Sele dialog(dm_, state_, *this, target, goods.code, scratchId, this);
    dialog.exec();
}

ui::PickerLayout returnPickerLayout()
{
    ui::PickerLayout l = receiptPickerLayout();
    l.caption = QStringLiteral("增加商品(采购退货)");
    l.allColumns = goodsColumns(QStringLiteral("产品规格"));
    // Index 4 puts the registration number between the model and the reference price, so it
    // depends on the column order in goodsColumns.
    l.allColumns.insert(4, {QStringLiteral("color_name"), QStringLiteral("注册证号")});
    // Copied after the insertion, so both goods lists show the registration number.
    l.classColumns = l.allColumns;
    l.allFooter = QStringLiteral("合计数量");
    l.bufferRows = 100;
    // Replaces the receipt's list as a whole. No column here is tied to a CellField, and the
    // discounted price is left out.
    l.scratchColumns = {
        {QStringLiteral("g_name"), QStringLiteral("商品名称")},
        {QStringLiteral("dw_name"), QStringLiteral("单位")},
        {QStringLiteral("ts_dj"), QStringLiteral("进价"), ColumnFormat::Amount, ColumnShow::Price},
        {QStringLiteral("ts_sl"), QStringLiteral("数量"), ColumnFormat::Qty, ColumnShow::Always, std::nullopt, true},
        {QStringLiteral("ts_taxdj"), QStringLiteral("含税单价"), ColumnFormat::Amount, ColumnShow::Tax},
        {QStringLiteral("ts_dzl"), QStringLiteral("打折率"), ColumnFormat::Text, ColumnShow::Discount},
        {QStringLiteral("ts_zje"), QStringLiteral("总金额"), ColumnFormat::Amount, ColumnShow::Price, std::nullopt, true},
        {QStringLiteral("t_scrq"), QStringLiteral("生产日期")},
        {QStringLiteral("t_ph"), QStringLiteral("生产批号")},
        {QStringLiteral("t_yxq"), QStringLiteral("有效期至")},
        {QStringLiteral("t_mjph"), QStringLiteral("灭菌批号")},
    };
    // Assigned, not appended: the receipt's Q_Zjjh is dropped from the list.
    l.closedDatasets = {QStringLiteral("Q_GoodsTh"), QStringLiteral("Q_Goods2")};
    // Narrower than for receipts: 1300 gives 457, and 1400 gives 700 - 100 = 600 where the receipt
    // picker gets 800.
    l.scratchWidth = [](int width) { return width <= 1300 ? 457 : width / 2 - 100; };
    return l;
}

TF_Cgth_Add::TF_Cgth_Add(db::TF_DataModule& dm, common::RunState& state, const DocumentHost& window, DocTarget target,
                         QWidget* parent)
    : ui::GoodsPicker(dm, state, window, target, returnPickerVariant(), returnPickerLayout(), parent)
{
    setObjectName(QStringLiteral("TF_Cgth_Add"));
}

// Follows the receipt picker's pattern, with the picker as both host and parent, but opens the
// return's line dialog.
void TF_Cgth_Add::openLineDialog(LineTarget target, const PickedGoods& goods, std::int64_t scratchId)
{
    TF_Cgth_Sele dialog(dm_, state_, *this, target, goods.code, scratchId, this);
    dialog.exec();
}

}  // namespace purchasing
