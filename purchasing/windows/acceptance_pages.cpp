/*
 * Fills two generic query pages with what acceptances need: one lists acceptances made, the other
 * the receipts still awaiting goods. For each page a spec gives the columns, captions and button
 * names, and the overrides supply the queries and carry out the actions. The queries are built
 * from the page's current search fields or from a chosen number. Cancelling goes through the hook
 * and the refusal check before anything is changed. Opening a document, taking a whole receipt and
 * leaving are passed on to the window both pages hold by reference.
 */
#include "purchasing/windows/acceptance_pages.h"

#include "common/approval_hooks.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "purchasing/windows/acceptance_window.h"
#include "ui/messages.h"

namespace purchasing {

using ui::ColumnFormat;
using ui::costColumn;
using ui::LineGridColumn;
using ui::qtyColumn;
using ui::textColumn;

QList<LineGridColumn> acceptanceLineColumns()
{
    using enum ui::LineField;
    // Columns requested through `c` get their field from the line shape of the acceptance kind;
    // those given by textColumn have their field name written out. A change to the shape therefore
    // reaches the first sort but not the second.
    const ui::LineShapeColumns c(common::documents::kRK.line);
    return QList<LineGridColumn>{textColumn("g_sn", "商品编号"), textColumn("g_name", "商品名称"), c(Unit, "单位"),
                                 textColumn("gg_name", "产品规格"), textColumn("g_yjlx", "器械类型"), textColumn("color_name", "注册证号"),
                                 c(Qty, "入库数量"), c(BatchNo, "生产批号"), c(Produced, "生产日期"),
                                 c(Expiry, "有效期至"), c(SterileNo, "灭菌批号"), c.extra("source", "进货单号")}
           + ui::checkRecordColumns(c, "验收员");
}

// ---- 入库查询 ----------------------------------------------------------------------------------

namespace {

// Describes the acceptance query page: a list with its lines for documents, a summary with its
// lines for goods, and a flat detail list. The document lines reuse acceptanceLineColumns, so a
// column added there appears here too.
ui::QueryPageSpec acceptanceQuerySpec()
{
    // Designated initialisers have to follow the order in which the members are declared, so a new
    // entry cannot be put just anywhere.
    return {
        .documents = {u"Q_Rkd",
                      {textColumn("ghs_name", "供货商名称"), textColumn("gl_djh", "单据号"), textColumn("rk_rq", "开单日期"),
                       textColumn("ck_name", "入库仓库"), qtyColumn("rk_zsl", "入库数量"), textColumn("rk_checker", "审核人"),
                       textColumn("rk_chkrq", "审核时间"), textColumn("u_name", "经办人"), textColumn("a_name", "操作员"),
                       textColumn("rk_note", "备注")}},
        .documentLines = {u"Q_Rksp2", acceptanceLineColumns()},
        .summary = {u"Q_Rkhz",
                    {textColumn("g_sn", "商品编号"), textColumn("g_name", "商品名称"), textColumn("dw_name", "单位"),
                     textColumn("gg_name", "规格型号"), textColumn("color_name", "注册证号"),
                     {QStringLiteral("g_kc"), QStringLiteral("总库存数"), ColumnFormat::Qty},
                     qtyColumn("jh_sl", "进货数量"), qtyColumn("rk_sl", "入库数量"), textColumn("g_bz", "备注")}},
        .goodsLines = {u"Q_Rkhz2",
                       {textColumn("gl_djh", "单据号"), textColumn("g_sn", "商品编号"), textColumn("g_name", "商品名称"),
                        textColumn("dw_name", "单位"), textColumn("gg_name", "规格名称"), textColumn("color_name", "注册证号"),
                        textColumn("g_yjlx", "器械类型"), qtyColumn("jh_sl", "进货数量"), qtyColumn("rk_sl", "入库数量"),
                        textColumn("t_ph", "生产批号"), textColumn("t_scrq", "生产日期"), textColumn("t_yxq", "有效期至"),
                        textColumn("t_mjph", "灭菌批号"), textColumn("a_name", "操作员"), textColumn("j_sn", "进货单号"),
                        textColumn("t_jhrq", "交货日期")}},
        .details = {u"Q_Rklist",
                    {textColumn("gl_djh", "单据号"),    textColumn("rk_rq", "入库日期"),   textColumn("g_sn", "商品编号"),
                     textColumn("g_name", "商品名称"),  textColumn("dw_name", "单位"),     textColumn("gg_name", "产品规格"),
                     textColumn("color_name", "注册证号"), textColumn("g_yjlx", "器械类型"), qtyColumn("rk_sl", "入库数量"),
                     qtyColumn("jh_sl", "进货数量"),   textColumn("j_sn", "进货单号"),    textColumn("t_ph", "生产批号"),
                     textColumn("t_scrq", "生产日期"),  textColumn("t_yxq", "有效期至"),   textColumn("t_mjph", "灭菌批号"),
                     textColumn("ghs_name", "供货商名称"), textColumn("a_name", "操作员"),  textColumn("rk_checker", "审核人"),
                     textColumn("rk_chkrq", "审核日期"), textColumn("t_jhrq", "交货日期"), textColumn("rk_note", "单据备注"),
                     textColumn("g_sccs", "产地"),      textColumn("t_zlzk", "外观质量"),  textColumn("t_ysjl", "验收结论"),
                     textColumn("t_ysr", "验收员"),     textColumn("t_ysrq", "验收日期"),  textColumn("t_ccbg", "出厂检验报告"),
                     textColumn("t_bz", "备注")}},
        .dateLabel = QStringLiteral("查询时间："),
        .warehouseLabel = QStringLiteral("收货仓库："),
        .keyLabel = QStringLiteral("供货商/单据号："),
        .goodsKey = true,
        .buttons = {{ui::QueryButton::View, "btnView3"},
                    {ui::QueryButton::Print, "btnPrin3"},
                    {ui::QueryButton::Export, "btnExport3"},
                    {ui::QueryButton::Cancel, "btnUnChk"},
                    {ui::QueryButton::CancelAll, "btnUnChkAll"},
                    {ui::QueryButton::Record, "btnYsjl"},
                    {ui::QueryButton::Exit, "btnExit3"}},
        .cancelModule = u"cggl",
        .cancelRight = 12,
        .cancelOnlyInDocuments = QString::fromUtf16(kCancelOnlyInDocuments),
        .cancelAllQuestion = QString::fromUtf16(kCancelAllQuestion),
        .printTitles = {QStringLiteral("入库单据清单"), QStringLiteral("验收入库汇总表"), QStringLiteral("验收入库明细表")},
        .recordTemplate = QStringLiteral("cgrkysjl.fr3"),
        .recordName = QStringLiteral("cgrkysjl"),
    };
}

}  // namespace

// The spec is a temporary handed to the base page. The window is kept by reference and must
// outlive the page.
AcceptanceQueryPage::AcceptanceQueryPage(db::TF_DataModule& dm, common::RunState& state, TF_Cgrk& window,
                                         QWidget* parent)
    : ui::QueryPage(dm, state, acceptanceQuerySpec(), parent), window_(window)
{
}

// Reads the search fields anew at every call, so a query reflects what is entered at that moment.
AcceptanceSearch AcceptanceQueryPage::currentSearch() const
{
    AcceptanceSearch s;
    s.view = viewAs<AcceptanceView>();
    s.from = fromText();
    s.to = toText();
    s.key = key();
    // The documents view ignores the goods key. Text left in that field from another view
    // therefore does not narrow the list of documents.
    s.goodsKey = view() == ui::QueryView::Documents ? QString() : goodsKey();
    s.warehouse = warehouse();
    return s;
}

common::documents::Query AcceptanceQueryPage::query() const
{
    // One call serves every view, since the search carries the view with it.
    return acceptanceQuery(state_, currentSearch());
}

common::documents::Query AcceptanceQueryPage::documentLinesQuery(const QString& number) const
{
    return acceptanceLinesQuery(number);
}

common::documents::Query AcceptanceQueryPage::goodsLinesQuery(const QString& goods) const
{
    AcceptanceSearch s = currentSearch();
    // The goods are already fixed by the argument, so the typed goods key is dropped; dates, key
    // and warehouse still apply. `s` is a copy, so the field on the page keeps its text.
    s.goodsKey.clear();
    return acceptedGoodsLinesQuery(state_, s, goods);
}

void AcceptanceQueryPage::openDocument(const QString& number)
{
    // The dialog is a callback that may be unset; opening a document then does nothing.
    if (window_.dialogs.view)
        window_.dialogs.view(number);
}

// Returns false when the cancellation is refused or the operator declines, with the document
// untouched. The question comes after both checks, so nobody is asked to confirm something that
// would then be refused.
bool AcceptanceQueryPage::cancelDocument(const QString& number)
{
    // The hook answers with the text "ok" to allow it; any other answer is itself the message to
    // show.
    const QString allowed = common::canUnCheckDj(number);
    if (allowed != u"ok") {
        ui::notice(allowed, this);
        return false;
    }
    // An empty text means there is no objection.
    const QString refusal = acceptanceCancelRefusal(dm_, state_, number);
    if (!refusal.isEmpty()) {
        ui::notice(refusal, this);
        return false;
    }
    if (!ui::confirm(QString::fromUtf16(kCancelOneQuestion), this))
        return false;
    cancelAcceptance(dm_, state_, number);
    return true;
}

// Cancels a list of documents without asking about single ones. A document that may not be
// cancelled is skipped without a notice and shows up only as the difference between the two
// figures of the report.
QString AcceptanceQueryPage::cancelDocuments(const QStringList& numbers)
{
    int cancelled = 0;
    // The try stands around the whole loop, so an exception ends the run at that document and the
    // later ones are not attempted. What was cancelled before it stays counted.
    try {
        for (const QString& number : numbers) {
            // Both checks run for each document just before its turn, since cancelling an earlier
            // one may change the answer. When the hook refuses, the second check is not run.
            if (common::canUnCheckDj(number) != u"ok" || !acceptanceCancelRefusal(dm_, state_, number).isEmpty())
                continue;
            // A document counts only when cancelAcceptance returns true.
            if (cancelAcceptance(dm_, state_, number))
                ++cancelled;
        }
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    // The first figure is the number of documents given, the second the number cancelled. If the
    // third of five throws after two successes, the error is shown first and the report then says
    // 5 and 2.
    return QString::fromUtf16(kCancelAllReport).arg(numbers.size()).arg(cancelled);
}

void AcceptanceQueryPage::exitPage()
{
    // Leaving the page rejects the whole window, not just this page.
    window_.reject();
}

// ---- 待入库单据查询 ----------------------------------------------------------------------------

namespace {

// Describes the page of receipts awaiting goods: the receipts on one side, the lines of the chosen
// one on the other. The line list puts the received, the purchased and the outstanding quantity
// side by side; for 10 purchased and 4 received, 6 are outstanding.
ui::OpenSourcesSpec awaitingReceiptsSpec()
{
    // numberField names the column of the receipt list that holds the document number. The
    // question about cancelling the rest travels with the spec, because cancelDocumentRest below
    // asks nothing itself.
    return {
        .documentsDataset = u"Q_Jhd",
        .documentColumns = {textColumn("j_sn", "单据号"), textColumn("j_jhrq", "开单日期"), costColumn("j_yfje", "应付金额"),
                            costColumn("j_sfje", "实付金额"), textColumn("ck_name", "仓库名称"), textColumn("ghs_name", "供货商名称"),
                            textColumn("u_name", "经办人"), textColumn("a_name", "操作员"), textColumn("j_checker", "审核人"),
                            textColumn("j_chkrq", "审核日期"), textColumn("j_note", "备注")},
        .linesDataset = u"Q_Jhsp2",
        .lineColumns = {textColumn("j_sn", "单据号"), textColumn("g_sn", "商品编号"), textColumn("g_name", "商品名称"),
                        textColumn("dw_name", "单位"), textColumn("gg_name", "规格型号"), textColumn("color_name", "注册证号"),
                        qtyColumn("jh_rksl", "入库数量"), qtyColumn("jh_sl", "进货数量"), qtyColumn("dsl", "待入库数量"),
                        costColumn("jh_dj", "单价"), costColumn("jh_zje", "总金额", true)},
        .numberField = QStringLiteral("j_sn"),
        .keyLabel = QStringLiteral("按供货商/单据号/单据备注查询："),
        .wholeCaption = QStringLiteral("整单入库"),
        .wholeName = "btnZdrk",
        .cancelCaption = QStringLiteral("取消入库"),
        .cancelName = "btnQxck",
        .exportName = "btnExport4",
        .exitName = "btnExit4",
        .cancelRestQuestion = QString::fromUtf16(kCancelRestQuestion),
    };
}

}  // namespace

// As on the query page, the window is held by reference and has to outlive the page.
AwaitingReceiptsPage::AwaitingReceiptsPage(db::TF_DataModule& dm, common::RunState& state, TF_Cgrk& window,
                                           QWidget* parent)
    : ui::OpenSourcesPage(dm, state, awaitingReceiptsSpec(), parent), window_(window)
{
}

common::documents::Query AwaitingReceiptsPage::query(const QString& from, const QString& to, const QString& key) const
{
    // The search is filled by position: from, to, key. All three are texts, so a swapped pair
    // would still compile.
    return awaitingReceiptsQuery(state_, {from, to, key});
}

common::documents::Query AwaitingReceiptsPage::linesQuery(const QString& number) const
{
    return openReceiptLinesQuery(number);
}

void AwaitingReceiptsPage::takeWholeDocument(const QString& number)
{
    // The page changes no data here; the window takes the receipt over by its number.
    window_.takeWholeReceipt(number);
}

// Reports success whenever cancelReceiptRest returns, so a failure can reach the caller only as an
// exception. The operator must have confirmed before this is called, because the rest is written
// off without a further question.
bool AwaitingReceiptsPage::cancelDocumentRest(const QString& number)
{
    cancelReceiptRest(dm_, state_, number);
    return true;
}

void AwaitingReceiptsPage::exitPage()
{
    window_.reject();
}

}  // namespace purchasing
