/*
 * Shows monthly stock cost per warehouse as a table or bar chart, and runs the rebuild that writes
 * the monthly figures behind it. The month boxes and the warehouse combo are read into one
 * StockCostFilter, which stockCostQuery turns into SQL. The page in front decides whether the rows
 * go to the table or to Q_Kccbtj for the chart. The rebuild dialog gets the same filter's months
 * and a callback that repeats the search, so the new totals are on screen before it closes. The
 * datasets belong to the data module, so the window closes them when it ends.
 */
#include "stock/windows/stock_cost_window.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "stock/texts.h"
#include "ui/combo_fill.h"
#include "ui/data_grid.h"
#include "ui/dialog_parts.h"
#include "ui/form_font.h"
#include "ui/grid_export.h"
#include "ui/key_preview.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace stock {

using statistics::Column;
using statistics::ColumnKind;
using statistics::Shown;

namespace {

// No length is passed, so fromUtf16 reads up to the terminating zero; the argument has to be a
// zero-terminated literal.
QString t(const char16_t* s)
{
    return QString::fromUtf16(s);
}

// Builds the month key used by the query and the rebuild: year 2024 and combo text '03' give
// '2024-03'.
QString monthOf(const QSpinBox* year, const QComboBox* month)
{
    return QString::number(year->value()) + u'-' + month->currentText();
}

// '2024年 01月', as the template prints the range.
QString printedMonth(const QSpinBox* year, const QComboBox* month)
{
    return QString::number(year->value()) + QStringLiteral("年 ") + month->currentText() + QStringLiteral("月");
}

}  // namespace

// Built on the first call and returned by reference from then on, so search, print and export work
// from the same columns and dataset name.
const statistics::Statistic& stockCostStatistic()
{
    // The stock figures are the month's end, not summed in the footer; the sales cost is
    // carried but never shown.
    static const statistics::Statistic s{
        QStringLiteral("Q_Kcjs"),
        {Column{QStringLiteral("js_rq"), t(u"结算月份")}, Column{QStringLiteral("ckname"), t(u"仓库名称")},
         Column{QStringLiteral("sl"), t(u"库存数量"), ColumnKind::Balance},
         Column{QStringLiteral("zje"), t(u"库存总成本"), ColumnKind::Price, Shown::Cost},
         Column{QStringLiteral("cgsl"), t(u"进货数量"), ColumnKind::Quantity, Shown::Cost},
         Column{QStringLiteral("cgje"), t(u"进货总金额"), ColumnKind::Amount, Shown::Cost},
         Column{QStringLiteral("cgje3"), t(u"进货金额"), ColumnKind::Amount, Shown::CostTax},
         Column{QStringLiteral("cgtaxje3"), t(u"进货税额"), ColumnKind::Amount, Shown::CostTax},
         Column{QStringLiteral("xssl"), t(u"销售数量"), ColumnKind::Quantity},
         Column{QStringLiteral("xsje"), t(u"销售总金额"), ColumnKind::Amount},
         Column{QStringLiteral("xslr"), t(u"销售毛利"), ColumnKind::Amount, Shown::Cost},
         Column{QStringLiteral("xscb"), t(u"销售成本"), ColumnKind::Amount, Shown::Always, true},
         Column{QStringLiteral("xsje3"), t(u"销售金额"), ColumnKind::Amount, Shown::Tax},
         Column{QStringLiteral("xstaxje3"), t(u"销售税额"), ColumnKind::Amount, Shown::Tax}},
        QStringLiteral("js_rq"),
        t(u"记录数："),
        QStringLiteral("kccb.fr3"),
        QStringLiteral("Q_Kcjs")};
    return s;
}

// ---- the rebuild -----------------------------------------------------------------------------

TF_Kccb_Tj::TF_Kccb_Tj(db::TF_DataModule& dm, common::RunState& state, const QString& first, const QString& last,
                       std::function<void()> reopen, QWidget* parent)
    : QDialog(parent),
      lrq1(new QLabel(first, this)),
      lrq2(new QLabel(last, this)),
      progressBar(new QProgressBar(this)),
      dm_(dm),
      state_(state),
      reopen_(std::move(reopen))
{
    setObjectName(QStringLiteral("TF_Kccb_Tj"));
    setWindowTitle(t(u"库存数量金额统计"));
    lrq1->setObjectName(QStringLiteral("lrq1"));
    lrq2->setObjectName(QStringLiteral("lrq2"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(t(u"1、本操作按月统计库存数量、库存金额。"), this));
    v->addWidget(new QLabel(t(u"2、统计过程可能时间较长，需要等待结束。"), this));
    auto* range = new QHBoxLayout;
    range->addWidget(new QLabel(t(u"3、本次统计时间段为："), this));
    range->addWidget(lrq1);
    range->addWidget(new QLabel(t(u"至"), this));
    range->addWidget(lrq2);
    range->addStretch();
    v->addLayout(range);
    // A range of 0 to 1 at value 0 draws an empty bar, while 0 to 0 would make Qt show a busy
    // indicator. The real total arrives with the first progress call.
    progressBar->setRange(0, 1);
    progressBar->setValue(0);
    progressBar->hide();
    v->addWidget(progressBar);
    v->addLayout(ui::saveExitRow(this, [this] { btnSaveClick(); }, t(u"确定(F5)")));
    ui::applyFormFont(this, state_.formFontSize);
}

// Rebuilds on the calling thread, has the caller read its rows again, then reports and closes with
// Accepted. An exception inside the try hides the bar, shows the error and leaves the dialog open
// for another attempt.
bool TF_Kccb_Tj::btnSaveClick()
{
    progressBar->show();
    try {
        // Painted at once: the rebuild holds the thread, and its transaction lets no event in.
        rebuildMonthStock(dm_, lrq1->text(), lrq2->text(), [this](int done, int total) {
            // The total is known only inside the rebuild, so the range is set along with the value
            // on each call: done 3 of total 12 fills a quarter of the bar.
            progressBar->setRange(0, total);
            progressBar->setValue(done);
            progressBar->repaint();
        });
        // Runs before the notice, so the new figures already stand behind the message. The test is
        // needed because calling an empty std::function throws.
        if (reopen_)
            reopen_();
    } catch (const std::exception& e) {
        progressBar->hide();
        ui::showError(e, this);
        return false;
    }
    ui::notice(t(texts::kStockTotalsDone), this);
    accept();
    return true;
}

// ---- the window ------------------------------------------------------------------------------

TF_Kccb::TF_Kccb(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : FormDialog(parent), ctx(dm, state), tab(new statistics::StatisticsTab(ctx, this))
{
    setObjectName(QStringLiteral("TF_Kccb"));
    setWindowTitle(t(u"库存成本统计"));
    tab->addButton("btn_Cxjs", t(u"库存统计"), [this] { ctx.run(this, [this] { btn_CxjsClick(); }); });
    btnPrin1 = tab->addButton("btnPrin1", t(u"打印"), [this] { ctx.run(this, [this] { btnPrin1Click(); }); });
    tab->addButton("btnExport1", t(u"导出"), [this] { ctx.run(this, [this] { btnExport1Click(); }); });
    // QDialog::reject ends in done(), where this window closes its datasets.
    tab->addButton("btnExit", t(u"退出"), [this] { reject(); });

    const auto yearBox = [this](const char* name) {
        auto* box = new QSpinBox(tab);
        box->setObjectName(QLatin1String(name));
        // The limits keep the year at four digits, so the month keys from monthOf always have the
        // form 'yyyy-MM' and sort by date when compared as text.
        box->setRange(1900, 9999);
        return box;
    };
    const auto monthBox = [this](const char* name) {
        auto* box = new QComboBox(tab);
        box->setObjectName(QLatin1String(name));
        // The item index is the month less one: index 0 is '01' and index 11 is '12'. FormActivate
        // selects the months by these indexes, and the zero padding goes straight into the month
        // key.
        for (int m = 1; m <= 12; ++m)
            box->addItem(QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')));
        return box;
    };
    nian1 = yearBox("nian1");
    yue1 = monthBox("yue1");
    nian2 = yearBox("nian2");
    yue2 = monthBox("yue2");
    QHBoxLayout* filters = tab->filterRow();
    // Inserting at count() - 1 keeps the row's last item last, and at++ keeps the widgets in the
    // order of the list. In a row of 3 items they land at 2, 3, 4 and so on, and the old item 2
    // moves behind them.
    int at = filters->count() - 1;
    for (QWidget* w : std::initializer_list<QWidget*>{new QLabel(t(u"统计月份："), tab), nian1, new QLabel(t(u"年"), tab),
                                                      yue1, new QLabel(t(u"月  至"), tab), nian2,
                                                      new QLabel(t(u"年"), tab), yue2, new QLabel(t(u"月"), tab)})
        filters->insertWidget(at++, w);
    comCk = tab->addWarehouseCombo("comCk");
    tab->addSearchButton("btnSearch1");

    // The table has to be added first and the chart second: FormActivate selects page 0 as the
    // table, and chartShown() takes index 1 for the chart.
    grid = tab->addGridPage(t(u"表格显示"), stockCostStatistic());
    chart = tab->addChartPage(t(u"图形显示"));
    // Set in the constructor, so the search is in place before the search key or FormActivate
    // calls tab->runSearch().
    tab->search = [this] { btnSearch1Click(); };

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tab);
    resize(1200, 650);
    ui::searchAndCloseKeys(this, [this] { tab->runSearch(); });
}

// Reads the controls as they stand now. Both the search and the rebuild call it, so a rebuild
// covers just the months on screen. The warehouse name is filled in each case, the code only for a
// single chosen warehouse.
StockCostFilter TF_Kccb::filter() const
{
    StockCostFilter f;
    f.from = monthOf(nian1, yue1);
    f.to = monthOf(nian2, yue2);
    f.warehouseName = comCk->currentText();
    // The entry for all warehouses is recognised by its text, so this literal has to stay equal to
    // the text the combo is filled with. For that entry, or with nothing selected, the code keeps
    // its default.
    if (comCk->currentIndex() >= 0 && f.warehouseName != t(u"所有仓库"))
        f.warehouse = ui::getComboCode(comCk, comCk->currentIndex());
    return f;
}

bool TF_Kccb::chartShown() const
{
    return tab->pages()->currentIndex() == 1;
}

// Runs the same query for either page but loads only the one in front: the table through
// tab->show, the chart through Q_Kccbtj, which is drawn right after it opens.
void TF_Kccb::btnSearch1Click()
{
    const auto [sql, params] = stockCostQuery(filter());
    if (!chartShown()) {
        tab->show(stockCostStatistic(), {sql, params});
        return;
    }
    ctx.dm.openQuery(ctx.dm.query(u"Q_Kccbtj"), sql, params);
    setChartValue();
}

// Draws from the rows already open in Q_Kccbtj, so the query has to run first. The title is the
// combo text with a suffix: '所有仓库' gives '所有仓库库存成本'.
void TF_Kccb::setChartValue()
{
    chart->drawBars(ctx.dm.query(u"Q_Kccbtj"), QStringLiteral("js_rq"), QStringLiteral("zje"), QString(),
                    comCk->currentText() + t(u"库存成本"));
}

void TF_Kccb::btn_CxjsClick()
{
    // Read once before the dialog opens, so the dialog shows and rebuilds these months. The
    // callback captures this window, which outlives the local dialog.
    const StockCostFilter f = filter();
    TF_Kccb_Tj rebuild(ctx.dm, ctx.state, f.from, f.to, [this] { btnSearch1Click(); }, this);
    ctx.exec(rebuild);
}

void TF_Kccb::btnPrin1Click()
{
    // FormActivate hides the button from operators who may not see cost prices, and this test
    // applies the same rule to a call that does not come from the button.
    if (!btnPrin1->isVisible())
        return;
    tab->print(stockCostStatistic(), {{QStringLiteral("date1"), printedMonth(nian1, yue1)},
                                      {QStringLiteral("date2"), printedMonth(nian2, yue2)}});
}

void TF_Kccb::btnExport1Click()
{
    // Tests the table's dataset, not the chart's, so with the chart in front the export still
    // concerns the table's rows. Without an earlier table search, or with no rows found, nothing
    // is exported.
    const db::Dataset& rows = ctx.dm.query(stockCostStatistic().dataset);
    if (rows.active() && !rows.isEmpty())
        tab->exportGrid(grid, QString::fromUtf16(ui::kXlsxOrXlsFilter));
}

void TF_Kccb::FormActivate()
{
    ui::applyFormFont(this, ctx.state.formFontSize);
    // The lambda sets the starting values, here the whole current year: in 2024 the range becomes
    // 2024-01 to 2024-12. When ctx.activate returns false, the first search is left out.
    if (!ctx.activate(this, [this] {
            const int year = ctx.dm.clock().today().year();
            nian1->setValue(year);
            nian2->setValue(year);
            yue1->setCurrentIndex(0);
            yue2->setCurrentIndex(11);
            statistics::fillStatWarehouseCombo(comCk, ctx.dm, ctx.state);
            // The table has to be in front before runSearch() below, because btnSearch1Click loads
            // whichever page is showing.
            tab->pages()->setCurrentIndex(0);
            btnPrin1->setVisible(ctx.state.canSeeCostPrice);
            tab->applyRights();
        }))
        return;
    tab->runSearch();
}

// QDialog sends both accept and reject through done(), so the datasets are closed on either way
// out. They are the data module's and would otherwise stay open after the window.
void TF_Kccb::done(int result)
{
    for (const char16_t* name : {u"Q_Kcjs", u"Q_Kccbtj"})
        ctx.dm.query(QString::fromUtf16(name)).close();
    QDialog::done(result);
}

}  // namespace stock
