// The customer dealings and the receivables management windows: open amounts drawn in colour,
// the open-documents filter before the statement printed to PDF, the settle refusals and the
// summary of the management window.

#include "finance/windows/dealings_window.h"
#include "finance/windows/ledger_window.h"
#include "report/engine/output.h"
#include "tests/common/print_fixture.h"
#include "tests/finance/fixture.h"
#include "tests/report/pdf_text.h"
#include "ui/data_grid.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace finance_tests;
using testing_support::insertRow;

namespace {

// Drives the real windows through their buttons, menu actions and keys, and checks what the grids,
// the printed PDF and the message texts show. The helpers supply the report template and approved
// sales; a test then builds its window on the shared data module and replaces the outward steps,
// printing and settling, with its own functions before clicking. Test data has to be in the tables
// before show(), because the tests read the documents straight after it. ScriptedMessages is
// created before the window, so messages raised by a click can be read back as text instead of
// waiting for a user.
void shipTemplate(Db& d, const char* name)
{
    QDir().mkpath(d.t.folder() + QStringLiteral("report"));
    // QFile::copy returns false when the target already exists, so a template can be shipped once
    // per folder. A failed ASSERT in this helper ends the helper alone; the calling test carries
    // on and fails later, at printing.
    ASSERT_TRUE(QFile::copy(QStringLiteral(CORVANE_TEMPLATE_DIR "/") + QLatin1String(name),
                            d.t.folder() + QStringLiteral("report/") + QLatin1String(name)));
}

// What stays open is due - paid - discount - settled: sale(d, number, 100, 60, 10, 20) leaves 10,
// and (40, 40, 0, 0) leaves nothing. Date, customer and status are the same for all sales made
// here, so the tests tell them apart by number and open amount.
void sale(Db& d, const char* number, double due, double paid, double discount, double settled)
{
    insertRow(d.dm(), "jxc_lsxsd", {{"gl_djh", number}, {"kh_sn", "100001"}, {"ck_sn", "200001"},
                                    {"ls_xsrq", "2022-08-10"}, {"ls_yfje", due}, {"ls_sfje", paid}, {"ls_yhje", discount},
                                    {"ls_hkje", settled}, {"u_sn", "100001"}, {"ls_status", 1}});
}

}  // namespace

TEST(DealingsWindow, OpenDocumentsFilteredAndStatementPrinted)
{
    Db d;
    d.state.canSeeCostPrice = true;
    d.state.canSeeSalePrice = true;
    d.state.docCollectionEnabled = true;
    shipTemplate(d, "khdzd.fr3");
    insertRow(d.dm(), "jxc_ckxx", {{"ck_sn", "200001"}, {"ck_name", "器械仓"}});
    sale(d, "XS22081010001", 100, 60, 10, 20);
    sale(d, "XS22081010002", 40, 40, 0, 0);
    // This books 40 as the customer's debt, separately from the sale's own figures. The printed
    // statement is searched for this 40, which none of the sale's amounts (100, 60, 10, 20, open
    // 10) would supply.
    d.owe(QStringLiteral("kh"), QStringLiteral("XS22081010001"), QStringLiteral("2022-08-10"), 40);
    ui::ScriptedMessages messages;
    finance::DealingsWindow w(d.dm(), d.state, finance::customerDealings());
    const QString pdf = d.t.folder() + QStringLiteral("statement.pdf");
    // Has to be set before the print button is clicked. The path is captured by value, and a new
    // output is handed over on each call, so the window owns what it prints to.
    w.printOutput = [pdf](QWidget*) { return std::make_unique<report::PdfOutput>(pdf); };
    w.show();
    ASSERT_EQ(w.documents().recordCount(), 2);
    QAbstractItemModel* model = w.page->grid()->view()->model();
    // Columns 6 and 7 are addressed by position, so inserting or moving a grid column means
    // adapting these checks. The second sale has nothing open, and its cell must then give no
    // colour at all rather than a default one.
    EXPECT_EQ(model->index(0, 6).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red)) << "open 10";
    EXPECT_EQ(model->index(0, 7).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue)) << "settled 20";
    EXPECT_FALSE(model->index(1, 6).data(Qt::ForegroundRole).isValid());
    EXPECT_EQ(w.lines().active(), true);

    // The action is found by its full caption, including the (&Y) mnemonic. If the caption
    // changes, the loop triggers nothing and the count below stays at 2, which makes the test fail
    // there.
    for (QAction* a : w.filterMenu->actions())
        if (a->text() == u"欠款单据查询(&Y)")
            a->trigger();
    ASSERT_EQ(w.documents().recordCount(), 1);
    w.findChild<QPushButton*>(QStringLiteral("btnPrint"))->click();
    const QString page = testing_support::pdfPages(pdf).join(QString());
    // (The PDF's text layer renders 户 as its traditional twin, so the title is checked in part.)
    for (const char* text : {"所有", "对账单", "XS22081010001", "40"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(text))) << text << "\n" << page.toStdString();
    // The fully paid sale was filtered out of the grid, so it must be missing on paper too: the
    // statement prints the filtered rows, not the whole query result.
    EXPECT_FALSE(page.contains(QStringLiteral("XS22081010002")));

    // A name typed but never picked filters by exactly that name.
    w.partyEdit->setText(QStringLiteral("无此客户"));
    w.search();
    EXPECT_EQ(w.documents().recordCount(), 0);
    w.partyEdit->setText(QStringLiteral("普通客户"));
    w.search();
    EXPECT_EQ(w.documents().recordCount(), 1) << "the open-documents filter stays on the new rows";
    // Both sales belong to this customer, so lifting the filter while the name stays in the edit
    // brings back the paid one as well.
    w.applyFilter(finance::DealingsFilter::All);
    EXPECT_EQ(w.documents().recordCount(), 2);
}

TEST(LedgerWindow, SummaryAndSettleRefusals)
{
    Db d;
    d.state.docCollectionEnabled = true;
    d.dm().execSql(QStringLiteral("update jxc_ysyfk set u_sn=?"), {kStaff});
    d.owe(QStringLiteral("kh"), QStringLiteral("YS22081010001"), QStringLiteral("2022-08-10"), 50);
    // The update has no where clause and reaches just the rows present when it runs. It therefore
    // has to come after owe(), so that the new debt gets the staff member too.
    d.dm().execSql(QStringLiteral("update jxc_ysyfk set u_sn=?"), {kStaff});
    ui::ScriptedMessages messages;
    finance::LedgerWindow w(d.dm(), d.state, finance::receivableSide());
    QStringList settled;
    // Stands in for the settling dialog and records the number it is given. The list being empty
    // at the end shows that both refusals happen before this function is called, not merely that a
    // message appeared.
    w.settleDocument = [&](const QString& n) {
        settled << n;
        return QString();
    };
    w.show();
    ASSERT_GE(w.documents().recordCount(), 1);
    // Settling acts on the current row, so the debt has to be located first; the table may hold
    // other rows. Its YS number is neither a sale nor a return, which leads to the first refusal.
    ASSERT_TRUE(w.documents().locate(u"gl_djh", db::Value(QStringLiteral("YS22081010001"))));
    w.btnSettle->click();
    EXPECT_EQ(messages.lastText(), u"只能对销售单或退货单进行收款！");
    w.rHzb->click();
    EXPECT_EQ(w.view(), finance::LedgerWindow::View::Summary);
    // The summary condenses the debts to one row whose open amount is the 50 booked above.
    ASSERT_EQ(w.summary().recordCount(), 1);
    EXPECT_EQ(w.summary().text(0, w.summary().fieldIndex(u"wfje")), u"50");
    // The same button now gives a different text, because the view is refused whatever document
    // was current before.
    w.btnSettle->click();
    EXPECT_EQ(messages.lastText(), u"收款只能在“单据表”进行！");
    EXPECT_TRUE(settled.isEmpty());
}

TEST(DealingsWindow, DocumentFilterStaysInTheWindow)
{
    Db d;
    d.state.canSeeCostPrice = true;
    d.state.canSeeSalePrice = true;
    insertRow(d.dm(), "jxc_ckxx", {{"ck_sn", "200001"}, {"ck_name", "器械仓"}});
    sale(d, "XS22081010001", 100, 60, 10, 20);
    sale(d, "XS22081010002", 40, 40, 0, 0);
    ui::ScriptedMessages messages;
    finance::DealingsWindow w(d.dm(), d.state, finance::customerDealings());
    w.show();
    ASSERT_EQ(w.documents().recordCount(), 2);
    for (QAction* a : w.filterMenu->actions())
        if (a->text() == u"欠款单据查询(&Y)")
            a->trigger();
    ASSERT_EQ(w.documents().recordCount(), 1);
    // Escape hides the window but the object lives on, and with it the chosen filter. That is the
    // state the rest of the test needs: a kept, invisible window whose dataset is used by others.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());

    // The document list is shared: the daily reports read other rows into it.
    db::Dataset& shared = d.dm().query(u"Q_KhDj");
    // This query selects a single column, without the amounts that the open-documents filter looks
    // at. Both sales must come through, whereas a filter left on the dataset would hide one.
    EXPECT_NO_THROW(d.dm().openQuery(shared, QStringLiteral("select gl_djh from jxc_lsxsd order by gl_djh")));
    EXPECT_EQ(shared.recordCount(), 2) << "no filter of the dealings window on them";
    shared.close();

    // Showing the window again loads its own rows back into the dataset closed just above and puts
    // the filter on them, so one sale is listed, not the two read in between.
    w.show();
    EXPECT_EQ(w.documents().recordCount(), 1) << "the window's own filter stays while it is kept";
    w.applyFilter(finance::DealingsFilter::All);
    EXPECT_EQ(w.documents().recordCount(), 2);
}
