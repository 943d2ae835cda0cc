/*
 * Drives the goods picker through the real receipt window with keys and mouse clicks, and checks
 * both the widgets and the tables behind them. Opening the picker blocks in a modal dialog, so
 * each test first hands its steps to whenOpen, then triggers the opening, and checks the receipt
 * once the dialog has closed. Picks are kept in jxc_tempspxf2 until the picker is confirmed;
 * closing it with No discards them. The answers to message boxes are set in the fixture's messages
 * before the key that raises the question.
 */
#include "ui/documents/goods_picker.h"
#include "ui/documents/line_dialog.h"
#include "purchasing/windows/receipt_window.h"
#include "tests/purchasing/fixture.h"
#include "tests/purchasing/typing.h"
#include "ui/dataset_tree.h"
#include "ui/documents/barcode_panel.h"
#include "ui/documents/inputs.h"
#include "ui/messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>

using namespace purchasing;
using namespace purchasing_tests;
using testing_support::TestDatabase;
using ui::Button;

namespace {

// Tax and discount are on but the default tax rate is 0, so a line's total is simply price ×
// quantity. Separate goods receipt is off, so received quantities equal the ordered ones. The
// settings for searching and double clicking decide how the picker reacts: it filters on each
// change of the text, and a double click adds at once.
struct Fixture {
    TestDatabase t{TestDatabase::Tables::All};
    db::TF_DataModule& dm = t.dm();
    common::RunState state;
    ui::ScriptedMessages messages;

    Fixture()
    {
        addGoods(dm);
        state = adminState(dm);
        state.goodsReceiptEnabled = false;
        state.taxEnabled = true;
        state.discountEnabled = true;
        state.formFontSize = 9;
        state.amountDecimals = 2;
        state.searchOnEnter = false;
        state.dblClickAutoSelect = true;
        state.defaultTaxRate = 0;
    }
    QString value(const char* sql, const db::Params& params = {}) { return dm.getSqlValue(QString::fromUtf8(sql), params); }
    QString scratchOf(const char* table, const char* who)
    {
        return dm.getSqlValue(QStringLiteral("select count(*) from %1 where a_name=?").arg(QString::fromLatin1(table)),
                              {QString::fromUtf8(who)});
    }
};

// Runs `drive` once a modal dialog of that class has opened under `owner`; a dialog the steps
// left open is closed, so that a failing test cannot hang.
template <class Dialog>
void whenOpen(QWidget* owner, std::function<void(Dialog&)> drive, bool* ran)
{
    // The timer fires once an event loop runs, normally that of the modal dialog, so call this
    // before the action that opens it. The dialog must be a descendant of `owner`, and `ran` must
    // outlive the timer. Callers have to assert `ran` afterwards, since it stays false if no
    // dialog came up.
    QTimer::singleShot(0, owner, [owner, drive = std::move(drive), ran] {
        auto* d = owner->findChild<Dialog*>();
        // A failed assertion returns from this lambda alone, not from the test. One inside `drive`
        // ends just the steps, and the closing below still happens.
        ASSERT_NE(d, nullptr);
        *ran = true;
        drive(*d);
        if (d->isVisible())
            d->done(QDialog::Rejected);
    });
}

// Searches the rows now shown, not all goods: a product filtered out by the search box gives -1.
int rowOf(const ui::GoodsPicker& p, const QString& goods)
{
    for (int r = 0; r < p.allGoods().count(); ++r)
        if (p.allGoods().text(r, u"g_sn") == goods)
            return r;
    return -1;
}

}  // namespace

TEST(ReceiptPickerWindow, GoodsArePickedAndPutOntoTheReceiptInOneStep)
{
    Fixture f;
    // What an earlier, unfinished dialog of this operator left behind, and another operator's picks.
    f.dm.execSql(QStringLiteral("insert into jxc_tempspxf2 (g_sn,a_name,ts_dzl) values (?,'admin',1),(?,'小王',1)"),
                 {kMask, kMask});
    f.dm.execSql(QStringLiteral("insert into jxc_tempspxf (g_sn,a_name) values (?,'admin')"), {kMask});
    TF_Cgjh w(f.dm, f.state);
    w.show();

    bool ran = false;
    whenOpen<ui::GoodsPicker>(
        &w,
        [&](ui::GoodsPicker& p) {
            EXPECT_EQ(p.windowTitle(), QStringLiteral("增加商品(采购进货)"));
            // Opening the picker has emptied both scratch tables for this operator, while the
            // other operator's row is still there.
            EXPECT_EQ(f.scratchOf("jxc_tempspxf2", "admin"), QStringLiteral("0"));
            EXPECT_EQ(f.scratchOf("jxc_tempspxf", "admin"), QStringLiteral("0"));
            EXPECT_EQ(f.scratchOf("jxc_tempspxf2", "小王"), QStringLiteral("1"));
            EXPECT_EQ(p.scratchCount(), 0);
            EXPECT_EQ(p.allGoods().totalCount(), 2) << "the pseudo product is never offered";
            EXPECT_EQ(p.lFooter1->text(), QStringLiteral("合计：  2"));
            EXPECT_EQ(p.lSearch->text(), QStringLiteral("输入商品编号或名称查询商品："));
            EXPECT_EQ(p.tvClass->currentItem()->text(0), QStringLiteral("默认类别"));
            EXPECT_EQ(p.currentClass(), QStringLiteral("1000"));
            EXPECT_TRUE(p.boxes[0]->isEnabled());
            EXPECT_EQ(p.groupSelected->width(), 521);

            // The search narrows the list as it is typed; Enter moves into the list, and letting
            // that Enter go there picks nothing.
            typeInto(p.tkey, QStringLiteral("yywk"));
            ASSERT_EQ(p.allGoods().count(), 1);
            // Press and release are sent apart because the press moves the focus: as with a real
            // keyboard, the release arrives at the list. If the list took that release for a pick,
            // a line would be added unasked.
            QTest::keyPress(p.tkey, Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget(), p.cxGrid1);
            QTest::keyRelease(p.cxGrid1, Qt::Key_Return);
            EXPECT_EQ(p.scratchCount(), 0);

            // The next Enter in the list opens the line dialog for the highlighted goods.
            bool lineRan = false;
            // Nested in the same way, now with the picker as owner; the steps run while the Enter
            // sent below is still being handled.
            whenOpen<ui::LineDialog>(
                &p,
                [&](ui::LineDialog& d) {
                    EXPECT_EQ(d.lGsn->text(), kMask);
                    EXPECT_EQ(d.draft.request.target, common::documents::LineTarget::ScratchNew);
                    typeInto(d.tsl, QStringLiteral("4"));
                    QTest::keyClick(&d, Qt::Key_F5);
                },
                &lineRan);
            QTest::keyClick(p.cxGrid1, Qt::Key_Return);
            ASSERT_TRUE(lineRan);
            ASSERT_EQ(p.scratchCount(), 1);
            // Four masks at 0.8 without tax make 3.2.
            EXPECT_EQ(f.value("select ts_sl||'|'||ts_zje from jxc_tempspxf2 where a_name='admin'"), QStringLiteral("4.0|3.2"));
            EXPECT_EQ(p.focusWidget(), p.tkey) << "back in the search box";

            // Picking it again asks first; No adds nothing.
            f.messages.answers = {Button::No};
            QTest::keyClick(p.tkey, Qt::Key_F8);
            EXPECT_EQ(f.messages.lastText(), QStringLiteral("该商品已添加，需要重复添加吗？"));
            EXPECT_EQ(p.scratchCount(), 1);

            // A double click adds one unit at once.
            p.tkey->clear();
            // The search has to be cleared first. With "yywk" in the box only the mask is listed
            // and rowOf would give -1.
            const int syringe = rowOf(p, kSyringe);
            ASSERT_GE(syringe, 0);
            const QRect cell = p.cxGrid1->visualRect(p.cxGrid1->model()->index(syringe, 1));
            // Click and double click together must add one row, not two: the count goes from 1 to
            // 2.
            QTest::mouseClick(p.cxGrid1->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(p.cxGrid1->viewport(), Qt::LeftButton, {}, cell.center());
            ASSERT_EQ(p.scratchCount(), 2);
            EXPECT_EQ(p.scratch().fieldByName(u"g_sn").asString(), kSyringe) << "newest first";
            EXPECT_EQ(p.scratch().fieldByName(u"t_yxq").asString(), QStringLiteral("0000-00"));

            // Typing into the quantity cell of the list rewrites the row.
            QTableView* view = p.cxGrid3->view;
            // Row 0 is the syringe just added, as the newest pick stands on top.
            const QModelIndex qty = p.cxGrid3->model->index(0, p.cxGrid3->model->columnOf(QStringLiteral("ts_sl")));
            view->setFocus();
            view->setCurrentIndex(qty);
            // Typing a digit opens the cell's editor, which is then a child of the view's
            // viewport; Enter in it commits the 6.
            QTest::keyClick(view, Qt::Key_6);
            auto* editor = view->viewport()->findChild<QLineEdit*>();
            ASSERT_NE(editor, nullptr);
            QTest::keyClick(editor, Qt::Key_Return);
            // Lets events still queued after the commit run before the table and the footer are
            // read.
            for (int i = 0; i < 3; ++i)
                QApplication::processEvents();
            // The syringe costs 0.46, its average cost rounded to two decimals, so 6 × 0.46 =
            // 2.76.
            EXPECT_EQ(f.value("select ts_sl||'|'||ts_zje from jxc_tempspxf2 where g_sn=?", {kSyringe}),
                      QStringLiteral("6.0|2.76"));
            EXPECT_EQ(p.cxGrid3->footer->text().left(5), QStringLiteral("记录数：2"));

            // Del asks about the highlighted row wherever the focus is; No keeps it.
            f.messages.answers = {Button::No};
            QTest::keyClick(p.tkey, Qt::Key_Delete);
            EXPECT_EQ(f.messages.lastText(), QStringLiteral("您确定要删除当前选中的商品吗！"));
            EXPECT_EQ(p.scratchCount(), 2);

            // Esc with picks asks; Cancel keeps the picker.
            f.messages.answers = {Button::Cancel};
            QTest::keyClick(p.tkey, Qt::Key_Escape);
            EXPECT_EQ(f.messages.lastText(), QStringLiteral("当前单据还未保存，是否保存？"));
            EXPECT_TRUE(p.isVisible());

            // The picture is a by-product: neither result is checked, so a failed write does not
            // fail the test. The macro must be a string literal, as it is joined with the file
            // name at compile time.
            QDir().mkpath(QStringLiteral(CORVANE_SCREENSHOT_DIR));
            p.grab().save(QStringLiteral(CORVANE_SCREENSHOT_DIR "/purchase_goods_picker.png"));
            QTest::keyClick(p.tkey, Qt::Key_F5);
            EXPECT_FALSE(p.isVisible());
        },
        &ran);
    // Returns after the picker has closed, so `ran` and the receipt can be checked straight away.
    QTest::keyClick(w.barcodePanel()->tSptm, Qt::Key_F2);
    ASSERT_TRUE(ran);

    ASSERT_EQ(w.lines().recordCount(), 2);
    w.lines().first();
    EXPECT_EQ(w.lines().fieldByName(u"g_sn").asString(), kMask) << "in the order picked";
    // Each pair is quantity and received quantity; they agree because separate goods receipt is
    // off.
    EXPECT_EQ(f.value("select group_concat(jh_sl||'/'||jh_rksl) from (select * from jxc_jhsp order by id) s"),
              QStringLiteral("4.0/4.0,6.0/6.0"));
    EXPECT_DOUBLE_EQ(child<ui::NumberEdit>(w, "tyfje")->value(), 3.2 + 2.76);
    EXPECT_TRUE(child<QPushButton>(w, "btnModi")->isVisible());
    EXPECT_EQ(w.focusWidget(), child<QComboBox>(w, "comUser")) << "on to the handler";
    EXPECT_EQ(f.scratchOf("jxc_tempspxf2", "admin"), QStringLiteral("0"));
}

TEST(ReceiptPickerWindow, ClosingAndTheNumberAnotherOperatorTook)
{
    Fixture f;
    TF_Cgjh w(f.dm, f.state);
    w.show();
    ASSERT_EQ(child<QLabel>(w, "jsn")->text(), QStringLiteral("CJ22082810001"));

    // Closing with picks and answering No leaves the receipt as it was.
    bool ran = false;
    whenOpen<ui::GoodsPicker>(
        &w,
        [&](ui::GoodsPicker& p) {
            p.AutoSelect();
            ASSERT_EQ(p.scratchCount(), 1);
            f.messages.answers = {Button::No};
            QTest::keyClick(p.tkey, Qt::Key_Escape);
            EXPECT_FALSE(p.isVisible());
        },
        &ran);
    // Opens the picker without a key. As with F2, the call comes back after the dialog is closed.
    w.show_Add_Form();
    ASSERT_TRUE(ran);
    EXPECT_EQ(w.lines().recordCount(), 0);
    EXPECT_EQ(f.scratchOf("jxc_tempspxf2", "admin"), QStringLiteral("0"));

    // Another operator writes a line under the number while the goods are picked: the receipt
    // moves to the next free number.
    ran = false;
    // `ran` was reset above; otherwise the true from the first round would hide a picker that did
    // not open.
    whenOpen<ui::GoodsPicker>(
        &w,
        [&](ui::GoodsPicker& p) {
            // The pick comes before the other operator's line, so the number is taken while the
            // picker is open and the clash shows up at the transfer.
            p.AutoSelect();
            f.dm.execSql(QStringLiteral("insert into jxc_jhsp (j_sn,g_sn,a_name) values ('CJ22082810001',?,'小王')"),
                         {kMask});
            // Closing with Yes puts the picks onto the receipt.
            f.messages.answers = {Button::Yes};
            p.reject();
            EXPECT_FALSE(p.isVisible());
        },
        &ran);
    w.show_Add_Form();
    ASSERT_TRUE(ran);
    EXPECT_EQ(child<QLabel>(w, "jsn")->text(), QStringLiteral("CJ22082810002"));
    EXPECT_EQ(w.lines().recordCount(), 1);
    // Just the other operator's line is left under the old number; the pick went to the new one.
    EXPECT_EQ(f.value("select a_name from jxc_jhsp where j_sn='CJ22082810001'"), QStringLiteral("小王"));

    // Confirming with nothing picked writes nothing and still closes.
    ran = false;
    whenOpen<ui::GoodsPicker>(
        &w,
        [&](ui::GoodsPicker& p) {
            QTest::keyClick(p.tkey, Qt::Key_F5);
            EXPECT_FALSE(p.isVisible());
        },
        &ran);
    w.show_Add_Form();
    ASSERT_TRUE(ran);
    // Still the one line from the round before.
    EXPECT_EQ(w.lines().recordCount(), 1);
}

TEST(ReceiptPickerWindow, AHeaderClickReadsTheListAgainInThatOrder)
{
    Fixture f;
    // The two orders disagree on purpose: by purchases the syringe leads (1 against 0), by stock
    // the mask does (9 against 5). The first row alone thus tells which order is in force.
    f.dm.execSql(QStringLiteral("update jxc_goods set g_kc=5, g_cgpl=1 where g_sn=?"), {kSyringe});
    f.dm.execSql(QStringLiteral("update jxc_goods set g_kc=9, g_cgpl=0 where g_sn=?"), {kMask});
    TF_Cgjh w(f.dm, f.state);
    w.show();
    bool ran = false;
    whenOpen<ui::GoodsPicker>(
        &w,
        [&](ui::GoodsPicker& p) {
            ASSERT_EQ(p.allGoods().text(0, u"g_sn"), kSyringe) << "most purchased first";
            QHeaderView* header = p.cxGrid1->horizontalHeader();
            auto* model = static_cast<ui::GoodsListModel*>(p.cxGrid1->model());
            // Setting the indicator makes the header emit the same signal as a click on it,
            // without having to work out where the column lies.
            header->setSortIndicator(model->columnOf(QStringLiteral("kc_sl")), Qt::DescendingOrder);
            EXPECT_EQ(p.allGoods().text(0, u"g_sn"), kMask);
            EXPECT_TRUE(p.allGoods().sql().endsWith(u"order by g_kc desc nulls last"));
            // No column sorted any more: the same statement once more.
            header->setSortIndicator(-1, Qt::AscendingOrder);
            // Taking the sort mark away keeps the order by stock, so the mask is still on top; the
            // default order comes back with the box clicked next.
            EXPECT_EQ(p.allGoods().text(0, u"g_sn"), kMask);
            // A box clicked reads the list in its own order again.
            p.boxes[1]->click();
            EXPECT_TRUE(p.allGoods().sql().contains(u"d.ghs_sn=")) << "the supplier's goods";
            EXPECT_EQ(p.allGoods().totalCount(), 0) << "the supplier has no approved receipts";
            // Unticks the supplier box again, which brings both goods back, now by purchases.
            p.boxes[1]->click();
            EXPECT_EQ(p.allGoods().text(0, u"g_sn"), kSyringe);
            // The class tab lists the goods of the chosen class.
            p.cxPage->setCurrentIndex(1);
            EXPECT_EQ(p.classGoods().totalCount(), 2);
            EXPECT_EQ(p.lFooter2->text(), QStringLiteral("合计数量  2"));
        },
        &ran);
    w.show_Add_Form();
    ASSERT_TRUE(ran);
}
