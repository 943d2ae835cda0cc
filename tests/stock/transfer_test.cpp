// Transfers between warehouses: the barcode box by price mode and unit, the save's refusals,
// the approval's ledger rows and stock, the round trip through the cancellation, the line
// dialog's checks and the workbook rows' verdicts.

#include "common/documents/date_change.h"
#include "common/documents/save_pipeline.h"
#include "posting/uncheck.h"
#include "stock/opening_stock.h"
#include "stock/transfer.h"
#include "tests/posting/ledger_fixture.h"
#include "tests/stock/fixture.h"
#include "tests/stock/stock_oracle.h"
#include "tests/support/sheet_cells.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace stock;
using common::documents::DocHeader;
using common::documents::ScanRequest;
using stock_tests::kBranch;
using stock_tests::kMain;

namespace {

// The digits 240315 match the 2024-03-15 date that scanOf and header use. The date-change test
// moves the same document to DB24031610001 for the next day. The helpers default to this number,
// so lines, header and save meet in one document unless a test passes another.
const QString kNumber = QStringLiteral("DB24031510001");

// Stands in for the user. Questions and notices go into the same list, so a test can check both
// the texts and how many were shown.
struct Script : common::documents::Questions {
    QList<bool> answers;
    QStringList shown;
    // Answers are used up from the front. Once they run out, or if none were set, the answer is
    // yes, so a test that wants a refusal must script it before the call.
    bool confirm(const QString& text) override
    {
        shown << text;
        return answers.isEmpty() ? true : answers.takeFirst();
    }
    void notice(const QString& text) override { shown << text; }
};

// Each test, and each case in most of the loops, builds its own fixture, so lines, stock and
// settings left by one cannot influence the next. Tests change state fields after construction to
// pick a price mode or to allow negative stock.
struct TransferFixture : stock_tests::Fixture {
    TransferFixture()
    {
        // G1: batch A (expires 2026-05) 30 at 2.50 and batch B (2025-01) 6; a box of 12 with its own barcode.
        for (const auto& [goods, qty, price, batch, expiry] :
             {std::tuple{"G1", 30.0, 2.5, "A", "2026-05"}, std::tuple{"G1", 6.0, 2.5, "B", "2025-01"},
              std::tuple{"G2", 4.0, 0.5, "C", "2026-01"}}) {
            OpeningBatch e;
            e.product = QString::fromUtf8(goods);
            e.warehouse = kMain;
            e.quantity = qty;
            e.price = price;
            e.batch = QString::fromUtf8(batch);
            e.expiry = QString::fromUtf8(expiry);
            EXPECT_EQ(addOpeningBatch(dm, state, e), QString());
        }
        // Gives every product a barcode such as G1-TM, a sale price of 4 and a purchase price of
        // 2. The box below has its own 40 and 20 rather than 12 times those (48 and 24), so an
        // expected price shows whether the unit's own price was used.
        dm.execSql(QStringLiteral("update jxc_goods set g_sptm=g_sn||'-TM', g_sj=4, g_jj=2"));
        dm.execSql(QStringLiteral("insert into jxc_goodsdw (g_sn, dw_name, g_sptm, g_zhxs, g_jj, g_sj) values "
                                  "('G1', '盒', 'G1-BOX', 12, 20, 40)"));
        state.multiUnitEnabled = true;
        state.allowNegativeStock = false;
    }
    // The request a plain scan would send. Tests that need another number or the no-repeat switch
    // change the returned copy before passing it on.
    ScanRequest scanOf(const char* barcode)
    {
        ScanRequest r;
        r.number = kNumber;
        r.date = QStringLiteral("2024-03-15");
        r.barcode = QString::fromUtf8(barcode);
        r.operatorName = state.curOperatorName;
        r.warehouse = kMain;
        return r;
    }
    // The script has no answers, so a question about negative stock is accepted here. Tests that
    // want to decline, or to read the texts, call the rules with their own Script.
    common::documents::ScanOutcome scan(const char* barcode)
    {
        Script ask;
        return transferRules().scan(dm, state, scanOf(barcode), ask);
    }
    // Inserts the line directly, without the scan's stock checks, so a test can ask for more than
    // the stock holds. qty and price are in the line's unit and base is the quantity in base
    // units: 2, 24 and 60 mean two boxes of 12 at 60 each, amount 120. The unit name stays '支'
    // even then.
    std::int64_t line(const char* goods, double qty, double base, double price, const char* batch = "A",
                      const char* expiry = "2026-05", const QString& number = kNumber)
    {
        dm.execSql(QStringLiteral("insert into jxc_dbsp (gl_djh, g_sn, db_sl, db_zsl, db_dj, db_zje, db_sj, a_name, "
                                  "t_ph, t_yxq, dw_name) values (?, ?, ?, ?, ?, ?, 0, ?, ?, ?, '支')"),
                   {number, QString::fromUtf8(goods), qty, base, price, qty * price, state.curOperatorName,
                    QString::fromUtf8(batch), QString::fromUtf8(expiry)});
        // Read straight after the insert, because a further insert on this connection would
        // replace the value.
        return dm.ADOConn.lastInsertId();
    }
    DocHeader header(const QString& number = kNumber)
    {
        DocHeader h;
        h.number = number;
        h.date = QStringLiteral("2024-03-15");
        h.warehouse = kMain;
        h.inWarehouse = kBranch;
        h.operatorName = state.curOperatorName;
        h.trade.handler = QStringLiteral("100001");
        // Counted from the table at the time of the call, so a test has to add its lines before it
        // asks for the header or saves.
        h.lineCount = value("select count(*) from jxc_dbsp where gl_djh=?", {number}).toInt();
        return h;
    }
    // Goes straight to saving. The refusal and confirmation rules are called separately by the
    // tests, and no Questions object is passed in, so nothing can be asked here. Returns the
    // number the document was saved under.
    QString save(const QString& number = kNumber)
    {
        return common::documents::saveDocument(dm, state, transferKind(), transferRules(), header(number)).number;
    }
    // Flattens a result into one string, fields joined by '|' and rows by ';', so one comparison
    // covers values, row count and order. No rows gives an empty string. Queries that can return
    // several rows need an "order by" to be comparable.
    QString row(const char* sql, const db::Params& params = {})
    {
        QStringList out;
        db::Statement st(dm.ADOConn, QString::fromUtf8(sql));
        st.bind(params);
        while (st.step()) {
            QStringList fields;
            for (int i = 0; i < st.columnCount(); ++i)
                fields << st.value(i).toText();
            out << fields.join(u'|');
        }
        return out.join(u';');
    }
};

}  // namespace

TEST(Transfers, BarcodeByPriceModeAndUnit)
{
    struct Case {
        int mode;
        const char* barcode;
        const char* expected;   // db_sl|db_zsl|db_dj|db_zje|db_sj|dw_name|t_ph
    };
    // For the box, mode 0 takes the batch price times the factor, 2.5 * 12 = 30, mode 1 the unit's
    // sale price 40 and mode 2 its purchase price 20. Batch B is picked because it expires first,
    // even for a box of 12 when B holds only 6. Text after the full-width comma in the barcode box
    // is ignored.
    const Case cases[] = {
        {0, "G1-TM", "1|1|2.5|2.5|4|支|B"},
        {0, "G1-BOX，多余的文字", "1|12|30|30|40|盒|B"},
        {1, "G1-BOX", "1|12|30|40|40|盒|B"},
        {2, "G1-BOX", "1|12|20|20|40|盒|B"},
        {2, "G1-TM", "1|1|2|2|4|支|B"},
    };
    for (const Case& c : cases) {
        TransferFixture f;
        f.state.transferPriceMode = c.mode;
        const common::documents::ScanOutcome out = f.scan(c.barcode);
        // Stops here when no line was added, since the query below looks the line up by this id.
        ASSERT_GT(out.lineId, 0) << c.barcode;
        EXPECT_EQ(f.row("select db_sl, db_zsl, db_dj, db_zje, db_sj, dw_name, t_ph from jxc_dbsp where id=?",
                        {qint64(out.lineId)}),
                  QString::fromUtf8(c.expected))
            << "mode " << c.mode << " " << c.barcode;
    }

    // Merged: the second scan of the box adds to its line.
    TransferFixture f;
    // With merging on, the same line id comes back and the quantities add up: 2 boxes, 24 base
    // units, 2 * 30 = 60. The 36 in stock cover both scans.
    f.state.mergeSameBarcode = true;
    const std::int64_t id = f.scan("G1-BOX").lineId;
    EXPECT_EQ(f.scan("G1-BOX").lineId, id);
    EXPECT_EQ(f.row("select db_sl, db_zsl, db_zje from jxc_dbsp where id=?", {qint64(id)}), QStringLiteral("2|24|60"));
}

TEST(Transfers, BarcodeRefusals)
{
    TransferFixture f;
    // G3 has no stock row in the main warehouse; an unknown code finds nothing.
    for (const char* code : {"G3-TM", "NONE"})
        EXPECT_EQ(f.scan(code).refusal, QStringLiteral("当前仓库中没有找到与该条码匹配的商品，请检查！")) << code;
    // G2 holds 4: a box of G1 is fine, but with G1 at 6 a box of 12 is short.
    f.dm.execSql(QStringLiteral("update jxc_kcsp set kc_sl=6 where g_sn='G1'"));
    // One box needs 12 base units against the 6 now in kc_sl. The batch rows still add up to 36,
    // so this also shows that the scan compares with the warehouse total and not with the batches.
    EXPECT_EQ(f.scan("G1-BOX").refusal, QStringLiteral("库存数量小于出库数量，不能出库！"));
    // Allowing negative stock turns the refusal into a question. Answering no leaves line id 0,
    // meaning nothing was added, and comparing the whole list shows that it was asked exactly
    // once.
    f.state.allowNegativeStock = true;
    Script no;
    no.answers = {false};
    const common::documents::ScanOutcome declined = transferRules().scan(f.dm, f.state, f.scanOf("G1-BOX"), no);
    EXPECT_EQ(declined.lineId, 0);
    EXPECT_EQ(no.shown, QStringList{QStringLiteral("库存数量小于出库数量，调拨后将产生负库存，继续调拨??")});
    // Accepted through the default yes. The G1 line it leaves behind is what the no-repeat scan
    // below runs into.
    EXPECT_GT(f.scan("G1-BOX").lineId, 0);

    // The existing line came from the box barcode and this scan uses the single unit's, yet it is
    // refused: the no-repeat check goes by product, not by barcode or unit.
    ScanRequest again = f.scanOf("G1-TM");
    again.noRepeat = true;
    Script ask;
    const common::documents::ScanOutcome repeated = transferRules().scan(f.dm, f.state, again, ask);
    EXPECT_EQ(repeated.refusal, QStringLiteral("该商品已添加，不能重复添加，\r\n\r\n可以修改已添加商品的数量！"));
    EXPECT_TRUE(repeated.clearBox);

    // Another operator's line under the number moves this operator on to a number of his own.
    f.line("G2", 1, 1, 0.5, "C", "2026-01", QStringLiteral("DB24031510009"));
    f.dm.execSql(QStringLiteral("update jxc_dbsp set a_name='other' where gl_djh='DB24031510009'"));
    ScanRequest taken = f.scanOf("G2-TM");
    taken.number = QStringLiteral("DB24031510009");
    const common::documents::ScanOutcome moved = transferRules().scan(f.dm, f.state, taken, ask);
    // The caller has to continue with the number in the outcome, not the one it sent, because the
    // new line is stored under the returned number.
    EXPECT_NE(moved.number, taken.number);
    EXPECT_EQ(f.value("select gl_djh from jxc_dbsp where id=?", {qint64(moved.lineId)}), moved.number);
}

TEST(Transfers, SaveRefusals)
{
    // Each change receives the header and the checks separately, because they feed two stages of
    // refusal. The changes are plain function pointers, so their lambdas cannot capture the
    // fixture.
    struct Case {
        const char* what;
        void (*change)(DocHeader&, common::documents::SaveChecks&);
        const char* refusal;
    };
    const Case cases[] = {
        {"no lines", [](DocHeader&, common::documents::SaveChecks& c) { c.lineCount = 0; }, "没有调拨商品，不能保存！"},
        {"no out warehouse", [](DocHeader&, common::documents::SaveChecks& c) { c.hasWarehouse = false; },
         "请选择调出仓库！"},
        {"no handler", [](DocHeader& h, common::documents::SaveChecks&) { h.trade.handler.clear(); }, "请选择经办人！"},
        {"no in warehouse", [](DocHeader& h, common::documents::SaveChecks&) { h.inWarehouse.clear(); },
         "请选择调入仓库！"},
        {"same warehouse", [](DocHeader& h, common::documents::SaveChecks&) { h.inWarehouse = h.warehouse; },
         "调出仓库与调入仓库不能相同！"},
        {"a line without base quantity",
         [](DocHeader&, common::documents::SaveChecks&) {}, "商品“G2”还没有填写数量和单位，请先修改该商品！"},
        {"nothing missing", [](DocHeader&, common::documents::SaveChecks&) {}, ""},
    };
    for (const Case& c : cases) {
        TransferFixture f;
        f.line("G1", 1, 1, 2.5);
        // This case needs a database row, which its change function cannot reach, so it is
        // recognised by its text; renaming it in the table means renaming it here. The row leaves
        // db_zsl unset, which is what the refusal reports for G2.
        if (std::string(c.what) == "a line without base quantity")
            f.dm.execSql(QStringLiteral("insert into jxc_dbsp (gl_djh, g_sn, db_sl, a_name) values (?, 'G2', 3, ?)"),
                         {kNumber, f.state.curOperatorName});
        DocHeader h = f.header();
        // Starts with nothing missing, so each case spoils just one thing. The checks are built
        // before the change runs, so clearing the handler or a warehouse in the header does not
        // reach them.
        common::documents::SaveChecks checks{h.lineCount, {}, true, true};
        c.change(h, checks);
        QString refusal = common::documents::saveRefusal(transferKind(), checks);
        // The general checks come first, and the transfer's own rules are asked only when those
        // find nothing. Missing lines and a missing out warehouse are caught by the first stage;
        // the handler, in-warehouse and base-quantity cases by the second.
        if (refusal.isEmpty())
            refusal = transferRules().refuseSave(f.dm, f.state, h);
        EXPECT_EQ(refusal, QString::fromUtf8(c.refusal)) << c.what;
    }

    // The batch check: refused, or asked with negative stock allowed; then saved pending and logged.
    TransferFixture f;
    // Batch A holds 30, so 40 is short for the batch as well as for the 36 in the warehouse.
    f.line("G1", 40, 40, 2.5);
    Script ask;
    EXPECT_FALSE(transferRules().confirmSave(f.dm, f.state, f.header(), ask));
    // value(0) gives an empty string when nothing was shown, so the check fails instead of reading
    // past the list.
    EXPECT_TRUE(ask.shown.value(0).endsWith(QStringLiteral("“G1”：不能出库！")));
    f.state.allowNegativeStock = true;
    ask.answers = {false};
    EXPECT_FALSE(transferRules().confirmSave(f.dm, f.state, f.header(), ask));
    // Saving succeeds although confirmSave has just returned false twice: the decision binds only
    // the caller, and saveDocument does not repeat it.
    EXPECT_EQ(f.save(), kNumber);
    EXPECT_EQ(f.row("select ck_out, ck_in, db_dbrq, u_sn, db_status, a_name from jxc_kcdbd"),
              QStringLiteral("100001|100002|2024-03-15|100001|0|admin"));
    EXPECT_EQ(f.value("select count(*) from jxc_log where log_note=?",
                      {QStringLiteral("增加未审核库存调拨单") + kNumber + QStringLiteral("，共1种商品")}),
              QStringLiteral("1"));
}

TEST(Transfers, ApprovalWritesInRowsThenOutRowsAndMovesOnlyTheWarehouses)
{
    TransferFixture f;
    // 2 boxes of 12 at 60 a box, and 3 of G2.
    f.line("G1", 2, 24, 60);
    f.line("G2", 3, 3, 0.5, "C", "2026-01");
    f.save();
    // Taken after the save and compared after the approval: goods only change warehouse, so each
    // product's total quantity and average price must stay the same.
    const QString goodsBefore = f.row("select g_sn, g_kc, g_pjjj from jxc_goods order by g_sn");
    ASSERT_EQ(approveTransfer(f.dm, f.state, kNumber).result, TransferApproval::Result::Approved);

    // Ordering by id shows that all in rows are written before the out rows. The ledger price is
    // per base unit, 120 / 24 = 5. Quantity and amounts are negative on the out side, while
    // gl_sysl keeps the line's own quantity, 2 boxes, positive on both.
    EXPECT_EQ(f.row("select ck_sn, ghs_name, g_sn, gl_dj, gl_sl, gl_zje, gl_je, gl_sysl, t_ph from jxc_goodslist "
                    "where gl_djh=? order by id",
                    {kNumber}),
              QStringLiteral("100002|调拨入库|G1|5|24|120|120|2|A;100002|调拨入库|G2|0.5|3|1.5|1.5|3|C;"
                             "100001|调拨出库|G1|5|-24|-120|-120|2|A;100001|调拨出库|G2|0.5|-3|-1.5|-1.5|3|C"));
    EXPECT_EQ(f.row("select g_sn, g_kc, g_pjjj from jxc_goods order by g_sn"), goodsBefore);
    // The branch had no stock rows: they are made at the transfer's base-unit price.
    EXPECT_EQ(f.row("select g_sn, kc_sl, kc_zsl, kc_cbj from jxc_kcsp where ck_sn=? and g_sn<>'00000000' order by g_sn", {kBranch}),
              QStringLiteral("G1|24|24|5;G2|3|3|0.5"));
    // Batch A falls from 30 to 6, and the same batch number appears in the branch with the 24 that
    // left.
    EXPECT_EQ(f.row("select t_sl from jxc_tkc where g_sn='G1' and ck_sn=? and t_ph='A'", {kMain}), QStringLiteral("6"));
    EXPECT_EQ(f.row("select t_sl from jxc_tkc where g_sn='G1' and ck_sn=? and t_ph='A'", {kBranch}), QStringLiteral("24"));
    EXPECT_EQ(f.row("select db_status, db_checker, db_chkrq from jxc_kcdbd"), QStringLiteral("1|admin|2024-03-15"));
    EXPECT_EQ(f.value("select count(*) from jxc_log where log_note=?",
                      {QStringLiteral("增加已审核库存调拨单") + kNumber + QStringLiteral("，共2种商品")}),
              QStringLiteral("1"));
    stock_tests::expectStockConsistent(f.dm, f.state);

    // A second approval changes nothing.
    const QString ledger = f.row("select id from jxc_goodslist order by id");
    EXPECT_EQ(approveTransfer(f.dm, f.state, kNumber).result, TransferApproval::Result::AlreadyApproved);
    EXPECT_EQ(f.row("select id from jxc_goodslist order by id"), ledger);
}

TEST(Transfers, ApprovalRefusesWithoutWritingAnything)
{
    struct Case {
        const char* what;
        const char* setUp;
        const char* refusal;
    };
    // Each setUp runs after the save, so the document was in order when it was stored and approval
    // has to check the data again. The statements need no line condition because the document has
    // a single line. In the first case 40 exceeds the 30 in batch A.
    const Case cases[] = {
        {"short batch", "update jxc_dbsp set db_sl=40, db_zsl=40",
         "该单据对应的批号、有效期、生产日期中至少一种商品库存不足，\r\n\r\n“G1”：不能出库！"},
        {"goods gone", "delete from jxc_goods where g_sn='G1'", "商品“G1”已不存在，不能审核！"},
        {"in warehouse gone", "delete from jxc_ckxx where ck_sn='100002'", "仓库“100002”已不存在，不能审核！"},
        {"no base quantity", "update jxc_dbsp set db_zsl=null", "商品“G1”还没有填写数量和单位，请先修改该商品！"},
    };
    for (const Case& c : cases) {
        TransferFixture f;
        f.line("G1", 2, 2, 2.5);
        f.save();
        f.dm.execSql(QString::fromUtf8(c.setUp));
        const TransferApproval a = approveTransfer(f.dm, f.state, kNumber);
        EXPECT_EQ(a.result, TransferApproval::Result::Refused) << c.what;
        EXPECT_EQ(a.refusal, QString::fromUtf8(c.refusal)) << c.what;
        // A refusal must leave the document pending and the ledger without rows for it, so it can
        // be approved once the cause is removed.
        EXPECT_EQ(f.value("select db_status from jxc_kcdbd"), QStringLiteral("0")) << c.what;
        EXPECT_EQ(f.value("select count(*) from jxc_goodslist where gl_djh=?", {kNumber}), QStringLiteral("0")) << c.what;
    }
}

TEST(Transfers, CancelAndApproveAgainGiveTheSameFigures)
{
    TransferFixture f;
    f.state.transferPriceMode = 1;
    // Two lines of the same product from different batches, 24 from A and 5 from B, so the
    // cancellation has to return each quantity to its own batch.
    f.line("G1", 2, 24, 30);
    f.line("G1", 5, 5, 2.5, "B", "2025-01");
    f.save();
    // Collects the ledger, warehouse stock, batches, daily figures and product totals into one
    // string, read afresh at each call. Row ids are used only for ordering and are not part of the
    // text, since rows written by a second approval may get other ids.
    const auto figures = [&f] {
        return f.row("select gl_flag, g_sn, ck_sn, gl_dj, gl_sl, gl_zje, gl_kc, gl_pjjj, gl_kczje, t_ph from jxc_goodslist "
                     "order by id")
               + u'#' + f.row("select g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj from jxc_kcsp order by g_sn, ck_sn")
               + u'#' + f.row("select g_sn, ck_sn, t_ph, t_yxq, t_sl from jxc_tkc order by g_sn, ck_sn, t_ph")
               + u'#' + f.row("select js_rq, ck_sn, js_sl, js_zje from jxc_kcjs order by js_rq, ck_sn")
               + u'#' + f.row("select g_sn, g_kc, g_pjjj from jxc_goods order by g_sn");
    };
    ASSERT_EQ(approveTransfer(f.dm, f.state, kNumber).result, TransferApproval::Result::Approved);
    const QString approved = figures();
    posting_tests::ScriptedPrompts prompts;
    ASSERT_EQ(posting::unCheckTransfer(f.dm, f.state, prompts, kNumber), posting::UnpostResult::Ok);
    EXPECT_EQ(f.value("select db_status from jxc_kcdbd"), QStringLiteral("0"));
    EXPECT_EQ(f.row("select t_sl from jxc_tkc where g_sn='G1' and ck_sn=? and t_ph='A'", {kMain}), QStringLiteral("30"));
    ASSERT_EQ(approveTransfer(f.dm, f.state, kNumber).result, TransferApproval::Result::Approved);
    // The whole ledger is compared, so rows left over from the first approval would appear twice
    // and fail here.
    EXPECT_EQ(figures(), approved);
    stock_tests::expectStockConsistent(f.dm, f.state);
}

TEST(Transfers, LineDialogQuantityAndUnitPrice)
{
    TransferFixture f;
    struct Case {
        bool negative;
        double qty, factor, stock;
        const char* text;
        bool ask;
    };
    // The quantity is converted before it is compared: 1 * 10 exceeds a stock of 5, while 5 * 1
    // equals it and passes. A shortage is refused or, with negative stock allowed, returned as a
    // question through ask; zero is refused outright.
    const Case cases[] = {
        {false, 0, 1, 5, "数量不能为0或负数，重新输入！", false},
        {false, 1, 10, 5, "调拨数量不能大于库存数量，重新输入！", false},
        {true, 1, 10, 5, "调拨数量不能大于库存数量，调拨后将产生负库存，继续调拨吗?", true},
        {false, 5, 1, 5, "", false},
    };
    for (const Case& c : cases) {
        f.state.allowNegativeStock = c.negative;
        const QuantityCheck check = checkTransferQuantity(f.state, c.qty, c.factor, c.stock);
        EXPECT_EQ(check.text, QString::fromUtf8(c.text));
        EXPECT_EQ(check.ask, c.ask);
    }
    f.dm.execSql(QStringLiteral("insert into jxc_goodsdw (g_sn, dw_name, g_zhxs, g_jj, g_sj) values ('G2', '盒', 10, 4.2, 6)"));
    const TransferUnit box = transferUnit(f.dm, f.state, QStringLiteral("G2"), QStringLiteral("盒"));
    // Mode 0 multiplies the batch price by the factor, 0.5 * 10 = 5. Mode 2 below takes the box's
    // own purchase price 4.2, not 10 times the product's 2.
    EXPECT_EQ(transferUnitPrice(f.dm, f.state, QStringLiteral("G2"), kMain, QStringLiteral("2024-03-15"), box), 5);
    f.state.transferPriceMode = 2;
    EXPECT_EQ(transferUnitPrice(f.dm, f.state, QStringLiteral("G2"), kMain, QStringLiteral("2024-03-15"), box), 4.2);

    // A pending line changed through the dialog passes to the operator who changed it.
    const std::int64_t id = f.line("G2", 1, 1, 0.5, "C", "2026-01");
    common::documents::DocContext doc;
    doc.kind = &transferKind();
    doc.target = common::documents::DocTarget::Pending;
    doc.number = kNumber;
    doc.date = QStringLiteral("2024-03-15");
    doc.warehouseCode = kMain;
    doc.operatorName = QStringLiteral("clerk");
    common::documents::LineDraft l = common::documents::openDraft(
        f.dm, f.state, transferRules(), doc, {.target = common::documents::LineTarget::PendingLine, .lineId = id});
    // Only the unit, quantity, prices and batch are set. The base quantity 20 is worked out on
    // writing from 2 boxes of 10, and the amount from 2 * 4.2 = 8.4.
    l.unit = QStringLiteral("盒");
    l.form.qty = 2;
    l.form.price = 4.2;
    l.extras[QStringLiteral("salePrice")] = 6.0;
    l.batch = {QStringLiteral("C"), QStringLiteral("2026-01")};
    common::documents::writeDraft(f.dm, f.state, transferRules(), l);
    EXPECT_EQ(f.row("select db_sl, db_zsl, db_dj, db_zje, db_sj, dw_name, a_name from jxc_dbsp where id=?", {qint64(id)}),
              QStringLiteral("2|20|4.2|8.4|6|盒|clerk"));
}

TEST(Transfers, ImportRowsAndCompletedLines)
{
    TransferFixture f;
    struct Case {
        TransferImportRow row;
        int status;
        const char* note;
    };
    const auto r = [](const char* code, const char* name, const char* unit, const char* size, const char* qty) {
        return TransferImportRow{QString::fromUtf8(code), QString::fromUtf8(name), QString::fromUtf8(unit),
                                 QString::fromUtf8(size), QString::fromUtf8(qty)};
    };
    // Status 0 and 1 rows are imported, 1 merely noting a difference from the product's data;
    // status 2 rows are not. A status 2 reason outranks a difference: the sixth row has both a
    // wrong unit and an empty quantity, and reports the quantity.
    const Case cases[] = {
        {r("G1", "注射器", "支", "5ml", "3"), 0, "可顺利导入"},
        {r("G1", "注射器", "盒", "5ml", "3"), 1, "单位不一致"},
        {r("G1", "注射器", "支", "10ml", "3"), 1, "规格型号位不一致"},
        {r("G1", "针头", "支", "5ml", "3"), 1, "商品名称和编号不一致"},
        {r("G9", "针头", "支", "5ml", "3"), 2, "商品不存在"},
        {r("G1", "注射器", "盒", "5ml", ""), 2, "数量不能为空"},
        {r("G1", "注射器", "支", "5ml", "-1"), 2, "数量不能为零或负数"},
        {r("G1", "注射器", "支", "5ml", "三"), 2, "数量不是数字"},
    };
    std::vector<TransferImportRow> sheet;
    for (const Case& c : cases) {
        const std::optional<ImportVerdict> v = checkTransferImportRow(f.dm, c.row);
        ASSERT_TRUE(v);
        EXPECT_EQ(v->status, c.status) << c.note;
        EXPECT_EQ(v->note, QString::fromUtf8(c.note));
        sheet.push_back(c.row);
    }
    EXPECT_FALSE(checkTransferImportRow(f.dm, r("", "注射器", "支", "5ml", "1")));
    // A row without a product name. It counts in the sheet's nine rows but is neither imported nor
    // counted as failed, which is why the summary's 4 and 4 do not add up to 9.
    sheet.push_back(r("G2", "", "支", "5ml", "1"));

    // The return value is the number of rows that cannot be imported, here the four with status 2,
    // not the number staged.
    EXPECT_EQ(stageTransferImport(f.dm, f.state.curOperatorName, sheet), 4);
    const ImportOutcome out = importTransferRows(f.dm, f.state, kNumber, QStringLiteral("2024-03-15"), kMain,
                                                 f.state.curOperatorName);
    EXPECT_EQ(out.imported, 4);
    EXPECT_EQ(importSummary(int(sheet.size()), out.imported, 4),
              QStringLiteral("导入完毕\r\n\r\n共9条记录\r\n\r\n成功导入4条\r\n\r\n失败4条"));
    EXPECT_EQ(f.row("select g_sn, db_sl, db_zsl, db_dj, db_zje, db_sj, dw_name, g_sptm, ifnull(t_ph,'') from jxc_dbsp "
                    "where gl_djh=? order by id limit 1",
                    {out.number}),
              QStringLiteral("G1|3|3|2.5|7.5|4|支|G1-TM|"));
    // The import empties the staging table, so the next workbook does not pick up these rows
    // again.
    EXPECT_EQ(f.value("select count(*) from jxc_tempspxf"), QStringLiteral("0"));
}

TEST(Transfers, WorkbookRowsAndTheShippedTemplate)
{
    TransferFixture f;
    // A committed .xls: a blank row in the middle counts in the total and is skipped.
    const std::optional<std::vector<TransferImportRow>> rows =
        readTransferWorkbook(QStringLiteral(CORVANE_STOCK_TEST_DATA "/transfer_lines.xls"));
    ASSERT_TRUE(rows);
    // An assertion, not an expectation, because the next lines index into the rows. The blank row
    // keeps its place, which puts G2 at index 2.
    ASSERT_EQ(rows->size(), 4u);
    EXPECT_EQ(rows->at(2).code, QStringLiteral("G2"));
    EXPECT_EQ(rows->at(2).quantity.toDouble(), 2.5);
    EXPECT_EQ(stageTransferImport(f.dm, f.state.curOperatorName, *rows), 1);
    EXPECT_EQ(f.row("select g_sn, ts_dzl, ts_note from jxc_tempspxf order by id"),
              QStringLiteral("G1|0|可顺利导入;G2|1|商品名称和编号不一致;G9|2|商品不存在"));

    QTemporaryDir dir;
    const QString notWorkbook = dir.filePath(QStringLiteral("lines.xlsx"));
    QFile file(notWorkbook);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a workbook");
    // Closed before reading, so that the text has really reached the file.
    file.close();
    // An unreadable file gives no value at all, whereas a readable workbook with only captions
    // gives an empty list, as checked at the end of this test.
    EXPECT_FALSE(readTransferWorkbook(notWorkbook));

    // The shipped template reads back with its captions in the columns the import reads.
    const QString blank = dir.filePath(QStringLiteral("库存调拨单模板.xlsx"));
    writeTransferTemplate(blank);
    const testing_support::SheetCells cells = testing_support::readSheetCells(blank);
    ASSERT_TRUE(cells.error.isEmpty()) << cells.error.toStdString();
    // Skipping here also leaves out the check below that the blank template reads as zero rows.
    if (!cells.missing.isEmpty())
        GTEST_SKIP() << cells.missing.toStdString();
    ASSERT_FALSE(cells.rows.isEmpty());
    // The order matters because the import reads by column: the quantity is the sixth, after a
    // remarks column for which TransferImportRow has no field.
    EXPECT_EQ(cells.rows.front(), (QStringList{QStringLiteral("text:商品编号"), QStringLiteral("text:商品名称"),
                                               QStringLiteral("text:单位"), QStringLiteral("text:规格型号"),
                                               QStringLiteral("text:备注"), QStringLiteral("text:调拨数量")}));
    const std::optional<std::vector<TransferImportRow>> none = readTransferWorkbook(blank);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
}

TEST(Transfers, PendingDateChangeAndLastLineDeleted)
{
    TransferFixture f;
    const std::int64_t first = f.line("G1", 1, 1, 2.5);
    const std::int64_t second = f.line("G2", 1, 1, 0.5, "C", "2026-01");
    f.save();
    // A later day: header and lines move together to that day's number.
    const QString moved = common::documents::applyDateChange(
        f.dm, f.state, common::documents::kDB,
        {kNumber, QStringLiteral("DB24031610001"), QStringLiteral("2024-03-16"), QStringLiteral(" 改期 ")});
    EXPECT_EQ(moved, QStringLiteral("DB24031610001"));
    // The note comes back without the surrounding spaces it was entered with, and the single row
    // shows that the header was renumbered, not copied.
    EXPECT_EQ(f.row("select gl_djh, db_dbrq, db_note from jxc_kcdbd"), QStringLiteral("DB24031610001|2024-03-16|改期"));
    EXPECT_EQ(f.row("select distinct gl_djh from jxc_dbsp"), moved);

    // The result tells whether the document went with the line: false while another line remains,
    // true when the last one is deleted and the header is removed too. The log then names the
    // number the document had after its move.
    EXPECT_FALSE(transferRules().deletePendingLine(f.dm, f.state, transferKind(), first));
    EXPECT_TRUE(transferRules().deletePendingLine(f.dm, f.state, transferKind(), second));
    EXPECT_EQ(f.value("select count(*) from jxc_kcdbd"), QStringLiteral("0"));
    EXPECT_EQ(f.value("select count(*) from jxc_log where log_note=?", {QStringLiteral("删除库存调拨单：") + moved}),
              QStringLiteral("1"));
}
