// Posting and approving purchase receipts, sales, customer returns and purchase returns,
// with worked examples checked in every ledger they touch.

#include "db/errors.h"
#include "posting/documents.h"
#include "tests/posting/documents.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>

using namespace posting_tests;

namespace {

const QString kSupplierKind = QStringLiteral("ghs");
const QString kCustomerKind = QStringLiteral("kh");

// Settled by its payment: 10 x 5 = 50, all of it paid, so nothing is left owing.
const Doc kFirstReceipt{.kind = Kind::Receipt, .number = "CJ22080110001", .date = "2022-08-01",
                        .lines = {{.qty = 10, .price = 5, .batch = "P1"}}, .paid = 50, .mode = 0};
// Worth 10 x 7 = 70 with 20 paid; in mode 1 the remaining 50 goes to the supplier's account.
const Doc kSecondReceipt{.kind = Kind::Receipt, .number = "CJ22080310001", .date = "2022-08-03",
                         .lines = {{.qty = 10, .price = 7, .batch = "P2"}}, .paid = 20, .mode = 1};
// Sold at 9.00 at the average cost of its day, 6.00.
const Doc kSale{.kind = Kind::Sale, .number = "XS22080510001", .date = "2022-08-05",
                .lines = {{.qty = 5, .price = 9, .batch = "P1", .cost = 6}}, .paid = 0, .mode = 1};

// Posts in order of date, so no row has to be corrected afterwards. A failing ASSERT leaves only
// this helper: the calling test goes on, and its later checks fail as well.
void postWorkedExample(Books& b)
{
    ASSERT_TRUE(b.approve(kFirstReceipt));
    ASSERT_TRUE(b.approve(kSecondReceipt));
    ASSERT_TRUE(b.approve(kSale));
}

QString count(Books& b, const char* table)
{
    return b.value(QStringLiteral("select count(*) from %1").arg(QLatin1String(table)));
}

}  // namespace

TEST(DocumentPosting, TwoReceiptsThenASale)
{
    Books b;
    postWorkedExample(b);

    // The last three values are quantity, average and value after the row: 10 at 5 makes 50.
    EXPECT_EQ(b.ledger(kFirstReceipt.number), QStringList{"cj 10 5 50 10 5 50"});
    // (50 + 70) / 20 = 6.
    EXPECT_EQ(b.ledger(kSecondReceipt.number), QStringList{"cj 10 7 70 20 6 120"});
    // A sale goes out at the average and leaves it alone: 15 remain at 6, worth 90. The 9 and 45
    // are its selling price and amount.
    EXPECT_EQ(b.ledger(kSale.number), QStringList{"xs 5 9 45 15 6 90"});
    // Cost 5 x 6 = 30 and profit 45 - 30 = 15. For a sale the ghs_ columns hold the customer,
    // which is why the customer's name appears there.
    EXPECT_EQ(b.rows(QStringLiteral("select gl_cbj, gl_zcb, gl_lr, g_name, ghs_sn, ghs_name, ck_name, u_name, "
                                    "gl_checker, gl_chkrq, gl_note from jxc_goodslist where gl_djh=?"),
                     {kSale.number}),
              QStringList{"6 30 15 一次性导管 100001 普通客户 主仓库 默认员工 admin 2022-08-28 测试"});

    // Of the 20 received, 5 are sold, so both quantities are 15, the sold quantity is 5 and the
    // cost 6.
    EXPECT_EQ(b.stock(kProductA), "15 15 5 6");
    // The sale names P1 and takes from that batch alone: 10 - 5 = 5.
    EXPECT_EQ(b.batches(kProductA), (QStringList{"P1 5", "P2 10"}));
    // After stock and average comes 7, the price of the latest receipt, then 2 receipts and 1 sale
    // as counters and the supplier.
    EXPECT_EQ(b.goods(kProductA), "15 6 7 2 1 100001");

    // The first receipt was settled by its payment, the second left 50 owing; the sale is owed.
    EXPECT_EQ(b.party(kSupplierKind), (QStringList{"CJ 50 50 0", "CJ 70 20 50"}));
    EXPECT_EQ(b.party(kCustomerKind), QStringList{"XS 45 0 45"});
    EXPECT_EQ(b.value(QStringLiteral("select ghs_lwje from jxc_ghsxx where ghs_sn='100001'")), "50");
    EXPECT_EQ(b.value(QStringLiteral("select kh_lwje from jxc_khxx where kh_sn='100001'")), "45");
    // A sale paid nothing still writes its cash row.
    EXPECT_EQ(b.cash(), (QStringList{"采购进货 -50 -50", "采购进货 -20 -70", "商品销售 0 -70"}));

    EXPECT_EQ(b.rows(QStringLiteral("select log_note from jxc_log order by id")),
              (QStringList{"审核采购进货单CJ22080110001，共1种商品", "审核采购进货单CJ22080310001，共1种商品",
                           "审核销售单XS22080510001，共1种商品"}));
    // The staff member's counters go up once for each document: two receipts and one sale.
    EXPECT_EQ(b.value(QStringLiteral("select u_cgpl || ' ' || u_xspl from jxc_user where u_sn='100001'")), "2 1");
    // One row for the month and warehouse, with the closing 15 pieces and their value of 90.
    EXPECT_EQ(b.rows(QStringLiteral("select js_rq, ck_sn, js_sl, js_zje from jxc_kcjs")),
              QStringList{"2022-08 100001 15 90"});

    // Approved by the operator today; every line linked to itself and marked as moved.
    EXPECT_EQ(b.rows(QStringLiteral("select j_status, j_checker, j_chkrq from jxc_jhd order by id")),
              (QStringList{"1 admin 2022-08-28", "1 admin 2022-08-28"}));
    // With goods acceptance off, the receipt itself counts as received, so the received quantity
    // equals the quantity of the line.
    EXPECT_EQ(b.value(QStringLiteral("select count(*) from jxc_jhsp where jh_rksl=jh_sl and id2=id and jh_qxsl=0")),
              "2");
    // Joining with text turns the stored real number into 5.0; the 1 is the result of the
    // comparison.
    EXPECT_EQ(b.value(QStringLiteral("select ls_cksl || ' ' || (id2=id) from jxc_lsxssp")), "5.0 1");
}

TEST(DocumentPosting, BackDatedReceiptReCostsTheLaterRows)
{
    Books b;
    postWorkedExample(b);
    // Dated between the two receipts, it has to push its effect through every later row of the
    // product.
    ASSERT_TRUE(b.approve({.kind = Kind::Receipt, .number = "CJ22080210001", .date = "2022-08-02",
                           .lines = {{.qty = 10, .price = 8, .batch = "P3"}}, .paid = 0, .mode = 1}));

    // (50 + 80) / 20, then (130 + 70) / 30; the sale's running cost follows. What the sale
    // booked as its cost and profit stays as its window priced it.
    EXPECT_EQ(b.rows(QStringLiteral("select gl_djh, gl_sqsl, gl_sqje, gl_kc, gl_pjjj, gl_kczje from jxc_goodslist "
                                    "order by gl_kdrq, id")),
              (QStringList{"CJ22080110001 0 0 10 5 50", "CJ22080210001 10 50 20 6.5 130",
                           "CJ22080310001 20 130 30 6.67 200.1", "XS22080510001 30 200.1 25 6.67 166.75"}));
    // Amount 45, cost 6 and profit 15 are the figures from before the back-dated receipt.
    EXPECT_EQ(b.rows(QStringLiteral("select gl_je, gl_cbj, gl_lr from jxc_goodslist where gl_djh=?"), {kSale.number}),
              QStringList{"45 6 15"});
    // 10 + 10 + 10 - 5 = 25 pieces, at the re-derived average.
    EXPECT_EQ(b.stock(kProductA), "25 25 5 6.67");
    // The latest purchase price becomes 8, as it follows the order of posting: this receipt was
    // approved last, though it is not the latest by date.
    EXPECT_EQ(b.goods(kProductA), "25 6.67 8 3 1 100001");
    EXPECT_EQ(b.batches(kProductA), (QStringList{"P1 5", "P2 10", "P3 10"}));

    // The balances after the back date grow by what it left owing.
    EXPECT_EQ(b.party(kSupplierKind), (QStringList{"CJ 50 50 0", "CJ 80 0 80", "CJ 70 20 130"}));
    // The unpaid 80 and the earlier 50 make 130, and the cached balance moves along with the
    // ledger.
    EXPECT_EQ(b.value(QStringLiteral("select ghs_lwje from jxc_ghsxx where ghs_sn='100001'")), "130");
    // The unpaid receipt takes its place by date with an amount of 0, so the balances after it
    // stay as they were.
    EXPECT_EQ(b.cash(), (QStringList{"采购进货 -50 -50", "采购进货 0 -50", "采购进货 -20 -70", "商品销售 0 -70"}));
}

TEST(DocumentPosting, PurchaseReturnReDerivesTheAverage)
{
    Books b;
    ASSERT_TRUE(b.approve({.kind = Kind::Receipt, .number = "CJ22080110001", .date = "2022-08-01",
                           .lines = {{.qty = 10, .price = 10}}, .paid = 100, .mode = 0}));
    // Returned at 12, above the purchase price of 10, so that the effect on the average can be
    // seen.
    const Doc ret{.kind = Kind::PurchaseReturn, .number = "CT22080210001", .date = "2022-08-02",
                  .lines = {{.qty = 3, .price = 12}}, .paid = 36, .mode = 0};
    ASSERT_TRUE(b.approve(ret));

    // (100 + 36) / (10 + 3) while the stock falls to 7.
    EXPECT_EQ(b.ledger(ret.number), QStringList{"ct -3 12 -36 7 10.46 73.22"});
    // A purchase return carries no profit, and its party is the supplier.
    EXPECT_EQ(b.rows(QStringLiteral("select gl_zje, gl_sysl, gl_taxdj, gl_lr, ghs_name from jxc_goodslist where gl_djh=?"),
                     {ret.number}),
              QStringList{"-36 -3 12 0 普通供货商"});
    EXPECT_EQ(b.stock(kProductA), "7 7 0 10.46");
    // The latest purchase price stays at 10, the return's 12 does not replace it. The product's
    // purchase counter is back at 0: the receipt added one and the return took it off.
    EXPECT_EQ(b.goods(kProductA), "7 10.46 10 0 0 100001");
    EXPECT_EQ(b.batches(kProductA), QStringList{"P1 7"});
    // In mode 0 the return is settled by the money received, -36 against -36, so the balance stays
    // at 0.
    EXPECT_EQ(b.party(kSupplierKind), (QStringList{"CJ 100 100 0", "CT -36 -36 0"}));
    // The refund comes in as a positive amount: -100 + 36 = -64.
    EXPECT_EQ(b.cash(), (QStringList{"采购进货 -100 -100", "采购退货 36 -64"}));
    EXPECT_EQ(b.value(QStringLiteral("select log_note from jxc_log order by id desc limit 1")),
              "增加采购退货单CT22080210001，共1种商品");
    // Unlike the product's counter, the staff member's counts the return as another document.
    EXPECT_EQ(b.value(QStringLiteral("select u_cgpl from jxc_user where u_sn='100001'")), "2");
}

TEST(DocumentPosting, CustomerReturnRaisesStockAndLowersTheReceivable)
{
    struct Case {
        const char* name;
        int mode;
        double paid;
        QStringList party;
        QStringList cash;
    };
    // The goods returned are worth 2 x 9 = 18. Paid back at once, they leave the customer's
    // balance at 0 and take cash from -5 to -23. Otherwise the customer is 18 in credit and the
    // cash row has an amount of 0.
    const Case cases[] = {
        {"money paid back", 0, 18, {"XS 45 45 0", "XT -18 -18 0"}, {"采购进货 -50 -50", "商品销售 45 -5", "顾客退货 -18 -23"}},
        {"nothing paid back", 1, 0, {"XS 45 45 0", "XT -18 0 -18"}, {"采购进货 -50 -50", "商品销售 45 -5", "顾客退货 0 -5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Books b;
        ASSERT_TRUE(b.approve({.kind = Kind::Receipt, .number = "CJ22080110001", .date = "2022-08-01",
                               .lines = {{.qty = 10, .price = 5}}, .paid = 50, .mode = 0}));
        ASSERT_TRUE(b.approve({.kind = Kind::Sale, .number = "XS22080210001", .date = "2022-08-02",
                               .lines = {{.qty = 5, .price = 9, .cost = 5}}, .paid = 45, .mode = 0}));
        const Doc ret{.kind = Kind::CustomerReturn, .number = "XT22080310001", .date = "2022-08-03",
                      .lines = {{.qty = 2, .price = 9, .cost = 5}}, .paid = c.paid, .mode = c.mode};
        ASSERT_TRUE(b.approve(ret));

        // Quantity and amount are negative although stock rises: 10 - 5 + 2 = 7. The goods come
        // back at cost 5, so the average holds and the value is 35.
        EXPECT_EQ(b.ledger(ret.number), QStringList{"xt -2 9 -18 7 5 35"});
        // The total cost is 2 x 5 = 10, booked as -10, and the profit is -18 + 10 = -8. The
        // quantity in the line's unit stays positive, unlike on a purchase return.
        EXPECT_EQ(b.rows(QStringLiteral("select gl_cbj, gl_zcb, gl_lr, gl_sysl from jxc_goodslist where gl_djh=?"),
                         {ret.number}),
                  QStringList{"5 -10 -8 2"});
        // The sold quantity falls to 5 - 2 = 3.
        EXPECT_EQ(b.stock(kProductA), "7 7 3 5");
        // The sales counter is 2, as the return is counted like the sale.
        EXPECT_EQ(b.goods(kProductA), "7 5 5 1 2 100001");
        EXPECT_EQ(b.batches(kProductA), QStringList{"P1 7"});
        EXPECT_EQ(b.party(kCustomerKind), c.party);
        EXPECT_EQ(b.cash(), c.cash);
    }
}

TEST(DocumentPosting, GoodsAcceptanceOrIssueMovesOnlyTheBookQuantity)
{
    struct Case {
        const char* name;
        // A pointer to the setting, so one loop can switch on a different option in each case.
        bool common::RunState::*setting;
        Doc doc;
        const char* stock;
        QStringList batches;
        const char* linesMoved;   // the lines' received or issued quantity
    };
    const Doc receipt{.kind = Kind::Receipt, .number = "CJ22080110001", .date = "2022-08-01",
                      .lines = {{.qty = 10, .price = 5}}, .paid = 50, .mode = 0};
    // In the stock text the first number is the quantity on hand and the second the book quantity.
    // An accepted receipt gives 0 and 10 and no batch row yet; a sale awaiting issue gives 10 and
    // 5 with the batch still full. Cost and sold quantity move at once in both.
    const Case cases[] = {
        {"goods acceptance", &common::RunState::goodsReceiptEnabled, receipt, "0 10 0 5", {},
         "select jh_rksl from jxc_jhsp"},
        {"goods issue", &common::RunState::goodsIssueEnabled,
         {.kind = Kind::Sale, .number = "XS22080210001", .date = "2022-08-02",
          .lines = {{.qty = 5, .price = 9, .cost = 5}}, .paid = 45, .mode = 0},
         "10 5 5 5", {"P1 10"}, "select ls_cksl from jxc_lsxssp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Books b;
        // The sale needs goods on hand. They are received while the setting is still off, hence in
        // full.
        if (c.doc.kind != Kind::Receipt) {
            ASSERT_TRUE(b.approve(receipt));
        }
        b.state.*c.setting = true;
        ASSERT_TRUE(b.approve(c.doc));
        EXPECT_EQ(b.stock(kProductA), c.stock);
        EXPECT_EQ(b.batches(kProductA), c.batches);
        // The product's own stock follows the quantity on hand, not the book quantity.
        EXPECT_EQ(b.value(QStringLiteral("select g_kc from jxc_goods where g_sn=?"), {kProductA}),
                  c.doc.kind == Kind::Receipt ? "0" : "10");
        // Nothing has been received or issued on the lines so far, so they stay at 0.
        EXPECT_EQ(b.value(QString::fromUtf8(c.linesMoved)), "0");
    }
}

TEST(DocumentPosting, PseudoProductNeverMovesStockOrCost)
{
    struct Case {
        Kind kind;
        const char* number;
        const char* pseudoRow;   // gl_sl gl_je gl_lr of the pseudo product's ledger row
        const char* log;
    };
    // The pseudo line is saved with -1 in each case. Receipt and sale book it as it is, the two
    // returns with the opposite sign. On the sales side the whole amount is profit, as the line
    // has no cost. The log speaks of one product although there are two lines, because the pseudo
    // product is not counted.
    const Case cases[] = {
        {Kind::Receipt, "CJ22080210001", "0 -1 0", "审核采购进货单CJ22080210001，共1种商品"},
        {Kind::Sale, "XS22080210001", "0 -1 -1", "审核销售单XS22080210001，共1种商品"},
        {Kind::CustomerReturn, "XT22080210001", "0 1 1", "审核顾客退货单XT22080210001，共1种商品"},
        {Kind::PurchaseReturn, "CT22080210001", "0 1 0", "增加采购退货单CT22080210001，共1种商品"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        Books b;
        ASSERT_TRUE(b.approve({.kind = Kind::Receipt, .number = "CJ22080110001", .date = "2022-08-01",
                               .lines = {{.qty = 10, .price = 5}}, .paid = 50, .mode = 0}));
        // The database comes with this product, so its values are compared with those before the
        // posting and not with zeros.
        const QString pseudoGoods = b.goods(kPseudo);
        // The real line gives 10 and the pseudo line -1, so a payment of 9 settles the document
        // exactly.
        ASSERT_TRUE(b.approve({.kind = c.kind, .number = c.number, .date = "2022-08-02",
                               .lines = {{.qty = 2, .price = 5, .cost = 5},
                                         {.product = kPseudo, .batch = "", .amount = -1}},
                               .paid = 9, .mode = 0}));

        EXPECT_EQ(b.rows(QStringLiteral("select gl_sl, gl_je, gl_lr from jxc_goodslist where gl_djh=? and g_sn=?"),
                         {QString::fromUtf8(c.number), kPseudo}),
                  QStringList{c.pseudoRow});
        // Only the zero row the monthly totals keep for every warehouse.
        EXPECT_EQ(b.stock(kPseudo), "0 0 0 0");
        EXPECT_EQ(b.goods(kPseudo), pseudoGoods);
        EXPECT_TRUE(b.batches(kPseudo).isEmpty());
        EXPECT_EQ(b.value(QStringLiteral("select log_note from jxc_log order by id desc limit 1")), QString::fromUtf8(c.log));
    }
}

TEST(DocumentPosting, SettlementModeDecidesWhatTheDocumentOwes)
{
    struct Case {
        Kind kind;
        int mode;
        QStringList party;
    };
    // Each document is worth 100 x 10 = 1000 with 800 paid. Mode 0 books the payment as the amount
    // owed, so the other 200 never reach the account; mode 1 books 1000 and leaves 200 open.
    const Case cases[] = {
        {Kind::Receipt, 0, {"CJ 800 800 0"}},
        {Kind::Receipt, 1, {"CJ 1000 800 200"}},
        {Kind::Sale, 0, {"XS 800 800 0"}},
        {Kind::Sale, 1, {"XS 1000 800 200"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Books b;
        ASSERT_TRUE(b.approve({.kind = c.kind, .number = c.kind == Kind::Receipt ? "CJ22080110001" : "XS22080110001",
                               .date = "2022-08-01", .lines = {{.qty = 100, .price = 10}}, .paid = 800,
                               .mode = c.mode}));
        EXPECT_EQ(b.party(c.kind == Kind::Receipt ? kSupplierKind : kCustomerKind), c.party);
    }
}

TEST(DocumentPosting, FreightPaidByUsIsAnExpense)
{
    for (const char* payer : {"我方付运费", "对方付运费"}) {
        SCOPED_TRACE(payer);
        Books b;
        // Saved without approval first, because write() does not fill the freight columns; they
        // have to be set before posting reads them.
        b.write({.kind = Kind::Receipt, .number = "CJ22080110001", .date = "2022-08-01",
                 .lines = {{.qty = 10, .price = 5}}, .paid = 50, .mode = 0});
        b.dm().execSql(QStringLiteral("update jxc_jhd set j_yf=30, j_bzf=5, j_yffs=?"), {payer});
        ASSERT_TRUE(b.approve(Kind::Receipt, QStringLiteral("CJ22080110001")));
        const bool ours = QString::fromUtf8(payer) == u"我方付运费";
        // Freight and packing become two expenses, each with a cash row of its own: -50 - 30 =
        // -80, then -80 - 5 = -85. When the other side pays, there is neither an expense nor a
        // cash row.
        const QStringList expenses = ours ? QStringList{"运费 -30 采购单CJ22080110001产生的运费 现金",
                                                        "包装费 -5 采购单CJ22080110001产生的包装费 现金"}
                                          : QStringList{};
        const QStringList cash = ours ? QStringList{"采购进货 -50 -50", "费用付款 -30 -80", "费用付款 -5 -85"}
                                      : QStringList{"采购进货 -50 -50"};
        EXPECT_EQ(b.rows(QStringLiteral("select fy_lx, fy_je, fy_note, fy_kmmc from jxc_yyfy order by id")), expenses);
        EXPECT_EQ(b.cash(), cash);
    }
}

TEST(DocumentPosting, InvoiceRegisterWhenInvoicesAreOn)
{
    Books b;
    b.state.invoiceEnabled = true;
    // The 40 paid do not show in the register: what counts is the 100 owed against the 0 invoiced
    // so far.
    ASSERT_TRUE(b.approve({.kind = Kind::Receipt, .number = "CJ22080110001", .date = "2022-08-01",
                           .lines = {{.qty = 10, .price = 10}}, .paid = 40, .mode = 1}));
    // A sale dated to the second: the check date keeps only the day.
    ASSERT_TRUE(b.approve({.kind = Kind::Sale, .number = "XS22080210001", .date = "2022-08-02 10:11:12",
                           .lines = {{.qty = 2, .price = 9, .cost = 5}}, .paid = 0, .mode = 1}));
    // Supplier and customer rows keep separate balances, so the sale starts at 18 and does not add
    // to the 100.
    EXPECT_EQ(b.rows(QStringLiteral("select fp_type, fp_djlx, fp_yfje, fp_kpje, fp_ljje, fp_rq, fp_chkrq from jxc_fpdjb "
                                    "order by id")),
              (QStringList{"ghs CJ 100 0 100 2022-08-01 2022-08-01", "kh XS 18 0 18 2022-08-02 10:11:12 2022-08-02"}));
}

TEST(DocumentPosting, OrderLinesTakeTheQuantitiesFilled)
{
    struct Case {
        Kind kind;
        bool common::RunState::*setting;
        const char* insertOrderLine;
        const char* orderLine;   // filled quantity and done mark
    };
    const Case cases[] = {
        {Kind::Receipt, &common::RunState::purchaseOrderEnabled,
         "insert into jxc_cgsp (gl_djh, g_sn, jh_sl, jh_rksl, jh_qxsl) values ('CD22080110001', '10000001', 10, 0, 0)",
         "select jh_rksl, jh_qxsl from jxc_cgsp"},
        {Kind::Sale, &common::RunState::salesOrderEnabled,
         "insert into jxc_xssp (gl_djh, g_sn, ls_sl, ls_cksl, ls_dhbz) values ('XD22080110001', '10000001', 10, 0, 0)",
         "select ls_cksl, ls_dhbz from jxc_xssp"},
    };
    for (const Case& c : cases) {
        // New books for each case, so the first order line inserted gets the id 1, which the
        // document lines refer to below.
        Books b;
        b.state.*c.setting = true;
        b.dm().execSql(QString::fromUtf8(c.insertOrderLine));
        b.dm().execSql(QString::fromUtf8(c.insertOrderLine));   // another order's line: untouched
        b.dm().execSql(c.kind == Kind::Receipt ? QStringLiteral("update jxc_cgsp set id2=id")
                                               : QStringLiteral("update jxc_xssp set id2=id"));
        // First 6 of the 10 ordered are filled and the line stays open, then 6 + 4 = 10 sets the
        // done mark. The second line is for the same product and must stay at zero.
        const QStringList expected[] = {{"6 0", "0 0"}, {"10 1", "0 0"}};
        const char* numbers[2][2] = {{"CJ22080210001", "CJ22080310001"}, {"XS22080210001", "XS22080310001"}};
        const double quantities[] = {6, 4};
        for (int i = 0; i < 2; ++i) {
            const QString number = QString::fromUtf8(numbers[c.kind == Kind::Receipt ? 0 : 1][i]);
            b.write({.kind = c.kind, .number = number, .date = "2022-08-02",
                     .lines = {{.qty = quantities[i], .price = 5}}, .paid = 0});
            // Links the document line to the first order line through id3. It has to happen
            // between saving and approving, since the approval reads the link.
            b.dm().execSql(c.kind == Kind::Receipt ? QStringLiteral("update jxc_jhsp set id3=1 where j_sn=?")
                                                   : QStringLiteral("update jxc_lsxssp set id3=1 where gl_djh=?"),
                           {number});
            ASSERT_TRUE(b.approve(c.kind, number));
            EXPECT_EQ(b.rows(QString::fromUtf8(c.orderLine) + QStringLiteral(" order by id")), expected[i]);
        }
    }
}

TEST(DocumentPosting, MissingMasterRowsLeaveNamesEmptyAndStillPost)
{
    Books b;
    // The codes of party, warehouse and staff member have no master rows, and no goods were
    // received before. With negative stock allowed, the sale is posted all the same.
    ASSERT_TRUE(b.approve({.kind = Kind::Sale, .number = "XS22080110001", .date = "2022-08-01",
                           .lines = {{.qty = 5, .price = 9, .cost = 6}}, .paid = 10, .mode = 1,
                           .party = "999999", .warehouse = "100009", .handler = "999999"}));
    // The codes are kept as given, and the names remain NULL, which the query shows as a dash.
    EXPECT_EQ(b.rows(QStringLiteral("select ck_sn, ifnull(ck_name,'-'), ghs_sn, ifnull(ghs_name,'-'), "
                                    "ifnull(u_name,'-') from jxc_goodslist")),
              QStringList{"100009 - 999999 - -"});
    // Stock and book quantity go down to -5. The cost of 6 comes from the sale's line, as there is
    // no earlier purchase.
    EXPECT_EQ(b.stock(kProductA, QStringLiteral("100009")), "-5 -5 5 6");
    EXPECT_EQ(b.batches(kProductA), QStringList{"P1 -5"});
    // 45 owed less 10 paid leaves 35, although the customer has no row to cache it in.
    EXPECT_EQ(b.rows(QStringLiteral("select k_ghskh, k_yfje, k_sfje, k_ljje from jxc_ysyfk")),
              QStringList{"999999 45 10 35"});
    EXPECT_EQ(b.rows(QStringLiteral("select ghs_sn, xj_je from jxc_xjyh where gl_djh<>''")), QStringList{"999999 10"});
}

TEST(DocumentPosting, UnitFactorOfZeroOrNoneCountsAsOne)
{
    struct Case {
        const char* name;
        Kind kind;
        const char* setFactor;   // applied to the written line
        const char* expected;    // gl_sl gl_dj gl_sysl gl_cbj (-1: none) gl_lsj gl_taxdj
    };
    // One box of 12 at 24 with a cost of 12 is 12 pieces at 2 and a cost of 1. With factor 0 or
    // NULL, price and cost stay as they are, while the 12 pieces remain because the base quantity
    // was saved before the factor changed. A receipt line has no factor column: its price per
    // piece follows from the base quantity, and without one the price stays 24 and the booked
    // quantity is 0.
    const Case cases[] = {
        {"box of 12 sold", Kind::Sale, nullptr, "12 2 1 1 2 2"},
        {"factor 0", Kind::Sale, "update jxc_lsxssp set g_zhxs=0", "12 24 1 12 24 24"},
        {"factor none", Kind::Sale, "update jxc_lsxssp set g_zhxs=null", "12 24 1 12 24 24"},
        {"return, factor none", Kind::CustomerReturn, "update jxc_xsthsp set g_zhxs=null", "-12 24 1 12 24 24"},
        {"box of 12 bought", Kind::Receipt, nullptr, "12 2 1 -1 0 2"},
        {"bought, no base quantity", Kind::Receipt, "update jxc_jhsp set jh_zsl=null", "0 24 1 -1 0 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Books b;
        const QString number = c.kind == Kind::Receipt ? QStringLiteral("CJ22080110001")
                               : c.kind == Kind::Sale  ? QStringLiteral("XS22080110001")
                                                       : QStringLiteral("XT22080110001");
        b.write({.kind = c.kind, .number = number, .date = "2022-08-01",
                 .lines = {{.qty = 1, .price = 24, .factor = 12, .cost = 12}}, .paid = 24, .mode = 0});
        // Changed after write(), which always saves a factor and a base quantity.
        if (c.setFactor)
            b.dm().execSql(QString::fromUtf8(c.setFactor));
        ASSERT_TRUE(b.approve(c.kind, number));
        EXPECT_EQ(b.rows(QStringLiteral("select gl_sl, gl_dj, gl_sysl, coalesce(gl_cbj, -1), gl_lsj, gl_taxdj "
                                        "from jxc_goodslist")),
                  QStringList{c.expected});
    }
}

TEST(DocumentApproval, ApprovalIsAllOrNothing)
{
    Books b;
    ASSERT_TRUE(b.approve(kFirstReceipt));
    b.write(kSale);
    // Makes the posting fail when most of its rows are already written, so the checks below show
    // whether all of them were rolled back.
    b.dm().execSql(QStringLiteral("drop table jxc_kcjs"));   // the monthly totals, near the end, fail
    EXPECT_THROW(b.approve(Kind::Sale, kSale.number), db::DbError);

    // The approval mark belongs to the same transaction: the sale is pending again, without a
    // checker.
    EXPECT_EQ(b.value(QStringLiteral("select ls_status || '/' || ifnull(ls_checker,'') from jxc_lsxsd")), "0/");
    EXPECT_TRUE(b.ledger(kSale.number).isEmpty());
    EXPECT_EQ(b.party(kCustomerKind), QStringList{});
    // What remains is the receipt approved before, here and in the stock, batch and log checks.
    EXPECT_EQ(b.cash(), QStringList{"采购进货 -50 -50"});
    EXPECT_EQ(b.stock(kProductA), "10 10 0 5");
    EXPECT_EQ(b.batches(kProductA), QStringList{"P1 10"});
    EXPECT_EQ(count(b, "jxc_log"), "1");
}

TEST(DocumentApproval, MissingHeaderOrLinesIsRefusedAndChangesNothing)
{
    Books b;
    EXPECT_THROW(b.approve(Kind::Sale, QStringLiteral("XS22080199999")), db::DbError);
    // Calls the posting step directly, as it has to refuse a missing document by itself and not
    // rely on the approval around it.
    EXPECT_THROW(posting::postSale(b.dm(), b.state, QStringLiteral("XS22080199999")), db::DbError);

    // Lines whose header another operator deleted meanwhile.
    b.write(kSale);
    b.dm().execSql(QStringLiteral("delete from jxc_lsxsd"));
    // Caught by hand instead of with EXPECT_THROW, because the text shown to the operator is
    // checked as well. ADD_FAILURE reports the case where nothing is thrown.
    try {
        b.approve(Kind::Sale, kSale.number);
        ADD_FAILURE() << "approved without a header";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.message(), "单据XS22080510001不存在（可能已被其他操作员删除），不能审核！");
    }
    // A header without lines.
    b.write({.kind = Kind::Receipt, .number = "CJ22080110001", .date = "2022-08-01", .lines = {}});
    // Refused too, and the next check shows the header still pending, so an approval mark set on
    // the way does not survive.
    EXPECT_THROW(b.approve(Kind::Receipt, QStringLiteral("CJ22080110001")), db::DbError);
    EXPECT_EQ(b.value(QStringLiteral("select j_status from jxc_jhd")), "0");

    for (const char* table : {"jxc_goodslist", "jxc_ysyfk", "jxc_log", "jxc_tkc"})
        EXPECT_EQ(count(b, table), "0") << table;
    EXPECT_EQ(b.value(QStringLiteral("select count(*) from jxc_xjyh where gl_djh<>''")), "0");
}

TEST(DocumentApproval, AnApprovedDocumentIsNotPostedAgain)
{
    Books b;
    ASSERT_TRUE(b.approve(kFirstReceipt));
    // Not an error: the second approval returns false, and ledger and stock keep the figures of
    // the first.
    EXPECT_FALSE(b.approve(Kind::Receipt, kFirstReceipt.number));
    EXPECT_EQ(b.ledger(kFirstReceipt.number).size(), 1);
    EXPECT_EQ(b.stock(kProductA), "10 10 0 5");
}

TEST(DocumentApproval, TwoOperatorsApprovingAtOncePostOnce)
{
    Books b;
    b.write(kFirstReceipt);
    // A second data module on the same database stands for the other operator, so the two
    // approvals do not share a connection.
    auto second = b.t.secondUser();
    // Each thread waits here until the other has arrived, which makes the two approvals overlap as
    // far as possible.
    std::latch start(2);
    // Atomic, because both threads may count at the same moment.
    std::atomic<int> posted = 0;
    std::atomic<int> failed = 0;
    const auto approveOn = [&](db::TF_DataModule* dm) {
        start.arrive_and_wait();
        // An exception leaving a thread's function would end the whole program, so it is counted
        // here and reported by the main thread.
        try {
            if (b.approve(Kind::Receipt, kFirstReceipt.number, dm))
                ++posted;
        } catch (const db::DbError&) {
            ++failed;
        }
    };
    std::thread first(approveOn, &b.dm());
    std::thread other(approveOn, second.get());
    // Both threads must have finished before the counters and ledgers are read, and before the
    // second connection goes away.
    first.join();
    other.join();

    // Exactly one approval posts. The other has to come back with false, not with a database error
    // such as a lock conflict, so the failure count stays 0.
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(failed, 0);
    // Posting twice would show up here as a second row, and below as 20 pieces in stock and batch.
    EXPECT_EQ(b.ledger(kFirstReceipt.number), QStringList{"cj 10 5 50 10 5 50"});
    EXPECT_EQ(b.stock(kProductA), "10 10 0 5");
    EXPECT_EQ(b.batches(kProductA), QStringList{"P1 10"});
    EXPECT_EQ(b.party(kSupplierKind).size(), 1);
    EXPECT_EQ(b.cash().size(), 1);
}

TEST(DocumentApproval, ShortBatchIsRefusedWhenNegativeStockIsNotAllowed)
{
    Books b;
    ASSERT_TRUE(b.approve(kFirstReceipt));
    // Set after the receipt, so it affects only the approval of the sale.
    b.state.allowNegativeStock = false;
    // Takes 12 from batch P1, which holds 10. Product, warehouse and expiry date match those of
    // the receipt, so the check finds that very batch.
    b.write({.kind = Kind::Sale, .number = "XS22080210001", .date = "2022-08-02",
             .lines = {{.qty = 12, .price = 9, .cost = 5}}, .paid = 0});
    try {
        b.approve(Kind::Sale, QStringLiteral("XS22080210001"));
        ADD_FAILURE() << "a short batch was sold";
    } catch (const db::DbError& e) {
        // The wording that refuses, not the one that asks whether to go on. The approval throws it
        // as an error, as there is no one to answer a question at this point.
        EXPECT_EQ(e.message(), "该单据对应的批号、有效期、生产日期中至少一种商品库存不足，\r\n\r\n“10000001”：不能销售！");
    }
    // The refused sale stays pending, and the stock is that of the receipt alone.
    EXPECT_EQ(b.value(QStringLiteral("select ls_status from jxc_lsxsd")), "0");
    EXPECT_EQ(b.stock(kProductA), "10 10 0 5");
}
