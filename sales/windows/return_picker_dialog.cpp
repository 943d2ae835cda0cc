/*
 * Lays out the goods picker of the customer return and opens the return line dialog from it. The
 * constructor hands the layout and the return's picker variant to the shared picker, which runs
 * the window. When a line is to be entered or changed, openLineDialog passes the picker itself on
 * as the dialog's document host.
 */
#include "sales/windows/return_picker_dialog.h"

#include "common/run_state.h"
#include "sales/return_picker.h"
#include "sales/windows/return_line_dialog.h"
#include "ui/messages.h"

namespace sales {

using namespace common::documents;
using ui::ColumnFormat;
using ui::ColumnShow;
using ui::LineGridColumn;

namespace {

// Both goods pages show the same fields; only the caption over gg_name differs, so it comes in as
// a parameter.
QList<LineGridColumn> goodsColumns(const QString& modelCaption)
{
    return {
        {QStringLiteral("g_sn"), QStringLiteral("商品编号")},
        {QStringLiteral("g_name"), QStringLiteral("商品名称")},
        {QStringLiteral("dw_name"), QStringLiteral("单位")},
        {QStringLiteral("gg_name"), modelCaption},
        {QStringLiteral("color_name"), QStringLiteral("注册证号")},
        {QStringLiteral("g_jj"), QStringLiteral("参考进价"), ColumnFormat::Amount, ColumnShow::SalePrice},
        {QStringLiteral("g_sj"), QStringLiteral("预设售价"), ColumnFormat::Amount, ColumnShow::SalePrice},
        {QStringLiteral("kc_sl"), QStringLiteral("库存数"), ColumnFormat::Qty},
        {QStringLiteral("g_sccs"), QStringLiteral("生产厂商")},
    };
}

}  // namespace

ui::PickerLayout returnPickerLayout()
{
    ui::PickerLayout l;
    l.caption = QStringLiteral("增加商品(销售退货)");
    l.searchLabel = QStringLiteral("输入商品编号或名称查询商品：");
    l.searchLabelOnEnter = QStringLiteral("输入商品编号或名称,回车查询：");
    l.searchHint = QString::fromUtf16(ui::kGoodsSearchHint);
    l.allColumns = goodsColumns(QStringLiteral("规格型号"));
    l.classColumns = goodsColumns(QStringLiteral("商品规格"));
    l.allFooter = QStringLiteral("商品数：");
    l.classFooter = QStringLiteral("商品数：");
    l.bufferRows = 400;
    // The batch and date fields carry the names under which the return line dialog writes them,
    // such as t_ph and t_yxq, so a renaming has to be made in both places.
    l.scratchColumns = {
        {QStringLiteral("g_name"), QStringLiteral("商品名称")},
        {QStringLiteral("dw_name"), QStringLiteral("单位")},
        {QStringLiteral("ts_dj"), QStringLiteral("单价"), ColumnFormat::Amount, ColumnShow::SalePrice},
        {QStringLiteral("ts_dzl"), QStringLiteral("打折率"), ColumnFormat::Text, ColumnShow::Discount},
        {QStringLiteral("ts_taxdj"), QStringLiteral("含税单价"), ColumnFormat::Amount, ColumnShow::Tax},
        {QStringLiteral("ts_sl"), QStringLiteral("数量"), ColumnFormat::Qty, ColumnShow::Always, std::nullopt, true},
        {QStringLiteral("ts_zje"), QStringLiteral("总金额"), ColumnFormat::Amount, ColumnShow::SalePrice, std::nullopt, true},
        {QStringLiteral("t_ph"), QStringLiteral("生产批号")},
        {QStringLiteral("t_scrq"), QStringLiteral("生产日期")},
        {QStringLiteral("t_yxq"), QStringLiteral("有效期至")},
        {QStringLiteral("t_mjph"), QStringLiteral("灭菌批号")},
    };
    l.classDataset = QStringLiteral("Q_GoodsClassXsth");
    l.closedDatasets = {QStringLiteral("Q_GoodsTh"), QStringLiteral("Q_Goods2")};
    l.closeQuestion = QString::fromUtf16(ui::kSaveQuestion);
    // Up to 1300 the result is fixed at 498, beyond that it is half the width less 100. A width of
    // 1301 gives 550 by integer division, and 1600 gives 700.
    l.scratchWidth = [](int width) { return width <= 1300 ? 498 : width / 2 - 100; };
    return l;
}

TF_Xsth_Add::TF_Xsth_Add(db::TF_DataModule& dm, common::RunState& state, const DocumentHost& window, DocTarget target,
                         QWidget* parent)
    : ui::GoodsPicker(dm, state, window, target, returnPickerVariant(), returnPickerLayout(), parent)
{
    setObjectName(QStringLiteral("TF_Xsth_Add"));
}

// The dialog is modal and lives on the stack, so it is gone before the picker it refers to. The
// result of exec is not needed here, because the dialog has written its row by the time it is
// accepted.
void TF_Xsth_Add::openLineDialog(LineTarget target, const PickedGoods& goods, std::int64_t scratchId)
{
    TF_Xsth_Sele dialog(dm_, state_, *this, target, goods.code, scratchId, this);
    dialog.exec();
}

}  // namespace sales
