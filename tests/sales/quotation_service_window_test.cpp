// The quotation and after-sales service windows as the operator uses them: "报价管理" adds
// quotations through the adding dialog and its price dialog, re-prices, narrows once by the
// advanced search, deletes, prints and exports; "售后服务管理" takes the goods a customer bought
// through its line dialog and saves them; "售后服务记录查询" corrects, deletes and prints records.

#include "report/engine/output.h"
#include "sales/texts.h"
#include "sales/windows/party_box.h"
#include "sales/windows/quotation_adding.h"
#include "sales/windows/quotation_window.h"
#include "sales/windows/service_entry.h"
#include "sales/windows/service_query.h"
#include "statistics/windows/filter_dialogs.h"
#include "ui/documents/batch_quantity_dialog.h"
#include "tests/report/pdf_text.h"
#include "tests/sales/records_fixture.h"
#include "ui/data_grid.h"
#include "ui/documents/inputs.h"
#include "ui/documents/line_grid.h"
#include "ui/list_page.h"
#include "ui/statistics/statistics_view.h"
#include "ui/messages.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace sales_tests;

namespace {

// Runs `drive` on the modal dialog of type D once it is up; one left open is closed.
template <class D>
void whenShown(std::function<void(D&)> drive, bool* ran)
{
    // A zero timer fires once an event loop runs again, which is the dialog's own loop. So
    // whenShown must be called before the click or key that opens the dialog, since that call
    // blocks until it closes. The lambda owns `drive` because it runs after whenShown has
    // returned, and `ran` must still exist by then.
    QTimer::singleShot(0, [drive = std::move(drive), ran] {
        // The active modal widget is the innermost one, so a whenShown set up inside `drive`
        // reaches a dialog opened on top of this one. The cast gives null both for no dialog and
        // for one of another type.
        auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
        if (!d) {
            ADD_FAILURE() << D::staticMetaObject.className() << " is not open";
            return;
        }
        *ran = true;
        // `ran` is set before this call, so it tells that the dialog came up, not that its checks
        // passed.
        drive(*d);
        // A dialog left open would keep the opening call from returning and hang the test. That
        // covers a failed ASSERT in `drive` as well, which leaves only the lambda.
        if (d->isVisible())
            d->reject();
    });
}

// The search goes through all children of w. Both quotation pages have a btnAdd, so pass the page
// rather than the window. The name must exist: callers use the result without testing for null.
QPushButton* button(QWidget& w, const char* name)
{
    return w.findChild<QPushButton*>(QString::fromLatin1(name));
}

void doubleClickRow(QTableView* grid, int row)
{
    // visualRect is in viewport coordinates, so the events go to the viewport and not to the
    // table. The row must be laid out and in view for its rectangle to be hit.
    const QPoint cell = grid->visualRect(grid->model()->index(row, 0)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
}

// Types into the party box and takes the first customer its panel lists.
void takeParty(sales::PartyBox& box, const char* typed)
{
    // Some boxes start with the default customer's name, and keys typed would be added to it.
    box.edit->clear();
    // Real key events open the panel. The ASSERT below leaves only this helper, so a caller goes
    // on even when the panel stayed shut.
    QTest::keyClicks(box.edit, QString::fromUtf8(typed));
    ASSERT_TRUE(box.panel->isVisible());
    // Without a current row take() would have no customer to hand over.
    box.panel->grid->setCurrentIndex(box.panel->grid->model()->index(0, 0));
    box.panel->take();
}

// Prices the goods in "报价商品信息" as it opens.
std::function<void(sales::TF_Bjgl_Modi&)> priceAs(const char* objectName, double starts, double price)
{
    // Captures by value, since the lambda runs after priceAs has returned. The object name tells
    // the dialog's two uses apart: TF_Bjgl_Sele prices a fresh pick, TF_Bjgl_Modi changes a price
    // already given. F5 accepts.
    return [objectName, starts, price](sales::TF_Bjgl_Modi& d) {
        EXPECT_EQ(d.objectName(), QString::fromLatin1(objectName));
        EXPECT_EQ(d.tdj->value(), starts);
        d.tdj->setValue(price);
        QTest::keyClick(&d, Qt::Key_F5);
    };
}

QString pdfText(const QString& pdf)
{
    // Joins the pages, so the checks don't depend on where the page breaks fall.
    return testing_support::pdfPages(pdf).join(QString());
}

}  // namespace

// One long run in which every stage uses the rows left by the one before: 1 seeded row, 3 after
// adding, 1 under the advanced search, 3 again, and 2 after deleting.
TEST(QuotationWindows, AddingRepricingSearchingAndDeletingQuotations)
{
    RecordBooks f;
    // The seeded row has no note, which later lets a query pick out just the rows the dialog
    // wrote.
    f.dm.execSql(QStringLiteral("insert into jxc_khbj (g_sn,kb_bj,kh_sn,kb_bjrq,u_sn,a_name) "
                                "values (?,12.5,?,'2022-08-10','100001','admin')"),
                 {kMask, kBranchHospital});
    // Set before the window is built; with this right the supplier tab is shown.
    f.state.canSeeCostPrice = true;
    // Stands in for the message boxes. Queued answers are used up in turn, and a question with
    // none queued is taken as agreed.
    ui::ScriptedMessages messages;
    sales::TF_Bjgl w(f.dm, f.state);
    w.show();
    sales::QuotationPage& page = *w.customers;
    ASSERT_EQ(page.rows().recordCount(), 1);
    EXPECT_EQ(page.grid()->footerText(u"kh_name"), QStringLiteral("品种合计：1"));
    EXPECT_TRUE(w.pages->isTabVisible(1));

    // Two picks priced in the dialog, one re-priced with F3, a name typed but not taken refused.
    bool ran = false;
    whenShown<sales::QuotationAdding>(
        [&](sales::QuotationAdding& d) {
            EXPECT_EQ(d.objectName(), QStringLiteral("TF_Bjgl_Add"));
            QTest::keyClicks(d.tkey, QStringLiteral("zsq"));
            ASSERT_EQ(d.cxGrid1->model()->rowCount(), 1) << "the search is upper-cased";
            bool priced = false;
            // Must come before the double click, which returns only when the price dialog has
            // closed.
            whenShown<sales::TF_Bjgl_Modi>(priceAs("TF_Bjgl_Sele", 10, 11.5), &priced);
            doubleClickRow(d.cxGrid1, 0);
            EXPECT_TRUE(priced);
            // Otherwise the next keys would be added to the first search text.
            d.tkey->clear();
            QTest::keyClicks(d.tkey, QStringLiteral("kz"));
            d.cxGrid1->setCurrentIndex(d.cxGrid1->model()->index(0, 0));
            // The second way to pick: F8 takes the current row. The price starts at the goods'
            // preset of 1.
            whenShown<sales::TF_Bjgl_Modi>(priceAs("TF_Bjgl_Sele", 1, 1.1), &priced);
            QTest::keyClick(&d, Qt::Key_F8);
            ASSERT_EQ(d.scratchCount(), 2);
            // Row 1 is the second pick, the mask. F3 starts at its staged 1.1, not at the preset 1
            // again.
            d.cxGrid3->view->setCurrentIndex(d.cxGrid3->model->index(1, 0));
            whenShown<sales::TF_Bjgl_Modi>(priceAs("TF_Bjgl_Modi", 1.1, 1.25), &priced);
            QTest::keyClick(&d, Qt::Key_F3);

            // setText puts in a name without taking a customer from the panel, so there is no code
            // behind it and the save is refused. The dialog and its staged lines must stay for the
            // second try.
            d.party->edit->setText(QStringLiteral("华康"));
            QTest::keyClick(&d, Qt::Key_F5);
            EXPECT_EQ(messages.lastText(), QStringLiteral("客户名称不正确，重新填写！"));
            ASSERT_TRUE(d.isVisible());
            takeParty(*d.party, "hkyy");
            EXPECT_EQ(d.party->text(), QStringLiteral("华康医院"));
            d.comUser->setCurrentIndex(d.comUser->findText(QStringLiteral("张三")));
            d.tnote->setText(QStringLiteral("含税"));
            // The same key now saves and closes.
            QTest::keyClick(&d, Qt::Key_F5);
            EXPECT_FALSE(d.isVisible());
        },
        &ran);
    button(page, "btnAdd")->click();
    EXPECT_TRUE(ran);
    // The null test leaves out the seeded row. The mask shows 1.25, so the F3 price replaced 1.1
    // and did not add a line.
    EXPECT_EQ(f.value("select group_concat(g_sn||':'||kb_bj||':'||kh_sn||':'||u_sn||':'||kb_note, ' ') "
                      "from (select * from jxc_khbj where kb_note is not null order by id) s"),
              kSyringe + QStringLiteral(":11.5:100002:100002:含税 ") + kMask + QStringLiteral(":1.25:100002:100002:含税"));
    EXPECT_EQ(f.value("select count(*) from jxc_tempspxf"), QStringLiteral("0"));
    ASSERT_EQ(page.rows().recordCount(), 3) << "the page reads its rows again";

    // "修改" starts at the stored price with its decimals.
    page.rows().first();
    whenShown<sales::TF_Bjgl_Modi>(priceAs("TF_Bjgl_Modi", 12.5, 12.5), &ran);
    button(page, "btnModi")->click();
    EXPECT_EQ(f.value("select kb_bj from jxc_khbj where kh_sn=?", {kBranchHospital}), QStringLiteral("12.5"));

    // The advanced search narrows the next search only.
    whenShown<sales::TF_Bjgl_Cx>(
        [](sales::TF_Bjgl_Cx& d) {
            // The dialog opens with no staff filter set.
            EXPECT_EQ(d.comUser->currentText(), QStringLiteral("所有报价人"));
            // Neither filter is enough alone: 张三 has the syringe and the mask just added, and the
            // mask also has the seeded quotation. Together they leave the one row at 1.25.
            d.comUser->setCurrentIndex(d.comUser->findText(QStringLiteral("张三")));
            d.tgoods->setText(QStringLiteral("口罩"));
            QTest::keyClick(&d, Qt::Key_F5);
        },
        &ran);
    button(page, "btnCx")->click();
    ASSERT_EQ(page.rows().recordCount(), 1);
    EXPECT_EQ(page.rows().fieldByName(u"kb_bj").asString(), QStringLiteral("1.25"));
    // F2 searches again with the page's own fields only, so all three rows return.
    QTest::keyClick(&w, Qt::Key_F2);
    EXPECT_EQ(page.rows().recordCount(), 3);

    // Printed with the party or "全部客户", exported, deleted after the question.
    const QString pdf = f.t.folder() + QStringLiteral("bj.pdf");
    // Sends the print to a file the test can read. The path is captured by value because the page
    // calls this later.
    page.printOutput = [pdf](QWidget*) { return std::make_unique<report::PdfOutput>(pdf); };
    button(page, "btnPrint")->click();
    const QString printed = pdfText(pdf);
    // The count of 3 is one per row: the mask is quoted twice and counts twice. The stored 12.5 is
    // printed with two decimals.
    for (const char* s : {"(全部客户)报价表", "统计日期：2022-08-01至2022-08-28", "业务方", "共3种商品", "12.50"})
        EXPECT_TRUE(printed.contains(QString::fromUtf8(s))) << s << printed.toStdString();
    const QString book = f.t.folder() + QStringLiteral("bj.xlsx");
    // The scripted file choice has to be ready before the click, which asks for it.
    messages.files = {book};
    button(page, "btnExport")->click();
    EXPECT_TRUE(QFile::exists(book));

    page.rows().first();
    // The first click uses up this No and the row stays; the second finds no queued answer and
    // deletes.
    messages.answers = {ui::Button::No};
    button(page, "btnDel")->click();
    EXPECT_EQ(messages.lastText(), QStringLiteral("您确定要删除该客户报价信息吗！"));
    EXPECT_EQ(page.rows().recordCount(), 3);
    button(page, "btnDel")->click();
    EXPECT_EQ(page.rows().recordCount(), 2);
    // The first row was the seeded one for the branch, so that quotation must be gone.
    EXPECT_EQ(f.value("select count(*) from jxc_khbj where kh_sn=?", {kBranchHospital}), QStringLiteral("0"));

    // The supplier page: a pick left unsaved with No at closing writes nothing.
    w.pages->setCurrentIndex(1);
    sales::QuotationPage& suppliers = *w.suppliers;
    whenShown<sales::QuotationAdding>(
        [&](sales::QuotationAdding& d) {
            EXPECT_EQ(d.objectName(), QStringLiteral("TF_Bjgl_Add2"));
            // The supplier form offers no staff choice, so the pointer is null and must not be
            // used here.
            EXPECT_EQ(d.comUser, nullptr);
            bool priced = false;
            whenShown<sales::TF_Bjgl_Modi>(priceAs("TF_Bjgl_Sele", 10, 9), &priced);
            doubleClickRow(d.cxGrid1, 0);
            // Queued before Escape, since the question comes up while that key is being handled.
            messages.answers = {ui::Button::No};
            QTest::keyClick(&d, Qt::Key_Escape);
            EXPECT_EQ(messages.lastText(), QStringLiteral("所选商品还未保存，是否保存？"));
        },
        &ran);
    button(suppliers, "btnAdd")->click();
    EXPECT_EQ(f.value("select count(*) from jxc_ghsbj"), QStringLiteral("0"));
    // Answering No also clears the staged pick, so it can't turn up the next time the dialog
    // opens.
    EXPECT_EQ(f.value("select count(*) from jxc_tempspxf"), QStringLiteral("0"));
    w.reject();
}

// Without the right to see cost prices the goods' preset purchase price stays hidden on the page
// and in "报价商品信息", as in the adding dialog's goods list, and so out of the export.
TEST(QuotationWindows, ThePresetPurchasePriceNeedsTheCostRight)
{
    RecordBooks f;
    f.dm.execSql(QStringLiteral("insert into jxc_khbj (g_sn,kb_bj,kh_sn,kb_bjrq,u_sn,a_name) "
                                "values (?,12.5,?,'2022-08-10','100001','admin')"),
                 {kMask, kBranchHospital});
    // The window reads the right while it is being built, so it is set first.
    f.state.canSeeCostPrice = false;
    ui::ScriptedMessages messages;
    sales::TF_Bjgl w(f.dm, f.state);
    w.show();
    sales::QuotationPage& page = *w.customers;
    ASSERT_EQ(page.rows().recordCount(), 1);
    // The whole supplier page goes with the right, not just the price column.
    EXPECT_FALSE(w.pages->isTabVisible(1));
    EXPECT_FALSE(page.grid()->isColumnVisible(u"g_jj"));
    // The preset sale price stays in view: only the purchase price is withheld.
    EXPECT_TRUE(page.grid()->isColumnVisible(u"g_sj"));
    bool ran = false;
    // The driver only looks. whenShown then rejects the dialog, so the price is left alone. The
    // checks have to run in there, because isVisible is false for every label once the dialog has
    // closed.
    whenShown<sales::TF_Bjgl_Modi>(
        [](sales::TF_Bjgl_Modi& d) {
            EXPECT_FALSE(d.lJj->isVisible());
            EXPECT_TRUE(d.lSj->isVisible());
        },
        &ran);
    button(page, "btnModi")->click();
    EXPECT_TRUE(ran);
    w.reject();
}

// The party and goods boxes of both pages drop the characters the searches refuse as they are typed.
TEST(QuotationWindows, TheBoxesDropTheRefusedCharacters)
{
    RecordBooks f;
    // Brings up the supplier tab, so the boxes of both pages can be typed into.
    f.state.canSeeCostPrice = true;
    ui::ScriptedMessages messages;
    sales::TF_Bjgl w(f.dm, f.state);
    w.show();
    for (sales::QuotationPage* page : {w.customers, w.suppliers})
        for (QLineEdit* box : {static_cast<QLineEdit*>(page->party->edit), static_cast<QLineEdit*>(page->tgoods)}) {
            // Typed key by key: the quote and the percent sign are dropped and the letters around
            // them stay.
            QTest::keyClicks(box, QStringLiteral("k'z%"));
            EXPECT_EQ(box->text(), QStringLiteral("kz"));
        }
    w.reject();
}

// What was typed into a window's customer box stops filtering the shared customer list when the
// window closes: the salesman statistics' filter lists every customer again.
TEST(QuotationWindows, TheCustomerSearchEndsWithTheWindow)
{
    // `open` builds a window and sets the pointer to its customer box. The box belongs to the
    // window, so it is valid only as long as the returned dialog lives.
    struct Case {
        const char* window;
        std::function<std::unique_ptr<QDialog>(RecordBooks&, sales::PartyBox*&)> open;
    };
    const Case cases[] = {
        {"报价管理",
         [](RecordBooks& f, sales::PartyBox*& box) {
             // Held by its own type first, because the box can't be reached through QDialog.
             auto w = std::make_unique<sales::TF_Bjgl>(f.dm, f.state);
             box = w->customers->party;
             return std::unique_ptr<QDialog>(std::move(w));
         }},
        {"售后服务管理",
         [](RecordBooks& f, sales::PartyBox*& box) {
             auto w = std::make_unique<sales::TF_Fwjl>(f.dm, f.state);
             box = w->customer;
             return std::unique_ptr<QDialog>(std::move(w));
         }},
        {"售后服务记录查询",
         [](RecordBooks& f, sales::PartyBox*& box) {
             auto w = std::make_unique<sales::TF_Fwcx>(f.dm, f.state);
             box = w->customer;
             return std::unique_ptr<QDialog>(std::move(w));
         }},
    };
    for (const Case& c : cases) {
        // Names the window in a failure message, since all three run through the same lines.
        SCOPED_TRACE(c.window);
        // Fresh books for each window, so a filter left behind by one can't affect the next.
        RecordBooks f;
        f.state.canSeeCostPrice = true;
        ui::ScriptedMessages messages;
        sales::PartyBox* party = nullptr;
        const std::unique_ptr<QDialog> w = c.open(f, party);
        w->show();
        party->edit->clear();
        // This short code fits the branch alone, so the shared customer list is now cut down to
        // one row. That is the state that must not outlive the window.
        QTest::keyClicks(party->edit, QStringLiteral("HKYYEB"));
        ASSERT_TRUE(party->panel->isVisible());
        EXPECT_EQ(party->panel->dataset().recordCount(), 1);
        // The first Escape closes only the panel; the second, sent to the window, closes the
        // window.
        QTest::keyClick(party->edit, Qt::Key_Escape);
        ASSERT_FALSE(party->panel->isVisible());
        QTest::keyClick(w.get(), Qt::Key_Escape);
        ASSERT_FALSE(w->isVisible());

        // Another window on the same data module, whose customer picker reads the shared Q_Khxx
        // list.
        statistics::TF_DocFilter filter(f.dm, f.state, statistics::salesmanSalesDocFilter());
        filter.show();
        filter.btnParty->click();
        ASSERT_TRUE(filter.picker->isVisible());
        // Compared with a direct count of the customers not forbidden, so no fixed number is tied
        // to the fixture. getSqlValue gives text, hence the conversion. A filter still in force
        // would leave 1.
        EXPECT_EQ(QString::number(f.dm.query(u"Q_Khxx").recordCount()),
                  f.dm.getSqlValue(QStringLiteral("select count(*) from jxc_khxx where kh_forbid=0")));
    }
}

// Follows one entry from choosing the customer through two picks to the save, and ends with the
// window ready for the next one.
TEST(ServiceWindows, TheEntryTakesTheGoodsACustomerBoughtAndSavesThem)
{
    RecordBooks f;
    ui::ScriptedMessages messages;
    sales::TF_Fwjl w(f.dm, f.state);
    w.show();
    EXPECT_EQ(w.customer->text(), QStringLiteral("普通客户"));
    EXPECT_EQ(w.cxGrid1->model()->rowCount(), 1) << "the default customer's approved sale";

    // Another customer taken from the panel with F5: his two batches.
    w.customer->edit->clear();
    QTest::keyClicks(w.customer->edit, QStringLiteral("hkyy"));
    ASSERT_TRUE(w.customer->panel->isVisible());
    w.customer->panel->grid->setCurrentIndex(w.customer->panel->grid->model()->index(0, 0));
    // While the panel is open, F5 takes its current customer and reloads his goods; with the panel
    // closed the same key saves.
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_FALSE(w.customer->panel->isVisible());
    EXPECT_EQ(w.customer->text(), QStringLiteral("华康医院"));
    ASSERT_EQ(w.cxGrid1->model()->rowCount(), 2);

    // The first batch through "售后服务记录设置": −1 refused, 2 taken; the same batch again refused.
    w.cxGrid1->setCurrentIndex(w.cxGrid1->model()->index(0, 0));
    bool ran = false;
    // The quantity starts at 1. A refused −1 leaves the dialog open, so the same visit can go on
    // to enter 2.
    whenShown<ui::BatchQuantityDialog>(
        [&](ui::BatchQuantityDialog& d) {
            EXPECT_EQ(d.objectName(), QStringLiteral("TF_Fwjl_Sele"));
            EXPECT_EQ(d.windowTitle(), QStringLiteral("售后服务记录设置"));
            EXPECT_EQ(d.tsl->value(), 1);
            d.tsl->setValue(-1);
            QTest::keyClick(&d, Qt::Key_F5);
            EXPECT_EQ(messages.lastText(), QStringLiteral("数量不能为负数！"));
            d.tsl->setValue(2);
            QTest::keyClick(&d, Qt::Key_F5);
        },
        &ran);
    QTest::keyClick(&w, Qt::Key_F8);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(w.customer->isEnabled()) << "one customer per save";
    // No whenShown is set up here: the refusal must come before a quantity dialog opens, as an
    // open one would block the test.
    QTest::keyClick(&w, Qt::Key_F8);
    EXPECT_EQ(messages.lastText(), QStringLiteral("该商品已加入，不能重复加入！"));
    w.cxGrid1->setCurrentIndex(w.cxGrid1->model()->index(1, 0));
    whenShown<ui::BatchQuantityDialog>(
        [](ui::BatchQuantityDialog& d) {
            // Zero is accepted; only negative quantities are refused.
            d.tsl->setValue(0);
            QTest::keyClick(&d, Qt::Key_F5);
        },
        &ran);
    QTest::keyClick(&w, Qt::Key_F8);
    ASSERT_EQ(w.scratchCount(), 2);

    // The save's refusals, then the question, then two records; customer, date and maintainer stay.
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(messages.lastText(), QStringLiteral("服务内容不能为空！"));
    w.tfwnr->setPlainText(QStringLiteral("更换密封圈"));
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(messages.lastText(), QStringLiteral("处理结果不能为空！"));
    w.tcljg->setPlainText(QStringLiteral("已修复"));
    // After No the lines and both texts must still be there, because the next F5 saves without
    // anything being filled in again.
    messages.answers = {ui::Button::No};
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(messages.lastText(), QStringLiteral("您确定要保存当前的售后服务记录吗？"));
    EXPECT_EQ(f.value("select count(*) from jxc_fwjl"), QStringLiteral("0"));
    QTest::keyClick(&w, Qt::Key_F5);
    // Records are written in the order of picking, with the zero quantity kept as 0.0.
    EXPECT_EQ(f.value("select group_concat(t_ph||':'||fw_sl||':'||kh_sn||':'||az_name||':'||fw_rq, ' ') "
                      "from (select * from jxc_fwjl order by id) s"),
              QStringLiteral("B1:2.0:100002:默认维护员:2022-08-28 B2:0.0:100002:默认维护员:2022-08-28"));
    // The save clears what belongs to one entry and unlocks the customer box, which was disabled
    // from the first pick on.
    EXPECT_EQ(w.scratchCount(), 0);
    EXPECT_TRUE(w.tfwnr->toPlainText().isEmpty());
    EXPECT_TRUE(w.customer->isEnabled());
    EXPECT_EQ(w.customer->text(), QStringLiteral("华康医院"));
    EXPECT_EQ(w.comAzg->currentText(), QStringLiteral("默认维护员"));
    EXPECT_TRUE(w.isVisible());
    w.reject();
}

// Checks that a filter limits what is listed, summed, printed and deleted, while the table behind
// it keeps the records of other customers.
TEST(ServiceWindows, TheQueryFiltersCorrectsDeletesAndPrints)
{
    RecordBooks f;
    // The detail report is read from the report folder beside the data. The folder must exist
    // first, since QFile::copy does not create it.
    QDir().mkpath(f.t.folder() + QStringLiteral("report"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(CORVANE_TEMPLATE_DIR "/fwjl.fr3"), f.t.folder() + QStringLiteral("report/fwjl.fr3")));
    // Quantities 2, 3 and 1 give the footer's 6.00. The maintainer of the first two is not on the
    // staff list, which the correction below needs.
    f.dm.execSql(QStringLiteral("insert into jxc_fwjl (fw_rq,fw_sl,fw_nr,fw_cljg,g_sn,kh_sn,a_name,az_name,t_ph) values "
                                "('2022-08-02',2,'巡检','正常',?,?,'admin','离职的人','B1'),"
                                "('2022-08-05',3,'更换','已修复',?,?,'admin','离职的人','B2'),"
                                "('2022-08-09',1,'巡检','正常',?,?,'admin','默认维护员','K1')"),
                 {kSyringe, kHospital, kSyringe, kHospital, kMask, kBranchHospital});
    ui::ScriptedMessages messages;
    sales::TF_Fwcx w(f.dm, f.state);
    const QString pdf = f.t.folder() + QStringLiteral("fw.pdf");
    w.printOutput = [pdf](QWidget*) { return std::make_unique<report::PdfOutput>(pdf); };
    w.show();
    ASSERT_EQ(w.detail().recordCount(), 3);
    EXPECT_EQ(w.detailGrid->footerText(u"fw_sl"), QStringLiteral("6.00"));

    // The customer taken from the panel filters by his code, not the branch of like name.
    QTest::keyClicks(w.customer->edit, QStringLiteral("hkyy"));
    ASSERT_TRUE(w.customer->panel->isVisible());
    w.customer->panel->grid->setCurrentIndex(w.customer->panel->grid->model()->index(0, 0));
    // One F5 both takes the customer and reads the records again: three become two.
    QTest::keyClick(&w, Qt::Key_F5);
    ASSERT_EQ(w.detail().recordCount(), 2);
    // Switches to the summary, where batches B1 and B2 with 2 and 3 become one row of 5.
    w.rHzb->click();
    ASSERT_EQ(w.summary().recordCount(), 1) << "two batches summed";
    EXPECT_EQ(w.summary().fieldByName(u"fwsl").asFloat(), 5);
    // The button prints whichever list is showing. Both prints go to the same file, so each is
    // read before the next one.
    button(w, "btn_Prin2")->click();
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("医疗器械售后服务汇总表")));
    w.rMxb->click();

    // The newest record, its maintainer no longer listed: a negative quantity refused, the
    // name kept.
    w.detail().first();
    bool ran = false;
    whenShown<sales::TF_Fwcx_Modi>(
        [&](sales::TF_Fwcx_Modi& d) {
            EXPECT_EQ(d.lKhName->text(), QStringLiteral("华康医院"));
            // The form layout gives the caption that belongs to the name. Both labels have the
            // same parent, so their centres can be compared; 4 pixels are allowed.
            auto* caption = qobject_cast<QLabel*>(
                d.findChild<QFormLayout*>()->labelForField(d.lKhName));
            ASSERT_NE(caption, nullptr);
            EXPECT_LE(std::abs(caption->geometry().center().y() - d.lKhName->geometry().center().y()), 4)
                << "the name on the line of its caption";
            // The stored name isn't in the list, so nothing is selected. Saving in this state must
            // keep that name and not write an empty one.
            EXPECT_EQ(d.comAzg->currentIndex(), -1);
            EXPECT_EQ(d.tsl->value(), 3);
            d.tsl->setValue(-1);
            QTest::keyClick(&d, Qt::Key_F5);
            EXPECT_EQ(messages.lastText(), QStringLiteral("数量不能为负数！"));
            d.tsl->setValue(4);
            d.tnr->setPlainText(QStringLiteral("更换电池"));
            QTest::keyClick(&d, Qt::Key_F5);
        },
        &ran);
    button(w, "btn_Modi")->click();
    EXPECT_TRUE(ran);
    EXPECT_EQ(f.value("select fw_sl||'|'||fw_nr||'|'||az_name from jxc_fwjl where t_ph='B2'"),
              QStringLiteral("4.0|更换电池|离职的人"));
    // Read without moving to a row, so the corrected record must still be the current one after
    // the reload.
    EXPECT_EQ(w.detail().fieldByName(u"fw_nr").asString(), QStringLiteral("更换电池")) << "shown at once";

    // The detail list is showing again, so this prints the records with the searched period and
    // the corrected content.
    button(w, "btn_Prin2")->click();
    const QString detail = pdfText(pdf);
    for (const char* s : {"医疗器械售后服务记录", "2022-08-01", "2022-08-28", "更换电池"})
        EXPECT_TRUE(detail.contains(QString::fromUtf8(s))) << s << detail.toStdString();

    // The last row is B1. It stays after No and is deleted by the second click, which has no
    // queued answer.
    w.detail().last();
    messages.answers = {ui::Button::No};
    button(w, "btn_Dele")->click();
    EXPECT_EQ(messages.lastText(), QStringLiteral("您确定要删除当前选中的服务记录吗！"));
    EXPECT_EQ(w.detail().recordCount(), 2);
    button(w, "btn_Dele")->click();
    EXPECT_EQ(w.detail().recordCount(), 1);
    // B2 and the branch's record remain; the list shows just one because the customer filter still
    // holds.
    EXPECT_EQ(f.value("select count(*) from jxc_fwjl"), QStringLiteral("2"));
    w.reject();
}
