// The stock-watching windows offscreen: the monthly stock cost rebuilt through its dialog,
// charted and printed; the stock alarm changing a minimum through its dialog and opening the
// batches; the expiry query printed and the batch trace searched.

#include "report/engine/output.h"
#include "stock/windows/batch_watch_windows.h"
#include "stock/windows/stock_alarm_window.h"
#include "stock/windows/stock_cost_window.h"
#include "stock/windows/stock_query_dialogs.h"
#include "tests/report/pdf_text.h"
#include "tests/stock/fixture.h"
#include "ui/data_grid.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLegend>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QValueAxis>
#include <gtest/gtest.h>

using namespace stock;
using stock_tests::kBranch;
using stock_tests::kMain;

namespace {

// Searches the whole tree below the parent by object name. The check is an EXPECT because an
// ASSERT, which returns without a value, does not compile in a function that returns one.
template <class W>
W* child(QObject& parent, const char* name)
{
    auto* w = parent.findChild<W*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Puts a report template into the fixture's own report folder, and has to run before the window
// prints. QFile::copy neither creates folders, hence the mkpath, nor overwrites, so a second call
// for the same name in one fixture would fail.
void shipTemplate(stock_tests::Fixture& f, const char* name)
{
    QDir().mkpath(f.t.folder() + QStringLiteral("report"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(CORVANE_TEMPLATE_DIR "/") + QLatin1String(name),
                            f.t.folder() + QStringLiteral("report/") + QLatin1String(name)));
}

}  // namespace

TEST(StockCostWindow, RebuildsThroughItsDialogChartsAndPrints)
{
    stock_tests::Fixture f;
    f.state.canSeeCostPrice = true;
    f.state.taxEnabled = false;
    // A purchase of 10 for 20 in January, then a sale of 4 for 16 in February that leaves 6 worth
    // 12. The figures checked in the table, the chart and the print go back to these two rows.
    for (const auto& [flag, date, stock, value, qty, amount] :
         {std::tuple{"cj", "2024-01-10", 10.0, 20.0, 10.0, 20.0}, std::tuple{"xs", "2024-02-03", 6.0, 12.0, 4.0, 16.0}})
        f.dm.execSql(QStringLiteral("insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, ck_sn, gl_kc, gl_kczje, "
                                    "gl_sl, gl_zje, gl_je, gl_lr) values (?, 'D1', ?, 'G1', ?, ?, ?, ?, ?, ?, 8)"),
                     {QString::fromLatin1(flag), QString::fromLatin1(date), kMain, stock, value, qty, amount, amount});
    shipTemplate(f, "kccb.fr3");
    ui::ScriptedMessages messages;
    TF_Kccb w(f.dm, f.state);
    const QString pdf = f.t.folder() + QStringLiteral("kccb.pdf");
    w.ctx.printOutput = [pdf](QWidget*) { return std::make_unique<report::PdfOutput>(pdf); };
    w.show();
    EXPECT_EQ(w.nian1->value(), 2024);
    EXPECT_EQ(w.yue1->currentText(), QStringLiteral("01"));
    EXPECT_EQ(w.yue2->currentText(), QStringLiteral("12"));
    EXPECT_EQ(w.comCk->itemText(0), QStringLiteral("所有仓库"));
    // The reference is taken once and read again after the rebuild. It is empty at first although
    // the ledger has rows, because the table lists months that have a snapshot.
    db::Dataset& table = f.dm.query(u"Q_Kcjs");
    EXPECT_TRUE(table.isEmpty());
    EXPECT_TRUE(w.grid->isColumnVisible(u"zje"));
    EXPECT_FALSE(w.grid->isColumnVisible(u"xsje3"));
    EXPECT_FALSE(w.grid->isColumnVisible(u"xscb"));

    // "库存统计" hands its months to the dialog, whose F5 rebuilds them and reads the table again.
    w.yue2->setCurrentIndex(1);
    QString months;
    // Stands in for the modal run: it shows the dialog, sends F5 and returns the result, so the
    // click below comes back with the rebuild done. The cast to a reference throws if some other
    // dialog is opened.
    w.ctx.runDialog = [&](QDialog& d) {
        auto& tj = dynamic_cast<TF_Kccb_Tj&>(d);
        months = tj.lrq1->text() + u' ' + tj.lrq2->text();
        tj.show();
        QTest::keyClick(&tj, Qt::Key_F5);
        return tj.result();
    };
    child<QPushButton>(w, "btn_Cxjs")->click();
    EXPECT_EQ(months, QStringLiteral("2024-01 2024-02"));
    EXPECT_EQ(messages.lastText(), QStringLiteral("统计完成！"));
    EXPECT_EQ(f.value("select count(*) from jxc_kcjs"), QStringLiteral("2"));
    // The balance after the February sale, the last row of that month, and not the 20 of January.
    EXPECT_EQ(f.value("select js_zje from jxc_kcjs where js_rq='2024-02' and ck_sn=?", {kMain}), QStringLiteral("12"));
    ASSERT_EQ(table.recordCount(), 2);
    // The newest month comes first, so the row read here is February with its sale of 4.
    EXPECT_EQ(table.fieldByName(u"js_rq").asString(), QStringLiteral("2024-02"));
    EXPECT_EQ(table.fieldByName(u"xssl").asString(), QStringLiteral("4"));
    EXPECT_EQ(w.grid->footerText(u"js_rq"), QStringLiteral("记录数：2"));

    // The chart: one bar per month, its value on it, the axis named after the warehouse.
    w.tab->pages()->setCurrentIndex(1);
    auto* bars = qobject_cast<QBarSeries*>(w.chart->chart()->series().value(0));
    ASSERT_NE(bars, nullptr);
    // Each month is a bar set of its own, not a category within one set. The sets follow the
    // table, so the first is February with 12.
    ASSERT_EQ(bars->count(), 2);
    EXPECT_EQ(bars->barSets().at(0)->at(0), 12);
    EXPECT_TRUE(bars->isLabelsVisible());
    EXPECT_FALSE(w.chart->chart()->legend()->isVisible());
    auto* axis = qobject_cast<QValueAxis*>(w.chart->chart()->axes(Qt::Vertical).value(0));
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(axis->titleText(), QStringLiteral("所有仓库库存成本"));

    child<QPushButton>(w, "btnPrin1")->click();
    const QStringList pages = testing_support::pdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    // The heading carries the months chosen in the window, and 16.00 is the February sale. The
    // file can be read straight after the click because printing has finished by then.
    for (const char* text : {"库存成本统计", "统计日期：2024年 01月至2024年 02月", "2024-02", "所有仓库", "16.00"})
        EXPECT_TRUE(pages[0].contains(QString::fromUtf8(text))) << text << "\n" << pages[0].toStdString();
}

TEST(StockAlarmWindow, ChangesAMinimumWithF5AndOpensTheBatches)
{
    stock_tests::Fixture f;
    f.state.canSeeCostPrice = false;
    f.dm.execSql(QStringLiteral("update jxc_goods set g_kc=2, g_zdkc=5 where g_sn='G1'"));
    // Stock 2 in the branch and 2 on the product itself, both below the minimum of 5, raise the
    // alarm in the branch's list and in the one over all warehouses. The main warehouse gets no
    // row.
    f.dm.execSql(QStringLiteral("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl) values ('G1', ?, 2, 2)"), {kBranch});
    f.dm.execSql(QStringLiteral("insert into jxc_tkc (g_sn, ck_sn, t_ph, t_yxq, t_sl) values ('G1', ?, 'P1', '2025-01', 2)"),
                 {kBranch});
    ui::ScriptedMessages messages;
    TF_Kcbj w(f.dm, f.state);
    std::vector<QString> dialogs;
    // Serves both dialogs of the window and tells them apart by type. The names are recorded in
    // order, so the list also shows when a click opened nothing.
    w.runDialog = [&](QDialog& d) {
        dialogs.push_back(d.objectName());
        d.show();
        if (auto* modi = dynamic_cast<TF_Kcbj_Modi*>(&d)) {
            // The field starts at 1, not at the current minimum of 5. It is selected first so that
            // typing replaces the 1; the point is then dropped and 12.5 becomes 125.
            EXPECT_EQ(modi->tNum->text(), QStringLiteral("1"));
            modi->tNum->selectAll();
            QTest::keyClicks(modi->tNum, QStringLiteral("12.5"));
            EXPECT_EQ(modi->tNum->text(), QStringLiteral("125"));   // no decimals
            QTest::keyClick(modi->tNum, Qt::Key_F5);
        } else if (auto* pc = dynamic_cast<TF_Kccx_Pc*>(&d)) {
            EXPECT_EQ(pc->lWarehouse->text(), QStringLiteral("分仓库"));
            EXPECT_EQ(pc->batches().recordCount(), 1);
        }
        return d.result();
    };
    w.show();
    ASSERT_EQ(w.alarms().recordCount(), 1);
    EXPECT_EQ(w.lName->text(), QStringLiteral("注射器"));
    EXPECT_FALSE(w.alarmPage->grid()->isColumnVisible(u"g_scjj"));
    EXPECT_EQ(w.alarmPage->grid()->footerText(u"g_name"), QStringLiteral("1"));

    QTest::keyClick(&w, Qt::Key_F2);
    child<QPushButton>(w, "btnModi1")->click();
    EXPECT_EQ(dialogs, std::vector<QString>{QStringLiteral("TF_Kcbj_Modi")});
    EXPECT_EQ(f.value("select g_zdkc from jxc_goods where g_sn='G1'"), QStringLiteral("125"));
    // The list shows the new minimum without a refresh by the test, so the window reads it again
    // after the dialog.
    EXPECT_EQ(w.alarms().fieldByName(u"g_zdkc").asString(), QStringLiteral("125"));

    // In one warehouse the minimum is not changed; the batches are that warehouse's.
    w.comCk->setCurrentIndex(w.comCk->findText(QStringLiteral("分仓库")));
    ASSERT_EQ(w.alarms().recordCount(), 1);
    // This click must open nothing: the names below hold one TF_Kcbj_Modi, from the earlier click,
    // and then the batches.
    child<QPushButton>(w, "btnModi1")->click();
    child<QPushButton>(w, "btn_Kcpc")->click();
    EXPECT_EQ(dialogs, (std::vector<QString>{QStringLiteral("TF_Kcbj_Modi"), QStringLiteral("TF_Kccx_Pc")}));

    // An empty alarm list leaves the movements and the name empty.
    w.comCk->setCurrentIndex(w.comCk->findText(QStringLiteral("主仓库")));
    // G1 has no jxc_kcsp row for the main warehouse, so nothing can fall below the minimum there.
    EXPECT_TRUE(w.alarms().isEmpty());
    EXPECT_TRUE(w.lName->text().isEmpty());
    EXPECT_FALSE(w.movements().active());
}

TEST(BatchWatchWindows, ExpiryListPrintsItsTitleAndTheTraceSearchesOnF2)
{
    stock_tests::Fixture f;
    for (const auto& [batch, expiry] : {std::pair{"A－1", "2024-04"}, std::pair{"B", "2026-01"}})
        f.dm.execSql(QStringLiteral("insert into jxc_tkc (g_sn, ck_sn, t_ph, t_yxq, t_sl, t_jhrq) values ('G1', ?, ?, ?, 3, "
                                    "'2023-05-06')"),
                     {kMain, QString::fromUtf8(batch), QString::fromLatin1(expiry)});
    f.dm.execSql(QStringLiteral("insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, ck_sn, t_ph, t_yxq, gl_sl) "
                                "values ('cj', 'CJ23050610001', '2023-05-06', 'G1', ?, 'A－1', '2024-04', 3)"),
                 {kMain});
    ui::ScriptedMessages messages;
    TF_Bzqcx expiry(f.dm, f.state);
    const QString pdf = f.t.folder() + QStringLiteral("expiry.pdf");
    expiry.printOutput = [pdf](QWidget*) { return std::make_unique<report::PdfOutput>(pdf); };
    int reminders = 0;
    // Counts the calls instead of opening a window, so the button can be checked by itself.
    expiry.openReminders = [&](QWidget*) { ++reminders; };
    expiry.show();
    EXPECT_EQ(expiry.tts->text(), QStringLiteral("60"));
    ASSERT_EQ(expiry.batches().recordCount(), 1);
    EXPECT_EQ(expiry.page->grid()->footerText(u"g_sn"), QStringLiteral("记录数：1"));
    expiry.tts->clear();
    QTest::keyClicks(expiry.tts, QStringLiteral("x800"));
    // The x is refused while typing and the digits stay.
    EXPECT_EQ(expiry.tts->text(), QStringLiteral("800"));
    QTest::keyClick(&expiry, Qt::Key_F2);
    EXPECT_EQ(expiry.batches().recordCount(), 2);
    child<QPushButton>(expiry, "btn_Prin")->click();
    const QStringList pages = testing_support::pdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    // The title takes the number of days from the field, and 6.00 is the total of the two batches
    // of 3.
    for (const char* text : {"商品过期查询", "查询还有800天过期的药品", "2023-05-06", "合计", "6.00"})
        EXPECT_TRUE(pages[0].contains(QString::fromUtf8(text))) << text << "\n" << pages[0].toStdString();
    child<QPushButton>(expiry, "btn_Zdbj")->click();
    EXPECT_EQ(reminders, 1);
    expiry.reject();

    TF_Spcx trace(f.dm, f.state);
    trace.show();
    // The trace runs no query on opening; its dataset becomes active with the first search. Typed
    // as a-1, the search still finds the batch stored as A－1.
    EXPECT_FALSE(trace.rows().active());
    QTest::keyClicks(trace.page->searchEdit(), QStringLiteral("a-1"));
    QTest::keyClick(&trace, Qt::Key_F2);
    ASSERT_EQ(trace.rows().recordCount(), 1);
    EXPECT_EQ(trace.rows().fieldByName(u"gl_djh").asString(), QStringLiteral("CJ23050610001"));
    EXPECT_EQ(trace.page->grid()->footerText(u"gl_sl"), QStringLiteral("3.00"));
}

// The sums under the quantities read as the quantities do: with three decimals kept, 0.125 and
// 0.5 sum to 0.625, not 0.63.
TEST(BatchWatchWindows, TheQuantitySumsTakeTheQuantityDecimals)
{
    stock_tests::Fixture f;
    for (const auto& [batch, qty] : {std::pair{"A", 0.125}, std::pair{"B", 0.5}}) {
        f.dm.execSql(QStringLiteral("insert into jxc_tkc (g_sn, ck_sn, t_ph, t_yxq, t_sl) values ('G1', ?, ?, '2024-04', ?)"),
                     {kMain, QString::fromLatin1(batch), qty});
        // Both ledger rows carry the same document number and differ in batch and quantity, so the
        // search by CJ2403 below has to list two rows and sum them.
        f.dm.execSql(QStringLiteral("insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, ck_sn, t_ph, t_yxq, gl_sl) "
                                    "values ('cj', 'CJ24030110001', '2024-03-01', 'G1', ?, ?, '2024-04', ?)"),
                     {kMain, QString::fromLatin1(batch), qty});
    }
    ui::ScriptedMessages messages;
    // Set before either window is built, so both are created with three decimals. 0.125 and 0.5
    // are exact in binary, so the sum carries no rounding error of its own.
    f.state.quantityDecimals = 3;
    TF_Bzqcx expiry(f.dm, f.state);
    expiry.show();
    ASSERT_EQ(expiry.batches().recordCount(), 2);
    EXPECT_EQ(expiry.page->grid()->footerText(u"t_sl"), QStringLiteral("0.625"));
    expiry.reject();
    TF_Spcx trace(f.dm, f.state);
    trace.show();
    QTest::keyClicks(trace.page->searchEdit(), QStringLiteral("CJ2403"));
    QTest::keyClick(&trace, Qt::Key_F2);
    ASSERT_EQ(trace.rows().recordCount(), 2);
    EXPECT_EQ(trace.page->grid()->footerText(u"gl_sl"), QStringLiteral("0.625"));
    trace.reject();
}

// The key fields of the alarm list and the expiry list drop the characters the searches refuse
// as they are typed.
TEST(StockWatchWindows, TheKeyFieldsDropTheRefusedCharacters)
{
    stock_tests::Fixture f;
    ui::ScriptedMessages messages;
    TF_Kcbj alarm(f.dm, f.state);
    alarm.show();
    TF_Bzqcx expiry(f.dm, f.state);
    expiry.show();
    // The casts bring both fields to QLineEdit, since the elements of a braced list in a range for
    // must have one type.
    for (QLineEdit* key : {static_cast<QLineEdit*>(alarm.alarmPage->searchEdit()), static_cast<QLineEdit*>(expiry.page->searchEdit())}) {
        // keyClicks sends one key at a time, so the characters are dropped during typing and not
        // at the search. Of the fifteen typed, g and 1 remain, in their order.
        QTest::keyClicks(key, QStringLiteral("g!\"%&',=?@[\\]^1"));
        EXPECT_EQ(key->text(), QStringLiteral("g1"));
    }
}
