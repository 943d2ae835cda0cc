/*
 * Prints four lists from rows the caller has already selected; nothing is queried or filtered
 * here. Each function describes its list as a ListLayout, has listTemplate turn that into a
 * template, and hands the template to printList with the rows and the values for the names in
 * square brackets. Dates, warehouse and days only word the header, so they have to be the ones the
 * rows were selected with.
 */
#include "shell/reminder_print.h"

#include "db/clock.h"
#include "report/engine/list_layout.h"

namespace shell {

namespace {

// The layout, the total's expression and the printList call must all name the same dataset, so
// they share this constant.
const QString kRows = QStringLiteral("frxDBDataset1");
const QString kQuantity = QStringLiteral("number:0.00");

// Ties each layout to kRows and uses the title as its name too. The closing line stays unset; a
// list with totals adds it afterwards, as printExpiryList does.
report::ListLayout listOf(const QString& title, std::vector<report::ListHeaderLine> header,
                          std::vector<report::ListColumn> columns)
{
    report::ListLayout list;
    list.name = title;
    list.title = title;
    list.header = std::move(header);
    list.dataset = kRows;
    list.columns = std::move(columns);
    return list;
}

// The names in brackets must be the ones that dates() supplies. With the caption "查询日期：" the first
// text becomes "查询日期：[date1]至[date2]".
report::ListHeaderLine datesLine(const QString& caption)
{
    return {caption + QStringLiteral("[date1]至[date2]"), QStringLiteral("打印日期：[DATE] [TIME]")};
}

// Values for datesLine: a renamed key here has to be renamed in that header text as well.
std::vector<std::pair<QString, QString>> dates(const QDate& from, const QDate& to)
{
    return {{QStringLiteral("date1"), db::dateText(from)}, {QStringLiteral("date2"), db::dateText(to)}};
}

}  // namespace

common::PrintResult printReminderList(db::TF_DataModule& dm, const db::Dataset& rows, const QDate& from,
                                      const QDate& to, report::ReportOutput& output)
{
    // The column widths add up to 190, as they do in the other three lists, so a wider column
    // takes its width from another. The field `zt` is no column of jxc_tx: reminderListStatement
    // computes it, and rows from another select must supply it under that name.
    const report::ListLayout list = listOf(QStringLiteral("事件提醒表"), {datesLine(QStringLiteral("查询日期："))},
                                           {
                                               {QStringLiteral("提醒时间"), QStringLiteral("tx_sj"), 32},
                                               {QStringLiteral("提醒方式"), QStringLiteral("tx_fstxt"), 24},
                                               {QStringLiteral("提醒对象"), QStringLiteral("tx_dx"), 30},
                                               {QStringLiteral("提醒内容"), QStringLiteral("tx_note"), 34},
                                               {QStringLiteral("提前天数"), QStringLiteral("tx_ts"), 20},
                                               {QStringLiteral("状态"), QStringLiteral("zt"), 20},
                                               {QStringLiteral("操作员"), QStringLiteral("a_name"), 30},
                                           });
    return common::printList(dm, report::listTemplate(list), kRows, rows, dates(from, to), output);
}

common::PrintResult printEventList(db::TF_DataModule& dm, const db::Dataset& rows, const QDate& from, const QDate& to,
                                   report::ReportOutput& output)
{
    // The first column, the running number, names no field, so the rows need not carry one for it.
    const report::ListLayout list = listOf(QStringLiteral("商品事件提醒记录"), {datesLine(QStringLiteral("提醒日期："))},
                                           {
                                               {QStringLiteral("序号"), {}, 10},
                                               {QStringLiteral("商品名称"), QStringLiteral("g_name"), 34},
                                               {QStringLiteral("商品编号"), QStringLiteral("g_sn"), 22},
                                               {QStringLiteral("单位"), QStringLiteral("dw_name"), 12},
                                               {QStringLiteral("规格型号"), QStringLiteral("gg_name"), 22},
                                               {QStringLiteral("注册证号"), QStringLiteral("color_name"), 24},
                                               {QStringLiteral("提醒对象"), QStringLiteral("txdx"), 20},
                                               {QStringLiteral("提醒时间"), QStringLiteral("tx_sj"), 22},
                                               {QStringLiteral("提醒内容"), QStringLiteral("tx_note"), 24},
                                           });
    return common::printList(dm, report::listTemplate(list), kRows, rows, dates(from, to), output);
}

common::PrintResult printStockAlarmList(db::TF_DataModule& dm, const db::Dataset& rows, const QString& warehouse,
                                        report::ReportOutput& output)
{
    // This header has its own line instead of datesLine, because the list belongs to a warehouse
    // and not to a range of days; [ckName] is filled from `warehouse` below. The two stock columns
    // carry kQuantity as their format, the others print without one.
    const report::ListLayout list =
        listOf(QStringLiteral("库存报警商品"), {{QStringLiteral("当前仓库：[ckName]"), QStringLiteral("打印日期：[DATE]")}},
               {
                   {QStringLiteral("商品名称"), QStringLiteral("g_name"), 40},
                   {QStringLiteral("商品编号"), QStringLiteral("g_sn"), 24},
                   {QStringLiteral("单位"), QStringLiteral("dw_name"), 14},
                   {QStringLiteral("规格型号"), QStringLiteral("gg_name"), 28},
                   {QStringLiteral("注册证号"), QStringLiteral("color_name"), 30},
                   {QStringLiteral("库存下限"), QStringLiteral("g_zdkc"), 27, kQuantity},
                   {QStringLiteral("当前库存"), QStringLiteral("kc"), 27, kQuantity},
               });
    return common::printList(dm, report::listTemplate(list), kRows, rows, {{QStringLiteral("ckName"), warehouse}}, output);
}

common::PrintResult printExpiryList(db::TF_DataModule& dm, const db::Dataset& rows, int days,
                                    report::ReportOutput& output)
{
    // Not const, unlike the other layouts, because the closing line is added below. The header
    // shows [title], which is built from `days`, while the layout's own title stays the fixed
    // text.
    report::ListLayout list = listOf(QStringLiteral("商品过期查询"),
                                     {{QStringLiteral("[title]"), {}, true}, {QStringLiteral("查询时间：[DATE] [TIME]")}},
                                     {
                                         {QStringLiteral("序号"), {}, 9},
                                         {QStringLiteral("商品编号"), QStringLiteral("g_sn"), 18},
                                         {QStringLiteral("商品名称"), QStringLiteral("g_name"), 26},
                                         {QStringLiteral("单位"), QStringLiteral("dw_name"), 9},
                                         {QStringLiteral("商品规格"), QStringLiteral("gg_name"), 16},
                                         {QStringLiteral("生产厂商"), QStringLiteral("g_sccs"), 22},
                                         {QStringLiteral("所在仓库"), QStringLiteral("ck_name"), 16},
                                         {QStringLiteral("库存量"), QStringLiteral("t_sl"), 16, kQuantity},
                                         {QStringLiteral("进货日期"), QStringLiteral("t_jhrq"), 18},
                                         {QStringLiteral("有效期至"), QStringLiteral("t_yxq"), 18},
                                         {QStringLiteral("生产批号"), QStringLiteral("t_ph"), 22},
                                     });
    // Each cell gives its first column, counted from 0, and the number of columns it spans: the
    // label covers 0 to 6, the sum stands in column 7 under `t_sl`, and an empty cell covers 8 to
    // 10, which makes the 11 columns above. A column added, removed or moved there means changing
    // these numbers too, or the sum ends up under another heading.
    list.closing = {{0, 7, QStringLiteral("合计")}, {7, 1, report::sumExpression(kRows, QStringLiteral("t_sl")), kQuantity},
                    {8, 3, {}}};
    // With 10 days the line reads "查询还有10天过期的商品".
    const QString title = QStringLiteral("查询还有") + QString::number(days) + QStringLiteral("天过期的商品");
    return common::printList(dm, report::listTemplate(list), kRows, rows, {{QStringLiteral("title"), title}}, output);
}

}  // namespace shell
