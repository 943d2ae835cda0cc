/*
 * Builds the stock movement window, which lists the ledger rows of a period or sums them up. The
 * pair of radio buttons is the mode, and searching, printing, exporting and the price check all
 * branch on it. Every search reads the widgets through filter(); the detail is then queried
 * through the tab, while the summary is built by a separate routine and its footer updated
 * afterwards. Viewing and cancelling a document start from the number in the current detail row,
 * so they have no effect in the summary. Activation restores the defaults before the first search.
 */
#include "statistics/windows/stock_flow_window.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "posting/uncheck.h"
#include "report/engine/output.h"
#include "statistics/sales_statistics.h"
#include "statistics/windows/cost_resync_window.h"
#include "statistics/texts.h"
#include "ui/combo_fill.h"
#include "ui/data_grid.h"
#include "ui/form_font.h"
#include "ui/key_preview.h"
#include "ui/list_page.h"
#include "ui/messages.h"
#include "ui/printing/document_print_window.h"
#include "ui/operator_prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace statistics {

namespace {

QString t(const char16_t* s)
{
    return QString::fromUtf16(s);
}

// The cancel-approval routines ask the operator through the message service.
QCheckBox* check(StatisticsTab* tab, const char* name, const char16_t* caption)
{
    auto* box = new QCheckBox(t(caption), tab);
    box->setObjectName(QLatin1String(name));
    // Inserted before the row's last item, so successive boxes appear in the order of the calls.
    tab->buttonRow()->insertWidget(tab->buttonRow()->count() - 1, box);
    return box;
}

// The print kind of a ledger row's document, by its number's prefix.
QString flowPrintKind(const QString& number)
{
    static const std::pair<const char*, const char*> kinds[] = {
        {"XS", "spxs"}, {"XT", "xsth"}, {"CJ", "cgjh"}, {"CT", "cgth"}, {"DB", "kcdb"}, {"BS", "spbs"},
        {"BY", "spby"}, {"CF", "spcf"}, {"KB", "spkb"}, {"PD", "kcpd"}, {"JH", "khjh"}, {"HH", "khjh"}};
    // The comparison ignores case: "xs0012" gives "XS" and so "spxs". An empty number or an
    // unlisted prefix falls through to the empty string, on which btnChakan2Click() stops.
    const QString prefix = number.left(2).toUpper();
    for (const auto& [p, kind] : kinds)
        if (prefix == QLatin1String(p))
            return QLatin1String(kind);
    return {};
}

}  // namespace

TF_Jxctj::TF_Jxctj(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : QDialog(parent), ctx(dm, state), classPanel(new ClassPanel(dm, this)), tab(new StatisticsTab(ctx, this))
{
    setObjectName(QStringLiteral("TF_Jxctj"));
    setWindowTitle(t(u"进销存统计"));
    btnView = tab->addButton("btnChakan2", t(u"查看单据"), [this] { ctx.run(this, [this] { btnChakan2Click(); }); });
    tab->addButton("btn_UnChk", t(u"取消审核"), [this] { ctx.run(this, [this] { btn_UnChkClick(); }); });
    chkCost = check(tab, "chkCost", u"按成本价统计");
    chkBq = check(tab, "chkBq", u"统计本期");
    chkExact = check(tab, "chkExact", u"精确查询");
    tab->addButton("btn_Jgtb", t(u"价格核对"), [this] { btn_JgtbClick(); });
    btnPrin = tab->addButton("btn_Prin", t(u"打印"), [this] { print(); });
    tab->addButton("btn_Export", t(u"导出"), [this] {
        const Statistic& s = summaryMode() ? stockFlowSummary() : stockFlowDetail();
        if (!ctx.dm.query(s.dataset).isEmpty())
            tab->exportGrid(tab->gridOf(s), t(u"(*.xlsx)|*.xlsx|(*.xls)|*.xls"));
    });
    tab->addButton("btn_Exit", t(u"退出"), [this] { reject(); });
    chkQc = check(tab, "chkQc", u"查看期初建账信息");
    chkZero = check(tab, "chkZero", u"数量为0不显示");
    tab->addDates("tdate1", "tdate2");
    tsplb = tab->addClassEdit("tsplb", *classPanel);
    tkey = tab->addKeyEdit(t(u"商品相关信息："), "tkey");
    comCk = tab->addWarehouseCombo("comCk");
    rHzb = new QRadioButton(t(u"汇总表"), tab);
    rMxb = new QRadioButton(t(u"明细表"), tab);
    tab->filterRow()->insertWidget(tab->filterRow()->count() - 1, rHzb);
    tab->filterRow()->insertWidget(tab->filterRow()->count() - 1, rMxb);
    tab->addSearchButton("btnSearch1");
    // Index 0 is the detail and 1 the summary; the radio handlers and FormActivate() use these
    // numbers directly.
    grids = new QStackedWidget(tab);
    ui::DataGrid* detail = tab->makeGrid(stockFlowDetail(), grids);
    grids->addWidget(detail);
    grids->addWidget(tab->makeGrid(stockFlowSummary(), grids));
    tab->body()->addWidget(grids, 1);
    connect(detail, &ui::DataGrid::rowDoubleClicked, this, [this](int) { ctx.run(this, [this] { btnChakan2Click(); }); });
    // filter() reads the boxes whether they are visible or not, so options that do not apply to
    // the summary are unchecked as well as hidden. setChecked() does not emit clicked, which
    // leaves just the one search at the end.
    connect(rHzb, &QRadioButton::clicked, this, [this] {
        grids->setCurrentIndex(1);
        chkBq->show();
        chkQc->hide();
        chkQc->setChecked(false);
        chkZero->hide();
        chkZero->setChecked(false);
        tab->runSearch();
    });
    // Here chkBq is only hidden, so its setting is back when the user returns to the summary.
    connect(rMxb, &QRadioButton::clicked, this, [this] {
        grids->setCurrentIndex(0);
        chkBq->hide();
        chkQc->show();
        chkQc->setChecked(false);
        chkZero->setChecked(false);
        chkZero->hide();
        tab->runSearch();
    });
    for (QCheckBox* box : {chkCost, chkBq, chkQc, chkZero})
        connect(box, &QCheckBox::clicked, this, [this] {
            // The zero-quantity box is offered only together with the opening stock, and this is
            // settled before the search.
            chkZero->setVisible(chkQc->isChecked());
            tab->runSearch();
        });
    tab->search = [this] { btnSearch1Click(); };
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tab);
    resize(1300, 700);
    new ui::KeyPreview(this, [this](QKeyEvent& key) {
        if (key.key() == Qt::Key_F2) {
            tab->runSearch();
            return true;
        }
        if (key.key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        return false;
    });
}

// Radio buttons of one parent exclude each other, so checking rMxb in FormActivate() is enough to
// make this false.
bool TF_Jxctj::summaryMode() const
{
    return rHzb->isChecked();
}

StockFlowFilter TF_Jxctj::filter() const
{
    StockFlowFilter f;
    f.from = tab->dates()->from();
    f.to = tab->dates()->to();
    f.key = tkey->text();
    f.exactKey = chkExact->isChecked();
    f.classCode = tsplb->classCode();
    // No selection and the "所有仓库" entry both end as an empty code: that entry carries "-1", which
    // is cleared below.
    f.warehouseCode = comCk->currentIndex() >= 0 ? ui::getComboCode(comCk, comCk->currentIndex()) : QString();
    if (f.warehouseCode == u"-1")
        f.warehouseCode.clear();
    f.boundOperator = boundOperatorOf(ctx.state);
    f.byCost = chkCost->isChecked();
    f.periodOnly = chkBq->isChecked();
    f.hideZero = chkZero->isChecked();
    f.operatorName = ctx.state.curOperatorName;
    return f;
}

void TF_Jxctj::btnSearch1Click()
{
    const StockFlowFilter f = filter();
    if (summaryMode()) {
        buildStockFlowSummary(ctx.dm, f);
        if (ui::DataGrid* grid = tab->gridOf(stockFlowSummary()))
            updateFooter(*grid, ctx, stockFlowSummary());
        return;
    }
    // The opening stock fills the same detail grid as the ledger rows; only the query differs.
    tab->show(stockFlowDetail(), chkQc->isChecked() ? openingStockQuery(f) : stockFlowDetailQuery(f));
}

// The mode is tested first because Q_Jxcmx can still hold rows of an earlier detail search while
// the summary is in front.
QString TF_Jxctj::currentNumber() const
{
    db::Dataset& rows = ctx.dm.query(u"Q_Jxcmx");
    if (summaryMode() || !rows.active() || rows.isEmpty())
        return {};
    return rows.fieldByName(u"gl_djh").asString();
}

// An empty kind covers the summary, an empty list and numbers whose prefix has no print kind; in
// these cases nothing happens.
void TF_Jxctj::btnChakan2Click()
{
    const QString number = currentNumber();
    const QString kind = flowPrintKind(number);
    if (kind.isEmpty())
        return;
    const auto output = ctx.printOutput(this);
    printing::printStoredDocument(ctx.dm, ctx.state, number, kind, *output, this);
}

void TF_Jxctj::btn_UnChkClick()
{
    if (summaryMode()) {
        ui::notice(QString::fromUtf16(texts::kUncheckInDetailOnly), this);
        return;
    }
    const QString number = currentNumber();
    if (number.isEmpty())
        return;
    ui::MessagePrompts prompts(this);
    // The rows are read again only after a successful cancellation; with another result the list
    // stays as it is.
    if (posting::unCheckDocument(ctx.dm, ctx.state, prompts, number) == posting::UnpostResult::Ok)
        ctx.dm.query(u"Q_Jxcmx").requery();
}

// In the detail the check needs rows and nothing more. In the summary it needs the cost option and
// showSummaryDifference together, otherwise a notice is shown.
void TF_Jxctj::btn_JgtbClick()
{
    if (!summaryMode()) {
        db::Dataset& rows = ctx.dm.query(stockFlowDetail().dataset);
        if (!rows.active() || rows.isEmpty())
            return;
        TF_Jxctj_Tb dialog(ctx.dm, ctx.state, this);
        // Capturing by reference works because the dataset belongs to the data module and the
        // dialog ends within this block.
        dialog.refresh = [&rows] { rows.requery(); };
        ctx.exec(dialog);
        return;
    }
    if (!(chkCost->isChecked() && ctx.state.showSummaryDifference)) {
        ui::notice(QString::fromUtf16(texts::kSyncInDetailOnly), this);
        return;
    }
    db::Dataset& summary = ctx.dm.query(stockFlowSummary().dataset);
    if (!summary.active() || summary.isEmpty())
        return;
    TF_Jxctj_Cehd dialog(ctx.dm, ctx.state, tab->dates()->from(), this);
    // The summary is rebuilt from the filters instead of being read again, so a refresh repeats
    // the whole search.
    dialog.refresh = [this] { btnSearch1Click(); };
    ctx.exec(dialog);
}

void TF_Jxctj::print()
{
    const bool summary = summaryMode();
    const Statistic& s = summary ? stockFlowSummary() : stockFlowDetail();
    // Works on a copy, so the print template and dataset name set here do not alter the shared
    // definition.
    Statistic layout = s;
    layout.templateName = summary ? QStringLiteral("jxchzb.fr3") : QStringLiteral("jxcmxb.fr3");
    layout.printDataset = summary ? QStringLiteral("jxchzb") : QStringLiteral("jxcmxb");
    tab->print(layout, {{QStringLiteral("ckName"), comCk->currentText()},
                        {QStringLiteral("date1"), tab->dates()->from().toString(QStringLiteral("yyyy-MM-dd"))},
                        {QStringLiteral("date2"), tab->dates()->to().toString(QStringLiteral("yyyy-MM-dd"))}});
}

void TF_Jxctj::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Window-system shows, such as restoring a minimised window, must not reset the filters.
    if (!event->spontaneous())
        FormActivate();
}

void TF_Jxctj::FormActivate()
{
    // The reset runs when the window is shown, not when a preview or dialog it opened closes,
    // so the filters and the goods handed over by the stock query stay.
    ui::applyFormFont(this, ctx.state.formFontSize);
    if (!ctx.activate(this, [this] {
            tsplb->reset();
            tkey->clear();
            chkZero->hide();
            chkQc->setChecked(false);
            chkExact->setChecked(false);
            // A handed-over goods key is searched exactly and used once. In that case the window
            // title is left as it stands; otherwise the standard one is put back.
            if (!handedGoods_.isEmpty()) {
                tkey->setText(handedGoods_);
                chkExact->setChecked(true);
                handedGoods_.clear();
            } else {
                setWindowTitle(t(u"进销存统计"));
            }
            const QDate today = ctx.dm.clock().today();
            tab->dates()->openOn(today);
            fillStatWarehouseCombo(comCk, ctx.dm, ctx.state);
            // Adds the entry for all warehouses unless it is already first. Its code "-1" is what
            // filter() turns into an empty code; an empty list stays empty.
            if (comCk->count() > 0 && comCk->itemText(0) != u"所有仓库")
                comCk->insertItem(0, t(u"所有仓库"), QVariant::fromValue(ui::TMyObject{QStringLiteral("-1")}));
            comCk->setCurrentIndex(0);
            classPanel->reopen();
            rMxb->setChecked(true);
            grids->setCurrentIndex(0);
            // Checked before it is hidden, so the first switch to the summary starts with this
            // option on.
            chkBq->setChecked(true);
            chkBq->hide();
            chkQc->show();
            // Unchecked before its visibility is decided, so an operator without the cost right
            // cannot keep cost figures from an earlier showing.
            chkCost->setChecked(false);
            const ColumnRights rights = columnRights(ctx.state);
            chkCost->setVisible(rights.cost);
            btnView->setEnabled(rights.cost && rights.sale);
            btnPrin->setEnabled(rights.cost && rights.sale);
            tab->applyRights();
        }))
        return;
    tab->runSearch();
}

// The exit button and Escape get here through reject(). The class dataset is closed along with
// both result sets, and the next activation calls the panel's reopen().
void TF_Jxctj::done(int result)
{
    for (const char16_t* name : {u"Q_GClass5", u"Q_Jxcmx", u"Q_Jxchz"})
        ctx.dm.query(QString::fromUtf16(name)).close();
    QDialog::done(result);
}

}  // namespace statistics
