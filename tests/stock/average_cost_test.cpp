// The average-cost list "商品均价修改": what it lists for a search, a warehouse and the zero
// filter, the correction of one stock row through its dialog, and the warehouses an operator
// bound to some of them is offered.

#include "stock/opening_stock.h"
#include "stock/stock_repair.h"
#include "stock/windows/average_cost_window.h"
#include "stock/windows/stock_repair_windows.h"
#include "tests/stock/fixture.h"
#include "ui/data_grid.h"
#include "ui/documents/inputs.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace stock;
using stock_tests::kBranch;
using stock_tests::kMain;

namespace {

// Gives the tests three stock rows with known costs, entered through addOpeningBatch so that the
// ledger rows corrected later exist as well. The list tests run the query directly or through the
// window, and the correction tests work on the figures seeded here. G1 lies in two warehouses at
// different costs, which makes its average depend on the quantities, and G2 has cost 0 for the
// zero filter.
struct CostFixture : stock_tests::Fixture {
    // G1: 10 at 5 in the main warehouse, 30 at 8 in the branch; G2: 4 at 0 in the main one.
    CostFixture()
    {
        for (const auto& [product, house, qty, price] :
             {std::tuple{"G1", kMain, 10.0, 5.0}, std::tuple{"G1", kBranch, 30.0, 8.0}, std::tuple{"G2", kMain, 4.0, 0.0}}) {
            OpeningBatch e;
            e.product = QString::fromUtf8(product);
            e.warehouse = house;
            e.quantity = qty;
            e.price = price;
            e.batch = QStringLiteral("A");
            // An empty string means success, here and in correctAverageCost. EXPECT is used
            // because the ASSERT macros return from the function, which a constructor does not
            // allow.
            EXPECT_EQ(addOpeningBatch(dm, state, e), QString());
        }
    }
    // "product@warehouse" of each row the list would show.
    QString listed(const AverageCostFilter& filter)
    {
        // Runs the statement the filter builds without a window. Columns 1 and 5 are read by
        // position, so a change to the order of the selected columns breaks this helper.
        const auto [sql, params] = averageCostQuery(filter);
        db::Statement st(dm.ADOConn, sql);
        st.bind(params);
        QStringList rows;
        while (st.step())
            rows << st.value(1).toText() + u'@' + st.value(5).toText();
        return rows.join(u' ');
    }
};

}  // namespace

// Adds two stock rows that the list must hide, then runs a table of filters. The fields are search
// text, warehouse and zero cost only. Lower-case g1 finds G1, 注射 is cut to one row by the branch,
// and % finds nothing because it is matched as a plain character.
TEST(AverageCost, TheListBySearchWarehouseAndZeroCost)
{
    CostFixture f;
    // The pseudo product has cost 0 too, so it also tests that the zero filter does not let it
    // back in.
    f.dm.execSql(QStringLiteral("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_cbj) values ('00000000',?,1,1,0)"), {kMain});
    f.dm.execSql(QStringLiteral("update jxc_goods set g_jy=1, g_kc=0 where g_sn='G3'"));
    f.dm.execSql(QStringLiteral("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_cbj) values ('G3',?,1,1,1)"), {kMain});
    const struct {
        AverageCostFilter filter;
        const char* rows;
    } cases[] = {
        {{}, "G1@100001 G1@100002 G2@100001"},   // not the pseudo product, not a disabled one
        {{QStringLiteral("g1"), {}, false}, "G1@100001 G1@100002"},
        {{QStringLiteral("口罩"), {}, false}, "G2@100001"},
        {{QStringLiteral("注射"), kBranch, false}, "G1@100002"},
        {{{}, {}, true}, "G2@100001"},
        {{QStringLiteral("%"), {}, false}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(f.listed(c.filter), QString::fromUtf8(c.rows)) << c.filter.key.toStdString() << c.filter.warehouse.toStdString();
}

// Follows one correction through the stock row, the last ledger row and the product, then repeats
// it where there is no stock to weigh by and where there are no ledger rows.
TEST(AverageCost, OneWarehouseCorrectedWithTheLastLedgerRowAndTheProductsAverage)
{
    CostFixture f;
    ASSERT_EQ(correctAverageCost(f.dm, f.state, QStringLiteral("G1"), kMain, 6), QString());
    EXPECT_EQ(f.value("select kc_cbj from jxc_kcsp where g_sn='G1' and ck_sn='100001'"), QStringLiteral("6"));
    EXPECT_EQ(f.value("select kc_cbj from jxc_kcsp where g_sn='G1' and ck_sn='100002'"), QStringLiteral("8"));
    EXPECT_EQ(f.value("select gl_pjjj from jxc_goodslist where g_sn='G1' and ck_sn='100001' order by id desc limit 1"),
              QStringLiteral("6"));
    // The stock value follows the new cost: 10 pieces at 6 make 60.
    EXPECT_EQ(f.value("select gl_kczje from jxc_goodslist where g_sn='G1' and ck_sn='100001' order by id desc limit 1"),
              QStringLiteral("60"));
    // Weighted by quantity over both warehouses: (10 × 6 + 30 × 8) / 40 = 7.5. A plain mean of 6
    // and 8 would be 7.
    EXPECT_EQ(f.value("select g_pjjj from jxc_goods where g_sn='G1'"), QStringLiteral("7.5"));
    EXPECT_EQ(f.value("select g_cbj from jxc_goods where g_sn='G1'"), QStringLiteral("7.5"));

    // No book stock anywhere: the product keeps its average.
    f.dm.execSql(QStringLiteral("update jxc_kcsp set kc_zsl=0 where g_sn='G1'"));
    ASSERT_EQ(correctAverageCost(f.dm, f.state, QStringLiteral("G1"), kBranch, 9), QString());
    EXPECT_EQ(f.value("select g_pjjj from jxc_goods where g_sn='G1'"), QStringLiteral("7.5"));
    EXPECT_EQ(f.value("select kc_cbj from jxc_kcsp where g_sn='G1' and ck_sn='100002'"), QStringLiteral("9"));

    // A stock row without ledger rows in its warehouse: the stock row and the average only.
    f.dm.execSql(QStringLiteral("delete from jxc_goodslist where g_sn='G2'"));
    ASSERT_EQ(correctAverageCost(f.dm, f.state, QStringLiteral("G2"), kMain, 1.5), QString());
    EXPECT_EQ(f.value("select kc_cbj from jxc_kcsp where g_sn='G2'"), QStringLiteral("1.5"));
    EXPECT_EQ(f.value("select g_pjjj from jxc_goods where g_sn='G2'"), QStringLiteral("1.5"));
}

// Drives the window as an operator would: a warehouse change searches at once, while typed text
// waits for F2. The search text stays in the box to the end, and the last check depends on that.
TEST(AverageCostWindow, ModifiesTheCurrentRowAndSearchesWithF2)
{
    CostFixture f;
    ui::ScriptedMessages messages;
    TF_Spjjxg w(f.dm, f.state);
    w.show();
    EXPECT_EQ(w.comCk->currentText(), QStringLiteral("所有仓库"));
    ASSERT_EQ(w.list().recordCount(), 3);
    EXPECT_EQ(w.page->grid()->footerText(u"g_sn"), QStringLiteral("记录数：3"));
    EXPECT_EQ(w.page->grid()->footerText(u"kc_sl"), QStringLiteral("44.00"));

    w.comCk->setCurrentIndex(w.comCk->findText(QStringLiteral("主仓库")));
    EXPECT_EQ(w.list().recordCount(), 2) << "a change of warehouse searches";
    w.comCk->setCurrentIndex(0);
    w.page->searchEdit()->setText(QStringLiteral("注射"));
    QTest::keyClick(&w, Qt::Key_F2);
    ASSERT_EQ(w.list().recordCount(), 2);
    // Makes the main warehouse's row current, since the modify button works on the current row and
    // G1 is listed for both warehouses.
    ASSERT_TRUE(w.list().locate(u"ck_sn", kMain));

    // Queued before the click because the dialog is modal and the click does not return until it
    // closes; the timer fires inside the dialog's own event loop. The first F5, with -1, is
    // refused and leaves the dialog open, so the second can accept 6.
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<TF_Spjjxg_Modi*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->entry->value(), 5) << "starts at the row's cost";
        d->entry->setValue(-1);
        QTest::keyClick(d, Qt::Key_F5);
        d->entry->setValue(6);
        QTest::keyClick(d, Qt::Key_F5);
    });
    w.findChild<QPushButton*>(QStringLiteral("btn_Modi"))->click();
    EXPECT_EQ(messages.shown.front().text, QStringLiteral("商品均价不能为负数！"));
    // The list has been read again by now, so staying on the row means finding it again after the
    // reload.
    EXPECT_EQ(w.list().fieldByName(u"ck_sn").asString(), kMain) << "the edited row stays current";
    EXPECT_EQ(w.list().fieldByName(u"kc_cbj").asString(), QStringLiteral("6"));
    EXPECT_EQ(f.value("select g_pjjj from jxc_goods where g_sn='G1'"), QStringLiteral("7.5"));

    w.chkZero->click();
    // G2 does have cost 0, but the text 注射 is still in force and keeps it out.
    EXPECT_EQ(w.list().recordCount(), 0) << "注射器 has a cost in both warehouses";
}

// Binds the operator to two of three warehouses through the comma-ended number list in ck_asn. He
// is offered those two without an entry for all, and the one row listed is G1 in the branch, as
// 三号库 holds no stock.
TEST(AverageCostWindow, ABoundOperatorSeesOnlyHisWarehouses)
{
    CostFixture f;
    f.dm.execSql(QStringLiteral("insert into jxc_ckxx (ck_sn,ck_name,ck_asn) values ('100003','三号库','100005,')"));
    f.dm.execSql(QStringLiteral("update jxc_ckxx set ck_asn='100005,' where ck_sn=?"), {kBranch});
    f.state.operatorWarehouseBinding = true;
    f.state.curOperatorCode = QStringLiteral("100005");
    f.state.curRoleCode = QStringLiteral("100002");
    TF_Spjjxg w(f.dm, f.state);
    w.show();
    QStringList offered;
    for (int i = 0; i < w.comCk->count(); ++i)
        offered << w.comCk->itemText(i);
    EXPECT_EQ(offered, (QStringList{QStringLiteral("分仓库"), QStringLiteral("三号库")}));
    EXPECT_EQ(w.list().recordCount(), 1);
}
