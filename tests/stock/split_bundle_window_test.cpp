// The split and bundle window offscreen: the split wizard from its refusals through the source
// panel, the target picker, the quantity rule and "下一步(&N)" to "确定(F5)"; the saved split
// approved from its pending list and cancelled from its query.

#include "stock/opening_stock.h"
#include "stock/windows/split_bundle_dialogs.h"
#include "stock/windows/split_bundle_lists.h"
#include "stock/windows/split_bundle_window.h"
#include "tests/stock/fixture.h"
#include "ui/documents/date_dialog.h"
#include "ui/documents/goods_picker.h"
#include "ui/documents/line_dialog.h"
#include "ui/documents/inputs.h"
#include "ui/documents/line_grid.h"
#include "ui/documents/party_panel.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace stock;
using stock_tests::kMain;
using ui::Button;

namespace {

// Adds one opening batch, by default to the main warehouse. The fatal assertion leaves this helper
// alone, so after a refused batch the calling test is marked failed but runs on with stock
// missing.
void opening(stock_tests::Fixture& f, const char* goods, double quantity, double price, const char* batch = "",
             const QString& warehouse = kMain)
{
    OpeningBatch e;
    e.product = QString::fromUtf8(goods);
    e.warehouse = warehouse;
    e.quantity = quantity;
    e.price = price;
    e.batch = QString::fromUtf8(batch);
    ASSERT_EQ(addOpeningBatch(f.dm, f.state, e), QString());
}

}  // namespace

TEST(SplitBundleWindow, SplitWizardFromSourceToSaveThenApproveAndCancel)
{
    stock_tests::Fixture f;
    // The coefficient says how many targets one source unit yields. It also decides which goods
    // the source panel offers, so it has to be set before that panel is opened.
    f.dm.execSql(QStringLiteral("update jxc_goods set g_clxs=4 where g_sn='G1'"));
    opening(f, "G1", 10, 10, "A");
    opening(f, "G2", 4, 0.5, "C");
    f.dm.execSql(QStringLiteral("insert into jxc_user (u_sn, u_name, u_jy, u_kc) values ('100002', '库管员', 0, 1)"));
    ui::ScriptedMessages messages;
    TF_Cfkb w(f.dm, f.state);
    w.show();
    ConversionWizard& s = *w.splitWizard;
    EXPECT_EQ(s.number(), QStringLiteral("CF24031510001"));

    // With no source chosen, both ways forward are refused, each with its own text: F2, which adds
    // a target, and the step to the review.
    QTest::keyClick(&w, Qt::Key_F2);
    EXPECT_EQ(messages.lastText(), QStringLiteral("请选择被拆分商品！"));
    s.btnNextClick();
    EXPECT_EQ(messages.lastText(), QStringLiteral("被拆分商品不存在，请选择被拆分商品！"));

    // Only G1 has a coefficient: its one batch is the list.
    s.btnGoodsClick();
    ASSERT_TRUE(s.goodsPanel->isVisible());
    // F5 is sent to the window, not the panel. While the source panel is open the key takes its
    // current row and closes it; in the review the same key saves the document.
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_FALSE(s.goodsPanel->isVisible());
    EXPECT_EQ(s.tGoods->text(), QStringLiteral("G1"));
    EXPECT_EQ(s.lKc->text(), QStringLiteral("10"));
    EXPECT_EQ(s.lCbj->text(), QStringLiteral("10"));
    EXPECT_EQ(s.tPh->text(), QStringLiteral("A"));

    // Stays false if the picker never appears. An assertion inside the lambda ends the lambda
    // alone, so the check of this flag after the key press is what stops the test.
    bool picked = false;
    // The key press does not return until the picker is closed, so the code that drives the picker
    // is queued first and runs from the picker's own event loop. Queued afterwards, it would never
    // get the chance.
    QTimer::singleShot(0, &w, [&] {
        auto* picker = w.findChild<ui::GoodsPicker*>(QStringLiteral("TF_Cfkb_Add"));
        ASSERT_NE(picker, nullptr);
        picked = true;
        for (int row = 0; row < picker->allGoods().count(); ++row) {
            EXPECT_NE(picker->allGoods().text(row, u"g_sn"), QStringLiteral("G1")) << "the source is no target";
            // The row found in allGoods() is used unchanged as the grid row. That holds as long as
            // the grid shows the goods in the same order and without a filter.
            if (picker->allGoods().text(row, u"g_sn") == u"G2")
                picker->cxGrid1->setCurrentIndex(picker->cxGrid1->model()->index(row, 0));
        }
        // AutoSelect stages the current row with its default quantity without asking; btnOKClick
        // then turns what is staged into lines. Here that default is 4: one source unit times the
        // coefficient 4.
        picker->AutoSelect();
        picker->btnOKClick();
    });
    QTest::keyClick(&w, Qt::Key_F2);
    ASSERT_TRUE(picked);
    ASSERT_EQ(s.lineRows().recordCount(), 1);
    EXPECT_EQ(f.value("select cf_sl from jxc_cfsp"), QStringLiteral("4"));

    // Three sources make twelve targets at their cost.
    s.tsl->setValue(3);
    s.quantityChanged();
    EXPECT_EQ(f.value("select cf_sl from jxc_cfsp"), QStringLiteral("12"));
    EXPECT_EQ(f.value("select cf_zje from jxc_cfsp"), QStringLiteral("6"));
    EXPECT_EQ(s.lZje->text(), QStringLiteral("30"));

    // 11 is one more than the 10 in stock, and the step forward is refused with the wizard still
    // on its entry page. Ten, the whole stock, is the largest quantity that passes.
    s.tsl->setValue(11);
    s.btnNextClick();
    EXPECT_EQ(messages.lastText(), QStringLiteral("拆分数量不允许大于库存数量！"));
    EXPECT_FALSE(s.reviewing());
    s.tsl->setValue(10);
    s.quantityChanged();
    s.btnNextClick();
    ASSERT_TRUE(s.reviewing());
    // The review is read from a work table ordered by id: the source comes first, with 10 going
    // out and 10 - 10 = 0 remaining, and the target comes last.
    EXPECT_EQ(f.value("select tmp_cksl from jxc_cfsptmp order by id limit 1"), QStringLiteral("10"));
    EXPECT_EQ(f.value("select tmp_kc from jxc_cfsptmp order by id limit 1"), QStringLiteral("0"));
    EXPECT_EQ(f.value("select g_sn from jxc_cfsptmp order by id desc limit 1"), QStringLiteral("G2"));
    // Going back must leave the wizard editable. The quantity is lowered to 2 and reviewed again,
    // and the saved document below has to show that 2 and not the 10 of the first review.
    s.btnBackClick();
    EXPECT_FALSE(s.reviewing());
    s.tsl->setValue(2);
    s.quantityChanged();
    s.btnNextClick();
    ASSERT_TRUE(s.reviewing());

    // The scripted answer has to be in place before the key press, because the confirmation is
    // asked and answered inside that call.
    messages.answers = {Button::Yes};
    QTest::keyClick(&w, Qt::Key_F5);
    // The batch taken from the source panel is stored with the product, so the document names the
    // exact stock it splits. Status 0 means pending and 1 approved.
    EXPECT_EQ(f.value("select g_sn || '/' || t_ph from jxc_cfd"), QStringLiteral("G1/A"));
    EXPECT_EQ(f.value("select cf_status from jxc_cfd"), QStringLiteral("0"));
    EXPECT_EQ(f.value("select cf_sl from jxc_cfd"), QStringLiteral("2"));
    EXPECT_EQ(f.value("select log_note from jxc_log order by id desc limit 1"),
              QStringLiteral("增加未审核拆分单CF24031510001，共1种商品"));
    EXPECT_FALSE(s.reviewing());
    EXPECT_EQ(s.number(), QStringLiteral("CF24031510002")) << "the tab starts afresh";

    // The pages are addressed by index: 0 split wizard, 1 bundle wizard, 2 pending splits, 4 split
    // query, 5 bundle query. Reordering the tabs breaks these tests.
    w.cxPage->setCurrentIndex(2);
    ASSERT_EQ(w.splitPending->currentNumber(), QStringLiteral("CF24031510001"));
    messages.answers = {Button::Yes};
    w.splitPending->checkAllClick();
    EXPECT_EQ(f.value("select cf_status from jxc_cfd"), QStringLiteral("1"));
    // An empty current number means the list has no row left: the approved split has gone from the
    // pending page and must now turn up in the query.
    EXPECT_EQ(w.splitPending->currentNumber(), QString());

    w.cxPage->setCurrentIndex(4);
    ASSERT_EQ(w.splitQuery->currentNumber(), QStringLiteral("CF24031510001"));
    messages.answers = {Button::Yes};
    // Cancelling the approval puts the document back to status 0, which also takes it out of the
    // query, the reverse of what the approval did to the pending list.
    w.splitQuery->unCheckClick();
    EXPECT_EQ(f.value("select cf_status from jxc_cfd"), QStringLiteral("0"));
    EXPECT_EQ(w.splitQuery->currentNumber(), QString());
}

TEST(SplitBundleWindow, BundleComponentsComeFromTheWarehousesThePickerChooses)
{
    stock_tests::Fixture f;
    opening(f, "G1", 10, 10, "A");
    // G2 is stocked in the branch alone, so picking both components makes the picker change
    // warehouse halfway, and each line must remember the warehouse it was picked from.
    opening(f, "G2", 3, 1, "D", stock_tests::kBranch);
    f.dm.execSql(QStringLiteral("insert into jxc_tkc (g_sn, ck_sn, t_sl, t_ph) values ('G3', '100002', 0, 'K')"));
    f.dm.execSql(QStringLiteral("insert into jxc_user (u_sn, u_name, u_jy, u_kc) values ('100002', '库管员', 0, 1)"));
    ui::ScriptedMessages messages;
    TF_Cfkb w(f.dm, f.state);
    w.show();
    w.cxPage->setCurrentIndex(1);
    ConversionWizard& b = *w.bundleWizard;
    EXPECT_EQ(b.number(), QStringLiteral("KB24031510001"));
    // The product to be bundled must be chosen before components can be added; until then no
    // picker opens and the message is the whole effect.
    b.btnAddClick();
    EXPECT_EQ(messages.lastText(), QStringLiteral("请选择捆绑成的商品！"));

    b.btnGoodsClick();
    // The last row is taken because the panel lists the goods by code and G3 has the highest one.
    // Its batch holds 0, which is allowed here since a bundle adds to this stock.
    const int rows = b.goodsPanel->grid->model()->rowCount();
    ASSERT_GT(rows, 0);
    b.goodsPanel->grid->setCurrentIndex(b.goodsPanel->grid->model()->index(rows - 1, 0));
    b.goodsPanel->take();
    ASSERT_EQ(b.tGoods->text(), QStringLiteral("G3"));
    EXPECT_EQ(b.lKc->text(), QStringLiteral("0"));

    bool picked = false;
    QTimer::singleShot(0, &w, [&] {
        auto* picker = w.findChild<ui::GoodsPicker*>(QStringLiteral("TF_Cfkb_Add2"));
        ASSERT_NE(picker, nullptr);
        ASSERT_NE(picker->comCk, nullptr);
        picked = true;
        const auto select = [picker](const char* goods) {
            for (int row = 0; row < picker->allGoods().count(); ++row) {
                EXPECT_NE(picker->allGoods().text(row, u"g_sn"), QStringLiteral("G3")) << "the bundle is no component";
                if (picker->allGoods().text(row, u"g_sn") == QString::fromLatin1(goods))
                    picker->cxGrid1->setCurrentIndex(picker->cxGrid1->model()->index(row, 0));
            }
        };
        // Index 1 is the branch and index 0 the main warehouse. G2 is staged before the switch
        // back, so staged goods must survive a change of warehouse.
        picker->comCk->setCurrentIndex(1);
        select("G2");
        picker->AutoSelect();
        picker->comCk->setCurrentIndex(0);
        select("G1");
        // A second timer inside the first: btnSeleClick blocks in the line dialog, and this code
        // runs from that dialog's loop. The outer lambda is still on the stack at that moment, so
        // capturing its locals by reference is valid.
        QTimer::singleShot(0, picker, [&] {
            auto* d = picker->findChild<ui::LineDialog*>(QStringLiteral("TF_Cfkb_Sele2"));
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->tph->text(), QStringLiteral("A"));
            // 11 exceeds batch A's 10. The refusal returns false and leaves the dialog open, so
            // the quantity can be corrected to 2 and confirmed on the same dialog.
            d->tsl->setValue(11);
            EXPECT_FALSE(d->btnOKClick());
            EXPECT_EQ(messages.lastText(), QStringLiteral("被捆绑商品的数量不能大于库存数量！"));
            d->tsl->setValue(2);
            EXPECT_TRUE(d->btnOKClick());
        });
        picker->btnSeleClick();
        picker->btnOKClick();
    });
    b.btnAddClick();
    ASSERT_TRUE(picked);
    EXPECT_EQ(f.value("select ck_sn from jxc_kbsp where g_sn='G2'"), QStringLiteral("100002"));
    EXPECT_EQ(f.value("select ck_sn from jxc_kbsp where g_sn='G1'"), QStringLiteral("100001"));
    // One G2 at 1 plus two G1 at 10 make 21. Spread over 3 bundles that gives a unit cost of 21 /
    // 3 = 7, which is what the saved document must carry.
    EXPECT_EQ(b.lZje->text(), QStringLiteral("21"));
    b.tsl->setValue(3);
    b.quantityChanged();
    EXPECT_EQ(b.lCbj->text(), QStringLiteral("7"));

    b.btnNextClick();
    ASSERT_TRUE(b.reviewing());
    messages.answers = {Button::Yes};
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(f.value("select kb_cbj from jxc_kbd"), QStringLiteral("7"));
    EXPECT_EQ(f.value("select kb_sl from jxc_kbd"), QStringLiteral("3"));
    // The bundle goes to the main warehouse even though one of its components comes from the
    // branch; the component lines keep their own warehouse.
    EXPECT_EQ(f.value("select ck_sn from jxc_kbd"), kMain);
}

namespace {

// A pending split of G1 dated `date` with one target line of G2, saved by the operator.
void pendingSplit(stock_tests::Fixture& f, const QString& number, const QString& date)
{
    // The rows are written directly, past the wizard and its checks, so a test can have a document
    // of any date and number. The source stock need not exist.
    f.dm.execSql(QStringLiteral("insert into jxc_cfd (gl_djh, ck_sn, cf_cfrq, g_sn, cf_cbj, cf_sl, cf_status, u_sn, "
                                "a_name) values (?, ?, ?, 'G1', 10, 1, 0, '100001', 'admin')"),
                 {number, kMain, date});
    // The line must agree with itself: 4 pieces at 0.5 make the 2 in cf_zje.
    f.dm.execSql(QStringLiteral("insert into jxc_cfsp (gl_djh, g_sn, cf_dj, cf_sl, cf_zje, ck_sn, a_name) "
                                "values (?, 'G2', 0.5, 4, 2, ?, 'admin')"),
                 {number, kMain});
}

// Makes the row of `goods` current in the picker's grid. If the product is not listed the current
// row stays as it was, and the next step acts on that one.
void selectGoods(ui::GoodsPicker& picker, QStringView goods)
{
    for (int row = 0; row < picker.allGoods().count(); ++row)
        if (picker.allGoods().text(row, u"g_sn") == goods)
            picker.cxGrid1->setCurrentIndex(picker.cxGrid1->model()->index(row, 0));
}

// In the split target picker that `open` shows: `viaDialog` through the line dialog, which
// `check` sees before it confirms, then `quick` by quick add, and the picker confirmed.
void pickTargets(TF_Cfkb& w, const std::function<void()>& open, QStringView viaDialog,
                 const std::function<void(ui::LineDialog&)>& check, QStringView quick)
{
    bool picked = false;
    QTimer::singleShot(0, &w, [&] {
        auto* picker = w.findChild<ui::GoodsPicker*>(QStringLiteral("TF_Cfkb_Add"));
        ASSERT_NE(picker, nullptr);
        picked = true;
        selectGoods(*picker, viaDialog);
        // Queued before btnSeleClick, which blocks until the line dialog is closed. `check` sees
        // the values the dialog opened with, before btnOKClick stores them.
        QTimer::singleShot(0, picker, [&] {
            auto* d = picker->findChild<ui::LineDialog*>(QStringLiteral("TF_Cfkb_Sele"));
            ASSERT_NE(d, nullptr);
            check(*d);
            EXPECT_TRUE(d->btnOKClick());
        });
        picker->btnSeleClick();
        // The quick add works on the current row, so the product is selected again even when it is
        // the same as before.
        selectGoods(*picker, quick);
        picker->AutoSelect();
        picker->btnOKClick();
    });
    // `open` returns when the picker has been confirmed, so the lines can be queried as soon as
    // this helper is back.
    open();
    ASSERT_TRUE(picked);
}

// Moves the current pending split to `date` through "更改日期".
void redate(TF_Cfkb& w, const QDate& date)
{
    bool shown = false;
    QTimer::singleShot(0, &w, [&] {
        auto* d = w.findChild<ui::TF_ModiDate*>(QStringLiteral("TF_ModiDate"));
        ASSERT_NE(d, nullptr);
        shown = true;
        d->dateCg->setDate(date);
        // F5 confirms the date dialog. The key goes to the dialog itself, as the window behind it
        // gives the key other meanings.
        QTest::keyClick(d, Qt::Key_F5);
    });
    w.splitPending->dateClick();
    ASSERT_TRUE(shown);
}

}  // namespace

TEST(SplitBundleWindow, ARedatedPendingSplitLeavesTheWizardANumberOfItsOwn)
{
    stock_tests::Fixture f;
    // Both documents are older than the working day, 2024-03-15, so neither uses up a number of
    // that day and the wizard starts at the first one.
    pendingSplit(f, QStringLiteral("CF24031410001"), QStringLiteral("2024-03-14"));
    pendingSplit(f, QStringLiteral("CF24031310001"), QStringLiteral("2024-03-13"));
    f.dm.execSql(QStringLiteral("update jxc_goods set g_clxs=4 where g_sn='G1'"));
    opening(f, "G1", 10, 10);
    ui::ScriptedMessages messages;
    TF_Cfkb w(f.dm, f.state);
    w.show();
    ConversionWizard& s = *w.splitWizard;
    ASSERT_EQ(s.number(), QStringLiteral("CF24031510001"));

    // Moved to today the document takes the number the empty wizard showed; the wizard moves on.
    w.cxPage->setCurrentIndex(2);
    // The list follows the shared dataset Q_Cfsh, so moving the dataset's cursor is what selects
    // the document that will be redated.
    f.dm.query(u"Q_Cfsh").locate(u"gl_djh", db::Value(QStringLiteral("CF24031410001")));
    redate(w, QDate(2024, 3, 15));
    EXPECT_EQ(f.value("select cf_cfrq from jxc_cfd where gl_djh='CF24031510001'"), QStringLiteral("2024-03-15"));
    EXPECT_EQ(w.splitPending->currentNumber(), QStringLiteral("CF24031510001"));
    EXPECT_EQ(s.number(), QStringLiteral("CF24031510002"));

    // A wizard with lines of its own keeps its number; the document goes past them.
    w.cxPage->setCurrentIndex(0);
    s.btnGoodsClick();
    s.goodsPanel->take();
    ASSERT_EQ(s.chosenGoodsCode(), QStringLiteral("G1"));
    // No product is selected first: the picker's initial row will do, since all that matters is
    // that the wizard owns a line under its number.
    QTimer::singleShot(0, &w, [&] {
        auto* picker = w.findChild<ui::GoodsPicker*>(QStringLiteral("TF_Cfkb_Add"));
        ASSERT_NE(picker, nullptr);
        picker->AutoSelect();
        picker->btnOKClick();
    });
    s.btnAddClick();
    ASSERT_EQ(s.lineRows().recordCount(), 1);
    w.cxPage->setCurrentIndex(2);
    f.dm.query(u"Q_Cfsh").locate(u"gl_djh", db::Value(QStringLiteral("CF24031310001")));
    redate(w, QDate(2024, 3, 15));
    // Number 1 belongs to the first redated document and number 2 to the wizard's line, which is
    // not saved as a document yet, so the second document gets 3.
    EXPECT_EQ(w.splitPending->currentNumber(), QStringLiteral("CF24031510003"));
    EXPECT_EQ(s.number(), QStringLiteral("CF24031510002"));
    EXPECT_EQ(s.lineRows().recordCount(), 1);
}

TEST(SplitBundleWindow, TargetsAddedToAPendingSplitStartFromTheirCoefficients)
{
    stock_tests::Fixture f;
    pendingSplit(f, QStringLiteral("CF24031410001"), QStringLiteral("2024-03-14"));
    // The two coefficients differ on purpose. G1 is the source of the pending split and G2 the
    // product of its selected line, so a dialog opening with 3 proves that the line's product is
    // consulted, not the source.
    f.dm.execSql(QStringLiteral("update jxc_goods set g_clxs=4 where g_sn='G1'"));
    f.dm.execSql(QStringLiteral("update jxc_goods set g_clxs=3 where g_sn='G2'"));
    ui::ScriptedMessages messages;
    TF_Cfkb w(f.dm, f.state);
    w.show();
    w.cxPage->setCurrentIndex(2);
    ASSERT_EQ(w.splitPending->currentNumber(), QStringLiteral("CF24031410001"));

    // The wizard has no source: the line dialog takes the selected line's product's
    // coefficient, the quick add stages 1.
    pickTargets(
        w, [&] { w.splitPending->addGoodsClick(); }, u"G3", [](ui::LineDialog& d) { EXPECT_EQ(d.tsl->value(), 3); },
        u"G3");
    // The lines are told apart by id: the dialog's line was written first, the quick one last.
    // Both are for G3 and stay separate, which with the original G2 line makes three.
    EXPECT_EQ(f.value("select cf_sl from jxc_cfsp where g_sn='G3' order by id limit 1"), QStringLiteral("3"));
    EXPECT_EQ(f.value("select cf_sl from jxc_cfsp where g_sn='G3' order by id desc limit 1"), QStringLiteral("1"));
    EXPECT_EQ(f.value("select count(*) from jxc_cfsp where gl_djh='CF24031410001'"), QStringLiteral("3"));
}

TEST(SplitBundleWindow, TheGoodsPanelSortsByTheClickedColumn)
{
    stock_tests::Fixture f;
    // Quantities and batches are chosen so that code, stock and batch give three different orders;
    // a click that sorted by the wrong column would show.
    opening(f, "G1", 10, 1, "B");
    opening(f, "G2", 4, 1, "C");
    opening(f, "G3", 7, 1, "A");
    ui::ScriptedMessages messages;
    TF_Cfkb w(f.dm, f.state);
    w.show();
    w.cxPage->setCurrentIndex(1);
    ConversionWizard& b = *w.bundleWizard;
    b.btnGoodsClick();
    ASSERT_TRUE(b.goodsPanel->isVisible());
    QTableView* grid = b.goodsPanel->grid;
    // Reads column 0 of the model the grid displays, so the result reflects both the sorting and
    // the filter as the user sees them.
    const auto firstCodes = [grid] {
        QStringList codes;
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            codes << grid->model()->index(row, 0).data().toString();
        return codes.join(u',');
    };
    EXPECT_EQ(firstCodes(), QStringLiteral("G1,G2,G3"));
    const auto clickHeader = [grid](int section) {
        QHeaderView* h = grid->horizontalHeader();
        // A real click in the middle of the header section. The position is taken in viewport
        // coordinates, so it stays right when the header is scrolled.
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(section) + h->sectionSize(section) / 2, h->height() / 2));
    };
    clickHeader(5);   // 库存数量
    // The stock is compared as numbers, 4, 7, 10. Compared as text, "10" would come first and the
    // order would be G1, G2, G3. The second click turns the order round.
    EXPECT_EQ(firstCodes(), QStringLiteral("G2,G3,G1"));
    clickHeader(5);
    EXPECT_EQ(firstCodes(), QStringLiteral("G1,G3,G2"));
    // The filter typed stays in force over the new order.
    b.goodsPanel->tkey->setText(QStringLiteral("G"));
    clickHeader(6);   // 生产批号
    // Batches A, B, C ascending: a newly clicked column starts ascending although the previous one
    // was left descending.
    EXPECT_EQ(firstCodes(), QStringLiteral("G3,G1,G2"));
    b.goodsPanel->tkey->setText(QStringLiteral("G1"));
    EXPECT_EQ(firstCodes(), QStringLiteral("G1"));
    clickHeader(6);
    EXPECT_EQ(firstCodes(), QStringLiteral("G1"));
}

TEST(SplitBundleWindow, ANewTargetStartsAtTheCoefficientTimesTheSplitQuantity)
{
    stock_tests::Fixture f;
    f.dm.execSql(QStringLiteral("update jxc_goods set g_clxs=4 where g_sn='G1'"));
    opening(f, "G1", 10, 10);
    opening(f, "G2", 10, 0.75);
    ui::ScriptedMessages messages;
    TF_Cfkb w(f.dm, f.state);
    w.show();
    ConversionWizard& s = *w.splitWizard;
    s.btnGoodsClick();
    s.goodsPanel->take();
    // The quantity is set while the split has no lines yet, so the 12 seen later comes from adding
    // a target, 4 x 3, and not from a recalculation of existing lines.
    s.tsl->setValue(3);
    s.quantityChanged();

    pickTargets(
        w, [&] { s.btnAddClick(); }, u"G2",
        [](ui::LineDialog& d) {
            EXPECT_EQ(d.tsl->value(), 12);
            EXPECT_EQ(d.tdj->value(), 0.75) << "its own cost in the default warehouse";
        },
        u"G3");
    EXPECT_EQ(f.value("select cf_sl from jxc_cfsp where g_sn='G2'"), QStringLiteral("12"));
    // With a source in the wizard the quick add uses coefficient times quantity as well, unlike on
    // a pending split, where it stages 1.
    EXPECT_EQ(f.value("select cf_sl from jxc_cfsp where g_sn='G3'"), QStringLiteral("12"));
}

TEST(SplitBundleWindow, OnePendingSplitIsApprovedOnAskingAndTheAdvancedQueryHoldsForBothQueryTabs)
{
    stock_tests::Fixture f;
    pendingSplit(f, QStringLiteral("CF24031510001"), QStringLiteral("2024-03-15"));
    // One approved bundle in each warehouse, so that a warehouse filter leaves exactly one of the
    // two in the bundle query.
    for (const auto& [number, warehouse] : {std::pair{"KB24031510001", kMain}, std::pair{"KB24031510002", stock_tests::kBranch}})
        f.dm.execSql(QStringLiteral("insert into jxc_kbd (gl_djh, ck_sn, kb_kbrq, g_sn, kb_cbj, kb_sl, kb_status, u_sn, "
                                    "a_name) values (?, ?, '2024-03-15', 'G3', 1, 1, 1, '100001', 'admin')"),
                     {QString::fromLatin1(number), warehouse});
    ui::ScriptedMessages messages;
    TF_Cfkb w(f.dm, f.state);
    w.show();
    w.cxPage->setCurrentIndex(2);
    ASSERT_EQ(w.splitPending->currentNumber(), QStringLiteral("CF24031510001"));
    // Answering No must change nothing; the same document is then approved with Yes, which shows
    // the first call left it pending and still selected.
    messages.answers = {Button::No};
    w.splitPending->checkOneClick();
    EXPECT_EQ(messages.lastText(), QStringLiteral("您确定要审核当前选中的单据吗！"));
    EXPECT_EQ(f.value("select cf_status from jxc_cfd"), QStringLiteral("0"));
    messages.answers = {Button::Yes};
    w.splitPending->checkOneClick();
    EXPECT_EQ(f.value("select cf_status from jxc_cfd"), QStringLiteral("1"));
    EXPECT_EQ(w.splitPending->currentNumber(), QString());

    // The branch chosen on the split query narrows the bundle query too.
    w.cxPage->setCurrentIndex(4);
    ASSERT_EQ(w.splitQuery->currentNumber(), QStringLiteral("CF24031510001"));
    // The warehouse is chosen in the dialog, which is then closed with Escape. The choice has to
    // hold all the same, as the lists below show.
    QTimer::singleShot(0, &w, [&] {
        auto* d = w.findChild<TF_Cfkb_Cx*>(QStringLiteral("TF_Cfkb_Cx"));
        ASSERT_NE(d, nullptr);
        d->comCk->setCurrentIndex(d->comCk->findText(QStringLiteral("分仓库")));
        QTest::keyClick(d, Qt::Key_Escape);
    });
    w.splitQuery->advancedClick();
    // The split belongs to the main warehouse, so the branch filter empties this query. The bundle
    // query is then narrowed without its own dialog being opened.
    EXPECT_EQ(w.splitQuery->currentNumber(), QString());
    w.cxPage->setCurrentIndex(5);
    EXPECT_EQ(w.bundleQuery->currentNumber(), QStringLiteral("KB24031510002"));
    EXPECT_EQ(f.dm.query(u"Q_Kbd").recordCount(), 1);
}
