/*
 * Builds the pages that show what customers bought or suppliers delivered, and how customers
 * divide into types, regions and lapsed ones. Three fixed shapes hold the columns, sums, query
 * functions, print layouts and column rules; one figures page reads its shape to build itself,
 * search, draw and print. A date, party, view or button signal leads to a search that opens a
 * named dataset of the data module, and a change of the current row loads the detail grid below.
 * What is showing is read from the radio buttons and the tab index, which searching, exporting and
 * printing all consult.
 */
#include "finance/windows/dealings_pages_window.h"

#include "common/lookups.h"
#include "common/printing/document_print.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "finance/texts.h"
#include "finance/windows/list_parts.h"
#include "report/windows/printer_output.h"
#include "ui/combo_fill.h"
#include "ui/dialog_parts.h"
#include "ui/documents/inputs.h"
#include "ui/grid_export.h"
#include "ui/list_page.h"
#include "ui/messages.h"
#include "ui/statistics/statistics_view.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace finance {

namespace {

using namespace list_parts;

// Shortens the column tables below. A column that needs the fourth argument of col calls col
// directly, as kh_sn does in buildChurn.
ui::GridColumn c(const char* field, const char16_t* caption, bool money = false)
{
    return col(field, caption, money);
}

// Shared by the print columns and their totals, so that a sum is formatted like the figures above
// it.
const QString kNumber = QStringLiteral("number:0.00");

// The caption is decoded as UTF-8 because the literals hold Chinese text, while field names are
// plain Latin-1. The serial number column passes an empty field, as it has no data field to name.
// With number set, the column gets the two-decimal format; otherwise the format stays empty.
report::ListColumn lc(const char* caption, const char* field, double width, bool number = false)
{
    return {QString::fromUtf8(caption), QLatin1String(field), width, number ? kNumber : QString()};
}

QList<ui::GridColumn> batchColumns()
{
    return {c("t_ph", u"生产批号"), c("t_scrq", u"生产日期"), c("t_yxq", u"有效期至"), c("t_mjph", u"灭菌批号")};
}

// Describes the customer page: the one shape here that turns on the chart, the lines per product
// and the long date ranges. The page reads these switches while it is built and again when it
// searches, so a new kind of page is mostly a new table like this one.
FiguresShape makeConsumption()
{
    FiguresShape s;
    s.tab = QStringLiteral("客户消费情况表");
    s.customer = true;
    s.chart = true;
    s.order = true;
    s.productLines = true;
    s.dialogName = QStringLiteral("TF_WlzwKh_Cx");
    s.dialogTitle = QStringLiteral("客户消费情况高级查询");
    // The names are looked up with dm.query when the page is built. The summary and flow names
    // also serve as the dataset name in the kept print layouts, where the sum expressions refer to
    // them.
    s.summaryDataset = u"Q_GXsHZ3";
    s.flowDataset = u"Q_Glist4";
    s.linesDataset = u"Q_GList3";
    s.monthsDataset = u"Q_ChartXS2";
    // The column list must not be empty: search() takes the field of its first entry and hands it
    // to footer together with the sums.
    s.summaryColumns = {c("g_sn", u"商品编号"),   c("g_name", u"商品名称"), c("dw_name", u"单位"),
                        c("sl", u"数量", true),   c("je", u"金额", true),   c("taxje", u"税额", true),
                        c("zje", u"总金额", true), c("g_kc", u"库存数量", true), c("gg_name", u"商品规格"),
                        c("g_sccs", u"生产厂商"), c("g_bz", u"备注")};
    // These are field names, not captions, and each one is also a column of the summary above. A
    // sum added here needs its column there too.
    s.summarySums = {QStringLiteral("sl"), QStringLiteral("zje"), QStringLiteral("g_kc"), QStringLiteral("taxje"),
                     QStringLiteral("je")};
    s.flowColumns = QList<ui::GridColumn>{c("gl_djh", u"单据号"),      c("gl_kdrq", u"销售日期"), c("g_sn", u"商品编号"),
                                          c("g_name", u"商品名称"),    c("gl_cbj", u"成本价", true), c("gl_lsj", u"零售价", true),
                                          c("gl_dj", u"单价", true),   c("gl_sl", u"数量", true), c("gl_zcb", u"总成本", true),
                                          c("gl_je", u"金额", true),   c("gl_tax", u"税率", true), c("gl_taxdj", u"含税单价", true),
                                          c("gl_taxje", u"税额", true), c("gl_zje", u"总金额", true), c("lr", u"毛利", true),
                                          c("lrl", u"毛利率", true),   c("dw_name", u"单位"),      c("gg_name", u"规格型号"),
                                          c("ck_name", u"仓库"),       c("color_name", u"注册证号")}
                    + batchColumns()
                    + QList<ui::GridColumn>{c("gl_checker", u"审核人"), c("gl_chkrq", u"审核日期"), c("u_name", u"经办人"),
                                            c("kh_name", u"客户名称"), c("gl_note", u"备注")};
    s.flowSums = {QStringLiteral("gl_sl"), QStringLiteral("gl_zje"), QStringLiteral("lr"), QStringLiteral("gl_je"),
                  QStringLiteral("gl_taxje"), QStringLiteral("gl_zcb")};
    // The query functions take the run state and the search conditions and return the SQL with its
    // parameters. search() calls them through the shape, so it needs no test for the kind of page.
    s.summary = consumptionSummaryQuery;
    s.flow = consumptionFlowQuery;
    s.summaryPrint = {QStringLiteral("商品销售汇总表"),
                      {lc("序号", "", 10), lc("商品编号", "g_sn", 24), lc("商品名称", "g_name", 44), lc("单位", "dw_name", 12),
                       lc("数量", "sl", 20, true), lc("总金额", "zje", 24, true), lc("库存数量", "g_kc", 20, true),
                       lc("商品规格", "gg_name", 30), lc("生产厂商", "g_sccs", 40)},
                      {QStringLiteral("sl"), QStringLiteral("zje")},
                      {}};
    // Title, columns and sums stay empty because the template file brings its own layout. Its name
    // is also what makes print() take the branch that looks up the customer's contact data.
    s.flowPrint = {{}, {}, {}, QStringLiteral("khdzmxb.fr3")};
    s.taxScope = QStringLiteral("xs");
    s.longDateMenu = true;
    // Each rule gives a need, then the fields it governs in the summary, the flow and the lines
    // grid, in that order. A field may stand under several rules and is shown only if all of them
    // are met: gl_lsj needs both the sale price right and the retail price switch, and gl_je needs
    // the sale price right and tax.
    s.columnRules = {
        {ColumnNeed::CostPrice, {}, QStringList{QStringLiteral("gl_cbj"), QStringLiteral("gl_zcb")}, {}},
        {ColumnNeed::BothPrices, {}, QStringList{QStringLiteral("lr"), QStringLiteral("lrl")}, {}},
        {ColumnNeed::SalePrice, QStringList{QStringLiteral("je"), QStringLiteral("taxje"), QStringLiteral("zje")}, QStringList{QStringLiteral("gl_lsj"), QStringLiteral("gl_dj"), QStringLiteral("gl_je"), QStringLiteral("gl_taxdj"), QStringLiteral("gl_taxje"), QStringLiteral("gl_zje")}, QStringList{QStringLiteral("gl_lsj"), QStringLiteral("gl_dj"), QStringLiteral("gl_je"), QStringLiteral("gl_taxdj"), QStringLiteral("gl_taxje"), QStringLiteral("gl_zje")}},
        {ColumnNeed::RetailPrice, {}, QStringList{QStringLiteral("gl_lsj")}, QStringList{QStringLiteral("gl_lsj")}},
        {ColumnNeed::Tax, QStringList{QStringLiteral("je"), QStringLiteral("taxje")}, QStringList{QStringLiteral("gl_tax"), QStringLiteral("gl_taxdj"), QStringLiteral("gl_je"), QStringLiteral("gl_taxje")}, QStringList{QStringLiteral("gl_tax"), QStringLiteral("gl_taxdj"), QStringLiteral("gl_je"), QStringLiteral("gl_taxje")}},
    };
    return s;
}

// Describes the page of goods bought from suppliers. Its tax scope is "cj", where the customer
// page uses "xs", so the two can differ in whether the tax columns appear.
FiguresShape makeSupply()
{
    FiguresShape s;
    s.tab = QStringLiteral("供货商供货情况");
    s.customer = false;
    s.order = true;
    s.dialogName = QStringLiteral("TF_WlzwGhs_GhsGh");
    s.dialogTitle = QStringLiteral("供货商供货情况高级查询");
    s.summaryDataset = u"Q_GHsGh";
    s.flowDataset = u"Q_GList6";
    // Lines and months name the same dataset because the page looks up four names whatever it
    // shows. Neither the chart nor the product lines are switched on here, so the two uses do not
    // meet.
    s.linesDataset = u"Q_GList5";
    s.monthsDataset = u"Q_GList5";
    s.summaryColumns = {c("g_sn", u"商品编号"),   c("g_name", u"商品名称"),     c("dw_name", u"单位"),
                        c("sl", u"数量", true),   c("je", u"金额", true),       c("taxje", u"税额", true),
                        c("zje", u"总金额", true), c("g_kc", u"库存数量", true), c("gg_name", u"规格型号"),
                        c("color_name", u"注册证号"), c("g_bz", u"备注")};
    s.summarySums = {QStringLiteral("sl"), QStringLiteral("zje"), QStringLiteral("g_kc"), QStringLiteral("taxje"),
                     QStringLiteral("je")};
    s.flowColumns = QList<ui::GridColumn>{c("gl_djh", u"单据号"),     c("gl_kdrq", u"开单日期"),   c("g_sn", u"商品编号"),
                                          c("g_name", u"商品名称"),   c("gl_dj", u"单价", true),   c("gl_sl", u"数量", true),
                                          c("gl_je", u"金额", true),  c("gl_tax", u"税率", true),  c("gl_taxdj", u"含税单价", true),
                                          c("gl_taxje", u"税额", true), c("gl_zje", u"总金额", true), c("dw_name", u"单位"),
                                          c("gg_name", u"规格型号"),  c("color_name", u"注册证号"), c("ck_name", u"仓库")}
                    + batchColumns()
                    + QList<ui::GridColumn>{c("gl_checker", u"审核人"), c("gl_chkrq", u"审核日期"), c("u_name", u"经办人"),
                                            c("ghs_name", u"供货商名称"), c("gl_note", u"备注")};
    s.flowSums = {QStringLiteral("gl_sl"), QStringLiteral("gl_zje"), QStringLiteral("gl_je"), QStringLiteral("gl_taxje")};
    s.summary = supplySummaryQuery;
    s.flow = supplyFlowQuery;
    s.summaryPrint = {QStringLiteral("商品采购汇总表"),
                      {lc("序号", "", 10), lc("商品编号", "g_sn", 24), lc("商品名称", "g_name", 44), lc("单位", "dw_name", 12),
                       lc("数量", "sl", 20, true), lc("总金额", "zje", 24, true), lc("库存数量", "g_kc", 20, true),
                       lc("规格型号", "gg_name", 30), lc("注册证号", "color_name", 40)},
                      {QStringLiteral("sl"), QStringLiteral("zje")},
                      {}};
    // This list has no sums, hence no closing row. The shape also sets no title suffix, so print()
    // asks for a flow layout without the period in its header; the title stands here as fixed
    // text.
    s.flowPrint = {QStringLiteral("商品采购流水表"),
                   {lc("开单日期", "gl_kdrq", 22), lc("采购单号", "gl_djh", 28), lc("商品名称", "g_name", 44),
                    lc("单价", "gl_dj", 18, true), lc("数量", "gl_sl", 18, true), lc("总金额", "gl_zje", 22, true),
                    lc("单位", "dw_name", 12), lc("规格型号", "gg_name", 28), lc("注册证号", "color_name", 40),
                    lc("备注", "gl_note", 40)},
                   {},
                   {}};
    s.taxScope = QStringLiteral("cj");
    // The unit price and total of a purchase fall under the cost price right here, not under the
    // sale price right as in the other two shapes.
    s.columnRules = {
        {ColumnNeed::CostPrice, QStringList{QStringLiteral("zje")}, QStringList{QStringLiteral("gl_dj"), QStringLiteral("gl_zje")}, {}},
        {ColumnNeed::Tax, QStringList{QStringLiteral("je"), QStringLiteral("taxje")}, QStringList{QStringLiteral("gl_tax"), QStringLiteral("gl_taxdj"), QStringLiteral("gl_je"), QStringLiteral("gl_taxje")}, {}},
    };
    return s;
}

// Describes the sales of one supplier's goods. partyRequired makes search() stop with a notice
// while no supplier is entered, instead of running over all of them.
FiguresShape makeSupplierSales()
{
    FiguresShape s;
    s.tab = QStringLiteral("供货商商品销售情况");
    s.customer = false;
    s.partyRequired = true;
    s.dialogName = QStringLiteral("TF_WlzwGhs_GhsGh");
    s.dialogTitle = QStringLiteral("供货商供货情况高级查询");
    s.summaryDataset = u"Q_GhsXs";
    s.flowDataset = u"Q_Glist7";
    s.linesDataset = u"Q_GList5";
    s.monthsDataset = u"Q_GList5";
    // The summary fields here are spelled without underscores (gname, dwname, gkc), unlike those
    // of the other shapes. Sums, print columns and rules must use the same spelling, because they
    // are matched by name.
    s.summaryColumns = {c("g_sn", u"商品编号"),      c("gname", u"商品名称"),     c("dwname", u"单位"),
                        c("xssl", u"销售数量", true), c("je", u"金额", true),      c("taxje", u"税额", true),
                        c("xsje", u"销售总金额", true), c("xslr", u"毛利", true),   c("lrl", u"毛利率", true),
                        c("gkc", u"库存数量", true),  c("ggname", u"产品规格"),    c("gsccs", u"生产厂商"),
                        c("gbz", u"备注")};
    s.summarySums = {QStringLiteral("xssl"), QStringLiteral("xsje"), QStringLiteral("xslr"), QStringLiteral("gkc"),
                     QStringLiteral("taxje"), QStringLiteral("je")};
    s.flowColumns = QList<ui::GridColumn>{c("gl_djh", u"单据号"),     c("gl_kdrq", u"销售日期"),  c("g_sn", u"商品编号"),
                                          c("g_name", u"商品名称"),   c("gl_dj", u"单价", true),  c("gl_sl", u"数量", true),
                                          c("gl_je", u"金额", true),  c("gl_tax", u"税率", true), c("gl_taxdj", u"含税单价", true),
                                          c("gl_taxje", u"税额", true), c("gl_zje", u"总金额", true), c("gl_lr", u"毛利", true),
                                          c("lrl", u"毛利率(%)", true), c("dw_name", u"单位"),   c("gg_name", u"规格型号"),
                                          c("color_name", u"注册证号"), c("ck_name", u"仓库")}
                    + batchColumns()
                    + QList<ui::GridColumn>{c("gl_checker", u"审核人"), c("gl_chkrq", u"审核日期"), c("u_name", u"经办人"),
                                            c("ghs_name", u"客户名称")};
    s.flowSums = {QStringLiteral("gl_sl"), QStringLiteral("gl_zje"), QStringLiteral("gl_lr"), QStringLiteral("gl_taxje"),
                  QStringLiteral("gl_je")};
    s.summary = supplierSalesSummaryQuery;
    s.flow = supplierSalesFlowQuery;
    s.summaryPrint = {{},
                      {lc("商品编号", "g_sn", 24), lc("商品名称", "gname", 44), lc("单位", "dwname", 12),
                       lc("销售数量", "xssl", 20, true), lc("销售总金额", "xsje", 24, true), lc("库存数量", "gkc", 20, true),
                       lc("商品规格", "ggname", 30), lc("生产厂商", "gsccs", 40)},
                      {QStringLiteral("xssl"), QStringLiteral("xsje")},
                      {}};
    s.flowPrint = {{},
                   {lc("开单日期", "gl_kdrq", 22), lc("销售单号", "gl_djh", 28), lc("商品名称", "g_name", 44),
                    lc("规格型号", "gg_name", 28), lc("注册证号", "color_name", 36), lc("单价", "gl_dj", 18, true),
                    lc("单位", "dw_name", 12), lc("数量", "gl_sl", 18, true), lc("总金额", "gl_zje", 22, true)},
                   {QStringLiteral("gl_sl"), QStringLiteral("gl_zje")},
                   {}};
    // The print titles above are empty, so the layout prints the [title] variable, which print()
    // forms from the supplier text and this suffix: supplier "A" gives "A商品销售情况" for the summary.
    s.printTitleSuffixSummary = QStringLiteral("商品销售情况");
    s.printTitleSuffixFlow = QStringLiteral("商品销售流水表");
    s.taxScope = QStringLiteral("cj");
    // lrl appears in both the summary and the flow, and each grid needs its own entry. Margin and
    // margin rate need both price rights, since either one shown beside the sale price would let
    // the cost be worked out.
    s.columnRules = {
        {ColumnNeed::BothPrices, QStringList{QStringLiteral("xslr"), QStringLiteral("lrl")}, QStringList{QStringLiteral("gl_lr"), QStringLiteral("lrl")}, {}},
        {ColumnNeed::SalePrice, QStringList{QStringLiteral("je"), QStringLiteral("taxje"), QStringLiteral("xsje")}, QStringList{QStringLiteral("gl_dj"), QStringLiteral("gl_je"), QStringLiteral("gl_taxdj"), QStringLiteral("gl_taxje"), QStringLiteral("gl_zje")}, {}},
        {ColumnNeed::Tax, QStringList{QStringLiteral("je"), QStringLiteral("taxje")}, QStringList{QStringLiteral("gl_tax"), QStringLiteral("gl_taxdj"), QStringLiteral("gl_je"), QStringLiteral("gl_taxje")}, {}},
    };
    return s;
}

// The kept layout of a view: the title (or the variable), the period, the columns, the sums.
report::Template keptLayout(const PagePrint& p, const QString& dataset, bool period)
{
    report::ListLayout list;
    // The layout needs a name even when the title comes from a variable, so "list" stands in for
    // it.
    list.name = p.title.isEmpty() ? QStringLiteral("list") : p.title;
    list.title = p.title.isEmpty() ? QStringLiteral("[title]") : p.title;
    list.header = {{period ? QStringLiteral("查询日期：[date1]至[date2]") : QString(), QStringLiteral("打印日期：[DATE] [TIME]")}};
    list.dataset = dataset;
    list.columns = p.columns;
    // The closing row puts "合计" under column 0, so the loop starts at 1 and a sum asked for the
    // first column would not be printed. In the customer summary, sl is column 4 and zje column 5;
    // those two get a sum expression with the number format, and the other cells stay blank.
    if (!p.sums.isEmpty()) {
        list.closing.push_back({0, 1, QStringLiteral("合计")});
        for (int i = 1; i < int(p.columns.size()); ++i) {
            const bool summed = p.sums.contains(p.columns[i].field);
            list.closing.push_back({i, 1, summed ? report::sumExpression(dataset, p.columns[i].field) : QString(),
                                    summed ? kNumber : QString()});
        }
    }
    return report::listTemplate(list);
}

QPushButton* pageButton(ui::ListPage* p, const char* name, const QString& caption)
{
    QPushButton* b = p->addButton(QLatin1String(name), caption);
    // In a dialog Qt makes push buttons auto-default, so Enter in the party field could press one
    // of them. Enter is meant to start the search.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

// Answers for one need at a time; showColumnsByRules combines them. Tax is the one need that
// depends on the scope: the switch is passed on as "1" or "0" along with the scope, and the price
// right is judged there. A need outside the listed cases counts as met.
bool columnNeedMet(const common::RunState& state, ColumnNeed need, const QString& taxScope)
{
    switch (need) {
    case ColumnNeed::CostPrice: return state.canSeeCostPrice;
    case ColumnNeed::SalePrice: return state.canSeeSalePrice;
    case ColumnNeed::BothPrices: return state.canSeeCostPrice && state.canSeeSalePrice;
    case ColumnNeed::RetailPrice: return state.retailPriceEnabled;
    case ColumnNeed::Tax:
        return common::isOnWithPriceRight(state, state.taxEnabled ? QStringLiteral("1") : QStringLiteral("0"), taxScope);
    }
    return true;
}

// Collects first and applies afterwards, so one unmet rule hides a field whatever the order of the
// rules. With the sale price right but without tax, gl_taxje passes one rule and fails the other,
// lands in hidden and is hidden. Setting visibility inside the first loop would let the last rule
// win and could show it again. Columns under no rule are left alone.
void showColumnsByRules(ui::DataGrid& grid, const common::RunState& state, const QString& taxScope,
                        const std::vector<std::pair<ColumnNeed, QStringList>>& rules)
{
    QStringList hidden, governed;
    for (const auto& [need, fields] : rules) {
        governed << fields;
        if (!columnNeedMet(state, need, taxScope))
            hidden << fields;
    }
    for (const QString& f : governed)
        grid.setColumnVisible(f, !hidden.contains(f));
}

// Built on the first call and kept until the program ends, so the returned reference can be held
// by a page for as long as it lives.
const FiguresShape& consumptionShape()
{
    static const FiguresShape s = makeConsumption();
    return s;
}

const FiguresShape& supplyShape()
{
    static const FiguresShape s = makeSupply();
    return s;
}

const FiguresShape& supplierSalesShape()
{
    static const FiguresShape s = makeSupplierSales();
    return s;
}

// Repeats the period and party as plain labels and asks only for a product text. It runs no query
// itself: advancedQuery reads productEdit after the dialog is accepted.
ProductQueryDialog::ProductQueryDialog(const QString& objectName, const QString& title, const QString& period,
                                       const QString& party, QWidget* parent)
    : QDialog(parent),
      productEdit(new QLineEdit(this)),
      btnOK(new QPushButton(QStringLiteral("确定(F5)"), this)),
      btnCancel(new QPushButton(QStringLiteral("取消(Esc)"), this))
{
    setObjectName(objectName);
    setWindowTitle(title);
    ui::refuseSpecialCharacters(productEdit);
    auto* form = new QFormLayout;
    form->addRow(new QLabel(QStringLiteral("以下是您所选择的查询条件："), this));
    form->addRow(QStringLiteral("查询时间："), new QLabel(period, this));
    form->addRow(QStringLiteral("客户名称："), new QLabel(party, this));
    form->addRow(new QLabel(QStringLiteral("请在下面输入您要查询的商品信息："), this));
    form->addRow(QStringLiteral("商品信息："), productEdit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ui::dialogButtonRow({btnOK, btnCancel}));
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // F5 accepts from any field of the dialog, as the caption of the button promises.
    new QShortcut(QKeySequence(Qt::Key_F5), this, this, &QDialog::accept);
    productEdit->setFocus();
}

// Builds all views at once and lets showView decide which is visible. The datasets belong to the
// data module and are fetched by the names in the shape, so two pages that name the same dataset
// share its rows. The connections are made before the closing showView, which is told not to
// search.
DealingsFiguresPage::DealingsFiguresPage(db::TF_DataModule& dm, common::RunState& state, const FiguresShape& shape,
                                         QWidget* parent)
    : QWidget(parent),
      page(new ui::ListPage(this)),
      flowGrid(new ui::DataGrid(this)),
      linesGrid(new ui::DataGrid(this)),
      linesLabel(new QLabel(this)),
      chart(new statistics::StatChart(this)),
      partyEdit(new QLineEdit(this)),
      pickButton(new QPushButton(QStringLiteral("..."), this)),
      rbFlow(new QRadioButton(QStringLiteral("流水表"), this)),
      rbSummary(new QRadioButton(QStringLiteral("汇总表"), this)),
      rbChart(new QRadioButton(QStringLiteral("月消费统计图"), this)),
      rbLine(new QRadioButton(QStringLiteral("以曲线图显示"), this)),
      rbBars(new QRadioButton(QStringLiteral("以柱形图显示"), this)),
      comShow(new QComboBox(this)),
      comOrder(new QComboBox(this)),
      btnPrint(nullptr),
      dm_(dm),
      state_(state),
      shape_(shape),
      summary_(dm.query(shape.summaryDataset)),
      flow_(dm.query(shape.flowDataset)),
      lines_(dm.query(shape.linesDataset)),
      months_(dm.query(shape.monthsDataset))
{
    // Both hooks are public and can be replaced, so a caller can run the dialog or take the print
    // output in another way.
    runDialog = [](QDialog& d) { return d.exec(); };
    printOutput = [](QWidget* p) { return std::make_unique<report::PreviewOutput>(p); };
    connect(pageButton(page, "btnAdvancedPage", QStringLiteral("高级查询")), &QPushButton::clicked, this,
            &DealingsFiguresPage::advancedQuery);
    connect(pageButton(page, "btnExportPage", QStringLiteral("导出")), &QPushButton::clicked, this,
            &DealingsFiguresPage::exportGrid);
    btnPrint = pageButton(page, "btnPrintPage", QStringLiteral("打印"));
    connect(btnPrint, &QPushButton::clicked, this, &DealingsFiguresPage::print);
    connect(pageButton(page, "btnExitPage", QStringLiteral("退出")), &QPushButton::clicked, this, &DealingsFiguresPage::quit);
    // Without an order the combo is only hidden, not left out, so searchOf can still refer to it.
    if (shape.order) {
        page->buttonRow()->addWidget(new QLabel(QStringLiteral("日期排列："), this));
        comOrder->addItems({QStringLiteral("顺序"), QStringLiteral("倒序")});
        page->buttonRow()->addWidget(comOrder);
    } else {
        comOrder->hide();
    }

    page->dateRange()->show();
    if (shape.longDateMenu)
        page->dateRange()->addLongRanges();
    connect(page->dateRange(), &ui::DateRangeBar::rangeChosen, this, &DealingsFiguresPage::search);
    QHBoxLayout* row = page->searchRow();
    pickButton->setAutoDefault(false);
    pickButton->setFixedWidth(28);
    partyEdit->setPlaceholderText(QStringLiteral("回车键开始查询"));
    ui::refuseSpecialCharacters(partyEdit);
    // The party field and its button go in front, and the list page's own search label and edit
    // are hidden. Its search button stays in use under a new caption.
    row->insertWidget(0, new QLabel(shape.customer ? QStringLiteral("客户名称：") : QStringLiteral("供货商名称："), this));
    row->insertWidget(1, partyEdit, 1);
    row->insertWidget(2, pickButton);
    page->searchLabel()->hide();
    page->searchEdit()->hide();
    page->searchButton()->setText(QStringLiteral("查询(F2)"));
    page->searchButton()->setAutoDefault(false);
    row->addWidget(rbFlow);
    row->addWidget(rbSummary);
    row->addWidget(rbChart);
    rbChart->setVisible(shape.chart);
    connect(page->searchButton(), &QPushButton::clicked, this, &DealingsFiguresPage::search);
    connect(partyEdit, &QLineEdit::returnPressed, this, &DealingsFiguresPage::search);
    // textEdited reports typing but not setText, so filling in the party from code, as enter()
    // does, does not ask for the picker again. The button sends an empty text.
    connect(partyEdit, &QLineEdit::textEdited, this, [this](const QString& t) { Q_EMIT pickParty(t.trimmed()); });
    connect(pickButton, &QPushButton::clicked, this, [this] { Q_EMIT pickParty({}); });
    // clicked is used rather than toggled because showView sets the checks itself; with toggled,
    // that would call showView again and search twice.
    connect(rbFlow, &QRadioButton::clicked, this, [this] { showView(View::Flow); });
    connect(rbSummary, &QRadioButton::clicked, this, [this] { showView(View::Summary); });
    connect(rbChart, &QRadioButton::clicked, this, [this] { showView(View::Chart); });

    page->grid()->setDataset(summary_, shape.summaryColumns);
    flowGrid->setDataset(flow_, shape.flowColumns);
    linesGrid->setDataset(lines_, QList<ui::GridColumn>{c("kh_name", u"客户名称"), c("gl_djh", u"单据号"),
                                                       c("gl_kdrq", u"开单日期"), c("gl_lsj", u"零售价", true),
                                                       c("gl_dj", u"单价", true), c("gl_sl", u"数量", true),
                                                       c("gl_je", u"金额", true), c("gl_tax", u"税率", true),
                                                       c("gl_taxdj", u"含税单价", true), c("gl_taxje", u"税额", true),
                                                       c("gl_zje", u"总金额", true), c("dw_name", u"单位"),
                                                       c("gg_name", u"商品规格"), c("color_name", u"注册证号")}
                                      + batchColumns()
                                      + QList<ui::GridColumn>{c("gl_checker", u"审核人"), c("gl_chkrq", u"审核日期")});
    auto* chartControls = new QWidget(this);
    auto* chartRow = new QHBoxLayout(chartControls);
    chartRow->setContentsMargins(0, 0, 0, 0);
    chartRow->addWidget(new QLabel(QStringLiteral("显示内容："), chartControls));
    // Adding the two buttons to this row makes chartControls their parent. Radio buttons exclude
    // each other per parent, so choosing line or bars does not uncheck flow, summary or chart.
    chartRow->addWidget(rbLine);
    chartRow->addWidget(rbBars);
    comShow->addItems({QStringLiteral("销售总金额"), QStringLiteral("销售总数量"), QStringLiteral("销售总毛利")});
    chartRow->addWidget(comShow);
    chartRow->addStretch(1);
    // Checked before the connection is made, so building the page draws nothing. Listening to
    // rbBars alone is enough, since choosing the line toggles it as well.
    rbBars->setChecked(true);
    connect(rbBars, &QRadioButton::toggled, this, [this] { drawChart(); });
    connect(comShow, &QComboBox::currentIndexChanged, this, [this] { drawChart(); });
    // The flow grid, the lines and the chart are placed under the summary grid in the same column.
    // Hidden ones take no space, so the visible view fills the page.
    if (auto* layout = qobject_cast<QVBoxLayout*>(page->layout())) {
        layout->addWidget(flowGrid, 1);
        layout->addWidget(linesLabel);
        layout->addWidget(linesGrid, 1);
        layout->addWidget(chartControls);
        layout->addWidget(chart, 1);
    }
    chartControls->setVisible(false);
    // Follows the check of rbChart, so showView needs no line of its own for these controls.
    // toggled also comes when the check is set from code, which clicked does not.
    connect(rbChart, &QRadioButton::toggled, chartControls, &QWidget::setVisible);
    // Moving to another product in the summary reloads the lines below it.
    connect(&summary_, &db::Dataset::currentChanged, this, [this](int) { loadLines(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    // Searched when the page is entered, not before.
    showView(View::Summary, false);
}

// Splits each rule into one list per grid, because the same need governs different fields in each.
// Governed columns are set both to visible and to hidden, so a further call after a change of
// rights or switches brings columns back as well.
void DealingsFiguresPage::applyColumnRights()
{
    std::vector<std::pair<ColumnNeed, QStringList>> summary, flow, lines;
    for (const ColumnRule& r : shape_.columnRules) {
        summary.emplace_back(r.need, r.summary);
        flow.emplace_back(r.need, r.flow);
        lines.emplace_back(r.need, r.lines);
    }
    showColumnsByRules(*page->grid(), state_, shape_.taxScope, summary);
    showColumnsByRules(*flowGrid, state_, shape_.taxScope, flow);
    showColumnsByRules(*linesGrid, state_, shape_.taxScope, lines);
}

// The radio buttons are the state of the view; no second variable has to be kept in step. With
// none checked the summary is assumed.
DealingsFiguresPage::View DealingsFiguresPage::view() const
{
    return rbFlow->isChecked() ? View::Flow : rbChart->isChecked() ? View::Chart : View::Summary;
}

// Starts the page afresh on today's date and on the summary, then searches. With keepParty a party
// already entered survives, but an empty field still gets the default. Name and code are replaced
// together, because print() looks up the contact data by pickedCode.
void DealingsFiguresPage::enter(const QString& defaultCode, const QString& defaultName, bool keepParty)
{
    page->dateRange()->openOn(dm_.clock().today());
    if (!keepParty || partyEdit->text().trimmed().isEmpty()) {
        partyEdit->setText(defaultName);
        pickedCode = defaultCode;
    }
    {
        const QSignalBlocker quiet(rbSummary);
        rbSummary->setChecked(true);
    }
    showView(View::Summary);
}

// Qt refuses to uncheck the current button of an exclusive group, so it is the one call with true
// that moves the check; the calls with false cannot leave the group without a choice. With run
// false the view changes but keeps the rows it has, which the constructor uses.
void DealingsFiguresPage::showView(View v, bool run)
{
    rbFlow->setChecked(v == View::Flow);
    rbSummary->setChecked(v == View::Summary);
    rbChart->setChecked(v == View::Chart);
    page->grid()->setVisible(v == View::Summary);
    linesLabel->setVisible(v == View::Summary && shape_.productLines);
    linesGrid->setVisible(v == View::Summary && shape_.productLines);
    flowGrid->setVisible(v == View::Flow);
    chart->setVisible(v == View::Chart);
    if (run)
        search();
}

// Collects the conditions afresh from the widgets on each call, so that the summary, the lines and
// the chart follow the same period and party.
PageSearch DealingsFiguresPage::searchOf() const
{
    PageSearch s;
    s.from = page->dateRange()->from();
    s.to = page->dateRange()->to();
    QString typed = partyEdit->text().trimmed();
    // On the customer page these two entries stand for no restriction by name and are cleared
    // before the lookup. On a supplier page the same words would be searched for as typed.
    if (shape_.customer && (typed == u"全部客户" || typed == u"当前客户"))
        typed.clear();
    s.partyText = typed;
    // The typed text is passed on in any case; s.party is filled only when there is text and a
    // partyOf function has been set to resolve it.
    if (!typed.isEmpty() && partyOf)
        s.party = partyOf(typed);
    // The product text stays in force for later searches, date changes and switches of view, until
    // advancedQuery stores another one, an empty text included.
    s.product = productFilter;
    s.descending = shape_.order && comOrder->currentIndex() == 1;
    return s;
}

// Queries only the view that is showing, which is why a switch of view searches again. A failure
// is shown and the method goes on, so the steps after the try must cope with a dataset that did
// not open.
void DealingsFiguresPage::search()
{
    const PageSearch s = searchOf();
    if (shape_.partyRequired && s.partyText.isEmpty()) {
        ui::notice(QString::fromUtf16(texts::kPickSupplier), this);
        return;
    }
    try {
        switch (view()) {
        case View::Summary: {
            const auto [sql, params] = shape_.summary(state_, s);
            dm_.openQuery(summary_, sql, params);
            footer(page->grid(), summary_, shape_.summarySums, shape_.summaryColumns.front().field);
            break;
        }
        case View::Flow: {
            const auto [sql, params] = shape_.flow(state_, s);
            dm_.openQuery(flow_, sql, params);
            footer(flowGrid, flow_, shape_.flowSums, shape_.flowColumns.front().field);
            break;
        }
        // The months query is not part of the shape. The chart button is visible only where the
        // shape has a chart, which is the customer page.
        case View::Chart: {
            const auto [sql, params] = consumptionMonthsQuery(state_, s);
            dm_.openQuery(months_, sql, params);
            break;
        }
        }
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    // Called directly, so the lines fit the new summary rows even if opening the query reports no
    // change of the current row.
    if (view() == View::Summary)
        loadLines();
    else if (view() == View::Chart)
        drawChart();
}

// Shows the documents behind the product in the current summary row. It is reached both from
// search() and from the row change, and returns at once for shapes without product lines, whose
// lines grid stays hidden.
void DealingsFiguresPage::loadLines()
{
    if (!shape_.productLines)
        return;
    // Without a current row the old lines and their caption are removed, as they would belong to a
    // product no longer listed.
    if (!summary_.active() || summary_.isEmpty() || summary_.recNo() < 0) {
        lines_.close();
        linesLabel->clear();
        return;
    }
    const int r = summary_.recNo();
    linesLabel->setText(QStringLiteral("单据详细信息：") + summary_.text(r, summary_.fieldIndex(u"g_name")));
    try {
        // The conditions of the summary are used again and narrowed by the product number. The
        // caption shows the name, but the number is what selects the lines.
        const auto [sql, params] = consumptionLinesQuery(state_, searchOf(), summary_.text(r, summary_.fieldIndex(u"g_sn")));
        dm_.openQuery(lines_, sql, params);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    footer(linesGrid, lines_, {QStringLiteral("gl_sl"), QStringLiteral("gl_zje"), QStringLiteral("gl_taxje"), QStringLiteral("gl_je")},
           u"kh_name");
}

void DealingsFiguresPage::drawChart()
{
    // The style and content controls call this directly, so it checks that the chart is showing
    // and that the months have been loaded. It only redraws loaded rows and does not query.
    if (view() != View::Chart || !months_.active())
        return;
    // The order matches the entries of comShow: amount, quantity, margin. Entry 1, the quantity,
    // therefore draws xssl. With no selection the index is -1 and is raised to 0, the amount. An
    // entry added to the combo needs its field at the same place here.
    static const char* const kValues[] = {"xsje", "xssl", "xslr"};
    const int show = std::max(0, comShow->currentIndex());
    const QString value = QLatin1String(kValues[show]);
    const QString title = QStringLiteral("月销费统计图");
    if (rbBars->isChecked())
        chart->drawBars(months_, QStringLiteral("yf"), value, title, comShow->currentText());
    else
        chart->drawLine(months_, QStringLiteral("yf"), value, title);
}

// Needs a party text before it opens the dialog, and on the customer page the text for all
// customers counts as one. The period shown in the dialog is the one the search will use, since
// the date bar is read again afterwards.
void DealingsFiguresPage::advancedQuery()
{
    const QString typed = partyEdit->text().trimmed();
    if (typed.isEmpty()) {
        ui::notice(QString::fromUtf16(shape_.customer ? texts::kPickCustomer : texts::kPickSupplier), this);
        return;
    }
    ProductQueryDialog dialog(shape_.dialogName, shape_.dialogTitle,
                              db::dateText(page->dateRange()->from()) + QStringLiteral(" 至 ")
                                  + db::dateText(page->dateRange()->to()),
                              typed, this);
    // Cancelling leaves the earlier product text in place and does not search.
    if (runDialog(dialog) != QDialog::Accepted)
        return;
    productFilter = dialog.productEdit->text().trimmed();
    search();
}

void DealingsFiguresPage::exportGrid()
{
    // The chart has no rows to export, and an empty grid is passed over without a message.
    if (view() == View::Chart)
        return;
    const bool summed = view() == View::Summary;
    if ((summed ? summary_ : flow_).isEmpty())
        return;
    ui::exportGrid(summed ? *page->grid() : *flowGrid, this);
}

// Prints the rows already loaded for the summary or the flow and does not query again, so it
// covers what the last search found. Depending on the shape it uses a template file or a kept list
// layout; both receive date1 and date2.
void DealingsFiguresPage::print()
{
    if (view() == View::Chart)
        return;
    const bool summed = view() == View::Summary;
    db::Dataset& rows = summed ? summary_ : flow_;
    if (rows.isEmpty())
        return;
    const PagePrint& p = summed ? shape_.summaryPrint : shape_.flowPrint;
    const QString typed = partyEdit->text().trimmed();
    std::vector<std::pair<QString, QString>> vars{{QStringLiteral("date1"), db::dateText(page->dateRange()->from())},
                                                  {QStringLiteral("date2"), db::dateText(page->dateRange()->to())}};
    const auto output = printOutput(this);
    common::PrintResult r;
    if (!p.templateFile.isEmpty()) {
        // The customer's flow: the shipped statement with the customer's contact data.
        const QString dataset = QStringLiteral("khdzmxb");
        // Three empty texts are the fallback when no customer has this code, so the template still
        // gets each of its variables.
        QStringList contact{QString(), QString(), QString()};
        db::Statement q(dm_.ADOConn, QStringLiteral("select kh_lxr, kh_tele, kh_address from jxc_khxx where kh_sn=?"));
        q.bind({pickedCode});
        if (q.step())
            contact = {q.value(0).toText(), q.value(1).toText(), q.value(2).toText()};
        vars.emplace_back(QStringLiteral("khName"), typed);
        vars.emplace_back(QStringLiteral("khLxr"), contact.value(0));
        vars.emplace_back(QStringLiteral("khTele"), contact.value(1));
        vars.emplace_back(QStringLiteral("khAddress"), contact.value(2));
        // The statement is titled with the month of the end date: a period up to 2024-03-31 gives
        // "2024-03", even if it began earlier.
        vars.emplace_back(QStringLiteral("title"), page->dateRange()->to().toString(u"yyyy-MM"));
        r = common::printTemplateFile(dm_, p.templateFile, dataset, rows, vars, *output);
    } else {
        // The same name goes into the layout and to printList, because the sum expressions in the
        // layout refer to the dataset by it.
        const QString dataset = summed ? QString::fromUtf16(shape_.summaryDataset) : QString::fromUtf16(shape_.flowDataset);
        const QString suffix = summed ? shape_.printTitleSuffixSummary : shape_.printTitleSuffixFlow;
        if (!suffix.isEmpty())
            vars.emplace_back(QStringLiteral("title"), typed + suffix);
        // The period is printed on summaries, and on a flow only if the shape has a title suffix.
        // The supplier sales flow therefore shows its dates, while the purchase flow has just the
        // print date.
        r = common::printList(dm_, keptLayout(p, dataset, summed || !suffix.isEmpty()), dataset, rows, vars, *output);
    }
    if (!r.ok())
        ui::notice(r.message, this);
}

// The order of the three build calls fixes the tab numbers 0, 1 and 2 that enterTab, exportGrid
// and print rely on. The tab signal is connected after them, because a QTabWidget reports a change
// when its first tab is added, which would start a query during construction.
CustomerAnalysisPage::CustomerAnalysisPage(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : QWidget(parent),
      tabs(new QTabWidget(this)),
      days(new QSpinBox(this)),
      churnGrid(new ui::DataGrid(this)),
      historyLabel(new QLabel(this)),
      historyGrid(new ui::DataGrid(this)),
      dm_(dm),
      state_(state),
      types_(dm.query(u"Q_Khlxtj")),
      regions_(dm.query(u"Q_KhZone")),
      customers_(dm.query(u"Q_Khlxtj2")),
      churned_(dm.query(u"Q_Khlsfx")),
      history_(dm.query(u"Q_Khlsfx1"))
{
    printOutput = [](QWidget* p) { return std::make_unique<report::PreviewOutput>(p); };
    buildGroup(CustomerGroup::Type);
    buildGroup(CustomerGroup::Region);
    buildChurn();
    connect(tabs, &QTabWidget::currentChanged, this, &CustomerAnalysisPage::enterTab);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabs);
}

// Builds the type tab and the region tab from the same code; the differences are the captions, the
// dataset and the choices. The widgets are kept in the Group that groupOf returns, so analyse and
// loadCustomers find them again by the same value.
void CustomerAnalysisPage::buildGroup(CustomerGroup g)
{
    const bool isType = g == CustomerGroup::Type;
    Group& x = groupOf(g);
    x.page = new ui::ListPage(this);
    x.choice = new QComboBox(this);
    x.rbTable = new QRadioButton(QStringLiteral("表格显示"), this);
    x.rbChart = new QRadioButton(QStringLiteral("图形显示"), this);
    x.comShow = new QComboBox(this);
    x.customersLabel = new QLabel(this);
    x.customersGrid = new ui::DataGrid(this);
    x.chart = new statistics::StatChart(this);
    ui::ListPage* p = x.page;
    connect(pageButton(p, "btnExportAnalysis", QStringLiteral("导出")), &QPushButton::clicked, this, &CustomerAnalysisPage::exportGrid);
    connect(pageButton(p, "btnPrintAnalysis", QStringLiteral("打印")), &QPushButton::clicked, this, &CustomerAnalysisPage::print);
    connect(pageButton(p, "btnExitAnalysis", QStringLiteral("退出")), &QPushButton::clicked, this, &CustomerAnalysisPage::quit);
    p->dateRange()->show();
    p->searchLabel()->setText(isType ? QStringLiteral("客户类型：") : QStringLiteral("所属地区："));
    p->searchEdit()->hide();
    // Placed at the position of the hidden edit, so the choice stands directly after its label.
    p->searchRow()->insertWidget(p->searchRow()->indexOf(p->searchEdit()), x.choice);
    p->searchButton()->setText(QStringLiteral("统计"));
    p->searchButton()->setAutoDefault(false);
    p->searchRow()->addWidget(x.rbTable);
    p->searchRow()->addWidget(x.rbChart);
    x.comShow->addItems({QStringLiteral("按销售金额显示"), QStringLiteral("按销售数量显示"), QStringLiteral("按销售毛利显示")});
    p->searchRow()->addWidget(new QLabel(QStringLiteral("显示内容："), this));
    p->searchRow()->addWidget(x.comShow);
    // One handler serves the button, the dates, the display mode and the figure to show, and each
    // of them queries again. The group is captured by value because the connections outlive this
    // call.
    const auto run = [this, g] { analyse(g); };
    connect(p->searchButton(), &QPushButton::clicked, this, run);
    connect(p->dateRange(), &ui::DateRangeBar::rangeChosen, this, run);
    connect(x.rbTable, &QRadioButton::clicked, this, run);
    connect(x.rbChart, &QRadioButton::clicked, this, run);
    connect(x.comShow, &QComboBox::currentIndexChanged, this, run);
    p->grid()->setDataset(groups(g), {col("fl", isType ? u"客户类型" : u"客户所属地区"), c("xssl", u"消费数量", true),
                                      c("je", u"金额", true), c("taxje", u"税额", true), c("xsje", u"消费总金额", true),
                                      c("xslr", u"毛利", true)});
    // Both tabs show the same customers_ dataset. Entering a tab runs analyse, which in table mode
    // loads it anew, so the rows of the other tab do not remain.
    x.customersGrid->setDataset(customers_, {c("kh_name", u"客户名称"), c("xssl", u"消费数量", true), c("je", u"金额", true),
                                             c("taxje", u"税额", true), c("xsje", u"消费总金额", true),
                                             c("xslr", u"毛利", true)});
    // A move to another type or region reloads the customers below it.
    connect(&groups(g), &db::Dataset::currentChanged, this, [this, g](int) { loadCustomers(g); });
    if (auto* layout = qobject_cast<QVBoxLayout*>(p->layout())) {
        layout->addWidget(x.customersLabel);
        layout->addWidget(x.customersGrid, 1);
        layout->addWidget(x.chart, 1);
    }
    x.rbTable->setChecked(true);
    x.chart->hide();
    tabs->addTab(p, isType ? QStringLiteral("按客户类型统计") : QStringLiteral("按所属地区统计"));
}

// Builds the third tab, which asks for a number of days instead of a period. Its list of customers
// leads to a second grid with the purchases of the current one.
void CustomerAnalysisPage::buildChurn()
{
    auto* page = new ui::ListPage(this);
    connect(pageButton(page, "btnExportAnalysis", QStringLiteral("导出")), &QPushButton::clicked, this,
            &CustomerAnalysisPage::exportGrid);
    connect(pageButton(page, "btnPrintAnalysis", QStringLiteral("打印")), &QPushButton::clicked, this, &CustomerAnalysisPage::print);
    connect(pageButton(page, "btnExitAnalysis", QStringLiteral("退出")), &QPushButton::clicked, this, &CustomerAnalysisPage::quit);
    page->searchLabel()->setText(QStringLiteral("查询最近："));
    page->searchEdit()->hide();
    days->setRange(0, 9999);
    // Both inserts go to the position of the hidden edit, which moves right each time. If the edit
    // is at 1, the number takes 1, the edit moves to 2 and the label takes 2, so the row reads as
    // a sentence.
    page->searchRow()->insertWidget(page->searchRow()->indexOf(page->searchEdit()), days);
    page->searchRow()->insertWidget(page->searchRow()->indexOf(page->searchEdit()),
                                    new QLabel(QStringLiteral("天 没有业务往来的客户"), this));
    page->searchButton()->setText(QStringLiteral("统计"));
    page->searchButton()->setAutoDefault(false);
    connect(page->searchButton(), &QPushButton::clicked, this, &CustomerAnalysisPage::findChurned);
    // kh_sn is listed with the visible fields because loadHistory needs the code of the current
    // customer; names alone would not tell two customers of the same name apart.
    page->grid()->setDataset(churned_, {c("kh_name", u"客户名称"), c("kh_lxr", u"联系人"), c("kh_tele", u"联系电话"),
                                        c("kh_address", u"客户地址"), c("kt_name", u"客户类型"), c("z_name", u"所属地区"),
                                        c("xssl", u"历史消费总数量", true), c("xsje", u"历史消费总金额", true),
                                        c("xslr", u"历史销售毛利总金额", true), col("kh_sn", u"kh_sn", false, true)});
    churnGrid = page->grid();
    historyGrid->setDataset(history_, {c("gl_djh", u"单据号"), c("gl_kdrq", u"开单日期"), c("g_sn", u"商品编号"),
                                       c("g_name", u"商品名称"), c("dw_name", u"单位"), c("gg_name", u"规格型号"),
                                       c("color_name", u"注册证号"), c("gl_dj", u"单价", true), c("gl_sl", u"数量", true),
                                       c("gl_je", u"金额", true), c("gl_tax", u"税金", true), c("gl_taxdj", u"含税单价", true),
                                       c("gl_taxje", u"税额", true), c("gl_zje", u"总金额", true)});
    connect(&churned_, &db::Dataset::currentChanged, this, [this](int) { loadHistory(); });
    if (auto* layout = qobject_cast<QVBoxLayout*>(page->layout())) {
        layout->addWidget(historyLabel);
        layout->addWidget(historyGrid, 1);
    }
    tabs->addTab(page, QStringLiteral("客户流失分析"));
}

// Uses the sales scope "xs" on all tabs. The type and region grids share one rule list, where je
// and taxje stand under both the sale price and tax and need both. The churn grid has no tax
// columns and so no tax rule.
void CustomerAnalysisPage::applyColumnRights()
{
    const QString scope = QStringLiteral("xs");
    const std::vector<std::pair<ColumnNeed, QStringList>> sums = {
        {ColumnNeed::SalePrice, QStringList{QStringLiteral("je"), QStringLiteral("taxje"), QStringLiteral("xsje")}}, {ColumnNeed::BothPrices, QStringList{QStringLiteral("xslr")}}, {ColumnNeed::Tax, QStringList{QStringLiteral("je"), QStringLiteral("taxje")}}};
    for (Group* x : {&type, &region}) {
        showColumnsByRules(*x->page->grid(), state_, scope, sums);
        showColumnsByRules(*x->customersGrid, state_, scope, sums);
    }
    showColumnsByRules(*churnGrid, state_, scope, {{ColumnNeed::SalePrice, QStringList{QStringLiteral("xsje")}}, {ColumnNeed::BothPrices, QStringList{QStringLiteral("xslr")}}});
    showColumnsByRules(*historyGrid, state_, scope,
                       {{ColumnNeed::SalePrice, QStringList{QStringLiteral("gl_dj"), QStringLiteral("gl_je"), QStringLiteral("gl_taxdj"), QStringLiteral("gl_taxje"), QStringLiteral("gl_zje")}}, {ColumnNeed::Tax, QStringList{QStringLiteral("gl_tax"), QStringLiteral("gl_taxdj"), QStringLiteral("gl_je"), QStringLiteral("gl_taxje")}}});
}

void CustomerAnalysisPage::enter()
{
    // The signal is blocked so that a return from another tab does not run enterTab twice. The
    // direct call is still needed: if tab 0 is already current, Qt reports no change.
    const QSignalBlocker quiet(tabs);
    tabs->setCurrentIndex(0);
    enterTab(0);
}

// Puts a tab back to its starting values each time it is entered, then queries. For the churn tab
// that means 60 days, whatever was entered before.
void CustomerAnalysisPage::enterTab(int index)
{
    if (index == 2) {
        days->setValue(60);
        findChurned();
        return;
    }
    const CustomerGroup g = index == 0 ? CustomerGroup::Type : CustomerGroup::Region;
    Group& x = groupOf(g);
    x.page->dateRange()->openOn(dm_.clock().today());
    {
        const QSignalBlocker quiet(x.choice);
        // The choices are read from the database on each entry, so types and regions added in the
        // meantime appear. The selection then goes to index 0, which analyse takes as no
        // restriction.
        if (g == CustomerGroup::Type)
            ui::fillCodeCombo(x.choice, dm_, QStringLiteral("jxc_khtype"), QStringLiteral("kt_name"), QStringLiteral("kt_sn"),
                              QStringLiteral("id"), QStringLiteral("所有类型"));
        else
            ui::fillCodeCombo(x.choice, dm_, QStringLiteral("jxc_zone"), QStringLiteral("z_name"), QStringLiteral("z_sn"),
                              QStringLiteral("id"), QStringLiteral("所有地区"));
        x.choice->setCurrentIndex(0);
    }
    x.rbTable->setChecked(true);
    analyse(g);
}

// Runs the grouped query and shows it as a table with customers below, or as bars. Both modes use
// the same rows, so the visibility is set first and the query does not depend on it.
void CustomerAnalysisPage::analyse(CustomerGroup g)
{
    Group& x = groupOf(g);
    const bool table = x.rbTable->isChecked();
    x.customersLabel->setVisible(table);
    x.customersGrid->setVisible(table);
    x.page->grid()->setVisible(table);
    x.chart->setVisible(!table);
    // Index 0 is the entry for all and -1 means nothing is selected; both give an empty text. From
    // 1 on, the shown name is the condition.
    const QString choice = x.choice->currentIndex() <= 0 ? QString() : x.choice->currentText();
    try {
        const auto [sql, params] =
            groupAnalysisQuery(state_, g, x.page->dateRange()->from(), x.page->dateRange()->to(), choice);
        dm_.openQuery(groups(g), sql, params);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    footer(x.page->grid(), groups(g),
           {QStringLiteral("xssl"), QStringLiteral("je"), QStringLiteral("taxje"), QStringLiteral("xsje"), QStringLiteral("xslr")},
           u"fl");
    if (table) {
        loadCustomers(g);
        return;
    }
    // The order follows the entries of comShow, as in drawChart: entry 2, the margin, draws xslr.
    // No selection falls back to the amount.
    static const char* const kValues[] = {"xsje", "xssl", "xslr"};
    x.chart->drawBars(groups(g), QStringLiteral("fl"), QLatin1String(kValues[std::max(0, x.comShow->currentIndex())]),
                      {}, x.comShow->currentText());
}

void CustomerAnalysisPage::loadCustomers(CustomerGroup g)
{
    Group& x = groupOf(g);
    db::Dataset& rows = groups(g);
    // In chart mode the customer grid is hidden, so a row change in the groups needs no query.
    if (!x.rbTable->isChecked())
        return;
    if (!rows.active() || rows.isEmpty() || rows.recNo() < 0) {
        customers_.close();
        x.customersLabel->clear();
        return;
    }
    // The group is identified by its displayed name, which goes into both the caption and the
    // query. A type "A" gives the caption "[A]类型客户的详细消费".
    const QString name = rows.text(rows.recNo(), rows.fieldIndex(u"fl"));
    x.customersLabel->setText(u'[' + name + (g == CustomerGroup::Type ? QStringLiteral("]类型客户的详细消费")
                                                                     : QStringLiteral("]地区客户的详细消费")));
    try {
        const auto [sql, params] =
            groupCustomersQuery(state_, g, x.page->dateRange()->from(), x.page->dateRange()->to(), name);
        dm_.openQuery(customers_, sql, params);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    footer(x.customersGrid, customers_,
           {QStringLiteral("xssl"), QStringLiteral("je"), QStringLiteral("taxje"), QStringLiteral("xsje"), QStringLiteral("xslr")},
           u"kh_name");
}

// Works in two steps whose order matters. The day count and today's date go only to
// findChurnedCustomers; the query after it gets just the operator name, so it can reflect them
// only through what the first step left. Both calls must use the same operator name. An error in
// the first step skips the query.
void CustomerAnalysisPage::findChurned()
{
    try {
        findChurnedCustomers(dm_, state_.curOperatorName, days->value(), dm_.clock().today());
        const auto [sql, params] = churnedCustomersQuery(state_, state_.curOperatorName);
        dm_.openQuery(churned_, sql, params);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    footer(churnGrid, churned_, {QStringLiteral("xssl"), QStringLiteral("xsje"), QStringLiteral("xslr")}, u"kh_name");
    loadHistory();
}

void CustomerAnalysisPage::loadHistory()
{
    // With no customer found or none current, the history and its caption are cleared so that they
    // do not show an earlier customer.
    if (!churned_.active() || churned_.isEmpty() || churned_.recNo() < 0) {
        history_.close();
        historyLabel->clear();
        return;
    }
    const int r = churned_.recNo();
    historyLabel->setText(QStringLiteral("客户：") + churned_.text(r, churned_.fieldIndex(u"kh_name"))
                          + QStringLiteral(" 历史消费清单"));
    try {
        // The history is selected by the customer's code alone; the day count of the search does
        // not limit it.
        const auto [sql, params] = customerHistoryQuery(state_, churned_.text(r, churned_.fieldIndex(u"kh_sn")));
        dm_.openQuery(history_, sql, params);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void CustomerAnalysisPage::exportGrid()
{
    const int t = tabs->currentIndex();
    // The tab number picks the dataset and its grid as a pair. On the first two tabs the group
    // rows are exported even while the chart is showing, since both modes load the same dataset.
    db::Dataset& rows = t == 0 ? types_ : t == 1 ? regions_ : churned_;
    ui::DataGrid* grid = t == 0 ? type.page->grid() : t == 1 ? region.page->grid() : churnGrid;
    if (!rows.isEmpty())
        ui::exportGrid(*grid, this);
}

// Prints the main list of the current tab from the rows already loaded; the detail grid below it
// is not part of the list. The dataset name must match the rows chosen here, as the layout refers
// to it.
void CustomerAnalysisPage::print()
{
    const int t = tabs->currentIndex();
    db::Dataset& rows = t == 0 ? types_ : t == 1 ? regions_ : churned_;
    if (rows.isEmpty())
        return;
    PagePrint p;
    std::vector<std::pair<QString, QString>> vars;
    QString dataset;
    if (t < 2) {
        dataset = t == 0 ? QStringLiteral("Q_Khlxtj") : QStringLiteral("Q_KhZone");
        // One layout serves both group tabs, so its title and first caption name type and region
        // together. The field is fl in either dataset.
        p = {QStringLiteral("按客户类型/地区统计"),
             {lc("客户类型/地区", "fl", 50), lc("消费数量", "xssl", 30, true), lc("消费金额", "xsje", 30, true),
              lc("消费毛利", "xslr", 30, true)},
             {QStringLiteral("xssl"), QStringLiteral("xsje"), QStringLiteral("xslr")},
             {}};
        ui::ListPage* page = t == 0 ? type.page : region.page;
        vars = {{QStringLiteral("date1"), db::dateText(page->dateRange()->from())},
                {QStringLiteral("date2"), db::dateText(page->dateRange()->to())}};
    } else {
        dataset = QStringLiteral("Q_Khlsfx");
        p = {QStringLiteral("客户流失分析"),
             {lc("序号", "", 10), lc("客户名称", "kh_name", 40), lc("联系人", "kh_lxr", 18), lc("联系电话", "kh_tele", 26),
              lc("客户类型", "kt_name", 22), lc("所属地区", "z_name", 22), lc("历史消费总数量", "xssl", 26, true),
              lc("历史消费总额", "xsje", 26, true), lc("历史毛利总金额", "xslr", 26, true)},
             {QStringLiteral("xssl"), QStringLiteral("xsje"), QStringLiteral("xslr")},
             {}};
        // This list has no period, so its header carries a note with the day count: 60 gives
        // "最近60天没有发生业务往来的客户信息清单".
        vars = {{QStringLiteral("note"), QStringLiteral("最近") + QString::number(days->value())
                                             + QStringLiteral("天没有发生业务往来的客户信息清单")}};
    }
    report::Template layout = keptLayout(p, dataset, t < 2);
    // The kept layout has no place for the note, so the churn list gets one of its own with [note]
    // where the other lists print the period.
    if (t == 2)
        layout = [&] {
            report::ListLayout list;
            list.name = p.title;
            list.title = p.title;
            list.header = {{QStringLiteral("[note]"), QStringLiteral("打印时间：[DATE] [TIME]")}};
            list.dataset = dataset;
            list.columns = p.columns;
            return report::listTemplate(list);
        }();
    const auto output = printOutput(this);
    const common::PrintResult r = common::printList(dm_, layout, dataset, rows, vars, *output);
    if (!r.ok())
        ui::notice(r.message, this);
}

}  // namespace finance
