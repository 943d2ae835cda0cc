// The account card, the waybills and the couriers as the program opens them: the sales browser's
// "打快递单", the waybill printed through its company's template, a company added from the
// waybill dialog, a contact logged on the customer card.

#include "apps/corvane/module_windows.h"
#include "finance/windows/account_card_window.h"
#include "masterdata/windows/courier_windows.h"
#include "masterdata/windows/department_windows.h"
#include "report/engine/output.h"
#include "report/windows/designer_window.h"
#include "sales/windows/sales_query_window.h"
#include "tests/masterdata/goods_fixture.h"
#include "tests/masterdata/window_helpers.h"
#include "tests/report/pdf_text.h"
#include "ui/data_grid.h"
#include "ui/documents/party_panel.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <gtest/gtest.h>

using masterdata_test::child;
using masterdata_test::GoodsFixture;
using masterdata_test::whenModal;

namespace {

// Finds the window by name among the program's registered window classes and builds it with the
// fixture's data module and state, so a test also proves the registration. The caller owns the
// dialog. The tests declare `windows` before the returned pointer, so the dialog is destroyed
// first.
std::unique_ptr<QDialog> create(GoodsFixture& f, shell::ModuleWindows& windows, const char16_t* name)
{
    const shell::WindowClass* c = corvane::findWindowClass(name);
    EXPECT_TRUE(c && c->create);
    return c->create(shell::WindowContext{f.dm(), f.state, windows});
}

// Written with plain SQL, so the tests don't depend on the customer dialog. The contact, phone and
// addresses are the values that the waybill dialogs are expected to pick up.
void addCustomer(GoodsFixture& f)
{
    f.dm().execSql(QStringLiteral("insert into jxc_khxx (kh_sn, kh_name, kh_jm, kh_lxr, kh_tele, kh_address, z_name, "
                                  "kh_forbid, kt_sn) values ('300001', '仁和诊所', 'RHZS', '李医生', '0571-1234', "
                                  "'杭州市西湖区', '杭州', 0, '1001')"));
}

}  // namespace

TEST(CourierWindows, TheSalesBrowserEntersTheSalesWaybill)
{
    GoodsFixture f;
    f.state.courierPrintEnabled = true;
    f.state.companyName = QStringLiteral("康宁医疗器械公司");
    addCustomer(f);
    f.dm().execSql(QStringLiteral("insert into jxc_ckxx (ck_sn, ck_name) values ('200001', '器械仓')"));
    // The sale has 80 to pay and 15 freight; the waybill's charge must be the 15. It is dated
    // today by the data module's clock and has to be listed as soon as the window opens, with no
    // period set here.
    f.dm().execSql(QStringLiteral("insert into jxc_lsxsd (gl_djh, kh_sn, ck_sn, u_sn, ls_xsrq, ls_yfje, ls_yf, ls_status) "
                                  "values ('XS24050110001', '300001', '200001', '100001', ?, 80, 15, 1)"),
                   {f.dm().clock().today().toString(u"yyyy-MM-dd")});
    ui::ScriptedMessages messages;
    shell::ModuleWindows windows(f.dm(), f.state, corvane::windowClasses());
    std::unique_ptr<QDialog> w = create(f, windows, u"TF_Xsdjcx");
    auto& query = dynamic_cast<sales::TF_Xsdjcx&>(*w);
    query.show();
    ASSERT_EQ(query.documents().recordCount(), 1);
    ASSERT_TRUE(query.btnWaybill->isVisible());
    // The handler has to be armed before the click, because the click does not return until the
    // modal dialog is closed.
    whenModal<masterdata::TF_Kdddy_Sele>([](masterdata::TF_Kdddy_Sele& d) {
        EXPECT_EQ(d.editor("kd_sjr")->text(), u"李医生");
        EXPECT_EQ(d.editor("kd_dwmc2")->text(), u"仁和诊所");
        EXPECT_EQ(d.editor("kd_dwmc")->text(), u"康宁医疗器械公司");
        EXPECT_EQ(d.tcharge->value(), 15);
        // The first F5 is refused because the sender is empty, and the dialog stays open. After
        // the three sender texts are filled, the second F5 saves and closes it.
        QTest::keyClick(&d, Qt::Key_F5);
        EXPECT_TRUE(d.isVisible()) << "the sender is still missing";
        d.editor("kd_jjr")->setText(QStringLiteral("王库管"));
        d.editor("kd_address")->setText(QStringLiteral("杭州市文一路1号"));
        d.editor("kd_tele")->setText(QStringLiteral("0571-8888"));
        QTest::keyClick(&d, Qt::Key_F5);
    });
    query.btnWaybill->click();
    // The refusal from the first F5 is still the last message, so the successful save added none.
    EXPECT_EQ(messages.lastText(), u"寄件人必须填写！");
    // The test picks no company, so 1001 is the one the dialog starts with.
    EXPECT_EQ(f.dm().getSqlValue(QStringLiteral("select gl_djh||' '||kg_sn||' '||kd_sjr from jxc_kdd")),
              u"XS24050110001 1001 李医生");

    // Opened again for the same sale, the dialog edits that waybill.
    whenModal<masterdata::TF_Kdddy_Sele>([](masterdata::TF_Kdddy_Sele& d) {
        // The sender was typed only the first time, so finding it here shows that the stored
        // waybill was loaded.
        EXPECT_EQ(d.editor("kd_jjr")->text(), u"王库管");
        d.editor("kd_dh")->setText(QStringLiteral("SF1001"));
        QTest::keyClick(&d, Qt::Key_F5);
    });
    query.btnWaybill->click();
    // A count of 1 proves an update rather than a second insert.
    EXPECT_EQ(f.dm().getSqlValue(QStringLiteral("select count(*)||' '||max(kd_dh) from jxc_kdd")), u"1 SF1001");
}

TEST(CourierWindows, AWaybillPrintsWithItsCompanysTemplateAndANewCompanyIsChosen)
{
    GoodsFixture f;
    QDir().mkpath(f.t.folder() + QStringLiteral("report"));
    // Only the template of company 1002 is copied, so the printing further down has to be done
    // with that company.
    ASSERT_TRUE(QFile::copy(QStringLiteral(CORVANE_TEMPLATE_DIR "/kd1002.fr3"), f.t.folder() + QStringLiteral("report/kd1002.fr3")));
    ui::ScriptedMessages messages;
    masterdata::TF_Kdddy_Sele d(f.dm(), f.state, QString(), std::nullopt);
    const QString pdf = f.t.folder() + QStringLiteral("waybill.pdf");
    // Starts as true, so the false expected later can only come from `printOutput` having been
    // called.
    bool printerDialog = true;
    d.printOutput = [&](QWidget*, bool dialog) {
        printerDialog = dialog;
        return std::make_unique<report::PdfOutput>(pdf);
    };
    d.show();

    // "增加新公司.....": a company added in the courier list and chosen there comes back chosen.
    whenModal<masterdata::TF_NameList>([&](masterdata::TF_NameList& list) {
        // The dialogs nest: the combo box opens the list, and the list opens the name dialog. Each
        // handler is armed just before the action that opens its dialog.
        whenModal<masterdata::TF_NameAdd>([](masterdata::TF_NameAdd& add) {
            add.findChild<QLineEdit*>(QStringLiteral("tname"))->setText(QStringLiteral("极速快递"));
            QTest::keyClick(&add, Qt::Key_F5);
        });
        child<QPushButton>(list, "btnAdd")->click();
        // "表单设计": the current company's waybill template in the designer, a missing one empty.
        QString designed;
        // Notes the file name and rejects at once, so that the designer closes and the list's
        // handler can go on.
        whenModal<report::DesignerWindow>([&](report::DesignerWindow& designer) {
            designed = designer.design().fileName();
            designer.reject();
        });
        child<QPushButton>(list, "btnCommand")->click();
        // The expected path is built from the list's current row. For the company just added,
        // 1024, it ends in report/kd1024.fr3, a file that was not copied.
        const QString code = list.grid()->dataset()->fieldByName(u"kg_sn").asString();
        EXPECT_EQ(designed, f.t.folder() + QStringLiteral("report/kd") + code + QStringLiteral(".fr3"));
        child<QPushButton>(list, "btnOK")->click();
    });
    // The last entry is the one for adding a company. Selecting it runs the handlers above before
    // this call returns, so the next lines already see the new choice.
    d.comKdgs->setCurrentIndex(d.comKdgs->count() - 1);
    EXPECT_EQ(d.comKdgs->currentText(), u"极速快递");
    EXPECT_EQ(d.waybill().courier, u"1024");

    d.comKdgs->setCurrentIndex(d.comKdgs->findText(QStringLiteral("顺丰快递")));
    // These are the six texts a waybill must have before it can be saved.
    for (const auto& [column, text] : {std::pair{"kd_jjr", "王库管"}, std::pair{"kd_address", "杭州市文一路1号"},
                                       std::pair{"kd_tele", "0571-8888"}, std::pair{"kd_sjr", "李医生"},
                                       std::pair{"kd_address2", "杭州市西湖区"}, std::pair{"kd_tele2", "0571-1234"}})
        d.editor(column)->setText(QString::fromUtf8(text));
    // Printing also saves the waybill, which the select on jxc_kdd below confirms.
    child<QPushButton>(d, "btnPrint")->click();
    EXPECT_FALSE(printerDialog);
    // The text is read back from the PDF, so this covers the whole way from the fields through the
    // template to the page.
    const QStringList pages = testing_support::pdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    for (const char* text : {"顺丰快递", "王库管", "李医生", "杭州市西湖区"})
        EXPECT_TRUE(pages[0].contains(QString::fromUtf8(text))) << text << "\n" << pages[0].toStdString();
    EXPECT_EQ(f.dm().getSqlValue(QStringLiteral("select kg_sn||' '||kd_sjr from jxc_kdd")), u"1002 李医生");
    EXPECT_TRUE(messages.shown.empty());
}

TEST(CourierWindows, TheCustomerCardLogsAContact)
{
    GoodsFixture f;
    addCustomer(f);
    ui::ScriptedMessages messages;
    shell::ModuleWindows windows(f.dm(), f.state, corvane::windowClasses());
    std::unique_ptr<QDialog> w = create(f, windows, u"TF_Khzhgl");
    auto& card = dynamic_cast<finance::AccountCardWindow&>(*w);
    card.show();
    // Typing part of the name opens the panel of matches, and F5 in the same box takes the
    // customer listed there.
    masterdata_test::typeText(card.tKey, QStringLiteral("仁和"));
    ASSERT_TRUE(card.partyPanel->isVisible());
    QTest::keyClick(card.tKey, Qt::Key_F5);
    EXPECT_EQ(card.lName->text(), u"仁和诊所");
    card.pages->setCurrentIndex(1);
    whenModal<masterdata::TF_Khlx_Add>([](masterdata::TF_Khlx_Add& add) {
        add.tnote->setPlainText(QStringLiteral("电话回访，需补货"));
        QTest::keyClick(&add, Qt::Key_F5);
    });
    child<QPushButton>(card, "btnAddContact")->click();
    // The card's list must show the new contact without being reopened.
    ASSERT_EQ(card.contacts().recordCount(), 1);
    EXPECT_EQ(card.contacts().text(0, card.contacts().fieldIndex(u"lx_note")), u"电话回访，需补货");
    // The staff code 100001 was not entered in the test; it is filled in by the program.
    EXPECT_EQ(f.dm().getSqlValue(QStringLiteral("select kh_sn||' '||u_sn from jxc_khlx")), u"300001 100001");
    EXPECT_TRUE(messages.shown.empty());
}

TEST(CourierWindows, TheWaybillListShowsBothViewsAndDeletes)
{
    GoodsFixture f;
    const QString today = f.dm().clock().today().toString(u"yyyy-MM-dd");
    // Both waybills share the date, company and charge, so only the order of insertion tells them
    // apart.
    for (const char* recipient : {"李医生", "王护士"})
        f.dm().execSql(QStringLiteral("insert into jxc_kdd (kg_sn, kd_rq, kd_je, kd_sjr, kd_dwmc2) values ('1001', ?, 10, ?, "
                                      "'仁和诊所')"),
                       {today, QString::fromUtf8(recipient)});
    ui::ScriptedMessages messages;
    shell::ModuleWindows windows(f.dm(), f.state, corvane::windowClasses());
    std::unique_ptr<QDialog> w = create(f, windows, u"TF_Kdddy");
    auto& list = dynamic_cast<masterdata::TF_Kdddy&>(*w);
    list.show();
    EXPECT_EQ(list.comKdgs->currentText(), u"所有公司");
    ASSERT_EQ(list.waybills().recordCount(), 2);
    // Two charges of 10 make 20.00.
    EXPECT_EQ(list.page->grid()->footerText(u"kd_je"), u"20.00");
    // The summary groups the waybills: the same courier and recipient company give one row with a
    // count of 2.
    list.rSummary->click();
    ASSERT_EQ(list.summary().recordCount(), 1);
    EXPECT_EQ(list.summary().text(0, list.summary().fieldIndex(u"djsl")), u"2");
    list.rDetail->click();
    // The newest waybill is listed first, so the row deleted is 王护士, inserted second.
    list.waybills().first();
    child<QPushButton>(list, "btnDele")->click();
    EXPECT_EQ(messages.lastText(), u"您确定要删除当前信息吗！");
    EXPECT_EQ(list.waybills().recordCount(), 1);
    EXPECT_EQ(f.dm().getSqlValue(QStringLiteral("select kd_sjr from jxc_kdd")), u"李医生") << "the newest went first";
}

// The panels over the waybill dialog show their buttons inside it, and they take what they list.
TEST(CourierWindows, TheRecipientPanelsFitTheDialogAndTakeTheirRow)
{
    GoodsFixture f;
    addCustomer(f);
    // An earlier waybill is what the recipient panel has to offer, here without a company name.
    f.dm().execSql(QStringLiteral("insert into jxc_kdd (kg_sn, kd_rq, kd_sjr, kd_address2, kd_tele2) values ('1001', "
                                  "'2022-08-01', '王护士', '杭州市上城区', '0571-5555')"));
    ui::ScriptedMessages messages;
    masterdata::TF_Kdddy_Sele d(f.dm(), f.state, QString(), std::nullopt);
    d.show();
    // Maps each button's corner into the dialog's coordinates, so that the check also holds for
    // buttons nested in other widgets. Call it once the panel is visible, when its layout has been
    // applied.
    const auto inSight = [&d](QFrame* panel) {
        for (QPushButton* b : panel->findChildren<QPushButton*>())
            EXPECT_TRUE(d.rect().contains(QRect(b->mapTo(&d, QPoint(0, 0)), b->size())))
                << b->text().toStdString() << " lies outside the dialog";
    };
    child<QPushButton>(d, "btnRecipients")->click();
    ASSERT_TRUE(d.recipientPanel->isVisible());
    inSight(d.recipientPanel);
    // Looked up inside the panel, because both panels have a button named btnOK.
    QTest::mouseClick(d.recipientPanel->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
    EXPECT_EQ(d.editor("kd_sjr")->text(), u"王护士");
    EXPECT_EQ(d.editor("kd_address2")->text(), u"杭州市上城区");

    child<QPushButton>(d, "btnCustomer")->click();
    ASSERT_TRUE(d.customerPanel->isVisible());
    inSight(d.customerPanel);
    masterdata_test::typeText(d.tCustomerKey, QStringLiteral("仁和"));
    QTest::mouseClick(d.customerPanel->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
    EXPECT_FALSE(d.customerPanel->isVisible());
    // The earlier waybill had no company, so this name must come from the customer just taken.
    EXPECT_EQ(d.editor("kd_dwmc2")->text(), u"仁和诊所");
    EXPECT_TRUE(messages.shown.empty());
}
