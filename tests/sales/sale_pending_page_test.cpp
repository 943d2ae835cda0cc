/*
 * Drives the page of pending sales in a real sale window: continuous printing, printing and
 * exporting the list, and filtering it by customer. The fixture saves two sales through the
 * barcode box and the OK button, then opens the page, so each test starts from the same two rows.
 * Questions and file choices are answered from a script that must be filled before the click that
 * needs it. Printed output goes to PDF files and exports to a workbook, both read back to check
 * their contents.
 */
#include "common/printing/document_list.h"
#include "common/printing/document_print.h"
#include "report/engine/output.h"
#include "sales/windows/sale_window.h"
#include "tests/purchasing/typing.h"
#include "tests/report/pdf_text.h"
#include "tests/sales/fixture.h"
#include "tests/support/qt_printers.h"
#include "tests/support/xlsx_check.h"
#include "ui/documents/barcode_panel.h"
#include "ui/documents/party_panel.h"
#include "ui/documents/pending_page.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace sales;
using namespace sales_tests;
using purchasing_tests::typeInto;
using testing_support::PdfPerReport;
using testing_support::TestDatabase;
using ui::Button;

namespace {

// The number the program gives to the second sale the fixture saves. The fixture's update finds
// that sale by it, so a change in numbering breaks the setup as well as the tests.
const QString kSecond = QStringLiteral("XS22082810002");
const QString kHospital = QStringLiteral("华康医院");

// Two pending sales of 20 each: the first for the walk-in customer, the second for a hospital.
struct PendingFixture {
    // Order matters: dm refers into t, and window is built from dm and state, so it comes last and
    // is destroyed first.
    TestDatabase t{TestDatabase::Tables::All};
    db::TF_DataModule& dm = t.dm();
    common::RunState state;
    ui::ScriptedMessages messages;
    TF_Spxs window;

    PendingFixture() : window(dm, state)
    {
        addGoods(dm);
        addStock(dm, kSyringe, 40);
        dm.execSql(QStringLiteral("update jxc_user set u_xs=1"));
        // The new customer takes kt_sn from the existing one, so that row has to be there; without
        // it the select inserts nothing. HKYY is the code the filter test types.
        dm.execSql(QStringLiteral("insert into jxc_khxx (kh_sn,kh_name,kh_jm,kt_sn,kh_forbid) "
                                  "select '100002',?,'HKYY',kt_sn,0 from jxc_khxx where kh_sn=?"),
                   {kHospital, kCustomer});
        // Assigned into the object the window was built with, before the window is shown and used.
        state = adminState(dm);
        state.formFontSize = 9;
        state.canSeeSalePrice = true;
        window.show();
        for (int i = 0; i < 2; ++i) {
            // Two scans of the syringe at 10 make a sale of 20, and the two sales use 4 of the 40
            // in stock.
            for (int scan = 0; scan < 2; ++scan) {
                typeInto(window.barcodePanel()->tSptm, kSyringeBarcode);
                QTest::keyClick(window.barcodePanel()->tSptm, Qt::Key_Return);
            }
            // Set anew for each sale and before the click, since the question comes up while
            // btnOKClick is running.
            messages.answers = {Button::Yes};
            window.btnOKClick();
        }
        // Both sales are entered for the walk-in customer; the second is moved to the hospital
        // directly in the table.
        dm.execSql(QStringLiteral("update jxc_lsxsd set kh_sn='100002' where gl_djh=?"), {kSecond});
        // Opened last, when both sales and the changed customer are stored, so the tests can use
        // the list without reloading it.
        window.pages()->setCurrentWidget(window.pendingPage());
    }
    ui::PendingPage& page() { return *window.pendingPage(); }
};

// Joins the text of all pages, so a search does not depend on the page a value lands on.
QString pdfText(const QString& file)
{
    return testing_support::pdfPages(file).join(u'\n');
}

}  // namespace

TEST(SalePendingPage, ContinuousPrintAsksOnceAndHandsOverTheListedNumbersInOrder)
{
    PendingFixture f;
    ASSERT_EQ(f.page().list().recordCount(), 2);
    ASSERT_TRUE(f.page().btnPrintAll->isVisible());
    QStringList printed;
    // Replaces the step that would print, so the test sees just the numbers handed over, in their
    // order.
    f.window.dialogs.printEach = [&printed](const QStringList& numbers) { printed = numbers; };
    f.messages.answers = {Button::No};
    f.page().btnPrintAll->click();
    EXPECT_EQ(f.messages.lastText(), QString::fromUtf16(ui::kPrintAllQuestion));
    // After No the hook has not been called. Checking this before the Yes click shows that the
    // question really holds printing back.
    EXPECT_TRUE(printed.isEmpty());
    f.messages.answers = {Button::Yes};
    f.page().btnPrintAll->click();
    EXPECT_EQ(printed, (QStringList{kFirst, kSecond}));
}

TEST(SalePendingPage, DocumentsPrintOneAfterAnotherWithTheTemplateOfTheSettings)
{
    PendingFixture f;
    const QString to = f.t.folder() + QStringLiteral("report/");
    PdfPerReport out(f.t.folder());
    // Without the template nothing prints and the reason is given.
    f.state.saleTemplate = QStringLiteral("spxs.fr3");
    const common::PrintResult missing = common::printDocuments(f.dm, f.state, {kFirst, kSecond}, QStringLiteral("spxs"), out);
    EXPECT_EQ(missing.status, common::PrintStatus::NoTemplate);
    EXPECT_TRUE(out.files.isEmpty());

    // QFile::copy does not create folders, so the report folder has to exist before the template
    // is copied into it.
    QDir().mkpath(to);
    ASSERT_TRUE(QFile::copy(QStringLiteral(CORVANE_TEMPLATE_DIR "/spxs.fr3"), to + QStringLiteral("spxs.fr3")));
    const common::PrintResult r = common::printDocuments(f.dm, f.state, {kFirst, kSecond}, QStringLiteral("spxs"), out);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    // Stops the test here when a file is missing, since the lines below index the list.
    ASSERT_EQ(out.files.size(), 2);
    EXPECT_TRUE(pdfText(out.files[0]).contains(kFirst));
    EXPECT_TRUE(pdfText(out.files[1]).contains(kSecond));
    // Looks for the first three of the name's four characters, so a name broken after the third
    // still matches.
    EXPECT_TRUE(pdfText(out.files[1]).contains(kHospital.left(3))) << "each with its own header";
}

TEST(SalePendingPage, ListPrintShowsTheListedSalesWithTheirSums)
{
    PendingFixture f;
    const QString pdf = f.t.folder() + QStringLiteral("list.pdf");
    report::PdfOutput out(pdf);
    // Takes the page's own list, so the printout covers the rows the page shows. The total
    // expected below is 20 + 20 = 40.00.
    const common::PrintResult r = common::printDocumentList(f.dm, pendingSalesList(), f.page().list(), out);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    const QString text = pdfText(pdf);
    for (const QString& expected : {QStringLiteral("销售审核单据清单"), QStringLiteral("打印时间："), QStringLiteral("原始单号"),
                                    kFirst, kSecond, QStringLiteral("合计"), QStringLiteral("40.00")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
}

TEST(SalePendingPage, ExportWritesTheListAsShown)
{
    PendingFixture f;
    const QString file = f.t.folder() + QStringLiteral("pending.xlsx");
    // Answers the file choice that the export button brings up.
    f.messages.files = {file};
    f.page().btnExport->click();
    const auto xlsx = testing_support::readXlsx(file);
    ASSERT_TRUE(xlsx.ok) << xlsx.error.toStdString();
    // One heading row and two sales. The rows are indexed below, so a wrong count has to end the
    // test here.
    ASSERT_EQ(xlsx.rows.size(), 3);
    EXPECT_EQ(xlsx.rows[0].value(0), QStringLiteral("单据号"));
    EXPECT_EQ(xlsx.rows[1].value(0), kFirst);
    EXPECT_EQ(xlsx.rows[2].value(2), kHospital);
}

TEST(SalePendingPage, TheCustomerFilterChoosesWhoseSalesAreListed)
{
    PendingFixture f;
    ui::PendingPage& page = f.page();
    // The typed code matches only the hospital, which leaves one row in the popup for F5 to take.
    typeInto(page.tGhsName, QStringLiteral("HKYY"));
    ASSERT_TRUE(page.partyFilter->isVisible());
    EXPECT_EQ(page.partyFilter->dataset().recordCount(), 1);
    QTest::keyClick(page.tGhsName, Qt::Key_F5);
    EXPECT_FALSE(page.partyFilter->isVisible());
    EXPECT_EQ(page.tGhsName->text(), kHospital);
    // Taking the customer also reloads the list: only the hospital's sale is left and it becomes
    // the current one.
    ASSERT_EQ(page.list().recordCount(), 1);
    EXPECT_EQ(page.currentNumber(), kSecond);

    page.btnSearchGhs->click();
    ASSERT_TRUE(page.partyFilter->isVisible());
    EXPECT_EQ(page.partyFilter->dataset().recordCount(), 2) << "the button shows every customer";
    // Ticking the box while the popup is open closes it, replaces the chosen name and brings both
    // sales back.
    page.chkAllParties->setChecked(true);
    EXPECT_FALSE(page.partyFilter->isVisible());
    EXPECT_EQ(page.tGhsName->text(), QStringLiteral("全部客户"));
    EXPECT_EQ(page.list().recordCount(), 2);
}
