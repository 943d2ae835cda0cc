// The stock query window offscreen: the stock page over all warehouses and one, the batch page
// from a product, the reconciliation list with a recompute.

#include "stock/opening_stock.h"
#include "stock/windows/stock_query_window.h"
#include "stock/windows/stock_repair_windows.h"
#include "tests/stock/fixture.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

using namespace stock;
using stock_tests::kBranch;
using stock_tests::kMain;

TEST(StockQueryWindow, StockPageWarehousesAndTheBatchPage)
{
    stock_tests::Fixture f;
    f.state.canSeeCostPrice = true;
    for (const auto& [house, qty, batch] : {std::tuple{kMain, 10.0, "A"}, std::tuple{kBranch, 30.0, "B"}}) {
        OpeningBatch e;
        e.product = QStringLiteral("G1");
        e.warehouse = house;
        e.quantity = qty;
        e.price = 2;
        e.batch = QString::fromUtf8(batch);
        ASSERT_EQ(addOpeningBatch(f.dm, f.state, e), QString());
    }
    ui::ScriptedMessages messages;
    TF_Kccx w(f.dm, f.state);
    w.show();
    ASSERT_EQ(w.stockList().recordCount(), 1);
    EXPECT_EQ(w.stockList().fieldByName(u"kcsl").asString(), QStringLiteral("40"));
    EXPECT_EQ(w.comCk1->itemText(0), QStringLiteral("所有仓库"));
    w.comCk1->setCurrentIndex(w.comCk1->findText(QStringLiteral("分仓库")));
    EXPECT_EQ(w.stockList().fieldByName(u"kcsl").asString(), QStringLiteral("30"));

    w.btn_KcpcClick();
    EXPECT_EQ(w.cxPage->currentWidget(), w.batchPage);
    EXPECT_EQ(w.batchList().recordCount(), 2);

    // The reconciliation finds a pair set apart by hand and the recompute of its warehouse
    // leaves it listed: the stock row is what disagrees.
    f.dm.execSql(QStringLiteral("update jxc_kcsp set kc_sl=12 where ck_sn=?"), {kMain});
    TF_kccx_Hd hd(f.dm, f.state, &w);
    ASSERT_EQ(hd.list().recordCount(), 1);
    EXPECT_EQ(hd.list().fieldByName(u"gl_kc").asString(), QStringLiteral("10"));
    bool recomputed = false;
    QTimer::singleShot(0, &hd, [&] {
        auto* js = hd.findChild<TF_Kccx_Js*>();
        ASSERT_NE(js, nullptr);
        messages.answers = {ui::Button::Yes};
        recomputed = js->btnSaveClick();
    });
    hd.btn_CxjsClick();
    EXPECT_TRUE(recomputed);
    EXPECT_EQ(messages.lastText(), QStringLiteral("重新计算完成！"));
    EXPECT_EQ(hd.list().recordCount(), 1);
}
