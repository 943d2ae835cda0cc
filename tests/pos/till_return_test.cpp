/*
 * Checks how a paid till sale is taken back, from the rounding of the refund to the booked
 * documents. A provisional return number is drawn first; loadSale then puts what is still
 * returnable into the working table jxc_xsthsp under that number, the lines may be cut down there,
 * and postTillReturn books what remains. The ReturnSource filled by loadSale brings the member
 * along to the posting. Posted returns count against later loads of the same sale, so the order of
 * these calls matters.
 */
#include "pos/open_sale.h"
#include "pos/sale_payment.h"
#include "pos/till_return.h"
#include "pos/texts.h"
#include "tests/pos/fixture.h"

#include <gtest/gtest.h>

using namespace pos;
using namespace pos_tests;

TEST(TillReturn, TheRefundIsRoundedUpToThePaymentDecimals)
{
    // A remainder goes up to the next payment step, so 12.341 becomes 12.35, 12.4 or 13 at two,
    // one or no decimals. 12.30 and 12.35 already lie on a step and must stay there despite their
    // inexact binary fractions.
    const struct {
        double total;
        int decimals;
        double refund;
    } cases[] = {{12.341, 2, 12.35}, {12.341, 1, 12.4}, {12.341, 0, 13}, {12.30, 2, 12.3}, {12, 0, 12}, {12.35, 2, 12.35}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(refundTotal(c.total, c.decimals), c.refund) << c.total << " " << c.decimals;
    // The first argument is the quantity wanted, the second what is left. Taking back all of it is
    // allowed and gives an empty text.
    EXPECT_EQ(quantityRefusal(0, 2), QString::fromUtf16(kReturnQuantityNotPositive));
    EXPECT_EQ(quantityRefusal(3, 2), QString::fromUtf16(kReturnQuantityTooHigh));
    EXPECT_EQ(quantityRefusal(2, 2), QString());
}

namespace {

// Starts a test from one paid sale, 12 + 12 + 110 = 134, to a member with 50 on the card. The
// sale's final number is kept in sale.
struct Returning : TillFixture {
    ScriptedPrompts prompts;
    QString sale;

    // A paid member sale of two syringes and a box.
    Returning()
    {
        dm.execSql(QStringLiteral("insert into jxc_hyxx (hy_sn,hy_bh,hy_name,hy_status,hl_sn,hh_sn,hy_zhje,hy_jf,hy_zjf,hy_zje,hy_cs) "
                                  "values ('000001','0001','张三',1,'100001','100001',50,0,0,0,0)"));
        session.member.cardNo = QStringLiteral("0001");
        // The 14 pieces come out of the earliest batch's 5, as the cashier may where negative
        // stock is allowed.
        state.allowNegativeStock = true;
        // Scanning the same barcode twice makes two lines of one piece, so the sale has three
        // lines.
        for (const QString& code : {kSyringeBarcode, kSyringeBarcode, kBoxBarcode}) {
            setFilterGoods(dm, state, code, kStore);
            selectGoods(dm, state, session, kStore, goodsRowAt(dm.query(u"Q_PosGoods")), prompts);
        }
        SalePayment p;
        p.saleNo = session.saleNo;
        p.store = kStore;
        p.staff = QStringLiteral("100001");
        p.due = 134;
        p.tenders[0] = 134;
        p.changeText = QStringLiteral("0.00");
        sale = paySale(dm, state, session, p);
    }
    Refund refund(double total, double cash, double stored = 0)
    {
        Refund r;
        r.total = total;
        r.tenders[0] = cash;
        r.tenders[1] = stored;
        // The change is derived from the total and the tenders, so it is filled in after them.
        r.changeText = QString::number(refundChange(r), 'f', 2);
        return r;
    }
};

}  // namespace

TEST(TillReturn, OnlySalesLoadAndLinesOfferWhatIsLeft)
{
    Returning s;
    QString no = provisionalReturnNo(s.dm, s.state.curOperatorName);
    EXPECT_EQ(no, QStringLiteral("XT22082810001"));
    EXPECT_EQ(loadSale(s.dm, s.state, no, QStringLiteral("XS22082899999"), nullptr), LoadResult::NotFound);
    // A sale put on hold carries the note gd; loadSale treats it like an unknown number.
    s.dm.execSql(QStringLiteral("insert into jxc_posxsd (gl_djh,pos_note,pos_xsrq) values ('XS22082810077','gd','2022-08-28')"));
    EXPECT_EQ(loadSale(s.dm, s.state, no, QStringLiteral("XS22082810077"), nullptr), LoadResult::NotFound);
    ReturnSource source;
    ASSERT_EQ(loadSale(s.dm, s.state, no, s.sale, &source), LoadResult::Loaded);
    EXPECT_EQ(source.cardNo, QStringLiteral("0001"));
    EXPECT_EQ(source.member, QStringLiteral("000001"));
    EXPECT_EQ(s.row(QStringLiteral("select count(*), sum(th_sl), sum(th_zje) from jxc_xsthsp where gl_djh=?"), {no}),
              QStringLiteral("3|3|134"));

    // Return one syringe; the next return of the same sale offers the rest only.
    const auto first = s.value(QStringLiteral("select min(id) from jxc_xsthsp where gl_djh=?"), {no}).toLongLong();
    // Leaves the first syringe, 12, as the one line to return.
    s.dm.execSql(QStringLiteral("delete from jxc_xsthsp where gl_djh=? and id<>?"), {no, qint64(first)});
    const QString done = postTillReturn(s.dm, s.state, no, source, s.refund(12, 12));
    EXPECT_EQ(done, QStringLiteral("XT22082810001"));
    QString again = provisionalReturnNo(s.dm, s.state.curOperatorName);
    EXPECT_EQ(again, QStringLiteral("XT22082810002"));
    ASSERT_EQ(loadSale(s.dm, s.state, again, s.sale, nullptr), LoadResult::Loaded);
    // 134 - 12 = 122: the second syringe and the box.
    EXPECT_EQ(s.row(QStringLiteral("select count(*), sum(th_sl), sum(th_zje) from jxc_xsthsp where gl_djh=?"), {again}),
              QStringLiteral("2|2|122"));
    postTillReturn(s.dm, s.state, again, source, s.refund(122, 122));
    QString third = provisionalReturnNo(s.dm, s.state.curOperatorName);
    EXPECT_EQ(loadSale(s.dm, s.state, third, s.sale, nullptr), LoadResult::NothingLeft);

    // A till sale that released a consumption gift cannot be returned.
    s.dm.execSql(QStringLiteral("update jxc_posxsd set pos_zftype='1' where gl_djh=?"), {s.sale});
    // Nothing is left to return either, yet the gift is what gets reported, so it takes precedence
    // over the missing lines.
    EXPECT_EQ(loadSale(s.dm, s.state, third, s.sale, nullptr), LoadResult::GiftReleased);
}

TEST(TillReturn, AReturnIsAnApprovedCustomerReturnWithItsNegativeTillMirror)
{
    Returning s;
    QString no = provisionalReturnNo(s.dm, s.state.curOperatorName);
    ReturnSource source;
    loadSale(s.dm, s.state, no, s.sale, &source);
    // The box was scanned last, so its line has the highest id.
    const auto box = s.value(QStringLiteral("select max(id) from jxc_xsthsp where gl_djh=?"), {no}).toLongLong();
    deleteReturnLine(s.dm, box);
    const auto first = s.value(QStringLiteral("select min(id) from jxc_xsthsp where gl_djh=?"), {no}).toLongLong();
    setReturnQuantity(s.dm, first, 1);
    EXPECT_DOUBLE_EQ(returnLinesTotal(s.dm, no, s.state.curOperatorName), 24);
    Refund r = s.refund(24, 4, 20);
    r.remark = QStringLiteral(" 质量问题 ");
    const QString number = postTillReturn(s.dm, s.state, no, source, r);
    EXPECT_EQ(s.row(QStringLiteral("select th_yfje,th_sfje,th_fpje,th_qk,th_kmmc,th_status,th_checker,hy_sn from jxc_xsthd "
                                   "where gl_djh=?"),
                    {number}),
              QStringLiteral("-24|-24|-24|True|现金|1|admin|000001"));
    // The cash and stored-value parts, 4 and 20, are mirrored with a minus, and the remark has
    // lost its outer blanks.
    EXPECT_EQ(s.row(QStringLiteral("select pos_yfje,pos_sfje,pos_zffs,pos_xj,pos_czk,pos_note,pos_yhzkje from jxc_posxsd "
                                   "where gl_djh=?"),
                    {number}),
              QStringLiteral("-24|-24|1|-4|-20|质量问题|0"));
    EXPECT_EQ(s.row(QStringLiteral("select count(*), sum(pos_sl), sum(pos_zje) from jxc_posxssp where gl_djh=?"), {number}),
              QStringLiteral("2|-2|-24"));
    EXPECT_EQ(s.value(QStringLiteral("select count(*) from jxc_goodslist where gl_djh=? and gl_flag='xt' and gl_fdmc='99'"),
                      {number}),
              QStringLiteral("2"));
    // The card gets the stored-value refund once; the spend of the sale is taken back.
    EXPECT_EQ(s.row(QStringLiteral("select hy_zhje,hy_zje,hy_cs from jxc_hyxx where hy_sn='000001'")), QStringLiteral("70|110|0"));
    // The sale took 14 pieces from 5, leaving -9; the two returned go back into the same batch and
    // make it -7.
    EXPECT_EQ(s.value(QStringLiteral("select t_sl from jxc_tkc where g_sn=? and t_ph='B0'"), {kSyringe}), QStringLiteral("-7"));
}
