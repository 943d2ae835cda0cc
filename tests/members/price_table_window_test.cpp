/*
 * Drives the price table window through its own keys, actions and grids, and checks both what it
 * shows and what it leaves in the database. Each test builds a fresh set of three products, opens
 * the window on it and reads the product list and the price list back as joined strings. The price
 * dialog is reached through a callback of the window, so the test that needs it connects the real
 * dialog first and queues the steps inside it before the key or double click that opens it.
 */
#include "masterdata/windows/class_tree.h"
#include "masterdata/windows/price_dialogs.h"
#include "members/windows/price_table_window.h"
#include "tests/masterdata/window_helpers.h"
#include "tests/members/member_fixture.h"
#include "ui/data_grid.h"
#include "ui/documents/inputs.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using masterdata_test::clickNode;
using masterdata_test::whenModal;

namespace {

// One product for each case the filters have to tell apart: an ordinary one with the key SB and no
// class, one in class 1001 with a special price of 15 against a sale price of 20, and a disabled
// one.
struct Window : members_test::MemberFixture {
    Window()
    {
        addClass(QStringLiteral("器械"), QStringLiteral("1001"), 1);
        addGoods(QStringLiteral("20000001"), QStringLiteral("纱布"), {{"g_sj", 10.0}, {"g_dzll", 1.0}, {"g_jm", QStringLiteral("SB")}});
        addGoods(QStringLiteral("20000002"), QStringLiteral("针头"),
                 {{"g_sj", 20.0}, {"g_dzll", 1.0}, {"gc_sn", QStringLiteral("1001")}, {"g_tjsp", 1}, {"g_tj", 15.0}});
        addGoods(QStringLiteral("20000003"), QStringLiteral("旧棉签"), {{"g_sj", 3.0}, {"g_jy", 1}});
        state.canSeeSalePrice = true;
    }
    // Codes are joined in the order of the dataset, so one comparison checks which products are
    // listed and in what order. An empty list gives an empty string.
    QString listed(members::TF_Sptj& w)
    {
        db::Dataset& ds = *w.goodsGrid->dataset();
        QStringList out;
        for (int r = 0; r < ds.recordCount(); ++r)
            out << ds.text(r, ds.fieldIndex(u"g_sn"));
        return out.join(u'|');
    }
    // "customer kind:final price" of the price table as shown.
    QString prices(members::TF_Sptj& w)
    {
        db::Dataset& ds = *w.priceGrid->dataset();
        QStringList out;
        for (int r = 0; r < ds.recordCount(); ++r)
            out << ds.text(r, ds.fieldIndex(u"hl_name")) + u':' + ds.text(r, ds.fieldIndex(u"sp_zzdj"));
        return out.join(u' ');
    }
    // Takes the place of message boxes and file choosers while the fixture lives: shown keeps the
    // messages, files supplies the chosen names and requests keeps what was asked for.
    ui::ScriptedMessages messages;
};

// Data module and run state are captured by reference and must outlive the window. exec() returns
// only once the dialog is closed, so what the window does after the callback already sees the
// saved price.
void withPriceDialog(members::TF_Sptj& w, db::TF_DataModule& dm, common::RunState& state)
{
    w.adjustPrice = [&dm, &state](QWidget* parent, const QString& code) {
        masterdata::TF_Spxxgl_Tj dialog(dm, state, code, parent);
        dialog.exec();
    };
}

}  // namespace

TEST(PriceTableWindow, F2AdjustsThePriceLogsItAndRebuildsTheTable)
{
    Window f;
    members::TF_Sptj w(f.dm(), f.state);
    withPriceDialog(w, f.dm(), f.state);
    w.show();
    EXPECT_EQ(f.listed(w), QStringLiteral("20000001|20000002")) << "neither the pseudo product nor a disabled one";
    EXPECT_EQ(w.goodsGrid->footerText(u"g_name"), QStringLiteral("2"));
    EXPECT_EQ(f.prices(w), QStringLiteral("普通顾客:10 普通会员:10 初级会员:10"));

    // Has to be queued before F2 is sent: the key click does not return while the modal dialog is
    // open, so nothing after it could operate the dialog.
    whenModal<masterdata::TF_Spxxgl_Tj>([](masterdata::TF_Spxxgl_Tj& d) {
        EXPECT_EQ(d.g_sn->text(), QStringLiteral("20000001"));
        EXPECT_TRUE(d.g_sn->isReadOnly());
        EXPECT_FALSE(d.g_tj->isEnabled());
        // A discount of 0 is refused and the dialog stays open, so the same dialog can be
        // corrected and saved with the second F5.
        d.g_dzll->setValue(0);
        QTest::keyClick(&d, Qt::Key_F5);
        EXPECT_TRUE(d.isVisible()) << "商品折扣必须大于0！";
        d.g_dzll->setValue(1);
        d.g_sj->setValue(12);
        QTest::keyClick(&d, Qt::Key_F5);
    });
    QTest::keyClick(&w, Qt::Key_F2);
    EXPECT_EQ(f.messages.shown.front().text, QStringLiteral("商品折扣必须大于0！"));
    // Only the sale price was changed, so the log text has a single clause. The refused attempt
    // with discount 0 leaves no row, which would show up here as a second value.
    EXPECT_EQ(f.column(QStringLiteral("select tj_rq||' '||a_name||' '||tj_nr from jxc_sptjb")),
              QString::fromUtf8(R"(2022-08-28 admin "预设售价"由"10"调为"12";)"));
    EXPECT_EQ(w.goodsGrid->dataset()->fieldByName(u"g_sn").asString(), QStringLiteral("20000001")) << "the same product";
    EXPECT_EQ(f.prices(w), QStringLiteral("普通顾客:12 普通会员:12 初级会员:12"));

    // A double click on the special product: ticking the group again proposes its sale price.
    ASSERT_TRUE(w.goodsGrid->dataset()->locate(u"g_sn", QStringLiteral("20000002")));
    whenModal<masterdata::TF_Spxxgl_Tj>([](masterdata::TF_Spxxgl_Tj& d) {
        EXPECT_TRUE(d.chkTjsp->isChecked());
        EXPECT_EQ(d.g_tj->value(), 15);
        d.chkTjsp->click();
        // Unticking the special price empties it, and ticking it again fills in the sale price of
        // 20. The log text below therefore reads 15 to 20 for the special price and 0 to 20 for
        // the member price.
        EXPECT_EQ(d.g_tj->value(), 0);
        d.chkTjsp->click();
        EXPECT_EQ(d.g_hyj->value(), 20);
        d.chkTjqx->click();
        EXPECT_TRUE(d.g_ks->isEnabled());
        // Only days are entered. They are stored from 00:00 of the first to 23:59 of the last, so
        // the whole of 31 May belongs to the period.
        d.g_ks->setDate(QDate(2023, 5, 1));
        d.g_js->setDate(QDate(2023, 5, 31));
        QTest::keyClick(&d, Qt::Key_F5);
    });
    emit w.goodsGrid->rowDoubleClicked(w.goodsGrid->dataset()->recNo());
    EXPECT_EQ(f.value(QStringLiteral("select tj_nr from jxc_sptjb where g_sn='20000002'")),
              QString::fromUtf8(R"("商品特价"由"15"调为"20";"会员价"由"0"调为"20";调为"有特价期限";期限从"2023-05-01 00:00"至"2023-05-31 23:59".)"));
    EXPECT_EQ(f.value(QStringLiteral("select g_ks from jxc_goods where g_sn='20000002'")), QStringLiteral("2023-05-01 00:00:00"));
    EXPECT_EQ(f.value(QStringLiteral("select g_js from jxc_goods where g_sn='20000002'")), QStringLiteral("2023-05-31 23:59:00"));
    // Special, member and sale price are now all 20, so each kind of customer shows 20 whichever
    // of them applies.
    EXPECT_EQ(f.prices(w), QStringLiteral("普通顾客:20 普通会员:20 初级会员:20"));
}

// Moves through the list by keyboard alone, without a click. The price list has to follow the
// current row, and is already filled for the first row when the window opens.
TEST(PriceTableWindow, TheProductMovedToWithTheKeysShowsItsPrices)
{
    Window f;
    members::TF_Sptj w(f.dm(), f.state);
    w.show();
    EXPECT_EQ(f.prices(w), QStringLiteral("普通顾客:10 普通会员:10 初级会员:10"));
    w.goodsGrid->view()->setFocus();
    QTest::keyClick(w.goodsGrid->view(), Qt::Key_Down);
    ASSERT_EQ(w.goodsGrid->dataset()->fieldByName(u"g_sn").asString(), QStringLiteral("20000002"));
    EXPECT_EQ(w.priceGrid->dataset()->fieldByName(u"g_name").asString(), QStringLiteral("针头"));
    EXPECT_EQ(f.prices(w), QStringLiteral("普通顾客:15 普通会员:20 初级会员:20"))
        << "the special price for the ordinary customer, the members have no member price";
    // Going back shows that nothing of the special product stays behind in the price list.
    QTest::keyClick(w.goodsGrid->view(), Qt::Key_Up);
    EXPECT_EQ(f.prices(w), QStringLiteral("普通顾客:10 普通会员:10 初级会员:10"));
    EXPECT_EQ(w.priceGrid->dataset()->fieldByName(u"g_name").asString(), QStringLiteral("纱布"));
}

TEST(PriceTableWindow, ClassesKeysAndTheTwoToggles)
{
    Window f;
    members::TF_Sptj w(f.dm(), f.state);
    w.show();
    clickNode(w.classTree, QStringLiteral("器械"));
    EXPECT_EQ(f.listed(w), QStringLiteral("20000002"));
    // Typed in small letters, the key still finds the product stored with SB. That product has no
    // class, so it could not appear if the class clicked before still applied.
    masterdata_test::typeText(w.tkey, QStringLiteral("sb"));
    EXPECT_EQ(f.listed(w), QStringLiteral("20000001")) << "the key looks through every class";
    w.tkey->clear();

    // Back to the node of all classes, so that the two toggles below work on the whole list.
    clickNode(w.classTree, QStringLiteral("所有类别"));
    w.miDisabledOnly->trigger();
    EXPECT_EQ(f.listed(w), QStringLiteral("20000003"));
    w.miSpecialOnly->trigger();
    EXPECT_FALSE(w.miDisabledOnly->isChecked()) << "at most one is pressed";
    EXPECT_EQ(f.listed(w), QStringLiteral("20000002"));
    // A second trigger releases the toggle, and the list returns to the products that are not
    // disabled.
    w.miSpecialOnly->trigger();
    EXPECT_EQ(f.listed(w), QStringLiteral("20000001|20000002"));

    // No product name contains this character. The hit comes from the class 器械, to which only the
    // second product belongs.
    masterdata_test::typeText(w.tname, QStringLiteral("器"));
    EXPECT_EQ(f.listed(w), QStringLiteral("20000002")) << "the class found by its name";
}

TEST(PriceTableWindow, TheHistoryPageOfOneProductItsSearchAndExport)
{
    Window f;
    // One row per reason to be left out: the second belongs to another product, the third to the
    // month before.
    f.dm().execSql(QStringLiteral("insert into jxc_sptjb (g_sn,tj_rq,tj_nr,a_name) values "
                                  "('20000001','2022-08-02','a','admin'),('20000002','2022-08-03','b','admin'),"
                                  "('20000001','2022-07-30','old','admin')"));
    members::TF_Sptj w(f.dm(), f.state);
    w.show();
    ASSERT_TRUE(w.goodsGrid->dataset()->locate(u"g_sn", QStringLiteral("20000001")));
    // Opened from the list, the history page starts with the name of the current product and the
    // first day of the month, which leaves one of the three rows.
    w.miHistory->trigger();
    EXPECT_EQ(w.pages->currentIndex(), 1);
    EXPECT_EQ(w.history->searchEdit()->text(), QStringLiteral("纱布"));
    EXPECT_EQ(w.history->dateRange()->from(), QDate(2022, 8, 1));
    db::Dataset& changes = *w.history->grid()->dataset();
    ASSERT_EQ(changes.recordCount(), 1);
    EXPECT_EQ(changes.fieldByName(u"tj_nr").asString(), QStringLiteral("a"));

    w.history->searchEdit()->clear();
    // On the first page F2 changes a price, here it runs the search. With the key empty both
    // August rows appear, while the July row stays outside the dates.
    QTest::keyClick(&w, Qt::Key_F2);
    EXPECT_EQ(changes.recordCount(), 2) << "F2 searches on this page";
    EXPECT_EQ(w.history->grid()->footerText(u"tj_rq"), QStringLiteral("记录数：2"));

    QTemporaryDir dir;
    f.messages.files = {dir.filePath(QStringLiteral("调价.xls"))};
    w.btnExportClick();
    ASSERT_EQ(f.messages.requests.size(), 1u);
    EXPECT_TRUE(f.messages.requests[0].filter.contains(QStringLiteral("*.xls")));
    // The check above would also be met by a filter for xlsx, because that contains the same
    // characters, so the longer ending is ruled out separately.
    EXPECT_FALSE(f.messages.requests[0].filter.contains(QStringLiteral("*.xlsx")));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("调价.xls"))));

    // Reaches the page by its tab instead of the history action, so no product name is filled in.
    w.pages->setCurrentIndex(0);
    w.pages->setCurrentIndex(1);
    EXPECT_TRUE(w.history->searchEdit()->text().isEmpty()) << "shown again, the key is cleared";
}
