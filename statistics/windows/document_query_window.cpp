/*
 * Runs the document search dialog over two datasets of the data module: Q_Djcx1 holds the
 * documents found, Q_Djcx2 the lines of the current one. Showing the dialog resets the dates and
 * the key and starts a search. A search refills the list and then the lines, while moving to
 * another row refills just the lines. Double-clicking a row or pressing the view button opens the
 * preview of the current document. Both datasets outlive the dialog, so done() closes them.
 */
#include "statistics/windows/document_query_window.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "statistics/sales_statistics.h"
#include "ui/data_grid.h"
#include "ui/form_font.h"
#include "ui/key_preview.h"
#include "ui/list_page.h"
#include "ui/messages.h"
#include "report/engine/output.h"
#include "ui/printing/document_print_window.h"

#include <QKeyEvent>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

namespace statistics {

TF_Djcx::TF_Djcx(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : QDialog(parent), ctx(dm, state), tab(new StatisticsTab(ctx, this)), tkey(nullptr), linesLabel(new QLabel(this))
{
    setObjectName(QStringLiteral("TF_Djcx"));
    setWindowTitle(QStringLiteral("单据查询"));
    tab->addButton("btnExit", QStringLiteral("退出"), [this] { reject(); });
    tab->addButton("btnView", QStringLiteral("查看单据"), [this] { ctx.run(this, [this] { viewDocument(); }); });
    tab->body()->insertWidget(0, new QLabel(QStringLiteral("单据查询可以查询系统中的所有有关库存操作的单据，包括：\n"
                                                           "采购进货单、采购退货单、销售单、销售退货单、库存调拨单、库存报损单、库存报溢单等。"),
                                            tab));
    tab->addDates("tdate1", "tdate2");
    tkey = tab->addKeyEdit(QStringLiteral("输入单据号、原始单号或备注信息进行查询："), "tkey");
    tab->addSearchButton("btnSearch3");
    ui::DataGrid* list = tab->makeGrid(documentList(), tab);
    tab->body()->addWidget(list, 1);
    auto* caption = new QLabel(QStringLiteral("单据的详细内容："), tab);
    tab->body()->addWidget(caption);
    linesLabel->setParent(tab);
    tab->body()->addWidget(linesLabel);
    tab->body()->addWidget(tab->makeGrid(documentLines(), tab), 1);
    connect(list, &ui::DataGrid::rowDoubleClicked, this, [this](int) { ctx.run(this, [this] { viewDocument(); }); });
    // Moving to another document reloads its lines, unless ctx.activating is set. The dataset
    // outlives the dialog; passing this as the context object drops the connection when the dialog
    // is destroyed.
    connect(&dm.query(u"Q_Djcx1"), &db::Dataset::currentChanged, this, [this](int) {
        if (!ctx.activating)
            ctx.run(this, [this] { setDjDetail(); });
    });
    tab->search = [this] { btnSearch3Click(); };
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tab);
    resize(1100, 680);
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

void TF_Djcx::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show event comes from the window system, for example on restoring a minimized
    // window. Skipping it keeps the dates and key the user has entered.
    if (!event->spontaneous())
        FormActivate();
}

void TF_Djcx::FormActivate()
{
    ui::applyFormFont(this, ctx.state.formFontSize);
    const QDate today = ctx.dm.clock().today();
    // The dates and the key are reset before the search, because btnSearch3Click reads its filter
    // from these widgets.
    tab->dates()->openOn(today);
    tkey->clear();
    tab->runSearch();
}

void TF_Djcx::btnSearch3Click()
{
    DocumentQueryFilter f;
    f.from = tab->dates()->from();
    f.to = tab->dates()->to();
    f.key = tkey->text();
    f.boundOperator = boundOperatorOf(ctx.state);
    // An in-memory filter left on the dataset would hide rows of the new result.
    ctx.dm.query(u"Q_Djcx1").setFilter({});
    tab->show(documentList(), documentListQuery(f));
    // Called directly so that the lines match the new list even when ctx.activating keeps
    // currentChanged from doing it.
    setDjDetail();
}

void TF_Djcx::setDjDetail()
{
    db::Dataset& list = ctx.dm.query(u"Q_Djcx1");
    // Without a current document the lines are closed and the label emptied, so nothing of an
    // earlier document stays on screen.
    if (!list.active() || list.isEmpty()) {
        ctx.dm.query(u"Q_Djcx2").close();
        linesLabel->clear();
        return;
    }
    const QString number = list.fieldByName(u"djh").asString();
    linesLabel->setText(QStringLiteral("单据") + number + QStringLiteral("的详细内容："));
    const Query lines = documentLinesQuery(number);
    // A number for which no lines query exists gives empty SQL. The lines grid is then emptied,
    // while the label still names the document.
    if (lines.sql.isEmpty())
        ctx.dm.query(u"Q_Djcx2").close();
    else
        tab->show(documentLines(), lines);
}

void TF_Djcx::viewDocument()
{
    db::Dataset& list = ctx.dm.query(u"Q_Djcx1");
    if (!list.active() || list.isEmpty())
        return;
    const QString number = list.fieldByName(u"djh").asString();
    const QString kind = documentQueryPrintKind(number);
    if (kind.isEmpty())
        return;
    const auto output = ctx.printOutput(this);
    // A till sale or return is recognised by a row in jxc_posxsd. The kind is tested first, so
    // other documents cost no query: spxs with a row there goes to the POS report, spxs without
    // one to the stored document print.
    const bool till = (kind == u"spxs" || kind == u"xsth") &&
                      !ctx.dm.getSqlValue(QStringLiteral("select gl_djh from jxc_posxsd where gl_djh=? limit 1"), {number})
                           .isEmpty();
    if (till)
        printing::showPosDocReport(ctx.dm, number, this, output.get());
    else
        printing::printStoredDocument(ctx.dm, ctx.state, number, kind, *output, this);
}

void TF_Djcx::done(int result)
{
    // Accepting and rejecting both end in done(), so the datasets are closed whichever way the
    // dialog is left.
    ctx.dm.query(u"Q_Djcx1").close();
    ctx.dm.query(u"Q_Djcx2").close();
    QDialog::done(result);
}

}  // namespace statistics
