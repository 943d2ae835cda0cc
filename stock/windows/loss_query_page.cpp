/*
 * Shows approved losses or overflows, one type at a time, as documents, totals per goods or detail
 * lines. The spec names each view's dataset and columns, and the overrides supply the SQL behind
 * them. Filters come from the page's widgets and from three fields the advanced dialog fills;
 * currentSearch() joins both into one LossSearch, which the main query and the goods' lines query
 * share. Work on a single document goes by its number instead, which alone tells a loss from an
 * overflow.
 */
#include "stock/windows/loss_query_page.h"

#include "common/combo_sql.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "posting/uncheck.h"
#include "stock/texts.h"
#include "stock/windows/window_parts.h"
#include "stock/windows/stock_query_dialogs.h"
#include "ui/combo_fill.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>

namespace stock {

// ---- the advanced filter ---------------------------------------------------------------------

TF_Bsby_Cx::TF_Bsby_Cx(db::TF_DataModule& dm, common::RunState& state, bool overflow, QWidget* parent)
    : ui::QueryFilterDialog(QStringLiteral("TF_Bsby_Cx"),
                            overflow ? QStringLiteral("库存报溢查询") : QStringLiteral("库存报损查询"), parent),
      comCk(new QComboBox(this)), comUser(new QComboBox(this)),
      chkPd(new QCheckBox(overflow ? QStringLiteral("只查询盘点报溢商品") : QStringLiteral("只查询盘点报损商品"), this))
{
    ui::fillStockWarehouses(comCk, dm, state, true, false);
    fillStockHandlers(comUser, dm, state);
    form->addRow(overflow ? QStringLiteral("报溢仓库：") : QStringLiteral("报损仓库："), comCk);
    form->addRow(QStringLiteral("经办人："), comUser);
    form->addRow(QString(), chkPd);
}

// ---- the page --------------------------------------------------------------------------------

namespace {

ui::QueryPageSpec lossQuerySpec()
{
    // These lines belong to one selected goods row, so they leave out its number and name; the
    // details view below lists different goods together and has to carry both.
    const QList<LineGridColumn> dated = {textColumn("rq", "日期"),       textColumn("gl_djh", "单号"),   qtyColumn("sl", "数量"),
                                         costColumn("dj", "单价"),      costColumn("zje", "金额", true), textColumn("dnote", "备注"),
                                         textColumn("h_name", "操作员"), textColumn("ck_name", "仓库"),  textColumn("u_name", "经办人"),
                                         textColumn("checker", "审核人"), textColumn("chkrq", "审核日期")};
    // Designated initializers have to follow the order in which QueryPageSpec declares its
    // members, so a new entry goes in at its member's place, not simply at the end.
    return {
        .documents = {u"Q_Bsby1",
                      {textColumn("gl_djh", "单号"), textColumn("rq", "日期"), textColumn("dnote", "备注"),
                       textColumn("a_name", "操作员"), textColumn("ck_name", "仓库"), textColumn("u_name", "经办人"),
                       textColumn("checker", "审核人"), textColumn("chkrq", "审核日期")}},
        .documentLines = {u"Q_BsbyList", lossDocumentLines()},
        .summary = {u"Q_BsbyHzb",
                    {textColumn("g_sn", "商品编号"), textColumn("g_name", "商品名称"), qtyColumn("sl", "数量"),
                     textColumn("dw_name", "单位"), textColumn("gg_name", "规格型号"), textColumn("color_name", "注册证号"),
                     textColumn("g_sccs", "生产厂商"), textColumn("g_bz", "商品备注")}},
        .goodsLines = {u"Q_BsbyList2", dated},
        .details = {u"Q_BsbyList3",
                    {textColumn("rq", "日期"),       textColumn("gl_djh", "单号"),     textColumn("h_name", "操作员"),
                     textColumn("g_sn", "商品编号"), textColumn("g_name", "商品名称"), textColumn("gg_name", "规格型号"),
                     qtyColumn("sl", "数量"),       textColumn("dnote", "备注"),      textColumn("ck_name", "仓库"),
                     textColumn("u_name", "经办人"), textColumn("checker", "审核人"), textColumn("chkrq", "审核日期"),
                     costColumn("dj", "单价"),      costColumn("zje", "金额", true)}},
        .dateLabel = QStringLiteral("查询日期："),
        .keyLabel = QStringLiteral("单号或单据备注："),
        .otherKeyLabel = QStringLiteral("单号或商品备注："),
        .buttons = {{ui::QueryButton::Advanced, "btnGjcx"},
                    {ui::QueryButton::View, "btnView"},
                    {ui::QueryButton::Cancel, "btnUnChk"},
                    {ui::QueryButton::Export, "btnExport3"},
                    {ui::QueryButton::Print, "btnPrin3"}},
        .cancelModule = u"kcgl",
        .cancelRight = 14,
        .cancelOnlyInDocuments = QString::fromUtf16(texts::kDetailViewOnly),
        .printNeedsCostRight = true,
        .printTitleVariable = true,
    };
}

}  // namespace

LossQueryPage::LossQueryPage(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : ui::QueryPage(dm, state, lossQuerySpec(), parent)
{
    comType = new QComboBox(this);
    // The order matters: index 0 is losses and index 1 overflows, which is what currentSearch()
    // and advancedSearch() test. The items go in before the signal is connected, because adding
    // the first one already moves the index from -1 to 0 and would start a search from the
    // constructor.
    comType->addItems({QString::fromUtf16(texts::kLossCaption), QString::fromUtf16(texts::kOverflowCaption)});
    searchRow()->insertWidget(0, new QLabel(QStringLiteral("单据类型："), this));
    searchRow()->insertWidget(1, comType);
    connect(comType, &QComboBox::currentIndexChanged, this, [this](int) {
        if (!entering())
            search();
    });
}

void LossQueryPage::reset()
{
    // With overflows selected this fires the combo's handler at once, while the warehouse, handler
    // and count filters below still hold their old values. The handler's entering() test is what
    // holds back a search at that point.
    comType->setCurrentIndex(0);
    searchEdit()->clear();
    warehouse_.clear();
    staff_.clear();
    countOnly_ = false;
}

// The three fields from the advanced dialog outlive a change of type: a warehouse chosen while
// looking at losses still applies after switching to overflows, until reset() clears it or the
// dialog is accepted again.
LossSearch LossQueryPage::currentSearch() const
{
    LossSearch s;
    s.overflow = comType->currentIndex() == 1;
    s.view = viewAs<LossView>();
    s.from = fromText();
    s.to = toText();
    s.key = key();
    s.warehouse = warehouse_;
    s.staff = staff_;
    s.countLossesOnly = countOnly_;
    return s;
}

common::documents::Query LossQueryPage::query() const
{
    return lossQuery(state_, currentSearch());
}

// The SQL is picked by the number's own kind, not by the type combo, and the number is its single
// bound parameter.
common::documents::Query LossQueryPage::documentLinesQuery(const QString& number) const
{
    return {lossOrOverflowKind(number).documentLinesSql, {number}};
}

// Takes the same search as the main query, so the lines are sought under the dates and filters
// that produced the selected goods row.
common::documents::Query LossQueryPage::goodsLinesQuery(const QString& goods) const
{
    return lossGoodsLinesQuery(state_, currentSearch(), goods);
}

// Accepting the dialog replaces all three filters together and searches at once; otherwise they
// stay as they were and the view is not reloaded.
void LossQueryPage::advancedSearch()
{
    TF_Bsby_Cx dialog(dm_, state_, comType->currentIndex() == 1, this);
    if (!chooseFilters(dialog))
        return;
    warehouse_ = dialog.warehouse();
    staff_ = dialog.staff();
    countOnly_ = dialog.chkPd->isChecked();
    search();
}

QString LossQueryPage::storedPrintKey(const QString& number) const
{
    return QString::fromLatin1(lossOrOverflowKind(number).stored().printKey);
}

// A number starting with "BY" in either case is an overflow and everything else is treated as a
// loss, so "by0012" goes to unCheckOverflow(). This test has to agree with lossOrOverflowKind(),
// which chooses the lines' SQL and the print key. Any result but Ok counts as not cancelled.
bool LossQueryPage::cancelDocument(const QString& number)
{
    MessagePrompts prompts(this);
    const posting::UnpostResult r = number.startsWith(u"BY", Qt::CaseInsensitive)
                                        ? posting::unCheckOverflow(dm_, state_, prompts, number)
                                        : posting::unCheckLoss(dm_, state_, prompts, number);
    return r == posting::UnpostResult::Ok;
}

// Joins the type and the view: "商品报损" in the documents view gives "商品报损单据表". Views other than
// documents and summary take the "明细表" ending.
QString LossQueryPage::printTitle() const
{
    return comType->currentText()
           + (view() == ui::QueryView::Documents ? QStringLiteral("单据表")
              : view() == ui::QueryView::Summary ? QStringLiteral("汇总表")
                                  : QStringLiteral("明细表"));
}

}  // namespace stock
