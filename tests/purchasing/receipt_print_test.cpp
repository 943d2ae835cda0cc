/*
 * Prints a purchase receipt whose header exists only in memory and searches the text of the
 * resulting PDF. The test stores one goods line, fills a header in code, turns it into print
 * variables and passes those to the printing call, which uses a template copied next to the test
 * database. The goods line comes from the database and the supplier, date and sums from the
 * variables, so both sources have to meet in one printout.
 */
#include "common/documents/document_rules.h"
#include "common/printing/document_print.h"
#include "purchasing/receipt.h"
#include "report/engine/output.h"
#include "tests/purchasing/fixture.h"
#include "tests/report/pdf_text.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace purchasing;
using namespace purchasing_tests;
using testing_support::TestDatabase;

// A receipt printed from the entry page before it is saved: the supplier as shown with its
// record's contact, no approver, approval date or discount, and the due and paid on screen in
// capitals.
TEST(ReceiptPrint, AnUnsavedReceiptPrintsWhatTheWindowShows)
{
    TestDatabase db(TestDatabase::Tables::All);
    auto& dm = db.dm();
    addGoods(dm);
    common::RunState s = adminState(dm);
    const QString number = QStringLiteral("CJ22082810001");
    dm.execSql(QStringLiteral("update jxc_ghsxx set ghs_lxr='王立', ghs_tele='0571-88886666', ghs_xkzh='浙食药监械经营许20150001' "
                              "where ghs_sn='100001'"));
    // 552 pieces at 0.5 make 276, the sum the header below carries as due.
    dm.execSql(QStringLiteral("insert into jxc_jhsp (j_sn,g_sn,a_name,jh_dj,jh_sl,jh_zsl,jh_je,jh_taxdj,jh_zje,jh_dzl,"
                              "dw_name) values (?,?,'admin',0.5,552,552,276,0.5,276,1,'支')"),
               {number, kSyringe});
    common::documents::DocHeader h;
    h.number = number;
    h.date = QStringLiteral("2022-08-28");
    h.party = QStringLiteral("100001");
    h.operatorName = QStringLiteral("admin");
    h.trade.due = 276;
    h.trade.paid = 200.05;
    const auto vars = receiptEntryPrintVariables(dm, s, h, {QStringLiteral(" 默认供货商 "), QStringLiteral("主仓库"), QStringLiteral("李明")});

    const QString to = db.folder() + QStringLiteral("report/");
    QDir().mkpath(to);
    // The copy must be in place before printing, because printDocument is given only the name cgjh
    // and no path.
    ASSERT_TRUE(QFile::copy(QStringLiteral(CORVANE_TEMPLATE_DIR "/cgjh.fr3"), to + QStringLiteral("cgjh.fr3")));
    const QString pdf = db.folder() + QStringLiteral("receipt.pdf");
    report::PdfOutput out(pdf);
    const common::PrintResult r = common::printDocument(dm, s, number, QStringLiteral("cgjh"), out, vars);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    const QString text = testing_support::pdfPages(pdf).join(u'\n');
    // 276 must read 贰佰柒拾陆元整, and 200.05 must read 贰佰元零伍分, where 零 marks the empty tenths.
    for (const char* expected : {"默认供货商", "王立", "0571-88886666", "浙食药监械经营许20150001", "主仓库", "李明",
                                 "一次性使用无菌注射器", "贰佰柒拾陆元整", "贰佰元零伍分", "2022-08-28"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
}
