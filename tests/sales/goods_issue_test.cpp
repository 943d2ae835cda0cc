// Goods issues against approved sales: the approval and its guard, the barcode and line rules,
// the whole sale, the cancellation of an issue and of a sale's unissued rest, and that the
// stock figures agree with the ledger afterwards.

#include "common/printing/document_print.h"
#include "posting/documents.h"
#include "report/engine/output.h"
#include "posting/uncheck.h"
#include "sales/goods_issue.h"
#include "sales/texts.h"
#include "stock/stock_repair.h"
#include "tests/report/pdf_text.h"
#include "tests/sales/fixture.h"
#include "tests/support/qt_printers.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace sales;
using namespace sales_tests;
using namespace common::documents;
using testing_support::TestDatabase;

namespace {

// Both numbers carry 220828, the day the tests see kToday stored as (2022-08-28). Returns made by
// the code under test are expected in the same shape, as in XT22082810001, so these literals and
// kToday have to change together.
constexpr char kSale[] = "XS22082810001";
constexpr char kIssue[] = "CK22082810001";

// Every value of every row in the system's text form, columns joined by "/" and rows by ",".
QString sql(db::TF_DataModule& dm, const QString& statement, const db::Params& params = {})
{
    // The dataset is fetched by name, and the print test opens a query under this same name. It is
    // closed again before the answer is built, so nothing stays open between two calls.
    db::Dataset& ds = dm.query(u"QuerySelect");
    dm.openQuery(ds, statement, params);
    QStringList rows;
    for (int r = 0; r < ds.recordCount(); ++r) {
        QStringList values;
        // Two rows of two columns come out as "4/0,0/0". A statement without rows and a single
        // empty value both give an empty string, so a test that must tell them apart selects
        // count(*) instead.
        for (int c = 0; c < ds.fieldCount(); ++c)
            values << ds.text(r, c);
        rows << values.join(u'/');
    }
    ds.close();
    return rows.join(u',');
}

// One line of a sale to be set up. The quantity and price are in the line's own unit, and factor
// is the number of pieces in that unit: qty 10 with factor 12 and price 110 is 120 pieces for
// 1100. The defaults describe a line of single syringes, so {kSyringe, 2} is enough for one.
struct SaleLineSpec {
    QString goods;
    double qty;
    double factor = 1;
    QString unit = QStringLiteral("支");
    QString barcode = kSyringeBarcode;
    double price = 10;
};

// A fresh database with 200 syringes in stock, and the steps that build sales and issues on it.
// Members are initialised in the order they are declared, so t must stay above dm, which refers
// into it. Stock is added for the syringe but not for the mask, which the barcode test relies on.
struct Fixture {
    TestDatabase t{TestDatabase::Tables::All};
    db::TF_DataModule& dm = t.dm();
    common::RunState s;
    Fixture()
    {
        addGoods(dm);
        addStock(dm, kSyringe, 200);
        // The ledger's opening row of that stock, so that the ledger and the book stock agree.
        dm.execSql(QStringLiteral("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,ck_sn,gl_sl,gl_dj,gl_je,gl_zje,"
                                  "gl_kc,gl_kczje,gl_pjjj,gl_sqsl,gl_sqje) values ('qc','QC1','2022-08-01',?,?,200,6,1200,"
                                  "1200,200,1200,6,0,0)"),
                   {kSyringe, kWarehouse});
        s = adminState(dm);
        // This has to follow the assignment above, which replaces the whole state and would
        // overwrite the switch.
        s.goodsIssueEnabled = true;
    }

    // An approved sale; answers the id2 of its lines in order.
    std::vector<qint64> sale(const QString& number, const std::vector<SaleLineSpec>& lines)
    {
        // The header goes in first with an amount due of 0. The real amount is filled in from the
        // lines further down, before the sale is approved.
        dm.execSql(QStringLiteral("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,u_sn,ls_xsrq,ls_yfje,ls_sfje,ls_status,ls_jsfs,"
                                  "ls_kmmc,a_name,ls_note,ls_crk) values (?,?,?,'100001',?,0,0,0,1,'现金','admin','note',0)"),
                   {number, kCustomer, kWarehouse, kToday});
        // ls_zsl holds the quantity in pieces, qty × factor, while the amounts are qty × price in
        // the line's unit. ls_cksl starts at 0 and ls_qxsl is left unset, which is why figures()
        // reads it through ifnull.
        for (const SaleLineSpec& l : lines)
            dm.execSql(QStringLiteral(
                           "insert into jxc_lsxssp (gl_djh,g_sn,a_name,ls_dj,ls_sl,ls_zsl,ls_je,ls_taxdj,ls_zje,ls_taxje,"
                           "ls_dzl,ls_tax,g_zhxs,ls_cbj,ls_zcb,ls_lsj,ls_cksl,t_ph,t_yxq,t_scrq,t_mjph,dw_name,g_sptm,t_zp,"
                           "g_tmbz) values (?,?,'admin',?,?,?,?,?,?,0,1,0,?,6,?,12,0,'B1','2024-05','2022-01-01','M1',?,?,'','')"),
                       {number, l.goods, l.price, l.qty, l.qty * l.factor, l.qty * l.price, l.price, l.qty * l.price, l.factor,
                        l.qty * 6, l.unit, l.barcode});
        // SQLite's total() gives 0 where sum() would give null, so a sale without lines still gets
        // a usable amount. Lines of 10 at 110 and 2 at 10 give 1120.
        const double due = sql(dm, QStringLiteral("select total(ls_zje) from jxc_lsxssp where gl_djh=?"), {number}).toDouble();
        dm.execSql(QStringLiteral("update jxc_lsxsd set ls_yfje=? where gl_djh=?"), {due, number});
        // Approval comes last because it works on the stored lines and amount. A failure is
        // recorded but does not stop the helper, so the ids are still returned.
        EXPECT_TRUE(posting::approveSale(dm, s, number));
        std::vector<qint64> links;
        // Ordering by id keeps the links in the order of the given specs, so links[0] belongs to
        // the first one. Tests pass these values on as the source rows of issue lines.
        db::Statement st(dm.ADOConn, QStringLiteral("select id2 from jxc_lsxssp where gl_djh=? order by id"));
        st.bind({number});
        while (st.step())
            links.push_back(st.value(0).toInteger());
        return links;
    }

    // A saved pending issue of the given quantities of sales lines.
    void pendingIssue(const QString& number, const std::vector<std::pair<qint64, double>>& lines,
                      db::TF_DataModule* on = nullptr)
    {
        // With a second data module the issue is written through that module's connection, as
        // another operator would do it. The run state s is shared by both.
        db::TF_DataModule& d = on ? *on : dm;
        for (const auto& [link, qty] : lines) {
            // The sales line must still be open. A failed ASSERT leaves this helper only, before
            // the header is written, and the calling test carries on; the helper returns void
            // because ASSERT needs that.
            ASSERT_TRUE(openSaleLine(d, kWarehouse, link));
            // The line as the line dialog writes it.
            common::documents::DocContext doc{&goodsIssueKind(), common::documents::DocTarget::Entry, number, kToday,
                                              kWarehouse, kCustomer, QStringLiteral("admin")};
            // The draft is opened from the sales line named by sourceRow and goes through the same
            // rules object that the scan test uses, so the stored row is not a hand-made copy of
            // its columns.
            common::documents::LineDraft line = common::documents::openDraft(
                d, s, goodsIssueRules(), doc, {.target = common::documents::LineTarget::EntryNew, .sourceRow = link});
            // Replaces whatever quantity the draft was opened with, so that a test can issue part
            // of a line, for example 4 of 10 boxes.
            line.form.qty = qty;
            // Stores the outbound check with today's date and the checker's name. The print test
            // later looks for this name and the check result on paper.
            common::documents::putLineCheck(line, common::documents::newLineCheck(kToday, QStringLiteral("张三")));
            common::documents::writeDraft(d, s, goodsIssueRules(), line);
        }
        // The header follows the lines and has status 0 and no approver. Until approval the issue
        // leaves the sales line open: two pending issues may together ask for more than was sold.
        d.execSql(QStringLiteral("insert into jxc_ckd (gl_djh,ck_rq,ck_sn,kh_sn,u_sn,a_name,ck_status,ck_checker,ck_chkrq) "
                                 "values (?,?,?,?,'100001','admin',0,'','')"),
                  {number, kToday, kWarehouse, kCustomer});
    }

    // Saves and approves in one step. An ASSERT that fails inside pendingIssue ends just that
    // call, so approval is still attempted and the failure may show up twice.
    void approvedIssue(const QString& number, const std::vector<std::pair<qint64, double>>& lines)
    {
        pendingIssue(number, lines);
        ASSERT_EQ(approveGoodsIssue(dm, s, number).result, ApprovalOutcome::Result::Approved);
    }

    // Puts the stock position in one string so that before and after can be compared in one go.
    // The parts, split by "|", are the warehouse row, the goods row, the batches, the issued and
    // cancelled quantities of the sales lines, and the sales with their ls_crk flag. The goods
    // argument narrows the first three parts; the last two cover every sale in the database.
    QString figures(const QString& goods = kSyringe)
    {
        return sql(dm, QStringLiteral("select kc_sl, kc_zsl, ifnull(kc_xssl,0) from jxc_kcsp where g_sn=? and ck_sn=?"),
                   {goods, kWarehouse})
               + u'|' + sql(dm, QStringLiteral("select g_kc from jxc_goods where g_sn=?"), {goods}) + u'|'
               + sql(dm, QStringLiteral("select t_ph, t_sl from jxc_tkc where g_sn=? order by id"),
                     {goods})
               + u'|'
               + sql(dm, QStringLiteral("select ls_cksl, ifnull(ls_qxsl,0) from jxc_lsxssp "
                                        "order by id"))
               + u'|' + sql(dm, QStringLiteral("select gl_djh, ls_crk from jxc_lsxsd order by id"));
    }

    // Reads the newest entry by id, so it must be called before another logged action takes its
    // place.
    QString lastLog() { return sql(dm, QStringLiteral("select log_note from jxc_log order by id desc limit 1")); }

    bool consistent()
    {
        // An empty list of differences proves something only if book stock is being compared in
        // this state, so that is checked first.
        EXPECT_TRUE(stock::comparesBookStock(s));
        return stock::reconciliationRows(dm, s, {}).empty();
    }
};

}  // namespace

// Covers a sale of 10 boxes of 12 plus 2 loose pieces, 122 pieces in all, issued in two steps: 4
// boxes by a line issue, then the remainder by the whole-sale issue.
TEST(GoodsIssue, WholeSaleIssueApprovesOnceAndClosesTheSale)
{
    Fixture f;
    const auto links = f.sale(QString::fromLatin1(kSale),
                              {{kSyringe, 10, 12, QStringLiteral("盒"), kBoxBarcode}, {kSyringe, 2}});
    f.approvedIssue(QStringLiteral("CK22082810009"), {{links[0], 4}});
    // Of 200 pieces, 4 × 12 = 48 have left, so the first figure and the batch are 152. The second
    // is already 200 − 122 = 78 and the third 122, because the sale's approval counted the full
    // quantity. The goods row shows −48 as the fixture gives it no opening figure.
    EXPECT_EQ(f.figures(), QStringLiteral("152/78/122|-48|B1/152|4/0,0/0|XS22082810001/False"));

    // The whole sale takes what is still open: 6 boxes and the 2 pieces.
    EXPECT_EQ(wholeIssueShortText(f.dm, f.s, QString::fromLatin1(kSale), kWarehouse), QString());
    // This writes the issue's lines but not its header, which the test adds below as the entry
    // screen would. The answer is the number the lines were stored under.
    const QString number = issueWholeSale(f.dm, QString::fromLatin1(kIssue), kToday, QStringLiteral("admin"),
                                          QString::fromLatin1(kSale), QStringLiteral("张三"), true);
    EXPECT_EQ(number, QString::fromLatin1(kIssue));
    // The open 10 − 4 = 6 boxes become 72 pieces and the untouched line gives 2/2, each with the
    // standard check texts and the handler's name.
    EXPECT_EQ(sql(f.dm, QStringLiteral("select ck_sl, ck_zsl, dw_name, t_zlzk, t_ccbg, "
                                       "t_ysjl, t_ysr, t_jhrq from jxc_cksp where gl_djh=? order by id"),
                  {number}),
              QStringLiteral("6/72/盒/良好/有出厂报告/验收合格/张三/2022-08-28,2/2/支/良好/有出厂报告/验收合格/张三/2022-08-28"));
    f.dm.execSql(QStringLiteral("insert into jxc_ckd (gl_djh,ck_rq,ck_sn,kh_sn,u_sn,a_name,ck_status) values (?,?,?,?,'100001','admin',0)"),
                 {number, kToday, kWarehouse, kCustomer});
    // Run once the header exists, because it writes the total into it. The total adds the
    // quantities in their own units, 6 + 2 = 8, not the 74 pieces.
    goodsIssueRules().afterHeader(f.dm, f.s, number, {});
    EXPECT_EQ(sql(f.dm, QStringLiteral("select ck_zsl from jxc_ckd where gl_djh=?"), {number}), QStringLiteral("8"));

    // Taken just before approval. The sale has already been booked in the ledger, so approving an
    // issue must add no row and change no total there.
    const QString ledger = sql(f.dm, QStringLiteral("select count(*), total(gl_sl) from jxc_goodslist"));
    EXPECT_EQ(approveGoodsIssue(f.dm, f.s, number).result, ApprovalOutcome::Result::Approved);
    // The first figure falls by 72 + 2 to 78 and now meets the second, which the issue leaves
    // alone. Both lines are fully issued, so the sale's flag turns True.
    EXPECT_EQ(f.figures(), QStringLiteral("78/78/122|-122|B1/78|10/0,2/0|XS22082810001/True"));
    // The number in the log counts lines, not distinct goods: both lines here are the same
    // syringe.
    EXPECT_EQ(f.lastLog(), QStringLiteral("审核出库单CK22082810001，共2种商品"));
    EXPECT_EQ(sql(f.dm, QStringLiteral("select count(*), total(gl_sl) from jxc_goodslist")), ledger);
    EXPECT_EQ(sql(f.dm, QStringLiteral("select ck_status, ck_checker, ck_chkrq from jxc_ckd where gl_djh=?"), {number}),
              QStringLiteral("1/admin/2022-08-28"));

    // A second approval changes nothing.
    const QString after = f.figures();
    EXPECT_EQ(approveGoodsIssue(f.dm, f.s, number).result, ApprovalOutcome::Result::Refused);
    EXPECT_EQ(f.figures(), after);
    EXPECT_TRUE(f.consistent());
}

// Two pending issues compete for one line of 5. Whichever is approved first takes its share, and
// the other is checked again at its own approval, not trusted from the time it was written.
TEST(GoodsIssue, TwoOperatorsCannotIssueOneOpenQuantityTwice)
{
    Fixture f;
    const auto links = f.sale(QString::fromLatin1(kSale), {{kSyringe, 5}});
    std::unique_ptr<db::TF_DataModule> other = f.t.secondUser();
    f.pendingIssue(QStringLiteral("CK22082810001"), {{links[0], 5}});
    // Written while the other issue already asks for all 5, which works because pending quantities
    // do not reduce what is open.
    f.pendingIssue(QStringLiteral("CK22082810002"), {{links[0], 3}}, other.get());
    EXPECT_EQ(approveGoodsIssue(*other, f.s, QStringLiteral("CK22082810002")).result, ApprovalOutcome::Result::Approved);
    const QString after = f.figures();
    // After the other operator's 3, only 2 of 5 are open, so an issue of 5 is refused outright. It
    // is not cut down to 2: the figures stay put and the document keeps status 0.
    const ApprovalOutcome second = approveGoodsIssue(f.dm, f.s, QStringLiteral("CK22082810001"));
    EXPECT_EQ(second.result, ApprovalOutcome::Result::Refused);
    EXPECT_EQ(second.refusal, QStringLiteral("商品销售单【XS22082810001】的商品【10000001】\r\n\r\n"
                                             "已经完成出库或出库数量大于销售数量或已经取消出库，\r\n\r\n不能重复出库，请检查！"));
    EXPECT_EQ(f.figures(), after);
    EXPECT_EQ(sql(f.dm, QStringLiteral("select ck_status from jxc_ckd where gl_djh='CK22082810001'")), QStringLiteral("0"));
}

// The scans run against one pending issue number and build on each other. Two sales lines share
// the syringe's barcode, which shows which of them a scan picks.
TEST(GoodsIssue, BarcodeFindsTheLowestOpenLineAndRefusesInTurn)
{
    Fixture f;
    const auto links = f.sale(QString::fromLatin1(kSale), {{kSyringe, 3}, {kSyringe, 2}, {kMask, 1, 1, QStringLiteral("只"), kMaskBarcode}});
    // No answers are scripted, so the cases below are expected to end in a line or a refusal
    // without needing a reply.
    ScriptedQuestions ask;
    const auto scan = [&](const QString& code) {
        ScanRequest r;
        r.number = QString::fromLatin1(kIssue);
        r.date = kToday;
        r.barcode = code;
        r.operatorName = QStringLiteral("admin");
        r.warehouse = kWarehouse;
        r.handlerName = QStringLiteral("张三");
        return goodsIssueRules().scan(f.dm, f.s, r, ask);
    };
    // The order of the cases matters: the second is refused because the first has added the line.
    // It does not move on to the other open syringe line. The mask has an open sales line but no
    // stock, so even one unit is too many.
    struct Case {
        const char* name;
        QString code;
        QString refusal;
    } const cases[] = {
        {"the text before a full-width comma is looked up", kSyringeBarcode + QStringLiteral("，注射器"), {}},
        {"a second scan of it is refused", kSyringeBarcode, QString::fromUtf16(kAlreadyAdded)},
        {"an unknown barcode", QStringLiteral("123"), QString::fromUtf16(kIssueBarcodeNotFound)},
        {"one unit above the stock", kMaskBarcode, QString::fromUtf16(kIssueScanAboveStock)},
    };
    for (const Case& c : cases) {
        const ScanOutcome out = scan(c.code);
        EXPECT_EQ(out.refusal, c.refusal) << c.name;
        // A line id is given exactly when there is no refusal text, so callers can test either
        // one.
        EXPECT_EQ(out.lineId != 0, c.refusal.isEmpty()) << c.name;
    }
    // One row remains from four scans: the first sales line with quantity 1. The barcode is stored
    // without the comma and the text after it.
    EXPECT_EQ(sql(f.dm, QStringLiteral("select id2, ck_sl, g_sptm, t_ysr from jxc_cksp order by id")),
              QString::number(links[0]) + QStringLiteral("/1/") + kSyringeBarcode + QStringLiteral("/张三"));
}

// Checks the verdict on a typed quantity when 10 are sold and 4 issued, which leaves 6 open.
TEST(GoodsIssue, LineQuantityChecks)
{
    Fixture f;
    const auto links = f.sale(QString::fromLatin1(kSale), {{kSyringe, 10}});
    f.approvedIssue(QStringLiteral("CK22082810009"), {{links[0], 4}});
    std::optional<OpenSaleLine> line = openSaleLine(f.dm, kWarehouse, links[0]);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->sold - line->issued, 6);   // what the dialog proposes
    // Lowers the stock in this copy only, not in the database. With 5 in stock and 6 open, a
    // quantity of 6 passes the sold limit and fails on stock alone.
    line->stock = 5;
    using Kind = IssueQtyVerdict::Kind;
    // A quantity of 7 breaks both limits and gets the sold text, so that limit is tested first.
    // Permission for negative stock turns the refusal of 6 into a question, not into a plain Ok.
    struct Case {
        double qty;
        bool negativeAllowed;
        Kind kind;
        const char16_t* text;
    } const cases[] = {
        {5, false, Kind::Ok, u""},
        {7, false, Kind::Refused, kIssueAboveSold},
        {0, false, Kind::Refused, kIssueQtyNotPositive},
        {6, false, Kind::Refused, kIssueAboveStock},
        {6, true, Kind::Ask, kIssueAboveStockQuestion},
    };
    for (const Case& c : cases) {
        f.s.allowNegativeStock = c.negativeAllowed;
        const IssueQtyVerdict v = checkIssueQuantity(f.s, *line, c.qty, line->issued);
        EXPECT_EQ(v.kind, c.kind) << c.qty;
        EXPECT_EQ(v.text, QString::fromUtf16(c.text)) << c.qty;
    }
}

// The sale needs 3 + 20 × 12 = 243 pieces against 200. The text names the goods either way, and
// the setting decides whether it ends as a question or as a refusal.
TEST(GoodsIssue, WholeSaleRefusedOrAskedWhenStockIsShort)
{
    Fixture f;
    // Set before the sale is made, since its approval has to go through with more than the stock
    // holds. The loop then tries both settings on the same sale.
    f.s.allowNegativeStock = true;
    f.sale(QString::fromLatin1(kSale), {{kSyringe, 3}, {kSyringe, 20, 12, QStringLiteral("盒"), kBoxBarcode}});
    for (const bool negative : {false, true}) {
        f.s.allowNegativeStock = negative;
        EXPECT_EQ(wholeIssueShortText(f.dm, f.s, QString::fromLatin1(kSale), kWarehouse),
                  QStringLiteral("至少有一种商品库存小于出库数量，\r\n\r\n如：‘10000001")
                      + (negative ? QStringLiteral("’继续出库吗？") : QStringLiteral("’不能整单出库！")));
    }
}

// An issue approved by someone else may not be cancelled by an ordinary operator, while role
// 100001 may do it, and the cancellation must bring back the figures from before the issue.
TEST(GoodsIssue, CancellingAnIssueRestoresEveryFigureAndChecksItsApprover)
{
    Fixture f;
    const auto links = f.sale(QString::fromLatin1(kSale), {{kSyringe, 10}});
    const QString before = f.figures();
    f.approvedIssue(QString::fromLatin1(kIssue), {{links[0], 10}});
    // Makes sure the issue did change something; otherwise the later comparison with before would
    // pass without proving anything.
    EXPECT_NE(f.figures(), before);

    f.dm.execSql(QStringLiteral(R"(
        insert into jxc_role (r_sn, r_name, cggl, xsgl, kcgl, wlzk, tjgl, rcgl, whgl, qtcz) values
            ('100002', '仓管', '0', '1111111111111', '0', '0', '0', '0', '0', '0'),
            ('100003', '复核', '0', '1111111111011', '0', '0', '0', '0', '0', '0'))"));
    f.dm.execSql(QStringLiteral("insert into jxc_admin (a_sn, a_name, r_sn) values ('100002', 'keeper', '100002'), "
                                "('100003', 'checker', '100003')"));
    // Puts another user's name on the approved issue, so that the operator set next is not its
    // approver.
    f.dm.execSql(QStringLiteral("update jxc_ckd set ck_checker='checker'"));
    f.s.curOperatorName = QStringLiteral("keeper");
    f.s.curRoleCode = QStringLiteral("100002");
    const QString refusal = QStringLiteral("单据：CK22082810001，的审核人：checker\r\n\r\n不允许其他人取消审核！");
    EXPECT_EQ(unCheckGoodsIssue(f.dm, f.s, QString::fromLatin1(kIssue)), refusal);
    // The list version counts the refused document as listed but not as cancelled, and gives no
    // refusal text here.
    const CancelAllOutcome none = unCheckGoodsIssues(f.dm, f.s, {QString::fromLatin1(kIssue)});
    EXPECT_EQ(std::pair(none.listed, none.cancelled), std::pair(1, 0));

    // Only the role changes. The operator is still keeper and the approver still checker, so it is
    // the role that lets the cancellation through.
    f.s.curRoleCode = QStringLiteral("100001");
    const CancelAllOutcome all = unCheckGoodsIssues(f.dm, f.s, {QString::fromLatin1(kIssue)});
    EXPECT_EQ(std::pair(all.listed, all.cancelled), std::pair(1, 1));
    EXPECT_EQ(f.figures(), before);
    EXPECT_EQ(f.lastLog(), QStringLiteral("取消审核商品出库单：CK22082810001"));
    // Besides the status, the approver's name is cleared, so the issue is pending again and can be
    // approved anew.
    EXPECT_EQ(sql(f.dm, QStringLiteral("select ck_status, ifnull(ck_checker,'') from jxc_ckd")), QStringLiteral("0/"));
    // Cancelled already: nothing more happens.
    EXPECT_EQ(unCheckGoodsIssue(f.dm, f.s, QString::fromLatin1(kIssue)), QString());
    EXPECT_EQ(f.figures(), before);
    EXPECT_TRUE(f.consistent());
}

// Of 10 boxes 4 are issued, and the 2 loose pieces completely. Cancelling the rest must write an
// approved return for 6 boxes, and undoing that return must lead back to the figures saved here.
TEST(GoodsIssue, CancellingTheRestWritesAnApprovedReturnThatCancelsBack)
{
    Fixture f;
    f.s.invoiceEnabled = false;
    const auto links = f.sale(QString::fromLatin1(kSale), {{kSyringe, 10, 12, QStringLiteral("盒"), kBoxBarcode, 110}, {kSyringe, 2}});
    f.approvedIssue(QString::fromLatin1(kIssue), {{links[0], 4}, {links[1], 2}});
    // These three snapshots are taken after the issue and before the cancellation, the state that
    // undoing the return has to restore.
    const QString issued = f.figures();
    const QString party = sql(f.dm, QStringLiteral("select kh_lwje from jxc_khxx where kh_sn=?"), {kCustomer});
    const QString counters = sql(f.dm, QStringLiteral("select g_xspl from jxc_goods where g_sn=?"), {kSyringe});

    const RestCancelOutcome out = cancelUnissuedRest(f.dm, f.s, QString::fromLatin1(kSale));
    ASSERT_EQ(out.refusal, QString());
    const QString n = out.returnNumber;
    EXPECT_EQ(n, QStringLiteral("XT22082810001"));
    // The rest of 6 boxes is cancelled; the fully issued line gets no return line.
    EXPECT_EQ(f.figures(), QStringLiteral("150/150/50|-50|B1/150|4/6,2/0|XS22082810001/True"));
    // 6 boxes are 72 pieces, and 6 × 110 = 660. The return line keeps the id2 of its sales line,
    // which ties the cancelled quantity to that line.
    EXPECT_EQ(sql(f.dm, QStringLiteral("select th_sl, th_zsl, th_zje, th_je, th_cbj, id2 "
                                       "from jxc_xsthsp where gl_djh=? order by id"),
                  {n}),
              QStringLiteral("6/72/660/660/6/") + QString::number(links[0]));
    EXPECT_EQ(sql(f.dm, QStringLiteral("select th_status, th_yfje, th_sfje, th_note, th_jsfs from jxc_xsthd")),
              QStringLiteral("1/-660/0/单据XS22082810001取消出库/1"));
    // The ledger takes the 72 pieces back as a negative quantity. Together with the opening 200
    // and the sale's 122 this leaves 150, the stock that consistent() compares.
    EXPECT_EQ(sql(f.dm, QStringLiteral("select gl_flag, gl_sl, id2 from jxc_goodslist where gl_djh=? order by id"), {n}),
              QStringLiteral("xt/-72/") + QString::number(links[0]));
    EXPECT_EQ(sql(f.dm, QStringLiteral("select xj_je, xj_dlx, xj_note from jxc_xjyh where gl_djh=?"), {n}),
              QStringLiteral("0/顾客退货/单据XS22082810001取消出库"));
    EXPECT_EQ(sql(f.dm, QStringLiteral("select k_djlx, k_djtxt, k_yfje, k_sfje, k_note from jxc_ysyfk "
                                       "where gl_djh=?"),
                  {n}),
              QStringLiteral("XS/顾客退货/-660/0/单据XS22082810001取消出库"));
    // Invoicing is switched off in this test, so the return leaves no invoice row; the next test
    // switches it on and expects one.
    EXPECT_EQ(sql(f.dm, QStringLiteral("select count(*) from jxc_fpdjb where gl_djh=?"), {n}), QStringLiteral("0"));
    EXPECT_EQ(f.lastLog(), QStringLiteral("销售单XS22082810001通过审核，共1种商品"));
    EXPECT_TRUE(f.consistent());

    // The issue of a cancelled line cannot be cancelled while the return stands.
    EXPECT_EQ(unCheckGoodsIssue(f.dm, f.s, QString::fromLatin1(kIssue)),
              QStringLiteral("出库单：CK22082810001，至少有一种商品做了取消出库，\r\n\r\n请先取消审核顾客退货单：XT22082810001，"
                             "\r\n\r\n然后才能取消审核该出库单！"));

    // Cancelling the return gives the quantities back, figure by figure.
    struct Yes : posting::OperatorPrompts {
        // Stands in for the operator: notices are dropped and questions answered with yes, so the
        // cancellation runs through without a dialog.
        void notice(const QString&) override {}
        bool confirm(const QString&) override { return true; }
    } yes;
    EXPECT_EQ(posting::unCheckCustomerReturn(f.dm, f.s, yes, n), posting::UnpostResult::Ok);
    // The comparison includes the sale's lines and flag, so the cancelled 6 must go back to 0 and
    // the line must count as open again.
    EXPECT_EQ(f.figures(), issued);
    EXPECT_EQ(sql(f.dm, QStringLiteral("select kh_lwje from jxc_khxx where kh_sn=?"), {kCustomer}), party);
    EXPECT_EQ(sql(f.dm, QStringLiteral("select g_xspl from jxc_goods where g_sn=?"), {kSyringe}), counters);
    EXPECT_TRUE(f.consistent());
}

// A sale's rest can be cancelled more than once. Each return may hold only what is open at that
// moment, sold less issued less already cancelled.
TEST(GoodsIssue, ASecondCancellationReturnsOnlyTheNewRest)
{
    Fixture f;
    f.s.invoiceEnabled = true;
    f.s.roundTotals = true;
    f.s.totalDecimals = 2;
    const auto links = f.sale(QString::fromLatin1(kSale), {{kSyringe, 10, 1, QStringLiteral("支"), kSyringeBarcode, 1.115},
                                                          {kSyringe, 5}});
    // Leaves 10 − 7 = 3 open on the first line and nothing on the second, which goes out on its
    // own issue so that it can be cancelled separately.
    f.approvedIssue(QString::fromLatin1(kIssue), {{links[0], 7}});
    f.approvedIssue(QStringLiteral("CK22082810002"), {{links[1], 5}});
    const QString first = cancelUnissuedRest(f.dm, f.s, QString::fromLatin1(kSale)).returnNumber;
    // 3 × 1.115 = 3.345, stored as 3.35.
    EXPECT_EQ(sql(f.dm, QStringLiteral("select th_sl, th_zje from jxc_xsthsp where gl_djh=?"), {first}), QStringLiteral("3/3.35"));
    EXPECT_EQ(sql(f.dm, QStringLiteral("select fp_djlx, fp_djtxt, fp_yfje from jxc_fpdjb where gl_djh=?"), {first}),
              QStringLiteral("XS/顾客退货/-3.35"));

    // The second line's issue is cancelled, then the sale's rest once more.
    EXPECT_EQ(unCheckGoodsIssue(f.dm, f.s, QStringLiteral("CK22082810002")), QString());
    // The second line is open again with 5 − 0 − 0 = 5, while the first has 10 − 7 − 3 = 0 left.
    // The new return therefore holds the second line alone.
    const QString second = cancelUnissuedRest(f.dm, f.s, QString::fromLatin1(kSale)).returnNumber;
    EXPECT_NE(second, first);
    EXPECT_EQ(sql(f.dm, QStringLiteral("select th_sl, id2 from jxc_xsthsp where gl_djh=? order by id"), {second}),
              QStringLiteral("5/") + QString::number(links[1]));
    EXPECT_EQ(sql(f.dm, QStringLiteral("select ls_cksl, ls_qxsl from jxc_lsxssp order by id")),
              QStringLiteral("7/3,0/5"));
    EXPECT_TRUE(f.consistent());
}

// Checks that a sale leaves the list of open sales once it is fully issued, and that the issue
// then turns up in the three query views.
TEST(GoodsIssue, OpenSalesAndQueriesFollowTheIssues)
{
    Fixture f;
    const auto links = f.sale(QString::fromLatin1(kSale), {{kSyringe, 10}});
    // Wraps a built query as a subquery and counts its rows, passing its bound values along
    // unchanged.
    const auto count = [&f](const Query& q) {
        return sql(f.dm, QStringLiteral("select count(*) from (") + q.first + QStringLiteral(") q"), q.second);
    };
    const OpenSalesSearch open{QStringLiteral("2022-08-01"), kToday, QStringLiteral("XS2208")};
    EXPECT_EQ(count(openSalesQuery(f.s, open)), QStringLiteral("1"));
    f.approvedIssue(QString::fromLatin1(kIssue), {{links[0], 10}});
    EXPECT_EQ(count(openSalesQuery(f.s, open)), QStringLiteral("0"));

    IssueSearch search{IssueView::Documents, QStringLiteral("2022-08-01"), kToday, QStringLiteral("-1"), QStringLiteral("CK"), {}};
    struct Case {
        IssueView view;
        QString goodsKey;
        const char* rows;
    } const cases[] = {
        {IssueView::Documents, {}, "1"},
        {IssueView::Summary, {}, "1"},
        {IssueView::Summary, QStringLiteral("口罩"), "0"},
        {IssueView::Details, QStringLiteral("ZSQ"), "1"},
    };
    // The search object is reused, so both the view and the goods key are set for each case. The
    // mask was not sold here and finds nothing, while the letters ZSQ find the syringe.
    for (const Case& c : cases) {
        search.view = c.view;
        search.goodsKey = c.goodsKey;
        EXPECT_EQ(count(issueQuery(f.s, search)), QString::fromLatin1(c.rows)) << int(c.view);
    }
    search.view = IssueView::Summary;
    // The last case left ZSQ in the key; clearing it gives a summary without a goods filter.
    search.goodsKey.clear();
    const Query summary = issueQuery(f.s, search);
    EXPECT_EQ(sql(f.dm, QStringLiteral("select cksl, lssl from (") + summary.first + QStringLiteral(") q"), summary.second),
              QStringLiteral("10/10"));
}

// Prints to PDF and reads the text back, which checks both the templates and the data that reaches
// them.
TEST(GoodsIssue, PrintsTheIssueAndItsOutboundCheckRecord)
{
    Fixture f;
    const auto links = f.sale(QString::fromLatin1(kSale), {{kSyringe, 10}});
    f.approvedIssue(QString::fromLatin1(kIssue), {{links[0], 10}});
    const QString to = f.t.folder() + QStringLiteral("report/");
    // The templates go into a report folder below the test's own. QFile::copy needs that folder to
    // exist and fails rather than overwrite a file.
    QDir().mkpath(to);
    for (const char* name : {"spck.fr3", "spckysjl.fr3"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(CORVANE_TEMPLATE_DIR "/") + QLatin1String(name), to + QLatin1String(name)));

    const QString issuePdf = f.t.folder() + QStringLiteral("issue.pdf");
    report::PdfOutput issue(issuePdf);
    const common::PrintResult printed = common::printDocument(f.dm, f.s, QString::fromLatin1(kIssue), QStringLiteral("spck"), issue);
    ASSERT_TRUE(printed.ok()) << printed.message.toStdString();
    const QString issueText = testing_support::pdfPages(issuePdf).join(u'\n');
    for (const char* expected : {"商品出库复核单", "CK22082810001", "XS22082810001", "注射器", "验收合格", "张三", "审核人：admin"})
        EXPECT_TRUE(issueText.contains(QString::fromUtf8(expected))) << expected << "\n" << issueText.toStdString();

    db::Dataset& details = f.dm.query(u"QuerySelect");
    const Query q = issueQuery(f.s, {IssueView::Details, QStringLiteral("2022-08-01"), kToday, {}, {}, {}});
    // Stays open because the template print below reads its rows from it. Calling sql() in between
    // would use the same query name, so no such check belongs here.
    f.dm.openQuery(details, q.first, q.second);
    const QString recordPdf = f.t.folder() + QStringLiteral("record.pdf");
    report::PdfOutput record(recordPdf);
    // The two dates are handed over as report variables and appear in the expected text as one
    // period, 2022-08-01至2022-08-28. They repeat the dates of the search and have to match them.
    const common::PrintResult recorded = common::printTemplateFile(
        f.dm, QStringLiteral("spckysjl.fr3"), QStringLiteral("spckysjl"), details,
        {{QStringLiteral("date1"), QStringLiteral("2022-08-01")}, {QStringLiteral("date2"), kToday}}, record);
    ASSERT_TRUE(recorded.ok()) << recorded.message.toStdString();
    const QString recordText = testing_support::pdfPages(recordPdf).join(u'\n');
    for (const char* expected : {"出库复核记录", "2022-08-01至2022-08-28", "注射器", "康华", "良好", "验收合格"})
        EXPECT_TRUE(recordText.contains(QString::fromUtf8(expected))) << expected << "\n" << recordText.toStdString();
}
