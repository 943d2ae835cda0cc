#include "masterdata/goods_print.h"

#include "common/number_format.h"
#include "db/data_module.h"

#include <QFileInfo>

namespace masterdata {

namespace {

const char16_t kGoodsDataset[] = u"frxDBDataset1";

common::PrintResult deliver(db::TF_DataModule& dm, report::Report& r, const QString& datasetName,
                            const report::RowSource& rows, report::ReportOutput& output)
{
    r.setDataset(datasetName, &rows);
    r.setNow(dm.clock().now());
    r.setNumberFormatter(&common::formatNumber);
    QString error;
    if (!output.deliver(r, &error))
        return {common::PrintStatus::Failed, error};
    return {};
}

report::ReportObject text(double x, double width, double height, const QString& content, bool frame = true)
{
    report::ReportObject o;
    o.x = x;
    o.width = width;
    o.height = height;
    o.text = content;
    o.fontSize = 8;
    if (frame)
        o.frame = {true, true, true, true};
    return o;
}

report::Band band(report::BandKind kind, double height)
{
    report::Band b;
    b.kind = kind;
    b.height = height;
    return b;
}

}  // namespace

common::PrintResult printPriceLabels(db::TF_DataModule& dm, const db::Dataset& labels, report::ReportOutput& output)
{
    const QString path = common::templatePath(dm, QString::fromUtf16(kPriceLabelTemplate));
    if (!QFileInfo::exists(path))
        return {common::PrintStatus::NoTemplate, QStringLiteral("报表模板文件不存在：") + path};
    report::Report r;
    QString error;
    if (!r.load(path, &error))
        return {common::PrintStatus::Failed, error};
    const common::DatasetRows rows(labels);
    return deliver(dm, r, QString::fromUtf16(kGoodsDataset), rows, output);
}

report::Template goodsListLayout()
{
    struct Column {
        const char16_t* caption;
        const char16_t* field;   // nullptr: the line number
        double width;
        bool money;
    };
    const Column columns[] = {
        {u"序号", nullptr, 9, false},          {u"商品编号", u"g_sn", 18, false},  {u"商品名称", u"g_name", 30, false},
        {u"商品类别", u"gc_name", 16, false},  {u"单位", u"dw_name", 9, false},    {u"预设进价", u"g_jj", 14, true},
        {u"预设售价", u"g_sj", 14, true},      {u"库存数量", u"g_kc", 14, true},   {u"规格型号", u"gg_name", 16, false},
        {u"注册证号", u"color_name", 18, false}, {u"生产厂商", u"g_sccs", 20, false}, {u"备注", u"g_bz", 12, false},
    };
    const QString ds = QString::fromUtf16(kGoodsDataset);
    report::Template t;
    t.name = QStringLiteral("商品基本信息");
    t.page.marginLeft = t.page.marginRight = 10;

    report::Band title = band(report::BandKind::PageHeader, 22);
    report::ReportObject heading = text(0, 190, 9, QStringLiteral("商品基本信息"), false);
    heading.fontSize = 16;
    heading.bold = true;
    heading.hAlign = report::HAlign::Center;
    title.objects.push_back(heading);
    report::ReportObject cls = text(0, 95, 6, QStringLiteral("商品类别：[goodsclass]"), false);
    cls.y = 12;
    title.objects.push_back(cls);
    report::ReportObject when = text(95, 95, 6, QStringLiteral("打印时间：[DATE] [TIME]"), false);
    when.y = 12;
    when.hAlign = report::HAlign::Right;
    title.objects.push_back(when);
    t.bands.push_back(title);

    report::Band header = band(report::BandKind::ColumnHeader, 7);
    report::Band data = band(report::BandKind::MasterData, 6);
    data.dataset = ds;
    double x = 0;
    for (const Column& c : columns) {
        report::ReportObject h = text(x, c.width, 7, QString::fromUtf16(c.caption));
        h.bold = true;
        h.hAlign = report::HAlign::Center;
        header.objects.push_back(h);
        report::ReportObject d = text(x, c.width, 6, c.field ? u'[' + ds + QStringLiteral(".\"") + QString::fromUtf16(c.field)
                                                                   + QStringLiteral("\"]")
                                                             : QStringLiteral("[LINE#]"));
        if (c.money) {
            d.format = QStringLiteral("number:0.00");
            d.hAlign = report::HAlign::Right;
        }
        data.objects.push_back(d);
        x += c.width;
    }
    t.bands.push_back(header);
    t.bands.push_back(data);

    report::Band summary = band(report::BandKind::Summary, 6);
    summary.objects.push_back(text(0, 9, 6, QStringLiteral("合计")));
    summary.objects.push_back(text(9, 48, 6, QStringLiteral("商品数：[goodscount]")));
    double stockX = 0;
    for (const Column& c : columns) {
        if (c.field && QStringView(c.field) == u"g_kc")
            break;
        stockX += c.width;
    }
    report::ReportObject stock = text(stockX, 14, 6, QStringLiteral("[SUM(") + ds + QStringLiteral(".\"g_kc\")]"));
    stock.format = QStringLiteral("number:0.00");
    stock.hAlign = report::HAlign::Right;
    summary.objects.push_back(stock);
    t.bands.push_back(summary);

    report::Band footer = band(report::BandKind::PageFooter, 8);
    report::ReportObject page = text(0, 190, 6, QStringLiteral("第[PAGE#]页 共[TOTALPAGES#]页"), false);
    page.hAlign = report::HAlign::Right;
    footer.objects.push_back(page);
    t.bands.push_back(footer);
    return t;
}

common::PrintResult printGoodsList(db::TF_DataModule& dm, const db::Dataset& goods, const QString& goodsClass,
                                   report::ReportOutput& output)
{
    report::Report r;
    r.setLayout(goodsListLayout());
    r.setVariable(QStringLiteral("goodsclass"), goodsClass);
    r.setVariable(QStringLiteral("goodscount"), QString::number(goods.active() ? goods.recordCount() : 0));
    const common::DatasetRows rows(goods);
    return deliver(dm, r, QString::fromUtf16(kGoodsDataset), rows, output);
}

}  // namespace masterdata
