// Gift lines of a sale: the gift picker's lists and quick add, the gift line dialog's checks,
// and gifts added, changed, saved and approved through the sales window's pages.

#include "posting/moving_average.h"
#include "sales/gift_line.h"
#include "sales/sale_approval.h"
#include "sales/texts.h"
#include "sales/windows/sale_dialogs.h"
#include "sales/windows/sale_window.h"
#include "tests/purchasing/typing.h"
#include "tests/sales/fixture.h"
#include "tests/support/import_checks.h"
#include "ui/documents/barcode_panel.h"
#include "ui/documents/goods_picker.h"
#include "ui/documents/inputs.h"
#include "ui/documents/line_dialog.h"
#include "ui/documents/pending_page.h"
#include "ui/messages.h"

#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <deque>
#include <functional>

using namespace common::documents;
using namespace sales;
using namespace sales_tests;
using testing_support::TestDatabase;
using ui::Button;

namespace {

const QString kGiftMarkText = QString::fromUtf16(kGiftMark);

struct Fixture {
    TestDatabase t{TestDatabase::Tables::All};
    db::TF_DataModule& dm = t.dm();
    common::RunState state;
    ui::ScriptedMessages messages;

    Fixture()
    {
        addGoods(dm);
        addStock(dm, kSyringe, 40);
        dm.execSql(QStringLiteral("update jxc_goods set g_iszp=1 where g_sn=?"), {kSyringe});
        dm.execSql(QStringLiteral("update jxc_user set u_xs=1"));
        state = adminState(dm);
        state.formFontSize = 9;
        state.canSeeSalePrice = true;
        state.dblClickAutoSelect = true;
    }
    QString value(const char* sql, const db::Params& params = {}) { return dm.getSqlValue(QString::fromUtf8(sql), params); }
    double cost() { return posting::getCostPriceAt(dm, state, kSyringe, kWarehouse, kToday); }
    // A second batch of the syringe, newer than B1 and expiring first.
    void addSecondBatch(const QString& expiry, double qty = 5)
    {
        dm.execSql(QStringLiteral("insert into jxc_tkc (g_sn,ck_sn,t_ph,t_yxq,t_scrq,t_mjph,t_sl) values (?,?,'B2',?,'2021-01-01','M2',?)"),
                   {kSyringe, kWarehouse, expiry, qty});
    }
};

// The entry page's "添加赠品" (the pending page has its own).
QPushButton* entryGiftsButton(TF_Spxs& w)
{
    return w.findChild<QWidget*>(QStringLiteral("cxTab1"))->findChild<QPushButton*>(QStringLiteral("btnGifts"));
}

// "添加赠品" of the entry page with `drive` run on the gift picker.
bool pickGifts(TF_Spxs& w, std::function<void(ui::GoodsPicker&)> drive)
{
    bool ran = false;
    whenOpen<ui::GoodsPicker>(&w, std::move(drive), &ran);
    entryGiftsButton(w)->click();
    return ran;
}

QStringList listed(const ui::GoodsPicker& p)
{
    QStringList codes;
    const GoodsList& list = p.allGoods();
    for (int i = 0; i < list.count(); ++i)
        codes << list.text(i, u"g_sn");
    return codes;
}

}  // namespace

// Only goods flagged as gifts, not stopped, with a stock row in the warehouse; with negative
// stock off only those holding stock.
TEST(GiftPicker, ListsOnlyGiftGoodsOfTheWarehouse)
{
    struct Case {
        const char* what;
        bool syringeGift;
        bool syringeStopped;
        bool maskRowOfZero;
        bool negative;
        QStringList expected;
    };
    const Case cases[] = {
        {"a gift in stock", true, false, false, false, {kSyringe}},
        {"not a gift", false, false, false, false, {}},
        {"stopped", true, true, false, false, {}},
        {"a gift of no stock", true, false, true, false, {kSyringe}},
        {"a gift of no stock, negative stock allowed", true, false, true, true, {kSyringe, kMask}},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.dm.execSql(QStringLiteral("update jxc_goods set g_iszp=?,g_jy=? where g_sn=?"),
                     {int(c.syringeGift), int(c.syringeStopped), kSyringe});
        f.dm.execSql(QStringLiteral("update jxc_goods set g_iszp=1 where g_sn=?"), {kMask});
        if (c.maskRowOfZero)
            f.dm.execSql(QStringLiteral("insert into jxc_kcsp (g_sn,ck_sn,kc_sl) values (?,?,0)"), {kMask, kWarehouse});
        f.state.allowNegativeStock = c.negative;
        TF_Spxs w(f.dm, f.state);
        w.show();
        QStringList seen;
        EXPECT_TRUE(pickGifts(w, [&](ui::GoodsPicker& p) {
            EXPECT_EQ(p.windowTitle(), QStringLiteral("增加商品(商品赠送)"));
            EXPECT_TRUE(p.boxes.empty());
            seen = listed(p);
        })) << c.what;
        QStringList expected = c.expected;
        std::sort(expected.begin(), expected.end());
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(seen, expected) << c.what;
        w.reject();
    }
}

// Quick add stages one base unit of the batch expiring first, free and at its cost; an
// expired batch is only asked about even where expired sales are forbidden; the same goods
// again asks nothing; goods holding less than one unit are refused.
TEST(GiftPicker, QuickAddStagesAFreeUnitOfTheEarliestBatch)
{
    Fixture f;
    f.state.forbidExpiredSale = true;
    f.addSecondBatch(QStringLiteral("2022-07"));
    f.dm.execSql(QStringLiteral("update jxc_goods set g_iszp=1 where g_sn=?"), {kMask});
    f.dm.execSql(QStringLiteral("insert into jxc_kcsp (g_sn,ck_sn,kc_sl) values (?,?,0.5)"), {kMask, kWarehouse});
    TF_Spxs w(f.dm, f.state);
    w.show();
    EXPECT_TRUE(pickGifts(w, [&](ui::GoodsPicker& p) {
        p.tkey->setText(QStringLiteral("zsq"));   // the short code typed in lower case finds it
        ASSERT_EQ(listed(p), QStringList{kSyringe});
        f.messages.answers = {Button::No};
        p.AutoSelect();
        EXPECT_EQ(f.messages.lastText(), QString::fromUtf16(kExpiredQuestion));
        EXPECT_EQ(p.scratchCount(), 0);
        f.messages.answers = {Button::Yes, Button::Yes};
        p.AutoSelect();
        p.AutoSelect();
        EXPECT_EQ(f.messages.shown.size(), 3) << "no question about the goods picked again";
        EXPECT_EQ(p.scratchCount(), 2);
        const double c = f.cost();
        EXPECT_EQ(f.value("select count(*) from jxc_tempspxf2 where t_zp=? and t_ph='B2' and ts_dj=0 and ts_zje=0 "
                          "and ts_dzl=1 and ts_sl=1 and ts_zhdj=1 and abs(ts_cbj-?)<0.0001 and abs(ts_zcb-?)<0.0001",
                          {kGiftMarkText, c, c}),
                  QStringLiteral("2"));
        p.tkey->setText(QString());
        p.cxGrid1->setCurrentIndex(p.cxGrid1->model()->index(int(listed(p).indexOf(kMask)), 0));
        p.AutoSelect();
        EXPECT_EQ(f.messages.lastText(), QString::fromUtf16(kGiftStockBelowRefused));
        EXPECT_EQ(p.scratchCount(), 2);
    }));
    w.reject();
}

// The gift line dialog refuses or asks in its order: quantity, stock (asked with negative
// stock), the batch, then an expired batch; "0000-00" and an empty expiry are never expired.
TEST(GiftDialog, RefusalsAndQuestionsInOrder)
{
    struct Case {
        const char* what;
        const char* expiry;     // of the batch row taken
        double qty;
        bool negative;
        bool batchGone;         // the batch row removed after it was taken
        std::deque<Button> answers;
        const char16_t* lastText;   // nullptr: nothing shown
        bool written;
    };
    const Case cases[] = {
        {"no quantity", "2024-05", 0, false, false, {}, kQtyRefusal, false},
        {"more than the batch", "2024-05", 41, false, false, {}, kGiftStockBelowRefused, false},
        {"more than the batch, negative stock, No", "2024-05", 41, true, false, {Button::No}, kStockBelowQuestion, false},
        {"more than the batch, negative stock, Yes", "2024-05", 41, true, false, {Button::Yes}, kStockBelowQuestion, true},
        {"batch gone", "2024-05", 2, false, true, {}, kGiftBatchUnknown, false},
        {"expired, No", "2022-07", 2, false, false, {Button::No}, kExpiredQuestion, false},
        {"expired, Yes", "2022-07", 2, false, false, {Button::Yes}, kExpiredQuestion, true},
        {"no expiry month", "0000-00", 2, false, false, {}, nullptr, true},
        {"no expiry", "", 2, false, false, {}, nullptr, true},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.state.allowNegativeStock = c.negative;
        f.dm.execSql(QStringLiteral("update jxc_tkc set t_yxq=?"), {QString::fromLatin1(c.expiry)});
        TF_Spxs w(f.dm, f.state);
        w.show();
        ui::LineDialog d(f.dm, f.state, w, giftRules(), giftLineLayout(), {LineTarget::EntryNew, kSyringe}, &w);
        d.show();
        if (c.batchGone)
            f.dm.execSql(QStringLiteral("delete from jxc_tkc"));
        purchasing_tests::typeInto(d.tsl, QString::number(c.qty));
        f.messages.answers = c.answers;
        d.btnOKClick();
        EXPECT_EQ(f.messages.shown.size(), c.lastText ? 1 : 0) << c.what;
        if (c.lastText) {
            EXPECT_EQ(f.messages.lastText(), QString::fromUtf16(c.lastText)) << c.what;
        }
        EXPECT_EQ(f.value("select count(*) from jxc_lsxssp"), QString::number(c.written ? 1 : 0)) << c.what;
    }
}

// The dialog starts on the newest batch row, not the one expiring first; another batch puts
// the quantity back to 1. It has no price inputs, and writes a free line at its cost.
TEST(GiftDialog, StartsOnTheNewestBatchAndWritesAFreeLine)
{
    Fixture f;
    f.state.roundTotals = true;
    f.state.totalDecimals = 1;
    f.addSecondBatch(QStringLiteral("2025-01"), 7);
    f.dm.execSql(QStringLiteral("update jxc_tkc set t_yxq='2023-01' where t_ph='B1'"));
    TF_Spxs w(f.dm, f.state);
    w.show();
    ui::LineDialog d(f.dm, f.state, w, giftRules(), giftLineLayout(), {LineTarget::EntryNew, kSyringe}, &w);
    d.show();
    EXPECT_EQ(d.objectName(), QStringLiteral("TF_Spxs_Sele2"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("商品信息(商品销售)"));
    EXPECT_EQ(d.tabs->currentWidget(), d.tabBatches);
    EXPECT_FALSE(d.tdj->isVisible() || d.tdzl->isVisible() || d.tzje->isVisible());
    EXPECT_EQ(d.tph->text(), QStringLiteral("B2"));
    purchasing_tests::typeInto(d.tsl, QStringLiteral("5"));
    d.takeBatch(1);
    EXPECT_EQ(d.tph->text(), QStringLiteral("B1"));
    EXPECT_EQ(d.tsl->value(), 1);
    purchasing_tests::typeInto(d.tsl, QStringLiteral("3"));
    ASSERT_TRUE(d.btnOKClick());
    const double c = f.cost();
    EXPECT_EQ(saleLine(f.dm, "t_zp,ls_dj,ls_zje,ls_taxdj,ls_lsj,ls_dzl,ls_sl,ls_zsl,g_zhxs,t_ph,ls_cksl", d.written()->id),
              kGiftMarkText + QStringLiteral("|0|0|0|0|1|3|3|1|B1|3"));
    EXPECT_NEAR(f.value("select ls_cbj from jxc_lsxssp").toDouble(), c, 1e-6);
    EXPECT_NEAR(f.value("select ls_cbj2 from jxc_lsxssp").toDouble(), c, 1e-6);
    EXPECT_NEAR(f.value("select ls_zcb from jxc_lsxssp").toDouble(), db::roundTo(3 * c, 1), 1e-6);
}

// "添加赠品" → the gift picker → "加入所选商品" opens the gift dialog → F5 → F5 of the picker puts
// the gift onto the sale; "修改" on the entry page opens it in the gift dialog again, and the
// grid lets only its quantity be typed. Saved with a sold line of 100, the due stays 100; the
// approval issues both and books the gift's profit as minus its cost.
TEST(GiftWindow, AGiftThroughTheEntryPageIsSavedAndApproved)
{
    Fixture f;
    f.state.goodsIssueEnabled = true;
    TF_Spxs w(f.dm, f.state);
    w.show();
    ASSERT_TRUE(entryGiftsButton(w)->isVisible());
    EXPECT_TRUE(pickGifts(w, [&](ui::GoodsPicker& p) {
        bool dialog = false;
        whenOpen<ui::LineDialog>(
            &p,
            [&](ui::LineDialog& d) {
                EXPECT_EQ(d.objectName(), QStringLiteral("TF_Spxs_Sele2"));
                purchasing_tests::typeInto(d.tsl, QStringLiteral("2"));
                QTest::keyClick(&d, Qt::Key_F5);
                EXPECT_FALSE(d.isVisible());
            },
            &dialog);
        p.btnSeleClick();
        EXPECT_TRUE(dialog);
        ASSERT_EQ(p.scratchCount(), 1);
        EXPECT_FALSE(p.cxGrid3->model->flags(p.cxGrid3->model->index(0, 5)) & Qt::ItemIsEditable);
        QTest::keyClick(p.tkey, Qt::Key_F5);
        EXPECT_FALSE(p.isVisible());
    }));
    ASSERT_EQ(w.lines().recordCount(), 1);
    const std::int64_t gift = w.lines().fieldByName(u"id").asInteger();
    const double c = f.cost();
    EXPECT_EQ(saleLine(f.dm, "gl_djh,t_zp,ls_dj,ls_zje,ls_dzl,ls_sl,g_zhxs,ls_cksl", gift),
              kFirst + QStringLiteral("|") + kGiftMarkText + QStringLiteral("|0|0|1|2|1|0"));
    EXPECT_NEAR(f.value("select ls_zcb from jxc_lsxssp").toDouble(), 2 * c, 1e-6);
    EXPECT_TRUE(w.lines().fieldByName(u"g_name").asString().endsWith(kGiftMarkText));

    // Only the quantity of a gift can be typed in the grid.
    ui::LineGridModel& grid = *w.grid()->model;
    for (int col = 0; col < grid.columnCount(); ++col) {
        if (const auto field = grid.column(col).editable) {
            EXPECT_EQ(bool(grid.flags(grid.index(0, col)) & Qt::ItemIsEditable), *field == CellField::Qty)
                << grid.column(col).field.toStdString();
        }
    }

    bool dialog = false;
    whenOpen<ui::LineDialog>(
        &w,
        [&](ui::LineDialog& d) {
            EXPECT_EQ(d.objectName(), QStringLiteral("TF_Spxs_Sele2"));
            EXPECT_EQ(d.tsl->value(), 2);
            purchasing_tests::typeInto(d.tsl, QStringLiteral("4"));
            QTest::keyClick(&d, Qt::Key_F5);
        },
        &dialog);
    w.btnModiClick();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(saleLine(f.dm, "ls_sl,ls_zje", gift), QStringLiteral("4|0"));
    EXPECT_NEAR(f.value("select ls_zcb from jxc_lsxssp").toDouble(), 4 * c, 1e-6);

    // A sold line of 100 beside it; the gift changes nothing of the due.
    f.dm.execSql(QStringLiteral("insert into jxc_lsxssp (gl_djh,g_sn,a_name,ls_dj,ls_sl,ls_zsl,ls_je,ls_taxdj,ls_zje,ls_taxje,"
                                "ls_dzl,ls_tax,g_zhxs,ls_cbj,ls_cbj2,ls_zcb,ls_cksl,t_ph,t_yxq,t_scrq,t_mjph,dw_name,t_zp,g_tmbz) "
                                "values (?,?,'admin',10,10,10,100,10,100,0,1,0,1,6,6,60,0,'B1','2024-05','2022-01-01','M1',"
                                "'支','','')"),
                 {kFirst, kSyringe});
    w.reloadEntryLines(kFirst);
    w.updateBottomJe();
    f.state.goodsIssueEnabled = false;
    f.messages.answers = {Button::Yes};
    ASSERT_TRUE(w.btnOKClick());
    EXPECT_EQ(f.value("select ls_yfje from jxc_lsxsd where gl_djh=?", {kFirst}), QStringLiteral("100"));
    EXPECT_EQ(approveSale(f.dm, f.state, kFirst).refusal, QString());
    EXPECT_EQ(f.value("select kc_sl from jxc_kcsp where g_sn=?", {kSyringe}), QStringLiteral("26"));
    EXPECT_NEAR(f.value("select gl_lr from jxc_goodslist where g_name like ?", {QStringLiteral("%") + kGiftMarkText})
                    .toDouble(),
                -4 * c, 1e-6);
    w.reject();
}

// "添加赠品" of the pending page puts the gift onto the selected sale; "修改商品" opens it in the
// gift dialog.
TEST(GiftWindow, APendingSaleGetsAGiftAndChangesIt)
{
    Fixture f;
    f.dm.execSql(QStringLiteral("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,u_sn,ls_xsrq,ls_status,ls_yfje,ls_sfje) "
                                "values (?,?,?,'100001',?,0,0,0)"),
                 {kFirst, kCustomer, kWarehouse, kToday});
    TF_Spxs w(f.dm, f.state);
    w.show();
    w.pages()->setCurrentWidget(w.pendingPage());
    ui::PendingPage& page = *w.pendingPage();
    page.btnSearch2Click();
    ASSERT_TRUE(page.btnGifts->isVisible() && page.btnGifts->isEnabled());
    bool ran = false;
    whenOpen<ui::GoodsPicker>(
        &w,
        [&](ui::GoodsPicker& p) {
            p.AutoSelect();
            QTest::keyClick(p.tkey, Qt::Key_F5);
        },
        &ran);
    page.btnGifts->click();
    ASSERT_TRUE(ran);
    ASSERT_EQ(page.lines().recordCount(), 1);
    EXPECT_EQ(saleLine(f.dm, "gl_djh,t_zp,ls_sl,t_ph", f.value("select id from jxc_lsxssp").toLongLong()),
              kFirst + QStringLiteral("|") + kGiftMarkText + QStringLiteral("|1|B1"));
    ran = false;
    whenOpen<ui::LineDialog>(
        &page,
        [&](ui::LineDialog& d) {
            EXPECT_EQ(d.objectName(), QStringLiteral("TF_Spxs_Sele2"));
            purchasing_tests::typeInto(d.tsl, QStringLiteral("3"));
            QTest::keyClick(&d, Qt::Key_F5);
        },
        &ran);
    page.btnModiGoods->click();
    ASSERT_TRUE(ran);
    EXPECT_EQ(saleLine(f.dm, "ls_sl,ls_zje", f.value("select id from jxc_lsxssp").toLongLong()), QStringLiteral("3|0"));
    EXPECT_EQ(f.value("select ls_yfje from jxc_lsxsd"), QStringLiteral("0"));
    w.reject();
}

// A unit of the gift's goods scanned afterwards is sold: it goes on a line of its own at the
// sale price and into the due, not onto the free gift line that has the same barcode.
TEST(GiftWindow, AScannedUnitOfTheGiftsGoodsIsSold)
{
    Fixture f;
    f.state.mergeSameBarcode = true;
    TF_Spxs w(f.dm, f.state);
    w.show();
    EXPECT_TRUE(pickGifts(w, [](ui::GoodsPicker& p) {
        p.AutoSelect();
        QTest::keyClick(p.tkey, Qt::Key_F5);
    }));
    ASSERT_EQ(w.lines().recordCount(), 1);
    for (int i = 0; i < 2; ++i) {
        purchasing_tests::typeInto(w.barcodePanel()->tSptm, kSyringeBarcode);
        QTest::keyClick(w.barcodePanel()->tSptm, Qt::Key_Return);
    }
    EXPECT_EQ(testing_support::rowsOf(f.dm, QStringLiteral("select t_zp, ls_dj, ls_sl, ls_zje from jxc_lsxssp order by id"), {}),
              kGiftMarkText + QStringLiteral("/0/1/0|/10/2/20"));
    EXPECT_DOUBLE_EQ(w.findChild<ui::NumberEdit*>(QStringLiteral("tyfje"))->value(), 20);
    f.messages.answers = {Button::No};
    w.reject();
}

// A gift taken by double click costs its unit rounded as the totals are, as one taken through the
// gift dialog does.
TEST(GiftWindow, AQuickGiftsCostIsRoundedAsTheTotals)
{
    Fixture f;
    f.state.amountDecimals = 3;
    f.state.roundTotals = true;
    f.state.totalDecimals = 2;
    f.dm.execSql(QStringLiteral("update jxc_kcsp set kc_cbj=6.125 where g_sn=?"), {kSyringe});
    ASSERT_DOUBLE_EQ(f.cost(), 6.125);
    TF_Spxs w(f.dm, f.state);
    w.show();
    EXPECT_TRUE(pickGifts(w, [](ui::GoodsPicker& p) {
        p.AutoSelect();
        QTest::keyClick(p.tkey, Qt::Key_F5);
    }));
    ASSERT_EQ(w.lines().recordCount(), 1);
    EXPECT_EQ(saleLine(f.dm, "ls_cbj,ls_zcb", w.lines().fieldByName(u"id").asInteger()), QStringLiteral("6.125|6.13"));
    w.reject();
}
