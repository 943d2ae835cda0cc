/*
 * Checks the purchase queries directly, with no window involved. Each check takes a PurchaseFilter
 * for 1 to 10 March 2024, turns it into a query, lets runStatistic load the result into the
 * statistic's named dataset and compares that dataset with literal values. The first test walks a
 * table of pages and filters; the second follows the purchasers' documents, their lines, the
 * ledger lines and the totals. Runs of one statistic share a dataset, so the rows have to be read
 * before the next run replaces them.
 */
#include "statistics/purchase_statistics.h"
#include "tests/statistics/purchase_fixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace statistics;
using statistics_tests::Db;

namespace {

// One row of the table below: choose edits the month's filter, the page runs with it, and the
// named fields are compared with expected.
struct Case {
    const char* name;
    PurchasePage page;
    std::function<void(PurchaseFilter&)> choose;
    // Read in this order and joined with a blank, so g_sn, sl and zje give "G1 8 100".
    QStringList fields;
    // In the order of the dataset: the right rows in a wrong order fail too.
    QStringList expected;
};

}  // namespace

TEST(PurchaseStatistics, PagesAndSearchChoices)
{
    Db d;
    statistics_tests::purchases(d);
    const QStringList number = {QStringLiteral("gl_djh")};
    const auto none = [](PurchaseFilter&) {};
    // G1's fixture lines give the quantity 10 + 5 - 2 = 13 and the amount 125 + 59 - 25 = 159,
    // which the per class case expects for 敷料. G2 belongs to the sub-class 纱布 and keeps its own
    // row there, although the filter on 1001 takes both classes. The compared prices are 59 / 5 =
    // 11.8 for S2 and 125 / 10 = 12.5 for S1.
    const Case cases[] = {
        // A receipt on the to-date is in; sales and the last month stay out.
        {"detail", PurchasePage::Detail, none, number,
         {"CJ3", "CJ6", "CJ4", "CT1", "CJ2", "CJ1"}},
        {"returns only", PurchasePage::Detail, [](PurchaseFilter& f) { f.docKind = QStringLiteral("退货单"); }, number, {"CT1"}},
        {"receipts only", PurchasePage::Detail, [](PurchaseFilter& f) { f.docKind = QStringLiteral("进货单"); }, number,
         {"CJ3", "CJ6", "CJ4", "CJ2", "CJ1"}},
        {"picked supplier", PurchasePage::Detail, [](PurchaseFilter& f) { f.supplierNo = QStringLiteral("S2"); }, number,
         {"CJ6", "CJ4", "CJ2"}},
        // Typed without a pick: number, short code or name contains it.
        {"typed short code", PurchasePage::Detail, [](PurchaseFilter& f) { f.supplierText = QStringLiteral("hkg"); }, number,
         {"CJ3", "CT1", "CJ1"}},
        {"typed name", PurchasePage::Detail, [](PurchaseFilter& f) { f.supplierText = QStringLiteral("众和"); }, number,
         {"CJ6", "CJ4", "CJ2"}},
        {"a pick goes before the text", PurchasePage::Detail,
         [](PurchaseFilter& f) {
             // The two choices contradict each other: the text alone would give S2's CJ6, CJ4 and
             // CJ2, so S1's documents show that the pick wins.
             f.supplierNo = QStringLiteral("S1");
             f.supplierText = QStringLiteral("众和");
         },
         number, {"CJ3", "CT1", "CJ1"}},
        // The key as stored names are normalised: a slash and a sign match.
        {"key with signs", PurchasePage::Detail, [](PurchaseFilter& f) { f.key = QStringLiteral("5ml/支"); }, number,
         {"CT1", "CJ2", "CJ1"}},
        {"class takes its sub-classes", PurchasePage::Detail, [](PurchaseFilter& f) { f.classCode = QStringLiteral("1001"); },
         number, {"CJ6", "CT1", "CJ2", "CJ1"}},
        {"handler", PurchasePage::Detail, [](PurchaseFilter& f) { f.handlerName = QStringLiteral("李四"); }, number,
         {"CJ6", "CJ4", "CJ2"}},
        {"warehouse", PurchasePage::Detail, [](PurchaseFilter& f) { f.warehouseCode = QStringLiteral("C2"); }, number,
         {"CJ6", "CJ2"}},
        {"bound operator", PurchasePage::Detail, [](PurchaseFilter& f) { f.boundOperator = QStringLiteral("100003"); }, number,
         {"CJ6", "CJ2"}},
        // A receipt of 10 and a return of 2 net to 8.
        {"per goods of a supplier", PurchasePage::PerGoods, [](PurchaseFilter& f) { f.supplierNo = QStringLiteral("S1"); },
         {"g_sn", "sl", "zje"}, {"G1 8 100", "G4 1 10"}},
        {"per goods", PurchasePage::PerGoods, none, {"g_sn", "sl", "ghsname"},
         {"00000000 1 众和医药", "G1 13 华康供应", "G2 3 众和医药", "G4 1 华康供应"}},
        // The pseudo goods has no class of its own: it counts under the root.
        {"per class", PurchasePage::PerClass, none, {"gcname", "sl", "zje"},
         {"所有类别 1 5", "敷料 13 159", "纱布 3 30", "器械 1 10"}},
        // The classes take neither the key nor the dialog's choices.
        {"per class ignores the dialog", PurchasePage::PerClass,
         [](PurchaseFilter& f) {
             // Each of these would change the result if it were applied; the return kind alone
             // would leave nothing but G1's -2.
             f.key = QStringLiteral("5ml");
             f.supplierText = QStringLiteral("hk");
             f.docKind = QStringLiteral("退货单");
         },
         {"gcname", "sl"}, {"所有类别 1", "敷料 13", "纱布 3", "器械 1"}},
        // Lowest price per goods and supplier, cheapest first; no disabled or pseudo goods,
        // no return.
        {"price comparison", PurchasePage::PriceComparison, none, {"g_sn", "ghs_sn", "dj"},
         {"G1 S2 11.8", "G1 S1 12.5", "G2 S2 10"}},
        {"price comparison ignores the kind", PurchasePage::PriceComparison,
         [](PurchaseFilter& f) { f.docKind = QStringLiteral("退货单"); }, {"g_sn", "ghs_sn"}, {"G1 S2", "G1 S1", "G2 S2"}},
    };
    for (const Case& c : cases) {
        // A fresh filter for each case, so that no choice carries over into the next one.
        PurchaseFilter f = statistics_tests::purchaseMonth();
        c.choose(f);
        runStatistic(d.dm(), purchaseStatistic(c.page), purchaseQuery(c.page, f));
        EXPECT_EQ(d.rows(purchaseStatistic(c.page).dataset, c.fields), c.expected) << c.name;
    }
}

TEST(PurchaseStatistics, PurchasersDocumentsLinesAndTotals)
{
    Db d;
    statistics_tests::purchases(d);
    // The month's filter for one purchaser; an empty name leaves the purchaser open, which the
    // calls with staff("") rely on.
    const auto staff = [](const char* name) {
        PurchaseFilter f = statistics_tests::purchaseMonth();
        f.staffName = QString::fromUtf8(name);
        return f;
    };
    // Approved receipts and returns, newest first, with their positive amounts; the pending
    // receipt is not there.
    runStatistic(d.dm(), purchaserDocuments(), purchaserDocumentsQuery(statistics_tests::purchaseMonth()));
    // The amounts come from the document heads: CJ1 shows its j_yfje of 1000, not the 800 of
    // j_sfje nor the 125 of its ledger line.
    EXPECT_EQ(d.rows(QStringLiteral("Q_Ywytj"), {QStringLiteral("djh"), QStringLiteral("zflx"), QStringLiteral("yfje"),
                                                 QStringLiteral("u_name"), QStringLiteral("ghs_name")}),
              (QStringList{QStringLiteral("CT1 采购退货 300 张三 华康供应"), QStringLiteral("CJ2 采购进货 59 李四 众和医药"),
                           QStringLiteral("CJ1 采购进货 1000 张三 华康供应")}));
    runStatistic(d.dm(), purchaserDocuments(), purchaserDocumentsQuery(staff("张三")));
    // A return adds to this sum instead of reducing it: 1000 + 300 = 1300.
    EXPECT_DOUBLE_EQ(d.dm().query(u"Q_Ywytj").sum(u"yfje"), 1300);
    PurchaseFilter returns = staff("张三");
    returns.docKind = QStringLiteral("退货单");
    runStatistic(d.dm(), purchaserDocuments(), purchaserDocumentsQuery(returns));
    EXPECT_EQ(d.rows(QStringLiteral("Q_Ywytj"), {QStringLiteral("djh")}), QStringList{QStringLiteral("CT1")});
    PurchaseFilter elsewhere = staff("");
    elsewhere.warehouseCode = QStringLiteral("C2");
    runStatistic(d.dm(), purchaserDocuments(), purchaserDocumentsQuery(elsewhere));
    EXPECT_EQ(d.rows(QStringLiteral("Q_Ywytj"), {QStringLiteral("djh")}), QStringList{QStringLiteral("CJ2")});
    // Cleared first, so that the operator alone narrows the list, here to the two documents of
    // warehouse C1.
    elsewhere.warehouseCode.clear();
    elsewhere.boundOperator = QStringLiteral("100002");
    runStatistic(d.dm(), purchaserDocuments(), purchaserDocumentsQuery(elsewhere));
    EXPECT_EQ(d.rows(QStringLiteral("Q_Ywytj"), {QStringLiteral("djh")}),
              (QStringList{QStringLiteral("CT1"), QStringLiteral("CJ1")}));

    // A receipt's lines and a return's.
    runStatistic(d.dm(), purchaserDocumentLines(), purchaserDocumentLinesQuery(QStringLiteral("CJ1")));
    EXPECT_EQ(d.rows(QStringLiteral("Q_Ywytj1"), {QStringLiteral("g_sn"), QStringLiteral("sl"), QStringLiteral("dj"),
                                                  QStringLiteral("g_name")}),
              QStringList{QStringLiteral("G1 10 12.5 医用纱布")});
    runStatistic(d.dm(), purchaserDocumentLines(), purchaserDocumentLinesQuery(QStringLiteral("CT1")));
    // The return's own line carries 2, where the ledger holds -2 for the same goods.
    EXPECT_EQ(d.rows(QStringLiteral("Q_Ywytj1"), {QStringLiteral("g_sn"), QStringLiteral("sl")}),
              QStringList{QStringLiteral("G1 2")});

    // The ledger lines oldest first, the totals per goods and purchaser net of returns.
    runStatistic(d.dm(), purchaserLines(), purchaserLinesQuery(staff("张三")));
    EXPECT_EQ(d.rows(QStringLiteral("Q_Ywytj2"), {QStringLiteral("gl_djh")}),
              (QStringList{QStringLiteral("CJ1"), QStringLiteral("CT1"), QStringLiteral("CJ3")}));
    runStatistic(d.dm(), purchaserGoods(), purchaserGoodsQuery(staff("")));
    // One row per goods and purchaser: G1 splits into 10 - 2 = 8 for 张三 and 5 for 李四, together the
    // 13 of the per goods page.
    EXPECT_EQ(d.rows(QStringLiteral("Q_GHZ"), {QStringLiteral("g_sn"), QStringLiteral("u_name"), QStringLiteral("sl")}),
              (QStringList{QStringLiteral("00000000 李四 1"), QStringLiteral("G1 张三 8"), QStringLiteral("G1 李四 5"),
                           QStringLiteral("G2 李四 3"), QStringLiteral("G4 张三 1")}));
}
