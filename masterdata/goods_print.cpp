/*
 * Prints product data in two ways that share one dataset name. Price labels come from a template
 * file that is located, loaded, given its rows, clock and number format, and then delivered, with
 * each failing step answered as a status and a text. The product list needs no file: its layout is
 * built in code and goes to the common list printing together with the values of its placeholders.
 */
#include "masterdata/goods_print.h"

#include "common/number_format.h"
#include "db/data_module.h"
#include "report/engine/list_layout.h"
#include "report/texts.h"

#include <QFileInfo>

namespace masterdata {

namespace {

const char16_t kGoodsDataset[] = u"frxDBDataset1";

}  // namespace

common::PrintResult printPriceLabels(db::TF_DataModule& dm, const db::Dataset& labels, report::ReportOutput& output)
{
    const QString path = common::templatePath(dm, QString::fromUtf16(kPriceLabelTemplate));
    // Tested apart from loading, so that a missing file gets its own status and a text that ends
    // with the path looked for.
    if (!QFileInfo::exists(path))
        return {common::PrintStatus::NoTemplate, QString::fromUtf16(report::kTemplateMissing) + path};
    report::Report r;
    QString error;
    if (!r.load(path, &error))
        return {common::PrintStatus::Failed, error};
    const common::DatasetRows rows(labels);
    // The report receives the address of rows, so rows must stay alive until deliver has run.
    r.setDataset(QString::fromUtf16(kGoodsDataset), &rows);
    r.setNow(dm.clock().now());
    r.setNumberFormatter(&common::formatNumber);
    if (!output.deliver(r, &error))
        return {common::PrintStatus::Failed, error};
    return {};
}

report::Template goodsListLayout()
{
    const QString ds = QString::fromUtf16(kGoodsDataset);
    const QString money = QStringLiteral("number:0.00");
    report::ListLayout list;
    list.name = QStringLiteral("商品基本信息");
    list.title = list.name;
    // The names in brackets must match the keys printGoodsList passes: goodsclass here and
    // goodscount in the closing line.
    list.header = {{QStringLiteral("商品类别：[goodsclass]"), QStringLiteral("打印时间：[DATE] [TIME]")}};
    list.dataset = ds;
    list.columns = {
        {QStringLiteral("序号"), {}, 9},
        {QStringLiteral("商品编号"), QStringLiteral("g_sn"), 18},
        {QStringLiteral("商品名称"), QStringLiteral("g_name"), 30},
        {QStringLiteral("商品类别"), QStringLiteral("gc_name"), 16},
        {QStringLiteral("单位"), QStringLiteral("dw_name"), 9},
        {QStringLiteral("预设进价"), QStringLiteral("g_jj"), 14, money},
        {QStringLiteral("预设售价"), QStringLiteral("g_sj"), 14, money},
        {QStringLiteral("库存数量"), QStringLiteral("g_kc"), 14, money},
        {QStringLiteral("规格型号"), QStringLiteral("gg_name"), 16},
        {QStringLiteral("注册证号"), QStringLiteral("color_name"), 18},
        {QStringLiteral("生产厂商"), QStringLiteral("g_sccs"), 20},
        {QStringLiteral("备注"), QStringLiteral("g_bz"), 12},
    };
    // The first number is a column position counted from 0: 7 is g_kc, after g_jj at 5 and g_sj at
    // 6. Inserting or moving a column before it means changing this number too.
    list.closing = {
        {0, 1, QStringLiteral("合计")},
        {1, 2, QStringLiteral("商品数：[goodscount]")},
        {7, 1, report::sumExpression(ds, QStringLiteral("g_kc")), money},
    };
    return report::listTemplate(list);
}

common::PrintResult printGoodsList(db::TF_DataModule& dm, const db::Dataset& goods, const QString& goodsClass,
                                   report::ReportOutput& output)
{
    // A dataset that is not active counts as 0 products, without asking it for its record count.
    return common::printList(dm, goodsListLayout(), QString::fromUtf16(kGoodsDataset), goods,
                             {{QStringLiteral("goodsclass"), goodsClass},
                              {QStringLiteral("goodscount"), QString::number(goods.active() ? goods.recordCount() : 0)}},
                             output);
}

}  // namespace masterdata
