/*
 * Drives the customer return window through its goods picker, line dialog and save button on a
 * test database, with the answers to message boxes scripted beforehand. A return's entry lines
 * stand in jxc_xsthsp before the return is saved; a test that writes them by SQL calls
 * reloadEntryLines afterwards so that the window sees them. The picker runs inside show_Add_Form,
 * so its steps are registered with whenOpen before that call.
 */
#include "sales/customer_return.h"
#include "sales/texts.h"
#include "sales/windows/return_window.h"
#include "sales/windows/sale_dialogs.h"
#include "sales/windows/sale_window.h"
#include "tests/purchasing/typing.h"
#include "tests/sales/fixture.h"
#include "tests/support/qt_printers.h"
#include "ui/documents/inputs.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace sales;
using namespace sales_tests;
using purchasing_tests::child;
using testing_support::TestDatabase;
using ui::Button;

namespace {

struct Fixture {
    TestDatabase t{TestDatabase::Tables::All};
    db::TF_DataModule& dm = t.dm();
    common::RunState state;
    ui::ScriptedMessages messages;

    // Only the syringe gets stock, 40 of it; the mask exists as goods with none, which separates
    // the sale's picker from the return's. The settings follow adminState, since that assigns the
    // whole state.
    Fixture()
    {
        addGoods(dm);
        addStock(dm, kSyringe, 40);
        dm.execSql(QStringLiteral("update jxc_user set u_xs=1"));
        state = adminState(dm);
        state.formFontSize = 9;
        state.canSeeSalePrice = true;
        state.dblClickAutoSelect = true;
    }
    QString value(const char* sql, const db::Params& params = {}) { return dm.getSqlValue(QString::fromUtf8(sql), params); }
};

// The number the window shows for the first return in a fresh database; lines inserted by hand
// carry it to count as that return's entry lines.
const QString kReturn = QStringLiteral("XT22082810001");

}  // namespace

TEST(ReturnWindow, GoodsPickedForASaleGoOverAtOnceAndAReturnIsSavedPending)
{
    Fixture f;
    TF_Spxs sale(f.dm, f.state);
    sale.show();
    // Shows that the picker really opened: the expectations sit in a callback, and without the
    // flag a picker that stays shut would let the test pass.
    bool ran = false;
    whenOpen<ui::GoodsPicker>(
        &sale,
        [&](ui::GoodsPicker& p) {
            ASSERT_EQ(p.allGoods().count(), 1) << "only goods in stock";
            p.AutoSelect();
            // The second pick meets goods already picked and asks, so Yes has to be queued before
            // the call; it brings the scratch count to 2.
            f.messages.answers = {Button::Yes};   // the goods again
            p.AutoSelect();
            ASSERT_EQ(p.scratchCount(), 2);
            QTest::keyClick(p.tkey, Qt::Key_F5);
            EXPECT_FALSE(p.isVisible());
        },
        &ran);
    sale.show_Add_Form();
    ASSERT_TRUE(ran);
    EXPECT_EQ(sale.lines().recordCount(), 2);
    EXPECT_EQ(f.value("select count(*) from jxc_tempspxf2"), QStringLiteral("0"));
    sale.reject();
    f.messages.answers = {Button::No};

    TF_Xsth w(f.dm, f.state);
    w.show();
    EXPECT_EQ(child<QLabel>(w, "jsn")->text(), kReturn);
    ran = false;
    whenOpen<ui::GoodsPicker>(
        &w,
        [&](ui::GoodsPicker& p) {
            // This takes the mask, which has no stock: the return's picker is not limited to goods
            // in stock as the sale's is.
            p.AutoSelect();
            QTest::keyClick(p.tkey, Qt::Key_F5);
        },
        &ran);
    w.show_Add_Form();
    ASSERT_TRUE(ran);
    ASSERT_EQ(w.lines().recordCount(), 1);
    EXPECT_EQ(w.lines().fieldByName(u"g_sn").asString(), kMask) << "the first listed, at its price of 1";
    f.messages.answers = {Button::Yes};
    ASSERT_TRUE(w.btnOKClick());
    EXPECT_EQ(f.messages.lastText(), customerReturnKind().saveQuestionPending);
    // One mask at 1 is stored as -1 due and -1 paid, since a return's totals are negative. Status
    // 0 leaves it pending.
    EXPECT_EQ(f.value("select th_status||'|'||th_yfje||'|'||th_sfje||'|'||th_jsfs from jxc_xsthd where gl_djh=?", {kReturn}),
              QStringLiteral("0|-1.0|-1.0|1"));
    EXPECT_EQ(child<QLabel>(w, "jsn")->text(), QStringLiteral("XT22082810002"));
}

TEST(ReturnWindow, TheLineDialogKeepsAMonthExpiryAndRefusesNothingToReturn)
{
    struct Case {
        bool toDay;
        const char* stored;
    };
    // Both runs start from the expiry 2024-05. Confirming the line unchanged keeps it when
    // expiries run to the month and writes 2024-05-01 when they run to the day; the quantity 2
    // stays.
    for (const Case c : {Case{false, "2024-05"}, Case{true, "2024-05-01"}}) {
        Fixture f;
        f.state.expiryToDay = c.toDay;
        TF_Xsth w(f.dm, f.state);
        w.show();
        f.dm.execSql(QStringLiteral("insert into jxc_xsthsp (gl_djh,g_sn,a_name,th_dj,th_sl,th_zsl,th_dzl,th_taxdj,th_zje,"
                                    "dw_name,t_ph,t_yxq) values (?,?,'admin',10,2,2,1,10,20,'支','B1','2024-05')"),
                     {kReturn, kSyringe});
        w.reloadEntryLines(kReturn);
        const std::int64_t id = f.value("select id from jxc_xsthsp").toLongLong();
        ui::LineDialog d(f.dm, f.state, w, customerReturnRules(), returnLineLayout(),
                         {common::documents::LineTarget::EntryLine, kSyringe, id}, &w);
        d.show();
        EXPECT_FALSE(d.chkYxq->isChecked());
        d.btnOKClick();
        EXPECT_EQ(f.value("select t_yxq||'|'||th_sl from jxc_xsthsp"), QString::fromLatin1(c.stored) + QStringLiteral("|2.0"));
    }

    // Goods without a batch row in the warehouse open at nothing, which is refused.
    Fixture f;
    TF_Xsth w(f.dm, f.state);
    w.show();
    ui::LineDialog d(f.dm, f.state, w, customerReturnRules(), returnLineLayout(),
                     {common::documents::LineTarget::EntryNew, kMask}, &w);
    d.show();
    EXPECT_EQ(d.lKc->text(), QStringLiteral("0"));
    d.btnOKClick();
    EXPECT_EQ(f.messages.lastText(), QStringLiteral("数量不能为0或负数，重新输入！"));
    EXPECT_EQ(f.value("select count(*) from jxc_xsthsp"), QStringLiteral("0"));
    // A batch the warehouse never held is asked about.
    purchasing_tests::typeInto(d.tsl, QStringLiteral("2"));
    f.messages.answers = {Button::No};
    d.btnOKClick();
    EXPECT_EQ(f.messages.lastText(), QString::fromUtf16(kReturnBatchUnknownQuestion));
    EXPECT_EQ(f.value("select count(*) from jxc_xsthsp"), QStringLiteral("0"));
}

TEST(ReturnWindow, AWholeReturnIsRefusedUntilWarehouseCustomerAndAnEmptyReturnAreThere)
{
    Fixture f;
    TF_Xsth w(f.dm, f.state);
    w.show();
    int picked = 0;
    // Replaces the pick by a counter, which tells whether a click got past the checks without
    // opening a dialog.
    w.setWholeSalePicker([&picked] { ++picked; });
    auto* warehouses = child<QComboBox>(w, "comCk");
    auto* customer = child<QLineEdit>(w, "tghs");

    const int chosen = warehouses->currentIndex();
    warehouses->setCurrentIndex(-1);
    w.wholeReturnClick();
    EXPECT_EQ(f.messages.lastText(), QStringLiteral("请添加仓库信息！"));
    warehouses->setCurrentIndex(chosen);

    // An entry line already in the return blocks a whole return. It is deleted again afterwards,
    // so that the customer is the one condition left to fail below.
    f.dm.execSql(QStringLiteral("insert into jxc_xsthsp (gl_djh,g_sn,a_name,th_sl) values (?,?,'admin',1)"), {kReturn, kSyringe});
    w.reloadEntryLines(kReturn);
    w.wholeReturnClick();
    EXPECT_EQ(f.messages.lastText(), QStringLiteral("请先保存本次的退货单据！"));
    f.dm.execSql(QStringLiteral("delete from jxc_xsthsp"));
    w.reloadEntryLines(kReturn);

    customer->clear();
    w.wholeReturnClick();
    EXPECT_EQ(f.messages.lastText(), QStringLiteral("请选择客户！"));
    // The three refused clicks have not reached the picker; the next one, with every condition
    // met, reaches it once.
    EXPECT_EQ(picked, 0);
    customer->setText(QStringLiteral("普通客户"));
    w.wholeReturnClick();
    EXPECT_EQ(picked, 1);
    // The source number the pick sets is cleared by a new return, not kept for the next one.
    w.setSourceNo(QStringLiteral("XS22080110001"));
    w.initTab();
    EXPECT_EQ(w.sourceNo(), QString());
}
