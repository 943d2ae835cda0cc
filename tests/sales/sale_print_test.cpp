/*
 * Checks what printed sales papers say by rendering them to PDF and reading the text back. Both
 * tests fill a test database, copy the report templates into the report folder beside it and then
 * call printDocument. The first prints a sale that has draft lines but no stored header, so its
 * figures are computed from a DocHeader and handed over as name and value pairs. The second saves
 * an order first and prints it twice, with sale prices visible and then hidden.
 */
#include "common/documents/document_rules.h"
#include "common/printing/document_print.h"
#include "report/engine/output.h"
#include "common/documents/save_pipeline.h"
#include "sales/sale.h"
#include "sales/sales_order.h"
#include "tests/report/pdf_text.h"
#include "tests/sales/fixture.h"
#include "tests/support/qt_printers.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace sales;
using namespace sales_tests;
using testing_support::TestDatabase;

namespace {

QString variable(const std::vector<std::pair<QString, QString>>& vars, const char* name)
{
    for (const auto& [n, v] : vars)
        if (n == QLatin1String(name))
            return v;
    return QStringLiteral("<none>");
}

}  // namespace

TEST(SalePrint, AnUnsavedSalePrintsWhatTheWindowShows)
{
    TestDatabase db(TestDatabase::Tables::All);
    auto& dm = db.dm();
    addGoods(dm);
    addStock(dm, kSyringe, 10);
    common::RunState s = adminState(dm);
    s.saleTemplate = QStringLiteral("spxs.fr3");
    dm.execSql(QStringLiteral("insert into jxc_ysyfk (k_ghskh,k_type,k_rq,k_ljje,gl_djh) values (?,'kh','2022-08-01',50,'QC')"),
               {kCustomer});
    // The line goes straight into the draft table: price 10 times quantity 2 gives the 20 that the
    // header below repeats as due.
    dm.execSql(QStringLiteral("insert into jxc_lsxssp (gl_djh,g_sn,a_name,ls_dj,ls_sl,ls_zsl,ls_je,ls_taxdj,ls_zje,ls_dzl,"
                              "g_zhxs,dw_name) values (?,?,'admin',10,2,2,20,10,20,1,1,'支')"),
               {kFirst, kSyringe});
    common::documents::DocHeader h;
    h.number = kFirst;
    h.date = kToday;
    h.party = kCustomer;
    h.operatorName = QStringLiteral("admin");
    h.trade.due = 20;
    h.trade.paid = 15;
    h.trade.settleMode = 1;
    const auto vars = saleEntryPrintVariables(dm, s, h, {QStringLiteral("普通客户"), QStringLiteral("主仓库"), QStringLiteral("默认员工")});
    EXPECT_EQ(variable(vars, "checker"), QString());
    EXPECT_EQ(variable(vars, "chkrq"), QString());
    EXPECT_EQ(variable(vars, "khqk"), QStringLiteral("50"));
    // The earlier debt of 50 plus the 20 due less the 15 paid makes 55, while khqk keeps the 50
    // from before this sale.
    EXPECT_EQ(variable(vars, "ljqkje"), QStringLiteral("55"));
    EXPECT_EQ(variable(vars, "yf"), QStringLiteral("贰拾元整"));
    EXPECT_EQ(variable(vars, "sf"), QStringLiteral("壹拾伍元整"));

    const QString to = db.folder() + QStringLiteral("report/");
    QDir().mkpath(to);
    ASSERT_TRUE(QFile::copy(QStringLiteral(CORVANE_TEMPLATE_DIR "/spxs.fr3"), to + QStringLiteral("spxs.fr3")));
    const QString pdf = db.folder() + QStringLiteral("sale.pdf");
    report::PdfOutput out(pdf);
    const common::PrintResult r = common::printDocument(dm, s, kFirst, QStringLiteral("spxs"), out, vars);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    const QString text = testing_support::pdfPages(pdf).join(u'\n');
    for (const char* expected : {"名称：普通客", "主仓库", "注射器", "累计欠款：55.00", "上次欠款：50.00", "不含税金额(大写)：贰拾元整", "审核：     "})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
}

TEST(SalePrint, ASavedOrderPrintsWithItsPricesOnlyForThoseWhoSeeThem)
{
    TestDatabase db(TestDatabase::Tables::All);
    auto& dm = db.dm();
    addGoods(dm);
    common::RunState s = adminState(dm);
    s.approveOnSave = true;
    const QString order = QStringLiteral("XD22082810001");
    dm.execSql(QStringLiteral("insert into jxc_xssp (gl_djh,g_sn,a_name,ls_dj,ls_sl,ls_zsl,ls_je,ls_taxdj,ls_zje,ls_dzl,"
                              "g_zhxs,dw_name) values (?,?,'admin',12.5,8,8,100,12.5,100,1,1,'支')"),
               {order, kSyringe});
    common::documents::DocHeader h;
    h.number = order;
    h.date = kToday;
    h.party = kCustomer;
    h.warehouse = kWarehouse;
    h.operatorName = QStringLiteral("admin");
    // Must agree with the single line inserted above, whose 8 at 12.5 make the 100 in due and
    // paid.
    h.lineCount = 1;
    h.trade.due = 100;
    h.trade.paid = 100;
    common::documents::saveDocument(dm, s, salesOrderKind(), salesOrderRules(), h);

    const QString to = db.folder() + QStringLiteral("report/");
    QDir().mkpath(to);
    for (const char* file : {"xsd.fr3", "xsd2.fr3"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(CORVANE_TEMPLATE_DIR "/") + QLatin1String(file), to + QLatin1String(file)));
    for (const bool prices : {true, false}) {
        s.canSeeSalePrice = prices;
        const QString pdf = db.folder() + QStringLiteral("order.pdf");
        // Both passes write to the same path. Without the removal, a second print that produced
        // nothing could pass on the first one's text.
        QFile::remove(pdf);
        report::PdfOutput out(pdf);
        const common::PrintResult r = common::printDocument(dm, s, order, QStringLiteral("spdd"), out, {});
        ASSERT_TRUE(r.ok()) << r.message.toStdString();
        const QString text = testing_support::pdfPages(pdf).join(u'\n');
        EXPECT_TRUE(text.contains(order)) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("10000001"))) << text.toStdString();
        // Compares with the flag itself, so the amount must appear on the first pass and be absent
        // on the second.
        EXPECT_EQ(text.contains(QStringLiteral("100.00")), prices) << text.toStdString();
    }
}
