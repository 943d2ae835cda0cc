/*
 * Configures two shared pages for goods issues: the query over issues and the list of sales still
 * waiting to be issued. Each page hands its base a specification of datasets, columns and button
 * names, and then answers the base's virtual calls with SQL queries or actions from the goods
 * issue code. The query page keeps no filter state of its own; it collects the controls into an
 * IssueSearch on each call. Cancelling reports a refusal as text, where an empty string means
 * success. Issuing a whole sale is passed on to the window through a callback.
 */
#include "sales/windows/issue_pages.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "sales/texts.h"
#include "ui/messages.h"

namespace sales {

using ui::LineGridColumn;

namespace {

// Builds an amount column that is shown under the sale price rule. `summed` decides whether it
// takes part in the totals, which suits amounts but not unit prices.
LineGridColumn money(const char* field, const char* caption, bool summed)
{
    return {QString::fromLatin1(field), QString::fromUtf8(caption), ui::ColumnFormat::Amount, ui::ColumnShow::SalePrice,
            std::nullopt, summed};
}

}  // namespace

// ---- "出库查询" ----------------------------------------------------------------------------------

namespace {

ui::QueryPageSpec issueQuerySpec()
{
    // This is the page's own copy of the shared issue columns. Only the caption of gg_name is
    // changed in it, so the entry and pending pages keep theirs.
    QList<LineGridColumn> documentLines = issueLineColumns();
    for (LineGridColumn& c : documentLines)
        if (c.field == u"gg_name")
            c.caption = QStringLiteral("产品规格");
    // Each view names a dataset and the columns read from it. Documents and summary are upper
    // lists with a lower list each, documentLines and goodsLines, while details stands alone.
    // Field names must match what the query for that view returns. Designated initializers must
    // also keep the order in which the members are declared, or the code does not compile.
    return {
        .documents = {u"Q_Rkd",
                      {ui::textColumn("gl_djh", "单据号"), ui::textColumn("ck_rq", "开单日期"),
                       ui::textColumn("ck_name", "出库仓库"), ui::qtyColumn("ck_zsl", "出库数量"),
                       ui::textColumn("kh_name", "客户名称"), ui::textColumn("ck_checker", "审核人"),
                       ui::textColumn("ck_chkrq", "审核时间"), ui::textColumn("u_name", "经办人"),
                       ui::textColumn("a_name", "操作员"), ui::textColumn("ck_note", "备注")}},
        .documentLines = {u"Q_Rksp2", documentLines},
        .summary = {u"Q_Rkhz",
                    {ui::textColumn("g_sn", "商品编号"), ui::textColumn("g_name", "商品名称"),
                     ui::textColumn("dw_name", "单位"), ui::textColumn("gg_name", "规格型号"),
                     ui::textColumn("color_name", "注册证号"), ui::qtyColumn("g_kc", "总库存数"),
                     ui::qtyColumn("cksl", "出库数量"), ui::qtyColumn("lssl", "销售数量"), ui::textColumn("g_bz", "备注")}},
        .goodsLines = {u"Q_Rkhz2",
                       {ui::textColumn("gl_djh", "单据号"), ui::textColumn("g_sn", "商品编号"),
                        ui::textColumn("g_name", "商品名称"), ui::textColumn("dw_name", "单位"),
                        ui::textColumn("gg_name", "规格名称"), ui::textColumn("color_name", "注册证号"),
                        ui::qtyColumn("ck_sl", "出库数量"), ui::qtyColumn("ls_sl", "销售数量"),
                        ui::textColumn("t_ph", "生产批号"), ui::textColumn("t_scrq", "生产日期"),
                        ui::textColumn("t_yxq", "有效期至"), ui::textColumn("t_mjph", "灭菌批号"),
                        ui::textColumn("gl_djh2", "销售单号"), ui::textColumn("t_jhrq", "交货日期")}},
        .details = {u"Q_Rklist",
                    {ui::textColumn("gl_djh", "单据号"), ui::textColumn("ck_rq", "开单日期"), ui::textColumn("g_sn", "商品编号"),
                     ui::textColumn("g_name", "商品名称"), ui::textColumn("dw_name", "单位"),
                     ui::textColumn("gg_name", "规格型号"), ui::textColumn("color_name", "注册证号"),
                     ui::qtyColumn("ck_sl", "出库数量"), ui::qtyColumn("ls_sl", "销售数量"),
                     ui::textColumn("gl_djh2", "销售单号"), ui::textColumn("t_ph", "生产批号"),
                     ui::textColumn("t_scrq", "生产日期"), ui::textColumn("t_yxq", "有效期至"),
                     ui::textColumn("t_mjph", "灭菌批号"), ui::textColumn("kh_name", "客户名称"),
                     ui::textColumn("h_name", "操作员"), ui::textColumn("ck_checker", "审核人"),
                     ui::textColumn("ck_chkrq", "审核日期"), ui::textColumn("t_jhrq", "交货日期"),
                     ui::textColumn("ck_note", "单据备注"), ui::textColumn("g_sccs", "产地"),
                     ui::textColumn("t_zlzk", "外观质量"), ui::textColumn("t_ysjl", "验收结论"),
                     ui::textColumn("t_ysr", "复核员"), ui::textColumn("t_ysrq", "验收日期"),
                     ui::textColumn("t_ccbg", "出厂检验报告"), ui::textColumn("t_bz", "备注")}},
        .dateLabel = QStringLiteral("查询时间："),
        .warehouseLabel = QStringLiteral("出货仓库："),
        .keyLabel = QStringLiteral("客户/单据号："),
        .goodsKey = true,
        .lowerCaption = true,
        .focusGridAfterSearch = true,
        .buttons = {{ui::QueryButton::View, "btn_Chakan3"},
                    {ui::QueryButton::Print, "btn_Prin3"},
                    {ui::QueryButton::Export, "btn_Export3"},
                    {ui::QueryButton::Cancel, "btn_UnChk"},
                    {ui::QueryButton::CancelAll, "btn_UnChkAll"},
                    {ui::QueryButton::Record, "btnYsjl"},
                    {ui::QueryButton::Exit, "btn_Exit3"}},
        .cancelModule = u"xsgl",
        .cancelRight = 13,
        .cancelOnlyInDocuments = QString::fromUtf16(kCancelAllInDocumentsOnly),
        .cancelAllQuestion = QString::fromUtf16(kCancelAllQuestion),
        .printTitles = {QStringLiteral("出库单据清单"), QStringLiteral("复核出库汇总表"), QStringLiteral("复核出库明细表")},
        .printKey = QStringLiteral("spck"),
        .recordTemplate = QStringLiteral("spckysjl.fr3"),
        .recordName = QStringLiteral("spckysjl"),
        .recordNamesCompany = true,
    };
}

}  // namespace

IssueQueryPage::IssueQueryPage(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : ui::QueryPage(dm, state, issueQuerySpec(), parent)
{
}

// Reads the controls at the moment of the call. The upper list and the goods lines both go through
// here, so a new filter added in this place reaches both queries.
IssueSearch IssueQueryPage::currentSearch() const
{
    IssueSearch s;
    s.view = viewAs<IssueView>();
    s.from = fromText();
    s.to = toText();
    s.warehouse = warehouse();
    s.key = key();
    s.goodsKey = goodsKey();
    return s;
}

common::documents::Query IssueQueryPage::query() const
{
    return issueQuery(state_, currentSearch());
}

// Needs only the document number: the lines of one issue are not narrowed by the page's filters.
common::documents::Query IssueQueryPage::documentLinesQuery(const QString& number) const
{
    return issueDocumentLinesQuery(number);
}

common::documents::Query IssueQueryPage::goodsLinesQuery(const QString& goods) const
{
    // The search is passed along with the goods code, so the lower list can be held to the same
    // dates, warehouse and keys as the summary row above it.
    return issueGoodsLinesQuery(state_, currentSearch(), goods);
}

// Captions the lower grid from the selected upper row. In the documents view, gl_djh "A1" with
// ck_name "B" ends the caption in "A1 B"; otherwise the row is a product and its g_name is used.
// The field must exist in the dataset of the view, so the view is tested before a field is read.
QString IssueQueryPage::lowerCaptionText(ui::QueryView view, db::Dataset& upper) const
{
    if (view == ui::QueryView::Documents)
        return QStringLiteral("单据的详细信息：") + upper.fieldByName(u"gl_djh").asString() + u' '
               + upper.fieldByName(u"ck_name").asString();
    return QStringLiteral("单据详细信息：") + upper.fieldByName(u"g_name").asString();
}

// Returns false when the document was refused beforehand or the user declined, and true once the
// cancellation has been attempted. True does not say that it succeeded: a refusal from the attempt
// itself is shown and still ends in true.
bool IssueQueryPage::cancelDocument(const QString& number)
{
    // Checked before the question, so the user is not asked to confirm something already known to
    // be refused.
    if (const QString refusal = goodsIssueCancelRefusal(dm_, state_, number); !refusal.isEmpty()) {
        ui::notice(refusal, this);
        return false;
    }
    if (!ui::confirm(QString::fromUtf16(kIssueCancelQuestion), this))
        return false;
    // The cancellation can still return a refusal of its own after the check above, for which the
    // text is tested again.
    if (const QString refusal = unCheckGoodsIssue(dm_, state_, number); !refusal.isEmpty())
        ui::notice(refusal, this);
    return true;
}

// Asks nothing here, as the question for cancelling all is part of the page's specification. The
// outcome for the whole list comes back as one summary text.
QString IssueQueryPage::cancelDocuments(const QStringList& numbers)
{
    return unCheckGoodsIssues(dm_, state_, numbers).summary();
}

// ---- "待出库单据查询" -----------------------------------------------------------------------------

namespace {

// Describes the upper list of sales and the lower list of their lines. The receivable, received
// and line total amounts are summed; the unit price ls_taxdj is not, because adding up prices of
// different goods gives no meaningful figure.
ui::OpenSourcesSpec openSalesSpec()
{
    return {
        .documentsDataset = u"Q_Lsxsd",
        .documentColumns = {ui::textColumn("gl_djh", "单据号"), ui::textColumn("ls_xsrq", "开单日期"),
                            money("ls_yfje", "应收金额", true), money("ls_sfje", "实收金额", true),
                            ui::textColumn("ck_name", "仓库名称"), ui::textColumn("kh_name", "客户商名称"),
                            ui::textColumn("u_name", "经办人"), ui::textColumn("a_name", "操作员"),
                            ui::textColumn("ls_checker", "审核人"), ui::textColumn("ls_chkrq", "审核日期"),
                            ui::textColumn("ls_note", "备注")},
        .linesDataset = u"Q_Lsxssp2",
        .lineColumns = {ui::textColumn("gl_djh", "单据号"), ui::textColumn("g_sn", "商品编号"),
                        ui::textColumn("g_name", "商品名称"), ui::textColumn("dw_name", "单位"),
                        ui::textColumn("gg_name", "规格型号"), ui::textColumn("color_name", "注册证号"),
                        ui::qtyColumn("ls_cksl", "出库数量"), ui::qtyColumn("ls_sl", "销售数量"),
                        ui::qtyColumn("dsl", "待出库数量"), money("ls_taxdj", "单价", false), money("ls_zje", "总金额", true)},
        .numberField = QStringLiteral("gl_djh"),
        .keyLabel = QStringLiteral("按客户/单据号/单据备注查询："),
        .wholeCaption = QStringLiteral("整单出库"),
        .wholeName = "btn_Zdrk4",
        .cancelCaption = QStringLiteral("取消出库"),
        .cancelName = "btn_Qxck",
        .exportName = "btn_Export4",
        .exitName = "btn_Exit4",
        .cancelRestQuestion = QString::fromUtf16(kCancelRestQuestion),
        .linesCaption = true,
        .focusGridAfterSearch = true,
    };
}

}  // namespace

OpenSalesPage::OpenSalesPage(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : ui::OpenSourcesPage(dm, state, openSalesSpec(), parent)
{
}

common::documents::Query OpenSalesPage::query(const QString& from, const QString& to, const QString& key) const
{
    // The braces fill the search by position: start date, end date, key.
    return openSalesQuery(state_, {from, to, key});
}

common::documents::Query OpenSalesPage::linesQuery(const QString& number) const
{
    return openSaleLinesQuery(number);
}

// Joins number and customer with a space, so "X1" and "B" become "X1 B".
QString OpenSalesPage::linesCaptionText(db::Dataset& documents) const
{
    return documents.fieldByName(u"gl_djh").asString() + u' ' + documents.fieldByName(u"kh_name").asString();
}

void OpenSalesPage::takeWholeDocument(const QString& number)
{
    // The callback is set from outside after construction. Calling an empty std::function throws
    // std::bad_function_call, so an unset one is skipped. Its result is not used here.
    if (wholeIssue)
        wholeIssue(number);
}

// Returns true in both cases; a refusal differs only in the notice shown first.
bool OpenSalesPage::cancelDocumentRest(const QString& number)
{
    const RestCancelOutcome out = cancelUnissuedRest(dm_, state_, number);
    if (!out.refusal.isEmpty())
        ui::notice(out.refusal, this);
    return true;
}

}  // namespace sales
