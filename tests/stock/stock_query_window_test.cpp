// The stock query window offscreen: the stock page over all warehouses and one, the batch page
// from a product, the reconciliation list with a recompute, the find dialog, the detail, the
// prints and the batch dialog.

#include "stock/opening_stock.h"
#include "report/engine/output.h"
#include "stock/texts.h"
#include "stock/windows/stock_query_dialogs.h"
#include "stock/windows/stock_query_window.h"
#include "stock/windows/stock_repair_windows.h"
#include "tests/report/pdf_text.h"
#include "tests/stock/fixture.h"
#include "ui/documents/inputs.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

using namespace stock;
using stock_tests::kBranch;
using stock_tests::kMain;

namespace {

// An opening batch of `qty` at the price 2: the refusal, empty when it was added.
QString addBatch(stock_tests::Fixture& f, const char* product, const QString& house, double qty, const char* batch)
{
    OpeningBatch e;
    e.product = QString::fromUtf8(product);
    e.warehouse = house;
    e.quantity = qty;
    e.price = 2;
    e.batch = QString::fromUtf8(batch);
    return addOpeningBatch(f.dm, f.state, e);
}

}  // namespace

TEST(StockQueryWindow, StockPageWarehousesAndTheBatchPage)
{
    stock_tests::Fixture f;
    f.state.canSeeCostPrice = true;
    for (const auto& [house, qty, batch] : {std::tuple{kMain, 10.0, "A"}, std::tuple{kBranch, 30.0, "B"}}) {
        ASSERT_EQ(addBatch(f, "G1", house, qty, batch), QString());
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

TEST(StockQueryWindow, FindDetailPrintsLayoutAndTheBatchDialog)
{
    stock_tests::Fixture f;
    f.state.canSeeCostPrice = true;
    f.state.canSeeSalePrice = true;
    for (const auto& [product, house, qty, batch] :
         {std::tuple{"G1", kMain, 10.0, "A"}, std::tuple{"G1", kBranch, 30.0, "B"}, std::tuple{"G2", kMain, 0.5, "C"}}) {
        ASSERT_EQ(addBatch(f, product, house, qty, batch), QString());
    }
    QDir().mkpath(f.t.folder() + QStringLiteral("report"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(CORVANE_TEMPLATE_DIR "/kccx.fr3"), f.t.folder() + QStringLiteral("report/kccx.fr3")));
    ui::ScriptedMessages messages;
    TF_Kccx w(f.dm, f.state);
    const QString pdf = f.t.folder() + QStringLiteral("list.pdf");
    w.printOutput = [pdf](QWidget*) { return std::make_unique<report::PdfOutput>(pdf); };
    w.show();
    ASSERT_EQ(w.stockList().recordCount(), 2);

    // The find dialog's warehouse and "<" 1 list the product below 1 in that warehouse.
    QTimer::singleShot(0, &w, [&] {
        auto* cx = w.findChild<TF_Kccx_Cx*>();
        ASSERT_NE(cx, nullptr);
        EXPECT_EQ(cx->comCk->itemText(0), QStringLiteral("所有仓库"));
        cx->comCk->setCurrentIndex(cx->comCk->findText(QStringLiteral("主仓库")));
        cx->comOp->setCurrentText(QStringLiteral("<"));
        cx->tNum->setValue(1);
        cx->btnOk->click();
    });
    w.btn_CzClick();
    EXPECT_EQ(w.comCk1->currentText(), QStringLiteral("主仓库"));
    ASSERT_EQ(w.stockList().recordCount(), 1);
    EXPECT_EQ(w.stockList().fieldByName(u"g_sn").asString(), QStringLiteral("G2"));

    // "查看明细" hands the product over and names it in the caption.
    QString caption, handed;
    w.openStockDetail = [&](const QString& c, const QString& goods) {
        caption = c;
        handed = goods;
    };
    w.btn_CkmxClick();
    EXPECT_EQ(caption, QStringLiteral("商品库存明细表(口罩)"));
    EXPECT_EQ(handed, QStringLiteral("G2"));

    // The stock page prints with kccx.fr3 and the warehouse; the batch page its own layout.
    w.btnCx1Click();
    w.btn_PrinClick();
    QStringList pages = testing_support::pdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    for (const char* text : {"库存商品变动情况表", "仓库：主仓库", "注射器", "口罩"})
        EXPECT_TRUE(pages[0].contains(QString::fromUtf8(text))) << text << "\n" << pages[0].toStdString();
    w.cxPage->setCurrentWidget(w.batchPage);
    ASSERT_EQ(w.batchList().recordCount(), 3);
    w.btnPrin1Click();
    pages = testing_support::pdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    for (const char* text : {"库存商品明细表", "仓库名称：所有仓库", "商品类别：所有类别", "分仓库", "30.00"})
        EXPECT_TRUE(pages[0].contains(QString::fromUtf8(text))) << text << "\n" << pages[0].toStdString();

    // The layout item in layout mode keeps the stock grid under its name.
    f.state.gridLayoutEditing = QStringLiteral("1");
    w.layoutItem->trigger();
    EXPECT_TRUE(QFileInfo::exists(f.t.folder() + QStringLiteral("Layout/kccx.ini")));

    // The batch stock of one product: every warehouse, or the caller's.
    for (const auto& [house, rows] : {std::pair{QStringLiteral("-1"), 2}, std::pair{kBranch, 1}}) {
        TF_Kccx_Pc pc(f.dm, f.state, QStringLiteral("G1"), house, QStringLiteral("分仓库"), &w);
        pc.show();
        EXPECT_EQ(pc.lName->text(), QStringLiteral("注射器"));
        EXPECT_EQ(pc.batches().recordCount(), rows);
        EXPECT_EQ(pc.grid->footerText(u"g_sn"), QStringLiteral("记录数：%1").arg(rows));
    }
}

// The stock grid's layout is kept beside the program for every operator: a layout saved by one
// who sees the prices does not show them to one who does not.
TEST(StockQueryWindow, SavedLayoutShowsNoPricesWithoutTheRights)
{
    stock_tests::Fixture f;
    f.state.canSeeCostPrice = true;
    f.state.canSeeSalePrice = true;
    ui::ScriptedMessages messages;
    {
        TF_Kccx w(f.dm, f.state);
        w.show();
        f.state.gridLayoutEditing = QStringLiteral("1");
        w.layoutItem->trigger();
        ASSERT_TRUE(QFileInfo::exists(f.t.folder() + QStringLiteral("Layout/kccx.ini")));
    }
    f.state.canSeeCostPrice = false;
    f.state.canSeeSalePrice = false;
    TF_Kccx w(f.dm, f.state);
    w.show();
    for (const char16_t* field : {u"g_scjj", u"cbjj", u"kczje", u"g_sj", u"xszje"})
        EXPECT_FALSE(w.stockPage->grid()->isColumnVisible(field)) << QString::fromUtf16(field).toStdString();
    EXPECT_TRUE(w.stockPage->grid()->isColumnVisible(u"kcsl"));
    EXPECT_FALSE(w.btnPrin->isVisible());
}

TEST(StockQueryWindow, DeletingEmptyBatchesKeepsTheOthers)
{
    stock_tests::Fixture f;
    for (const auto& [house, qty, batch] :
         {std::tuple{kMain, 10.0, "A"}, std::tuple{kMain, 5.0, "C"}, std::tuple{kBranch, 30.0, "B"}}) {
        ASSERT_EQ(addBatch(f, "G1", house, qty, batch), QString());
    }
    f.dm.execSql(QStringLiteral("update jxc_tkc set t_sl=0 where t_ph in ('A','B')"));
    ui::ScriptedMessages messages;
    TF_Kccx w(f.dm, f.state);
    w.show();
    w.btn_KcpcClick();
    ASSERT_EQ(w.cxPage->currentWidget(), w.batchPage);
    auto* dele0 = w.batchPage->findChild<QPushButton*>(QStringLiteral("btnDele0"));
    ASSERT_NE(dele0, nullptr);

    messages.answers = {ui::Button::No};
    dele0->click();
    EXPECT_EQ(f.value("select count(*) from jxc_tkc"), QStringLiteral("3")) << "nothing without the yes";

    messages.answers = {ui::Button::Yes};
    dele0->click();
    EXPECT_EQ(messages.lastText(), QString::fromUtf16(stock::texts::kDeleteZeroBatches));
    EXPECT_EQ(f.value("select t_ph from jxc_tkc"), QStringLiteral("C"));
}
